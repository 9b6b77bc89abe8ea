// Printing for real: the command line's print and the window's print paths through a print
// server of the test's own, whose queue defaults to Letter paper, margins, fit to page and two
// pages a sheet. The documents the printer received are read back against the layout.
#include "OknoTestUtil.h"
#include "PdfSlova.h"
#include "app/NahledPasu.h"
#include "config/ConfigUtil.h"
#include "connectors/DemoEshopUtil.h"
#include "connectors/Registrace.h"
#include "passport/VyberProduktu.h"
#include "printing/ExportPasu.h"
#include "support/SpusteniProgramu.h"
#include "support/TestCups.h"

#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// The same shop type that SetUp writes into Config.ini as TypEshopu=999; Rozvrzeni looks this id
// up in the registry, so the two have to change together.
constexpr int kDemoEshop = 999;

// Three orders with passports (an ordinary and a protected-zone group in the first), one with a
// fertiliser only and a deleted one.
const char* const kObjednavky = R"([
  {"id": 24001, "recipientName": "Jan Novák", "created": "2024-05-02 09:30:00", "city": "Mělník",
   "companyName": "Zahradnictví Říčany", "state": "a",
   "products": [
     {"id": 0, "idProduct": "7", "name": "borovice kleč", "number": "0", "amount": 2, "price": 40, "priceWithVat": 45.5},
     {"id": 0, "idProduct": "9", "name": "jedle stejnobarvá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 45},
     {"id": 0, "idProduct": "14", "name": "borovice černá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 110},
     {"id": 0, "idProduct": "5", "name": "hnojivo univerzální - 10 kg", "number": "0", "amount": 1, "price": 0, "priceWithVat": 399}]},
  {"id": 24002, "recipientName": "Eva Černá", "created": "2024-06-01 10:00:00", "city": "Kladno", "state": "a",
   "products": [{"id": 0, "idProduct": "5", "name": "hnojivo univerzální - 10 kg", "number": "0", "amount": 1, "price": 0, "priceWithVat": 399}]},
  {"id": 24003, "recipientName": "Petr Horák", "created": "2024-07-01 11:00:00", "city": "Písek", "state": "e",
   "products": [{"id": 0, "idProduct": "9", "name": "jedle stejnobarvá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 45}]},
  {"id": 25001, "recipientName": "Anna Mladá", "created": "2025-01-15 00:00:00", "city": "Břeclav", "state": "a",
   "products": [{"id": 0, "idProduct": "14", "name": "borovice černá", "number": "0", "amount": 1, "price": 0, "priceWithVat": 110}]},
  {"id": 25002, "recipientName": "Ota Dub", "created": "2025-02-01 08:00:00", "city": "Tábor", "state": "a",
   "products": [{"id": 0, "idProduct": "9", "name": "jedle stejnobarvá", "number": "0", "amount": 4, "price": 0, "priceWithVat": 45}]}
])";

// Each test gets a fresh tTestDir as the program's app folder, while the print server and its
// queues are shared and recreated per test.
struct tTisk : ::testing::Test {
    tTestDir dir;

    void SetUp() override {
        // A non-empty reason means there is no print server to use. TearDown repeats the same
        // check, so a skipped run never touches the shared server.
        if (const QString proc = tTestCups::ProcNelze(); !proc.isEmpty())
            GTEST_SKIP() << "No print server for this test: " << proc.toStdString();
        tTestCups& cups = tTestCups::Spolecny();
        ASSERT_TRUE(cups.Chyba().isEmpty()) << cups.Chyba().toStdString();
        // The true makes Stitky the default printer; the printers listing and the print without
        // --printer rely on that.
        cups.PridejFrontu("Stitky", true);
        cups.PridejFrontu("Kancelar");
        // NeznamyKlic and FirmaJmeno are here so the window test can check that saving the printer
        // keeps the rest of the file. TypEshopu selects the demo shop.
        dir.Zapis("Config.ini", "[Main]\r\nTypEshopu=999\r\nJenRody=0\r\nStdKodVysledovatelnosti=KV-2025\r\n"
                                "FirmaJmeno=Školka Test\r\nFirmaRegCislo=CZ-123\r\nNeznamyKlic=zustava\r\n");
        // The category file starts with a UTF-8 byte order mark. Hnojiva is the category without
        // passports, which is why order 24002, holding only a fertiliser, is skipped.
        dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFHnojiva\r\n");
        // A tab-separated property line for product 7 (borovice kleč in order 24001). It gives the
        // first order its protected-zone group alongside the ordinary one.
        dir.Zapis("Data/VlastnostiProduktu.txt", "7\tCZ\tCZ-7\t0\tErwinia amylovora\r\n");
        // The product list is downloaded through the command line first; asserting here stops a
        // failed download before any print is tried.
        ASSERT_EQ(Cli({"download-products"}).fKod, 0);
        // The demo shop's orders file goes into Data, where both the command line and the window
        // read the five orders from.
        dir.Zapis("Data/" + kSouborDemoObjednavek, kObjednavky);
    }
    void TearDown() override {
        if (tTestCups::ProcNelze().isEmpty())
            tTestCups::Spolecny().OdeberFronty();
    }

    // Runs the built command-line program against this test's app folder. The tBeh holds the exit
    // code, standard output and error output.
    tBeh Cli(const QStringList& aArgumenty) {
        return SpustProgram(QStringLiteral(FYTO_CLI), QStringList{"--app-dir", dir.Cesta()} + aArgumenty);
    }

    // The order's report as the program lays it out from the app folder.
    tDokumentReportu Rozvrzeni(int aId) {
        tConfig config(dir.Cesta());
        config.NactiIniSoubor();
        // The global config points at this local until the end of the function, so nothing between
        // here and the reset may return early.
        tConfig::NastavGlobalni(&config);
        tRegistrovaneEshopy registr;
        RegistrujEshopy(registr);
        const tRegistrovanyEshopClass eshop = registr.Najdi(kDemoEshop);
        std::unique_ptr<tEshopObjekt> produktyObjekt = eshop->VytvorProdukty();
        std::unique_ptr<tEshopObjekt> objednavkyObjekt = eshop->VytvorObjednavky();
        IProdukty* produkty = DejIface<IProdukty>(produktyObjekt.get());
        IObjednavky* objednavky = DejIface<IObjednavky>(objednavkyObjekt.get());
        produkty->NactiProdukty({});
        objednavky->NactiObjednavky({});
        tKategorie kategorie;
        kategorie.NactiZeSouboru(SouborKategoriiBezPasu(config));
        tProduktyVlastnosti vlastnosti;
        vlastnosti.NactiZeSouboru(SouborVlastnostiProduktu(config));
        tPasyPolozky pasy;
        const IObjednavka* o = objednavky->DejObjednavkaIface(aId);
        // EXPECT rather than ASSERT: a gtest ASSERT cannot be used in a function returning a
        // value. With EXPECT the cleanup below still runs, and an unknown id yields an empty
        // document.
        EXPECT_NE(o, nullptr);
        tDokumentReportu d;
        if (o)
            d = tReportObjednavky(*o, {*produkty, vlastnosti, kategorie, config}, pasy).Report().Priprav();
        // The shop objects are destroyed explicitly while the global config is still set. Only
        // then is the global cleared, before the local config goes out of scope.
        objednavkyObjekt.reset();
        produktyObjekt.reset();
        tConfig::NastavGlobalni(nullptr);
        return d;
    }

    // Writes the job's bytes into the test folder and returns the full path, so pdfinfo and
    // pdftotext can read the file.
    QString Uloz(const QString& aJmeno, const QByteArray& aPdf) {
        dir.Zapis(aJmeno, aPdf);
        return dir.Soubor(aJmeno);
    }
};

// A protocol line: the time, two spaces, the text.
bool MaRadek(const QString& aProtokol, const QString& aText) {
    // Requires the two spaces before the text and a newline after it, so only a whole line's text
    // matches. "09:00:01  Pasy …\n" matches its text, but a text that is only the start of a
    // longer line does not.
    return aProtokol.contains(QStringLiteral("  ") + aText + QLatin1Char('\n'));
}

TEST_F(tTisk, PrintedPagesAreA4WithTheLabelsAtTheirMillimetres) {
    tTestCups& cups = tTestCups::Spolecny();
    // The queue's own defaults put an A4 document handed over plainly on Letter, shrunk: what a
    // label print must not do.
    const tBeh pdf = Cli({"-q", "export-pdf", "24001"});
    ASSERT_EQ(pdf.fKod, 0) << pdf.fChyby.toStdString();
    // With -q the standard output is taken to be the exported PDF's path, trimmed of its newline.
    // The file is handed to the office queue with plain lp.
    cups.Klient("lp", {"-d", "Kancelar", pdf.fVystup.trimmed()});
    const QList<QByteArray> prosty = cups.Ulohy("Kancelar", 1);
    ASSERT_EQ(prosty.size(), 1);
    const QString prostyInfo = SpustNastroj("pdfinfo", {Uloz("prosty.pdf", prosty[0])});
    EXPECT_TRUE(prostyInfo.contains(" pts (letter)")) << prostyInfo.toStdString();

    // Passing the same order through the program's own print must come out A4, one page, and match
    // the layout to the millimetre.
    const tBeh b = Cli({"print", "24001", "--printer", "Stitky"});
    ASSERT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    EXPECT_TRUE(MaRadek(b.fChyby, "Pasy k objednávce 24001 odeslány na tiskárnu Stitky."))
        << b.fChyby.toStdString();
    EXPECT_TRUE(MaRadek(
        b.fChyby, "Tisk pasů dokončen, objednávek: 1 (tiskových úloh: 1, z nich s chybou v pasech 0 a jen s "
                  "upozorněním 0, objednávek bez pasů: 0, smazaných: 0, chyb: 0)."));
    const QList<QByteArray> ulohy = cups.Ulohy("Stitky", 1);
    ASSERT_EQ(ulohy.size(), 1);
    const QString soubor = Uloz("tisk.pdf", ulohy[0]);
    const QString info = SpustNastroj("pdfinfo", {soubor});
    EXPECT_TRUE(info.contains("Page size:       595 x 842 pts (A4)\n")) << info.toStdString();
    EXPECT_TRUE(info.contains("Pages:           1\n")) << info.toStdString();

    // The program's own layout of order 24001 is the reference. The texts and lines read from the
    // printed PDF must sit where it puts them.
    const tDokumentReportu d = Rozvrzeni(24001);
    ASSERT_EQ(d.fStranky.size(), 1u);
    OverTextyNaMiste(d, soubor);
    OverCaryNaMiste(d, soubor);
    const QString text = SpustNastroj("pdftotext", {"-layout", soubor, "-"});
    EXPECT_TRUE(text.contains("Rostlinolékařský pas - CHZ / Plant Passport - PZ"));
    EXPECT_TRUE(text.contains("Pinus nigra"));
}

TEST_F(tTisk, PrintFailsWithOneForAMissingPrinterOrderOrARefusedJob) {
    tTestCups& cups = tTestCups::Spolecny();
    // A printer name not known to the server ends with exit code 1 and a hint to list the
    // printers.
    const tBeh neni = Cli({"print", "24001", "--printer", "Neni"});
    EXPECT_EQ(neni.fKod, 1);
    EXPECT_TRUE(neni.fChyby.contains("fytolist-cli: CHYBA! Tiskárna „Neni“ neexistuje. Seznam tiskáren: "
                                     "fytolist-cli printers"))
        << neni.fChyby.toStdString();

    // The other orders are still printed, on the system's default printer.
    const tBeh objednavka = Cli({"print", "99999", "25001"});
    EXPECT_EQ(objednavka.fKod, 1);
    EXPECT_TRUE(MaRadek(objednavka.fChyby, "CHYBA! Objednávka 99999 v seznamu objednávek není."));
    EXPECT_TRUE(MaRadek(objednavka.fChyby, "Pasy k objednávce 25001 odeslány na tiskárnu Stitky."));

    // Kancelar refuses jobs until cupsaccept. It is accepted again before the usage errors, and
    // the queue must still end this test without any job.
    cups.Klient("cupsreject", {"Kancelar"});
    const tBeh odmitnuto = Cli({"print", "25001", "--printer", "Kancelar"});
    EXPECT_EQ(odmitnuto.fKod, 1);
    EXPECT_TRUE(
        odmitnuto.fChyby.contains("CHYBA! Objednávka 25001: Tiskárna Kancelar tiskovou úlohu nepřijala"))
        << odmitnuto.fChyby.toStdString();
    cups.Klient("cupsaccept", {"Kancelar"});

    // Four usage errors: zero copies, --all together with an id, no order at all, and an empty
    // printer name. Each must exit with 2 and print the help hint, with nothing printed.
    for (const QStringList& spatne :
         {QStringList{"print", "24001", "--copies", "0"}, QStringList{"print", "--all", "24001"},
          QStringList{"print"}, QStringList{"print", "24001", "--printer="}}) {
        const tBeh b = Cli(spatne);
        EXPECT_EQ(b.fKod, 2) << spatne.join(' ').toStdString() << ": " << b.fChyby.toStdString();
        EXPECT_TRUE(b.fChyby.contains("Nápověda: fytolist-cli print --help")) << b.fChyby.toStdString();
    }
    // The one Stitky job is 25001 from the second run. This proves that the missing printer, the
    // refused job and the usage errors sent nothing.
    EXPECT_EQ(cups.Ulohy("Stitky", 1).size(), 1) << "only order 25001 printed";
    EXPECT_TRUE(cups.Ulohy("Kancelar", 0).isEmpty());
}

TEST_F(tTisk, AllOrdersPrintOneJobEachWithCopiesAndTheListOfPrinters) {
    tTestCups& cups = tTestCups::Spolecny();
    const tBeh tiskarny = Cli({"printers"});
    EXPECT_EQ(tiskarny.fKod, 0);
    // A tab-separated table with a header, where the default printer is marked "ano"; the JSON
    // form carries the same two entries.
    EXPECT_EQ(tiskarny.fVystup, "Tiskárna\tVýchozí\nKancelar\t\nStitky\tano\n");
    EXPECT_EQ(QString(Cli({"printers", "--json"}).fVystup).simplified(),
              R"([ { "name": "Kancelar", "default": false }, { "name": "Stitky", "default": true } ])");

    // As the batch export: the orders without passports and the deleted ones are left out.
    const tBeh b = Cli({"print", "--all", "--printer", "Kancelar", "--copies", "2"});
    ASSERT_EQ(b.fKod, 0) << b.fChyby.toStdString();
    EXPECT_TRUE(MaRadek(b.fChyby, "Objednávka 24002 nemá žádné pasy, netiskne se."));
    EXPECT_TRUE(MaRadek(b.fChyby, "Objednávka 24003 je smazaná, pasy se netisknou."));
    EXPECT_TRUE(MaRadek(
        b.fChyby, "Tisk pasů dokončen, objednávek: 5 (tiskových úloh: 3, z nich s chybou v pasech 0 a jen s "
                  "upozorněním 0, objednávek bez pasů: 1, smazaných: 1, chyb: 0)."));
    const QList<QByteArray> ulohy = cups.Ulohy("Kancelar", 3);
    ASSERT_EQ(ulohy.size(), 3);
    // Orders by id descending, as the grid lists them; two copies of the one page each.
    const char* const nazvy[] = {"Abies concolor", "Pinus nigra", "Pinus mugo"};
    for (int i = 0; i < 3; ++i) {
        const QString soubor = Uloz(QStringLiteral("uloha-%1.pdf").arg(i), ulohy[i]);
        const QString info = SpustNastroj("pdfinfo", {soubor});
        EXPECT_TRUE(info.contains("Page size:       595 x 842 pts (A4)\n")) << info.toStdString();
        EXPECT_TRUE(info.contains("Pages:           2\n")) << info.toStdString();
        EXPECT_TRUE(SpustNastroj("pdftotext", {soubor, "-"}).contains(nazvy[i])) << i;
    }
}

TEST_F(tTisk, WindowPrintsEveryListedOrderAndRemembersThePrinter) {
    tTestCups& cups = tTestCups::Spolecny();
    {
        tOkno okno;
        okno.config = tConfig(dir.Cesta());
        okno.config.NactiIniSoubor();
        RegistrujEshopy(okno.registr);
        TMainForm& w = okno.Ukaz();
        // Loads the orders from the demo file so the grid lists all five.
        w.aObjednavkyNacistZeZalohy->trigger();
        // Beside the batch export in the orders menu.
        const QList<QAction*> akce = w.mObjednavky->actions();
        const qsizetype i = akce.indexOf(w.aExportPasuVsechObjednavek);
        ASSERT_GE(i, 0);
        ASSERT_LT(i + 1, akce.size());
        EXPECT_EQ(akce[i + 1], w.aTiskPasuVsechObjednavek);
        EXPECT_EQ(w.aTiskPasuVsechObjednavek->text(), "Tisk pasů všech zobrazených objednávek");
        // The enabled state is checked only after the menu's aboutToShow is emitted, as opening
        // the menu would.
        emit w.mObjednavky->aboutToShow();
        ASSERT_TRUE(w.aTiskPasuVsechObjednavek->isEnabled());

        // One print dialog, on the system's default at first; the user picks the office printer.
        EXPECT_TRUE(PriOtevreni<QPrintDialog>([&] { w.aTiskPasuVsechObjednavek->trigger(); },
                                              [](QPrintDialog& d) {
                                                  // The printer combo is found by its object name
                                                  // inside the dialog.
                                                  auto* tiskarny = d.findChild<QComboBox*>("printers");
                                                  ASSERT_NE(tiskarny, nullptr);
                                                  // No printer is saved yet, so the dialog starts on
                                                  // the server's default, Stitky.
                                                  EXPECT_EQ(tiskarny->currentText(), "Stitky");
                                                  tiskarny->setCurrentIndex(tiskarny->findText("Kancelar"));
                                                  d.accept();
                                              }));
        // A newline is appended so that the protocol's last line also satisfies MaRadek.
        const QString protokol = w.eProtokol->toPlainText() + '\n';
        EXPECT_TRUE(MaRadek(protokol, "Pasy k objednávce 25002 odeslány na tiskárnu Kancelar."));
        EXPECT_TRUE(MaRadek(protokol, "Objednávka 24002 nemá žádné pasy, netiskne se."));
        EXPECT_TRUE(MaRadek(
            protokol,
            "Tisk pasů dokončen, objednávek: 5 (tiskových úloh: 3, z nich s chybou v pasech 0 a jen s "
            "upozorněním 0, objednávek bez pasů: 1, smazaných: 1, chyb: 0)."))
            << protokol.toStdString();
        const QList<QByteArray> ulohy = cups.Ulohy("Kancelar", 3);
        ASSERT_EQ(ulohy.size(), 3);
        // The third job is order 24001, given the descending order, so it is compared with the
        // layout of 24001.
        const QString soubor = Uloz("okno.pdf", ulohy[2]);
        const tDokumentReportu d = Rozvrzeni(24001);
        OverTextyNaMiste(d, soubor);
        OverCaryNaMiste(d, soubor);
    }
    // Remembered in its own section; everything else in the file stays.
    const QString ini = QString::fromUtf8(dir.Precti("Config.ini")).remove(QLatin1Char('\r'));
    EXPECT_TRUE(ini.contains("[Tisk]\nTiskarna = Kancelar\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("NeznamyKlic = zustava\n")) << ini.toStdString();
    EXPECT_TRUE(ini.contains("FirmaJmeno = Školka Test\n")) << ini.toStdString();

    // A new start offers it in the preview's print dialog, and F9 then "Tisk" prints there.
    tOkno okno;
    okno.config = tConfig(dir.Cesta());
    okno.config.NactiIniSoubor();
    // The printer chosen in the dialog was saved and is read back on a new start.
    EXPECT_EQ(okno.config.Tiskarna, "Kancelar");
    RegistrujEshopy(okno.registr);
    TMainForm& w = okno.Ukaz();
    w.aObjednavkyNacistZeZalohy->trigger();
    // Selects a single order, so the preview prints just 25001.
    w.OznacObjednavku(25001);
    EXPECT_TRUE(PriOtevreni<tNahledPasu>([&] { w.aVytisknoutPasy->trigger(); },
                                         [](tNahledPasu& n) {
                                             EXPECT_EQ(n.Tiskarna().printerName(), "Kancelar");
                                             EXPECT_TRUE(PriOtevreni<QPrintDialog>(
                                                 [&] { n.aTisk->trigger(); },
                                                 [](QPrintDialog& d) {
                                                     auto* tiskarny = d.findChild<QComboBox*>("printers");
                                                     ASSERT_NE(tiskarny, nullptr);
                                                     EXPECT_EQ(tiskarny->currentText(), "Kancelar");
                                                     d.accept();
                                                 }));
                                             // The preview is closed after its print dialog was
                                             // accepted, so PriOtevreni can return.
                                             n.reject();
                                         }));
    // The Kancelar queue still holds the window's three earlier jobs, so the preview's job is the
    // fourth and last one.
    const QList<QByteArray> ulohy = cups.Ulohy("Kancelar", 4);
    ASSERT_EQ(ulohy.size(), 4);
    const QString soubor = Uloz("nahled.pdf", ulohy[3]);
    EXPECT_TRUE(SpustNastroj("pdfinfo", {soubor}).contains("Page size:       595 x 842 pts (A4)\n"));
    OverTextyNaMiste(Rozvrzeni(25001), soubor);
}

} // namespace
