// Cancel, progress, failure texts and connection reuse of the HTTP client.
#include "connectors/HttpUtil.h"
#include "core/Chyba.h"
#include "support/http/TestHttpServer.h"

#include <QTcpServer>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

namespace {

using TestHttp::Odpoved;

// Cancels aZruseni after aMs on a thread of its own.
class tZrusPozdeji {
public:
    tZrusPozdeji(std::shared_ptr<tZruseni> aZruseni, int aMs)
        : fVlakno([aZruseni, aMs] {
              std::this_thread::sleep_for(std::chrono::milliseconds(aMs));
              aZruseni->Zrus();
          }) {}
    ~tZrusPozdeji() { fVlakno.join(); }

private:
    std::thread fVlakno;
};

TEST(HttpZruseni, CancelEndsEveryKindOfWait) {
    tTestHttpServer server;
    tTestHttpOdpoved mlci = Odpoved(200, "nikdy");
    mlci.fZpozdeniMs = 60000;
    server.Nastav("/mlci", mlci);
    tTestHttpOdpoved pulTela = Odpoved(200, QByteArray(200000, 'x'));
    pulTela.fZastaveniUprostredTelaMs = 60000;
    server.Nastav("/pul", pulTela);
    // Accepted by the system, never by a program: a TLS handshake there waits while connecting.
    QTcpServer nikdoNeprijme;
    ASSERT_TRUE(nikdoNeprijme.listen(QHostAddress::LocalHost));
    const QString spojovani = QStringLiteral("https://127.0.0.1:%1/").arg(nikdoNeprijme.serverPort());

    for (const QString& url : {spojovani, server.Url("/mlci"), server.Url("/pul")}) {
        SCOPED_TRACE(url.toStdString());
        tHttpKlient klient; // the default limits (30 s, 60 s): only the cancel ends these waits
        auto zruseni = std::make_shared<tZruseni>();
        klient.NastavZruseni(zruseni);
        tZrusPozdeji zrus(zruseni, 200);
        EXPECT_THROW(klient.Get(url), tZruseno);
    }
}

TEST(HttpZruseni, RequestOnACancelledTokenIsNotSent) {
    tTestHttpServer server;
    server.Nastav("/a", Odpoved(200, "a"));
    auto zruseni = std::make_shared<tZruseni>();
    zruseni->Zrus();
    // The job's token reaches a client made on its thread.
    tNastavKontextUlohy kontext({zruseni, {}});
    tHttpKlient klient;
    EXPECT_THROW(klient.Get(server.Url("/a")), tZruseno);
    EXPECT_THROW(StahniUrl(server.Url("/a")), tZruseno);
    EXPECT_TRUE(server.Pozadavky().empty());
}

TEST(HttpZruseni, ReportsProgressAndKeepsItsConnection) {
    tTestHttpServer server;
    const QByteArray telo(300000, 'p');
    tTestHttpOdpoved pomalu = Odpoved(200, telo);
    pomalu.fZastaveniUprostredTelaMs = 400; // progress is reported while the body stands half-way
    server.Nastav("/velky", pomalu);
    server.Nastav("/maly", Odpoved(200, "m"));

    std::vector<tPrubeh> hlaseni;
    tNastavKontextUlohy kontext({nullptr, [&](const tPrubeh& p) { hlaseni.push_back(p); }});
    tHttpKlient klient;
    EXPECT_EQ(klient.Get(server.Url("/velky")).fTelo, telo);
    ASSERT_FALSE(hlaseni.empty());
    for (const tPrubeh& p : hlaseni) {
        EXPECT_TRUE(p.fBajty);
        EXPECT_GT(p.fHotovo, 0);
        EXPECT_LE(p.fHotovo, telo.size());
        EXPECT_EQ(p.fCelkem, telo.size());
    }
    EXPECT_EQ(hlaseni.front().fHotovo, telo.size() / 2);

    klient.Get(server.Url("/maly"));
    klient.Get(server.Url("/maly"));
    EXPECT_EQ(klient.PocetSpojeni(), 1);
    std::set<int> porty;
    for (const tTestHttpPozadavek& p : server.Pozadavky())
        porty.insert(p.fPortKlienta);
    EXPECT_EQ(porty.size(), 1u);
}

TEST(HttpZruseni, FailureTextNamesTheAddressWithoutSecretsAndTheReason) {
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(404));
    server.Nastav("/ok", Odpoved(200, "telo"));
    QTcpServer zavreny;
    ASSERT_TRUE(zavreny.listen(QHostAddress::LocalHost));
    const quint16 mrtvyPort = zavreny.serverPort();
    zavreny.close(); // nobody listens there any more

    const QString s = server.Adresa();
    const QString tajna =
        QStringLiteral("http://jmeno:heslo@127.0.0.1:%1/feed.xml?hash=tajne#x").arg(server.Port());
    struct {
        QString url;
        QString zacatek;
    } pripady[] = {
        {tajna,
         QStringLiteral("Stahování z adresy %1/feed.xml se nepodařilo: Server odpověděl chybou 404 Not "
                        "Found.")
             .arg(s)},
        {QStringLiteral("http://127.0.0.1:%1/x?key=abc").arg(mrtvyPort),
         QStringLiteral("Stahování z adresy http://127.0.0.1:%1/x se nepodařilo: K serveru se nepodařilo "
                        "připojit (")
             .arg(mrtvyPort)},
    };
    for (const auto& p : pripady) {
        QString zprava;
        try {
            StahniTelo(p.url);
        } catch (const tChyba& e) {
            zprava = e.Zprava();
        }
        EXPECT_TRUE(zprava.startsWith(p.zacatek)) << zprava.toStdString();
        EXPECT_FALSE(zprava.contains(QLatin1String("heslo")) || zprava.contains(QLatin1String("tajne")) ||
                     zprava.contains(QLatin1String("abc")))
            << zprava.toStdString();
    }
    EXPECT_EQ(StahniTelo(server.Url("/ok")), "telo");
}

} // namespace
