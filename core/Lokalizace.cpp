#include "core/Lokalizace.h"

#include "core/Currency.h"
#include "core/DatumCas.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

QLocale VychoziLocale() {
    QLocale system = QLocale::system();
    if (system.language() == QLocale::C)
        return QLocale(QLocale::Czech, QLocale::Czechia);
    return system;
}

// Upper case of single characters by the locale's own rules, asked of the locale once per
// character: upper-casing through the locale costs thousands of instructions per text, and a
// catalogue upper-cases hundreds of thousands of them. Only the Greek letters (in Greek) and
// combining marks (in Lithuanian, Turkish and Greek) have rules that depend on their
// neighbours; texts with those, with characters outside the basic plane or with characters
// that become two (ß is SS) go to the locale whole.
constexpr char16_t kNeznamy = 0xFFFE;       // not asked yet
constexpr char16_t kNeniJedenZnak = 0xFFFF; // ask the locale for the whole text
// Filled as characters are met, from any thread (a character's entry only ever goes from
// "not asked" to its one answer).
struct tVelka {
    std::unique_ptr<std::atomic<char16_t>[]> fZnak{new std::atomic<char16_t>[0x10000]};
    tVelka() {
        for (size_t i = 0; i < 0x10000; ++i)
            fZnak[i].store(kNeznamy, std::memory_order_relaxed);
    }
};

char16_t VelkyZnak(const QLocale& aLocale, char16_t aZnak) {
    const QChar z(aZnak);
    if (z.isSurrogate() || aZnak >= kNeznamy || z.combiningClass() != 0 ||
        (aZnak >= 0x0370 && aZnak < 0x0400) || (aZnak >= 0x1F00 && aZnak < 0x2000))
        return kNeniJedenZnak;
    const QString v = aLocale.toUpper(QString(z));
    return v.size() == 1 ? v[0].unicode() : kNeniJedenZnak;
}

struct tStav {
    QLocale locale = VychoziLocale();
    std::unique_ptr<QCollator> collator;
    tVelka velka;

    // A character's one-character upper case (kNeniJedenZnak: the locale must take the whole text).
    char16_t VelkyZnakZTabulky(char16_t aZnak) {
        std::atomic<char16_t>& zapsany = velka.fZnak[aZnak];
        char16_t v = zapsany.load(std::memory_order_relaxed);
        if (v == kNeznamy) {
            v = VelkyZnak(locale, aZnak);
            zapsany.store(v, std::memory_order_relaxed);
        }
        return v;
    }

    QCollator& Collator() {
        if (!collator) {
            collator = std::make_unique<QCollator>(locale);
            collator->setCaseSensitivity(Qt::CaseInsensitive);
            collator->setNumericMode(false);
        }
        return *collator;
    }
};

tStav& Stav() {
    static tStav stav;
    return stav;
}

} // namespace

QLocale Lokalizace::Locale() {
    return Stav().locale;
}

void Lokalizace::NastavLocale(const QLocale& aLocale) {
    Stav().locale = aLocale;
    Stav().collator.reset();
    Stav().velka = tVelka();
}

int Lokalizace::PorovnejText(const QString& a, const QString& b) {
    return Stav().Collator().compare(a, b);
}

const QCollator& Lokalizace::Collator() {
    return Stav().Collator();
}

QString Lokalizace::NaVelka(const QString& aText) {
    tStav& stav = Stav();
    auto velky = [&](char16_t z) { return stav.VelkyZnakZTabulky(z); };
    const char16_t* z = reinterpret_cast<const char16_t*>(aText.constData());
    const qsizetype n = aText.size();
    // Already upper case: often the whole text, which then stays shared.
    qsizetype i = 0;
    while (i < n && velky(z[i]) == z[i])
        ++i;
    if (i == n)
        return aText;
    QString vysledek(n, Qt::Uninitialized);
    char16_t* v = reinterpret_cast<char16_t*>(vysledek.data());
    std::copy(z, z + i, v);
    for (; i < n; ++i) {
        const char16_t velka = velky(z[i]);
        if (velka == kNeniJedenZnak)
            return stav.locale.toUpper(aText);
        v[i] = velka;
    }
    return vysledek;
}

bool Lokalizace::PridejVelkaUtf8(QStringView aText, QByteArray& aCil) {
    tStav& stav = Stav();
    const qsizetype zacatek = aCil.size();
    aCil.resize(zacatek + aText.size() * 3); // at most three bytes a character of the basic plane
    unsigned char* c = reinterpret_cast<unsigned char*>(aCil.data()) + zacatek;
    for (const QChar znak : aText) {
        const char16_t v = stav.VelkyZnakZTabulky(znak.unicode());
        if (v == kNeniJedenZnak) {
            aCil.resize(zacatek);
            return false;
        }
        if (v < 0x80) {
            *c++ = static_cast<unsigned char>(v);
        } else if (v < 0x800) {
            *c++ = static_cast<unsigned char>(0xC0 | (v >> 6));
            *c++ = static_cast<unsigned char>(0x80 | (v & 0x3F));
        } else {
            *c++ = static_cast<unsigned char>(0xE0 | (v >> 12));
            *c++ = static_cast<unsigned char>(0x80 | ((v >> 6) & 0x3F));
            *c++ = static_cast<unsigned char>(0x80 | (v & 0x3F));
        }
    }
    aCil.resize(qsizetype(c - reinterpret_cast<unsigned char*>(aCil.data())));
    return true;
}

QString Lokalizace::FormatCena(const tCurrency& aHodnota) {
    return Stav().locale.toString(aHodnota.ToDouble(), 'f', 2);
}

QString Lokalizace::FormatMnozstvi(const tCurrency& aHodnota) {
    QString plain = aHodnota.ToPlainString();
    return plain.replace('.', Stav().locale.decimalPoint());
}

QString Lokalizace::KratkeDatum(const QDate& aDatum) {
    return Stav().locale.toString(aDatum, QLocale::ShortFormat);
}

QString Lokalizace::DlouhyCas(const QTime& aCas) {
    // Qt's long time format carries the time zone ("t"); the regional long time does not.
    QString format = Stav().locale.timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return Stav().locale.toString(aCas, format.trimmed());
}

QString Lokalizace::DatumACas(const tDateTime& aKdy) {
    if (aKdy.JeNeznamy())
        return {};
    QString text = KratkeDatum(aKdy.Datum());
    if (!aKdy.JePulnoc())
        text += QLatin1Char(' ') + DlouhyCas(aKdy.Cas());
    return text;
}
