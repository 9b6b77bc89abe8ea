/*
 * Tests the category set. NormalizujKategorii trims a line, drops control characters, upper-cases
 * it and cuts it at the first "|", except that a line beginning with "heureka.cz" (in any case)
 * keeps its whole path. tKategorie stores lines in that form, without duplicates, and
 * ObsahujeKategorii normalises its argument the same way before looking it up. NactiZeSouboru
 * replaces the whole set with the lines of a file in UTF-8 with a mark or in windows-1250, and
 * empties the set even when it fails.
 */
#include "passport/KategorieUtil.h"

#include "core/Chyba.h"
#include "support/TestUtil.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Trimming happens before the cut, so "Nářadí |Ruční" keeps its space, and a line that starts with
// "|" becomes the empty category. "Heureka.c|z" is cut because the whole-path rule needs the full
// "heureka.cz".
TEST(Kategorie, Normalisation) {
    struct {
        QString vstup;
        QString ocekavane;
    } pripady[] = {
        {"  Hnojiva \t", "HNOJIVA"},
        {"nářadí|ruční", "NÁŘADÍ"},
        {"Nářadí |Ruční", "NÁŘADÍ "}, // the kept part is not trimmed again
        {"|Cokoli", ""},
        {"\x01\tžluté květy|x|y", "ŽLUTÉ KVĚTY"},
        {"Heureka.cz | Dům a zahrada | Nářadí", "HEUREKA.CZ | DŮM A ZAHRADA | NÁŘADÍ"},
        {"heureka.cz|Zahrada", "HEUREKA.CZ|ZAHRADA"},
        {"Heureka.c|z", "HEUREKA.C"},
        {"Heureka", "HEUREKA"},
        {"", ""},
        {" \t ", ""},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(NormalizujKategorii(p.vstup), p.ocekavane) << p.vstup.toStdString();
}

// "HNOJIVA" has the same form as " Hnojiva ", so the count stays 4. "Květináče |" is stored with
// its trailing space, so only a query with a space before "|" matches it. A Heureka path matches
// only in full: neither a shorter nor a longer path does.
TEST(Kategorie, MembershipFollowsTheNormalisedForm) {
    tKategorie k;
    for (const char* radek :
         {" Hnojiva ", "Nářadí", "Květináče |", "Heureka.cz | Dům a zahrada | Zahrada | Nářadí"})
        k.Pridej(QString::fromUtf8(radek));
    k.Pridej("HNOJIVA");
    EXPECT_EQ(k.Pocet(), 4);

    struct {
        const char* kategorie;
        bool ocekavane;
    } pripady[] = {
        {"Hnojiva", true},
        {"HNOJIVA", true},
        {"hnojiva", true},
        {"Hnojiva|Dusíkatá", true},
        {"Hnojivo", false},
        {"Nářadí|Ruční", true},
        {"NÁŘADÍ|Ruční", true},
        {"Nářadí |Ruční", false},
        {"Květináče |Plastové", true},
        {"Květináče | cokoli", true},
        {"Květináče|Plastové", false},
        {"Květináče", false},
        {"HEUREKA.CZ | Dům a zahrada | Zahrada | nářadí", true},
        {"Heureka.cz | Dům a zahrada | Zahrada", false},
        {"Heureka.cz | Dům a zahrada | Zahrada | Nářadí | Ruční", false},
        {"", false},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(k.ObsahujeKategorii(QString::fromUtf8(p.kategorie)), p.ocekavane) << p.kategorie;

    // Only a line that starts with "|" puts the empty category in.
    k.Pridej("  |Cokoli");
    // "" and "|Jiné" both normalise to the empty category, which only now is in the set.
    EXPECT_TRUE(k.ObsahujeKategorii(""));
    EXPECT_TRUE(k.ObsahujeKategorii("|Jiné"));
}

// Both files hold the same two lines, with different marks, line ends and blank lines.
TEST(Kategorie, LoadsLinesInEveryEncoding) {
    struct {
        QByteArray data;
        const char* popis;
    } pripady[] = {
        {"\xEF\xBB\xBF  \xC5\xBDidle\r\nN\xC3\xA1\xC5\x99"
         "ad\xC3\xAD|Ru\xC4\x8Dn\xC3\xAD\r\n\r\n",
         "UTF-8 with a mark"},
        {"\x8Eidle\nN\xE1\xF8"
         "ad\xED\r",
         "windows-1250, LF and CR"},
    };
    for (const auto& p : pripady) {
        tTestDir dir;
        dir.Zapis("KategorieBezPasu.txt", p.data);
        tKategorie k;
        // Added before loading and expected to be gone afterwards: loading replaces the set
        // instead of adding to it.
        k.Pridej("Stará");
        k.NactiZeSouboru(dir.Soubor("KategorieBezPasu.txt"));
        // Two, so blank lines are skipped, and CRLF, LF and a bare CR all end a line.
        EXPECT_EQ(k.Pocet(), 2) << p.popis;
        EXPECT_TRUE(k.ObsahujeKategorii(QString::fromUtf8("židle"))) << p.popis;
        EXPECT_TRUE(k.ObsahujeKategorii(QString::fromUtf8("NÁŘADÍ|Zahradní"))) << p.popis;
        EXPECT_FALSE(k.ObsahujeKategorii(QString::fromUtf8("Stará"))) << p.popis;
    }
}

TEST(Kategorie, BlankMissingAndUnreadableFilesLeaveTheSetEmpty) {
    tTestDir dir;
    dir.Zapis("prazdne.txt", "\r\n   \r\n\t\r\n");
    ASSERT_TRUE(QDir().mkpath(dir.Soubor("slozka.txt")));
    tKategorie k;

    k.Pridej("A");
    k.NactiZeSouboru(dir.Soubor("prazdne.txt"));
    EXPECT_EQ(k.Pocet(), 0);
    // A file of blank lines gives an empty set, not the empty category.
    EXPECT_FALSE(k.ObsahujeKategorii(""));

    k.Pridej("A");
    // A missing file is no error and still empties the set.
    EXPECT_NO_THROW(k.NactiZeSouboru(dir.Soubor("neni.txt")));
    EXPECT_EQ(k.Pocet(), 0);

    k.Pridej("A");
    // A path that is a directory throws tChyba, yet the count is 0 after it, so the set is emptied
    // before the file is read.
    EXPECT_THROW(k.NactiZeSouboru(dir.Soubor("slozka.txt")), tChyba);
    EXPECT_EQ(k.Pocet(), 0);
}

} // namespace
