/*
 * Tests the HTTP client and its helpers against a local test server. Each test registers canned
 * responses on paths with Nastav, sends requests through tHttpKlient or StahniUrl, and then checks
 * both the parsed responses and the requests the server recorded, as returned by Pozadavky. The
 * recorded list grows with every request to one server, so checks by index depend on the order of
 * requests within a test. Failures arrive as tChyba exceptions, whose message ZpravaChyby captures
 * so tests can match on how it begins. StahniUrl returns a value that tests false when a download
 * does not succeed.
 */
#include "connectors/HttpUtil.h"
#include "core/Chyba.h"
#include "support/TestUtil.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestLimityHttp.h"

#include <gtest/gtest.h>

namespace {

using TestHttp::Odpoved;

// Runs the action and returns the message of a tChyba it throws, or an empty string when it throws
// none; other exception types propagate. Tests read an empty result as no error.
QString ZpravaChyby(const std::function<void()>& aAkce) {
    try {
        aAkce();
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    return {};
}

TEST(HttpKlient, ReadsStatusReasonHeadersAndBody) {
    tTestHttpServer server;
    tTestHttpOdpoved feed = Odpoved(200, "<SHOP/>");
    feed.fTypObsahu = "text/xml";
    feed.fHlavicky = {{"X-Pocet", "3"}};
    server.Nastav("/feed.xml", feed);
    server.Nastav("/caj", Odpoved(418));
    server.Nastav("/porucha", Odpoved(503, "později"));

    tHttpKlient klient;
    // The query, with its percent escape, must reach the server unchanged, as pozadavky[0].fDotaz
    // checks; Hlavicka lookups ignore case, so "x-pocet" finds X-Pocet.
    tHttpOdpoved o = klient.Get(server.Url("/feed.xml?hash=a%20b"));
    EXPECT_EQ(o.fStatus, 200);
    EXPECT_EQ(o.fStatusText, "OK");
    EXPECT_EQ(o.fTelo, "<SHOP/>");
    EXPECT_EQ(o.Hlavicka("x-pocet"), "3");
    EXPECT_EQ(o.Hlavicka("Content-Type"), "text/xml");
    EXPECT_TRUE(o.JeUspech());

    struct {
        const char* cesta;
        long status;
        const char* duvod;
        QByteArray telo;
    } pripady[] = {{"/caj", 418, "I'm a teapot", ""},
                   {"/porucha", 503, "Service Unavailable", "později"},
                   {"/nic", 404, "Not Found", ""}};
    // The reason texts follow from the status codes, and /nic has no registered response, so the
    // server answers 404; none of these three counts as success.
    for (const auto& p : pripady) {
        tHttpOdpoved r = klient.Get(server.Url(p.cesta));
        EXPECT_EQ(r.fStatus, p.status) << p.cesta;
        EXPECT_EQ(r.fStatusText, p.duvod) << p.cesta;
        EXPECT_EQ(r.fTelo, p.telo) << p.cesta;
        EXPECT_FALSE(r.JeUspech());
    }

    auto pozadavky = server.Pozadavky();
    // Four requests: the feed first, then the three from the loop, so index 0 is the feed.
    ASSERT_EQ(pozadavky.size(), 4u);
    EXPECT_EQ(pozadavky[0].fMetoda, "GET");
    EXPECT_EQ(pozadavky[0].fCesta, "/feed.xml");
    EXPECT_EQ(pozadavky[0].fDotaz, "hash=a%20b");
    EXPECT_TRUE(pozadavky[0].fTelo.isEmpty());
}

TEST(HttpKlient, SplitsStatusLines) {
    struct {
        QByteArray radek;
        bool ok;
        long status;
        QString duvod;
    } pripady[] = {
        {"HTTP/1.1 200 OK\r\n", true, 200, "OK"},
        {"HTTP/1.1 500 Internal Server Error\r\n", true, 500, "Internal Server Error"},
        {"HTTP/1.0 404 Nenalezeno\r\n", true, 404, "Nenalezeno"},
        {"HTTP/1.1 401 Neplatn\xC3\xBD token\r\n", true, 401, QStringLiteral("Neplatný token")},
        {"HTTP/1.1 403 Zak\xE1zano\r\n", true, 403, QStringLiteral("Zakázano")}, // ISO-8859-1
        {"HTTP/2 204\r\n", true, 204, ""},
        {"HTTP/1.1 200 \r\n", true, 200, ""},
        {"Content-Type: text/xml\r\n", false, 0, ""},
        {"HTTP/1.1 2000 OK\r\n", false, 0, ""},
        {"\r\n", false, 0, ""},
    };
    for (const auto& p : pripady) {
        long status = 0;
        QString duvod;
        // A line is accepted only if it starts with an HTTP version followed by a status code; a
        // four-digit code or a header line is refused. A missing reason yields an empty string,
        // and reason bytes that are not UTF-8 are expected to be read as ISO-8859-1.
        EXPECT_EQ(RozeberStavovyRadek(p.radek, status, duvod), p.ok) << p.radek.constData();
        // Outputs are compared only on success, because the test sets no expectation for them
        // after a refusal.
        if (p.ok) {
            EXPECT_EQ(status, p.status) << p.radek.constData();
            EXPECT_EQ(duvod, p.duvod) << p.radek.constData();
        }
    }
}

TEST(HttpKlient, PostSendsBodyHeadersAndKeepsCookiesOfOneClient) {
    tTestHttpServer server;
    tTestHttpOdpoved login = Odpoved(200, R"({"token":"T1"})");
    login.fHlavicky = {{"Set-Cookie", "relace=abc123; Path=/"}};
    server.Nastav("/login", login);
    server.Nastav("/products", Odpoved(200, "[]"));

    const QByteArray telo = R"({"username":"jana","password":"heslo"})";
    {
        tHttpKlient klient;
        klient.NastavHlavicku("Accept", "application/json");
        klient.NastavHlavicku("X-Wa-api-token", "klic-1");
        klient.NastavHlavicku("X-Wa-api-token", "klic-2"); // replaces the first value
        tHttpOdpoved o = klient.Post(server.Url("/login"), telo);
        EXPECT_EQ(o.fStatus, 200);
        EXPECT_EQ(o.fTelo, R"({"token":"T1"})");
        // Headers for a single request go in the second argument of Get and the third of Post, and
        // they do not stay on the client, as p[2] shows.
        klient.Get(server.Url("/products?limit=100&offset=0"), {{"Authorization", "Bearer T1"}});
        klient.Post(server.Url("/login"), "a=1", {{"Content-Type", "application/x-www-form-urlencoded"}});
    }
    // A fresh client carries neither the cookie nor the headers set on klient.
    tHttpKlient jiny;
    jiny.Get(server.Url("/products"));
    tHttpKlient bezCookies;
    // With cookies off, the cookie that /login sets is not sent on the following request to
    // /products, checked as p[5].
    bezCookies.PovolitCookies(false);
    bezCookies.Get(server.Url("/login"));
    bezCookies.Get(server.Url("/products"));

    auto p = server.Pozadavky();
    // Six requests in all: three from klient, one from jiny and two from bezCookies.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].fMetoda, "POST");
    EXPECT_EQ(p[0].fTelo, telo);
    EXPECT_EQ(p[0].Hlavicka("X-Wa-api-token"), "klic-2");
    EXPECT_EQ(p[0].Hlavicka("Accept"), "application/json");
    EXPECT_FALSE(p[0].MaHlavicku("Content-Type")) << "a body without a type goes without one";
    // The cookie only arrives with the login response, so the first request has none; p[1] is the
    // first to send it, reduced to name=value without the Path attribute.
    EXPECT_FALSE(p[0].MaHlavicku("Cookie"));

    EXPECT_EQ(p[1].fMetoda, "GET");
    EXPECT_EQ(p[1].fDotaz, "limit=100&offset=0");
    EXPECT_EQ(p[1].Hlavicka("Authorization"), "Bearer T1");
    EXPECT_EQ(p[1].Hlavicka("X-Wa-api-token"), "klic-2");
    EXPECT_EQ(p[1].Hlavicka("Cookie"), "relace=abc123");

    EXPECT_EQ(p[2].Hlavicka("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(p[2].fTelo, "a=1");
    EXPECT_FALSE(p[2].MaHlavicku("Authorization")) << "request headers belong to one request";

    EXPECT_FALSE(p[3].MaHlavicku("Cookie")) << "every client has its own cookies";
    EXPECT_FALSE(p[3].MaHlavicku("X-Wa-api-token"));
    EXPECT_FALSE(p[5].MaHlavicku("Cookie"));
}

TEST(HttpKlient, FollowsRedirectsAndReportsTheLastResponse) {
    tTestHttpServer server;
    // The chain is /stary to /mezi with 301, then /mezi to /novy with the default code of
    // Presmerovani.
    server.Nastav("/stary", tTestHttpOdpoved::Presmerovani("/mezi", 301));
    server.Nastav("/mezi", tTestHttpOdpoved::Presmerovani("/novy"));
    tTestHttpOdpoved cil = Odpoved(200, "obsah");
    cil.fHlavicky = {{"X-Konec", "ano"}};
    server.Nastav("/novy", cil);

    tHttpKlient klient;
    tHttpOdpoved o = klient.Get(server.Url("/stary"));
    EXPECT_EQ(o.fStatus, 200);
    EXPECT_EQ(o.fStatusText, "OK");
    EXPECT_EQ(o.fTelo, "obsah");
    EXPECT_EQ(o.Hlavicka("X-Konec"), "ano");
    // Only the final response is reported, so the Location headers of the earlier hops do not
    // appear in it.
    EXPECT_TRUE(o.Hlavicka("Location").isEmpty());
    // Three requests, one per hop; the StahniUrl call below adds more only after this check.
    ASSERT_EQ(server.Pozadavky().size(), 3u);
    EXPECT_EQ(server.Pozadavky()[2].fCesta, "/novy");
    EXPECT_EQ(*StahniUrl(server.Url("/stary")), "obsah");

    // With following off, the first 301 comes back as it is.
    klient.SledovatPresmerovani(false);
    o = klient.Get(server.Url("/stary"));
    EXPECT_EQ(o.fStatus, 301);
    EXPECT_EQ(o.Hlavicka("Location"), "/mezi");

    // A loop ends at the redirect limit instead of running for ever.
    server.Nastav("/kruh", tTestHttpOdpoved::Presmerovani("/kruh"));
    // /kruh redirects to itself, so following must give up with a tChyba rather than loop.
    klient.SledovatPresmerovani(true);
    EXPECT_TRUE(ZpravaChyby([&] { klient.Get(server.Url("/kruh")); }).startsWith("Server přesměrovává"));
}

TEST(HttpKlient, StalledOrDeadServerEndsInFailure) {
    // Short limits so the stall cases end quickly.
    const tTestLimityHttp limity({2000, 1000, 10});
    tTestHttpServer server;
    tTestHttpOdpoved mlci = Odpoved(200, "pozdě");
    // A 20000 ms delay is far beyond the limits, so only a timeout can end the request.
    mlci.fZpozdeniMs = 20000;
    server.Nastav("/mlci", mlci);
    tTestHttpOdpoved vazne = Odpoved(200, QByteArray(200000, 'x'));
    // The pause comes after part of the 200000-byte body, which tests stall detection once data
    // has begun to flow.
    vazne.fZastaveniUprostredTelaMs = 20000;
    server.Nastav("/vazne", vazne);

    tHttpKlient klient;
    EXPECT_EQ(klient.Limity().fZastaveniMs, 1000);
    EXPECT_TRUE(ZpravaChyby([&] { klient.Get(server.Url("/mlci")); }).startsWith("Server neodpověděl včas"));
    EXPECT_TRUE(ZpravaChyby([&] { klient.Get(server.Url("/vazne")); }).startsWith("Server neodpověděl včas"));
    EXPECT_FALSE(StahniUrl(server.Url("/vazne")));

    // The port is taken from a server that is destroyed at the end of the block, so nothing
    // listens on it afterwards.
    int mrtvyPort;
    {
        tTestHttpServer docasny;
        mrtvyPort = docasny.Port();
    }
    QString mrtvy = QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(mrtvyPort);
    EXPECT_TRUE(ZpravaChyby([&] { klient.Get(mrtvy); }).startsWith("K serveru se nepodařilo připojit"));
    EXPECT_FALSE(StahniUrl(mrtvy));
}

TEST(HttpKlient, RefusesWhatIsNoHttpAddress) {
    tTestDir dir;
    dir.Zapis("tajne.txt", "tajne");
    tHttpKlient klient;
    // The file URL points at a file that really exists, so its refusal cannot come from a missing
    // file.
    for (QString url :
         {QString(), QStringLiteral("nesmysl"), QStringLiteral("file://") + dir.Soubor("tajne.txt"),
          QStringLiteral("ftp://127.0.0.1/feed.xml")}) {
        EXPECT_FALSE(ZpravaChyby([&] { klient.Get(url); }).isEmpty()) << url.toStdString();
        EXPECT_FALSE(StahniUrl(url)) << url.toStdString();
    }
    // A header value containing CR LF, which would add a second header line, must end in an error.
    EXPECT_FALSE(ZpravaChyby([&] {
                     klient.Get("http://127.0.0.1:1/", {{"X-Zlo", "a\r\nX-Jine: b"}});
                 }).isEmpty());
}

TEST(StahniUrl, GivesTheBodyOfSuccessOnly) {
    tTestHttpServer server;
    // A 1.5 MB body with a repeating pattern makes any loss or reordering while it is reassembled
    // show up as a mismatch.
    QByteArray velky(1500000, '\0');
    for (qsizetype i = 0; i < velky.size(); ++i)
        velky[i] = static_cast<char>(i * 7 % 251);
    server.Nastav("/ok", Odpoved(200, "data"));
    server.Nastav("/prazdny", Odpoved(200));
    server.Nastav("/bez-obsahu", Odpoved(204));
    server.Nastav("/velky", Odpoved(200, velky));
    server.Nastav("/chyba", Odpoved(500, "stack trace"));
    server.Nastav("/presun", tTestHttpOdpoved::Presmerovani("/ok"));

    EXPECT_EQ(StahniUrl(server.Url("/ok")), QByteArray("data"));
    // A success with an empty body still yields a value, unlike a failure; 204 does as well.
    ASSERT_TRUE(StahniUrl(server.Url("/prazdny")));
    EXPECT_TRUE(StahniUrl(server.Url("/prazdny"))->isEmpty());
    ASSERT_TRUE(StahniUrl(server.Url("/bez-obsahu")));
    EXPECT_EQ(StahniUrl(server.Url("/velky")), velky);
    EXPECT_EQ(StahniUrl(server.Url("/presun")), QByteArray("data"));
    // A 500 fails even though it has a body, and an unregistered path fails with 404.
    EXPECT_FALSE(StahniUrl(server.Url("/chyba")));
    EXPECT_FALSE(StahniUrl(server.Url("/neni")));

    // No header, cookie or credential of the program's own goes with the request.
    auto p = server.Pozadavky();
    // p.front() is the request for /ok, the first one made to this server.
    EXPECT_FALSE(p.front().MaHlavicku("Cookie"));
    EXPECT_FALSE(p.front().MaHlavicku("Authorization"));
}

} // namespace
