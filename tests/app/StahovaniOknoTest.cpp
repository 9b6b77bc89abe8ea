// Downloads from the main window against a loopback server: they run on a worker while the
// window goes on working, show their progress, can be cancelled, and show how they ended.
#include "OknoTestUtil.h"
#include "connectors/HttpUtil.h"
#include "connectors/Registrace.h"
#include "core/Uloha.h"
#include "support/http/TestHttpServer.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QByteArray kStaryFeed =
    "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCTNAME>Buk lesní</PRODUCTNAME></SHOPITEM>"
    "<SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCTNAME>Javor mléč</PRODUCTNAME></SHOPITEM></SHOP>";
const QByteArray kNovyFeed =
    "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCTNAME>Buk lesní</PRODUCTNAME></SHOPITEM>"
    "<SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCTNAME>Javor mléč</PRODUCTNAME></SHOPITEM>"
    "<SHOPITEM><ITEM_ID>3</ITEM_ID><PRODUCTNAME>Lípa srdčitá</PRODUCTNAME></SHOPITEM></SHOP>";
const QByteArray kStareObjednavky = R"({"success": true, "params": {"orderList": [{"id_order": 7}]}})";
const QByteArray kNoveObjednavky =
    R"({"success": true, "params": {"orderList": [{"id_order": 7}, {"id_order": 8}, {"id_order": 9}]}})";

// What one download of the window works with: its action, its address and local copy, and
// what the grid shows of the old and the new copy.
struct tDruhStahovani {
    const char* fNazev;
    QAction* TMainForm::*fAkce;
    const char* fCesta;
    const char* fSoubor;
    QByteArray fStary;
    QByteArray fNovy;
    int fStarych;          // rows of the old copy (the new one has 3)
    const char* fNacitani; // the first line of the load that follows a download
    qsizetype (*fRadku)(const TMainForm&);
};

const tDruhStahovani kDruhy[] = {
    {"Produkty", &TMainForm::aStahnoutProdukty, "/feed.xml", "Data/Produkty.xml", kStaryFeed, kNovyFeed, 2,
     "Začíná načítání produktů...", [](const TMainForm& w) { return w.fProduktyVybrane.size(); }},
    {"Objednavky", &TMainForm::aObjednavkyAktualizovat, "/export.json", "Data/Objednavky.json",
     kStareObjednavky, kNoveObjednavky, 1, "Začíná načítání objednávek...",
     [](const TMainForm& w) { return w.fObjednavkyVybrane.size(); }},
};

void PrintTo(const tDruhStahovani& aDruh, std::ostream* aOs) {
    *aOs << aDruh.fNazev;
}

tTestHttpOdpoved Odpoved(const QByteArray& aTelo, int aZpozdeniMs = 0) {
    tTestHttpOdpoved o;
    o.fTelo = aTelo;
    o.fZpozdeniMs = aZpozdeniMs;
    return o;
}

// The protocol's lines without their time.
QStringList Radky(const TMainForm& w) {
    static const QRegularExpression cas(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d  "));
    QStringList radky = w.eProtokol->toPlainText().split(u'\n');
    for (QString& r : radky)
        r.remove(cas);
    return radky;
}

// The colour a protocol line is painted in (an invalid colour: the view's own).
QColor BarvaRadku(const TMainForm& w, int aRadek) {
    const QTextBlock b = w.eProtokol->document()->findBlockByNumber(aRadek);
    const QTextCharFormat f = b.begin().fragment().charFormat();
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor();
}

QStringList SouboryDat(const tTestDir& aDir) {
    return QDir(aDir.Soubor("Data")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

class StahovaniOkna : public ::testing::TestWithParam<tDruhStahovani> {
protected:
    tTestHttpServer server;
    tTestoveOkno t{QStringLiteral("[Main]\nTypEshopu=0\nProduktyUrl=%1\nObjednavkyUrl=%2\n")
                       .arg(server.Url("/feed.xml"), server.Url("/export.json"))
                       .toUtf8()};
    tHttpLimity fPuvodniLimity = tHttpKlient::VychoziLimity();

    void SetUp() override {
        RegistrujEshopy(t.registr);
        for (const tDruhStahovani& d : kDruhy)
            t.dir.Zapis(d.fSoubor, d.fStary);
    }
    void TearDown() override { tHttpKlient::NastavVychoziLimity(fPuvodniLimity); }

    const tDruhStahovani& Druh() const { return GetParam(); }
    TMainForm& Ukaz() {
        TMainForm& w = t.Ukaz();
        w.aObjednavkyNacistZeZalohy->trigger();
        EXPECT_EQ(Druh().fRadku(w), Druh().fStarych);
        return w;
    }
    void Spust(TMainForm& w) {
        (w.*Druh().fAkce)->trigger();
        ASSERT_TRUE(w.StahovaniBezi());
    }
};

TEST_P(StahovaniOkna, RunsOnAWorkerWithClashingActionsOffThenLoadsTheNewCopy) {
    server.Nastav(Druh().fCesta, Odpoved(Druh().fNovy, 300));
    TMainForm& w = Ukaz();
    w.OznacObjednavku(7);
    const QList<int> vysky = w.Splitter1->sizes();
    Spust(w);

    EXPECT_TRUE(w.pStahovani->isVisible());
    EXPECT_TRUE(w.btZrusitStahovani->isEnabled());
    for (QAction* a :
         {w.aStahnoutProdukty, w.aObjednavkyAktualizovat, w.aObjednavkyNacistZeZalohy, w.aNastaveni})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // Reading and printing what is loaded goes on.
    for (QAction* a : {w.aVytisknoutPasy, w.aExportPasuDoPdf, w.aProduktyVlastnosti, w.aKategorieBezPasu})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    (w.*Druh().fAkce)->trigger(); // disabled: no second download
    EXPECT_EQ(Druh().fRadku(w), Druh().fStarych) << "the old copy stays until the end";

    ASSERT_TRUE(PockejNaStahovani(w));
    EXPECT_FALSE(w.pStahovani->isVisible());
    EXPECT_EQ(w.Splitter1->sizes(), vysky) << "the room the progress row took is given back";
    for (QAction* a :
         {w.aStahnoutProdukty, w.aObjednavkyAktualizovat, w.aObjednavkyNacistZeZalohy, w.aNastaveni})
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_EQ(t.dir.Precti(Druh().fSoubor), Druh().fNovy);
    EXPECT_EQ(Druh().fRadku(w), 3);
    EXPECT_EQ(w.DejIdOznaceneObjednavky(), 7);
    const QStringList radky = Radky(w);
    ASSERT_GE(radky.size(), 4);
    EXPECT_EQ(radky.mid(radky.size() - 4, 2),
              (QStringList{QStringLiteral("Začíná stahování souboru %1...").arg(server.Url(Druh().fCesta)),
                           QStringLiteral("- stahování dokončeno (0 kB)")}));
    EXPECT_EQ(radky[radky.size() - 2], QString::fromUtf8(Druh().fNacitani));
    EXPECT_EQ(radky.last(), QStringLiteral("- hotovo (počet položek: 3)"));
}

TEST_P(StahovaniOkna, ADeadServerEndsInARedErrorLineWhileTheWindowGoesOn) {
    // Accepts the connection and says nothing for longer than the test's stall limit.
    server.Nastav(Druh().fCesta, Odpoved(Druh().fNovy, 60000));
    tHttpLimity limity = fPuvodniLimity;
    limity.fSpojeniMs = 2000;
    limity.fZastaveniMs = 1500;
    tHttpKlient::NastavVychoziLimity(limity);
    TMainForm& w = Ukaz();
    const int radkuPred = int(Radky(w).size());
    int tiku = 0;
    QTimer casovac;
    QObject::connect(&casovac, &QTimer::timeout, [&] { ++tiku; });
    casovac.start(10);
    Spust(w);

    // The grids filter while the worker waits.
    w.eProduktyFiltr->setText(QStringLiteral("Javor"));
    EXPECT_EQ(w.fProduktyVybrane, (tProduktyVybrane{"2"}));
    ASSERT_TRUE(PockejNaStahovani(w));
    EXPECT_GT(tiku, 20) << "the event loop ran during the download";
    w.eProduktyFiltr->clear();

    // The start line, the red CHYBA line naming the address, then the local copy loaded as it is.
    const QStringList radky = Radky(w);
    ASSERT_EQ(radky.size(), radkuPred + 4) << radky.join(u'\n').toStdString();
    EXPECT_EQ(radky[radkuPred],
              QStringLiteral("Začíná stahování souboru %1...").arg(server.Url(Druh().fCesta)));
    const QString chyba = radky[radkuPred + 1];
    EXPECT_TRUE(chyba.startsWith(QStringLiteral("CHYBA! "))) << chyba.toStdString();
    EXPECT_TRUE(chyba.contains(server.Url(Druh().fCesta))) << chyba.toStdString();
    EXPECT_EQ(radky[radkuPred + 2], QString::fromUtf8(Druh().fNacitani));
    EXPECT_EQ(radky.last(), QStringLiteral("- hotovo (počet položek: %1)").arg(Druh().fStarych));
    EXPECT_EQ(BarvaRadku(w, radkuPred + 1), QColor(0xc0, 0x28, 0x2d));
    EXPECT_FALSE(BarvaRadku(w, radkuPred).isValid());
    EXPECT_FALSE(BarvaRadku(w, radkuPred + 2).isValid());
    // The copy is as it was, and so are the grids.
    EXPECT_EQ(t.dir.Precti(Druh().fSoubor), Druh().fStary);
    EXPECT_EQ(Druh().fRadku(w), Druh().fStarych);
    EXPECT_TRUE((w.*Druh().fAkce)->isEnabled());
}

TEST_P(StahovaniOkna, CancelStopsAtOnceAndKeepsTheLocalCopyByteForByte) {
    // Half of the body, then silence: the progress shows the bytes of the announced length.
    tTestHttpOdpoved o = Odpoved(QByteArray(200000, 'x'));
    o.fZastaveniUprostredTelaMs = 60000;
    server.Nastav(Druh().fCesta, o);
    TMainForm& w = Ukaz();
    const QStringList soubory = SouboryDat(t.dir);
    const int radkuPred = int(Radky(w).size());
    Spust(w);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.eStahovaniPopis->text() == QStringLiteral("100 kB z 200 kB"); }, 10000))
        << w.eStahovaniPopis->text().toStdString();
    EXPECT_EQ(w.eStahovaniPrubeh->value(), w.eStahovaniPrubeh->maximum() / 2);
    Snimek(w, (std::string("stahovani-") + Druh().fNazev).c_str()); // painting goes on meanwhile
    QTest::mouseClick(w.btZrusitStahovani, Qt::LeftButton);
    EXPECT_FALSE(w.btZrusitStahovani->isEnabled());
    ASSERT_TRUE(PockejNaStahovani(w, 5000)) << "a cancel ends the transfer within moments";

    const QStringList radky = Radky(w);
    EXPECT_EQ(radky.mid(radkuPred),
              (QStringList{QStringLiteral("Začíná stahování souboru %1...").arg(server.Url(Druh().fCesta)),
                           QStringLiteral("Stahování bylo zrušeno.")}));
    EXPECT_EQ(t.dir.Precti(Druh().fSoubor), Druh().fStary);
    EXPECT_EQ(SouboryDat(t.dir), soubory) << "no partial or temporary file is left";
    EXPECT_EQ(Druh().fRadku(w), Druh().fStarych);
    EXPECT_FALSE(w.pStahovani->isVisible());
}

// A dialog over the window (an order's preview, a batch of passports) may hold views into the
// shop objects: the new copy is loaded only once it is closed.
TEST_P(StahovaniOkna, TheLoadWaitsForADialogOpenOverTheWindow) {
    server.Nastav(Druh().fCesta, Odpoved(Druh().fNovy));
    TMainForm& w = Ukaz();
    Spust(w);
    QDialog dialog(&w);
    dialog.open();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Radky(w).last().startsWith(QStringLiteral("- stahování dokončeno")); }, 10000));
    QTest::qWait(500); // the worker has ended, the load waits
    EXPECT_TRUE(w.StahovaniBezi());
    EXPECT_FALSE(w.pStahovani->isVisible());
    EXPECT_FALSE(w.aStahnoutProdukty->isEnabled());
    EXPECT_EQ(Druh().fRadku(w), Druh().fStarych);
    EXPECT_EQ(t.dir.Precti(Druh().fSoubor), Druh().fNovy);

    dialog.accept();
    ASSERT_TRUE(PockejNaStahovani(w));
    EXPECT_EQ(Druh().fRadku(w), 3);
    EXPECT_TRUE(w.aStahnoutProdukty->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Okno, StahovaniOkna, ::testing::ValuesIn(kDruhy),
                         [](const auto& aInfo) { return std::string(aInfo.param.fNazev); });

// Closing the window, or the program ending without closing it, while a download waits on a
// silent server: the download is cancelled and its worker waited for, not the server's time-out.
TEST(StahovaniOknaKonec, ClosingOrQuittingDuringADownloadCancelsAndWaitsForTheWorker) {
    for (const bool zavrit : {true, false}) {
        SCOPED_TRACE(zavrit ? "close" : "quit");
        tTestHttpServer server;
        server.Nastav("/feed.xml", Odpoved(kNovyFeed, 60000));
        tTestoveOkno t(
            QStringLiteral("[Main]\nTypEshopu=0\nProduktyUrl=%1\n").arg(server.Url("/feed.xml")).toUtf8());
        RegistrujEshopy(t.registr);
        t.dir.Zapis("Data/Produkty.xml", kStaryFeed);
        TMainForm& w = t.Ukaz();
        w.aStahnoutProdukty->trigger();
        ASSERT_TRUE(w.StahovaniBezi());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !server.Pozadavky().empty(); }, 5000));

        QElapsedTimer cas;
        cas.start();
        if (zavrit) {
            EXPECT_TRUE(w.close());
            // What the worker wrote last still comes; nothing is loaded into the closed window.
            QTest::qWait(50);
            EXPECT_EQ(Radky(w).last(), QStringLiteral("Stahování bylo zrušeno."));
        }
        t.okno.reset();
        // The default stall limit is a minute: far less means the download was cancelled.
        EXPECT_LT(cas.elapsed(), 15000);
        EXPECT_EQ(t.dir.Precti("Data/Produkty.xml"), kStaryFeed);
        QCoreApplication::processEvents(); // deliveries to the gone window are dropped
    }
}

TEST(StahovaniOknaProtokol, ErrorLinesAreRedWarningsAmberAndTheLinesAfterThemPlain) {
    tTestoveOkno t;
    TMainForm& w = t.Ukaz();
    w.eProtokol->clear();
    const QColor cervena(0xc0, 0x28, 0x2d), jantarova(0x9a, 0x67, 0x00), vlastni;
    const std::pair<QString, QColor> radky[] = {
        {QStringLiteral("Začíná stahování souboru http://x/feed.xml..."), vlastni},
        {QStringLiteral("CHYBA! Stahování z adresy http://x/feed.xml se nepodařilo."), cervena},
        {QStringLiteral("Začíná načítání produktů..."), vlastni},
        {QString(), vlastni},
        {QStringLiteral("UPOZORNĚNÍ! Objednávku 12 se nepodařilo stáhnout."), jantarova},
        {QStringLiteral("CHYBA!"), cervena},
        {QStringLiteral("- hotovo (počet položek: 0)"), vlastni}};
    QStringList texty;
    for (const auto& [text, barva] : radky) {
        w.ZapisDoProtokolu(text);
        texty.append(text);
    }
    EXPECT_EQ(Radky(w), texty) << "the texts stay as written";
    for (int i = 0; i < int(std::size(radky)); ++i)
        EXPECT_EQ(BarvaRadku(w, i), radky[i].second) << i;
}

} // namespace
