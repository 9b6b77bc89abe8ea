// The batch export of the main window: the passports of every listed order into the archive.
#include "OknoTestUtil.h"
#include "app/Main.h"
#include "core/Hodiny.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>

namespace {

// This must equal TypEshopu in the settings below, so the window uses the registered stub.
constexpr int kTyp = 5;

struct tDavka : ::testing::Test {
    tOkno fOkno{"[Main]\nTypEshopu=5\nFirmaJmeno=Školka Test\nJenRody=0\n"};
    tStubEshop eshop{"Školka", NaplnUkazkoveProdukty, [](tStubObjednavky& o) {
                         NaplnUkazkoveObjednavky(o);
                         // Only a fertiliser: no passport. And a deleted order.
                         o.Pridej(8, "Jan Hnojil").PridejRadek("202", "Hnojivo na trávník 5 kg");
                         tStubObjednavka& smazana = o.Pridej(9, "Petr Zrušil");
                         smazana.fSmazana = true;
                         smazana.PridejRadek("103", "Levandule úzkolistá");
                     }};

    void SetUp() override {
        fOkno.registr.Registruj(kTyp, &eshop);
        fOkno.dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFZahradní potřeby\r\n");
    }
    TMainForm& Ukaz() {
        TMainForm& w = fOkno.Ukaz();
        // Orders are loaded from the backup, so the grid lists them before each test acts.
        w.aObjednavkyNacistZeZalohy->trigger();
        return w;
    }
    QString Archiv(int aRok, int aId) const {
        return fOkno.dir.Soubor(QStringLiteral("Data/Pasy/%1/obj-%2.pdf").arg(aRok).arg(aId));
    }
    // The batch summary is the protocol's last line.
    QString PosledniRadek() const { return fOkno.okno->eProtokol->toPlainText().split('\n').last(); }
};

TEST_F(tDavka, ExportsEveryListedOrderAndSumsUpInTheProtocol) {
    TMainForm& w = Ukaz();
    // In the orders menu right after the export of one order, enabled when the menu opens.
    const QList<QAction*> akce = w.mObjednavky->actions();
    // The batch action must come directly after the single-order export in the menu.
    const qsizetype i = akce.indexOf(w.aExportPasuDoPdf);
    ASSERT_GE(i, 0);
    ASSERT_LT(i + 1, akce.size());
    EXPECT_EQ(akce[i + 1], w.aExportPasuVsechObjednavek);
    EXPECT_EQ(w.aExportPasuVsechObjednavek->text(), "Export pasů všech zobrazených objednávek do PDF");
    // Emitting aboutToShow runs the enabling logic the way opening the menu would.
    emit w.mObjednavky->aboutToShow();
    EXPECT_TRUE(w.aExportPasuVsechObjednavek->isEnabled());

    w.aExportPasuVsechObjednavek->trigger();
    // The year folder differs per order: 2025 for orders 3 and 5, the clock's current year for
    // order 7.
    const int letos = Hodiny::Ted().date().year();
    for (const QString& soubor : {Archiv(2025, 3), Archiv(2025, 5), Archiv(letos, 7)})
        EXPECT_TRUE(QFileInfo::exists(soubor)) << soubor.toStdString();
    EXPECT_FALSE(QFileInfo::exists(Archiv(letos, 8))) << "no passports, no file";
    EXPECT_FALSE(QFileInfo::exists(Archiv(letos, 9))) << "a deleted order ships nothing";
    const QString protokol = w.eProtokol->toPlainText();
    EXPECT_TRUE(protokol.contains(QStringLiteral("  Export souboru %1 dokončen.\n").arg(Archiv(2025, 5))));
    EXPECT_TRUE(protokol.contains("  Objednávka 8 nemá žádné pasy, soubor nevznikl.\n"));
    EXPECT_TRUE(protokol.contains("  Objednávka 9 je smazaná, pasy se neexportují.\n"));
    // Without a registration number every file's passports have an error; order 7 also a warning.
    EXPECT_TRUE(protokol.contains("  Objednávka 7, kontrola pasů – upozornění: Produkt 999 "));
    // Three error lines, one per written file, because these settings have no FirmaRegCislo;
    // DavkaBezId sets one.
    EXPECT_EQ(protokol.count("kontrola pasů – chyba: Registrační číslo provozovatele není vyplněné"), 3);
    // Five listed orders: three files, one order without passports (8) and one deleted order (9).
    EXPECT_TRUE(PosledniRadek().endsWith("  Export pasů do PDF dokončen, objednávek: 5 (souborů: 3, z nich s "
                                         "chybou v pasech 3 a jen s upozorněním 0, objednávek bez pasů: 1, "
                                         "smazaných: 1, chyb: 0)."))
        << PosledniRadek().toStdString();
    // findChild finding nothing means the dialog was deleted, not only hidden.
    EXPECT_EQ(w.findChild<QProgressDialog*>(), nullptr) << "the progress dialog is gone";

    // The same file as the export of one order: the passports of order 5 in it.
    QProcess pdftotext;
    // With "-", pdftotext writes the text to standard output. If the tool cannot be run,
    // waitForFinished returns false and the test stops at the assert.
    pdftotext.start("pdftotext", {Archiv(2025, 5), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Lavandula angustifolia"));
    EXPECT_TRUE(text.contains("Malus domestica 'Idared'"));
    EXPECT_FALSE(text.contains("Hnojivo"));
}

TEST_F(tDavka, TheFilterNarrowsTheBatchAndAnEmptyListDisablesIt) {
    TMainForm& w = Ukaz();
    w.eObjednavkyFiltr->setText("Brno");
    // The filter "Brno" leaves only order 3, so the batch writes that one file.
    ASSERT_EQ(w.fObjednavkyVybrane, tObjednavkyVybrane{3});
    w.aExportPasuVsechObjednavek->trigger();
    EXPECT_TRUE(QFileInfo::exists(Archiv(2025, 3)));
    EXPECT_FALSE(QFileInfo::exists(Archiv(2025, 5)));
    EXPECT_TRUE(
        PosledniRadek().endsWith("dokončen, objednávek: 1 (souborů: 1, z nich s chybou v pasech 1 a "
                                 "jen s upozorněním 0, objednávek bez pasů: 0, smazaných: 0, chyb: 0)."))
        << PosledniRadek().toStdString();

    // A filter that matches no order empties the list, and the action is then disabled when the
    // menu opens.
    w.eObjednavkyFiltr->setText("nikdo takový");
    emit w.mObjednavky->aboutToShow();
    EXPECT_FALSE(w.aExportPasuVsechObjednavek->isEnabled());
}

TEST_F(tDavka, TheProgressDialogCanStopTheRun) {
    TMainForm& w = Ukaz();
    // The assert pins the ascending order that the cancel check relies on: exactly one file, for
    // order 3.
    w.grObjednavkyFixedCellClick(0); // ids ascending: order 3 goes first
    ASSERT_EQ(w.fObjednavkyVybrane, (tObjednavkyVybrane{3, 5, 7, 8, 9}));
    // Cancel once the first order is done, as the user would press the button.
    int hodnota = -1;
    QTimer casovac;
    // A zero-interval timer fires whenever the event loop is idle, including inside the dialog's
    // loop during the run.
    casovac.setInterval(0);
    QObject::connect(&casovac, &QTimer::timeout, [&] {
        auto* d = w.findChild<QProgressDialog*>("dlgPrubehExportuPasu");
        // The timer waits until the dialog is visible and has counted at least one order.
        if (!d || !d->isVisible() || d->value() < 1)
            return;
        EXPECT_TRUE(d->isModal());
        EXPECT_EQ(d->maximum(), 5);
        hodnota = d->value();
        casovac.stop();
        // The cancel comes from inside the run, as a button press would; hodnota records the value
        // at that moment.
        d->cancel();
    });
    casovac.start();
    w.aExportPasuVsechObjednavek->trigger();
    EXPECT_EQ(hodnota, 1);
    EXPECT_TRUE(QFileInfo::exists(Archiv(2025, 3)));
    EXPECT_FALSE(QFileInfo::exists(Archiv(2025, 5)));
    EXPECT_TRUE(
        PosledniRadek().endsWith("  Export pasů do PDF přerušen po 1 z 5 objednávek (souborů: 1, "
                                 "z nich s chybou v pasech 1 a jen s upozorněním 0, objednávek bez pasů: "
                                 "0, smazaných: 0, chyb: 0)."))
        << PosledniRadek().toStdString();
}

TEST(DavkaBezId, OrdersWithoutAReadableIdGetNoFileAndAreCounted) {
    // FirmaRegCislo is set here, unlike in tDavka's settings.
    tOkno okno("[Main]\nTypEshopu=5\nFirmaJmeno=Školka Test\nFirmaRegCislo=CZ-1\nJenRody=0\n");
    tStubEshop eshop{"Školka", NaplnUkazkoveProdukty, [](tStubObjednavky& o) {
                         NaplnUkazkoveObjednavky(o);
                         o.Pridej(-1, "Bez čísla").PridejRadek("103", "Levandule úzkolistá");
                         o.Pridej(0, "Také bez čísla").PridejRadek("103", "Levandule úzkolistá");
                     }};
    okno.registr.Registruj(kTyp, &eshop);
    TMainForm& w = okno.Ukaz();
    w.aObjednavkyNacistZeZalohy->trigger();
    // Both orders with ids -1 and 0 are listed, so the batch has to skip them itself.
    ASSERT_EQ(w.fObjednavkyVybrane.count(-1) + w.fObjednavkyVybrane.count(0), 2);
    w.aExportPasuVsechObjednavek->trigger();
    const QString protokol = w.eProtokol->toPlainText();
    EXPECT_EQ(protokol.count("  Objednávka s neplatným ID -1 se přeskakuje, soubor nevznikl.\n"), 1);
    EXPECT_EQ(protokol.count("  Objednávka s neplatným ID 0 se přeskakuje, soubor nevznikl.\n"), 1);
    EXPECT_TRUE(protokol.endsWith("objednávek bez pasů: 0, smazaných: 0, s neplatným ID: 2, chyb: 0)."))
        << protokol.toStdString();
    // No archive path is built from the invalid id, not even in the protocol text.
    EXPECT_FALSE(protokol.contains("obj--1"));
    const int letos = Hodiny::Ted().date().year();
    EXPECT_FALSE(QFileInfo::exists(okno.dir.Soubor(QStringLiteral("Data/Pasy/%1/obj--1.pdf").arg(letos))));
    EXPECT_FALSE(QFileInfo::exists(okno.dir.Soubor(QStringLiteral("Data/Pasy/%1/obj-0.pdf").arg(letos))));
    // The valid orders are still exported next to the skipped ones.
    EXPECT_TRUE(QFileInfo::exists(okno.dir.Soubor("Data/Pasy/2025/obj-3.pdf")));
}

} // namespace
