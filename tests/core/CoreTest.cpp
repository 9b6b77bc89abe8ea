/*
 * Checks the core helpers. tCurrency values keep four decimals in a raw integer and round halves
 * to even, tDateTime is a fractional day count, and there are Czech collation, text encoding
 * detection and atomic saving. The last test checks that UvolniStranou destroys values on another
 * thread, in the order given. Each test uses only its own values or a temporary directory.
 */
#include "core/Currency.h"
#include "core/DatumCas.h"
#include "core/Lokalizace.h"
#include "core/Odklad.h"
#include "core/Soubory.h"
#include "support/TestUtil.h"

#include <QStringList>
#include <future>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

TEST(Currency, RoundsHalfToEvenAtFourDecimals) {
    struct {
        double vstup;
        std::int64_t raw;
    } pripady[] = {{1.5, 15000},   {0.00005, 0},         {0.00015, 2},       {0.00025, 2},
                   {-0.00015, -2}, {123.45678, 1234568}, {2279.0, 22790000}, {0.1 + 0.2, 3000}};
    for (auto p : pripady)
        EXPECT_EQ(tCurrency::FromDouble(p.vstup).Raw(), p.raw) << p.vstup;
}

TEST(Currency, ParsesAndPrints) {
    // Both comma and point work as the decimal separator. Grouping blanks or letters make
    // FromString return an empty result.
    EXPECT_EQ(tCurrency::FromString("1234,50")->Raw(), 12345000);
    EXPECT_EQ(tCurrency::FromString("-0.5")->Raw(), -5000);
    EXPECT_FALSE(tCurrency::FromString("1 234,50"));
    EXPECT_FALSE(tCurrency::FromString("abc"));
    EXPECT_EQ(tCurrency::FromRaw(15000).ToPlainString(), "1.5");
    EXPECT_EQ(tCurrency::FromRaw(-2500).ToPlainString(), "-0.25");
    // Raw 12345678900 is 1234567.89. It is printed with no-break spaces between thousands and a
    // decimal comma.
    EXPECT_EQ(Lokalizace::FormatCena(tCurrency::FromRaw(12345678900)), QString("1\u00a0234\u00a0567,89"));
    EXPECT_EQ(Lokalizace::FormatMnozstvi(tCurrency::FromRaw(15000)), "1,5");
    EXPECT_EQ(Lokalizace::FormatMnozstvi(tCurrency::FromInt(2)), "2");
    EXPECT_EQ((tCurrency::FromRaw(15000) * tCurrency::FromRaw(3)).Raw(), 4); // 0.00045 -> 0.0004 (even)
}

// The time of day is the fraction of a day, so 18:00 adds 0.75 to the day count.
TEST(DatumCas, DaysSinceTheEpoch) {
    EXPECT_EQ(tDateTime::FromDate(QDate(1899, 12, 30)).Dny(), 0.0);
    EXPECT_EQ(tDateTime::FromDate(QDate(2026, 12, 13)).Dny(), 46369.0);
    tDateTime t = tDateTime::FromDateTime(QDate(2026, 12, 13), QTime(18, 0));
    EXPECT_DOUBLE_EQ(t.Dny(), 46369.75);
    EXPECT_EQ(t.Datum(), QDate(2026, 12, 13));
    EXPECT_EQ(t.Cas(), QTime(18, 0));
    EXPECT_FALSE(t.JePulnoc());
    // A value 0.4 ms short of the next day rounds to that midnight, so Datum moves on and JePulnoc
    // is true.
    tDateTime skoroPulnoc(46369.0 + 86399999.6 / 86400000.0);
    EXPECT_EQ(skoroPulnoc.Datum(), QDate(2026, 12, 14));
    EXPECT_TRUE(skoroPulnoc.JePulnoc());
    // A default-constructed value counts as unknown.
    EXPECT_TRUE(tDateTime().JeNeznamy());
}

TEST(Lokalizace, CzechCollation) {
    // In this order č follows c and ch follows h, so "hrách" sorts before "chmel". Case is
    // ignored.
    EXPECT_LT(Lokalizace::PorovnejText("cibule", "čekanka"), 0);
    EXPECT_LT(Lokalizace::PorovnejText("čekanka", "dub"), 0);
    EXPECT_LT(Lokalizace::PorovnejText("hrách", "chmel"), 0);
    EXPECT_LT(Lokalizace::PorovnejText("chmel", "ibišek"), 0);
    EXPECT_EQ(Lokalizace::PorovnejText("zelí", "ZELÍ"), 0);
    EXPECT_EQ(Lokalizace::NaVelka("jedle bělokorá"), "JEDLE BĚLOKORÁ");
}

TEST(Soubory, EncodingsRoundTripWithoutLoss) {
    QString cesky = QStringLiteral("Jedle bělokorá – Říčany");
    tKodovani k;
    // Text that fits in cp1250 stays in it, and k reports the encoding actually used.
    QByteArray ansi = ZakodujText(QStringLiteral("Jedle bělokorá"), tKodovani::Cp1250, &k);
    EXPECT_EQ(k, tKodovani::Cp1250);
    EXPECT_EQ(ansi, QByteArray("Jedle b\xEClokor\xE1"));
    EXPECT_EQ(DekodujText(ansi, &k), "Jedle bělokorá");
    EXPECT_EQ(k, tKodovani::Cp1250);

    QString mimo = QStringLiteral("Pinus 松 mugo");
    // A character cp1250 cannot hold switches the output to UTF-8 with a byte order mark, and k
    // reports it, so nothing is lost.
    QByteArray utf = ZakodujText(mimo, tKodovani::Cp1250, &k);
    EXPECT_EQ(k, tKodovani::Utf8Bom);
    EXPECT_EQ(DekodujText(utf, &k), mimo);
    EXPECT_EQ(k, tKodovani::Utf8Bom);

    // In both UTF-16 byte orders, decoding recognises the order that encoding wrote.
    for (auto kod : {tKodovani::Utf16LE, tKodovani::Utf16BE}) {
        EXPECT_EQ(DekodujText(ZakodujText(cesky, kod), &k), cesky);
        EXPECT_EQ(k, kod);
    }
}

// Missing directories are created, and a second save replaces the whole content. A file standing
// where a directory is needed throws, and so does reading a missing file.
TEST(Soubory, AtomicSaveReplacesWholeAndReportsFailure) {
    tTestDir dir;
    UlozSouborAtomicky(dir.Soubor("a/b/soubor.txt"), "první");
    UlozSouborAtomicky(dir.Soubor("a/b/soubor.txt"), "druhý");
    EXPECT_EQ(dir.Precti("a/b/soubor.txt"), "druhý");
    dir.Zapis("blok", "x");
    EXPECT_ANY_THROW(UlozSouborAtomicky(dir.Soubor("blok/soubor.txt"), "y"));
    EXPECT_ANY_THROW(NactiSoubor(dir.Soubor("chybi.txt")));
}

} // namespace

// What is let go on the other thread is destroyed there, one after another in the order given,
// and the strings it shared stay whole for those that still hold them.
TEST(Odklad, DestroysOnItsOwnThreadInOrder) {
    // Records where and when it is destroyed; a moved-from one records nothing.
    struct tZaznam {
        std::vector<int>* fPoradi;
        int fCislo;
        std::promise<std::thread::id>* fVlakno;
        tZaznam(std::vector<int>* aPoradi, int aCislo, std::promise<std::thread::id>* aVlakno)
            : fPoradi(aPoradi), fCislo(aCislo), fVlakno(aVlakno) {}
        // The move nulls both pointers in the source, so only the last owner records anything when
        // destroyed.
        tZaznam(tZaznam&& a) noexcept
            : fPoradi(std::exchange(a.fPoradi, nullptr)), fCislo(a.fCislo),
              fVlakno(std::exchange(a.fVlakno, nullptr)) {}
        // Records its number first, then fulfils the promise with the id of the destroying thread.
        ~tZaznam() {
            if (fPoradi)
                fPoradi->push_back(fCislo);
            if (fVlakno)
                fVlakno->set_value(std::this_thread::get_id());
        }
    };
    std::vector<int> poradi;
    std::promise<std::thread::id> vlakno;
    std::future<std::thread::id> hotovo = vlakno.get_future();
    QStringList spolecne;
    for (int i = 0; i < 1000; ++i)
        spolecne << QString::number(i);
    QStringList kopie = spolecne; // shares every string
    // Gives kopie its own list storage, while the strings inside it stay shared with spolecne.
    kopie.detach();
    // After the move kopie is empty. Its strings are released on the other thread while spolecne
    // still holds them.
    UvolniStranou(std::move(kopie));
    EXPECT_TRUE(kopie.isEmpty());
    for (int i = 0; i < 5; ++i)
        UvolniStranou(tZaznam{&poradi, i, i == 4 ? &vlakno : nullptr});
    // The ten-second limit makes a stalled destroying thread fail the test instead of hanging it.
    ASSERT_EQ(hotovo.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_NE(hotovo.get(), std::this_thread::get_id());
    EXPECT_EQ(poradi, (std::vector<int>{0, 1, 2, 3, 4}));
    // The shared strings must be intact after being released elsewhere.
    EXPECT_EQ(spolecne.size(), 1000);
    EXPECT_EQ(spolecne.last(), "999");
}
