// Setting up a shop: the fields of the chosen shop type and the first start that leads there.
#include "OknoTestUtil.h"
#include "app/Main.h"
#include "app/Nastaveni.h"
#include "config/ConfigUtil.h"
#include "connectors/Registrace.h"
#include "support/http/TestHttpServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>

namespace {

// Opens the settings through the main window's action and reports whether the dialog appeared.
bool OtevriNastaveni(TMainForm& w, const std::function<void(TNastaveniForm&)>& aAkce) {
    return PriOtevreni<TNastaveniForm>([&] { w.aNastaveni->trigger(); }, aAkce);
}

// Picks the entry whose item data is the shop type id. A failed ASSERT only returns from this
// helper, so the caller goes on.
void VyberTyp(TNastaveniForm& d, int aId) {
    const int i = d.eTypEshopu->findData(aId);
    ASSERT_GE(i, 0) << aId;
    d.eTypEshopu->setCurrentIndex(i);
}

// The shop settings by object name, in the order of the table below.
const QStringList kPole = {"eApiServer",
                           "eApiKey",
                           "eUsername",
                           "ePassword",
                           "eProduktyUrl",
                           "eObjednavkyUrl",
                           "ePocetObjednavek",
                           "eStahovatPocetDni",
                           "ePriAktualizaciObjednavekMazatCache",
                           "eParametrLatinskyNazev",
                           "eUpravitKodyZboziDleHeureky"};

// One character per field of kPole, '1' enabled and '0' disabled; only the two addresses enabled
// gives "00001100000". A missing field, or a buddy caption whose enabled state differs from its
// field's, returns a text naming that field, so the comparison fails.
QString Povolena(TNastaveniForm& d) {
    QString s;
    for (const QString& jmeno : kPole) {
        auto* pole = d.findChild<QWidget*>(jmeno);
        if (!pole)
            return QStringLiteral("chybí ") + jmeno;
        s += pole->isEnabled() ? u'1' : u'0';
        // A field's caption greys out with it.
        for (QLabel* l : d.findChildren<QLabel*>())
            if (l->buddy() == pole && l->isEnabled() != pole->isEnabled())
                return QStringLiteral("popisek ") + jmeno;
    }
    return s;
}

TEST(NastaveniEshopu, EnablesOnlyTheFieldsTheShopTypeUses) {
    // Type 999 is the demo shop, the last row of the table below.
    tTestoveOkno t("[Main]\nTypEshopu=999\n");
    RegistrujEshopy(t.registr);
    TMainForm& w = t.Ukaz();
    // Server, key, user, password, products, orders, count, days, cache, parameter, codes.
    const std::pair<int, const char*> tabulka[] = {
        {0, "00001100000"},   // eshop-rychle.cz: the two addresses
        {1, "11110010100"},   // webareal.cz: the API account, the number of orders, the cache
        {2, "00001101011"},   // Shoptet: the addresses, the days back, the parameter, the codes
        {999, "00000000000"}, // demo: nothing
    };
    ASSERT_TRUE(OtevriNastaveni(w, [&](TNastaveniForm& d) {
        EXPECT_EQ(Povolena(d), "00000000000") << "opens on the configured demo shop";
        for (auto [id, ocekavane] : tabulka) {
            VyberTyp(d, id);
            EXPECT_EQ(Povolena(d), QLatin1String(ocekavane)) << id;
        }
        // Greyed-out values are kept and saved as they are.
        VyberTyp(d, 1);
        d.eApiServer->setText("https://api.example.cz");
        d.ePassword->setText("heslo");
        VyberTyp(d, 2);
        d.eProduktyUrl->setText("https://shop.example.cz/feed.xml");
        VyberTyp(d, 0);
        EXPECT_EQ(d.eApiServer->text(), "https://api.example.cz");
        d.btOk->click();
    }));
    // The saved type is 0, yet the values typed under types 1 and 2 are saved as well.
    EXPECT_EQ(t.config.TypEshopu, 0);
    EXPECT_EQ(t.config.ApiServer, "https://api.example.cz");
    EXPECT_EQ(t.config.Password, "heslo");
    EXPECT_EQ(t.config.ProduktyUrl, "https://shop.example.cz/feed.xml");
    // Reopened on the saved type, with its fields.
    ASSERT_TRUE(OtevriNastaveni(w, [&](TNastaveniForm& d) {
        EXPECT_EQ(Povolena(d), "00001100000");
        d.btStorno->click();
    }));
}

TEST(NastaveniEshopu, AnUnknownShopTypeLeavesEveryFieldOpen) {
    // No entry has the id 77, so the combo has no current item (-1) and every field stays enabled.
    tTestoveOkno t("[Main]\nTypEshopu=77\n");
    RegistrujEshopy(t.registr);
    tStubEshop stub("Bez popisu údajů", NaplnUkazkoveProdukty, NaplnUkazkoveObjednavky);
    t.registr.Registruj(5, &stub);
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [&](TNastaveniForm& d) {
        EXPECT_EQ(d.eTypEshopu->currentIndex(), -1);
        EXPECT_EQ(Povolena(d), "11111111111");
        VyberTyp(d, 999);
        EXPECT_EQ(Povolena(d), "00000000000");
        VyberTyp(d, 5); // a type that does not say which settings it reads
        EXPECT_EQ(Povolena(d), "11111111111");
        d.btStorno->click();
    }));
}

// Each protocol line begins with a 14-character time, which is cut off so lines compare by their
// text.
QStringList RadkyProtokolu(const TMainForm& w) {
    QStringList radky = w.eProtokol->toPlainText().split(u'\n');
    for (QString& r : radky)
        r = r.mid(14); // without the time
    return radky;
}

TEST(PrvniSpusteni, WelcomesWritesNothingAndLeadsToTheSettings) {
    tTestoveOkno t;
    RegistrujEshopy(t.registr);
    TMainForm& w = t.Ukaz();
    const QStringList radky = RadkyProtokolu(w);
    ASSERT_GE(radky.size(), 3);
    EXPECT_EQ(radky[0], "Vítejte v programu Fytolist!");
    EXPECT_TRUE(radky[1].startsWith("Začněte nastavením e-shopu: tlačítko „Nastavení“"))
        << radky[1].toStdString();
    EXPECT_TRUE(radky[2].contains("„DEMO - ukázkový e-shop“")) << radky[2].toStdString();
    EXPECT_EQ(t.config.TypEshopu, 0); // the defaults of a missing Config.ini
    EXPECT_EQ(t.config.PocetObjednavek, 100);
    // The title names the default type 0.
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (eshop-rychle.cz)");

    // The first-start highlight: a dynamic property, text beside the icon and a width beyond the
    // 25 px of the icon-only button.
    EXPECT_TRUE(w.btNastaveni->property("zvyrazneno").toBool());
    EXPECT_EQ(w.btNastaveni->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_GT(w.btNastaveni->width(), 25);

    // Cancelling keeps it so; nothing is written.
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) { d.btStorno->click(); }));
    EXPECT_TRUE(w.btNastaveni->property("zvyrazneno").toBool());
    EXPECT_FALSE(t.dir.Existuje("Config.ini"));
    EXPECT_FALSE(t.dir.Existuje("Data"));

    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        VyberTyp(d, 999);
        d.btOk->click();
    }));
    EXPECT_FALSE(w.btNastaveni->property("zvyrazneno").toBool());
    EXPECT_EQ(w.btNastaveni->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(w.btNastaveni->width(), 25);
    EXPECT_TRUE(t.dir.Existuje("Config.ini"));
    EXPECT_TRUE(t.dir.Existuje("Data")) << "the demo shop can download now";
    EXPECT_TRUE(t.config.MaNastaveni());
}

TEST(PrvniSpusteni, ClosingUntouchedLeavesTheFolderEmpty) {
    tTestoveOkno t;
    RegistrujEshopy(t.registr);
    TMainForm& w = t.Ukaz();
    w.close();
    // Destroying the window runs whatever it does on destruction before the folder is checked.
    t.okno.reset();
    EXPECT_FALSE(t.dir.Existuje("Config.ini"));
    EXPECT_FALSE(t.dir.Existuje("Data"));
}

TEST(PrvniSpusteni, OnlyColumnWidthsAreNoSettings) {
    // Column widths saved before the settings were ever confirmed: still a first start.
    for (auto [ini, prvni] :
         {std::pair{"[cfg_0]\nPocet=1\nSirka_0=50\n", true}, std::pair{"[Main]\nTypEshopu=0\n", false}}) {
        tTestoveOkno t(ini);
        RegistrujEshopy(t.registr);
        TMainForm& w = t.Ukaz();
        EXPECT_EQ(RadkyProtokolu(w).first() == "Vítejte v programu Fytolist!", prvni) << ini;
        EXPECT_EQ(w.btNastaveni->property("zvyrazneno").toBool(), prvni) << ini;
    }
}

TEST(PrvniSpusteni, UnreadableSettingsAreToldOnceAndTheFileIsLeftAlone) {
    tTestoveOkno t;
    RegistrujEshopy(t.registr);
    // A folder of that name: exists, cannot be read (as a locked or forbidden file on Windows).
    ASSERT_TRUE(QDir().mkpath(t.dir.Soubor("Config.ini/uvnitr")));
    // The config is read again after the directory exists, so it meets the unreadable path.
    t.config.NactiIniSoubor();
    t.config.NactiSirkySloupcuZIni();
    QStringList zpravy;
    auto zapamatuj = [&](QMessageBox& m) {
        zpravy << m.text();
        m.accept();
    };
    // The wait lets a message box queued while showing the window open inside PriOtevreni.
    EXPECT_TRUE(PriOtevreni<QMessageBox>(
        [&] {
            t.Ukaz();
            QTest::qWait(50);
        },
        zapamatuj));
    TMainForm& w = *t.okno;
    ASSERT_EQ(zpravy.size(), 1);
    const QString cesta = QDir::toNativeSeparators(t.dir.Soubor("Config.ini"));
    EXPECT_TRUE(zpravy[0].startsWith("Nastavení nelze načíst.\n\nSoubor " + cesta + " nelze otevřít"))
        << zpravy[0].toStdString();
    EXPECT_TRUE(zpravy[0].contains("Program běží s výchozím nastavením")) << zpravy[0].toStdString();
    // Said once: nothing more comes up while the window is in use.
    EXPECT_FALSE(PriOtevreni<QMessageBox>([&] { QTest::qWait(100); }, zapamatuj));

    // The defaults, no welcome of a newcomer, the protocol says it, the settings button leads on.
    const QStringList radky = RadkyProtokolu(w);
    EXPECT_TRUE(radky[0].startsWith("CHYBA! Nastavení nelze načíst. Soubor " + cesta))
        << radky[0].toStdString();
    EXPECT_FALSE(w.eProtokol->toPlainText().contains("Vítejte"));
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (eshop-rychle.cz)");
    EXPECT_TRUE(w.btNastaveni->property("zvyrazneno").toBool());

    // Closing writes nothing into it; confirming the settings tries, and says why it cannot.
    ASSERT_TRUE(PriOtevreni<QMessageBox>(
        [&] {
            EXPECT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
                VyberTyp(d, 999);
                d.btOk->click();
            }));
        },
        zapamatuj));
    ASSERT_EQ(zpravy.size(), 2);
    EXPECT_TRUE(zpravy[1].contains("Config.ini")) << zpravy[1].toStdString();
    w.close();
    t.okno.reset();
    // The directory still holds only its own subfolder: nothing was written into it on confirming
    // or closing.
    EXPECT_TRUE(QFileInfo(t.dir.Soubor("Config.ini/uvnitr")).isDir());
    EXPECT_EQ(QDir(t.dir.Soubor("Config.ini")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{"uvnitr"});
}

// --- "Vyzkoušet spojení" ---------------------------------------------------------------------------

tTestHttpOdpoved Odpoved(int aStatus, const QByteArray& aTelo = {}, int aZpozdeniMs = 0) {
    // Canned HTTP reply: status, body and an optional delay in ms before it is sent.
    tTestHttpOdpoved o;
    o.fStatus = aStatus;
    o.fTelo = aTelo;
    o.fZpozdeniMs = aZpozdeniMs;
    return o;
}

// Waits (with the event loop running) until the test in the dialog ended.
bool CekejNaTest(TNastaveniForm& d) {
    // Gives up after 30 s so a stuck test cannot hang the run; the result tells whether the test
    // ended.
    const auto konec = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (d.TestSpojeniBezi() && std::chrono::steady_clock::now() < konec)
        QTest::qWait(20);
    QTest::qWait(20); // the last queued lines
    return !d.TestSpojeniBezi();
}

QString Vysledek(const TNastaveniForm& d) {
    // A hidden result label counts as empty text, so a dropped result reads the same as none.
    return d.eVysledekTestu->isVisible() ? d.eVysledekTestu->text() : QString();
}

struct TestSpojeniVNastaveni : ::testing::Test {
    tTestHttpServer server;
    // The exact Config.ini text that TearDown compares with, which proves nothing was saved.
    const QByteArray ini = "[Main]\nTypEshopu=999\n";
    tTestoveOkno t{ini};

    void SetUp() override {
        RegistrujEshopy(t.registr);
        // Two SHOPITEM entries, reported as "2 položky".
        server.Nastav("/feed.xml", Odpoved(200, "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID></SHOPITEM>"
                                                "<SHOPITEM><ITEM_ID>2</ITEM_ID></SHOPITEM></SHOP>"));
        server.Nastav("/export.json",
                      Odpoved(200, R"({"success": true, "params": {"orderList": [{"id_order": 7}]}})"));
        server.Nastav("/objednavky.xml", Odpoved(200, "<ORDERS><ORDER/></ORDERS>"));
        // The 60 s delay keeps the test running long enough to cancel it.
        server.Nastav("/pomaly.xml", Odpoved(200, "<SHOP/>", 60000));
    }
    void TearDown() override {
        // A test never saves what was typed, nor writes into the data folder.
        EXPECT_EQ(t.dir.Precti("Config.ini"), ini);
        // An empty data folder shows the connection test downloaded nothing into it.
        EXPECT_TRUE(QDir(t.config.DataDir).isEmpty());
    }
};

TEST_F(TestSpojeniVNastaveni, TestsTheValuesAsTypedAndShowsWhatItFound) {
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [&](TNastaveniForm& d) {
        EXPECT_FALSE(d.eVysledekTestu->isVisible());
        VyberTyp(d, 0);
        d.eProduktyUrl->setText(server.Url("/feed.xml"));
        d.eObjednavkyUrl->setText(server.Url("/export.json"));
        d.btVyzkousetSpojeni->click();
        EXPECT_EQ(d.btVyzkousetSpojeni->text(), "Zrušit zkoušku");
        ASSERT_TRUE(CekejNaTest(d));
        EXPECT_EQ(d.btVyzkousetSpojeni->text(), "Vyzkoušet spojení");
        const QString html = Vysledek(d);
        EXPECT_TRUE(html.contains("Produkty: Feed produktů odpovídá: formát Heureka, 2 položky."))
            << html.toStdString();
        EXPECT_TRUE(
            html.contains("Objednávky: Export objednávek odpovídá: JSON eshop-rychle.cz, 1 objednávka."))
            << html.toStdString();
        // One mark per checked part: two passes (✓) and no failures (✗).
        EXPECT_EQ(html.count(u'\u2713'), 2);
        EXPECT_EQ(html.count(u'\u2717'), 0);
        Snimek(d, "nastaveni-test-uspech");

        // Editing a field the test used makes its lines stale.
        d.eObjednavkyUrl->setFocus();
        QTest::keyClick(d.eObjednavkyUrl, Qt::Key_End);
        QTest::keyClicks(d.eObjednavkyUrl, "x");
        EXPECT_TRUE(Vysledek(d).isEmpty());
        d.btStorno->click();
    }));
}

TEST_F(TestSpojeniVNastaveni, FailuresAreShownWithTheirCause) {
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [&](TNastaveniForm& d) {
        VyberTyp(d, 2);
        // A missing path gives 404; a products feed at the orders address is recognised as the
        // wrong kind of data.
        d.eProduktyUrl->setText(server.Url("/chybi.xml"));
        d.eObjednavkyUrl->setText(server.Url("/feed.xml"));
        d.btVyzkousetSpojeni->click();
        ASSERT_TRUE(CekejNaTest(d));
        const QString html = Vysledek(d);
        EXPECT_TRUE(html.contains("Produkty: Server odpověděl chybou 404 Not Found.")) << html.toStdString();
        EXPECT_TRUE(html.contains("Objednávky: Na adrese objednávek je feed produktů, ne export objednávek."))
            << html.toStdString();
        EXPECT_EQ(html.count(u'\u2717'), 2);
        Snimek(d, "nastaveni-test-chyba");

        // Webareal with a refused login, for the picture of three lines.
        VyberTyp(d, 1);
        // Changing the shop type clears the shown result.
        EXPECT_TRUE(Vysledek(d).isEmpty()) << "another shop type drops the lines";
        // The login endpoint refuses with 401, which produces the login line.
        server.Nastav("/api/login", Odpoved(401));
        d.eApiServer->setText(server.Url("/api"));
        d.eApiKey->setText("klic-abc");
        d.eUsername->setText("skolka");
        d.ePassword->setText("spatne-heslo");
        d.btVyzkousetSpojeni->click();
        ASSERT_TRUE(CekejNaTest(d));
        EXPECT_TRUE(Vysledek(d).contains("Přihlášení: Server přihlášení odmítl (401 Unauthorized)"))
            << Vysledek(d).toStdString();
        // The typed password never appears in the result text.
        EXPECT_FALSE(Vysledek(d).contains("spatne-heslo"));
        Snimek(d, "nastaveni-test-webareal");
        d.btStorno->click();
    }));
}

TEST_F(TestSpojeniVNastaveni, TheButtonCancelsARunningTestAndClosingEndsIt) {
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [&](TNastaveniForm& d) {
        VyberTyp(d, 0);
        d.eProduktyUrl->setText(server.Url("/pomaly.xml"));
        d.btVyzkousetSpojeni->click();
        // The short wait lets the test start against the slow reply.
        QTest::qWait(100);
        EXPECT_TRUE(d.TestSpojeniBezi());
        EXPECT_TRUE(Vysledek(d).contains("Zkouším spojení s e-shopem")) << Vysledek(d).toStdString();
        d.btVyzkousetSpojeni->click(); // "Zrušit zkoušku"
        ASSERT_TRUE(CekejNaTest(d));
        EXPECT_TRUE(Vysledek(d).contains("Zkouška spojení byla zrušena.")) << Vysledek(d).toStdString();

        // Started again and left running: Storno ends it with the dialog.
        d.btVyzkousetSpojeni->click();
        EXPECT_TRUE(d.TestSpojeniBezi());
        d.btStorno->click();
    }));
    // The address typed in the dialog was not kept after Storno.
    EXPECT_EQ(t.config.ProduktyUrl, "") << "nothing typed was kept";
}

} // namespace
