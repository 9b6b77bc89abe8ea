/*
 * Checks the plant passport logic: how VyhodnotPas chooses between no passport, an ordinary
 * passport and a protected-zone (CHZ) passport from a product's record and the listed categories;
 * how DejRod cuts a genus from a name; and how passport rows compare and sort with case folding
 * only for ASCII letters. It also checks how SestavPasy turns an order into one row per distinct
 * passport. The Popis and Radky helpers turn row lists into readable failure text and into vectors
 * that can be compared. The SestavPasyTest fixture builds one shop, one property store and one
 * order in SetUp, and both of its tests build passports from them.
 */
#include "passport/PasyUtil.h"

#include "support/StubEshop.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Puts the five fields in brackets in the order name, code, country, supplier, organisms, so an
// empty field still shows as an empty slot between bars in a failure message.
std::string Popis(const tPasyPolozka& p) {
    return QStringLiteral("[%1|%2|%3|%4|%5]")
        .arg(p.Nazev, p.KodVysledovatelnosti, p.ZemePuvodu, p.PasyDodavatel, p.SkodliveOrganismy)
        .toStdString();
}

// Writes one bracketed row per line, which is added to a failure message when a count or a row
// list does not match.
std::string Popis(const tPasyPolozky& aPasy) {
    std::string s;
    for (const tPasyPolozka& p : aPasy)
        s += Popis(p) + "\n";
    return s;
}

// Copies the rows into a vector so that a whole list can be compared with EXPECT_EQ in one step,
// with every row shown on failure.
std::vector<tPasyPolozka> Radky(const tPasyPolozky& aPasy) {
    return {aPasy.begin(), aPasy.end()};
}

// Each row gives the record's rule (or no record at all), its organisms, which product is passed,
// and the outputs expected. Read across the table: a listed category gives no passport unless the
// rule is ppAno, ppNe always gives none, and a protected-zone passport needs non-empty organisms,
// where a single space already counts.
TEST(VyhodnotPas, TruthTable) {
    tKategorie kategorie;
    kategorie.Pridej("Zahradní potřeby");
    tStubProdukt vSeznamu, mimoSeznam;
    // The first segment differs from the listed name only in the case of its first letter, and a
    // second segment follows the bar, so a match must allow both.
    vSeznamu.fKategorie = QString::fromUtf8("zahradní potřeby|Květináče");
    mimoSeznam.fKategorie = QString::fromUtf8("Okrasné dřeviny");

    enum tProdukt { Zadny, VSeznamu, MimoSeznam };
    struct {
        std::optional<tProduktPas> pravidlo; // none: no record
        QString organismy;
        tProdukt produkt;
        bool bezPasu;
        bool pasCHZ;
        QString vystup;
    } pripady[] = {
        {std::nullopt, "", VSeznamu, true, false, ""},
        {std::nullopt, "", MimoSeznam, false, false, ""},
        {std::nullopt, "", Zadny, false, false, ""},
        {ppPodleKategorie, "Ea", VSeznamu, true, false, ""},
        {ppPodleKategorie, "", VSeznamu, true, false, ""},
        {ppPodleKategorie, "", MimoSeznam, false, false, ""},
        {ppPodleKategorie, "", Zadny, false, false, ""},
        {ppPodleKategorie, "Ea", MimoSeznam, false, true, "Ea"},
        {ppPodleKategorie, " ", Zadny, false, true, " "},
        {ppNe, "Ea", MimoSeznam, true, false, ""},
        {ppNe, "", Zadny, true, false, ""},
        {ppAno, "", VSeznamu, false, false, ""},
        {ppAno, "", Zadny, false, false, ""},
        {ppAno, "Ea", VSeznamu, false, true, "Ea"},
        {ppAno, "Ea", MimoSeznam, false, true, "Ea"},
    };
    // Used only to label the failing row.
    int i = 0;
    for (const auto& p : pripady) {
        // A fresh record for each row, so one row's rule or organisms cannot leak into the next.
        tProduktVlastnosti vlastnosti("1");
        vlastnosti.NastavSkodliveOrganismy(p.organismy);
        if (p.pravidlo)
            vlastnosti.NastavPas(*p.pravidlo);
        // Zadny passes a null product, and the table expects the same result as for an unlisted
        // one.
        const tStubProdukt* produkt = p.produkt == VSeznamu     ? &vSeznamu
                                      : p.produkt == MimoSeznam ? &mimoSeznam
                                                                : nullptr;

        // The outputs start opposite to the expected values, and the organisms start as "stale",
        // so a row passes only if VyhodnotPas writes every output on that path.
        QString organismy = "stale";
        bool pasCHZ = !p.pasCHZ, bezPasu = !p.bezPasu;
        // A missing rule is passed as a null record, not as a record with default values.
        VyhodnotPas(p.pravidlo ? &vlastnosti : nullptr, produkt, kategorie, organismy, pasCHZ, bezPasu);
        EXPECT_EQ(bezPasu, p.bezPasu) << "row " << i;
        EXPECT_EQ(pasCHZ, p.pasCHZ) << "row " << i;
        EXPECT_EQ(organismy, p.vystup) << "row " << i;
        ++i;
    }
}

// Trimming removes tabs and line breaks at the ends of the name, but inside the name only a plain
// space ends the genus. A hybrid sign (×, x or +) at the start is kept with the following word and
// with the spaces between them. A sign after the first word is cut off along with the rest of the
// name.
TEST(DejRod, GenusIsTheTrimmedNameUpToItsFirstSpaceWithAHybridSignKept) {
    struct {
        QString nazev;
        QString rod;
    } pripady[] = {
        {"  Acer palmatum", "Acer"},
        {"Lavandula", "Lavandula"},
        {" \tLavandula\r\n", "Lavandula"},
        {"Malus domestica 'Idared'", "Malus"},
        {"Acer\tpalmatum x", "Acer\tpalmatum"}, // only U+0020 separates
        {"", ""},
        // A hybrid sign before the genus stays with it.
        {"× Cupressocyparis leylandii", "× Cupressocyparis"},
        {"x  Cupressocyparis leylandii 'Gold Rider'", "x  Cupressocyparis"},
        {"+ Laburnocytisus adamii", "+ Laburnocytisus"},
        {"×", "×"},
        {"Salix × sepulcralis", "Salix"},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(DejRod(p.nazev), p.rod) << p.nazev.toStdString();
}

// The result is the difference of the first differing UTF-16 units after folding a to z to upper
// case, or the difference of the lengths when one text is a prefix of the other: "abc" against "a"
// gives 3 − 1 = 2. Because folding goes to upper case, "[" (0x5B) comes after "a" (folded to 0x41)
// by 26, and č and Č, being non-ASCII, stay one unit apart.
TEST(PasyPolozky, TextComparisonFoldsOnlyAsciiLetters) {
    struct {
        QString a;
        QString b;
        int vysledek;
    } pripady[] = {
        {"abc", "ABC", 0},
        {"Acer", "acer", 0},
        {"a", "b", -1},
        {"ab", "abc", -1}, // a prefix is less by the length difference
        {"abc", "a", 2},
        {"Ab", "abc", -1},
        {"Z", "a", 'Z' - 'A'},
        {"[", "a", '[' - 'A'}, // folded to upper case, not lower
        {"z", QString::fromUtf8("č"), 'Z' - 0x10D},
        {QString::fromUtf8("č"), QString::fromUtf8("Č"), 0x10D - 0x10C},
        {QString::fromUtf8("Ölbaum"), "Zeder", 0xD6 - 'Z'},
        {"", "", 0},
        {"", "x", -1},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(PorovnejTextAscii(p.a, p.b), p.vysledek) << p.a.toStdString() << " / " << p.b.toStdString();
}

// The keys, in order: rows without organisms come before protected-zone rows, then come organisms,
// name, country, code and supplier, each compared by PorovnejTextAscii. Each pair is also compared
// in reverse, so the order must be antisymmetric.
TEST(PasyPolozky, CompareOrdersOrdinaryRowsFirstThenByEachField) {
    // The arguments follow the field order of tPasyPolozka: name, code, country, supplier,
    // organisms.
    auto radek = [](QString n, QString kod, QString zeme, QString dod, QString org) {
        return tPasyPolozka{n, kod, zeme, dod, org};
    };
    const tPasyPolozka zaklad = radek("Acer", "K1", "CZ", "", "");
    struct {
        tPasyPolozka a;
        tPasyPolozka b;
        int znamenko;
        const char* proc;
    } pripady[] = {
        {zaklad, zaklad, 0, "equal"},
        {radek("ACER", "k1", "cz", "", ""), zaklad, 0, "ASCII case only"},
        {radek("Zelkova", "K1", "CZ", "", ""), radek("Acer", "K1", "CZ", "", "ERWIAM"), -1,
         "ordinary before CHZ"},
        {radek("Zelkova", "A", "A", "", "B"), radek("Acer", "Z", "Z", "", "C"), -1, "organisms before name"},
        {radek("Acer", "Z", "Z", "", ""), radek("Betula", "A", "A", "", ""), -1, "name before country"},
        {radek("Acer", "A", "SK", "", ""), radek("Acer", "Z", "CZ", "", ""), 1, "country before code"},
        {radek("Acer", "K2", "CZ", "", ""), zaklad, 1, "code"},
        {radek("Acer", "K1", "CZ", "X", ""), zaklad, 1, "supplier last"},
    };
    for (const auto& p : pripady) {
        int r = tPasyPolozky::Compare(p.a, p.b);
        // Only the sign is checked, because Compare returns a text difference such as 25 rather
        // than 1.
        EXPECT_EQ((r > 0) - (r < 0), p.znamenko) << p.proc;
        int opacne = tPasyPolozky::Compare(p.b, p.a);
        EXPECT_EQ((opacne > 0) - (opacne < 0), -p.znamenko) << p.proc;
    }
}

// The three spellings of acer collapse into one row, and so do the two Malus rows whose organisms
// differ only in case, which leaves 6 of the 9 rows. Čedrela and čedrela both stay because their
// first letters are not ASCII.
TEST(PasyPolozky, SortRemovesRowsEqualUpToAsciiCase) {
    tPasyPolozky pasy;
    const QString cedr = QString::fromUtf8("čedrela"), Cedr = QString::fromUtf8("Čedrela");
    for (const QString& nazev :
         {QString("acer"), Cedr, QString("Betula"), QString("ACER"), cedr, QString("Acer")})
        pasy.Pridej({nazev, "K", "CZ", "", ""});
    pasy.Pridej({"Malus", "K", "CZ", "", "ERWIAM"});
    pasy.Pridej({"Abies", "K", "CZ", "", "ERWIAM"});
    pasy.Pridej({"Malus", "K", "CZ", "", "erwiam"});
    pasy.SeradPolozkyAOdstranDuplicity();

    ASSERT_EQ(pasy.Pocet(), 6) << Popis(pasy);
    // Which of the equal spellings survives is not fixed, hence the check in upper case.
    EXPECT_EQ(pasy[0].Nazev.toUpper(), "ACER");
    EXPECT_EQ(pasy[1].Nazev, "Betula");
    EXPECT_EQ(pasy[2].Nazev, Cedr) << "Č (U+010C) before č (U+010D), both after ASCII";
    EXPECT_EQ(pasy[3].Nazev, cedr);
    EXPECT_EQ(pasy[4].Nazev, "Abies");
    EXPECT_EQ(pasy[5].Nazev, "Malus");
    // Every pair of neighbours must be strictly ascending, which also proves that no duplicate is
    // left.
    for (int i = 1; i < pasy.Pocet(); ++i)
        EXPECT_LT(tPasyPolozky::Compare(pasy[i - 1], pasy[i]), 0) << i;
}

// A nursery order through the stub shop: listed categories, records of every rule, an
// unknown product, a missing line, repeated plants.
class SestavPasyTest : public ::testing::Test {
protected:
    void SetUp() override {
        NaplnUkazkoveProdukty(fProdukty);
        fProdukty.Pridej("105", "Jedle korejská", "Jehličnany", "Abies koreana");
        fProdukty.Pridej("106", "Hrušeň 'Konference'", "Ovocné stromy", "Pyrus communis 'Conference'");
        fKategorie.Pridej("Zahradní potřeby");
        fVlastnosti.ZapisVlastnosti("103", "NL", "X1", "", ppAno);
        fVlastnosti.ZapisVlastnosti("104", "CZ-12345", "", "ERWIAM", ppPodleKategorie);
        fVlastnosti.ZapisVlastnosti("202", "", "H-9", "", ppAno); // beats its listed category
        fVlastnosti.ZapisVlastnosti("105", "PL", "", "Ea", ppNe);
        fVlastnosti.ZapisVlastnosti("106", "", "", "", ppPodleKategorie);

        fObjednavka.fId = 11;
        fObjednavka.PridejRadek("101", "Javor dlanitolistý 'Bloodgood'", tCurrency::FromInt(10));
        fObjednavka.PridejRadek("201", "Květináč terakota 20 cm");
        fObjednavka.PridejRadek("999", "Zboží mimo katalog");
        // A null line in the order must be skipped.
        fObjednavka.fRadky.push_back(nullptr);
        fObjednavka.PridejRadek("104", "Jabloň 'Idared'");
        fObjednavka.PridejRadek("102", "Javor dlanitolistý 'Garnet'");
        fObjednavka.PridejRadek("103", "Levandule úzkolistá", tCurrency::FromInt(3));
        fObjednavka.PridejRadek("202", "Hnojivo na trávník 5 kg");
        fObjednavka.PridejRadek("105", "Jedle korejská");
        fObjednavka.PridejRadek("106", "Hrušeň 'Konference'");
        fObjednavka.PridejRadek("101", "Javor dlanitolistý 'Bloodgood'");

        // The built rows take these values wherever a record leaves its country or code empty.
        fNastaveni.fStdZemePuvodu = "CZ";
        fNastaveni.fStdKodVysledovatelnosti = "STD-1";
    }

    tStubProdukty fProdukty;
    tStubObjednavka fObjednavka;
    tProduktyVlastnosti fVlastnosti;
    tKategorie fKategorie;
    tNastaveniPasu fNastaveni;
    // Each SestavPasy call rebuilds this list; the tests fill it with old content first to show
    // that.
    tPasyPolozky fPasy;
};

// One row per distinct passport, the standard country and code where the record has none;
// with genus names only, the varieties of one genus collapse.
TEST_F(SestavPasyTest, OneRowPerDistinctPassport) {
    // In both cases the second line for 101 adds nothing, and the protected-zone Malus row sorts
    // last. With genus names only, the fertiliser name is also cut at its first space.
    struct {
        bool jenRody;
        std::vector<tPasyPolozka> ocekavane;
    } pripady[] = {
        {false,
         {
             {"Acer palmatum 'Bloodgood'", "STD-1", "CZ", "", ""},
             {"Acer palmatum 'Garnet'", "STD-1", "CZ", "", ""},
             {"Hnojivo na trávník 5 kg", "H-9", "CZ", "", ""},
             {"Lavandula angustifolia", "X1", "NL", "", ""},
             {"Pyrus communis 'Conference'", "STD-1", "CZ", "", ""},
             {"Malus domestica 'Idared'", "STD-1", "CZ-12345", "", "ERWIAM"},
         }},
        {true,
         {
             {"Acer", "STD-1", "CZ", "", ""},
             {"Hnojivo", "H-9", "CZ", "", ""},
             {"Lavandula", "X1", "NL", "", ""},
             {"Pyrus", "STD-1", "CZ", "", ""},
             {"Malus", "STD-1", "CZ-12345", "", "ERWIAM"},
         }},
    };
    for (const auto& p : pripady) {
        // A leftover row and a cursor at 3 before each build show that SestavPasy clears the list
        // and resets AktualniRadek. The second pass of the loop also rebuilds over the first
        // pass's result.
        fPasy.Pridej({"old", "", "", "", ""});
        fPasy.AktualniRadek = 3;
        fNastaveni.fJenRody = p.jenRody;
        fPasy.SestavPasy(fObjednavka, fProdukty, fVlastnosti, fKategorie, fNastaveni);
        EXPECT_EQ(Radky(fPasy), p.ocekavane) << "JenRody " << p.jenRody << "\n" << Popis(fPasy);
        EXPECT_EQ(fPasy.AktualniRadek, 0);
    }
}

TEST_F(SestavPasyTest, ProductsFoundByNameAndOrdersWithoutPassports) {
    // A catalogue that finds products by name when the id is unknown gives the
    // line of the unknown id a passport.
    fProdukty.fHledatPodleNazvu = true;
    // Bergenia sorts after the two Acer rows, so its passport lands at index 2 and the count grows
    // from 6 to 7.
    fProdukty.Pridej("X", "Zboží mimo katalog", "Trvalky", "Bergenia");
    fPasy.SestavPasy(fObjednavka, fProdukty, fVlastnosti, fKategorie, fNastaveni);
    EXPECT_EQ(fPasy.Pocet(), 7) << Popis(fPasy);
    EXPECT_EQ(fPasy[2].Nazev, "Bergenia");

    // An order with only the pot and the ppNe fir, neither of which gave a row above; the build
    // must leave the list empty, dropping the 7 rows from before.
    tStubObjednavka bezPasu;
    bezPasu.PridejRadek("201", "Květináč terakota 20 cm");
    bezPasu.PridejRadek("105", "Jedle korejská");
    fPasy.SestavPasy(bezPasu, fProdukty, fVlastnosti, fKategorie, fNastaveni);
    EXPECT_EQ(fPasy.Pocet(), 0);
    // An order without lines also gives an empty list.
    fPasy.SestavPasy(tStubObjednavka(), fProdukty, fVlastnosti, fKategorie, fNastaveni);
    EXPECT_EQ(fPasy.Pocet(), 0);
}

// tNastaveniPasu::Z copies the genus-only switch and both standard values across unchanged.
TEST(NastaveniPasu, TakesTheStandardValuesFromTheConfiguration) {
    tConfig config(QStringLiteral("/nikde/"));
    config.JenRody = true;
    config.StdZemePuvodu = "SK";
    config.StdKodVysledovatelnosti = "K-1";
    tNastaveniPasu n = tNastaveniPasu::Z(config);
    EXPECT_TRUE(n.fJenRody);
    EXPECT_EQ(n.fStdZemePuvodu, "SK");
    EXPECT_EQ(n.fStdKodVysledovatelnosti, "K-1");
}

} // namespace
