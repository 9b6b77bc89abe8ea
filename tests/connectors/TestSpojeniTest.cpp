// The connection test of the shop settings against a loopback server, and its two counters.
#include "connectors/TestSpojeni.h"
#include "connectors/HttpUtil.h"
#include "connectors/Registrace.h"
#include "core/Hodiny.h"
#include "shop/UNI.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestLimityHttp.h"

#include <QDir>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace TestSpojeni;

namespace {

using TestHttp::Odpoved;

const QByteArray kHeureka = R"(<?xml version="1.0" encoding="utf-8"?>
<SHOP>
  <SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCTNAME>Borovice</PRODUCTNAME></SHOPITEM>
  <SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCTNAME>Jedle &amp; smrk</PRODUCTNAME></SHOPITEM>
  <!-- a comment between the items -->
  <SHOPITEM><ITEM_ID>3</ITEM_ID><PRODUCTNAME><![CDATA[<Tis>]]></PRODUCTNAME></SHOPITEM>
</SHOP>
)";

const QByteArray kExportKatalogu = R"(<?xml version="1.0" encoding="windows-1250"?>
<SHOP><SHOPITEM id="7"><NAME>Levandule )"
                                   "\x9Elut\xE1"
                                   R"(</NAME><CODE>L-1</CODE>
<VARIANTS><VARIANT><CODE>L-1a</CODE></VARIANT></VARIANTS></SHOPITEM></SHOP>)";

const QByteArray kObjednavkyShoptet = R"(<?xml version="1.0" encoding="utf-8"?>
<ORDERS><ORDER><ORDER_ID>5</ORDER_ID><ORDER_ITEMS/></ORDER><ORDER><ORDER_ID>6</ORDER_ID></ORDER></ORDERS>)";

const QByteArray kObjednavkyJson = R"({"params": {"filter": {"from": "2024-01-01", "states": [1, 2]},
  "orderList": [{"id_order": 1, "customer": {"billing_information": {"name": "A \"}] [{"}}},
                {"id_order": 2, "row_list": [{"count": 2.5}, {"count": -1e3}]},
                {"id_order": 3, "note": null}]},
 "success": true})";

// --- counters ------------------------------------------------------------------------------------

// Fed whole, in pieces of 7 bytes and byte by byte: the result must not depend on where the
// network cut the body.
template <class T>
std::vector<std::unique_ptr<T>> VsemiKusy(const QByteArray& aDokument, const std::function<T*()>& aNovy) {
    std::vector<std::unique_ptr<T>> vysledky;
    for (qsizetype kus : {aDokument.size() + 1, qsizetype(7), qsizetype(1)}) {
        std::unique_ptr<T> p(aNovy());
        bool dal = true;
        for (qsizetype i = 0; dal && i < aDokument.size(); i += kus)
            dal = p->Pridej(QByteArrayView(aDokument).sliced(i, std::min(kus, aDokument.size() - i)));
        if (dal)
            p->Konec();
        vysledky.push_back(std::move(p));
    }
    return vysledky;
}

TEST(PocitadloXml, CountsTheRootsItemsAndTellsOtherDocuments) {
    struct tPripad {
        const char* fNazev;
        QByteArray fDokument;
        tVada fVada;
        qint64 fPocet;
        bool fHeureka;
    };
    const tPripad pripady[] = {
        {"heureka", kHeureka, tVada::Zadna, 3, true},
        {"catalogue export in windows-1250", kExportKatalogu, tVada::Zadna, 1, false},
        {"namespace and BOM",
         "\xEF\xBB\xBF<SHOP xmlns=\"urn:x\"><SHOPITEM><ITEM_ID>1</ITEM_ID></SHOPITEM></SHOP>", tVada::Zadna,
         1, true},
        {"item_id in lower case is the export dialect",
         "<SHOP><SHOPITEM><item_id>1</item_id></SHOPITEM></SHOP>", tVada::Zadna, 1, false},
        {"empty feed", "<SHOP/>", tVada::Zadna, 0, false},
        {"orders where a feed belongs", kObjednavkyShoptet, tVada::JinyDokument, 0, false},
        {"html page", "<!DOCTYPE html>\n<html><head><title>404</title></head><body></body></html>",
         tVada::JinyDokument, 0, false},
        {"other empty root", "<rss/>", tVada::JinyDokument, 0, false},
        {"json", kObjednavkyJson, tVada::JinyFormat, 0, false},
        {"empty body", "", tVada::Prazdna, 0, false},
        {"only blanks", "  \n", tVada::JinyFormat, 0, false},
        {"cut short", kHeureka.left(150), tVada::Poskozena, 2, true},
        {"broken", "<SHOP>\n<SHOPITEM><ITEM_ID>1</ITEM_ID></SHOPITEM>\n<SHOPITEM></SHOP>", tVada::Poskozena,
         2, true},
    };
    for (const tPripad& p : pripady) {
        for (const auto& v : VsemiKusy<tPocitadloXml>(p.fDokument, [] {
                 return new tPocitadloXml(QStringLiteral("SHOP"), QStringLiteral("SHOPITEM"));
             })) {
            SCOPED_TRACE(p.fNazev);
            EXPECT_EQ(v->fVada, p.fVada);
            EXPECT_EQ(v->fPocet, p.fPocet);
            EXPECT_EQ(v->fHeureka, p.fHeureka);
        }
    }
    tPocitadloXml rozbity(QStringLiteral("SHOP"), QStringLiteral("SHOPITEM"));
    rozbity.Pridej("<SHOP>\n<SHOPITEM>\n</SHOP>");
    EXPECT_EQ(rozbity.fRadekChyby, 3);
}

TEST(PocitadloJsonObjednavek, CountsTheOrderListAndReadsSuccess) {
    struct tPripad {
        const char* fNazev;
        QByteArray fDokument;
        tVada fVada;
        qint64 fPocet;
        std::optional<bool> fSuccess;
        bool fMaSeznam;
    };
    const tPripad pripady[] = {
        {"three orders, quotes and brackets in texts", kObjednavkyJson, tVada::Zadna, 3, true, true},
        {"success first, empty list", R"({"success":1,"params":{"orderList":[]}})", tVada::Zadna, 0, true,
         true},
        {"success false", R"({"success":false,"params":{"orderList":[{}]}})", tVada::Zadna, 1, false, true},
        {"success as text", R"({"success":"true","params":{"orderList":[]}})", tVada::Zadna, 0, false, true},
        {"nested orderList does not count", R"({"x":{"params":{"orderList":[1]}},"success":true})",
         tVada::Zadna, 0, true, false},
        {"array root", R"([{"id_order":1}])", tVada::JinyDokument, 0, std::nullopt, false},
        {"html", "<html></html>", tVada::JinyFormat, 0, std::nullopt, false},
        {"empty body", "", tVada::Prazdna, 0, std::nullopt, false},
        {"cut short", kObjednavkyJson.left(120), tVada::Poskozena, 1, std::nullopt, true},
        {"missing comma", R"({"params":{"orderList":[{} {}]}})", tVada::Poskozena, 1, std::nullopt, true},
        {"unbalanced", R"({"params":{"orderList":[}}})", tVada::Poskozena, 0, std::nullopt, true},
        {"text after the document", R"({"success":true} {})", tVada::Zadna, 0, true, false},
    };
    for (const tPripad& p : pripady) {
        for (const auto& v : VsemiKusy<tPocitadloJsonObjednavek>(
                 p.fDokument, [] { return new tPocitadloJsonObjednavek(); })) {
            SCOPED_TRACE(p.fNazev);
            EXPECT_EQ(v->fVada, p.fVada);
            EXPECT_EQ(v->fPocet, p.fPocet);
            EXPECT_EQ(v->fSuccess, p.fSuccess);
            EXPECT_EQ(v->fMaSeznam, p.fMaSeznam);
        }
    }
}

// --- the test against a server ------------------------------------------------------------------

struct TestSpojeniServer : ::testing::Test {
    tTestDataDir data;
    tTestHttpServer server;
    tRegistrovaneEshopy registr;
    tConfig nastaveni{data.Konfigurace()};
    std::vector<QString> hlaseno;

    void SetUp() override {
        RegistrujEshopy(registr);
        nastaveni.ApiKey = QStringLiteral("KLIC-tajny-123");
        nastaveni.Password = QStringLiteral("heslo-Tajne-456");
        nastaveni.Username = QStringLiteral("skolka");
    }
    void TearDown() override {
        // Nothing is ever written to the data folder.
        EXPECT_TRUE(QDir(data.DataDir()).isEmpty());
    }
    tVysledekTestuSpojeni Zkus(int aTyp, qint64 aMaxBajtu = kVychoziMaxBajtu) {
        nastaveni.TypEshopu = aTyp;
        hlaseno.clear();
        tVysledekTestuSpojeni v = VyzkousejSpojeni(
            nastaveni, registr, [&](const tKontrolaSpojeni& k) { hlaseno.push_back(k.Radek()); }, aMaxBajtu);
        QStringList kontroly;
        for (const tKontrolaSpojeni& k : v.fKontroly)
            kontroly << k.Radek();
        EXPECT_EQ(QStringList(hlaseno.begin(), hlaseno.end()), kontroly) << "each check is heard as it ends";
        for (const QString& r : v.Radky()) {
            for (const QString& tajne : {nastaveni.ApiKey, nastaveni.Password, QStringLiteral("hash=")})
                EXPECT_TRUE(tajne.isEmpty() || !r.contains(tajne)) << r.toStdString();
        }
        return v;
    }
};

TEST_F(TestSpojeniServer, FeedShopsCountTheFeedAndTheOrders) {
    server.Nastav("/feed.xml", Odpoved(200, kHeureka));
    server.Nastav("/export.json", Odpoved(200, kObjednavkyJson));
    server.Nastav("/katalog.xml", Odpoved(200, kExportKatalogu));
    server.Nastav("/orders.xml", Odpoved(200, kObjednavkyShoptet));
    nastaveni.ProduktyUrl = server.Url("/feed.xml?hash=abc123");
    nastaveni.ObjednavkyUrl = server.Url("/export.json");

    tVysledekTestuSpojeni v = Zkus(0);
    EXPECT_TRUE(v.JeUspech());
    EXPECT_EQ(v.Radky(),
              QStringList({"Produkty: Feed produktů odpovídá: formát Heureka, 3 položky.",
                           "Objednávky: Export objednávek odpovídá: JSON eshop-rychle.cz, 3 objednávky."}));
    ASSERT_EQ(v.fKontroly.size(), 2u);
    EXPECT_EQ(v.fKontroly[0].fCo, "products");
    EXPECT_EQ(v.fKontroly[0].fPocet, 3);
    EXPECT_EQ(v.fKontroly[1].fCo, "orders");

    Hodiny::NastavZdroj([] { return QDateTime(QDate(2025, 3, 14), QTime(10, 0)); });
    nastaveni.ProduktyUrl = server.Url("/katalog.xml");
    nastaveni.ObjednavkyUrl = server.Url("/orders.xml?hash=abc123");
    nastaveni.StahovatPocetDni = 180;
    server.SmazPozadavky();
    v = Zkus(2);
    Hodiny::NastavZdroj({});
    EXPECT_TRUE(v.JeUspech());
    EXPECT_EQ(
        v.Radky(),
        QStringList(
            {"Produkty: Feed produktů odpovídá: formát exportu katalogu (položky podle CODE), 1 položka.",
             "Objednávky: Export objednávek odpovídá: XML Shoptet, za posledních 180 dní 2 objednávky."}));
    ASSERT_EQ(server.Pozadavky().size(), 2u);
    EXPECT_EQ(server.Pozadavky()[1].fDotaz, "hash=abc123&updateTimeFrom=2024-09-15%2000:00:00");
}

TEST_F(TestSpojeniServer, EachFailureNamesItsCause) {
    QTcpServer zavreny;
    ASSERT_TRUE(zavreny.listen(QHostAddress::LocalHost));
    const QString nikdo = QStringLiteral("http://uzivatel:heslo-Tajne-456@127.0.0.1:%1/feed.xml?hash=x1y2z3")
                              .arg(zavreny.serverPort());
    zavreny.close();
    server.Nastav("/json", Odpoved(200, kObjednavkyJson));
    server.Nastav("/orders.xml", Odpoved(200, kObjednavkyShoptet));
    server.Nastav("/rss", Odpoved(200, "<rss version=\"2.0\"><channel/></rss>"));
    server.Nastav("/html", Odpoved(200, "<!DOCTYPE html><html><head></head></html>"));
    server.Nastav("/feed.xml", Odpoved(200, kHeureka));
    server.Nastav("/prazdny", Odpoved(200, ""));
    server.Nastav("/false", Odpoved(200, R"({"success": false, "params": {"orderList": []}})"));
    server.Nastav("/pole", Odpoved(200, "[]"));
    tTestHttpOdpoved pomaly = Odpoved(200, kHeureka);
    pomaly.fZpozdeniMs = 5000;
    server.Nastav("/pomaly", pomaly);
    const tTestLimityHttp limity({2000, 300, 10});

    struct tPripad {
        QString fProdukty, fObjednavky, fProduktyRadek, fObjednavkyRadek;
    };
    const tPripad pripady[] = {
        {server.Url("/chybi.xml"), server.Url("/json"), "Produkty: Server odpověděl chybou 404 Not Found.",
         "Objednávky: Export objednávek odpovídá: JSON eshop-rychle.cz, 3 objednávky."},
        {nikdo, server.Url("/feed.xml"), "Produkty: K serveru se nepodařilo připojit",
         "Objednávky: Odpověď není dokument JSON, export objednávek to není."},
        {server.Url("/json"), server.Url("/false"),
         "Produkty: Odpověď není dokument XML, feed produktů to není.",
         "Objednávky: Export objednávek neohlásil úspěch („success“ není true), program by z něj nenačetl "
         "žádnou "
         "objednávku."},
        {server.Url("/rss"), server.Url("/pole"),
         "Produkty: Nečekaný obsah: kořenový prvek <rss> s prvky <channel>, feed produktů má kořen SHOP s "
         "položkami "
         "SHOPITEM.",
         "Objednávky: Nečekaný obsah: v dokumentu JSON chybí seznam objednávek („params“ → „orderList“)."},
        {server.Url("/orders.xml"), server.Url("/prazdny"),
         "Produkty: Na adrese produktů je export objednávek, ne feed produktů.",
         "Objednávky: Server vrátil prázdnou odpověď, export objednávek v ní není."},
        {server.Url("/html"), server.Url("/pomaly"),
         "Produkty: Na adrese je webová stránka (HTML), ne feed produktů.",
         "Objednávky: Server neodpověděl včas"},
        {"", " ", "Produkty: Adresa feedu produktů (URL produktů) není vyplněná.",
         "Objednávky: Adresa exportu objednávek (URL objednávek) není vyplněná."},
    };
    for (const tPripad& p : pripady) {
        SCOPED_TRACE(p.fProdukty.toStdString());
        nastaveni.ProduktyUrl = p.fProdukty;
        nastaveni.ObjednavkyUrl = p.fObjednavky;
        const tVysledekTestuSpojeni v = Zkus(0);
        EXPECT_FALSE(v.JeUspech());
        ASSERT_EQ(v.Radky().size(), 2);
        EXPECT_TRUE(v.Radky()[0].startsWith(p.fProduktyRadek)) << v.Radky()[0].toStdString();
        EXPECT_TRUE(v.Radky()[1].startsWith(p.fObjednavkyRadek)) << v.Radky()[1].toStdString();
        for (const tKontrolaSpojeni& k : v.fKontroly)
            EXPECT_TRUE(k.fOk || !k.fPocet.has_value()) << "a failed check has no count";
        EXPECT_FALSE(v.Radky()[0].contains("x1y2z3"));
    }
}

TEST_F(TestSpojeniServer, ABigFeedIsCountedOnlyUpToTheLimit) {
    // An endless feed: only a test that stops reading ever ends.
    tTestHttpOdpoved nekonecny = Odpoved(200);
    nekonecny.fKusyTela = [](qint64 aKus) {
        QByteArray kus = aKus == 0 ? QByteArray("<?xml version=\"1.0\"?>\n<SHOP>\n") : QByteArray();
        for (int i = 0; i < 100; ++i)
            kus += "<SHOPITEM><ITEM_ID>" + QByteArray::number(aKus * 100 + i) + "</ITEM_ID><PRODUCT>" +
                   QByteArray(200, 'x') + "</PRODUCT></SHOPITEM>\n";
        return kus;
    };
    server.Nastav("/nekonecny.xml", nekonecny);
    server.Nastav("/export.json", Odpoved(200, kObjednavkyJson));
    nastaveni.ProduktyUrl = server.Url("/nekonecny.xml");
    nastaveni.ObjednavkyUrl = server.Url("/export.json");
    const tVysledekTestuSpojeni v = Zkus(0, 256 * 1024);
    EXPECT_TRUE(v.JeUspech());
    ASSERT_EQ(v.fKontroly.size(), 2u);
    EXPECT_TRUE(v.fKontroly[0].fZprava.startsWith("Feed produktů odpovídá: formát Heureka, nejméně "))
        << v.fKontroly[0].fZprava.toStdString();
    EXPECT_TRUE(v.fKontroly[0].fZprava.endsWith("(feed je větší než 256 kB, dál se nečetl)."));
    EXPECT_GT(v.fKontroly[0].fPocet.value_or(0), 900);
    EXPECT_LT(v.fKontroly[0].fPocet.value_or(0), 1300);
    // What the server managed to send before the client hung up: the limit and the socket buffers.
    EXPECT_LT(server.OdeslanoKusu(), 16 * 1024 * 1024);
}

TEST_F(TestSpojeniServer, WebarealLogsInAndAsksBothLists) {
    server.Nastav("/api/login", [](const tTestHttpPozadavek& p) {
        if (p.fTelo != R"({"username":"skolka","password":"heslo-Tajne-456"})" ||
            p.Hlavicka("X-Wa-api-token") != "KLIC-tajny-123")
            return Odpoved(401, R"({"message":"Unauthorized"})");
        return Odpoved(200, R"({"token":"T0K3N"})");
    });
    server.Nastav("/api/products", Odpoved(200, "[{\"id\": 1}]"));
    server.Nastav("/api/orders", Odpoved(200, "[]"));
    nastaveni.ApiServer = server.Url("/api/");

    tVysledekTestuSpojeni v = Zkus(1);
    EXPECT_TRUE(v.JeUspech());
    EXPECT_EQ(v.Radky(), QStringList({"Přihlášení: Přihlášení proběhlo v pořádku.",
                                      "Produkty: Seznam produktů odpovídá.",
                                      "Objednávky: Seznam objednávek odpovídá."}));
    const auto pozadavky = server.Pozadavky();
    ASSERT_EQ(pozadavky.size(), 3u);
    for (int i : {1, 2}) {
        EXPECT_EQ(pozadavky[i].fDotaz, "limit=1&offset=0");
        EXPECT_EQ(pozadavky[i].Hlavicka("Authorization"), "Bearer T0K3N");
    }
    for (const tKontrolaSpojeni& k : v.fKontroly)
        EXPECT_FALSE(k.fPocet.has_value());

    // A wrong password: refused, and the lists are not asked.
    nastaveni.Password = QStringLiteral("spatne-heslo");
    server.SmazPozadavky();
    v = Zkus(1);
    EXPECT_FALSE(v.JeUspech());
    EXPECT_EQ(
        v.Radky(),
        QStringList(
            {"Přihlášení: Server přihlášení odmítl (401 Unauthorized): zkontrolujte přihlašovací jméno, "
             "heslo a API klíč.",
             "Produkty: Seznam produktů se nezkoušel, přihlášení se nepodařilo.",
             "Objednávky: Seznam objednávek se nezkoušel, přihlášení se nepodařilo."}));
    EXPECT_EQ(server.Pozadavky().size(), 1u);

    // Answers that are not what the API gives.
    nastaveni.Password = QStringLiteral("heslo-Tajne-456");
    server.Nastav("/api/products", Odpoved(404));
    server.Nastav("/api/orders", Odpoved(200, "{\"orders\": []}"));
    v = Zkus(1);
    EXPECT_EQ(v.Radky().mid(1), QStringList({"Produkty: Server odpověděl chybou 404 Not Found.",
                                             "Objednávky: Odpověď seznamu objednávek není pole JSON."}));
    server.Nastav("/api/login", Odpoved(200, "<html>přihlaste se</html>"));
    v = Zkus(1);
    EXPECT_EQ(v.Radky().first(), "Přihlášení: Odpověď na přihlášení není dokument JSON.");
    server.Nastav("/api/login", Odpoved(200, "{}"));
    v = Zkus(1);
    EXPECT_EQ(v.Radky().first(), "Přihlášení: Odpověď na přihlášení neobsahuje přihlašovací token.");

    // Nothing asked without the account.
    nastaveni.ApiKey.clear();
    nastaveni.Username.clear();
    server.SmazPozadavky();
    v = Zkus(1);
    EXPECT_EQ(v.Radky().first(), "Přihlášení: Není vyplněno: API klíč, přihlašovací jméno.");
    EXPECT_TRUE(server.Pozadavky().empty());
}

TEST_F(TestSpojeniServer, TheDemoShopNeedsNothingAnUnknownTypeFails) {
    tVysledekTestuSpojeni v = Zkus(999);
    EXPECT_TRUE(v.JeUspech());
    EXPECT_TRUE(v.fKontroly.empty());
    EXPECT_EQ(v.Radky(),
              QStringList({"DEMO - ukázkový e-shop pracuje bez připojení k e-shopu, není co zkoušet."}));
    v = Zkus(77);
    EXPECT_FALSE(v.JeUspech());
    EXPECT_EQ(v.Radky(), QStringList({"Typ e-shopu 77 program nezná; vyberte druh e-shopu."}));
}

TEST_F(TestSpojeniServer, ACancelEndsTheTestAtOnce) {
    tTestHttpOdpoved mlci = Odpoved(200, kHeureka);
    mlci.fZpozdeniMs = 60000;
    server.Nastav("/feed.xml", mlci);
    nastaveni.ProduktyUrl = server.Url("/feed.xml");
    nastaveni.ObjednavkyUrl = server.Url("/export.json");
    nastaveni.TypEshopu = 0;
    auto zruseni = std::make_shared<tZruseni>();
    std::thread zrus([zruseni] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        zruseni->Zrus();
    });
    const tVysledekUlohy v = ProvedUlohu(
        [&](const tProtokolProc&) {
            VyzkousejSpojeni(nastaveni, registr);
            return tVysledekUlohy();
        },
        [](const QString&) {}, zruseni);
    zrus.join();
    EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Zruseno);
    EXPECT_EQ(server.Pozadavky().size(), 1u) << "the orders were not asked after the cancel";
}

} // namespace
