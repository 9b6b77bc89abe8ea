// The JSON shop records and the behaviour the demo and Webareal collections share.
#include "connectors/DemoEshopUtil.h"
#include "connectors/JsonEshopUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "passport/ProduktyUtil.h"
#include "shop/ObjednavkyVybrane.h"
#include "support/TestUtil.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// A catalogue without downloading or loading of its own.
class tKatalog : public tJsonProdukty {
public:
    tVysledekUlohy StahniProdukty(const tProtokolProc&) override { return {}; }
    void NactiProdukty(const tProtokolProc&) override {}
};

class tSeznam : public tJsonObjednavky {
public:
    tVysledekUlohy StahniObjednavky(const tProtokolProc&) override { return {}; }
    void NactiObjednavky(const tProtokolProc&) override {}
};

tJsonProdukt Produkt(const json& aZaznam) {
    tJsonProdukt p;
    p.ReadDataFromJson(aZaznam);
    return p;
}

TEST(JsonProdukt, ReadsTheRecordByTheValueRules) {
    tJsonProdukt p = Produkt(json::parse(R"({"id": 12, "name": "dub letní", "secondName": "Quercus robur",
        "price": {"value": 390.12345}, "vat": 15, "categories": [{"names": ["Listnaté", "Stromy"]}, {"names": ["Jiné"]}],
        "available": true, "hidden": false, "measuringUnit": "ks"})"));
    EXPECT_EQ(p.fId, "12");
    EXPECT_EQ(p.DejNazev1Produktu(), "dub letní");
    EXPECT_EQ(p.DejNazev2Produktu(), "Quercus robur");
    EXPECT_EQ(p.DejNazevProPas(), "Quercus robur");
    EXPECT_EQ(p.DejNazevKategorie(), "Listnaté");
    EXPECT_EQ(p.fPrice, tCurrency::FromRaw(3901234)) << "nearest 0.0001, half to even";
    EXPECT_EQ(p.fVat, tCurrency()) << "no reader fills the VAT rate";
    EXPECT_FALSE(p.DejJePotlaceny());
    EXPECT_FALSE(p.MaZvlastNazevProPas());

    EXPECT_EQ(Produkt(json::parse(R"({"id": "A-1"})")).fId, "A-1");
    EXPECT_EQ(Produkt(json::parse(R"({"id": 2.5})")).fId, "2.5");
    EXPECT_EQ(Produkt(json::parse(R"({"price": {"value": "12.5"}})")).fPrice, tCurrency::FromRaw(125000));

    struct {
        const char* zaznam;
        const char* kategorie;
        bool potlaceny;
    } pripady[] = {
        {R"({"available": true})", "", false},
        {R"({"available": true, "hidden": true})", "", true},
        {R"({"available": false})", "", true},
        {R"({"available": 1, "categories": []})", "", false},
        {R"({"available": true, "categories": {"names": ["x"]}})", "", false},
        {R"({"available": true, "categories": [{"names": []}]})", "", false},
        {R"({"available": true, "categories": [null]})", "", false},
        {R"({"hidden": null})", "", true},
    };
    for (const auto& c : pripady) {
        tJsonProdukt q = Produkt(json::parse(c.zaznam));
        EXPECT_EQ(q.fCategoryText, c.kategorie) << c.zaznam;
        EXPECT_EQ(q.DejJePotlaceny(), c.potlaceny) << c.zaznam;
    }

    tJsonProdukt prazdny = Produkt(json::array({1, 2}));
    EXPECT_TRUE(prazdny.fId.isEmpty() && prazdny.fName.isEmpty() && prazdny.fPrice.IsZero());
}

TEST(JsonProdukty, NullElementsAreSkippedAndADuplicateIdStopsTheRead) {
    tKatalog k;
    EXPECT_EQ(k.ReadDataFromJson(json::parse(R"([{"id": 1}, null, {"id": "2"}])"), false), 2);
    EXPECT_EQ(k.ReadDataFromJson(json::parse(R"({"id": 3})"), false), 0) << "no array, no products";
    EXPECT_EQ(k.Pocet(), 2);
    EXPECT_THROW(k.ReadDataFromJson(json::parse(R"([{"id": 3}, {"id": "1"}, {"id": 4}])"), false), tChyba);
    EXPECT_EQ(k.Pocet(), 3) << "the products before the duplicate stay";
    EXPECT_EQ(k.DejProdukt("1")->fId, "1");
    EXPECT_EQ(k.DejProduktIface("4", QString()), nullptr);
    EXPECT_EQ(k.DejProduktIface("01", QString()), nullptr) << "ids match exactly";
    EXPECT_EQ(k.ReadDataFromJson(json::parse(R"([{"id": 9}])"), true), 1);
    EXPECT_EQ(k.Pocet(), 1);
    EXPECT_EQ(k.DejProduktIface("1", QString()), nullptr);
}

TEST(JsonProdukty, SortsBySecondThenFirstNameByTheLocale) {
    tKatalog k;
    k.ReadDataFromJson(json::parse(R"([
        {"id": "a", "name": "b", "secondName": "Chamaecyparis"},
        {"id": "b", "name": "z", "secondName": "cedrus"},
        {"id": "c", "name": "A", "secondName": "Cedrus"},
        {"id": "d", "name": "x", "secondName": "Čedič"},
        {"id": "e", "name": "x", "secondName": "Hosta"}])"),
                       false);
    tProduktyVybrane v;
    k.AplikujFiltr("", &v);
    // Czech: C < Č < H < CH; equal second names (any case) go by the first name.
    EXPECT_EQ(v, (tProduktyVybrane{"c", "b", "d", "e", "a"}));
    tProduktyVybrane s{"e", "neni", "a", "c"};
    k.SortList(s);
    EXPECT_EQ(s, (tProduktyVybrane{"neni", "c", "e", "a"})) << "an unknown id sorts as empty names";
    k.AplikujFiltr("", nullptr); // no list: nothing happens
}

TEST(JsonProdukty, CellsOfTheProductsGrid) {
    tKatalog k;
    k.ReadDataFromJson(json::parse(R"([
        {"id": 1, "name": "vrba", "secondName": "Salix", "price": {"value": 1280.5},
         "categories": [{"names": ["Listnaté"]}], "available": true},
        {"id": 2, "name": "skrytý", "secondName": "Abies", "available": true, "hidden": true}])"),
                       false);
    tConfigSirkySloupcu sirky{1, 2};
    k.DejSirkuSloupcu(sirky);
    EXPECT_EQ(sirky, (tConfigSirkySloupcu{50, 250, 250, 200, 64, 50, 50}));

    using M = tBunkaProduktu::tMistoIkony;
    const QStringList titulky{"ID", "Název 1", "Název 2", "Kategorie", "Cena", "Země", "Kód"};
    for (int c = 0; c < 7; ++c) {
        tBunkaProduktu b = k.ZobrazeniVProduktech(c, 0, QString(), nullptr, false, false);
        EXPECT_EQ(b.fText, titulky[c]);
        EXPECT_TRUE(b.fPevna);
        EXPECT_EQ(b.fZarovnatVpravo, c == 0 || c == 4);
        EXPECT_EQ(b.fIkona, -1);
    }

    tProduktVlastnosti v("1");
    v.NastavZemePuvodu("CZ");
    v.NastavKodVysledovatelnosti("K-7");
    auto bunka = [&](int c, const QString& id, bool bezPasu = false, bool chz = false,
                     const tProduktVlastnosti* vl = nullptr) {
        return k.ZobrazeniVProduktech(c, 3, id, vl, bezPasu, chz);
    };
    const QStringList texty{"1", "vrba", "Salix", "Listnaté", QString("1\u00a0280,50"), "CZ", "K-7"};
    for (int c = 0; c < 7; ++c) {
        tBunkaProduktu b = bunka(c, "1", true, false, &v);
        EXPECT_EQ(b.fText, texty[c]);
        EXPECT_FALSE(b.fPevna);
        EXPECT_EQ(b.fIkona, -1) << c;
        EXPECT_EQ(b.fZarovnatVpravo, c == 0 || c == 4);
    }
    EXPECT_EQ(bunka(5, "1").fText, "") << "no properties";
    EXPECT_EQ(bunka(2, "1"), (tBunkaProduktu{"Salix", false, false, 3, M::Vpravo}));
    EXPECT_EQ(bunka(2, "1", false, true), (tBunkaProduktu{"Salix", false, false, 7, M::Vpravo}));
    EXPECT_EQ(bunka(1, "2"), (tBunkaProduktu{"skrytý", false, false, 9, M::Vpravo})) << "suppressed";
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(bunka(c, "3", true, false, &v).fText, "") << "a product that is not held";
}

// --- orders ------------------------------------------------------------------------------------

struct tPevnyCas : ::testing::Test {
    const QDateTime fTed{QDate(2025, 6, 15), QTime(10, 30)};
    void SetUp() override {
        Hodiny::NastavZdroj([this] { return fTed; });
    }
    void TearDown() override { Hodiny::NastavZdroj({}); }
};

using JsonObjednavka = tPevnyCas;

TEST_F(JsonObjednavka, ReadsTheRecordWithTheFallbacks) {
    tSeznam s;
    s.ReadDataFromJson(json::parse(R"([
      {"id": 5, "recipientEmail": "stary@example.com", "recipientName": "Jan Novák",
       "created": "2025-03-14 15:25:07", "city": "Kladno", "address": "Lesní 4", "postalCode": "27201",
       "email": "", "identificationNumber": "12345678", "vatNumber": "", "taxId": "CZ12345678",
       "phone": "601234567", "companyName": "Zahradník č. 4", "invoiceNumber": "2025 017", "state": "e",
       "products": [null, {"id": 3, "idProduct": "7", "name": "borovice kleč", "number": "0",
                           "amount": 2.5, "price": 10.25, "priceWithVat": 12.40005}]},
      {"id": "abc", "recipientEmail": "x@example.com", "created": "14.3.2025", "vatNumber": "CZ1", "taxId": "CZ2",
       "products": {"id": 1}},
      null,
      {"id": "12", "created": "2025-03-14 3:25:07 PM"}
    ])"));
    ASSERT_EQ(s.Pocet(), 3);

    tJsonObjednavka* a = s.DejObjednavku(5);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->DejEmail(), "") << "\"email\" replaces \"recipientEmail\", also when empty";
    EXPECT_EQ(a->DejDic(), "CZ12345678") << "taxId when vatNumber is empty";
    EXPECT_EQ(a->DejJmenoOdberatele(), "Jan Novák");
    EXPECT_EQ(a->DejMesto(), "Kladno");
    EXPECT_EQ(a->DejUlici(), "Lesní 4");
    EXPECT_EQ(a->DejPsc(), "27201");
    EXPECT_EQ(a->DejIco(), "12345678");
    EXPECT_EQ(a->DejFirmu(), "Zahradník č. 4");
    EXPECT_EQ(a->fPhone, "601234567");
    EXPECT_EQ(a->DejCisloFaktury(), "2025 017");
    EXPECT_TRUE(a->DejJeFakturovana());
    EXPECT_TRUE(a->DejJeSmazana());
    EXPECT_EQ(a->DejStatus(), "");
    EXPECT_EQ(a->DejCisloObjednavky(), "");
    EXPECT_EQ(a->DejDatumACasVytvoreni(), tDateTime::FromDateTime(QDate(2025, 3, 14), QTime(15, 25, 7)));
    ASSERT_EQ(a->DejPocetRadku(), 2);
    IRadekObjednavky* prazdny = a->DejRadek(0);
    EXPECT_EQ(prazdny->DejNazev1(), "") << "a null line gives empty values";
    EXPECT_EQ(prazdny->DejMnozstvi(), tCurrency());
    IRadekObjednavky* r = a->DejRadek(1);
    EXPECT_EQ(r->DejIdProduktu(), "7");
    EXPECT_EQ(r->DejNazev1(), "borovice kleč");
    EXPECT_EQ(r->DejNazev2(), "");
    EXPECT_EQ(r->DejMnozstvi(), tCurrency::FromRaw(25000));
    EXPECT_EQ(r->DejCenuVelko(), tCurrency::FromRaw(102500));
    EXPECT_EQ(r->DejCenuMalo(), tCurrency::FromRaw(124000)) << "12.40005 to even";
    EXPECT_EQ(dynamic_cast<tJsonRadekObjednavky*>(r)->fNumber, "0");
    EXPECT_EQ(dynamic_cast<tJsonRadekObjednavky*>(r)->fId, 3);
    EXPECT_THROW(a->DejRadek(2), std::out_of_range);
    EXPECT_THROW(a->DejRadek(-1), std::out_of_range);

    tJsonProdukt klec;
    klec.fName = "borovice kleč";
    klec.fSecondName = "Pinus mugo";
    EXPECT_EQ(r->DejNazevProPas(&klec), "Pinus mugo");
    EXPECT_EQ(r->DejNazevProPas(nullptr), "borovice kleč");

    tJsonObjednavka* b = s.DejObjednavku(-1);
    ASSERT_NE(b, nullptr) << "an id that is no integer";
    EXPECT_EQ(b->DejDic(), "CZ1");
    EXPECT_EQ(b->DejEmail(), "") << "no \"email\": empty";
    EXPECT_EQ(b->DejPocetRadku(), 0) << "\"products\" that is no array";
    EXPECT_EQ(b->DejDatumACasVytvoreni(), tDateTime::FromQDateTime(fTed))
        << "unparsable: the time of reading";
    EXPECT_FALSE(b->DejJeSmazana());

    EXPECT_EQ(s.DejObjednavku(12)->DejDatumACasVytvoreni(),
              tDateTime::FromDateTime(QDate(2025, 3, 14), QTime(15, 25, 7)));

    // A second id that is no integer is a duplicate of -1; what was read before stays.
    EXPECT_THROW(s.ReadDataFromJson(json::parse(R"([{"id": 30}, {"id": "x"}, {"id": 31}])")), tChyba);
    EXPECT_EQ(s.Pocet(), 4);
    EXPECT_TRUE(s.ObjednavkaIdExistuje(30));
    EXPECT_FALSE(s.ObjednavkaIdExistuje(31));
    EXPECT_EQ(s.DejObjednavkaIface(31), nullptr);
}

TEST_F(JsonObjednavka, InvoicedAndDeleted) {
    struct {
        const char* faktura;
        bool fakturovana;
    } pripady[] = {{"", false},      {"   ", false}, {"123", true},   {" 12 34 ", true},
                   {"FV123", false}, {"-12", false}, {"12.3", false}, {"\u0661\u0662", false}};
    for (const auto& c : pripady) {
        tJsonObjednavka o;
        o.fInvoiceNumber = QString::fromUtf8(c.faktura);
        EXPECT_EQ(o.DejJeFakturovana(), c.fakturovana) << c.faktura;
    }
    for (const char* stav : {"a", "e", "E", ""}) {
        tJsonObjednavka o;
        o.fState = stav;
        EXPECT_EQ(o.DejJeSmazana(), QString(stav) == "e") << stav;
    }
}

TEST_F(JsonObjednavka, WritesTheRecordThatReadsBack) {
    tSeznam s;
    auto o = std::make_unique<tJsonObjednavka>();
    o->fId = 25003;
    o->fName = "Věra Mladá";
    o->fEmail = "demo-5@example.org";
    o->fCity = "Štoky";
    o->fAddress = "Úzká 7";
    o->fPostalCode = "58253";
    o->fIco = "00123456";
    o->fDic = "CZ0012345678";
    o->fPhone = "600000001";
    o->fCompanyName = "Zahradník č. 1";
    o->fState = "a";
    o->fCreated = tDateTime::FromDateTime(QDate(2025, 3, 14), QTime(15, 25, 7));
    auto r = std::make_unique<tJsonRadekObjednavky>();
    r->fIdProduct = "14";
    r->fName = "borovice černá";
    r->fNumber = "0";
    r->fAmount = tCurrency::FromInt(3);
    r->fPriceWithVat = 110;
    o->fRows.Pridej(std::move(r));
    s.Pridej(std::move(o));
    auto pulnoc = std::make_unique<tJsonObjednavka>();
    pulnoc->fId = 25004;
    pulnoc->fCreated = tDateTime::FromDate(QDate(2025, 1, 2));
    s.Pridej(std::move(pulnoc));

    nlohmann::ordered_json koren = nlohmann::ordered_json::array();
    s.WriteDataToJson(koren);
    ASSERT_EQ(koren.size(), 2u);
    std::vector<std::string> klice;
    for (const auto& [k, v] : koren[0].items())
        klice.push_back(k);
    EXPECT_EQ(klice,
              (std::vector<std::string>{"id", "recipientEmail", "recipientName", "created", "city", "address",
                                        "postalCode", "email", "identificationNumber", "vatNumber", "phone",
                                        "companyName", "invoiceNumber", "state", "products"}));
    EXPECT_EQ(koren[0]["created"], "2025-03-14 3:25:07 PM");
    EXPECT_EQ(koren[1]["created"], "2025-01-02") << "midnight writes the date alone";
    EXPECT_TRUE(koren[0]["id"].is_number_integer());
    const auto& radek = koren[0]["products"][0];
    klice.clear();
    for (const auto& [k, v] : radek.items())
        klice.push_back(k);
    EXPECT_EQ(klice, (std::vector<std::string>{"id", "idProduct", "name", "number", "amount", "price",
                                               "priceWithVat"}));
    EXPECT_TRUE(radek["amount"].is_number_float());
    EXPECT_TRUE(radek["price"].is_number_float());
    EXPECT_TRUE(radek["priceWithVat"].is_number_float());

    tSeznam zpet;
    EXPECT_EQ(zpet.ReadDataFromJson(json::parse(koren.dump(4))), 2);
    const tJsonObjednavka* z = zpet.DejObjednavku(25003);
    ASSERT_NE(z, nullptr);
    for (auto pole : {&tJsonObjednavka::fName, &tJsonObjednavka::fEmail, &tJsonObjednavka::fCity,
                      &tJsonObjednavka::fAddress, &tJsonObjednavka::fPostalCode, &tJsonObjednavka::fIco,
                      &tJsonObjednavka::fDic, &tJsonObjednavka::fPhone, &tJsonObjednavka::fCompanyName,
                      &tJsonObjednavka::fState, &tJsonObjednavka::fInvoiceNumber})
        EXPECT_EQ(z->*pole, s.DejObjednavku(25003)->*pole);
    EXPECT_EQ(z->fCreated, s.DejObjednavku(25003)->fCreated);
    ASSERT_EQ(z->DejPocetRadku(), 1);
    EXPECT_EQ(z->DejRadek(0)->DejMnozstvi(), tCurrency::FromInt(3));
    EXPECT_EQ(z->DejRadek(0)->DejCenuMalo(), tCurrency::FromInt(110));
    EXPECT_EQ(zpet.DejObjednavku(25004)->fCreated, tDateTime::FromDate(QDate(2025, 1, 2)));
}

TEST(JsonObjednavky, FilterByIdOrderNumberEndAndCustomerFields) {
    tSeznam s;
    auto pridej = [&](int aId, const char* aJmeno, const char* aMesto, const char* aPsc, const char* aEmail) {
        auto o = std::make_unique<tDemoEshopObjednavka>(); // with order numbers
        o->fId = aId;
        o->fName = aJmeno;
        o->fCity = aMesto;
        o->fPostalCode = aPsc;
        o->fEmail = aEmail;
        s.Pridej(std::move(o));
    };
    pridej(25007, "Jan Novák", "Mělník", "27601", "demo-1@example.com");
    pridej(25008, "Jana Nováková", "Liberec 1", "46001", "demo-2@example.net");
    pridej(25009, "Lenka Novotná", "Písek", "39701", "demo-3@mail.example");
    pridej(25010, "Petr Horák", "Kadaň", "43201", "demo-4@example.net");

    struct {
        const char* filtr;
        QList<int> ids; // sorted by id, descending
    } pripady[] = {
        {"", {25010, 25009, 25008, 25007}},
        {"nová", {25008, 25007}},
        {"NOVÁ", {25008, 25007}},
        {"1025007", {25007}},
        {"25007", {25007}},
        {"007", {25007}},
        {"01025007", {}},
        {"276", {}}, // a number matches no customer field
        {"liberec", {25008}},
        {"example.net", {25010, 25008}},
        {"kadaň", {25010}},
        {"zzz", {}},
    };
    for (const auto& c : pripady) {
        tObjednavkyVybrane v;
        s.AplikujFiltr(QString::fromUtf8(c.filtr), &v);
        EXPECT_EQ(QList<int>(v.begin(), v.end()), c.ids) << c.filtr;
    }
    tObjednavkyVybrane v;
    v.NastavSestupne(false);
    s.AplikujFiltr("nov", &v);
    EXPECT_EQ(QList<int>(v.begin(), v.end()), (QList<int>{25007, 25008, 25009}))
        << "sorted by the list's key";
    s.AplikujFiltr("", nullptr);
}

} // namespace
