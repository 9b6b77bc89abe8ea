/*
 * Checks the order connector from end to end against a local HTTP server and a tTestDataDir. It
 * covers downloading the orders export into Objednavky.xml, parsing that file into
 * tShoptetObjednavky, filtering and product-code adjustment, and wiring the connector into the
 * e-shop registry and the product feed. Downloading and loading are checked separately: a download
 * only writes the file, and a load reads only the local file. tPevneHodiny and tPevnyLocale pin
 * the program clock and the regional settings for a scope. This keeps date arithmetic, fallback
 * dates and decimal parsing repeatable.
 */
#include "config/ConfigUtil.h"
#include "connectors/HeurekaUtil.h"
#include "connectors/Registrace.h"
#include "connectors/ShoptetUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "shop/ObjednavkyVybrane.h"
#include "support/TestUtil.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestProtokol.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// The program's clock stands at aTed while the object lives.
class tPevneHodiny {
public:
    // The lambda captures aTed by value, so every Hodiny read inside the scope sees the same
    // instant, even after the caller's QDateTime is gone.
    explicit tPevneHodiny(const QDateTime& aTed) {
        Hodiny::NastavZdroj([aTed] { return aTed; });
    }
    // Resets the source to an empty function rather than to the previous one, so nesting two of
    // these does not bring back the outer object's time.
    ~tPevneHodiny() { Hodiny::NastavZdroj({}); }
};

// Other regional settings while the object lives.
class tPevnyLocale {
public:
    // Saves the locale that is active before replacing it. The destructor then restores exactly
    // that locale, including one set by another tPevnyLocale.
    explicit tPevnyLocale(const QLocale& aLocale) : fPuvodni(Lokalizace::Locale()) {
        Lokalizace::NastavLocale(aLocale);
    }
    ~tPevnyLocale() { Lokalizace::NastavLocale(fPuvodni); }

private:
    QLocale fPuvodni;
};

// The name is appended directly to FYTO_CONNECTOR_TEST_DATA, so that path must end with a
// separator. Throwing instead of returning an empty array makes a missing fixture fail the test
// rather than look like an empty export.
QByteArray Soubor(const QString& aJmeno) {
    QFile f(QStringLiteral(FYTO_CONNECTOR_TEST_DATA) + aJmeno);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing test file " + aJmeno.toStdString());
    return f.readAll();
}

// Every canned reply gets the same XML content type, including the 404 used for the failure case.
tTestHttpOdpoved Odpoved(int aStatus, const QByteArray& aTelo = {}) {
    tTestHttpOdpoved o;
    o.fStatus = aStatus;
    o.fTelo = aTelo;
    o.fTypObsahu = "text/xml; charset=utf-8";
    return o;
}

// Downcasts to the concrete order so tests can reach its fields. It throws both when the id is
// absent and when the object has another type, since the cast yields null in both cases.
tShoptetObjednavka& Objednavka(tShoptetObjednavky& aObjednavky, int aId) {
    auto* o = dynamic_cast<tShoptetObjednavka*>(aObjednavky.DejObjednavkaIface(aId));
    if (!o)
        throw std::runtime_error("no order " + std::to_string(aId));
    return *o;
}

// Feeds XML from memory straight to the parser, bypassing the data directory and the
// NactiObjednavky logging.
void Nacti(tShoptetObjednavky& aObjednavky, const QByteArray& aXml) {
    QBuffer buffer;
    buffer.setData(aXml);
    buffer.open(QIODevice::ReadOnly);
    aObjednavky.ReadOrdersFromXmlStream(buffer);
}

// The fixed current time for most tests. One day back from it is 2025-03-13 00:00:00, which
// appears in many expected queries.
const QDateTime kTed(QDate(2025, 3, 14), QTime(15, 30, 5));

TEST(ShoptetStazeni, AsksForTheChangesSinceTheConfiguredDay) {
    tTestDataDir data;
    tTestHttpServer server;
    QByteArray export_ = Soubor("ShoptetObjednavky.xml");
    server.Nastav("/export/orders.xml", Odpoved(200, export_));
    // The expected start is midnight of the day that many days before the clock's date, appended
    // after any existing query. For example, 14 March 2025 minus 180 days is 15 September 2024,
    // sent as 2024-09-15%2000:00:00 with the space escaped.
    struct {
        const char* adresa; // after the server's address
        QDateTime ted;
        int dni;
        const char* dotaz; // what the server receives
    } pripady[] = {
        {"/export/orders.xml", kTed, 180, "updateTimeFrom=2024-09-15%2000:00:00"},
        {"/export/orders.xml?patternId=5&hash=9f8e", kTed, 180,
         "patternId=5&hash=9f8e&updateTimeFrom=2024-09-15%2000:00:00"},
        // Just after midnight one day back is the whole previous day.
        {"/export/orders.xml", QDateTime(QDate(2025, 3, 1), QTime(0, 0, 1)), 1,
         "updateTimeFrom=2025-02-28%2000:00:00"},
    };
    for (const auto& p : pripady) {
        tPevneHodiny hodiny(p.ted);
        data.Konfigurace().ObjednavkyUrl = server.Url(p.adresa);
        data.Konfigurace().StahovatPocetDni = p.dni;
        // Clears the requests recorded by earlier cases, so the count of one below sees only this
        // case.
        server.SmazPozadavky();
        tTestProtokol protokol;
        tShoptetObjednavky objednavky;
        EXPECT_EQ(objednavky.StahniObjednavky(protokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);

        auto pozadavky = server.Pozadavky();
        // The path and the query are recorded apart, so the query is compared on its own as
        // fDotaz.
        ASSERT_EQ(pozadavky.size(), 1u) << p.adresa;
        EXPECT_EQ(pozadavky[0].fMetoda, "GET");
        EXPECT_EQ(pozadavky[0].fCesta, "/export/orders.xml");
        EXPECT_EQ(pozadavky[0].fDotaz, p.dotaz);
        // The size line divides the byte count by 1000 with integer division, so an export under
        // 1000 bytes is reported as 0 kB.
        EXPECT_EQ(
            protokol.fRadky,
            (QStringList{"Začíná stahování souboru " + server.Url("/export/orders.xml?") + p.dotaz + "...",
                         QStringLiteral("- stahování dokončeno (%1 kB)").arg(export_.size() / 1000)}));
        // The response body is stored byte for byte as the local copy.
        EXPECT_EQ(data.Precti("Objednavky.xml"), export_);
        EXPECT_EQ(objednavky.Pocet(), 0) << "downloading does not load";
    }
}

TEST(ShoptetStazeni, AConfiguredFragmentOrOddCharactersCannotBreakTheQuery) {
    tTestDataDir data;
    tTestHttpServer server;
    server.Nastav("/export/orders.xml", Odpoved(200, "<ORDERS/>"));
    tPevneHodiny hodiny(kTed);
    data.Konfigurace().StahovatPocetDni = 1;
    // Pasted with blanks around it, a blank, a bar, a letter with a diacritic and a lone '%' in the
    // query, an escape that is already there, and a fragment that would swallow the query.
    data.Konfigurace().ObjednavkyUrl =
        " " + server.Url("/export/orders.xml?hash=a b|ř&x=%2F&sleva=50%#kotva?y=1") + "\n";

    tTestProtokol protokol;
    // In the expected query below, leading and trailing whitespace is gone and the space, bar, ř
    // and lone % become %20, %7C, %C5%99 and %25. The existing %2F is kept, and everything from #
    // onward is discarded, including the ?y=1 after it.
    EXPECT_TRUE(tShoptetObjednavky().StahniObjednavky(protokol.Proc()).JeUspech());

    const char* dotaz = "hash=a%20b%7C%C5%99&x=%2F&sleva=50%25&updateTimeFrom=2025-03-13%2000:00:00";
    auto pozadavky = server.Pozadavky();
    ASSERT_EQ(pozadavky.size(), 1u);
    EXPECT_EQ(pozadavky[0].fCesta, "/export/orders.xml");
    EXPECT_EQ(pozadavky[0].fDotaz, dotaz);
    ASSERT_EQ(protokol.fRadky.size(), 2);
    EXPECT_EQ(protokol.fRadky[0],
              "Začíná stahování souboru " + server.Url("/export/orders.xml?") + dotaz + "...");
    EXPECT_EQ(data.Precti("Objednavky.xml"), "<ORDERS/>");

    // The host is left to the HTTP client (an international name is its to convert).
    const QString den = "updateTimeFrom=2025-03-13%2000:00:00";
    // AdresaObjednavek is called directly with one day back from kTed. The path is encoded (á as
    // %C3%A1) but the non-ASCII host is not. A ? inside the query is not a second separator, and
    // an address without a scheme is still extended. A fragment before any query is dropped, so
    // the date follows a fresh ?.
    struct {
        QString nastaveno;
        QString adresa;
    } pripady[] = {
        {"https://školka.cz/export/objednávky.xml", "https://školka.cz/export/objedn%C3%A1vky.xml?" + den},
        {"https://a.cz/export?zpet=https://b.cz/x y", "https://a.cz/export?zpet=https://b.cz/x%20y&" + den},
        {"a.cz/x?u=http://b c", "a.cz/x?u=http://b%20c&" + den},
        {"https://a.cz/#?kotva", "https://a.cz/?" + den},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(AdresaObjednavek(p.nastaveno, 1, kTed), p.adresa);
}

TEST(ShoptetStazeni, AFailedDownloadKeepsTheLastAnswer) {
    tTestDataDir data;
    // Stores an earlier download first, so the test can see it survive a failed one.
    data.Zapis("Objednavky.xml", "<ORDERS>posledni</ORDERS>");
    tTestHttpServer server;
    server.Nastav("/export/orders.xml", Odpoved(404, "Nenalezeno"));
    tPevneHodiny hodiny(kTed);
    data.Konfigurace().StahovatPocetDni = 1;

    // The empty address still logs a start line made of only the query. It sends nothing, as the
    // request count after the loop shows.
    for (QString adresa : {server.Url("/export/orders.xml"), QString()}) {
        data.Konfigurace().ObjednavkyUrl = adresa;
        tTestProtokol protokol;
        const tVysledekUlohy v = tShoptetObjednavky().StahniObjednavky(protokol.Proc());
        // Without a configured address there is nothing that could be requested.
        EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Chyba);
        // On failure the log holds the start line, then 'CHYBA! ' followed by the same text the
        // result carries in fChyba.
        EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná stahování souboru " + adresa +
                                                    "?updateTimeFrom=2025-03-13%2000:00:00...",
                                                "CHYBA! " + v.fChyba}));
        // Neither the 404 body nor an aborted attempt replaces the earlier file.
        EXPECT_EQ(data.Precti("Objednavky.xml"), "<ORDERS>posledni</ORDERS>");
    }
    EXPECT_EQ(server.Pozadavky().size(), 1u);
}

TEST(ShoptetObjednavky, ReadsOrdersAddressesAndLines) {
    tTestDataDir data;
    data.Zapis("Objednavky.xml", Soubor("ShoptetObjednavky.xml"));
    tPevneHodiny hodiny(kTed);
    // true switches on code adjustment; the ids expected below depend on it, for example 'LEV 9/1'
    // read as 'LEV_9_1'.
    tShoptetObjednavky objednavky(true);
    tTestProtokol protokol;
    objednavky.NactiObjednavky(protokol.Proc());
    // The reported count is the number of orders (7 and -1), not of lines, since order 7 alone has
    // three lines.
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 2)"}));

    ASSERT_TRUE(objednavky.ObjednavkaIdExistuje(7));
    tShoptetObjednavka& o = Objednavka(objednavky, 7);
    EXPECT_EQ(o.DejIdObjednavky(), 7);
    EXPECT_EQ(o.DejCisloObjednavky(), "2025000123"); // not the currency's CODE
    EXPECT_EQ(o.DejStatus(), "Vyřizuje se");
    EXPECT_EQ(o.DejDatumACasVytvoreni(), tDateTime::FromDateTime(QDate(2025, 3, 14), QTime(10, 22, 33)));
    EXPECT_EQ(o.DejEmail(), "jana.novakova@example.cz");
    EXPECT_EQ(o.DejJmenoOdberatele(), "Jana Nováková");
    EXPECT_EQ(o.DejFirmu(), "Zahrada Nováková s.r.o.");
    EXPECT_EQ(o.DejUlici(), "Lipová");
    EXPECT_EQ(o.DejMesto(), "Třebíč");
    EXPECT_EQ(o.DejPsc(), "674 01");
    EXPECT_EQ(o.DejIco(), "12345678");
    EXPECT_EQ(o.DejDic(), "CZ12345678");
    EXPECT_EQ(o.DejCisloFaktury(), "");
    EXPECT_FALSE(o.DejJeSmazana());
    EXPECT_FALSE(o.DejJeFakturovana());
    // Kept though nothing asks for them.
    EXPECT_EQ(o.fBillingAddress.fHouseNumber, "12");
    EXPECT_EQ(o.fBillingAddress.fCountry, "Česká republika");
    EXPECT_EQ(o.fBillingAddress.fIcDph, "CZ12345678");
    EXPECT_EQ(o.fShippingAddress.fName, "Petr Novák");
    EXPECT_EQ(o.fShippingAddress.fStreet, "Zahradní");
    EXPECT_EQ(o.fShippingAddress.fHouseNumber, "3a");
    EXPECT_EQ(o.fShippingAddress.fCity, "Jihlava");
    EXPECT_EQ(o.fShippingAddress.fDic, "");

    // The line in lower case is not a line.
    ASSERT_EQ(o.DejPocetRadku(), 3);
    // Raw values are in 1/10000. For example, 30000 is 3 units and 899000 is a price of 89.90.
    struct {
        const char* id;
        const char* nazev;
        std::int64_t mnozstvi; // in 1/10000
        std::int64_t malo;
        std::int64_t velko;
    } radky[] = {
        {"LEV_9_1", "Levandule úzkolistá, květináč 9 cm", 30000, 899000, 742975},
        {"R__e-1", "Růže 'Gloria Dei'", 3334, 1200000, 0}, // 0,33335 to four decimals, halves to even
        {"", "Zásilkovna", 10000, 790000, 652900},
    };
    for (int i = 0; i < 3; ++i) {
        IRadekObjednavky* r = o.DejRadek(i);
        EXPECT_EQ(r->DejIdProduktu(), radky[i].id);
        EXPECT_EQ(r->DejNazev1(), radky[i].nazev);
        EXPECT_EQ(r->DejNazev2(), "");
        EXPECT_EQ(r->DejMnozstvi().Raw(), radky[i].mnozstvi) << i;
        EXPECT_EQ(r->DejCenuMalo().Raw(), radky[i].malo) << i;
        EXPECT_EQ(r->DejCenuVelko().Raw(), radky[i].velko) << i;
    }
    // fRows keeps the parsed doubles. For the first line the total with VAT, 269.70, is 3 × 89.90.
    auto& prvni = o.fRows.Radek(0);
    EXPECT_DOUBLE_EQ(prvni.fPriceTotalWithVat, 269.70);
    EXPECT_DOUBLE_EQ(prvni.fPriceTotal, 222.89);
    EXPECT_DOUBLE_EQ(o.fRows.Radek(1).fPriceTotal, 0.0);
    // Both a too-large and a negative index throw instead of returning null.
    EXPECT_THROW(o.DejRadek(3), std::out_of_range);
    EXPECT_THROW(o.DejRadek(-1), std::out_of_range);

    // An id that is no number is -1: listed, though it cannot be printed. Without CUSTOMER the
    // customer stays empty, and an unreadable date is the time of reading.
    ASSERT_TRUE(objednavky.ObjednavkaIdExistuje(-1));
    tShoptetObjednavka& bezId = Objednavka(objednavky, -1);
    EXPECT_EQ(bezId.DejCisloObjednavky(), "");
    EXPECT_EQ(bezId.DejEmail(), "");
    EXPECT_EQ(bezId.DejJmenoOdberatele(), "");
    // The fallback date equals the pinned clock, which is why tPevneHodiny is set for this test.
    EXPECT_EQ(bezId.DejDatumACasVytvoreni(), tDateTime::FromQDateTime(kTed));
    ASSERT_EQ(bezId.DejPocetRadku(), 1);
    IRadekObjednavky* r = bezId.DejRadek(0);
    EXPECT_EQ(r->DejIdProduktu(), "ABC_12_3");
    // 15000 raw is 1.5 units.
    EXPECT_EQ(r->DejMnozstvi(), tCurrency::FromRaw(15000));
    EXPECT_TRUE(r->DejCenuMalo().IsZero()) << "digit grouping is not a number";
    EXPECT_TRUE(r->DejCenuVelko().IsZero());

    // An absent id gives null from DejObjednavkaIface, which is why the Objednavka helper checks
    // the cast result.
    EXPECT_FALSE(objednavky.ObjednavkaIdExistuje(8));
    EXPECT_EQ(objednavky.DejObjednavkaIface(8), nullptr);
}

TEST(ShoptetObjednavky, CodesAreAdjustedOnlyWhenAsked) {
    tTestDataDir data;
    data.Zapis("Objednavky.xml", Soubor("ShoptetObjednavky.xml"));
    // With false, codes stay exactly as read, including the trailing space in 'Růže-1 '.
    tShoptetObjednavky objednavky(false);
    objednavky.NactiObjednavky({});
    EXPECT_EQ(Objednavka(objednavky, 7).DejRadek(0)->DejIdProduktu(), "LEV 9/1");
    EXPECT_EQ(Objednavka(objednavky, 7).DejRadek(1)->DejIdProduktu(), "Růže-1 ");
    EXPECT_EQ(Objednavka(objednavky, -1).DejRadek(0)->DejIdProduktu(), "ABC 12/3");

    // In these cases, whitespace and control characters are trimmed from both ends. Then space,
    // '/', '.', the no-break space and non-ASCII letters become '_', while ASCII letters, digits,
    // '-' and '_' are kept. So 'ABC 12/3' becomes 'ABC_12_3'.
    struct {
        QString kod;
        QString upraveny;
    } pripady[] = {
        {"ABC 12/3", "ABC_12_3"},
        {"Růže-1", "R__e-1"},
        {" \t12-a_B \r\n", "12-a_B"}, // blanks and controls trimmed at both ends
        {"\u00A0X.Y", "_X_Y"},        // a no-break space is no blank here
        {"\U0001F339-1", "__-1"},     // one '_' per UTF-16 code unit
        {"   ", ""},
    };
    for (const auto& p : pripady)
        EXPECT_EQ(UpravKodDleHeureky(p.kod), p.upraveny) << p.kod.toStdString();
}

TEST(ShoptetObjednavky, NumbersFollowTheRegionalDecimalSeparator) {
    // A text the parser rejects gives 0 rather than an error. Comma is the decimal mark only under
    // Czech and point only under US English, while an exponent works under both. Grouping, a unit,
    // overflow such as 1e999, an empty text and a lone exponent all give 0.
    struct {
        const char* text;
        double cesky;    // decimal comma
        double anglicky; // decimal point
    } pripady[] = {
        {"2,5", 2.5, 0},     {"2.5", 0, 2.5}, {" 1,5e1 ", 15, 0}, {"1E2", 100, 100},
        {"-0,25", -0.25, 0}, {",5", 0.5, 0},  {"1 234,5", 0, 0},  {"1,234.5", 0, 0},
        {"12 ks", 0, 0},     {"1e999", 0, 0}, {"", 0, 0},         {"e5", 0, 0},
    };
    // One order with one line per case. The same text goes into the amount, the unit price with
    // VAT and the total without VAT, so all three readings are checked at once.
    QByteArray xml = "<ORDERS><ORDER><ORDER_ID>1</ORDER_ID><ORDER_ITEMS>";
    for (const auto& p : pripady)
        xml += QByteArray("<ITEM><AMOUNT>") + p.text + "</AMOUNT><UNIT_PRICE><WITH_VAT>" + p.text +
               "</WITH_VAT></UNIT_PRICE><TOTAL_PRICE><WITHOUT_VAT>" + p.text +
               "</WITHOUT_VAT></TOTAL_PRICE></ITEM>";
    xml += "</ORDER_ITEMS></ORDER></ORDERS>";

    for (bool cesky : {true, false}) {
        // The locale is set before the list is built and read, and restored at the end of each
        // pass.
        tPevnyLocale locale(cesky ? QLocale(QLocale::Czech, QLocale::Czechia)
                                  : QLocale(QLocale::English, QLocale::UnitedStates));
        tShoptetObjednavky objednavky;
        Nacti(objednavky, xml);
        tShoptetObjednavka& o = Objednavka(objednavky, 1);
        ASSERT_EQ(o.DejPocetRadku(), int(std::size(pripady)));
        for (int i = 0; i < o.DejPocetRadku(); ++i) {
            double cekane = cesky ? pripady[i].cesky : pripady[i].anglicky;
            auto& r = o.fRows.Radek(i);
            EXPECT_EQ(r.DejMnozstvi(), tCurrency::FromDouble(cekane)) << pripady[i].text << " cs=" << cesky;
            EXPECT_DOUBLE_EQ(r.fPricePerUnitWithVat, cekane) << pripady[i].text << " cs=" << cesky;
            EXPECT_DOUBLE_EQ(r.fPriceTotal, cekane) << pripady[i].text << " cs=" << cesky;
        }
    }
    // The locale in force outside the loop uses a decimal comma, so this shows each tPevnyLocale
    // put it back.
    EXPECT_EQ(Lokalizace::Locale().decimalPoint(), ",") << "the test's regional settings are back";
}

// One order of the filter tests: id, order number, billing name, e-mail, street, town, company, postcode.
QByteArray ObjednavkaXml(const QString& aId, const QString& aCislo, const QStringList& aZakaznik = {},
                         const QString& aJmenoDodaci = {}) {
    // Pads the list to six entries so %3 to %8 always receive an argument. The order is name,
    // e-mail, street, town, company and postcode, even though EMAIL comes first in the template.
    QStringList z = aZakaznik;
    while (z.size() < 6)
        z.append(QString());
    return QStringLiteral("<ORDER><ORDER_ID>%1</ORDER_ID><CODE>%2</CODE><CUSTOMER><EMAIL>%4</EMAIL>"
                          "<BILLING_ADDRESS><NAME>%3</NAME><STREET>%5</STREET><CITY>%6</CITY>"
                          "<COMPANY>%7</COMPANY><ZIP>%8</ZIP></BILLING_ADDRESS>"
                          "<SHIPPING_ADDRESS><NAME>%9</NAME></SHIPPING_ADDRESS></CUSTOMER>"
                          "<ORDER_ITEMS/></ORDER>")
        .arg(aId, aCislo, z[0], z[1], z[2], z[3], z[4], z[5], aJmenoDodaci)
        .toUtf8();
}

TEST(ShoptetObjednavky, FilterFindsByIdOrderNumberEndAndCustomerFields) {
    QByteArray xml = "<ORDERS>";
    xml += ObjednavkaXml("7", "2025000100", {"Jana Svobodová"});
    xml += ObjednavkaXml("12", "2025000007");
    xml += ObjednavkaXml("13", "x007");
    xml += ObjednavkaXml("1007", "2025001007");
    xml += ObjednavkaXml("70", "2025000070");
    xml += ObjednavkaXml("5", "07"); // shorter than the filter
    xml += ObjednavkaXml("21", "A21", {"Petr NOVÁK"});
    xml += ObjednavkaXml("22", "A22", {"", "novák@example.cz"});
    xml += ObjednavkaXml("23", "A23", {"", "", "Novákova 5"});
    xml += ObjednavkaXml("24", "A24", {"", "", "", "Nováková Lhota"});
    xml += ObjednavkaXml("25", "A25", {"", "", "", "", "Zahradnictví Novák s.r.o."});
    xml += ObjednavkaXml("26", "A26", {"", "", "", "", "", "602 00"});
    xml += ObjednavkaXml("27", "A27", {"Eva Malá"}, "Novák"); // only the delivery address
    xml += ObjednavkaXml("A1", "", {"Neznámý"});
    xml += "</ORDERS>";
    tShoptetObjednavky objednavky;
    Nacti(objednavky, xml);
    ASSERT_EQ(objednavky.Pocet(), 14);

    using tIds = QList<std::int32_t>;
    // In these cases a digit filter finds id 7 by value and orders whose number ends in 007, but
    // not order 5, whose '07' is shorter. Text finds the billing name, e-mail, street, town,
    // company or postcode in any letter case, but a delivery name alone (order 27) is never found.
    struct {
        const char* filtr;
        tIds ids; // newest first, as a new selection sorts
    } pripady[] = {
        {"", {1007, 70, 27, 26, 25, 24, 23, 22, 21, 13, 12, 7, 5, -1}},
        {"007", {1007, 13, 12, 7}},
        {"70", {70}},
        {"novák", {25, 24, 23, 22, 21}},
        {"NOVÁK", {25, 24, 23, 22, 21}},
        {"602 00", {26}},
        {"X007", {13}}, // the end of an order number, in any letter case
        {"SVOBODOVÁ", {7}},
        {"zzz", {}}, // an order without a readable id does not match every text
    };
    tObjednavkyVybrane vybrane;
    for (const auto& p : pripady) {
        // Preset with a stale id 99, so the result shows that AplikujFiltr replaces the selection
        // rather than extending it.
        vybrane = {99};
        objednavky.AplikujFiltr(QString::fromUtf8(p.filtr), &vybrane);
        EXPECT_EQ(tIds(vybrane), p.ids) << p.filtr;
    }
    // A null selection is accepted; the filter then only runs without storing a result.
    objednavky.AplikujFiltr("007", nullptr);

    // MeetsFilter gets the text and its numeric value. With the number 7, order 12 matches through
    // the end of its order number.
    EXPECT_TRUE(Objednavka(objednavky, 12).MeetsFilter("007", 7));
    EXPECT_FALSE(Objednavka(objednavky, 21).MeetsFilter("novák", 5)) << "a number searches no customer field";
}

TEST(ShoptetObjednavky, BrokenExportsReachTheCallerAfterTheCount) {
    tTestDataDir data;
    QByteArray dobra = ObjednavkaXml("1", "A1") + ObjednavkaXml("2", "A2");
    // Orders before the bad element stay loaded and are counted in the log before the error is
    // thrown. A repeated 1 stops the load at the duplicate, and two unreadable ids collide at -1.
    // Markup inside CODE is not a single text node, and a cut-off document keeps nothing.
    struct {
        QByteArray xml;
        int pocet; // orders kept
        const char* chyba;
    } pripady[] = {
        {"<ORDERS>" + dobra + ObjednavkaXml("1", "A3") + "</ORDERS>", 2, "Objednávka s ID 1 je v souboru"},
        {"<ORDERS>" + ObjednavkaXml("x", "B1") + ObjednavkaXml("", "B2") + "</ORDERS>", 1,
         "Objednávka s ID -1 je v souboru"},
        {"<ORDERS>" + dobra + "<ORDER><ORDER_ID>3</ORDER_ID><CODE>A<b>3</b></CODE></ORDER></ORDERS>", 2,
         "neobsahuje jediný textový uzel"},
        {"<ORDERS>" + dobra, 0, "Chyba v dokumentu XML"},
    };
    for (const auto& p : pripady) {
        // Loads a different export first, so the test can show that a failed load has discarded
        // orders from the earlier load.
        data.Zapis("Objednavky.xml", "<ORDERS>" + ObjednavkaXml("9", "Z9") + "</ORDERS>");
        tShoptetObjednavky objednavky;
        objednavky.NactiObjednavky({});
        ASSERT_EQ(objednavky.Pocet(), 1);

        data.Zapis("Objednavky.xml", p.xml);
        tTestProtokol protokol;
        try {
            objednavky.NactiObjednavky(protokol.Proc());
            ADD_FAILURE() << "no error for " << p.chyba;
        } catch (const tChyba& e) {
            EXPECT_TRUE(e.Zprava().contains(QString::fromUtf8(p.chyba))) << e.Zprava().toStdString();
        }
        // The 'done' line with the kept count is logged even though the load ends in an error.
        EXPECT_EQ(protokol.fRadky,
                  (QStringList{"Začíná načítání objednávek...",
                               QStringLiteral("- hotovo (počet položek: %1)").arg(p.pocet)}));
        EXPECT_EQ(objednavky.Pocet(), p.pocet);
        EXPECT_FALSE(objednavky.ObjednavkaIdExistuje(9)) << "the previous orders are gone";
    }

    // No local copy: no orders.
    QFile::remove(data.Soubor("Objednavky.xml"));
    tShoptetObjednavky objednavky;
    tTestProtokol protokol;
    objednavky.NactiObjednavky(protokol.Proc());
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 0)"}));
}

// A catalogue product as the passport sees it.
class tProdukt : public IProdukt {
public:
    explicit tProdukt(QString aNazevProPas) : fNazevProPas(std::move(aNazevProPas)) {}
    QString DejNazev1Produktu() const override { return "název"; }
    QString DejNazev2Produktu() const override { return {}; }
    // Only this member varies between instances. An empty name makes the line fall back to its own
    // product name.
    QString DejNazevProPas() const override { return fNazevProPas; }
    QString DejNazevKategorie() const override { return {}; }
    bool DejJePotlaceny() const override { return false; }
    bool MaZvlastNazevProPas() const override { return false; }

private:
    QString fNazevProPas;
};

TEST(ShoptetObjednavky, PassportNameComesFromTheProductElseFromTheLine) {
    // A non-empty passport name from the product wins. An empty one or a null product falls back
    // to fProductName.
    tShoptetRadekObjednavky radek;
    radek.fProductName = "Šalvěj lékařská";
    tProdukt sVedeckymNazvem("Salvia officinalis"), bezNazvu("");
    EXPECT_EQ(radek.DejNazevProPas(&sVedeckymNazvem), "Salvia officinalis");
    EXPECT_EQ(radek.DejNazevProPas(&bezNazvu), "Šalvěj lékařská");
    EXPECT_EQ(radek.DejNazevProPas(nullptr), "Šalvěj lékařská");
}

TEST(ShoptetEshop, RegisteredUnderTwoAndCopiesTheSettingsWhenCreating) {
    tTestDataDir data;
    tRegistrovaneEshopy registr;
    RegistrujEshopy(registr);
    // The registry finds the connector under id 2, and it is the same object that ShoptetEshop
    // returns.
    tRegistrovanyEshopClass eshop = registr.Najdi(tShoptetEshop::kId);
    ASSERT_NE(eshop, nullptr);
    EXPECT_EQ(tShoptetEshop::kId, 2);
    EXPECT_EQ(eshop, ShoptetEshop());
    EXPECT_EQ(eshop->NazevEshopu(), "Shoptet");
    EXPECT_FALSE(eshop->PouzivatCislaFaktur());
    EXPECT_TRUE(eshop->PouzivatCislaObjednavek());
    EXPECT_TRUE(eshop->PouzivatStatus());

    data.Zapis("Objednavky.xml", Soubor("ShoptetObjednavky.xml"));
    for (bool upravit : {true, false}) {
        data.Konfigurace().UpravitKodyZboziDleHeureky = upravit;
        // UpravitKodyZboziDleHeureky is taken when VytvorObjednavky creates the list, not when it
        // loads. Flipping it right after creation therefore leaves the ids read below unchanged.
        std::unique_ptr<tEshopObjekt> objekt = eshop->VytvorObjednavky();
        data.Konfigurace().UpravitKodyZboziDleHeureky = !upravit; // too late for this list
        IObjednavky* objednavky = DejIface<IObjednavky>(objekt.get());
        ASSERT_NE(objednavky, nullptr);
        objednavky->NactiObjednavky({});
        EXPECT_EQ(objednavky->DejObjednavkaIface(-1)->DejRadek(0)->DejIdProduktu(),
                  upravit ? "ABC_12_3" : "ABC 12/3");
    }
}

// The shop's Heureka feed as it publishes it: the scientific name in a product parameter.
const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<SHOP>
  <SHOPITEM>
    <ITEM_ID>ABC_12_3</ITEM_ID>
    <PRODUCTNAME>Šalvěj lékařská</PRODUCTNAME>
    <PRODUCT>Šalvěj lékařská, květináč 9 cm</PRODUCT>
    <PRICE_VAT>79</PRICE_VAT>
    <CATEGORYTEXT>Bylinky</CATEGORYTEXT>
    <PARAM><PARAM_NAME>Barva květu</PARAM_NAME><VAL>fialová</VAL></PARAM>
    <PARAM><PARAM_NAME>Latinský název</PARAM_NAME><VAL>Salvia officinalis</VAL></PARAM>
  </SHOPITEM>
  <SHOPITEM>
    <ITEM_ID>R__e-1</ITEM_ID>
    <PRODUCTNAME>Růže Gloria Dei</PRODUCTNAME>
    <PRODUCT>Růže Gloria Dei, prostokořenná</PRODUCT>
    <PRICE_VAT>120</PRICE_VAT>
    <CATEGORYTEXT>Růže</CATEGORYTEXT>
  </SHOPITEM>
</SHOP>
)";

TEST(ShoptetEshop, LinesFindTheirFeedProductAndPrintItsScientificName) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", kFeed);
    data.Zapis("Objednavky.xml", Soubor("ShoptetObjednavky.xml"));
    data.Konfigurace().ParametrLatinskyNazev = "Latinský název";
    data.Konfigurace().UpravitKodyZboziDleHeureky = true;
    // Both objects are created while the scientific-name parameter and code adjustment are set,
    // and each keeps the value it had at creation.
    std::unique_ptr<tEshopObjekt> katalog = ShoptetEshop()->VytvorProdukty();
    std::unique_ptr<tEshopObjekt> seznam = ShoptetEshop()->VytvorObjednavky();
    data.Konfigurace().ParametrLatinskyNazev = "Barva květu"; // too late for this catalogue

    // The catalogue is the feed reader type, which exposes the parameter name it was built with.
    auto* heureka = dynamic_cast<tHeurekaProdukty*>(katalog.get());
    ASSERT_NE(heureka, nullptr);
    EXPECT_EQ(heureka->ParametrLatinskyNazev(), "Latinský název");
    IProdukty* produkty = DejIface<IProdukty>(katalog.get());
    IObjednavky* objednavky = DejIface<IObjednavky>(seznam.get());
    ASSERT_TRUE(produkty && objednavky);
    produkty->NactiProdukty({});
    objednavky->NactiObjednavky({});

    // What the passport prints for a line: the matched product's name for the passport.
    auto nazevProPas = [&](int aObjednavka, int aRadek) {
        IRadekObjednavky* r = objednavky->DejObjednavkaIface(aObjednavka)->DejRadek(aRadek);
        // A line is matched to a feed product by its adjusted id and first name. If the product's
        // parameter holds a scientific name, that is printed. A matched product without it prints
        // its PRODUCTNAME, and an unmatched line prints its own name.
        return r->DejNazevProPas(produkty->DejProduktIface(r->DejIdProduktu(), r->DejNazev1()));
    };
    EXPECT_EQ(nazevProPas(-1, 0), "Salvia officinalis");                // code ABC 12/3
    EXPECT_EQ(nazevProPas(7, 1), "Růže Gloria Dei");                    // in the feed without one
    EXPECT_EQ(nazevProPas(7, 0), "Levandule úzkolistá, květináč 9 cm"); // not in the feed
}

} // namespace
