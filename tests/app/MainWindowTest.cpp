/*
 * Tests the main window as a whole. tOkno builds it over a temporary app folder from an ini text,
 * and the registry maps the shop type to a registered shop. The checks cover the caption and
 * enabled actions with and without a registered shop, the order columns a shop's options hide, the
 * application's name, the shortcuts of disabled and enabled actions, the filter's clear button,
 * the window icon, protocol timestamps, the maximise option, and the report translation file.
 */
#include "OknoTestUtil.h"
#include "app/Main.h"
#include "app/Mrizka.h"
#include "app/SingleInstance.h"
#include "config/ConfigUtil.h"
#include "core/Hodiny.h"
#include "support/TestUtil.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A registered shop that creates no product or order objects. It uses invoice numbers but neither
// order numbers nor a status.
class tTestovaciEshop : public tRegistrovanyEshop {
public:
    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override { return nullptr; }
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override { return nullptr; }
    QString NazevEshopu() const override { return QStringLiteral("Testovací obchod"); }
    bool PouzivatCislaFaktur() const override { return true; }
    bool PouzivatCislaObjednavek() const override { return false; }
    bool PouzivatStatus() const override { return false; }
};

// Type 77 is not registered: the caption shows "?", every download action is disabled, all 12
// order columns stay visible, and the settings and categories remain usable.
TEST(HlavniOkno, UnregisteredShopTypeRunsWithoutAShop) {
    tOkno t("[Main]\nTypEshopu=77\n");
    TMainForm& w = t.Ukaz();
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (?)");
    EXPECT_TRUE(t.dir.Existuje("Data")) << "a fresh app folder gets its data folder";
    EXPECT_FALSE(w.aStahnoutProdukty->isEnabled());
    EXPECT_FALSE(w.aObjednavkyAktualizovat->isEnabled());
    EXPECT_FALSE(w.aObjednavkyNacistZeZalohy->isEnabled());
    for (int c = 0; c < 12; ++c)
        EXPECT_FALSE(w.grObjednavky->isColumnHidden(c)) << c;
    EXPECT_TRUE(w.aKategorieBezPasu->isEnabled());
    EXPECT_TRUE(w.aNastaveni->isEnabled());
    EXPECT_EQ(w.size(), QSize(1134, 553));
}

// The caption takes NazevEshopu. Column 3 holds order numbers, as the demo shop test shows, and is
// hidden because PouzivatCislaObjednavek returns false.
TEST(HlavniOkno, RegisteredShopNamesTheCaptionAndHidesUnusedColumns) {
    tOkno t("[Main]\nTypEshopu=5\n");
    tTestovaciEshop eshop;
    t.registr.Registruj(5, &eshop);
    TMainForm& w = t.Ukaz();
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (Testovací obchod)");
    EXPECT_FALSE(w.grObjednavky->isColumnHidden(1));
    EXPECT_FALSE(w.grObjednavky->isColumnHidden(2));
    EXPECT_TRUE(w.grObjednavky->isColumnHidden(3));
    EXPECT_TRUE(w.grObjednavky->isColumnHidden(4));
}

TEST(HlavniOkno, CaptionsGetNoApplicationNameAppended) {
    // The application name is global to the process, so it is saved and restored for later tests.
    const QString predtim = QCoreApplication::applicationName();
    NastavAplikaci();
    EXPECT_EQ(QCoreApplication::applicationName(), "Fytolist");
    // A display name set by the program would be appended by Qt to every caption on Windows and X11
    // ("Fytolist 26.10. (...) - Fytolist"); without one, Qt's display name follows the plain name.
    QCoreApplication::setApplicationName("jiny-nazev");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "jiny-nazev");
    QCoreApplication::setApplicationName(predtim);
}

TEST(HlavniOkno, DisabledActionsIgnoreTheirShortcuts) {
    tOkno t;
    TMainForm& w = t.Ukaz();
    // Each spy counts its action's triggered signals, so a shortcut that fired would show up here.
    QSignalSpy tisk(w.aVytisknoutPasy, &QAction::triggered);
    QSignalSpy pdf(w.aExportPasuDoPdf, &QAction::triggered);
    QSignalSpy email(w.aOdeslaniPasuEmailem, &QAction::triggered);
    QSignalSpy filtr(w.aObjednavkyFiltr, &QAction::triggered);
    ASSERT_FALSE(w.aVytisknoutPasy->isEnabled());
    ASSERT_FALSE(w.aNajdiPolozkuObjednavkyVProduktech->isEnabled());
    // Keys go through the window system path, where shortcuts are matched.
    QWindow* okno = w.windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(okno, Qt::Key_F9);
    QTest::keyClick(okno, Qt::Key_F6);
    QTest::keyClick(okno, Qt::Key_F7);
    // F9, F6 and F7 belong to disabled actions, so none of them fires.
    EXPECT_EQ(tisk.count() + pdf.count() + email.count(), 0);
    // An enabled action's shortcut does work from anywhere in the window.
    QTest::keyClick(okno, Qt::Key_F2);
    EXPECT_EQ(filtr.count(), 1);
    EXPECT_TRUE(w.eObjednavkyFiltr->hasFocus());
}

TEST(HlavniOkno, FilterClearButtonShowsOnlyWithText) {
    tOkno t;
    TMainForm& w = t.Ukaz();
    EXPECT_FALSE(w.fVymazatProduktyFiltr->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // F4 moves the focus to the product filter. The clear action shows once text is typed and
    // hides again once it has cleared it.
    QTest::keyClick(w.windowHandle(), Qt::Key_F4);
    EXPECT_TRUE(w.eProduktyFiltr->hasFocus());
    QTest::keyClicks(w.eProduktyFiltr, "jedle");
    EXPECT_TRUE(w.fVymazatProduktyFiltr->isVisible());
    EXPECT_EQ(w.fVymazatProduktyFiltr->toolTip(), "Vymazat filtr");
    w.fVymazatProduktyFiltr->trigger();
    EXPECT_TRUE(w.eProduktyFiltr->text().isEmpty());
    EXPECT_FALSE(w.fVymazatProduktyFiltr->isVisible());
}

TEST(HlavniOkno, CarriesTheProgramsIconALeafWithAPassportLabel) {
    tOkno t;
    TMainForm& w = t.Ukaz();
    const QImage ikona = w.windowIcon().pixmap(64, 64).toImage();
    ASSERT_FALSE(ikona.isNull()) << "the icon's SVG did not load";
    // The pixel at (30,22) lies on the leaf and must be green by a margin of 40. The pixel at
    // (50,50) lies on the label and must be pure white.
    const QColor list = ikona.pixelColor(30, 22), stitek = ikona.pixelColor(50, 50);
    EXPECT_GT(list.green(), list.red() + 40) << "the leaf is green";
    EXPECT_GT(list.green(), list.blue() + 40);
    EXPECT_EQ(stitek, QColor(Qt::white)) << "the label is white";
}

TEST(HlavniOkno, ProtocolLinesCarryTheLocalTime) {
    tOkno t;
    TMainForm& w = t.Ukaz();
    // A run names the app folder the window works in.
    EXPECT_TRUE((w.eProtokol->toPlainText() + '\n')
                    .contains("  Složka aplikace (nastavení a data): " +
                              QDir::toNativeSeparators(QDir::cleanPath(t.dir.Cesta())) + '\n'))
        << w.eProtokol->toPlainText().toStdString();
    w.eProtokol->clear(); // without the welcome of a first start and the app folder
    // A fixed clock: each line gets HH:mm:ss.zzz and two spaces, so 9:05:03.007 gives
    // "09:05:03.007". An empty entry gives a line with no time. The empty source set afterwards
    // resets the clock for later tests.
    Hodiny::NastavZdroj([] { return QDateTime(QDate(2026, 12, 13), QTime(9, 5, 3, 7)); });
    w.ZapisDoProtokolu("Stahování produktů");
    w.ZapisDoProtokolu("");
    w.ZapisDoProtokolu("- hotovo");
    Hodiny::NastavZdroj({});
    EXPECT_EQ(w.eProtokol->toPlainText(), "09:05:03.007  Stahování produktů\n\n09:05:03.007  - hotovo");
}

TEST(HlavniOkno, OpensMaximizedWhenAsked) {
    tOkno t("[Main]\nPoSpusteniMaximalizovat=1\n");
    TMainForm& w = t.Ukaz();
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // A second window without the key opens unmaximised.
    tOkno normalni;
    EXPECT_FALSE(normalni.Ukaz().windowState() & Qt::WindowMaximized);
}

TEST(HlavniOkno, ReportTranslationFallsBackToCzech) {
    tOkno t;
    t.dir.Zapis("FR_CZ.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<preklad><text id=\"nahled.tisk\">Tisknout</text></preklad>\n");
    TMainForm& w = t.Ukaz();
    EXPECT_EQ(w.PrekladReportu().value("nahled.tisk"), "Tisknout");
    t.dir.Zapis("FR_CZ.xml", "<preklad><text id=\"nahled.tisk\">Tisk</text></preklad>");
    // No EN file exists, so loading EN reads the Czech file and picks up its new text.
    w.NactiLokalizaciReportu("EN");
    EXPECT_EQ(w.PrekladReportu().value("nahled.tisk"), "Tisk");
    t.dir.Zapis("FR_CZ.xml", "<preklad><text id=");
    w.NactiLokalizaciReportu("CZ"); // a broken file is ignored, the texts stay
    EXPECT_EQ(w.PrekladReportu().value("nahled.tisk"), "Tisk");
}

} // namespace
