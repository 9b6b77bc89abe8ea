/*
 * Tests the order connector that reads a shop's JSON order export. The tests cover registering the
 * connector as shop type 0, downloading the export to a local copy, and loading that copy into the
 * order list. They also check the order and line getters, the text filter, and how unsuccessful,
 * malformed or duplicate answers are handled. Each test writes its document into a temporary data
 * directory and loads it with NactiObjednavky, collecting log lines in a tTestProtokol. Nacti
 * turns a thrown tChyba into its message so that error text can be compared, and tPevneHodiny pins
 * the clock where a creation time falls back to the current time.
 */
#include "connectors/EshopRychleUtil.h"
#include "connectors/HeurekaUtil.h"
#include "connectors/Registrace.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "shop/ObjednavkyVybrane.h"
#include "support/StubEshop.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestProtokol.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The shop's order export: a full order, one whose creation time cannot be read, one
// without customer or lines, one whose billing town is the one searched for below.
const char* kObjednavky = R"({
  "success": true,
  "params": {
    "count": 4,
    "orderList": [
      {
        "id_order": 15,
        "origin": {"date": {"date": "2024-03-01 10:20:30.000000", "timezone_type": 3, "timezone": "Europe/Prague"}},
        "customer": {
          "billing_information": {"name": "Jana Nováková", "street": "Fakturační 1", "city": "Praha", "zip": "110 00",
                                  "email": "ucetni@example.cz", "company": "Zahrada s.r.o.", "country": "CZ"},
          "delivery_information": {"city": "Brno", "company": "Zahrada s.r.o.", "country": "CZ", "dic": "CZ12345678",
                                   "email": "jana@example.cz", "ic_dph": "SK2020", "ico": "12345678",
                                   "name": "Jana Nováková", "note": "Zvonit dvakrát", "phone": "+420 777 000 111",
                                   "street": "Květná 12", "zip": "602 00"}
        },
        "row_list": [
          {"count": 2, "price_per_unit": 100, "price_per_unit_with_vat": 121.004, "price_total": 200,
           "price_total_with_vat": 242.008, "product_id": "101", "product_name": "Levandule úzkolistá", "vat": 21},
          {"count": "2.5", "price_per_unit": "81.92", "price_per_unit_with_vat": 99.123456, "product_id": 1234,
           "product_name": "Substrát pro trvalky 20 l"}
        ]
      },
      {
        "id_order": 7,
        "origin": {"date": {"date": "nejde přečíst"}},
        "customer": {"billing_information": {"city": "Brno"},
                     "delivery_information": {"name": "Petr Brněnský", "city": "Olomouc", "email": "petr@example.cz"}},
        "row_list": [{"count": 1, "product_id": "ab-7", "product_name": "Šalvěj lékařská"}]
      },
      {"id_order": 8, "customer": "neznámý", "row_list": {"product_id": "1"}},
      {
        "id_order": "9",
        "origin": {"date": {"date": "2024-05-01"}},
        "customer": {"delivery_information": {"name": "Eva Malá", "company": "Zahradnictví brno-venkov", "zip": "664 42"}}
      }
    ]
  }
})";

// Runs the list's own filter into a fresh tObjednavkyVybrane and copies the selection out in its
// iteration order, so a test checks both which orders pass and the order the selection keeps them
// in.
QList<int> Ids(tEshopRychleObjednavky& aSeznam, const QString& aFiltr) {
    tObjednavkyVybrane vybrane;
    aSeznam.AplikujFiltr(aFiltr, &vybrane);
    return QList<int>(vybrane.begin(), vybrane.end());
}

// Fixes the clock for the test's duration.
struct tPevneHodiny {
    // Installs a clock source that returns the captured time. Every Hodiny read while the object
    // lives gives the same value, so an order whose creation time cannot be read gets a
    // predictable time.
    explicit tPevneHodiny(const QDateTime& aCas) {
        Hodiny::NastavZdroj([aCas] { return aCas; });
    }
    // Hands Hodiny an empty source when the object leaves scope, so the fixed time does not
    // outlast the test that set it.
    ~tPevneHodiny() { Hodiny::NastavZdroj({}); }
};

// Loads a document from the local copy as the program does; the error text, if any.
QString Nacti(tEshopRychleObjednavky& aSeznam, const tTestDataDir& aData, const QByteArray& aDokument,
              tTestProtokol& aProtokol) {
    // The load reads this file from the data directory, not from the network, so a test can feed
    // any document without a server.
    aData.Zapis("Objednavky.json", aDokument);
    // Only tChyba is turned into text; any other exception escapes to the test and fails it. An
    // empty string means the load finished without error.
    try {
        aSeznam.NactiObjednavky(aProtokol.Proc());
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    return {};
}

TEST(EshopRychle, ShopTypeZero) {
    tTestDataDir data;
    // The catalogue made below must still report an empty scientific-name parameter, which shows
    // that the product factory for this shop type does not take this configuration value.
    data.Konfigurace().ParametrLatinskyNazev = "Latinský název"; // the Shoptet setting is not this shop's
    tRegistrovaneEshopy registr;
    RegistrujEshopy(registr);
    // Type 0 is looked up in a freshly filled registry. The three flags below must be off, so this
    // shop's orders carry no invoice number, order number or status.
    tRegistrovanyEshopClass eshop = registr.Najdi(0);
    ASSERT_NE(eshop, nullptr);
    EXPECT_EQ(eshop->NazevEshopu(), "eshop-rychle.cz");
    EXPECT_FALSE(eshop->PouzivatCislaFaktur());
    EXPECT_FALSE(eshop->PouzivatCislaObjednavek());
    EXPECT_FALSE(eshop->PouzivatStatus());

    // The product side of this shop type is the generic feed catalogue; it is empty until
    // something is loaded and must expose IProdukty.
    std::unique_ptr<tEshopObjekt> produkty = eshop->VytvorProdukty();
    auto* katalog = dynamic_cast<tHeurekaProdukty*>(produkty.get());
    ASSERT_NE(katalog, nullptr);
    EXPECT_EQ(katalog->ParametrLatinskyNazev(), "");
    EXPECT_EQ(katalog->Pocet(), 0);
    EXPECT_NE(DejIface<IProdukty>(produkty.get()), nullptr);

    std::unique_ptr<tEshopObjekt> objednavky = eshop->VytvorObjednavky();
    ASSERT_NE(dynamic_cast<tEshopRychleObjednavky*>(objednavky.get()), nullptr);
    // A freshly made order list holds nothing, so even an id present in the test export is not
    // found.
    EXPECT_EQ(DejIface<IObjednavky>(objednavky.get())->DejObjednavkaIface(15), nullptr);
}

TEST(EshopRychle, DownloadsTheExportAsItIsAndLoadsIt) {
    tTestDataDir data;
    tTestHttpServer server;
    tTestHttpOdpoved odpoved;
    odpoved.fTelo = kObjednavky;
    odpoved.fTypObsahu = "application/json";
    server.Nastav("/api/orders", odpoved);
    // The query holds a percent-escaped space, and the check on fDotaz requires it to reach the
    // server exactly as configured, neither decoded nor escaped again.
    data.Konfigurace().ObjednavkyUrl = server.Url("/api/orders?token=ab%20c&limit=50");

    tEshopRychleObjednavky seznam;
    tTestProtokol protokol;
    EXPECT_EQ(seznam.StahniObjednavky(protokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    ASSERT_EQ(server.Pozadavky().size(), 1u);
    EXPECT_EQ(server.Pozadavky()[0].fMetoda, "GET");
    EXPECT_EQ(server.Pozadavky()[0].fDotaz, "token=ab%20c&limit=50");
    // The first log line names the URL as configured, query included.
    EXPECT_EQ(protokol.fRadky.first(),
              "Začíná stahování souboru " + data.Konfigurace().ObjednavkyUrl + "...");
    // The copy is the response body byte for byte. Downloading alone does not load it, so Pocet
    // stays 0.
    EXPECT_EQ(data.Precti("Objednavky.json"), QByteArray(kObjednavky));
    EXPECT_EQ(seznam.Pocet(), 0);

    // A second download replaces the copy and keeps no previous one.
    odpoved.fTelo = R"({"success": true, "params": {"orderList": []}})";
    server.Nastav("/api/orders", odpoved);
    EXPECT_TRUE(seznam.StahniObjednavky(protokol.Proc()).JeUspech());
    EXPECT_EQ(data.Precti("Objednavky.json"), odpoved.fTelo);
    // Unlike the product feed, which keeps Produkty.bak, the order export leaves no backup of the
    // replaced copy.
    EXPECT_FALSE(data.Existuje("Objednavky.bak"));

    // The second download left an empty order list on disk, so the full export is written back
    // before loading.
    data.Zapis("Objednavky.json", kObjednavky);
    protokol.fRadky.clear();
    seznam.NactiObjednavky(protokol.Proc());
    // The log has exactly two lines, start and count. All four orders are counted, including order
    // 8, whose customer and lines have the wrong shape.
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 4)"}));
    EXPECT_TRUE(seznam.fSuccess);
    // Order "9" carries its id as text and is still found under the number 9.
    for (int id : {15, 7, 8, 9})
        EXPECT_TRUE(seznam.ObjednavkaIdExistuje(id)) << id;
    // Every order in the export has an id, so id 0 must be absent.
    EXPECT_FALSE(seznam.ObjednavkaIdExistuje(0));
}

TEST(EshopRychle, ReadsOrdersWithTheDeliveryAddress) {
    tTestDataDir data;
    // The clock is pinned before loading because creation times that cannot be read are taken from
    // Hodiny at load time.
    const QDateTime ted(QDate(2025, 6, 2), QTime(8, 30));
    tPevneHodiny hodiny(ted);
    tEshopRychleObjednavky seznam;
    tTestProtokol protokol;
    ASSERT_EQ(Nacti(seznam, data, kObjednavky, protokol), QString());

    IObjednavka* o = seznam.DejObjednavkaIface(15);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->DejIdObjednavky(), 15);
    // The export's fractional seconds and time-zone fields still compare equal to the plain date
    // and time.
    EXPECT_EQ(o->DejDatumACasVytvoreni(), tDateTime::FromDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
    // Name, street, postcode, town, e-mail, company, IČO and DIČ all come from
    // delivery_information. This order's billing block names another town and e-mail, and the
    // getters do not use it.
    EXPECT_EQ(o->DejJmenoOdberatele(), "Jana Nováková");
    EXPECT_EQ(o->DejUlici(), "Květná 12");
    EXPECT_EQ(o->DejPsc(), "602 00");
    EXPECT_EQ(o->DejMesto(), "Brno");
    EXPECT_EQ(o->DejEmail(), "jana@example.cz");
    EXPECT_EQ(o->DejFirmu(), "Zahrada s.r.o.");
    EXPECT_EQ(o->DejIco(), "12345678");
    EXPECT_EQ(o->DejDic(), "CZ12345678");
    // Order number, invoice number and status stay empty, matching the shop type's flags.
    EXPECT_EQ(o->DejCisloObjednavky(), "");
    EXPECT_EQ(o->DejCisloFaktury(), "");
    EXPECT_EQ(o->DejStatus(), "");
    EXPECT_FALSE(o->DejJeSmazana());
    EXPECT_FALSE(o->DejJeFakturovana());
    // Kept but not shown.
    auto* eo = static_cast<tEshopRychleObjednavka*>(o);
    EXPECT_EQ(eo->fCustomerDeliveryInformation.fPhone, "+420 777 000 111");
    EXPECT_EQ(eo->fCustomerDeliveryInformation.fNote, "Zvonit dvakrát");
    EXPECT_EQ(eo->fCustomerDeliveryInformation.fIcDph, "SK2020");
    EXPECT_EQ(eo->fCustomerDeliveryInformation.fCountry, "CZ");
    EXPECT_EQ(eo->fCustomerBillingInformation.fCity, "Praha");
    EXPECT_EQ(eo->fCustomerBillingInformation.fEmail, "ucetni@example.cz");

    ASSERT_EQ(o->DejPocetRadku(), 2);
    IRadekObjednavky* r = o->DejRadek(0);
    EXPECT_EQ(r->DejIdProduktu(), "101");
    EXPECT_EQ(r->DejMnozstvi(), tCurrency::FromInt(2));
    EXPECT_EQ(r->DejNazev1(), "Levandule úzkolistá");
    EXPECT_EQ(r->DejNazev2(), "");
    // The retail price is price_per_unit_with_vat and the wholesale price is price_per_unit.
    // 121.004 has no more than four decimals, so it is kept as is.
    EXPECT_EQ(r->DejCenuMalo(), *tCurrency::FromString("121.004"));
    EXPECT_EQ(r->DejCenuVelko(), tCurrency::FromInt(100));
    auto* er = static_cast<tEshopRychleRadekObjednavky*>(r);
    // The totals are plain numbers on the line, compared without conversion to tCurrency.
    EXPECT_EQ(er->fPriceTotal, 200);
    EXPECT_EQ(er->fPriceTotalWithVat, 242.008);

    // A numeric product id, a quantity as text, prices rounded to four decimals.
    r = o->DejRadek(1);
    EXPECT_EQ(r->DejIdProduktu(), "1234");
    EXPECT_EQ(r->DejMnozstvi(), *tCurrency::FromString("2.5"));
    // 99.123456 rounded to four decimals: the digits after 99.1234 are 56, so the result is
    // 99.1235. The text "81.92" shows that a price given as a string is read too.
    EXPECT_EQ(r->DejCenuMalo(), *tCurrency::FromString("99.1235"));
    EXPECT_EQ(r->DejCenuVelko(), *tCurrency::FromString("81.92"));
    tStubProdukt produkt;
    produkt.fNazevProPas = "Lavandula angustifolia";
    // The line's product_name wins even over a product that has its own passport name.
    EXPECT_EQ(r->DejNazevProPas(&produkt), "Substrát pro trvalky 20 l") << "always the line's own name";
    EXPECT_EQ(r->DejNazevProPas(nullptr), "Substrát pro trvalky 20 l");
    // Line indexes past the end and below zero both throw std::out_of_range instead of returning
    // null.
    EXPECT_THROW(o->DejRadek(2), std::out_of_range);
    EXPECT_THROW(o->DejRadek(-1), std::out_of_range);

    // An unreadable or missing creation time is the current time.
    EXPECT_EQ(seznam.DejObjednavkaIface(7)->DejDatumACasVytvoreni(), tDateTime::FromQDateTime(ted));
    // Order 7's date text cannot be read and order 8 has no origin key at all; both take the
    // pinned time.
    EXPECT_EQ(seznam.DejObjednavkaIface(8)->DejDatumACasVytvoreni(), tDateTime::FromQDateTime(ted));
    // A date without a time is read as that day at midnight.
    EXPECT_EQ(seznam.DejObjednavkaIface(9)->DejDatumACasVytvoreni(), tDateTime::FromDate(QDate(2024, 5, 1)));

    // No customer object, no line array: empty texts, no lines.
    IObjednavka* bez = seznam.DejObjednavkaIface(8);
    // Order 8's customer is a string rather than an object, and its row_list is an object rather
    // than an array; each is treated as absent.
    EXPECT_EQ(bez->DejJmenoOdberatele(), "");
    EXPECT_EQ(bez->DejUlici(), "");
    EXPECT_EQ(bez->DejMesto(), "");
    EXPECT_EQ(bez->DejEmail(), "");
    EXPECT_EQ(bez->DejPocetRadku(), 0);
    // Order 9 has no row_list key at all, which also gives zero lines.
    EXPECT_EQ(seznam.DejObjednavkaIface(9)->DejPocetRadku(), 0);
    // 16 is not an id in the export, so the lookup returns null.
    EXPECT_EQ(seznam.DejObjednavkaIface(16), nullptr);
}

TEST(EshopRychle, FiltersByIdOrDeliveryAddress) {
    tTestDataDir data;
    tEshopRychleObjednavky seznam;
    tTestProtokol protokol;
    ASSERT_EQ(Nacti(seznam, data, kObjednavky, protokol), QString());

    // Each case pairs a filter text with the ids it must select, in selection order.
    struct {
        const char* filtr;
        QList<int> ids;
    } pripady[] = {
        {"", {15, 9, 8, 7}},                               // newest first, the selection's initial order
        {"15", {15}},        {"8", {8}},      {"602", {}}, // a number only selects by id
        {"brno", {15, 9}},   {"BRNĚ", {7}},   {"jana@", {15}},
        {"květná", {15}},    {"664 42", {9}}, {"praha", {}}, // the billing address is not searched
        {"ucetni", {}},      {"neznámý", {}}, {"abc", {}},
    };
    // Traced cases: "602" is all digits, so it looks only for order 602, although order 15's
    // delivery postcode starts with 602. "brno" finds order 15 by delivery town and order 9 by a
    // company name containing it, ignoring case, while order 7, whose Brno is only in billing, is
    // not found. "BRNĚ" matches order 7's delivery name across Czech letter case. "664 42"
    // contains a space, so it is text and matches order 9's postcode.
    for (const auto& p : pripady)
        EXPECT_EQ(Ids(seznam, QString::fromUtf8(p.filtr)), p.ids) << p.filtr;

    // With name sorting ascending, order 8 has no customer and so an empty name, which comes
    // first; the other three follow by delivery name.
    tObjednavkyVybrane vybrane;
    vybrane.NastavNoveRazeni(orJmeno);
    vybrane.NastavSestupne(false);
    seznam.AplikujFiltr("", &vybrane);
    EXPECT_EQ(QList<int>(vybrane.begin(), vybrane.end()), (QList<int>{8, 9, 15, 7}))
        << "sorted by the current key";
    // A null selection must be accepted and the call must return normally.
    seznam.AplikujFiltr("", nullptr);
}

TEST(EshopRychle, UnsuccessfulBrokenOrDuplicateAnswers) {
    tTestDataDir data;
    tEshopRychleObjednavky seznam;
    tTestProtokol protokol;

    // A success of false is not an error: nothing is loaded, fSuccess is false and the log counts
    // zero, even though orderList holds an order.
    EXPECT_EQ(
        Nacti(seznam, data, R"({"success": false, "params": {"orderList": [{"id_order": 1}]}})", protokol),
        QString());
    EXPECT_FALSE(seznam.fSuccess);
    EXPECT_EQ(seznam.Pocet(), 0);
    EXPECT_EQ(protokol.fRadky.last(), "- hotovo (počet položek: 0)");

    // A success given as text or as 1, an orderList that is an object, and a top-level array all
    // give no list and no error.
    for (const char* bezSeznamu : {R"({"success": "true", "params": {"orderList": {}}})", R"({"success": 1})",
                                   R"([{"id_order": 1}])"}) {
        EXPECT_EQ(Nacti(seznam, data, bezSeznamu, protokol), QString()) << bezSeznamu;
        EXPECT_EQ(seznam.Pocet(), 0) << bezSeznamu;
    }

    // A repeated id ends loading with an error naming that id. Orders read before it (4 and the
    // first 3) stay, and order 5 after it is never read.
    EXPECT_EQ(Nacti(seznam, data, R"({"success": true, "params": {"orderList": [
                  {"id_order": 3}, {"id_order": 4}, {"id_order": 3}, {"id_order": 5}]}})",
                    protokol),
              "Objednávka s ID 3 je v seznamu objednávek dvakrát.");
    // The selection lists the kept orders from the highest id down.
    EXPECT_EQ(Ids(seznam, ""), (QList<int>{4, 3}));
    EXPECT_EQ(protokol.fRadky.last(), "- hotovo (počet položek: 2)");

    // An order without id_order and one with a null id are both read as id 0, so the second is a
    // duplicate and only the first is kept.
    EXPECT_EQ(Nacti(seznam, data, R"({"success": true, "params": {"orderList": [{}, {"id_order": null}]}})",
                    protokol),
              "Objednávka s ID 0 je v seznamu objednávek dvakrát.");
    EXPECT_EQ(seznam.Pocet(), 1);

    // A truncated document raises a parse error. The list is emptied rather than keeping the
    // previous orders, and the log still ends with the count line.
    EXPECT_TRUE(Nacti(seznam, data, R"({"success": true, "params": )", protokol).startsWith("Chyba"));
    EXPECT_EQ(seznam.Pocet(), 0);
    EXPECT_EQ(protokol.fRadky.last(), "- hotovo (počet položek: 0)");

    // A missing local copy is not an error: the load logs its two lines and leaves the list empty.
    ASSERT_TRUE(QFile::remove(data.Soubor("Objednavky.json")));
    protokol.fRadky.clear();
    seznam.NactiObjednavky(protokol.Proc());
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 0)"}));
    // A null stream leaves the list empty without throwing.
    seznam.ReadOrdersFromJsonStream(nullptr);
    EXPECT_EQ(seznam.Pocet(), 0);
}

} // namespace
