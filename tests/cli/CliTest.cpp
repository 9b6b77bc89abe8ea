// fytolist-cli run as a real process on a temporary app folder with the demo shop.
#include "config/ConfigUtil.h"
#include "connectors/DemoEshopUtil.h"
#include "core/Lokalizace.h"
#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"
#include "passport/VyberProduktu.h"
#include "support/SpusteniProgramu.h"
#include "support/TestUtil.h"
#include "support/http/TestHttpServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <sys/types.h>

namespace {

// Ordered, so that the order of the fields is checked too.
using json = nlohmann::ordered_json;

// Copies the environment without the three variables a Qt program can use to find a screen, so a
// run under it shows whether the command works with no display at all.
QProcessEnvironment BezDispleje() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QString::fromLatin1(v));
    return env;
}

// Every run goes through SpustProgram on the binary whose path the build puts in FYTO_CLI. The
// tests read the exit code from fKod, data from fVystup and the protocol from fChyby.
tBeh Spust(const QStringList& aArgumenty,
           const QProcessEnvironment& aEnv = QProcessEnvironment::systemEnvironment()) {
    return SpustProgram(QStringLiteral(FYTO_CLI), aArgumenty, aEnv);
}

// Parses the standard output as JSON. On a parse error it records a non-fatal failure with the raw
// output and returns an empty array, so the test goes on and its later size or equality checks
// fail as well.
json Json(const tBeh& aBeh) {
    try {
        return json::parse(aBeh.fVystup.toStdString());
    } catch (const std::exception& e) {
        ADD_FAILURE() << "not JSON: " << e.what() << "\n" << aBeh.fVystup.toStdString();
        return json::array();
    }
}

// Extracts the PDF's text with the external pdftotext, whose "-" argument sends the text to
// standard output. If it does not finish within a minute or exits non-zero, the failure is
// recorded and an empty string returned, so every following contains check fails too.
QString TextPdf(const QString& aSoubor) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {aSoubor, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext cannot read " << aSoubor.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the object's keys in iteration order. With ordered_json that is the order the program
// wrote them in, which lets one vector comparison check both the names and the order of the
// fields.
std::vector<std::string> Klice(const json& aObjekt) {
    std::vector<std::string> k;
    for (auto it = aObjekt.begin(); it != aObjekt.end(); ++it)
        k.push_back(it.key());
    return k;
}

// Four orders with known contents in the demo shop's local copy: one with an ordinary and a
// protected-zone passport (and a fertiliser, which needs none), one with the fertiliser only,
// a deleted one, and one of the next year created at midnight with an invoice.
const char* const kObjednavky = R"([
  {"id": 24001, "recipientName": "Jan Novák", "created": "2024-05-02 09:30:00",
   "city": "Mělník", "address": "Krátká 5", "postalCode": "27601", "email": "jan@example.com",
   "identificationNumber": "12345678", "vatNumber": "CZ12345678", "companyName": "Zahradnictví Říčany",
   "invoiceNumber": "", "state": "a",
   "products": [
     {"id": 0, "idProduct": "7", "name": "borovice kleč", "number": "0", "amount": 2, "price": 40, "priceWithVat": 45.5},
     {"id": 0, "idProduct": "9", "name": "jedle stejnobarvá", "number": "0", "amount": 1.5, "price": 0, "priceWithVat": 45},
     {"id": 0, "idProduct": "5", "name": "hnojivo univerzální - 10 kg", "number": "0", "amount": 1, "price": 0, "priceWithVat": 399},
     {"id": 0, "idProduct": "9", "name": "jedle stejnobarvá", "number": "0", "amount": 3, "price": 0, "priceWithVat": 45}]},
  {"id": 24002, "recipientName": "Eva Černá", "created": "2024-06-01 10:00:00", "city": "Kladno",
   "state": "a",
   "products": [{"id": 0, "idProduct": "5", "name": "hnojivo univerzální - 10 kg", "number": "0", "amount": 1, "price": 0, "priceWithVat": 399}]},
  {"id": 24003, "recipientName": "Petr Horák", "created": "2024-07-01 11:00:00", "city": "Písek",
   "state": "e",
   "products": [{"id": 0, "idProduct": "9", "name": "jedle stejnobarvá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 45}]},
  {"id": 25001, "recipientName": "Anna Mladá", "created": "2025-01-15 00:00:00", "city": "Břeclav",
   "invoiceNumber": "2025001", "state": "a",
   "products": [{"id": 0, "idProduct": "14", "name": "borovice černá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 110}]}
])";

// Each test gets a fresh temporary app folder from tTestDir. SetUp writes the settings, the
// categories without passports and one product's passport data before any command runs.
struct Cli : ::testing::Test {
    tTestDir dir;

    void SetUp() override {
        // Shop type 999 is the demo shop, which test-connection reports as DEMO. KV-2025 is the
        // traceability code that a product without its own gets, as Abies concolor does in the
        // passports test. FirmaRegCislo is what the check test removes to get
        // registration-number-missing.
        dir.Zapis("Config.ini", "[Main]\r\nTypEshopu=999\r\nJenRody=0\r\nStdKodVysledovatelnosti=KV-2025\r\n"
                                "FirmaJmeno=Školka Test\r\nFirmaRegCislo=CZ-123\r\n");
        // Fertilisers need no passport; the mountain pine goes to a protected zone.
        dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFHnojiva\r\n");
        // Tab-separated data for product 7. The listings below show CZ as its origin, CZ-7 as its
        // traceability code and the organism as its harmful organisms, and 7 is the only product
        // any listing marks as protectedZone.
        dir.Zapis("Data/VlastnostiProduktu.txt", "7\tCZ\tCZ-7\t0\tErwinia amylovora\r\n");
    }
    // The list is taken by value, so the caller's list is untouched. Prepending the folder first
    // and the option second puts "--app-dir <folder>" ahead of the command, e.g. {"orders"}
    // becomes {"--app-dir", folder, "orders"}.
    tBeh Prikaz(QStringList aArgumenty) {
        aArgumenty.prepend(dir.Cesta());
        aArgumenty.prepend(QStringLiteral("--app-dir"));
        return Spust(aArgumenty);
    }
    // The catalogue downloaded, the orders of kObjednavky as the local copy.
    void PripravObjednavky() {
        // The download writes the demo catalogue that the order lines are matched against. The
        // orders file written next then becomes the local order copy with the four known records.
        ASSERT_EQ(Prikaz({"download-products"}).fKod, 0);
        dir.Zapis("Data/" + kSouborDemoObjednavek, kObjednavky);
    }
    // Path of the PDF that an order's export writes, under Data/Pasy in a folder for the year the
    // order was created. Archiv(2024, 24001) gives Data/Pasy/2024/obj-24001.pdf inside the test
    // folder.
    QString Archiv(int aRok, int aId) const {
        return dir.Soubor(QStringLiteral("Data/Pasy/%1/obj-%2.pdf").arg(aRok).arg(aId));
    }
};

// A protocol line: the local time as the window shows it, two spaces, the text.
QRegularExpression RadekProtokolu(const QString& aText) {
    // Matches only a whole protocol line. It starts the text or follows a newline, carries a time
    // with milliseconds and two spaces, and the escaped text must be followed by a newline, e.g.
    // "09:15:02.031  - hotovo (počet položek: 14)" and a line break. A longer line that merely
    // starts with the text does not match.
    return QRegularExpression(QStringLiteral("(^|\n)\\d\\d:\\d\\d:\\d\\d\\.\\d{3}  ") +
                              QRegularExpression::escape(aText) + QStringLiteral("\n"));
}

TEST_F(Cli, DownloadsFillTheLocalCopiesWithTheWindowsProtocolLines) {
    // A download writes its protocol to the error output and nothing to the standard output, which
    // stays reserved for data.
    const tBeh produkty = Prikaz({"download-products"});
    EXPECT_EQ(produkty.fKod, 0) << produkty.fChyby.toStdString();
    // The first protocol line ends with the app folder, cleaned and in the platform's separators,
    // so every run states which folder's settings and data it used.
    EXPECT_TRUE(produkty.fChyby.section('\n', 0, 0)
                    .endsWith("  Složka aplikace (nastavení a data): " +
                              QDir::toNativeSeparators(QDir::cleanPath(dir.Cesta()))))
        << "the protocol opens with the app folder: " << produkty.fChyby.toStdString();
    // The local copy must equal the demo catalogue byte for byte.
    EXPECT_EQ(dir.Precti("Data/" + kSouborDemoProduktu), DejDemoProdukty());
    EXPECT_TRUE(produkty.fChyby.contains(RadekProtokolu("Začíná načítání produktů...")))
        << produkty.fChyby.toStdString();
    EXPECT_TRUE(produkty.fChyby.contains(RadekProtokolu("- hotovo (počet položek: 14)")));
    EXPECT_TRUE(produkty.fVystup.isEmpty());

    const tBeh objednavky = Prikaz({"download-orders"});
    EXPECT_EQ(objednavky.fKod, 0) << objednavky.fChyby.toStdString();
    // The order count is read from the summary line rather than fixed in the test. It is only
    // bounded to 15 through 39, and the read value drives the listing checks below.
    const auto m = QRegularExpression("- hotovo \\(počet položek: (\\d+)\\)").match(objednavky.fChyby);
    ASSERT_TRUE(m.hasMatch()) << objednavky.fChyby.toStdString();
    const int pocet = m.captured(1).toInt();
    EXPECT_GE(pocet, 15);
    EXPECT_LE(pocet, 39);

    // The listing reads that copy: newest first, every order with lines of the catalogue.
    const json j = Json(Prikaz({"orders", "--json"}));
    ASSERT_EQ(int(j.size()), pocet);
    const int rok = QDate::currentDate().year() % 100;
    // The listing starts with the highest id, expected to be the two-digit current year times 1000
    // plus the count. For example, rok 26 with 18 orders gives 26 * 1000 + 18 = 26018.
    EXPECT_EQ(j[0]["id"], rok * 1000 + pocet);
    for (const json& o : j) {
        // Every listed order must have at least one line, and its quantity must be a JSON number,
        // not a string.
        ASSERT_FALSE(o["lines"].empty());
        EXPECT_TRUE(o["lines"][0]["quantity"].is_number());
    }

    // Quiet: no protocol at all when nothing fails.
    const tBeh ticho = Prikaz({"--quiet", "download-orders"});
    // With --quiet a successful download still exits 0, but writes no summary line to the error
    // output.
    EXPECT_EQ(ticho.fKod, 0);
    EXPECT_FALSE(ticho.fChyby.contains("hotovo"));
}

TEST_F(Cli, SecretsKeptInConfigIniAreNamedOnceAndNeverShown) {
    // An older Config.ini, on a system without a credential store (the tests have no session bus).
    dir.Zapis("Config.ini", dir.Precti("Config.ini") + "ApiKey=tajny-klic-77\r\nPassword=tajne-heslo-77\r\n");
    const tBeh b = Prikaz({"products"});
    EXPECT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    // With two secret keys in the file, the warning about the missing credential store must appear
    // exactly once, not once per key.
    EXPECT_EQ(b.fChyby.count(QStringLiteral("Systémové úložiště hesel není k dispozici")), 1)
        << b.fChyby.toStdString();
    // Neither stored value may reach either output stream.
    for (const QString& vystup : {b.fVystup, b.fChyby})
        EXPECT_FALSE(vystup.contains("tajny-klic-77") || vystup.contains("tajne-heslo-77"));
}

TEST_F(Cli, AFailedDownloadExitsWithOne) {
    // A shop whose feed is at a port nobody listens on.
    QTcpServer server;
    // Listening on LocalHost without a port lets the system pick a free one. Closing it at once
    // leaves a port that was free a moment ago with nobody listening, so the download cannot
    // connect.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const quint16 port = server.serverPort();
    server.close();
    dir.Zapis("Config.ini",
              QStringLiteral("[Main]\r\nTypEshopu=2\r\nProduktyUrl=http://127.0.0.1:%1/feed.xml\r\n")
                  .arg(port)
                  .toUtf8());
    const tBeh b = Prikaz({"download-products"});
    // A failed download ends the run with exit code 1.
    EXPECT_EQ(b.fKod, 1);
    EXPECT_TRUE(b.fChyby.contains(RadekProtokolu(
        QStringLiteral("Začíná stahování souboru http://127.0.0.1:%1/feed.xml...").arg(port))));
    // The failure reason is shared by the timestamped protocol line and the closing line. It is
    // matched only up to the opening parenthesis, which leaves the system's own error wording
    // unchecked.
    const QString duvod =
        QStringLiteral("Stahování z adresy http://127.0.0.1:%1/feed.xml se nepodařilo: K serveru "
                       "se nepodařilo připojit (")
            .arg(port);
    // "\d  CHYBA! " requires the time's last digit and the protocol's two spaces before CHYBA!,
    // i.e. the error must appear as a protocol line.
    EXPECT_TRUE(b.fChyby.contains(
        QRegularExpression(QStringLiteral("\\d  CHYBA! ") + QRegularExpression::escape(duvod))))
        << b.fChyby.toStdString();
    // The same reason is repeated after the "fytolist-cli: " prefix, as the closing line of a
    // failed run.
    EXPECT_TRUE(b.fChyby.contains("fytolist-cli: CHYBA! " + duvod)) << b.fChyby.toStdString();
    EXPECT_FALSE(b.fChyby.contains(u'\r')) << "no progress where the error output is no terminal";

    // The data folder cannot be made: a file stands in its place.
    tTestDir jiny;
    jiny.Zapis("Config.ini", "[Main]\r\nTypEshopu=999\r\n");
    // Data is a plain file in the second folder, so the orders download cannot create its data
    // folder. It must end with exit code 1 and a CHYBA! line about the folder.
    jiny.Zapis("Data", "not a folder");
    const tBeh b2 = Spust({"--app-dir", jiny.Cesta(), "download-orders"});
    EXPECT_EQ(b2.fKod, 1);
    EXPECT_TRUE(b2.fChyby.contains("CHYBA! Složku")) << b2.fChyby.toStdString();
}

// The exit code follows the download's outcome, not the protocol's wording: a Webareal order
// record that is not found is skipped with a warning (exit 0, the order named), a page that
// fails is a failed download (exit 1).
TEST_F(Cli, DownloadExitCodeFollowsTheOutcome) {
    // Builds a response with the given HTTP status and body. The server answers the path it is set
    // for with that response.
    const auto odpoved = [](int aStatus, const QByteArray& aTelo) {
        tTestHttpOdpoved o;
        o.fStatus = aStatus;
        o.fTelo = aTelo;
        return o;
    };
    tTestHttpServer server;
    // The login returns a token, record 11 is found and record 12 answers 404. The order list at
    // /orders is set per case below.
    server.Nastav("/login", odpoved(200, R"({"token":"t"})"));
    server.Nastav("/order/11", odpoved(200, R"({"city":"Kolín"})"));
    server.Nastav("/order/12", odpoved(404, "{}"));
    // Shop type 1 pointed at the test server, with user u.
    dir.Zapis("Config.ini", QStringLiteral("[Main]\r\nTypEshopu=1\r\nApiServer=%1\r\nUsername=u\r\n"
                                           "PriAktualizaciObjednavekMazatCache=0\r\n")
                                .arg(server.Adresa())
                                .toUtf8());
    // Each case holds the /orders answer, the expected exit code and the texts the error output
    // must contain. A list naming 11 and 12 exits 0, with 12 skipped and named. A list that
    // answers 500 exits 1.
    struct {
        const char* nazev;
        tTestHttpOdpoved seznam;
        int kod;
        QStringList chyby; // what the error output holds
    } pripady[] = {
        {"a record not found",
         odpoved(200, R"([{"id":11},{"id":12}])"),
         0,
         {"UPOZORNĚNÍ! Objednávku 12 se nepodařilo stáhnout",
          "fytolist-cli: Staženo, přeskočeno (1):\n  "
          "objednávka 12: Server odpověděl chybou 404 Not "
          "Found.\n"}},
        {"the list fails",
         odpoved(500, "{}"),
         1,
         {"CHYBA! Chyba 500: Internal Server Error", "fytolist-cli: CHYBA! Stahování z adresy " +
                                                         server.Url("/orders") +
                                                         " se nepodařilo: Chyba 500: Internal Server Error"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        // Only the list answer changes between cases; the record answers stay the same.
        server.Nastav("/orders", p.seznam);
        for (const bool tichy : {false, true}) {
            // Every case runs twice, once plain and once with --quiet.
            const tBeh b = tichy ? Prikaz({"--quiet", "download-orders"}) : Prikaz({"download-orders"});
            EXPECT_EQ(b.fKod, p.kod) << b.fChyby.toStdString();
            for (const QString& text : p.chyby) {
                // Under --quiet only texts starting with the program prefix or CHYBA are required.
                // In the first case the UPOZORNĚNÍ! protocol line is then not checked, but the
                // "Staženo, přeskočeno (1)" summary still is.
                if (!tichy || text.startsWith("fytolist-cli") || text.startsWith("CHYBA")) {
                    EXPECT_TRUE(b.fChyby.contains(text)) << text.toStdString() << "\n"
                                                         << b.fChyby.toStdString();
                }
            }
            // No carriage returns appear in either run, since the error output here is a pipe, not
            // a terminal.
            EXPECT_FALSE(b.fChyby.contains(u'\r'));
        }
    }
    // Record 11 is stored as Obj-11.json with the server's body unchanged, even though record 12
    // from the same list failed.
    EXPECT_EQ(dir.Precti("Data/Objednavky/Obj-11.json"), R"({"city":"Kolín"})");
}

// A feed that sends half of itself and then stands still for a while.
tTestHttpOdpoved PomalyFeed(int aPauzaMs) {
    tTestHttpOdpoved o;
    // The padding makes the body just over 400000 bytes, the 400 kB that the progress lines
    // expect. The SHOP element stays well-formed, so the feed still loads after the pause.
    o.fTelo = "<SHOP>" + QByteArray(400000, ' ') + "</SHOP>";
    o.fZastaveniUprostredTelaMs = aPauzaMs;
    return o;
}

// Progress on the error output only when that is a terminal: here a pseudo-terminal of script(1),
// elsewhere (the other tests) a pipe.
TEST_F(Cli, ProgressShowsOnATerminalOnly) {
    // The test is skipped where script(1) is missing, since only script gives the program a
    // pseudo-terminal here.
    if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    tTestHttpServer server;
    server.Nastav("/feed.xml", PomalyFeed(600));
    dir.Zapis(
        "Config.ini",
        QStringLiteral("[Main]\r\nTypEshopu=2\r\nProduktyUrl=%1\r\n").arg(server.Url("/feed.xml")).toUtf8());
    // This command line is run by a shell inside script. The binary and the folder are
    // single-quoted so that spaces in their paths survive.
    const QString prikaz =
        QStringLiteral("'%1' --app-dir '%2' download-products").arg(QStringLiteral(FYTO_CLI), dir.Cesta());
    // -q keeps script's own start and end messages out, -e returns the command's exit code, -f
    // flushes output as it comes, and -c gives the command. /dev/null discards the typescript
    // file. Everything written to the terminal, standard error included, arrives on script's
    // standard output, hence the checks on fVystup.
    const tBeh b = SpustProgram(QStringLiteral("script"), {"-qefc", prikaz, "/dev/null"});
    EXPECT_EQ(b.fKod, 0) << b.fVystup.toStdString();
    // A progress update starts with a carriage return and two spaces, overwriting the terminal
    // line. 200 kB of 400 kB is where the server stands still for 600 ms.
    EXPECT_TRUE(b.fVystup.contains(QString::fromUtf8("\r  200 kB z 400 kB"))) << b.fVystup.toStdString();
    EXPECT_TRUE(b.fVystup.contains(QString::fromUtf8("- stahování dokončeno (400 kB)")));
    // The progress line is wiped before the next protocol line.
    const qsizetype posledni = b.fVystup.lastIndexOf(QString::fromUtf8(" kB z 400 kB"));
    EXPECT_TRUE(b.fVystup.indexOf(u'\r', posledni) > posledni);
}

// Ctrl+C cancels a download: the local copy stays as it was, the exit code says so.
TEST_F(Cli, CtrlCCancelsTheDownloadAndKeepsTheCopy) {
    tTestHttpServer server;
    // A minute's pause in the middle of the body keeps the download running whenever the signal
    // arrives.
    server.Nastav("/feed.xml", PomalyFeed(60000));
    dir.Zapis(
        "Config.ini",
        QStringLiteral("[Main]\r\nTypEshopu=2\r\nProduktyUrl=%1\r\n").arg(server.Url("/feed.xml")).toUtf8());
    // Known old contents, to compare byte for byte after the cancel.
    dir.Zapis("Data/Produkty.xml", "<SHOP>stary</SHOP>");
    QProcess p;
    p.start(QStringLiteral(FYTO_CLI), {"--app-dir", dir.Cesta(), "download-products"});
    ASSERT_TRUE(p.waitForStarted());
    // Once the body stands half-way, the user presses Ctrl+C.
    for (int i = 0; i < 200 && server.Pozadavky().empty(); ++i)
        QThread::msleep(20);
    // Up to 200 polls of 20 ms wait for the server to see the request. The extra 300 ms lets the
    // first half of the body arrive before the signal.
    QThread::msleep(300);
    // Sends SIGINT with POSIX kill, the signal Ctrl+C delivers in a terminal; the Qt process id is
    // converted to pid_t.
    ASSERT_EQ(::kill(pid_t(p.processId()), SIGINT), 0);
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray chyby = p.readAllStandardError();
    // A normal exit, not death by the signal, with exit code 130: the program handles SIGINT and
    // ends on its own.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 130) << chyby.toStdString();
    EXPECT_TRUE(
        QString::fromUtf8(chyby).contains(RadekProtokolu(QString::fromUtf8("Stahování bylo zrušeno."))))
        << chyby.toStdString();
    EXPECT_EQ(dir.Precti("Data/Produkty.xml"), "<SHOP>stary</SHOP>");
    // Hidden files are listed too, so a leftover dot-file would show. Only the three files the
    // fixture and this test wrote may remain.
    EXPECT_EQ(QDir(dir.Soubor("Data")).entryList(QDir::Files | QDir::Hidden),
              QStringList({"KategorieBezPasu.txt", "Produkty.xml", "VlastnostiProduktu.txt"}))
        << "no previous copy made, no temporary file left";
}

TEST_F(Cli, ProductsAreListedAsTheGridListsThemWithThePassportDecision) {
    // Listing products needs the downloaded catalogue.
    ASSERT_EQ(Prikaz({"download-products"}).fKod, 0);

    // What the window's products grid would list, by the same selection.
    tConfig config(dir.Cesta());
    // Builds, in this test process, the inputs the window's grid uses: the folder's settings, the
    // demo catalogue, the categories without passports and the product properties. mrizka can then
    // give the grid's selection for comparison.
    config.NactiIniSoubor();
    // The settings are made global for the loading and selection calls below and cleared again at
    // the test's end.
    tConfig::NastavGlobalni(&config);
    tDemoEshopProdukty katalog;
    katalog.NactiProdukty({});
    tKategorie kategorie;
    kategorie.NactiZeSouboru(SouborKategoriiBezPasu(config));
    tProduktyVlastnosti vlastnosti;
    vlastnosti.NactiZeSouboru(SouborVlastnostiProduktu(config));
    // Runs the grid's VyberProdukty with a text filter and a passport filter and returns the
    // chosen rows. Wrapped in QStringList, they compare directly with the CLI's ids.
    auto mrizka = [&](const QString& aFiltr, tFiltrPasu aPas) {
        tProduktyVybrane v;
        VyberProdukty(&katalog, aFiltr, aPas, vlastnosti, kategorie, v);
        return v;
    };
    // Collects each product's "id" string in the JSON's order, so comparisons check order as well
    // as membership.
    auto ids = [](const json& j) {
        QStringList v;
        for (const json& p : j)
            v.append(QString::fromStdString(p["id"].get<std::string>()));
        return v;
    };

    const json vse = Json(Prikaz({"products", "--json"}));
    // Fourteen products, the count the download's summary reports.
    ASSERT_EQ(vse.size(), 14u);
    EXPECT_EQ(ids(vse), QStringList(mrizka({}, tFiltrPasu::Vse)));
    EXPECT_EQ(Klice(vse[0]), (std::vector<std::string>{"id", "name1", "name2", "passportName", "category",
                                                       "suppressed", "needsPassport", "protectedZone"}));
    for (const json& p : vse) {
        const std::string id = p["id"];
        // Only product 5, the fertiliser in a category of KategorieBezPasu.txt, needs no passport.
        // Only product 7 is in a protected zone.
        EXPECT_EQ(p["needsPassport"], id != "5") << id;
        EXPECT_EQ(p["protectedZone"], id == "7") << id;
        if (id == "7") {
            EXPECT_EQ(p["name1"], "borovice kleč");
            // The passport name and category are not in the properties line, so they come from
            // elsewhere than that file.
            EXPECT_EQ(p["passportName"], "Pinus mugo");
            EXPECT_EQ(p["category"], "Jehličnaté dřeviny");
            EXPECT_EQ(p["suppressed"], false);
        }
    }

    // The passport filter and the text filter (trimmed, as the filter box trims it).
    EXPECT_EQ(ids(Json(Prikaz({"products", "--passport", "no", "--json"}))), QStringList{"5"});
    // The option also takes its value after "=", and "yes" must give the grid's VyzadujePas
    // selection.
    EXPECT_EQ(ids(Json(Prikaz({"products", "--passport=yes", "--json"}))),
              QStringList(mrizka({}, tFiltrPasu::VyzadujePas)));
    // The surrounding spaces are trimmed: the result equals the grid's for plain "jedle", which is
    // two products.
    const QStringList jedle = ids(Json(Prikaz({"products", "--filter", "  jedle ", "--json"})));
    EXPECT_EQ(jedle, QStringList(mrizka("jedle", tFiltrPasu::Vse)));
    EXPECT_EQ(jedle.size(), 2);

    // Text: the shop's grid columns, tab-separated, and the passport column.
    const QStringList radky = Prikaz({"products", "--filter", "#7"}).fVystup.split('\n', Qt::SkipEmptyParts);
    // "#7" leaves a caption line and a single product row.
    ASSERT_EQ(radky.size(), 2);
    EXPECT_TRUE(radky[0].startsWith("ID\tNázev 1\t"));
    EXPECT_TRUE(radky[0].endsWith("\tPas"));
    EXPECT_TRUE(radky[1].startsWith("7\tborovice kleč\t"));
    // The row ends with origin CZ, traceability code CZ-7 and a passport column reading "ano, CHZ"
    // for the protected-zone product.
    EXPECT_TRUE(radky[1].endsWith("\tCZ\tCZ-7\tano, CHZ")) << radky[1].toStdString();
    // Clears the global settings set above.
    tConfig::NastavGlobalni(nullptr);
}

TEST_F(Cli, OrdersAreListedFromTheLocalCopyInTheGridsOrder) {
    PripravObjednavky();
    const json j = Json(Prikaz({"orders", "--json"}));
    ASSERT_EQ(j.size(), 4u);
    EXPECT_EQ(j[0]["id"], 25001) << "newest id first, as the grid starts";
    EXPECT_EQ(j[3]["id"], 24001);

    const json& o = j[3];
    // All sixteen keys, in the order the program writes them.
    EXPECT_EQ(Klice(o), (std::vector<std::string>{"id", "number", "customer", "street", "postcode", "city",
                                                  "email", "company", "ico", "dic", "created", "invoice",
                                                  "deleted", "invoiced", "status", "lines"}));
    // Both ids the tests show follow 1000000 + id: 24001 gives "1024001" here, and 25001 gives
    // "1025001" in the text listing.
    EXPECT_EQ(o["number"], "1024001");
    EXPECT_EQ(o["customer"], "Jan Novák");
    EXPECT_EQ(o["street"], "Krátká 5");
    EXPECT_EQ(o["postcode"], "27601");
    EXPECT_EQ(o["city"], "Mělník");
    EXPECT_EQ(o["email"], "jan@example.com");
    EXPECT_EQ(o["company"], "Zahradnictví Říčany");
    EXPECT_EQ(o["ico"], "12345678");
    EXPECT_EQ(o["dic"], "CZ12345678");
    // The record's created value, with a space between date and time, comes out with a T in its
    // place.
    EXPECT_EQ(o["created"], "2024-05-02T09:30:00");
    EXPECT_EQ(o["deleted"], false);
    // invoiced follows the invoice number: it is empty for 24001, so false, and filled for 25001,
    // so true.
    EXPECT_EQ(o["invoiced"], false);
    EXPECT_EQ(j[0]["created"], "2025-01-15T00:00:00");
    EXPECT_EQ(j[0]["invoice"], "2025001");
    EXPECT_EQ(j[0]["invoiced"], true);
    // j[1] is 24003, the record whose state is "e", and it is reported as deleted.
    EXPECT_EQ(j[1]["deleted"], true);
    ASSERT_EQ(o["lines"].size(), 4u);
    // In each line, amount becomes quantity, priceWithVat becomes retailPrice and price becomes
    // wholesalePrice. name2 is empty, and passportName is filled for product 7.
    EXPECT_EQ(o["lines"][0],
              json::parse(R"({"productId": "7", "quantity": 2, "name1": "borovice kleč", "name2": "",
        "retailPrice": 45.5, "wholesalePrice": 40, "passportName": "Pinus mugo"})"));
    // A fractional amount stays fractional in quantity.
    EXPECT_EQ(o["lines"][1]["quantity"], 1.5);

    // Sorting by a key in both directions, and the filter.
    auto mesta = [](const json& aJ) {
        QStringList m;
        for (const json& x : aJ)
            m.append(QString::fromStdString(x["city"].get<std::string>()));
        return m;
    };
    // An explicit --asc sorts the cities A to Z.
    const QStringList vzestupne = mesta(Json(Prikaz({"orders", "--sort", "city", "--asc", "--json"})));
    EXPECT_EQ(vzestupne, (QStringList{"Břeclav", "Kladno", "Mělník", "Písek"}));
    EXPECT_EQ(mesta(Json(Prikaz({"orders", "--sort", "city", "--json"}))),
              (QStringList{"Písek", "Mělník", "Kladno", "Břeclav"}))
        << "a new key starts descending, as a click on a caption";
    // --asc alone sorts ids ascending, so the oldest, 24001, comes first.
    EXPECT_EQ(Json(Prikaz({"orders", "--asc", "--json"}))[0]["id"], 24001);
    // Despite the surrounding spaces and the lower case, the filter still finds just the order
    // from Mělník.
    const json filtr = Json(Prikaz({"orders", "--filter", " mělník ", "--json"}));
    ASSERT_EQ(filtr.size(), 1u);
    EXPECT_EQ(filtr[0]["id"], 24001);

    // Text: one line an order under a caption line.
    const QStringList radky = Prikaz({"orders"}).fVystup.split('\n', Qt::SkipEmptyParts);
    // A caption plus the four orders.
    ASSERT_EQ(radky.size(), 5);
    EXPECT_TRUE(radky[0].startsWith("ID\tČíslo obj.\tVytvořeno\t"));
    // The text form shows the created date as day.month.two-digit year.
    EXPECT_TRUE(radky[1].startsWith("25001\t1025001\t15.01.25\t")) << radky[1].toStdString();
    // The row for 25001 ends with a 1 and the status "fakturovaná".
    EXPECT_TRUE(radky[1].endsWith("\t1\tfakturovaná"));
}

TEST_F(Cli, PassportsOfAnOrderInPrintOrder) {
    PripravObjednavky();
    const tBeh b = Prikaz({"passports", "24001", "--json"});
    ASSERT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    const json j = Json(b);
    // One row per plant (the repeated fir once, the fertiliser none), ordinary rows first.
    EXPECT_EQ(j, json::parse(R"([
        {"name": "Abies concolor", "traceabilityCode": "KV-2025", "origin": "CZ", "harmfulOrganisms": "",
         "protectedZone": false},
        {"name": "Pinus mugo", "traceabilityCode": "CZ-7", "origin": "CZ", "harmfulOrganisms": "Erwinia amylovora",
         "protectedZone": true}])"));
    // Order 24002 holds only the fertiliser, so it has no passports, and its JSON is an empty
    // array.
    EXPECT_EQ(Json(Prikaz({"passports", "24002", "--json"})), json::array());

    const QStringList radky = Prikaz({"passports", "24001"}).fVystup.split('\n', Qt::SkipEmptyParts);
    // A caption plus two rows. The protected-zone row comes last, with its name, traceability
    // code, origin and harmful organisms.
    ASSERT_EQ(radky.size(), 3);
    EXPECT_EQ(radky[2], "Pinus mugo\tCZ-7\tCZ\tErwinia amylovora");
}

TEST_F(Cli, ExportOfOneOrderWritesTheArchiveFileAsTheWindowDoes) {
    PripravObjednavky();
    // Without any display: the program needs none for painting.
    QStringList argumenty{"--app-dir", dir.Cesta(), "export-pdf", "24001"};
    // Runs under BezDispleje's environment, so PDF painting has no screen to use.
    const tBeh b = Spust(argumenty, BezDispleje());
    ASSERT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    const QString soubor = Archiv(2024, 24001);
    // The standard output holds only the written file's path and a newline.
    EXPECT_EQ(b.fVystup, QDir::toNativeSeparators(soubor) + "\n");
    EXPECT_TRUE(b.fChyby.contains(
        RadekProtokolu(QStringLiteral("Export souboru %1 dokončen.").arg(QDir::toNativeSeparators(soubor)))));
    // A "[n/m]" progress line would show as a bracketed pair of numbers.
    EXPECT_FALSE(b.fChyby.contains(QRegularExpression("\\[\\d+/\\d+\\]")))
        << "no progress lines for one order";
    // The extracted text must carry the order number heading, the company and customer line, both
    // plant names and the harmful organism.
    const QString text = TextPdf(soubor);
    EXPECT_TRUE(text.contains("Rostlinolékařské pasy k objednávce číslo 1024001"));
    EXPECT_TRUE(text.contains("Zahradnictví Říčany, Jan Novák"));
    EXPECT_TRUE(text.contains("Abies concolor"));
    EXPECT_TRUE(text.contains("Pinus mugo"));
    EXPECT_TRUE(text.contains("Erwinia amylovora"));

    // An order named on the command line is exported whatever it holds, as F6 does.
    EXPECT_EQ(Prikaz({"export-pdf", "24002", "24002"}).fVystup,
              QDir::toNativeSeparators(Archiv(2024, 24002)) + "\n");
    // Naming 24002 twice above yields a single path. Although it has no passports, its PDF is
    // still written and carries the order heading.
    EXPECT_TRUE(TextPdf(Archiv(2024, 24002)).contains("Rostlinolékařské pasy k objednávce číslo 1024002"));
}

TEST_F(Cli, ExportOfAllOrdersSkipsThoseWithoutPassportsAndDeletedOnes) {
    PripravObjednavky();
    const tBeh b = Prikaz({"export-pdf", "--all"});
    ASSERT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    // The written paths come newest id first: 25001, then 24001.
    EXPECT_EQ(b.fVystup.split('\n', Qt::SkipEmptyParts),
              (QStringList{QDir::toNativeSeparators(Archiv(2025, 25001)),
                           QDir::toNativeSeparators(Archiv(2024, 24001))}));
    // 24002 has no passports and 24003 is deleted, so neither gets a file.
    EXPECT_FALSE(QFileInfo::exists(Archiv(2024, 24002)));
    EXPECT_FALSE(QFileInfo::exists(Archiv(2024, 24003)));
    // Each of the four orders gets a "[i/4] objednávka" progress line on the error output.
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(b.fChyby.contains(QStringLiteral("[%1/4] objednávka ").arg(i)))
            << "a progress line per order";
    EXPECT_TRUE(b.fChyby.contains(RadekProtokolu("Objednávka 24002 nemá žádné pasy, soubor nevznikl.")));
    EXPECT_TRUE(b.fChyby.contains(RadekProtokolu("Objednávka 24003 je smazaná, pasy se neexportují.")));
    // The summary counts 4 orders: 2 files, 1 order without passports and 1 deleted order, which
    // add up to 4, with no errors.
    EXPECT_TRUE(b.fChyby.contains(
        RadekProtokolu("Export pasů do PDF dokončen, objednávek: 4 (souborů: 2, z nich s chybou v pasech 0 a "
                       "jen s upozorněním 0, objednávek bez pasů: 1, smazaných: 1, chyb: 0).")));
    // The PDF for 25001 carries the passport name of product 14.
    EXPECT_TRUE(TextPdf(Archiv(2025, 25001)).contains("Pinus nigra"));

    // Only the orders of a day onwards; the filter narrows as in the orders grid.
    QFile::remove(Archiv(2025, 25001));
    // Both files are removed, so the runs below show which orders they write.
    QFile::remove(Archiv(2024, 24001));
    // --since in day.month.year form without leading zeros keeps only 25001, created on that day,
    // and 24001's file is not written again.
    const tBeh od = Prikaz({"export-pdf", "--all", "--since", "15.1.2025"});
    EXPECT_EQ(od.fKod, 0);
    EXPECT_EQ(od.fVystup, QDir::toNativeSeparators(Archiv(2025, 25001)) + "\n");
    EXPECT_FALSE(QFileInfo::exists(Archiv(2024, 24001)));
    // The year-month-day form is accepted too. A day after the newest order leaves nothing, so the
    // output is empty.
    EXPECT_EQ(Prikaz({"export-pdf", "--all", "--since", "2025-01-16"}).fVystup, "");
    // With --all, --filter narrows the export to the order from Mělník.
    EXPECT_EQ(Prikaz({"export-pdf", "--all", "--filter", "Mělník"}).fVystup,
              QDir::toNativeSeparators(Archiv(2024, 24001)) + "\n");
}

// Two orders the check has something to say about: a fertiliser sold as a plant and a line of a
// product the catalogue does not have; and a pine whose passport is complete.
const char* const kObjednavkyKeKontrole = R"([
  {"id": 31001, "recipientName": "Jan Novák", "created": "2025-03-01 09:30:00", "state": "a",
   "products": [
     {"id": 0, "idProduct": "777", "name": "bonsaj", "number": "0", "amount": 1, "price": 0, "priceWithVat": 990},
     {"id": 0, "idProduct": "5", "name": "hnojivo univerzální - 10 kg", "number": "0", "amount": 1, "price": 0, "priceWithVat": 399}]},
  {"id": 31002, "recipientName": "Eva Černá", "created": "2025-03-02 10:00:00", "state": "a",
   "products": [{"id": 0, "idProduct": "14", "name": "borovice černá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 110}]}
])";

TEST_F(Cli, CheckListsTheFindingsOfEachOrderAndExitsWithOneOnAnError) {
    // The catalogue is needed for product 777 to be found missing from it.
    ASSERT_EQ(Prikaz({"download-products"}).fKod, 0);
    dir.Zapis("Data/" + kSouborDemoObjednavek, kObjednavkyKeKontrole);
    // An empty categories file means the fertiliser is no longer exempt, so its line is checked as
    // a plant and draws name-not-botanical.
    dir.Zapis("Data/KategorieBezPasu.txt", "");
    // Settings without FirmaRegCislo, so each order with passports gets the
    // registration-number-missing error.
    dir.Zapis("Config.ini", "[Main]\r\nTypEshopu=999\r\nJenRody=0\r\nStdKodVysledovatelnosti=KV-2025\r\n");

    // Without a registration number every order with passports has an error; in the order given.
    const tBeh b = Prikaz({"check", "31001", "31002", "--json"});
    // Exit code 1 because at least one finding is an error.
    EXPECT_EQ(b.fKod, 1) << b.fChyby.toStdString();
    const json j = Json(b);
    // Two errors and two warnings; the whole result is printed if the count differs.
    ASSERT_EQ(j.size(), 4u) << j.dump(1);
    EXPECT_EQ(Klice(j[0]), (std::vector<std::string>{"orderId", "severity", "code", "message", "productId"}));
    // Flattens a finding to "order severity code product", writing null when productId is JSON
    // null; the first finding reads "31001 error registration-number-missing null".
    auto nalez = [](const json& n) {
        return QStringLiteral("%1 %2 %3 %4")
            .arg(n["orderId"].get<int>())
            .arg(QString::fromStdString(n["severity"].get<std::string>()),
                 QString::fromStdString(n["code"].get<std::string>()),
                 n["productId"].is_null() ? "null"
                                          : QString::fromStdString(n["productId"].get<std::string>()));
    };
    // Findings follow the order of the ids given. Within an order, the order-level error comes
    // first, then the line warnings in line order: 777 before 5.
    EXPECT_EQ(nalez(j[0]), "31001 error registration-number-missing null");
    EXPECT_EQ(nalez(j[1]), "31001 warning product-not-in-catalogue 777");
    EXPECT_EQ(nalez(j[2]), "31001 warning name-not-botanical 5");
    EXPECT_EQ(nalez(j[3]), "31002 error registration-number-missing null");
    EXPECT_EQ(j[2]["message"], "Název „hnojivo univerzální - 10 kg“ nevypadá jako botanický: nezačíná velkým "
                               "písmenem latinky.");
    // The summary counts 2 checked orders, both with an error.
    EXPECT_TRUE(b.fChyby.contains(
        RadekProtokolu("Kontrola pasů dokončena, objednávek: 2 (s chybou: 2, jen s upozorněním: 0).")))
        << b.fChyby.toStdString();

    // With the number set only warnings remain: exit 0; text one finding a line, --all in grid order.
    dir.Zapis("Config.ini", "[Main]\r\nTypEshopu=999\r\nJenRody=0\r\nStdKodVysledovatelnosti=KV-2025\r\n"
                            "FirmaRegCislo=CZ-12345\r\n");
    const tBeh text = Prikaz({"check", "--all"});
    // With the number set only warnings remain, so the exit code is 0.
    EXPECT_EQ(text.fKod, 0) << text.fChyby.toStdString();
    const QStringList radky = text.fVystup.split('\n', Qt::SkipEmptyParts);
    // A caption plus the two warnings for 31001; 31002 has no findings.
    ASSERT_EQ(radky.size(), 3) << text.fVystup.toStdString();
    EXPECT_EQ(radky[0], "Objednávka\tZávažnost\tKód\tProdukt\tZpráva");
    EXPECT_TRUE(
        radky[1].startsWith("31001\tupozornění\tproduct-not-in-catalogue\t777\tProdukt 777 („bonsaj“)"))
        << radky[1].toStdString();
    EXPECT_TRUE(radky[2].startsWith("31001\tupozornění\tname-not-botanical\t5\tNázev „hnojivo"));
    // 31002 alone gives an empty array.
    EXPECT_EQ(Json(Prikaz({"check", "31002", "--json"})), json::array());
    // --since the day of 31002 keeps only that order. It has no findings, so one newline remains:
    // the caption's.
    EXPECT_EQ(Prikaz({"check", "--all", "--since", "2025-03-02"}).fVystup.count('\n'), 1)
        << "the caption only";

    // An unknown order fails; the others are still checked.
    const tBeh chybi = Prikaz({"check", "99999", "31001"});
    // The unknown id alone makes the exit code 1, though 31001 has only warnings.
    EXPECT_EQ(chybi.fKod, 1);
    EXPECT_TRUE(
        chybi.fChyby.contains(RadekProtokolu("CHYBA! Objednávka 99999 v místní kopii objednávek není.")));
    // A caption plus the two warnings for 31001, so three newlines.
    EXPECT_EQ(chybi.fVystup.count('\n'), 3);

    // The export files the order, says what the check found and keeps its exit code.
    const tBeh pdf = Prikaz({"export-pdf", "31001", "-q"});
    // -q after the command is accepted. The export writes the file and exits 0, since the check
    // found only warnings.
    EXPECT_EQ(pdf.fKod, 0) << pdf.fChyby.toStdString();
    EXPECT_EQ(pdf.fVystup, QDir::toNativeSeparators(Archiv(2025, 31001)) + "\n");
    // Without -q, the check's warning about product 777 appears as a protocol line of the export.
    const tBeh pdf2 = Prikaz({"export-pdf", "31001"});
    EXPECT_TRUE(
        pdf2.fChyby.contains(RadekProtokolu("Objednávka 31001, kontrola pasů – upozornění: Produkt 777 "
                                            "(„bonsaj“) v katalogu není, tento řádek objednávky "
                                            "nedostane pas. Stáhněte produkty znovu (F5).")))
        << pdf2.fChyby.toStdString();
    EXPECT_EQ(pdf2.fKod, 0);
}

TEST_F(Cli, AMissingOrderExitsWithOne) {
    PripravObjednavky();
    const tBeh pasy = Prikaz({"passports", "99999"});
    EXPECT_EQ(pasy.fKod, 1);
    // The closing line carries the program prefix.
    EXPECT_TRUE(pasy.fChyby.contains("fytolist-cli: CHYBA! Objednávka 99999 v místní kopii objednávek není."))
        << pasy.fChyby.toStdString();
    // A failed lookup prints nothing on the standard output.
    EXPECT_TRUE(pasy.fVystup.isEmpty());

    // The other orders are still exported.
    const tBeh pdf = Prikaz({"export-pdf", "99999", "25001"});
    // The exit code is 1 because of 99999, yet 25001 is still exported.
    EXPECT_EQ(pdf.fKod, 1);
    // The export's wording ("v seznamu objednávek") differs from that of passports ("v místní
    // kopii").
    EXPECT_TRUE(pdf.fChyby.contains(RadekProtokolu("CHYBA! Objednávka 99999 v seznamu objednávek není.")));
    // The export summary counts that one error.
    EXPECT_TRUE(pdf.fChyby.contains("chyb: 1)."));
    EXPECT_EQ(pdf.fVystup, QDir::toNativeSeparators(Archiv(2025, 25001)) + "\n");

    // A missing app folder, and a shop type the program does not know.
    const tBeh slozka = Spust({"--app-dir", dir.Soubor("neni"), "orders"});
    // An app folder that does not exist gives exit code 1 and a message about the folder.
    EXPECT_EQ(slozka.fKod, 1);
    EXPECT_TRUE(slozka.fChyby.contains("Složka aplikace")) << slozka.fChyby.toStdString();
    // An unknown shop type gives exit code 1 and a message naming it.
    dir.Zapis("Config.ini", "[Main]\r\nTypEshopu=12345\r\n");
    const tBeh typ = Prikaz({"orders"});
    EXPECT_EQ(typ.fKod, 1);
    EXPECT_TRUE(typ.fChyby.contains("Typ e-shopu 12345")) << typ.fChyby.toStdString();
}

TEST_F(Cli, WrongUseExitsWithTwoAndSaysWhatIsWrong) {
    // Each case gives the arguments, the start of the message after the program prefix, and the
    // help command the "Nápověda:" line names.
    struct tPripad {
        QStringList fArgumenty;
        QString fZprava;
        QString fNapoveda;
    };
    // The cases cover: missing and unknown commands, an option before the command, options a
    // command lacks, bad or missing option values, extra arguments, clashing options, and bad ids
    // or dates. "-5" is read as an option, not as an id.
    const tPripad pripady[] = {
        {{}, "Chybí příkaz.", "fytolist-cli --help"},
        {{"stahni"}, "Neznámý příkaz „stahni“.", "fytolist-cli --help"},
        {{"--json", "products"},
         "Neznámá volba --json (volby příkazu patří za příkaz).",
         "fytolist-cli --help"},
        {{"products", "--sort", "id"}, "Příkaz products nezná volbu --sort.", "fytolist-cli products --help"},
        {{"products", "--passport", "maybe"},
         "Volba --passport má hodnotu yes, no nebo any, ne „maybe“.",
         "fytolist-cli products --help"},
        {{"products", "--filter"}, "Volba --filter vyžaduje hodnotu TEXT.", "fytolist-cli products --help"},
        {{"products", "--json=ano"}, "Volba --json nemá hodnotu.", "fytolist-cli products --help"},
        {{"products", "navic"},
         "Příkaz products má nadbytečný argument „navic“.",
         "fytolist-cli products --help"},
        {{"orders", "--sort", "size"}, "Neznámý klíč řazení „size“", "fytolist-cli orders --help"},
        {{"orders", "--asc", "--desc"},
         "Volby --asc a --desc nelze použít zároveň.",
         "fytolist-cli orders --help"},
        {{"passports"}, "Příkazu passports chybí argument", "fytolist-cli passports --help"},
        {{"passports", "abc"},
         "„abc“ není ID objednávky (kladné celé číslo).",
         "fytolist-cli passports --help"},
        {{"passports", "-5"}, "Příkaz passports nezná volbu -5.", "fytolist-cli passports --help"},
        {{"export-pdf"}, "Zadejte ID objednávek nebo --all.", "fytolist-cli export-pdf --help"},
        {{"export-pdf", "--all", "24001"},
         "Zadejte buď ID objednávek, nebo --all, ne obojí.",
         "fytolist-cli export-pdf --help"},
        {{"export-pdf", "24001", "--since", "2025-01-01"},
         "Volba --since patří k --all.",
         "fytolist-cli export-pdf --help"},
        {{"export-pdf", "--all", "--since", "31.2.2025"},
         "„31.2.2025“ není datum",
         "fytolist-cli export-pdf --help"},
        {{"export-pdf", "24001", "0"}, "„0“ není ID objednávky", "fytolist-cli export-pdf --help"},
        {{"check"}, "Zadejte ID objednávek nebo --all.", "fytolist-cli check --help"},
        {{"check", "--all", "24001"},
         "Zadejte buď ID objednávek, nebo --all, ne obojí.",
         "fytolist-cli check --help"},
        {{"check", "24001", "--filter", "x"}, "Volba --filter patří k --all.", "fytolist-cli check --help"},
    };
    for (const tPripad& p : pripady) {
        const tBeh b = Prikaz(p.fArgumenty);
        const std::string popis = p.fArgumenty.join(' ').toStdString() + " -> " + b.fChyby.toStdString();
        // Every wrong use exits with 2, puts the message at the very start of the error output,
        // ends the help line with a newline and prints nothing on the standard output.
        EXPECT_EQ(b.fKod, 2) << popis;
        EXPECT_TRUE(b.fChyby.startsWith("fytolist-cli: " + p.fZprava)) << popis;
        EXPECT_TRUE(b.fChyby.contains("Nápověda: " + p.fNapoveda + "\n")) << popis;
        EXPECT_TRUE(b.fVystup.isEmpty()) << popis;
    }
    // Checked after all the cases: no archive folder and no catalogue exist, so none of them ran
    // its command.
    EXPECT_FALSE(dir.Existuje("Data/Pasy")) << "a wrong use does nothing";
    EXPECT_FALSE(dir.Existuje("Data/" + kSouborDemoProduktu));
}

TEST_F(Cli, HelpOverallAndForEachCommand) {
    const tBeh celkova = Prikaz({"--help"});
    EXPECT_EQ(celkova.fKod, 0);
    // The overall help lists every command, the --app-dir option and the exit-code line.
    for (const char* text : {"Použití:", "Příkazy:", "download-products", "download-orders", "products",
                             "orders", "passports", "export-pdf", "check", "print", "printers",
                             "--app-dir SLOŽKA", "Návratové kódy: 0 úspěch, 1 chyba"})
        EXPECT_TRUE(celkova.fVystup.contains(QString::fromUtf8(text))) << text;

    // The texts each command's help must hold. For check this includes every finding code, two of
    // them with their severity.
    const std::pair<QString, QStringList> prikazy[] = {
        {"download-products", {}},
        {"download-orders", {}},
        {"products", {"--filter TEXT", "--passport yes|no|any", "--json"}},
        {"orders", {"--filter TEXT", "--sort KLÍČ", "--asc", "--desc", "--json", "created"}},
        {"passports", {"ID_OBJEDNÁVKY", "--json"}},
        {"export-pdf", {"ID_OBJEDNÁVKY...", "--all", "--since DATUM", "--filter TEXT"}},
        {"check",
         {"ID_OBJEDNÁVKY...", "--all", "--since DATUM", "--filter TEXT", "--json",
          "registration-number-missing (chyba)", "registration-number-format (upozornění)",
          "product-not-in-catalogue", "name-not-botanical", "traceability-code-missing", "origin-missing"}},
        {"test-connection", {"--json"}},
        {"print", {"ID_OBJEDNÁVKY...", "--all", "--printer NÁZEV", "--copies N", "--since DATUM"}},
        {"printers", {"--json"}},
    };
    for (const auto& [prikaz, texty] : prikazy) {
        // Both "command --help" and "-h command" must print that command's help and exit 0.
        for (const QStringList& argumenty : {QStringList{prikaz, "--help"}, QStringList{"-h", prikaz}}) {
            const tBeh b = Prikaz(argumenty);
            EXPECT_EQ(b.fKod, 0);
            EXPECT_TRUE(b.fVystup.startsWith("Použití:\n  fytolist-cli [společné volby] " + prikaz))
                << b.fVystup.toStdString();
            for (const QString& t : texty)
                EXPECT_TRUE(b.fVystup.contains(t)) << prikaz.toStdString() << ": " << t.toStdString();
        }
    }
}

TEST_F(Cli, TestConnectionAnswersByExitCodeAndAsJson) {
    // The data files as they were before, to show at the end that no run wrote any.
    const QStringList data = QDir(dir.Soubor("Data")).entryList(QDir::Files);
    const tBeh demo = Prikaz({"test-connection"});
    EXPECT_EQ(demo.fKod, 0);
    // The demo shop has nothing to test: exit 0, one message, and JSON with shopType 999 and no
    // checks.
    EXPECT_EQ(demo.fVystup, "DEMO - ukázkový e-shop pracuje bez připojení k e-shopu, není co zkoušet.\n");
    EXPECT_EQ(Json(Prikaz({"test-connection", "--json"})), json::parse(R"({"shopType": 999, "checks": []})"));

    tTestHttpServer server;
    tTestHttpOdpoved feed;
    feed.fTelo =
        "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID></SHOPITEM><SHOPITEM><ITEM_ID>2</ITEM_ID></SHOPITEM></SHOP>";
    server.Nastav("/feed.xml", feed);
    tTestHttpOdpoved objednavky;
    objednavky.fTelo = R"({"success": true, "params": {"orderList": [{"id_order": 7}]}})";
    server.Nastav("/export.json", objednavky);
    // Rewrites Config.ini with shop type 0, the feed URL and the given orders path on the test
    // server.
    auto nastav = [&](const QString& aObjednavky) {
        dir.Zapis("Config.ini",
                  QStringLiteral("[Main]\r\nTypEshopu=0\r\nProduktyUrl=%1\r\nObjednavkyUrl=%2\r\n")
                      .arg(server.Url("/feed.xml"), server.Url(aObjednavky))
                      .toUtf8());
    };
    nastav("/export.json");
    const tBeh dobre = Prikaz({"test-connection", "--json"});
    EXPECT_EQ(dobre.fKod, 0) << dobre.fChyby.toStdString();
    // Both checks pass, with counts 2 and 1 matching the served feed and orders.
    EXPECT_EQ(Json(dobre), json::parse(R"({"shopType": 0, "checks": [
        {"what": "products", "ok": true, "message": "Feed produktů odpovídá: formát Heureka, 2 položky.", "count": 2},
        {"what": "orders", "ok": true,
         "message": "Export objednávek odpovídá: JSON eshop-rychle.cz, 1 objednávka.", "count": 1}]})"));

    // The server has no answer set for this path and replies 404, so the orders check fails while
    // the products check still passes.
    nastav("/chybi.json");
    const tBeh spatne = Prikaz({"test-connection"});
    EXPECT_EQ(spatne.fKod, 1);
    // Text form: the status word padded to a column, then the part's name and message, with exit
    // code 1.
    EXPECT_EQ(spatne.fVystup, "OK     Produkty: Feed produktů odpovídá: formát Heureka, 2 položky.\n"
                              "CHYBA  Objednávky: Server odpověděl chybou 404 Not Found.\n");
    const json j = Json(Prikaz({"test-connection", "--json"}));
    // A failed check has a null count in the JSON.
    EXPECT_EQ(j["checks"][1], json::parse(R"({"what": "orders", "ok": false,
        "message": "Server odpověděl chybou 404 Not Found.", "count": null})"));

    dir.Zapis("Config.ini", "[Main]\r\nTypEshopu=77\r\n");
    const tBeh neznamy = Prikaz({"test-connection", "--json"});
    // An unknown type 77 gives exit code 1, but the JSON is still printed, with shopType 77 and no
    // checks, and a CHYBA line goes to the error output.
    EXPECT_EQ(neznamy.fKod, 1);
    EXPECT_EQ(Json(neznamy), json::parse(R"({"shopType": 77, "checks": []})"));
    EXPECT_TRUE(neznamy.fChyby.contains("CHYBA! Typ e-shopu 77 program nezná"))
        << neznamy.fChyby.toStdString();
    EXPECT_EQ(QDir(dir.Soubor("Data")).entryList(QDir::Files), data) << "nothing is written";
}

TEST_F(Cli, NeedsNoDisplayAndWidgetsOnlyComeWithPrinting) {
    // Qt's printer support brings the Widgets library along; nothing else may.
    QProcess ldd;
    // ldd lists the binary's shared libraries. The library checks run only when ldd succeeds.
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(FYTO_CLI)});
    if (ldd.waitForFinished(30000) && ldd.exitCode() == 0) {
        const QString knihovny = QString::fromUtf8(ldd.readAllStandardOutput());
        EXPECT_TRUE(knihovny.contains("libQt6Gui")) << knihovny.toStdString();
        // Gui must be linked. Widgets may appear only together with PrintSupport, and PrintSupport
        // only together with Widgets.
        EXPECT_EQ(knihovny.contains("libQt6Widgets"), knihovny.contains("libQt6PrintSupport"))
            << knihovny.toStdString();
    }
    // The printers are listed without any display; with no print server to ask, none.
    QProcessEnvironment env = BezDispleje();
    // CUPS_SERVER points at a socket path inside the test folder that does not exist, so the CUPS
    // client reaches no print server.
    env.insert("CUPS_SERVER", dir.Soubor("zadny-server.sock"));
    const tBeh b = Spust({"printers"}, env);
    EXPECT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    // Exit code 0 and only the caption line, with no printers.
    EXPECT_EQ(b.fVystup, "Tiskárna\tVýchozí\n");
}

TEST_F(Cli, UnreadableSettingsEndEveryCommandWithOne) {
    // A folder of that name: it exists and cannot be read, like a locked or forbidden file.
    ASSERT_TRUE(QFile::remove(dir.Soubor("Config.ini")));
    // The file is removed and Config.ini/uvnitr created, so Config.ini exists but is a folder.
    ASSERT_TRUE(QDir().mkpath(dir.Soubor("Config.ini/uvnitr")));
    const QString chyba = "fytolist-cli: CHYBA! Nastavení nelze načíst. Soubor " +
                          QDir::toNativeSeparators(dir.Soubor("Config.ini")) + " nelze otevřít";
    // Four commands of different kinds must each end with exit code 1, the same open error, and
    // nothing on the standard output.
    for (const QStringList& prikaz : {QStringList{"orders"}, QStringList{"download-products"},
                                      QStringList{"export-pdf", "--all"}, QStringList{"test-connection"}}) {
        const tBeh b = Prikaz(prikaz);
        EXPECT_EQ(b.fKod, 1) << prikaz.join(' ').toStdString();
        EXPECT_TRUE(b.fChyby.contains(chyba)) << b.fChyby.toStdString();
        EXPECT_TRUE(b.fVystup.isEmpty());
    }
    // The folder and its content are left as they were.
    EXPECT_EQ(QDir(dir.Soubor("Config.ini")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"uvnitr"});
    EXPECT_FALSE(dir.Existuje("Data/" + kSouborDemoProduktu)) << "nothing was done on the defaults";
}

TEST_F(Cli, ExportOfAllOrdersSkipsOrdersWithoutAReadableId) {
    // Downloads the catalogue first, so the orders' lines can be matched.
    ASSERT_EQ(Prikaz({"download-products"}).fKod, 0);
    // A record whose id cannot be read (-1): every such order would share obj--1.pdf.
    dir.Zapis("Data/" + kSouborDemoObjednavek, R"([
  {"id": "x", "recipientName": "Jan Novák", "created": "2024-05-02 09:30:00", "state": "a",
   "products": [{"id": 0, "idProduct": "7", "name": "borovice kleč", "number": "0", "amount": 1, "price": 0, "priceWithVat": 45}]},
  {"id": 25001, "recipientName": "Anna Mladá", "created": "2025-01-15 00:00:00", "state": "a",
   "products": [{"id": 0, "idProduct": "14", "name": "borovice černá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 110}]}
])");
    const tBeh b = Prikaz({"export-pdf", "--all"});
    // The record with id "x" is read as -1 and skipped. The export still exits 0 and writes only
    // the file for 25001.
    EXPECT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    EXPECT_EQ(b.fVystup, QDir::toNativeSeparators(Archiv(2025, 25001)) + "\n");
    // One protocol line names the skipped id -1.
    EXPECT_EQ(b.fChyby.count("Objednávka s neplatným ID -1 se přeskakuje, soubor nevznikl."), 1)
        << b.fChyby.toStdString();
    // This summary also names the invalid-id count, 1, beside the 2 orders and 1 file.
    EXPECT_TRUE(b.fChyby.contains(RadekProtokolu(
        "Export pasů do PDF dokončen, objednávek: 2 (souborů: 1, z nich s chybou v pasech 0 a "
        "jen s upozorněním 0, objednávek bez pasů: 0, smazaných: 0, s neplatným ID: 1, chyb: 0).")))
        << b.fChyby.toStdString();
    // No obj--1.pdf exists under 2024, the skipped record's creation year.
    EXPECT_FALSE(QFileInfo::exists(Archiv(2024, -1)));
}

} // namespace
