/*
 * Tests the passport check of an order. The fixture fills a stub catalogue, property records, a
 * category set, the settings and an order. SestavPasy turns them into passport rows, and
 * ZkontrolujPasy checks the order and those rows against the operator's registration number. The
 * result is a list of findings, each with a code, a product id, a message and the order lines it
 * covers. The tests cover each rule's smallest trigger, the message texts and their order, the
 * merging of lines printed as one row, Czech counts, the rule table and the protocol lines.
 */
#include "passport/KontrolaPasu.h"

#include "support/StubEshop.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One order on a stub shop with a clean set-up: a valid registration number and standard
// country and code, so that each case changes only what shows its rule.
struct tKontrolaObjednavky {
    tStubProdukty fProdukty;
    tProduktyVlastnosti fVlastnosti;
    tKategorie fKategorie;
    // Genus-only off, with a country and a traceability code filled in, so that neither of the
    // rules that need them fires unless a case clears one.
    tNastaveniPasu fNastaveni{false, "CZ", "KV-2025"};
    QString fRegCislo = "CZ-12345";
    tStubObjednavka fObjednavka;

    // A product with a passport name of its own, and a line of it.
    void Rostlina(const QString& aId, const QString& aNazevProPas) {
        // The order line uses the shop name "Rostlina <id>", which differs from the passport name,
        // so the rule against shop names does not fire.
        fProdukty.Pridej(aId, "Rostlina " + aId, "Dřeviny", aNazevProPas);
        fObjednavka.PridejRadek(aId, "Rostlina " + aId);
    }
    // Passports are built fresh on each call, so whatever a case changed in the fixture before the
    // call counts.
    tKontrolaPasu Zkontroluj() {
        tPasyPolozky pasy;
        pasy.SestavPasy(fObjednavka, fProdukty, fVlastnosti, fKategorie, fNastaveni);
        return ZkontrolujPasy(fObjednavka, pasy, fProdukty, fVlastnosti, fKategorie, fNastaveni, fRegCislo);
    }
};

std::string Popis(const tKontrolaPasu& aKontrola) {
    std::string s;
    for (const tNalezKontroly& n : aKontrola.fNalezy)
        s += (n.fKod + " [" + n.fProduktId + "] " + n.fZprava + "\n").toStdString();
    return s;
}

// code:productId of each finding, in order.
QStringList Kody(const tKontrolaPasu& aKontrola) {
    QStringList v;
    for (const tNalezKontroly& n : aKontrola.fNalezy)
        v << n.fKod + ':' + n.fProduktId;
    return v;
}

// For each case the findings must be exactly the listed code:productId pairs, in order, every
// message must be non-empty, and only a missing registration number may have the severity of an
// error.
TEST(KontrolaPasu, EachRuleIsRaisedByItsSmallestCaseAndCleanOrdersRaiseNothing) {
    using K = tKontrolaObjednavky;
    struct {
        const char* proc;
        std::function<void(K&)> pripravit;
        QStringList nalezy;
    } pripady[] = {
        // Clean.
        {"botanical names with cultivars and hybrids",
         [](K& k) {
             k.Rostlina("1", "Picea pungens 'Glauca'");
             k.Rostlina("2", "Acer palmatum 'Atropurpureum'");
             k.Rostlina("3", "× Cupressocyparis leylandii");
             // A plain lower-case "x" is accepted as the hybrid sign, like "×".
             k.Rostlina("4", "x Cupressocyparis leylandii");
             k.Rostlina("5", "Salix × sepulcralis ‘Chrysocoma’");
             // A diacritic inside a quoted cultivar is accepted, though in the name itself it is
             // flagged, as "Javor dlanitolistý" shows below.
             k.Rostlina("6", "Rosa 'Čarodějka'");
             k.Rostlina("7", "Hydrangea macrophylla subsp. serrata");
         },
         {}},
        {"genus only",
         [](K& k) {
             k.fNastaveni.fJenRody = true;
             k.Rostlina("1", "Picea pungens 'Glauca'");
             k.Rostlina("2", "× Cupressocyparis leylandii");
         },
         {}},
        {"no passports: the registration number is never printed",
         [](K& k) {
             // The only product is in a category of the set and gets no passport, so the empty
             // registration number raises nothing.
             k.fRegCislo.clear();
             k.fKategorie.Pridej("Hnojiva");
             k.fProdukty.Pridej("5", "hnojivo univerzální", "Hnojiva");
             k.fObjednavka.PridejRadek("5", "hnojivo univerzální");
         },
         {}},
        {"no lines", [](K& k) { k.fRegCislo.clear(); }, {}},
        {"shipping line without a product id",
         [](K& k) {
             // Lines with an empty or blank product id are skipped, not reported as missing from
             // the catalogue.
             k.Rostlina("1", "Picea omorika");
             k.fObjednavka.PridejRadek("", "Doprava PPL");
             k.fObjednavka.PridejRadek(" ", "Dobírka");
         },
         {}},
        {"unknown product kept on record as needing no passport",
         [](K& k) {
             k.Rostlina("1", "Picea omorika");
             // A ppNe record for a product missing from the catalogue keeps that line from being
             // reported.
             k.fVlastnosti.ZapisVlastnosti("77", "", "", "", ppNe);
             k.fObjednavka.PridejRadek("77", "Substrát 50 l");
         },
         {}},
        // Each rule.
        {"registration number empty",
         [](K& k) {
             // Blank counts as empty, and this is the one rule with the severity of an error.
             k.fRegCislo = "  ";
             k.Rostlina("1", "Picea omorika");
         },
         {"registration-number-missing:"}},
        {"registration number in small letters",
         [](K& k) {
             // These three cases show the format needs capital letters, a hyphen and digits after
             // it.
             k.fRegCislo = "cz-12345";
             k.Rostlina("1", "Picea omorika");
         },
         {"registration-number-format:"}},
        {"registration number without the hyphen",
         [](K& k) {
             k.fRegCislo = "CZ12345";
             k.Rostlina("1", "Picea omorika");
         },
         {"registration-number-format:"}},
        {"registration number without the number",
         [](K& k) {
             k.fRegCislo = "CZ-";
             k.Rostlina("1", "Picea omorika");
         },
         {"registration-number-format:"}},
        {"product not in the catalogue",
         [](K& k) { k.fObjednavka.PridejRadek("999", "Zboží, které katalog nemá"); },
         {"product-not-in-catalogue:999"}},
        {"name in small letters",
         [](K& k) { k.Rostlina("5", "hnojivo univerzální"); },
         {"name-not-botanical:5"}},
        {"name with a diacritic",
         [](K& k) { k.Rostlina("1", "Javor dlanitolistý"); },
         {"name-not-botanical:1"}},
        {"name with a digit",
         [](K& k) { k.Rostlina("1", "Thuja occidentalis 80 cm"); },
         {"name-not-botanical:1"}},
        {"only a hybrid sign", [](K& k) { k.Rostlina("1", "×"); }, {"name-not-botanical:1"}},
        {"name is the shop's name",
         [](K& k) {
             // Added without a passport name, so the row takes the shop name, which is flagged
             // even though it looks botanical.
             k.fProdukty.Pridej("1", "Picea omorika", "Dřeviny");
             k.fObjednavka.PridejRadek("1", "Picea omorika");
         },
         {"name-not-botanical:1"}},
        {"traceability code missing",
         [](K& k) {
             k.fNastaveni.fStdKodVysledovatelnosti.clear();
             k.Rostlina("1", "Picea omorika");
         },
         {"traceability-code-missing:1"}},
        {"country of origin missing",
         [](K& k) {
             k.fNastaveni.fStdZemePuvodu.clear();
             k.Rostlina("1", "Picea omorika");
         },
         {"origin-missing:1"}},
        {"supplier of a protected-zone passport missing",
         [](K& k) {
             // With ppAno and a fourth field set the passport is printed as a protected-zone one,
             // and without a country it still gives origin-missing. The message check below shows
             // it then speaks of the supplier's registration number.
             k.fNastaveni.fStdZemePuvodu.clear();
             k.Rostlina("1", "Malus domestica");
             k.fVlastnosti.ZapisVlastnosti("1", "", "", "ERWIAM", ppAno);
         },
         {"origin-missing:1"}},
        {"a record's own country and code fill what the settings leave empty",
         [](K& k) {
             // All settings empty: the record's own country and code must be enough for a clean
             // check.
             k.fNastaveni = {};
             k.Rostlina("1", "Picea omorika");
             k.fVlastnosti.ZapisVlastnosti("1", "PL", "A-7", "", ppAno);
         },
         {}},
    };
    for (const auto& p : pripady) {
        tKontrolaObjednavky k;
        p.pripravit(k);
        const tKontrolaPasu kontrola = k.Zkontroluj();
        EXPECT_EQ(Kody(kontrola), p.nalezy) << p.proc << "\n" << Popis(kontrola);
        for (const tNalezKontroly& n : kontrola.fNalezy) {
            EXPECT_FALSE(n.fZprava.isEmpty()) << p.proc;
            EXPECT_EQ(n.JeChyba(), n.fKod == "registration-number-missing") << p.proc;
        }
    }
}

// One order that fires four rules, with seven findings among them: one error and six warnings.
TEST(KontrolaPasu, MessagesTellWhatIsWrongWithWhichPassport) {
    tKontrolaObjednavky k;
    k.fRegCislo.clear();
    k.fNastaveni.fStdZemePuvodu.clear();
    k.Rostlina("1", "Javor dlanitolistý");
    k.Rostlina("2", "Malus domestica");
    k.fVlastnosti.ZapisVlastnosti("2", "", "", "ERWIAM", ppAno);
    k.fProdukty.Pridej("3", "Picea omorika", "Dřeviny");
    k.fObjednavka.PridejRadek("3", "Picea omorika");
    k.fObjednavka.PridejRadek("999", "Bonsaj");

    const tKontrolaPasu kontrola = k.Zkontroluj();
    ASSERT_EQ(kontrola.fNalezy.size(), 7u) << Popis(kontrola);
    QStringList zpravy;
    for (const tNalezKontroly& n : kontrola.fNalezy)
        zpravy << n.fZprava;
    // The table's order, then print order (the ordinary rows, then the protected-zone one).
    EXPECT_EQ(Kody(kontrola), QStringList({"registration-number-missing:", "product-not-in-catalogue:999",
                                           "name-not-botanical:1", "name-not-botanical:3", "origin-missing:1",
                                           "origin-missing:3", "origin-missing:2"}));
    EXPECT_TRUE(zpravy[0].startsWith("Registrační číslo provozovatele není vyplněné"))
        << zpravy[0].toStdString();
    EXPECT_TRUE(zpravy[1].startsWith("Produkt 999 („Bonsaj“) v katalogu není")) << zpravy[1].toStdString();
    EXPECT_TRUE(zpravy[2].startsWith("Název „Javor dlanitolistý“ nevypadá jako botanický: obsahuje „ý“"))
        << zpravy[2].toStdString();
    EXPECT_TRUE(zpravy[3].startsWith("Název „Picea omorika“ je obchodní název produktu"))
        << zpravy[3].toStdString();
    EXPECT_TRUE(zpravy[4].startsWith("Pas „Javor dlanitolistý“ nemá zemi původu (pole D)"))
        << zpravy[4].toStdString();
    EXPECT_TRUE(zpravy[6].startsWith("Pas CHZ „Malus domestica“ nemá registrační číslo dodavatele"))
        << zpravy[6].toStdString();

    // PocetChyb and PocetUpozorneni count by severity, and Pocty writes them in Czech.
    EXPECT_EQ(kontrola.PocetChyb(), 1);
    EXPECT_EQ(kontrola.PocetUpozorneni(), 6);
    EXPECT_EQ(kontrola.Pocty(), "1 chyba, 6 upozornění");
}

TEST(KontrolaPasu, ARowPrintedForSeveralLinesIsOneFindingOnAllOfThem) {
    tKontrolaObjednavky k;
    k.fNastaveni.fStdKodVysledovatelnosti.clear();
    k.fObjednavka.PridejRadek("999", "Bonsaj");   // line 0
    k.Rostlina("7", "Thuja occidentalis");        // line 1
    k.Rostlina("8", "Thuja occidentalis");        // line 2: the same passport
    k.fObjednavka.PridejRadek("7", "Rostlina 7"); // line 3: the same product again
    k.Rostlina("9", "Abies concolor");            // line 4

    const tKontrolaPasu kontrola = k.Zkontroluj();
    ASSERT_EQ(Kody(kontrola), QStringList({"product-not-in-catalogue:999", "traceability-code-missing:9",
                                           "traceability-code-missing:7"}))
        << Popis(kontrola);
    EXPECT_EQ(kontrola.fNalezy[2].fRadky, QList<int>({1, 2, 3}));
    EXPECT_EQ(kontrola.fNalezy[1].fRadky, QList<int>({4}));
    EXPECT_EQ(kontrola.NalezyRadku(0).size(), 1u);
    ASSERT_EQ(kontrola.NalezyRadku(2).size(), 1u);
    EXPECT_EQ(kontrola.NalezyRadku(2)[0]->fKod, "traceability-code-missing");
}

// Product 1 produces a row from its scientific name, and product 2's shop name happens to produce
// the same row, so the order stays clean.
TEST(KontrolaPasu, AShopNameCountsOnlyWhenNoLineGaveTheSameRowFromAScientificName) {
    tKontrolaObjednavky k;
    k.Rostlina("1", "Picea omorika");
    k.fProdukty.Pridej("2", "Picea omorika", "Dřeviny"); // the shop's name happens to be the same
    k.fObjednavka.PridejRadek("2", "Picea omorika");
    EXPECT_TRUE(k.Zkontroluj().JeCista()) << Popis(k.Zkontroluj());
}

// Czech plural forms: 1 chyba, 2–4 chyby, 5 and more chyb, while "upozornění" never changes. The
// two counts are joined by ", ", and no findings give an empty text.
TEST(KontrolaPasu, CountsInCzech) {
    struct {
        int chyb;
        int upozorneni;
        QString text;
    } pripady[] = {{0, 0, ""},        {1, 0, "1 chyba"},
                   {2, 0, "2 chyby"}, {4, 1, "4 chyby, 1 upozornění"},
                   {5, 0, "5 chyb"},  {0, 3, "3 upozornění"}};
    for (const auto& p : pripady) {
        tKontrolaPasu k;
        for (int i = 0; i < p.chyb; ++i)
            k.fNalezy.push_back({tZavaznostNalezu::Chyba, "x", "x", {}, {}});
        for (int i = 0; i < p.upozorneni; ++i)
            k.fNalezy.push_back({tZavaznostNalezu::Upozorneni, "y", "y", {}, {}});
        EXPECT_EQ(k.Pocty(), p.text);
    }
}

// The rule table must list six unique codes in this fixed order, each with a non-empty "when"
// text, and the first rule must be the error.
TEST(KontrolaPasu, TheRulesAreOneTableWithUniqueCodesAndOneErrorKind) {
    const auto& pravidla = PravidlaKontrolyPasu();
    QStringList kody;
    for (const tPravidloKontroly& p : pravidla) {
        kody << p.fKod;
        EXPECT_FALSE(QString::fromUtf8(p.fKdy).isEmpty()) << p.fKod;
    }
    EXPECT_EQ(kody, QStringList({"registration-number-missing", "registration-number-format",
                                 "product-not-in-catalogue", "name-not-botanical",
                                 "traceability-code-missing", "origin-missing"}));
    EXPECT_EQ(pravidla[0].fZavaznost, tZavaznostNalezu::Chyba);
}

// ZapisNalezyKontroly writes one protocol line per finding, headed with the order number and the
// severity word, in the order of the findings.
TEST(KontrolaPasu, FindingsGoToTheProtocolOneALine) {
    tKontrolaObjednavky k;
    k.fRegCislo.clear();
    k.Rostlina("1", "hnojivo");
    QStringList radky;
    ZapisNalezyKontroly(26003, k.Zkontroluj(), [&](const QString& t) { radky << t; });
    ASSERT_EQ(radky.size(), 2);
    EXPECT_TRUE(radky[0].startsWith("Objednávka 26003, kontrola pasů – chyba: Registrační číslo"));
    EXPECT_TRUE(radky[1].startsWith("Objednávka 26003, kontrola pasů – upozornění: Název „hnojivo“"));
}

} // namespace
