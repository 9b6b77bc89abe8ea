// The passport outputs through the real main window: the preview (F9), the PDF archive (F6)
// and the e-mail (F7) to a loopback SMTP server.
#include "OknoTestUtil.h"
#include "app/EmailPasu.h"
#include "app/Main.h"
#include "app/Mrizka.h"
#include "app/NahledPasu.h"
#include "config/ConfigUtil.h"
#include "config/NastaveniEmailu.h"
#include "core/Hodiny.h"
#include "support/StubEshop.h"
#include "support/TestSmtpServer.h"
#include "support/TestUtil.h"
#include "support/http/TestHttpServer.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Shop type id the stub shop is registered under; it must equal TypEshopu in the fixture's ini
// text, or the window would not load the stub at all.
constexpr int kTyp = 5;
// Id of the extra order added below, with one line per generated product, so that its passports
// fill several pages.
constexpr int kVelkaObjednavka = 9;
constexpr int kRadkuVelke = 500; // three pages of labels

// Runs an external program, writes aVstup to its stdin and returns its stdout. A run longer than
// 60 s or a non-zero exit code records a test failure and yields an empty string, so the callers'
// contains() checks fail rather than crash.
QString Spust(const QString& aProgram, const QStringList& aArgumenty, const QByteArray& aVstup = {}) {
    QProcess p;
    p.start(aProgram, aArgumenty);
    p.write(aVstup);
    // Closing stdin ends the input for a program reading "-"; without it the program would wait
    // for more and the call would run into the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << aProgram.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Extracts the text of a PDF held in memory, "-" sending the bytes in and the text out through
// pipes; -layout keeps each printed line together so whole phrases can be searched.
QString TextPdf(const QByteArray& aPdf) {
    return Spust("pdftotext", {"-layout", "-", "-"}, aPdf);
}

// Fixture: a test window with its own folder and Config.ini, and a stub shop with the sample
// products and orders plus the big order. Every test gets a fresh instance.
struct tTiskPasu : ::testing::Test {
    tOkno fOkno{"[Main]\nTypEshopu=5\nFirmaJmeno=Zahradnictví Říčany s.r.o.\nFirmaRegCislo=CZ-12345\n"
                "StdKodVysledovatelnosti=2025\nJenRody=0\n"};
    tTestDir& dir = fOkno.dir;
    tConfig& config = fOkno.config;
    // Read by the order-filling lambda only when the orders are loaded, so a test has to set it
    // before calling Ukaz().
    bool fBezObjednavek = false;
    tStubEshop eshop{"Školka",
                     [](tStubProdukty& p) {
                         NaplnUkazkoveProdukty(p);
                         // Products 1001 to 1500 match the big order's lines, so each line finds
                         // its product and Latin name, with the number zero-padded to three digits
                         // (7 gives "Plantago species 007").
                         for (int i = 1; i <= kRadkuVelke; ++i)
                             p.Pridej(QString::number(1000 + i), QString("Rostlina %1").arg(i), "Trvalky",
                                      QString("Plantago species %1").arg(i, 3, 10, QChar('0')));
                     },
                     [this](tStubObjednavky& o) {
                         if (fBezObjednavek)
                             return;
                         NaplnUkazkoveObjednavky(o);
                         tStubObjednavka& velka = o.Pridej(kVelkaObjednavka, "Velkoodběr s.r.o.");
                         // The number the PDF title shows, checked in the export test as "...
                         // objednávce číslo 2025009".
                         velka.fCislo = "2025009";
                         velka.fEmail = "velkoodber@example.cz";
                         velka.fVytvoreno = tDateTime::FromDate(QDate(2024, 11, 30));
                         for (int i = 1; i <= kRadkuVelke; ++i)
                             velka.PridejRadek(QString::number(1000 + i), QString("Rostlina %1").arg(i));
                     }};

    void SetUp() override {
        // The stub must be registered before the window is shown, because the window picks the
        // shop by the type read from Config.ini.
        fOkno.registr.Registruj(kTyp, &eshop);
        // The e-mail dialog keeps typed passwords in memory across dialogs (the F7 test relies on
        // it); forgetting them here keeps one test's password out of the next.
        tEmailPasu::ZapomenHesla();
    }
    // Clears the clock source a test may have replaced, so a fixed time does not leak into the
    // following tests.
    void TearDown() override { Hodiny::NastavZdroj({}); }
    // The window with the orders loaded and the given one selected.
    TMainForm& Ukaz(int aObjednavka = 0) {
        config.NactiIniSoubor(); // a test may have changed Config.ini
        TMainForm& w = fOkno.Ukaz();
        // Loads the orders from the stub; until then there is no order to select or print.
        w.aObjednavkyNacistZeZalohy->trigger();
        if (aObjednavka)
            w.OznacObjednavku(aObjednavka);
        return w;
    }
    QString PosledniRadekProtokolu() const {
        const QStringList radky = fOkno.okno->eProtokol->toPlainText().split('\n');
        // The checks expect each action's entry to be the final line, so only the last element
        // after splitting is returned.
        return radky.isEmpty() ? QString() : radky.last();
    }
};

TEST_F(tTiskPasu, F9OpensThePreviewAt150PercentWithPagesNavigationAndPrinting) {
    // Written before the window is shown so the translation is read; it replaces the print
    // action's built-in caption.
    dir.Zapis("FR_CZ.xml", "<preklad><text id=\"Nahled.Tisk\">Vytisknout...</text></preklad>");
    TMainForm& w = Ukaz(kVelkaObjednavka);
    // Focus starts on the filter, and the check at the end shows it comes back to the order grid
    // instead.
    w.eObjednavkyFiltr->setFocus();
    // Runs the first lambda and handles the dialog in the second once it appears; the result tells
    // whether the dialog opened at all.
    const bool otevreno = PriOtevreni<tNahledPasu>(
        [&] { Stiskni(w, Qt::Key_F9); },
        [&](tNahledPasu& n) {
            EXPECT_TRUE(n.windowTitle().contains("Rostlinolékařské pasy k objednávce"));
            EXPECT_EQ(n.Meritko(), 1.5);
            EXPECT_EQ(n.eMeritko->currentText(), "150 %");
            EXPECT_EQ(n.aTisk->text(), "Vytisknout...") << "the translation file replaces the built-in text";
            EXPECT_TRUE(n.aEmail->isVisible());
            // The 500 order lines make three pages of labels, and the page counter shows it as "z
            // 3".
            EXPECT_EQ(n.PocetStranek(), 3);
            EXPECT_EQ(n.ePocetStranek->text().trimmed(), "z 3");

            // AktualniStranka counts pages from 0 while the spin box shows them from 1, so page
            // index 1 reads as value 2.
            EXPECT_EQ(n.AktualniStranka(), 0);
            EXPECT_FALSE(n.aPredchozi->isEnabled());
            n.aDalsi->trigger();
            EXPECT_EQ(n.AktualniStranka(), 1);
            EXPECT_EQ(n.eStranka->value(), 2);
            n.aPosledni->trigger();
            EXPECT_EQ(n.AktualniStranka(), 2);
            EXPECT_FALSE(n.aDalsi->isEnabled());
            n.aPredchozi->trigger();
            EXPECT_EQ(n.AktualniStranka(), 1);
            n.eStranka->setValue(1);
            EXPECT_EQ(n.AktualniStranka(), 0);
            // Scrolling by hand moves the page number along.
            n.fPosuvnik->verticalScrollBar()->setValue(n.fPosuvnik->verticalScrollBar()->maximum());
            EXPECT_EQ(n.AktualniStranka(), 2);

            // The page is painted: dark text and lines on white at the top of the first page.
            n.aPrvni->trigger();
            const QImage pohled = n.fPosuvnik->viewport()->grab().toImage();
            int tmave = 0;
            for (int y = 0; y < pohled.height(); ++y)
                for (int x = 0; x < pohled.width(); ++x)
                    tmave += qGray(pohled.pixel(x, y)) < 60;
            EXPECT_GT(tmave, 500);

            // The print dialog works on the preview's own printer, for the three pages.
            EXPECT_TRUE(PriOtevreni<QPrintDialog>([&] { n.aTisk->trigger(); },
                                                  [&](QPrintDialog& p) {
                                                      // The print dialog edits the preview's own printer,
                                                      // so the chosen range applies to exactly the
                                                      // previewed pages, here at most 3.
                                                      EXPECT_EQ(p.printer(), &n.Tiskarna());
                                                      EXPECT_EQ(p.maxPage(), 3);
                                                      p.reject();
                                                  }));
            n.reject();
        });
    EXPECT_TRUE(otevreno);
    EXPECT_EQ(w.focusWidget(), w.grObjednavky);
    // One passport per order line: 500 for the big order.
    EXPECT_EQ(w.fPasy.Pocet(), kRadkuVelke);
}

TEST_F(tTiskPasu, PreviewZoomAndExports) {
    TMainForm& w = Ukaz(kVelkaObjednavka);
    PriOtevreni<tNahledPasu>(
        [&] { w.aVytisknoutPasy->trigger(); },
        [&](tNahledPasu& n) {
            // The viewport size decides the fit scales below, so the dialog gets a fixed size and
            // processEvents lets the layout take it.
            n.resize(900, 700);
            QApplication::processEvents();
            // The zoom steps are not uniform: from 150 % one step in gives 200 %, and two steps
            // out give 125 %.
            n.Priblizit();
            EXPECT_EQ(n.Meritko(), 2.0);
            n.Oddalit();
            n.Oddalit();
            EXPECT_EQ(n.Meritko(), 1.25);
            n.eMeritko->setEditText("80 %");
            // setEditText alone changes nothing; the scale is taken only when the edit reports
            // editingFinished.
            emit n.eMeritko->lineEdit()->editingFinished();
            EXPECT_DOUBLE_EQ(n.Meritko(), 0.8);
            // A4 width in pixels at 96 dpi: 210 / 25.4 × 96 ≈ 793.7 px.
            const double sirkaA4 = 210 / 25.4 * 96;
            n.aPodleSirky->trigger();
            // Fit-to-width keeps a 32 px margin: a viewport 890 px wide would give (890 − 32) /
            // 793.7 ≈ 1.081.
            EXPECT_NEAR(n.Meritko(), (n.fPosuvnik->viewport()->width() - 32) / sirkaA4, 0.002);
            n.aCelaStranka->trigger();
            // Fit-to-page makes the A4 height (297 mm ≈ 1122.5 px at 96 dpi) times the scale fit
            // into the viewport height minus 32 px, with 1 px allowed for rounding.
            EXPECT_LE(297 / 25.4 * 96 * n.Meritko(), n.fPosuvnik->viewport()->height() - 32 + 1);
            EXPECT_EQ(n.AktualniStranka(), 0);

            // Pictures: one file per page at 200 dpi.
            const QStringList png = n.UlozObrazky(dir.Soubor("export/obj-9.png"), "PNG");
            EXPECT_EQ(png, (QStringList{dir.Soubor("export/obj-9-1.png"), dir.Soubor("export/obj-9-2.png"),
                                        dir.Soubor("export/obj-9-3.png")}));
            for (const QString& f : png) {
                const QImage obrazek(f);
                // 210 / 25.4 × 200 ≈ 1653.5 rounds to 1654 px, and 297 / 25.4 × 200 ≈ 2338.6
                // rounds to 2339 px.
                EXPECT_EQ(obrazek.size(), QSize(1654, 2339)) << f.toStdString(); // A4 at 200 dpi
                // 200 dpi is 200 / 0.0254 ≈ 7874 dots per metre, the unit QImage stores the
                // resolution in.
                EXPECT_EQ(obrazek.dotsPerMeterX(), 7874);
            }
            const QStringList jpeg = n.UlozObrazky(dir.Soubor("export/obj-9.jpg"), "JPEG");
            EXPECT_EQ(jpeg.size(), 3);
            EXPECT_EQ(QImage(jpeg.value(2)).size(), QSize(1654, 2339));
            EXPECT_EQ(n.UlozSvg(dir.Soubor("export/obj-9.svg")).size(), 3);
            EXPECT_TRUE(dir.Precti("export/obj-9-2.svg").contains("<svg"));

            n.UlozPdf(dir.Soubor("export/pasy.pdf"));
            const QString text = TextPdf(dir.Precti("export/pasy.pdf"));
            EXPECT_TRUE(text.contains("Rostlinolékařské pasy k objednávce číslo 2025009"))
                << text.left(300).toStdString();
            EXPECT_TRUE(text.contains("Plantago species 500"));
            EXPECT_TRUE(text.contains("Strana 3/3"));
            // pdfinfo counts the pages independently of the extracted text.
            EXPECT_TRUE(Spust("pdfinfo", {dir.Soubor("export/pasy.pdf")})
                            .contains(QRegularExpression("Pages:\\s+3")));

            // E-mail from the preview: the same passports attached, the preview as the parent.
            EXPECT_TRUE(PriOtevreni<tEmailPasu>(
                [&] { n.aEmail->trigger(); },
                [&](tEmailPasu& e) {
                    // Opened from the preview, the dialog is the preview's child. It takes the
                    // order's address as recipient and attaches the same three-page PDF, named
                    // after the order id.
                    EXPECT_EQ(e.parentWidget(), &n);
                    EXPECT_EQ(e.eKomu->text(), "velkoodber@example.cz");
                    EXPECT_EQ(e.Email().fPrilohy.at(0).fNazev, "obj-9.pdf");
                    EXPECT_TRUE(TextPdf(e.Email().fPrilohy.at(0).fData).contains("Strana 3/3"));
                    e.reject();
                }));
            n.reject();
        });
}

TEST_F(tTiskPasu, F6FilesThePdfUnderTheYearOfTheOrderAndLogsIt) {
    // The clock is set to a later year than the order's, so the folder name shows which of the two
    // was used.
    Hodiny::NastavZdroj([] { return QDateTime(QDate(2031, 6, 1), QTime(8, 0)); });
    TMainForm& w = Ukaz(3);
    w.grPolozky->setFocus();
    Stiskni(w, Qt::Key_F6);
    // The year folder comes from order 3's creation time, not from the clock set above.
    const QString cesta = config.ArchivPasuDir + "2025/obj-3.pdf";
    ASSERT_TRUE(QFileInfo::exists(cesta)) << cesta.toStdString();
    // The file's line, then what the passport check found (the pot counts as a plant here).
    const QString protokol = w.eProtokol->toPlainText();
    // The path is logged with native separators (backslashes on Windows), so the expected text
    // converts it the same way.
    EXPECT_TRUE(protokol.contains("  Export souboru " + QDir::toNativeSeparators(cesta) + " dokončen.\n"))
        << protokol.toStdString();
    EXPECT_TRUE(
        PosledniRadekProtokolu().contains("  Objednávka 3, kontrola pasů – upozornění: Název „Květináč"))
        << PosledniRadekProtokolu().toStdString();
    QFile f(cesta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = TextPdf(f.readAll());
    EXPECT_TRUE(text.contains("2025003"));
    EXPECT_TRUE(text.contains("Acer palmatum 'Bloodgood'"));
    EXPECT_EQ(w.focusWidget(), w.grObjednavky);

    // An order without a creation time files under the current year.
    w.OznacObjednavku(7);
    // The menu action does the same as F6.
    w.aExportPasuDoPdf->trigger();
    EXPECT_TRUE(QFileInfo::exists(config.ArchivPasuDir + "2031/obj-7.pdf"));
}

TEST_F(tTiskPasu, F7SendsThePassportsAndRemembersTheSettingsButNotThePassword) {
    // Loopback SMTP server that accepts only this user and password and records every message it
    // receives.
    tTestSmtpServer server("pasy", "tajne-heslo-123");
    Hodiny::NastavZdroj([] { return QDateTime(QDate(2025, 5, 6), QTime(10, 0)); });
    // Appends an [Email] section pointing at the loopback server; Ukaz() reads Config.ini again
    // before showing the window.
    dir.Zapis("Config.ini", dir.Precti("Config.ini") + "[Email]\nServer=127.0.0.1\nPort=" +
                                QByteArray::number(server.Port()) + "\nOdesilatelAdresa=skolka@example.cz\n");
    TMainForm& w = Ukaz(3);
    // The archive copy of the same passports, for comparing the attachment.
    w.aExportPasuDoPdf->trigger();
    // The archive copy lands under Data/Pasy in the test folder and is the reference for the
    // attachment below.
    const QByteArray pdf = dir.Precti("Data/Pasy/2025/obj-3.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF"));

    w.eObjednavkyFiltr->setFocus();
    const bool otevreno =
        PriOtevreni<tEmailPasu>([&] { Stiskni(w, Qt::Key_F7); },
                                [&](tEmailPasu& d) {
                                    EXPECT_EQ(d.eKomu->text(), "jana.dvorakova@example.cz");
                                    EXPECT_EQ(d.ePredmet->text(), "Rostlinolékařské pasy k objednávce č. 3");
                                    EXPECT_EQ(d.eOdesilatelJmeno->text(), "Zahradnictví Říčany s.r.o.");
                                    EXPECT_EQ(d.eOdesilatelAdresa->text(), "skolka@example.cz");
                                    EXPECT_EQ(d.eServer->text(), "127.0.0.1");
                                    EXPECT_EQ(d.ePort->value(), server.Port());
                                    // No timeout is configured, so the dialog offers 60 s.
                                    EXPECT_EQ(d.eCasovyLimit->value(), 60);
                                    EXPECT_TRUE(d.eText->toPlainText().contains("k objednávce č. 2025003"));
                                    // Only the first word is compared, because the label goes on
                                    // after the file name.
                                    EXPECT_EQ(d.ePriloha->text().section(' ', 0, 0), "obj-3.pdf");
                                    d.eUzivatel->setText("pasy");
                                    d.eHeslo->setText("tajne-heslo-123");
                                    // Odeslat waits for the sending to end, so the dialog's result
                                    // can be checked as soon as the click returns.
                                    QTest::mouseClick(d.btOdeslat, Qt::LeftButton);
                                    EXPECT_EQ(d.result(), QDialog::Accepted);
                                });
    ASSERT_TRUE(otevreno);
    EXPECT_EQ(w.focusWidget(), w.grObjednavky);

    const auto zpravy = server.Zpravy();
    ASSERT_EQ(zpravy.size(), 1);
    EXPECT_EQ(zpravy[0].fRcptTo, QStringList{"jana.dvorakova@example.cz"});
    EXPECT_EQ(zpravy[0].fPredmet.toStdString(), "Rostlinolékařské pasy k objednávce č. 3");
    EXPECT_EQ(zpravy[0].fOdesilatelJmeno.toStdString(), "Zahradnictví Říčany s.r.o.");
    EXPECT_EQ(zpravy[0].fOdesilatelAdresa, "skolka@example.cz");
    ASSERT_EQ(zpravy[0].fPrilohy.size(), 1);
    EXPECT_EQ(zpravy[0].fPrilohy[0].fNazev, "obj-3.pdf");
    // The same passports; only Qt's own creation time (the real clock, to the second) may differ.
    const auto bezCasuQt = [](QByteArray aPdf) {
        static const QRegularExpression cas(QStringLiteral("/CreationDate \\(D:\\d{14}"));
        // Latin-1 maps every byte to exactly one character, so match positions in the text are
        // byte offsets in aPdf.
        const QString text = QString::fromLatin1(aPdf);
        for (auto m = cas.globalMatch(text); m.hasNext();) {
            const auto z = m.next();
            // Same-length replacement keeps the later offsets, which were found in the unchanged
            // text copy, valid for aPdf.
            aPdf.replace(z.capturedStart(), z.capturedLength(), QByteArray(z.capturedLength(), '0'));
        }
        return aPdf;
    };
    EXPECT_EQ(bezCasuQt(zpravy[0].fPrilohy[0].fData), bezCasuQt(pdf));
    EXPECT_TRUE(PosledniRadekProtokolu().endsWith(
        "  Pasy k objednávce č. 3 odeslány e-mailem na adresu jana.dvorakova@example.cz."));

    // The settings are remembered in their section; the password only in memory.
    const tNastaveniEmailu n = NactiNastaveniEmailu(config.CestaIni());
    // Read back from the ini file itself, which proves the user and port were saved there.
    EXPECT_EQ(n.fUzivatel, "pasy");
    EXPECT_EQ(n.fPort, server.Port());
    EXPECT_FALSE(dir.Precti("Config.ini").contains("tajne-heslo-123"));
    EXPECT_FALSE(w.eProtokol->toPlainText().contains("tajne-heslo-123"));
    // Reopened, the dialog fills in the password kept in memory and the user read from the ini.
    EXPECT_TRUE(PriOtevreni<tEmailPasu>([&] { w.aOdeslaniPasuEmailem->trigger(); },
                                        [&](tEmailPasu& d) {
                                            EXPECT_EQ(d.eHeslo->text(), "tajne-heslo-123");
                                            EXPECT_EQ(d.eUzivatel->text(), "pasy");
                                            d.reject();
                                        }));
    // Rejecting the second dialog sends nothing, so the server still holds one message.
    EXPECT_EQ(server.Zpravy().size(), 1) << "cancelled: nothing sent";
}

// A server that takes the connection and never greets: the sending waits on a worker while
// the events go on, and cancelling it ends it at once with the dialog still open.
TEST_F(tTiskPasu, SendingToASilentServerRunsOnAWorkerAndCancels) {
    tTestHttpServer tichy; // an HTTP server says nothing until it has a request
    tEmailPasuUdaje u{
        "jana@example.cz", "Školka", "Pasy", "Text", {"obj-3.pdf", "application/pdf", "%PDF-1.7"}};
    // Built directly, without the main window; the ini path is where the dialog keeps its
    // settings.
    tEmailPasu d(u, config.CestaIni(), {});
    d.eServer->setText("127.0.0.1");
    d.ePort->setValue(tichy.Port());
    d.eOdesilatelAdresa->setText("skolka@example.cz");
    d.eCasovyLimit->setValue(60);
    bool behem = false;
    // Fires 300 ms into the sending while Odeslat() is still waiting, records the dialog's state
    // at that moment, then cancels.
    QTimer::singleShot(300, &d, [&] {
        behem = d.Odesila() && !d.btOdeslat->isEnabled() && d.btZrusit->isEnabled() &&
                d.eStav->text() == "Odesílám e-mail…";
        Snimek(d, "email-odesilani");
        d.btZrusit->click();
    });
    QElapsedTimer cas;
    cas.start();
    // Returns false because the sending was cancelled.
    EXPECT_FALSE(d.Odeslat());
    // With a 60 s limit, ending within 10 s shows that the cancel ended it, not the timeout.
    EXPECT_LT(cas.elapsed(), 10000) << "cancelled, not timed out";
    EXPECT_TRUE(behem) << "the events went on during the sending";
    EXPECT_FALSE(d.Odesila());
    EXPECT_EQ(d.eStav->text(), "Odesílání bylo zrušeno.");
    EXPECT_TRUE(d.btOdeslat->isEnabled());
    EXPECT_NE(d.result(), QDialog::Accepted);
}

TEST_F(tTiskPasu, ARefusedConnectionIsShownInCzechAndTheDialogStaysOpen) {
    tEmailPasuUdaje u{
        "jana@example.cz", "Školka", "Pasy", "Text", {"obj-3.pdf", "application/pdf", "%PDF-1.7"}};
    tEmailPasu d(u, config.CestaIni(), {});
    d.eServer->setText("127.0.0.1");
    // VolnyPort gives a port nobody listens on, so the connection is refused at once.
    d.ePort->setValue(VolnyPort());
    d.eOdesilatelAdresa->setText("skolka@example.cz");
    QString hlaseni;
    bool odeslano = true;
    // The error comes up in a message box, which has to be closed before Odeslat returns.
    EXPECT_TRUE(PriOtevreni<QMessageBox>([&] { odeslano = d.Odeslat(); },
                                         [&](QMessageBox& m) {
                                             hlaseni = m.text();
                                             m.accept();
                                         }));
    EXPECT_FALSE(odeslano);
    EXPECT_TRUE(hlaseni.startsWith("E-mail se nepodařilo odeslat.")) << hlaseni.toStdString();
    EXPECT_TRUE(hlaseni.contains("se nelze připojit")) << hlaseni.toStdString();
    EXPECT_NE(d.result(), QDialog::Accepted);

    // Security changes move a port left at the usual value along.
    d.ePort->setValue(25);
    d.eZabezpeceni->setCurrentIndex(1);
    EXPECT_EQ(d.ePort->value(), 587);
    d.eZabezpeceni->setCurrentIndex(2);
    EXPECT_EQ(d.ePort->value(), 465);
    d.ePort->setValue(2525);
    d.eZabezpeceni->setCurrentIndex(0);
    EXPECT_EQ(d.ePort->value(), 2525);
}

TEST_F(tTiskPasu, WithoutASelectedOrderF9F6F7DoNothing) {
    // With no orders loaded nothing can be selected, so DejIdOznaceneObjednavky reports -1.
    fBezObjednavek = true;
    TMainForm& w = Ukaz();
    ASSERT_EQ(w.DejIdOznaceneObjednavky(), -1);
    const QString protokol = w.eProtokol->toPlainText();
    for (Qt::Key klavesa : {Qt::Key_F9, Qt::Key_F6, Qt::Key_F7}) {
        const bool otevreno = PriOtevreni<QDialog>(
            [&] {
                Stiskni(w, klavesa);
                // The short wait lets a dialog queued by the key press appear before PriOtevreni
                // decides.
                QTest::qWait(50);
            },
            [](QDialog& d) { d.reject(); });
        EXPECT_FALSE(otevreno) << klavesa;
    }
    // Even called directly, printing creates no archive folder and adds nothing to the protocol.
    w.VytiskniPasy(1);
    EXPECT_FALSE(QDir(config.ArchivPasuDir).exists());
    EXPECT_EQ(w.eProtokol->toPlainText(), protokol);
}

} // namespace
