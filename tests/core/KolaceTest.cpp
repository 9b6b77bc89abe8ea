// The fast paths of the locale helper against the locale itself: upper case, and the
// collation order of many texts against the collator's own sort keys.
#include "core/Kolace.h"
#include "core/Lokalizace.h"
#include "core/VerzeObsahu.h"

#include <QCollatorSortKey>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace {

// Restores the pinned Czech rules after a test that switched the locale.
struct tLocaleZpet {
    ~tLocaleZpet() { Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia)); }
};

// Texts drawn from an alphabet chosen to hit the hard cases: both letter cases, Czech letters
// and the "ch" contraction in all its spellings (also with h-like letters after c), letters
// that expand (ß, æ), combining marks, punctuation that collates before letters, digits,
// other scripts, an emoji, control characters and the empty text.
std::vector<QString> NahodneTexty(int aPocet, unsigned aStart) {
    static const char16_t* const kKusy[] = {
        u"a",  u"A", u"á",    u"b",      u"c",      u"C",  u"č",      u"Č",       u"ch", u"Ch", u"cH",
        u"CH", u"h", u"H",    u"ȟ",      u"ḥ",      u"i",  u"í",      u"r",       u"ř",  u"s",  u"š",
        u"z",  u"ž", u"e",    u"é",      u"ě",      u"u",  u"ů",      u"ú",       u"ß",  u"æ",  u"ç",
        u"l",  u"·", u"ñ",    u"ø",      u"ł",      u" ",  u"-",      u"–",       u"'",  u"’",  u".",
        u",",  u"(", u"0",    u"1",      u"9",      u"10", u"\u0301", u"e\u0301", u"ж",  u"Ж",  u"λ",
        u"ω",  u"😀", u"\x01", u"\u00a0", u"\u200b", u"×",  u"°"};
    std::mt19937 g(aStart);
    std::vector<QString> texty;
    for (int i = 0; i < aPocet; ++i) {
        QString t;
        const int delka = int(g() % 7);
        for (int k = 0; k < delka; ++k)
            t += QString::fromUtf16(kKusy[g() % std::size(kKusy)]);
        texty.push_back(t);
    }
    return texty;
}

// The ranks the collator's sort keys give.
std::vector<int> RankyPodleKlicu(const std::vector<QString>& aTexty) {
    std::vector<QCollatorSortKey> klice;
    for (const QString& t : aTexty)
        klice.push_back(Lokalizace::Collator().sortKey(t));
    std::vector<int> poradi(aTexty.size());
    std::iota(poradi.begin(), poradi.end(), 0);
    std::stable_sort(poradi.begin(), poradi.end(),
                     [&](int a, int b) { return klice[size_t(a)].compare(klice[size_t(b)]) < 0; });
    std::vector<int> ranky(aTexty.size());
    int rank = -1;
    for (size_t i = 0; i < poradi.size(); ++i) {
        if (i == 0 || klice[size_t(poradi[i - 1])].compare(klice[size_t(poradi[i])]) != 0)
            ++rank;
        ranky[size_t(poradi[i])] = rank;
    }
    return ranky;
}

std::vector<int> Ranky(const std::vector<QString>& aTexty) {
    return Lokalizace::PoradiPodleKolace(std::vector<QStringView>(aTexty.begin(), aTexty.end()));
}

} // namespace

TEST(Kolace, RanksAreThoseOfTheSortKeys) {
    tLocaleZpet zpet;
    for (const QLocale& locale :
         {QLocale(QLocale::Czech, QLocale::Czechia), QLocale(QLocale::German, QLocale::Germany),
          QLocale(QLocale::Slovak), QLocale(QLocale::English, QLocale::UnitedStates)}) {
        Lokalizace::NastavLocale(locale);
        for (unsigned start : {1u, 2u, 3u}) {
            // Short texts from a small alphabet: many equal and nearly equal ones. Then the same
            // after beginnings of one long name, so that keys stay equal for dozens of characters
            // and differ or end anywhere after (as in a catalogue of one plant's cultivars).
            std::vector<QString> texty = NahodneTexty(6000, start);
            const QString jmeno = QStringLiteral("Jedle bělokorá 'Pendula' chvojka, květináč 3 l, výška 40-60 cm");
            std::mt19937 g(start);
            std::vector<QString> dlouhe = texty;
            for (QString& t : dlouhe)
                t.prepend(jmeno.left(qsizetype(g() % (jmeno.size() + 1))));
            for (const std::vector<QString>& sada : {texty, dlouhe}) {
                const std::vector<int> ocekavane = RankyPodleKlicu(sada);
                const std::vector<int> ranky = Ranky(sada);
                ASSERT_EQ(ranky.size(), ocekavane.size());
                for (size_t i = 0; i < sada.size(); ++i)
                    ASSERT_EQ(ranky[i], ocekavane[i])
                        << locale.name().toStdString() << " \"" << sada[i].toStdString() << '"';
            }
        }
    }
}

// Texts added a batch at a time rank as all at once, also when the locale changes between the
// batches (the ranks are those of the locale at the end).
TEST(Kolace, BatchesRankAsAllAtOnce) {
    tLocaleZpet zpet;
    const std::vector<QString> texty = NahodneTexty(8500, 7);
    for (const bool zmena : {false, true}) {
        Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
        Lokalizace::tPoradiPodleKolace poradi;
        const std::vector<QStringView> pohledy(texty.begin(), texty.end());
        for (size_t od = 0; od < pohledy.size(); od += 1000) {
            if (zmena && od == 3000)
                Lokalizace::NastavLocale(QLocale(QLocale::German, QLocale::Germany));
            poradi.Pridej(std::span(pohledy).subspan(od, std::min<size_t>(1000, pohledy.size() - od)));
        }
        EXPECT_EQ(poradi.Ranky(), RankyPodleKlicu(texty)) << zmena;
    }
}

TEST(Kolace, CzechOrderOfPlantNames) {
    const std::vector<QString> texty = {"Šalvěj", "chmel", "Cibule", "hrách",  "čekanka", "",
                                        "ibišek", "CHMEL", "řepa",   "rybíz",  "zelí",    "Žito",
                                        "ZELÍ",   "10 ks", "9 ks",   "jedle 😀"};
    const std::vector<int> ranky = Ranky(texty);
    EXPECT_EQ(ranky, RankyPodleKlicu(texty));
    // c < č < h < ch < i, r < ř < s < š, and letter case plays no part.
    auto rank = [&](const char* t) {
        return ranky[size_t(std::find(texty.begin(), texty.end(), QString::fromUtf8(t)) - texty.begin())];
    };
    EXPECT_LT(rank("Cibule"), rank("čekanka"));
    EXPECT_LT(rank("čekanka"), rank("hrách"));
    EXPECT_LT(rank("hrách"), rank("chmel"));
    EXPECT_LT(rank("chmel"), rank("ibišek"));
    EXPECT_EQ(rank("chmel"), rank("CHMEL"));
    EXPECT_LT(rank("rybíz"), rank("řepa"));
    EXPECT_LT(rank("řepa"), rank("Šalvěj"));
    EXPECT_EQ(rank("zelí"), rank("ZELÍ"));
    EXPECT_EQ(rank(""), 0);
}

TEST(Lokalizace, UpperCaseIsTheLocales) {
    tLocaleZpet zpet;
    std::mt19937 g(5);
    for (const QLocale& locale :
         {QLocale(QLocale::Czech, QLocale::Czechia), QLocale(QLocale::Turkish), QLocale(QLocale::Lithuanian),
          QLocale(QLocale::Greek), QLocale(QLocale::German)}) {
        Lokalizace::NastavLocale(locale);
        // Every character of the basic plane alone, and mixed texts with the characters whose
        // upper case depends on their neighbours or becomes two.
        int primo = 0;
        for (char32_t z = 0; z < 0x10000; ++z) {
            const QString znak{QChar(char16_t(z))};
            ASSERT_EQ(Lokalizace::NaVelka(znak), locale.toUpper(znak)) << locale.name().toStdString() << ' ' << int(z);
            QByteArray utf8;
            if (Lokalizace::PridejVelkaUtf8(znak, utf8)) {
                ASSERT_EQ(utf8, locale.toUpper(znak).toUtf8()) << locale.name().toStdString() << ' ' << int(z);
                ++primo;
            }
        }
        EXPECT_GT(primo, 50000); // nearly every character goes the direct way
        static const char16_t kDalsi[] = {u'\u0307', u'\u0301', u'ά', u'σ', u'ς', u'ǰ',     u'ﬁ',
                                          u'i',      u'ı',      u'ß', u'ŉ', u'a', u'–',     u'ж',
                                          u'և',      u'İ',      u'j', u' ', u'ΐ', u'\u0345'};
        for (int i = 0; i < 5000; ++i) {
            QString t;
            for (int k = int(g() % 8); k > 0; --k)
                t += g() % 3 ? QChar(char16_t(g() % 0x250)) : QChar(kDalsi[g() % std::size(kDalsi)]);
            ASSERT_EQ(Lokalizace::NaVelka(t), locale.toUpper(t)) << locale.name().toStdString();
            // Straight to UTF-8: the same text, or nothing where the whole text needs the locale.
            QByteArray utf8 = "x";
            if (Lokalizace::PridejVelkaUtf8(t, utf8))
                ASSERT_EQ(utf8, "x" + locale.toUpper(t).toUtf8()) << locale.name().toStdString();
            else
                ASSERT_EQ(utf8, "x");
        }
    }
}

TEST(VerzeObsahu, ChangesWithTheContentAndNeverRepeats) {
    tVerzeObsahu a;
    const auto prvni = a.Cislo();
    a.Zmena();
    EXPECT_NE(a.Cislo(), prvni);
    tVerzeObsahu b(a);
    EXPECT_NE(b.Cislo(), a.Cislo());
    const auto predPresunem = a.Cislo();
    tVerzeObsahu c(std::move(a));
    EXPECT_NE(a.Cislo(), predPresunem); // the emptied source is another content
    EXPECT_NE(c.Cislo(), predPresunem);
    b = c;
    EXPECT_NE(b.Cislo(), c.Cislo());
}
