// The demo shop: the embedded catalogue, its local copies and the invented orders.
#include "connectors/DemoEshopUtil.h"
#include "connectors/Registrace.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "shop/ObjednavkyVybrane.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestProtokol.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

using nlohmann::json;

// The line that the loaders log for the file they read: three spaces followed by the path in
// native separators.
QString RadekCesty(const tTestDataDir& aData, const QString& aSoubor) {
    return QStringLiteral("   ") + QDir::toNativeSeparators(aData.Soubor(aSoubor));
}

// A pinned clock in 2025 and a fixed start of the generator.
struct tDemo : ::testing::Test {
    // Invented order dates are counted back from this time, so the expected ranges can be
    // computed.
    const QDateTime fTed{QDate(2025, 6, 15), QTime(10, 30)};
    tTestDataDir fData;
    void SetUp() override {
        Hodiny::NastavZdroj([this] { return fTed; });
        // A fixed seed makes the random counts repeat from run to run, which lets tests assert
        // exact minimums and maximums.
        Nahoda::Inicializuj(7);
    }
    // Clearing the clock source gives later tests the real time again.
    void TearDown() override { Hodiny::NastavZdroj({}); }
    // Writes the local catalogue copy that a later NactiProdukty reads.
    void StahniProdukty() { ASSERT_TRUE(tDemoEshopProdukty().StahniProdukty({}).JeUspech()); }
};

// The registry returns the demo descriptor for 999. The objects it creates have the demo types and
// also expose IProdukty and IObjednavky through DejIface.
TEST(DemoEshop, DescriptorRegisteredUnder999) {
    tRegistrovaneEshopy registr;
    RegistrujEshopy(registr);
    tRegistrovanyEshopClass demo = registr.Najdi(999);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->NazevEshopu(), "DEMO - ukázkový e-shop");
    EXPECT_TRUE(demo->PouzivatCislaFaktur());
    EXPECT_TRUE(demo->PouzivatCislaObjednavek());
    EXPECT_FALSE(demo->PouzivatStatus());
    auto produkty = demo->VytvorProdukty();
    auto objednavky = demo->VytvorObjednavky();
    EXPECT_NE(dynamic_cast<tDemoEshopProdukty*>(produkty.get()), nullptr);
    EXPECT_NE(DejIface<IProdukty>(produkty.get()), nullptr);
    EXPECT_NE(dynamic_cast<tDemoEshopObjednavky*>(objednavky.get()), nullptr);
    EXPECT_NE(DejIface<IObjednavky>(objednavky.get()), nullptr);
}

// The embedded catalogue is fixed text: no BOM, CR LF on every line, indentation in multiples of
// four spaces and no tabs, then exactly these 14 records in this order.
TEST(DemoEshop, EmbeddedCatalogueIsTheFixedDocument) {
    const QByteArray data = DejDemoProdukty();
    ASSERT_FALSE(data.isEmpty());
    EXPECT_FALSE(data.startsWith("\xEF\xBB\xBF")) << "no byte-order mark";
    const QList<QByteArray> radky = data.split('\n');
    ASSERT_GT(radky.size(), 14);
    // i + 1 < size skips the final piece after the last '\n', which has no CR to check.
    for (qsizetype i = 0; i + 1 < radky.size(); ++i) {
        const QByteArray& r = radky[i];
        ASSERT_TRUE(r.endsWith('\r')) << "line " << i + 1 << " ends with CR LF";
        qsizetype odsazeni = 0;
        while (odsazeni < r.size() && r[odsazeni] == ' ')
            ++odsazeni;
        EXPECT_EQ(odsazeni % 4, 0) << "line " << i + 1;
        EXPECT_FALSE(r.contains('\t'));
    }

    const json koren = json::parse(data.constBegin(), data.constEnd());
    struct {
        int id;
        const char* nazev;
        const char* nazev2;
        const char* kategorie;
        int cena;
        int dph;
    } const tabulka[] = {
        {1, "vrba japonská - Hakuro Nishiki", "Salix integra 'Hakuro Nishiki'", "Listnaté dřeviny", 280, 15},
        {2, "dřín velkoplodý - Jolico", "Cornus mas 'Jolico'", "Listnaté dřeviny", 429, 15},
        {3, "dub letní", "Quercus robur", "Listnaté dřeviny", 390, 15},
        {4, "jedle kavkazská", "Abies nordmanniana 'Spach'", "Jehličnaté dřeviny", 45, 15},
        {5, "hnojivo univerzální - 10 kg", "hnojivo univerzální - 10 kg", "Hnojiva", 399, 21},
        {6, "smrk Pančičův", "Picea omorika", "Jehličnaté dřeviny", 118, 15},
        {7, "borovice kleč", "Pinus mugo", "Jehličnaté dřeviny", 45, 15},
        {8, "cedr libanonský", "Cedrus libani", "Jehličnaté dřeviny", 180, 15},
        {9, "jedle stejnobarvá", "Abies concolor", "Jehličnaté dřeviny", 45, 15},
        {10, "zerav východní", "Thuja orientalis", "Jehličnaté dřeviny", 89, 15},
        {11, "jedlovec kanadský", "Tsuga canadensis", "Jehličnaté dřeviny", 45, 15},
        {12, "tis červený - Repandens", "Taxus baccata 'Repandens'", "Jehličnaté dřeviny", 92, 15},
        {13, "jalovec polehlý", "Juniperus horizontalis 'Plumosa'", "Jehličnaté dřeviny", 57, 15},
        {14, "borovice černá", "Pinus nigra", "Jehličnaté dřeviny", 110, 15},
    };
    ASSERT_TRUE(koren.is_array());
    ASSERT_EQ(koren.size(), std::size(tabulka));
    for (std::size_t i = 0; i < std::size(tabulka); ++i) {
        const auto& t = tabulka[i];
        const json& z = koren[i];
        EXPECT_EQ(z["id"], json(t.id));
        EXPECT_EQ(z["name"], t.nazev);
        EXPECT_EQ(z["secondName"], t.nazev2);
        EXPECT_EQ(z["price"], json({{"value", t.cena}}));
        EXPECT_EQ(z["vat"], json(t.dph));
        // categories holds one object whose names array holds the one category name.
        EXPECT_EQ(z["categories"], json::parse(R"([{"names": [")" + std::string(t.kategorie) + "\"]}]"));
        EXPECT_EQ(z["available"], true);
        EXPECT_EQ(z["hidden"], false);
        // Only record 2 has measuringUnit ("ks"), so it alone has 9 keys while the others have 8.
        EXPECT_EQ(z.contains("measuringUnit"), t.id == 2);
        EXPECT_EQ(z.size(), t.id == 2 ? 9u : 8u) << "no other keys";
    }
    EXPECT_EQ(koren[1]["measuringUnit"], "ks");
}

// The download overwrites an old copy with the exact embedded bytes and logs nothing. Only
// NactiProdukty fills memory, and it logs a start line, the path and the count.
TEST_F(tDemo, DownloadCopiesTheCatalogueByteForByteAndTheLoadHoldsFourteen) {
    fData.Zapis("ProduktyDemo-0.json", "stará kopie");
    tDemoEshopProdukty p;
    tTestProtokol protokol;
    EXPECT_EQ(p.StahniProdukty(protokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_TRUE(protokol.fRadky.isEmpty());
    EXPECT_EQ(fData.Precti("ProduktyDemo-0.json"), DejDemoProdukty());
    EXPECT_EQ(p.Pocet(), 0) << "the download leaves the catalogue in memory alone";

    p.NactiProdukty(protokol.Proc());
    EXPECT_EQ(protokol.fRadky,
              (QStringList{"Začíná načítání produktů...", RadekCesty(fData, "ProduktyDemo-0.json"),
                           "- hotovo (počet položek: 14)"}));
    // Products are looked up by their id as text, here "5".
    IProdukt* hnojivo = p.DejProduktIface("5", QString());
    ASSERT_NE(hnojivo, nullptr);
    EXPECT_EQ(hnojivo->DejNazev1Produktu(), "hnojivo univerzální - 10 kg");
    EXPECT_EQ(hnojivo->DejNazevProPas(), "hnojivo univerzální - 10 kg");
    EXPECT_EQ(hnojivo->DejNazevKategorie(), "Hnojiva");

    // Matching ignores case and covers the Czech and Latin names and the category ("hnojiva" finds
    // 5). "#14" selects by id, while "#x" and "" select everything. The expected lists are in the
    // order of the Latin names, e.g. 9 Abies concolor before 4 Abies nordmanniana, and 7 Pinus
    // mugo before 14 Pinus nigra.
    struct {
        const char* filtr;
        tProduktyVybrane ids;
    } pripady[] = {
        {"jedle", {"9", "4"}},
        {"JEDLE", {"9", "4"}},
        {"Pinus", {"7", "14"}},
        {"#14", {"14"}},
        {"#x", {"9", "4", "8", "2", "5", "13", "6", "7", "14", "3", "1", "12", "10", "11"}},
        {"", {"9", "4", "8", "2", "5", "13", "6", "7", "14", "3", "1", "12", "10", "11"}},
        {"hnojiva", {"5"}},
        {"7", {"7"}},
        {"kleč", {"7"}},
    };
    for (const auto& c : pripady) {
        // The list starts with "stary", so the test proves the filter replaces the selection
        // rather than appending to it.
        tProduktyVybrane v{"stary"};
        p.AplikujFiltr(QString::fromUtf8(c.filtr), &v);
        EXPECT_EQ(v, c.ids) << c.filtr;
    }

    // Loading again starts from an empty catalogue.
    p.NactiProdukty({});
    // 14 rather than 28, because the earlier load does not add up.
    EXPECT_EQ(p.Pocet(), 14);
}

// With no local copies, both loaders log "0 items" and raise no error.
TEST_F(tDemo, MissingAndBrokenLocalCopies) {
    tDemoEshopProdukty p;
    tDemoEshopObjednavky o;
    tTestProtokol protokol;
    p.NactiProdukty(protokol.Proc());
    o.NactiObjednavky(protokol.Proc());
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání produktů...", "- hotovo (počet položek: 0)",
                                            "Začíná načítání objednávek...", "- hotovo (počet položek: 0)"}));

    StahniProdukty();
    p.NactiProdukty({});
    ASSERT_EQ(p.Pocet(), 14);
    struct {
        const char* soubor;
        const char* obsah;
        int drzeno;
        // A syntax error names its line, and an empty document has its own message. A top-level
        // object instead of an array loads nothing and raises nothing. The duplicate-id rows end
        // in an error that mentions "dvakrát", with two records still held.
        const char* chyba; // empty: no error
    } pripady[] = {
        {"ProduktyDemo-0.json", "[{\"id\": 1},\r\n  {\"id\": ", 0, "Chyba v dokumentu JSON na řádku 2"},
        {"ProduktyDemo-0.json", "", 0, "Dokument JSON je prázdný."},
        {"ProduktyDemo-0.json", "{\"id\": 1}", 0, ""},
        {"ProduktyDemo-0.json", "[{\"id\": 1}, {\"id\": \"2\"}, {\"id\": 1.0}, {\"id\": 3}]", 2, "dvakrát"},
        {"ObjednavkyDemo-0.json", "[{\"id\": 1}, {\"id\": 2", 0, "Chyba v dokumentu JSON na řádku 1"},
        {"ObjednavkyDemo-0.json", "[{\"id\": 1}, {\"id\": \"x\"}, {}, {\"id\": 3}]", 2, "dvakrát"},
        {"ObjednavkyDemo-0.json", "[]", 0, ""},
    };
    for (const auto& c : pripady) {
        fData.Zapis(c.soubor, c.obsah);
        protokol.fRadky.clear();
        const bool produkty = QString(c.soubor).startsWith("Produkty");
        QString chyba;
        // tChyba is caught so that its message can be compared with the expected fragment.
        try {
            if (produkty)
                p.NactiProdukty(protokol.Proc());
            else
                o.NactiObjednavky(protokol.Proc());
        } catch (const tChyba& e) {
            chyba = e.Zprava();
        }
        // An error must appear exactly when the row expects one.
        EXPECT_EQ(chyba.isEmpty(), QString(c.chyba).isEmpty()) << c.obsah << ": " << chyba.toStdString();
        EXPECT_TRUE(chyba.contains(QString::fromUtf8(c.chyba))) << chyba.toStdString();
        EXPECT_EQ(produkty ? p.Pocet() : o.Pocet(), c.drzeno) << c.obsah;
        // The path line and the closing count are logged even when the load fails.
        ASSERT_EQ(protokol.fRadky.size(), 3) << c.obsah;
        EXPECT_EQ(protokol.fRadky[1], RadekCesty(fData, c.soubor));
        EXPECT_EQ(protokol.fRadky[2], QStringLiteral("- hotovo (počet položek: %1)").arg(c.drzeno))
            << "the closing line also after an error";
    }

    // The connectors never create the data folder.
    ASSERT_TRUE(QDir(fData.DataDir()).removeRecursively());
    EXPECT_THROW(static_cast<void>(p.StahniProdukty({})), tChyba);
    EXPECT_THROW(static_cast<void>(o.StahniObjednavky({})), tChyba);
    EXPECT_FALSE(QDir(fData.DataDir()).exists());
}

// Without a catalogue, every download invents a new set of orders that have no lines. The 150
// tries spread the random counts.
TEST_F(tDemo, OrdersBeforeAnyProductDownloadHaveNoLines) {
    tDemoEshopObjednavky o;
    tTestProtokol protokol;
    std::set<int> pocty;
    for (int pokus = 0; pokus < 150; ++pokus) {
        protokol.fRadky.clear();
        EXPECT_EQ(o.StahniObjednavky(protokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
        EXPECT_TRUE(protokol.fRadky.isEmpty());
        o.NactiObjednavky(protokol.Proc());
        const int n = o.Pocet();
        pocty.insert(n);
        ASSERT_EQ(protokol.fRadky,
                  (QStringList{"Začíná načítání objednávek...", RadekCesty(fData, "ObjednavkyDemo-0.json"),
                               QStringLiteral("- hotovo (počet položek: %1)").arg(n)}));
        // Ids 25001 upward without gaps, the last the newest, eight hours apart less up to 0.2 day.
        const double ted = tDateTime::FromQDateTime(fTed).Dny();
        const double sekunda = 1.0 / 86400;
        double predchozi = 0;
        for (int i = 1; i <= n; ++i) {
            IObjednavka* obj = o.DejObjednavkaIface(25000 + i);
            ASSERT_NE(obj, nullptr) << i;
            EXPECT_EQ(obj->DejPocetRadku(), 0);
            // The order number is "10250" followed by i in two digits, so order 7 is "1025007",
            // which matches id 25007.
            EXPECT_EQ(obj->DejCisloObjednavky(), QStringLiteral("10250%1").arg(i, 2, 10, QChar('0')));
            const double vytvoreno = obj->DejDatumACasVytvoreni().Dny();
            const double nejpozdeji = ted - (n - i) / 3.0;
            EXPECT_LE(vytvoreno, nejpozdeji + sekunda);
            EXPECT_GE(vytvoreno, nejpozdeji - 0.2 - sekunda);
            EXPECT_GT(vytvoreno, predchozi);
            predchozi = vytvoreno;
        }
    }
    // With seed 7, the 150 tries give counts from 15 to 39, and more than 20 different ones.
    EXPECT_EQ(*pocty.begin(), 15);
    EXPECT_EQ(*pocty.rbegin(), 39);
    EXPECT_GT(pocty.size(), 20u);

    // The orders in memory change only with a load.
    tDemoEshopObjednavky nove;
    // A download alone leaves a fresh object empty until it loads.
    ASSERT_TRUE(nove.StahniObjednavky({}).JeUspech());
    EXPECT_EQ(nove.Pocet(), 0);
}

TEST_F(tDemo, InventedOrdersDrawFromTheTablesAndTheCatalogue) {
    StahniProdukty();
    tDemoEshopProdukty katalog;
    katalog.NactiProdukty({});

    // Invented, written and read back as the local copy would be.
    tDemoEshopObjednavky vymyslene;
    // 300 orders are invented against the loaded catalogue, then dumped with 4-space indentation
    // and parsed into a fresh object, just as the local copy would be read.
    vymyslene.Demo_VymysliData(300);
    nlohmann::ordered_json koren = nlohmann::ordered_json::array();
    vymyslene.Demo_WriteDataToJson(koren);
    tDemoEshopObjednavky o;
    ASSERT_EQ(o.ReadDataFromJson(json::parse(koren.dump(4))), 300);

    using namespace DemoData;
    // The shapes expected: a two-word name, a street plus a house number, a phone of 60 followed
    // by seven digits, demo-N@ a domain, an eight-digit IČO, a DIČ of CZ and ten digits, and a
    // company "Zahradník č." followed by 1–9.
    const QRegularExpression jmenoRe("^(\\S+) (\\S+)$"), uliceRe("^(.+) (\\d+)$"), telefonRe("^60\\d{7}$"),
        emailRe("^demo-(\\d+)@(.+)$"), icoRe("^\\d{8}$"), dicRe("^CZ\\d{10}$"),
        firmaRe("^Zahradník č\\. [1-9]$");
    std::set<int> poctyRadku, mnozstvi;
    std::set<QString> stavy, domeny;
    int firem = 0, muzu = 0, platcu = 0;
    for (int i = 1; i <= 300; ++i) {
        const auto* obj = dynamic_cast<const tDemoEshopObjednavka*>(o.DejObjednavku(25000 + i));
        ASSERT_NE(obj, nullptr) << i;
        auto jmeno = jmenoRe.match(obj->DejJmenoOdberatele());
        ASSERT_TRUE(jmeno.hasMatch()) << obj->DejJmenoOdberatele().toStdString();
        // A first name from the male list marks a man, and then the surname must come from the
        // male surname list. Otherwise both names must come from the female lists.
        const bool muz = kKrestniMuzi.contains(jmeno.captured(1));
        muzu += muz;
        EXPECT_TRUE(muz ? kPrijmeniMuzi.contains(jmeno.captured(2))
                        : kKrestniZeny.contains(jmeno.captured(1)) &&
                              kPrijmeniZeny.contains(jmeno.captured(2)));
        auto ulice = uliceRe.match(obj->DejUlici());
        ASSERT_TRUE(ulice.hasMatch());
        EXPECT_TRUE(kUlice.contains(ulice.captured(1)));
        EXPECT_GE(ulice.captured(2).toInt(), 1);
        EXPECT_LE(ulice.captured(2).toInt(), 499);
        EXPECT_TRUE(kMestaAPsc.contains(std::make_pair(obj->DejMesto(), obj->DejPsc())));
        EXPECT_TRUE(telefonRe.match(obj->fPhone).hasMatch());
        auto email = emailRe.match(obj->DejEmail());
        ASSERT_TRUE(email.hasMatch()) << obj->DejEmail().toStdString();
        EXPECT_GE(email.captured(1).toInt(), 1);
        EXPECT_LE(email.captured(1).toInt(), 999999);
        EXPECT_TRUE(kEmailoveDomeny.contains(email.captured(2)));
        domeny.insert(email.captured(2));
        if (!obj->DejFirmu().isEmpty()) {
            EXPECT_TRUE(firmaRe.match(obj->DejFirmu()).hasMatch()) << obj->DejFirmu().toStdString();
            ++firem;
        }
        // IČO and DIČ come together: either both are empty or both have the right shape.
        if (obj->DejIco().isEmpty()) {
            EXPECT_TRUE(obj->DejDic().isEmpty());
        } else {
            EXPECT_TRUE(icoRe.match(obj->DejIco()).hasMatch());
            EXPECT_TRUE(dicRe.match(obj->DejDic()).hasMatch());
            ++platcu;
        }
        EXPECT_TRUE(obj->DejCisloFaktury().isEmpty());
        EXPECT_FALSE(obj->DejJeFakturovana());
        EXPECT_EQ(obj->DejJeSmazana(), obj->fState == "e");
        stavy.insert(obj->fState);

        poctyRadku.insert(obj->DejPocetRadku());
        std::set<QString> produkty;
        for (int r = 0; r < obj->DejPocetRadku(); ++r) {
            const auto& radek = obj->fRows.Radek(r);
            EXPECT_TRUE(produkty.insert(radek.fIdProduct).second) << "a product at most once per order";
            // Every line copies its name and retail price from the catalogue product. The
            // wholesale price is zero, the number "0" and the id 0.
            const tJsonProdukt* p = katalog.DejProdukt(radek.fIdProduct);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(radek.fName, p->fName);
            EXPECT_EQ(radek.DejCenuMalo(), p->fPrice);
            EXPECT_EQ(radek.DejCenuVelko(), tCurrency());
            EXPECT_EQ(radek.fNumber, "0");
            EXPECT_EQ(radek.fId, 0);
            const auto m = radek.DejMnozstvi();
            // A raw value divisible by kMeritko means the quantity is a whole number.
            EXPECT_EQ(m.Raw() % tCurrency::kMeritko, 0);
            mnozstvi.insert(int(m.Raw() / tCurrency::kMeritko));
        }
    }
    // With 14 products, an order has 1 to 12 lines and quantities from 1 to 19, and all five
    // e-mail domains appear.
    EXPECT_EQ(*poctyRadku.begin(), 1);
    EXPECT_EQ(*poctyRadku.rbegin(), 12);
    EXPECT_EQ(*mnozstvi.begin(), 1);
    EXPECT_EQ(*mnozstvi.rbegin(), 19);
    EXPECT_EQ(stavy, (std::set<QString>{"a", "e"}));
    EXPECT_EQ(domeny.size(), 5u);
    // Roughly a fifth with a company, a fifth VAT payers, half men.
    EXPECT_GT(firem, 30);
    EXPECT_LT(firem, 90);
    EXPECT_GT(platcu, 30);
    EXPECT_LT(platcu, 90);
    EXPECT_GT(muzu, 110);
    EXPECT_LT(muzu, 190);
}

TEST(DemoEshop, InventedAddressesUseReservedDomainsOnly) {
    // Names that can never be anybody's mailbox: example.com/.net/.org and the .example,
    // .test and .invalid top-level domains.
    const QRegularExpression vyhrazena("^(example\\.(com|net|org)|([a-z0-9-]+\\.)*(example|test|invalid))$");
    // There are exactly five domains, the same count the previous test saw in use.
    ASSERT_EQ(DemoData::kEmailoveDomeny.size(), 5);
    for (const QString& d : DemoData::kEmailoveDomeny)
        EXPECT_TRUE(vyhrazena.match(d).hasMatch()) << d.toStdString();
}

// The observed range of line counts for each catalogue size: no products give no lines, 1 or 2
// give one line, 3 gives up to 2, 9 up to 8, 10 up to 10, 14 up to 12 and 31 up to 20.
TEST(DemoEshop, LineCountsFollowTheCatalogueSize) {
    struct {
        int produktu;
        int nejmene;
        int nejvice;
    } const pripady[] = {{0, 0, 0}, {1, 1, 1},   {2, 1, 1},   {3, 1, 2},
                         {9, 1, 8}, {10, 1, 10}, {14, 1, 12}, {31, 1, 20}};
    // The seed is set once for all rows, so each row's draws depend on the rows before it.
    Nahoda::Inicializuj(3);
    for (const auto& c : pripady) {
        tDemoEshopProdukty katalog;
        json zaznamy = json::array();
        for (int i = 1; i <= c.produktu; ++i)
            zaznamy.push_back({{"id", i}, {"name", "p" + std::to_string(i)}, {"price", {{"value", i}}}});
        katalog.ReadDataFromJson(zaznamy, false);
        std::set<int> pocty;
        for (int pokus = 0; pokus < 400; ++pokus) {
            tJsonRadkyObjednavky radky;
            Demo_VymysliRadky(radky, katalog);
            pocty.insert(radky.Pocet());
        }
        EXPECT_EQ(*pocty.begin(), c.nejmene) << c.produktu;
        EXPECT_EQ(*pocty.rbegin(), c.nejvice) << c.produktu;
    }
}

// The number is "10" plus the id padded to five digits: 7 gives "1000007", a longer id is not cut
// (123456 gives "10123456"), and the sign of −1 lands inside the padding ("10-00001").
TEST(DemoEshop, OrderNumber) {
    tDemoEshopObjednavka o;
    for (auto [id, cislo] :
         {std::pair{25007, "1025007"}, {7, "1000007"}, {123456, "10123456"}, {-1, "10-00001"}}) {
        o.fId = id;
        EXPECT_EQ(o.DejCisloObjednavky(), cislo) << id;
    }
}

} // namespace
