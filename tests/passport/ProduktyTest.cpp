/*
 * Checks tProduktVlastnosti, one product's passport record with a country, a code, a rule and
 * organisms, and tProduktyVlastnosti, the store of these records keyed by product id. A record is
 * filled through setters that limit the length of each field, is written by Put as one
 * tab-separated line and is read back by Get. The store saves whole files of such lines, choosing
 * windows-1250 or UTF-8 with a mark, and loads files in several encodings. Later tests cover
 * failures: a failed load is remembered, so the next save merges with the file, and a version
 * number lets a caller list the ids written since a given point.
 */
#include "passport/ProduktyUtil.h"

#include "core/Chyba.h"
#include "support/TestUtil.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Builds the record through the setters, so their limits and tab replacement apply to it as they
// would to entered text.
tProduktVlastnosti Zaznam(const QString& aId, const QString& aZeme, const QString& aKod, tProduktPas aPas,
                          const QString& aOrganismy) {
    tProduktVlastnosti v(aId);
    v.NastavZemePuvodu(aZeme);
    v.NastavKodVysledovatelnosti(aKod);
    v.NastavPas(aPas);
    v.NastavSkodliveOrganismy(aOrganismy);
    return v;
}

// Records are compared through their text form, which gives a readable difference on failure.
std::string Text(const tProduktVlastnosti& v) {
    return v.Put().toStdString();
}

// Every record of the store, as file lines ordered by id.
QStringList Obsah(const tProduktyVlastnosti& aStore) {
    QStringList radky;
    for (const tProduktVlastnosti* v : aStore.DejVse())
        radky.append(v->Put());
    return radky;
}

// The limits are 10 UTF-16 units for the country, 15 for the code and 50 for the organisms. A
// surrogate pair that would cross the limit is dropped whole: 9 letters plus a two-unit emoji
// would make 11, so only the 9 letters remain. Tab, CR and LF each become one space, so CR LF
// becomes two spaces, and blanks at the ends are kept.
TEST(ProduktVlastnosti, SettersKeepTheLimitInUtf16UnitsAndTurnTabsIntoSpaces) {
    enum tPole { Zeme, Kod, Organismy };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8C\xB2"); // two UTF-16 units
    struct {
        tPole pole;
        QString vstup;
        QString ocekavane;
    } pripady[] = {
        {Zeme, "ABCDEFGHIJKL", "ABCDEFGHIJ"},
        {Zeme, QString::fromUtf8("Česká rep.X"), QString::fromUtf8("Česká rep.")},
        {Zeme, "123456789\tX", "123456789 "},
        {Zeme, "CZ\r\nSK", "CZ  SK"},
        {Zeme, "ABCDEFGH" + emoji, "ABCDEFGH" + emoji},
        {Zeme, "ABCDEFGHI" + emoji, "ABCDEFGHI"}, // the pair would be cut in half
        {Kod, "0123456789ABCDEF", "0123456789ABCDE"},
        {Kod, " A1 ", " A1 "},
        {Organismy, QString(55, 'x'), QString(50, 'x')},
        {Organismy, "Erwinia\tamylovora\n", "Erwinia amylovora "},
        {Organismy, "   ", "   "},
    };
    for (const auto& p : pripady) {
        tProduktVlastnosti v("1");
        QString vysledek;
        switch (p.pole) {
        case Zeme:
            v.NastavZemePuvodu(p.vstup);
            vysledek = v.ZemePuvodu();
            break;
        case Kod:
            v.NastavKodVysledovatelnosti(p.vstup);
            vysledek = v.KodVysledovatelnosti();
            break;
        case Organismy:
            v.NastavSkodliveOrganismy(p.vstup);
            vysledek = v.SkodliveOrganismy();
            break;
        }
        EXPECT_EQ(vysledek, p.ocekavane) << p.vstup.toStdString();
        // Four tabs for any input prove that no tab from the input reaches the line, where it
        // would shift the fields.
        EXPECT_EQ(v.Put().count('\t'), 4) << p.vstup.toStdString();
    }
}

// The field order is id, country, code, rule number, organisms. The rule is written as 0 for
// ppPodleKategorie, 1 for ppNe and 2 for ppAno, and the id is written as given, spaces included.
TEST(ProduktVlastnosti, PutWritesFiveTabSeparatedFields) {
    EXPECT_EQ(tProduktVlastnosti("123").Put(), "123\t\t\t0\t");
    EXPECT_EQ(Zaznam("123", "CZ", "A1", ppAno, "").Put(), "123\tCZ\tA1\t2\t");
    EXPECT_EQ(Zaznam("a b", "NL", "K-7", ppNe, "ERWIAM").Put(), "a b\tNL\tK-7\t1\tERWIAM");
}

// Get starts from the record it is called on. Each field present in the line overwrites the old
// value, even when the field is empty, and fields missing at the end keep their values. A rule
// that is empty or not 0, 1 or 2, such as 7, x or -1, keeps the previous rule, here ppAno. Fields
// after the fifth are ignored, and the country limit of 10 applies as in the setter.
TEST(ProduktVlastnosti, GetFillsPresentFieldsAndKeepsTheRest) {
    const tProduktVlastnosti vychozi = Zaznam("old", "AT", "K9", ppAno, "Ea");
    struct {
        QString radek;
        tProduktVlastnosti ocekavane;
    } pripady[] = {
        {"123\tCZ\tA1\t2\t", Zaznam("123", "CZ", "A1", ppAno, "")},
        {"123\t\t\t0\t", Zaznam("123", "", "", ppPodleKategorie, "")},
        {"7", Zaznam("7", "AT", "K9", ppAno, "Ea")},
        {"7\tSK", Zaznam("7", "SK", "K9", ppAno, "Ea")},
        {"7\tSK\tB\t1", Zaznam("7", "SK", "B", ppNe, "Ea")},
        {"7\tSK\tB\t7\tX", Zaznam("7", "SK", "B", ppAno, "X")},
        {"7\tSK\tB\tx\tX", Zaznam("7", "SK", "B", ppAno, "X")},
        {"7\tSK\tB\t-1\tX", Zaznam("7", "SK", "B", ppAno, "X")},
        {"7\t\t\t0\tORG\textra\tmore", Zaznam("7", "", "", ppPodleKategorie, "ORG")},
        {"7\tABCDEFGHIJKLMN", Zaznam("7", "ABCDEFGHIJ", "K9", ppAno, "Ea")},
        {"\t\t\t\t", Zaznam("", "", "", ppAno, "")},
    };
    for (const auto& p : pripady) {
        tProduktVlastnosti v = vychozi;
        v.Get(p.radek);
        EXPECT_EQ(Text(v), Text(p.ocekavane)) << p.radek.toStdString();
    }
}

// Each write replaces every field, so the second write of id 1 drops its code and organisms. The
// values pass through the same limits as the setters: the country is cut to 10 units, and the tab
// in the organisms becomes a space.
TEST(ProduktyVlastnosti, ZapisVlastnostiReplacesTheRecordAndKeepsDefaults) {
    tProduktyVlastnosti store;
    EXPECT_EQ(store.DejVlastnosti("1"), nullptr);
    store.ZapisVlastnosti("1", "Česká republika", "A1", "Erwinia\tamylovora", ppAno);
    store.ZapisVlastnosti("2", "", "", "", ppPodleKategorie);
    ASSERT_NE(store.DejVlastnosti("1"), nullptr);
    EXPECT_EQ(store.DejVlastnosti("1")->ZemePuvodu(), QString::fromUtf8("Česká repu"));
    EXPECT_EQ(store.DejVlastnosti("1")->SkodliveOrganismy(), "Erwinia amylovora");
    ASSERT_NE(store.DejVlastnosti("2"), nullptr) << "a record of defaults is kept";
    EXPECT_EQ(store.DejVlastnosti("2")->Put(), "2\t\t\t0\t");

    store.ZapisVlastnosti("1", "SK", "", "", ppNe);
    EXPECT_EQ(store.Pocet(), 2u);
    EXPECT_EQ(store.DejVlastnosti("1")->Put(), "1\tSK\t\t1\t");
    EXPECT_EQ(store.DejVlastnosti("a1"), nullptr) << "ids are case-sensitive";
    store.ZapisVlastnosti("A1", "", "", "", ppAno);
    // Writing A1 adds a separate record, and a1 still stays unknown.
    EXPECT_EQ(store.DejVlastnosti("a1"), nullptr);
}

// Lines are saved in id order by plain text comparison, so " 3", whose first character is a space,
// comes before "10" and "20". Each line ends in CR LF, and the accented letters are written as
// single windows-1250 bytes.
TEST(ProduktyVlastnosti, SaveWritesWindows1250LinesAndLoadsThemBack) {
    tTestDir dir;
    const QString soubor = dir.Soubor("VlastnostiProduktu.txt");
    tProduktyVlastnosti store;
    store.ZapisVlastnosti("20", QString::fromUtf8("Česko"), QString::fromUtf8("ŘÍZEK-1"), "", ppAno);
    store.ZapisVlastnosti("10", "", "", "", ppPodleKategorie);
    store.ZapisVlastnosti(" 3", "NL", "X", "Ea  ", ppNe);
    store.UlozDoSouboru(soubor);

    EXPECT_EQ(dir.Precti("VlastnostiProduktu.txt"), QByteArray(" 3\tNL\tX\t1\tEa  \r\n"
                                                               "10\t\t\t0\t\r\n"
                                                               "20\t\xC8"
                                                               "esko\t\xD8\xCDZEK-1\t2\t\r\n"));

    tProduktyVlastnosti nacteny;
    // This record disappears: a load replaces the store's whole content.
    nacteny.ZapisVlastnosti("stary", "", "", "", ppAno);
    // Once trimmed, the id is "3", which then sorts after "20".
    nacteny.NactiZeSouboru(soubor);
    // Lines are trimmed on load: the id's leading and the organisms' trailing blanks go.
    EXPECT_EQ(Obsah(nacteny),
              QStringList({"10\t\t\t0\t", "20\t" + QString::fromUtf8("Česko\tŘÍZEK-1") + "\t2\t",
                           "3\tNL\tX\t1\tEa"}));
}

// Without a mark, the bytes are read as windows-1250; a mark selects UTF-8 or UTF-16 LE. Lines
// that are empty after trimming, such as one holding only a tab, are skipped, and a lone CR also
// ends a line.
TEST(ProduktyVlastnosti, ReadsByteOrderMarksAndWindows1250) {
    const QString ocekavane = QString::fromUtf8("1\tČR\tŽ-01\t2\tŘepka žlutá");
    struct {
        QByteArray data;
        const char* popis;
    } pripady[] = {
        {"\xEF\xBB\xBF"
         "1\t\xC4\x8CR\t\xC5\xBD-01\t2\t\xC5\x98"
         "epka \xC5\xBElut\xC3\xA1\r\n",
         "UTF-8 with a mark"},
        {"1\t\xC8R\t\x8E-01\t2\t\xD8"
         "epka \x9Elut\xE1\r\n",
         "windows-1250"},
        {QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>((ocekavane + "\n").utf16()),
                                             (ocekavane.size() + 1) * 2),
         "UTF-16 LE with a mark, LF"},
        {"1\t\xC8R\t\x8E-01\t2\t\xD8"
         "epka \x9Elut\xE1",
         "no line break at the end"},
        {"\r\n  \r\n\t\r1\t\xC8R\t\x8E-01\t2\t\xD8"
         "epka \x9Elut\xE1\r\r\n",
         "blank lines and CR line ends"},
    };
    for (const auto& p : pripady) {
        tTestDir dir;
        dir.Zapis("v.txt", p.data);
        tProduktyVlastnosti store;
        store.NactiZeSouboru(dir.Soubor("v.txt"));
        EXPECT_EQ(Obsah(store), QStringList({ocekavane})) << p.popis;
    }

    // The next save of a file that came with a mark writes windows-1250 again.
    tTestDir dir;
    dir.Zapis("v.txt", pripady[0].data);
    tProduktyVlastnosti store;
    store.NactiZeSouboru(dir.Soubor("v.txt"));
    store.UlozDoSouboru(dir.Soubor("v.txt"));
    // The bytes must match the windows-1250 case exactly, CR LF included.
    EXPECT_EQ(dir.Precti("v.txt"), pripady[1].data);
}

// One character outside windows-1250 switches the whole file to UTF-8 with a mark, and loading
// reads it back unchanged.
TEST(ProduktyVlastnosti, CharacterOutsideWindows1250IsSavedAsUtf8WithAMark) {
    tTestDir dir;
    const QString soubor = dir.Soubor("v.txt");
    const QString organismy = QString::fromUtf8("Øresund 松 ž");
    tProduktyVlastnosti store;
    store.ZapisVlastnosti("1", "CZ", "", organismy, ppAno);
    store.UlozDoSouboru(soubor);
    EXPECT_EQ(dir.Precti("v.txt"), "\xEF\xBB\xBF" + ("1\tCZ\t\t2\t" + organismy + "\r\n").toUtf8());

    tProduktyVlastnosti nacteny;
    nacteny.NactiZeSouboru(soubor);
    ASSERT_NE(nacteny.DejVlastnosti("1"), nullptr);
    EXPECT_EQ(nacteny.DejVlastnosti("1")->SkodliveOrganismy(), organismy);
}

// The later line for id 1 replaces the earlier one. A rule of 7 or x, or no rule, leaves the new
// record's default of 0, and the sixth field of id 5 is dropped.
TEST(ProduktyVlastnosti, LoadKeepsDefaultsOfShortLinesAndTheLastOfDuplicateIds) {
    tTestDir dir;
    dir.Zapis("v.txt", "1\tCZ\r\n"
                       "2\tSK\tK\t7\tEa\r\n"
                       "3\t\t\tx\r\n"
                       "1\tAT\tA\t2\t\r\n"
                       "4\r\n"
                       "5\tPL\tB\t1\tRing\tignored\r\n");
    tProduktyVlastnosti store;
    store.NactiZeSouboru(dir.Soubor("v.txt"));
    EXPECT_EQ(Obsah(store), QStringList({"1\tAT\tA\t2\t", "2\tSK\tK\t0\tEa", "3\t\t\t0\t", "4\t\t\t0\t",
                                         "5\tPL\tB\t1\tRing"}));
}

// Loading a missing file is not an error; it empties the store, dropping the record written
// before.
TEST(ProduktyVlastnosti, MissingFileGivesAnEmptyStore) {
    tTestDir dir;
    tProduktyVlastnosti store;
    store.ZapisVlastnosti("1", "", "", "", ppAno);
    EXPECT_NO_THROW(store.NactiZeSouboru(dir.Soubor("neni.txt")));
    EXPECT_EQ(store.Pocet(), 0u);
}

// The failed save throws tChyba and changes neither the records in memory nor the file that blocks
// the path.
TEST(ProduktyVlastnosti, FailedSaveRaisesAndKeepsTheStore) {
    tTestDir dir;
    dir.Zapis("soubor", "x");
    tProduktyVlastnosti store;
    store.ZapisVlastnosti("1", "CZ", "", "", ppAno);
    // The data folder is an ordinary file: nothing can be written below it.
    EXPECT_THROW(store.UlozDoSouboru(dir.Soubor("soubor/v.txt")), tChyba);
    EXPECT_EQ(Obsah(store), QStringList({"1\tCZ\t\t2\t"}));
    EXPECT_EQ(dir.Precti("soubor"), "x");
}

// A file that exists but cannot be read must not be replaced by the few records
// entered after the failed load.
TEST(ProduktyVlastnosti, SaveAfterAFailedLoadKeepsTheFilesRecords) {
    tTestDir dir;
    const QString soubor = dir.Soubor("v.txt");
    ASSERT_TRUE(QDir().mkpath(soubor)); // a folder in its place: unreadable as a file
    tProduktyVlastnosti store;
    // The failed load throws and leaves the store empty, and the store keeps track that the file
    // was not read, as the saves below show.
    EXPECT_THROW(store.NactiZeSouboru(soubor), tChyba);
    EXPECT_EQ(store.Pocet(), 0u);

    store.ZapisVlastnosti("5", "SK", "", "", ppAno);
    EXPECT_THROW(store.UlozDoSouboru(soubor), tChyba) << "still unreadable: nothing written";
    EXPECT_EQ(Obsah(store), QStringList({"5\tSK\t\t2\t"}));

    ASSERT_TRUE(QDir(soubor).removeRecursively());
    // Once the file can be read, the save merges with it: the file's id 1 is kept, the store's id
    // 5 replaces the file's, and the store takes in the file's records as well.
    dir.Zapis("v.txt", "1\tCZ\t\t2\t\r\n5\tAT\t\t0\t\r\n");
    store.UlozDoSouboru(soubor);
    EXPECT_EQ(dir.Precti("v.txt"), "1\tCZ\t\t2\t\r\n5\tSK\t\t2\t\r\n");
    EXPECT_EQ(Obsah(store), QStringList({"1\tCZ\t\t2\t", "5\tSK\t\t2\t"}));

    // From now on the store is complete and saves replace the file as usual.
    dir.Zapis("v.txt", "9\tPL\t\t0\t\r\n");
    store.UlozDoSouboru(soubor);
    // Record 9 is not merged in: after one successful merge, a save overwrites the file.
    EXPECT_EQ(dir.Precti("v.txt"), "1\tCZ\t\t2\t\r\n5\tSK\t\t2\t\r\n");
}

} // namespace

// ZmenyOd replaces the vector's content with the ids written after the given version, in write
// order and with repeats, and returns false for a version it cannot answer for.
TEST(ProduktyVlastnosti, TellsTheRecordsWrittenSinceAVersion) {
    tProduktyVlastnosti v;
    const auto zacatek = v.Verze().Cislo();
    v.ZapisVlastnosti("1", "CZ", "", "", ppAno);
    const auto poPrvnim = v.Verze().Cislo();
    v.ZapisVlastnosti("2", "CZ", "", "", ppNe);
    v.ZapisVlastnosti("1", "NL", "", "", ppAno);
    std::vector<QString> ids;
    EXPECT_TRUE(v.ZmenyOd(zacatek, ids));
    EXPECT_EQ(ids, (std::vector<QString>{"1", "2", "1"}));
    EXPECT_TRUE(v.ZmenyOd(poPrvnim, ids));
    EXPECT_EQ(ids, (std::vector<QString>{"2", "1"}));
    EXPECT_TRUE(v.ZmenyOd(v.Verze().Cislo(), ids));
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(v.ZmenyOd(12345678, ids)) << "a version the store never had";

    // After emptying (or loading) the store cannot tell what changed.
    const auto predVyprazdnenim = v.Verze().Cislo();
    // Vyprazdni drops the change history along with the records.
    v.Vyprazdni();
    EXPECT_FALSE(v.ZmenyOd(predVyprazdnenim, ids));
    // A copy is another content.
    tProduktyVlastnosti kopie = v;
    // The copy gets its own version number, so a version of the original means nothing to it.
    EXPECT_NE(kopie.Verze().Cislo(), v.Verze().Cislo());
    EXPECT_FALSE(kopie.ZmenyOd(v.Verze().Cislo(), ids));
}
