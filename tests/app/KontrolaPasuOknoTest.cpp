// The passport check in the window: the strip above the preview's pages, the mark in the items
// grid, and the question before passports with an error are filed (F6) or sent (F7).
#include "OknoTestUtil.h"
#include "app/DM_Main.h"
#include "app/EmailPasu.h"
#include "app/Main.h"
#include "app/Mrizka.h"
#include "app/NahledPasu.h"
#include "app/PruhKontrolyPasu.h"
#include "config/ConfigUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QToolButton>

namespace {

// The shop type under which the stub shop is registered, matching TypEshopu in the ini texts.
constexpr int kTyp = 5;
// The firm's name, registration number and standard traceability code are all filled, so order 3
// produces no finding.
const QByteArray kIniBezChyb = "[Main]\nTypEshopu=5\nFirmaJmeno=Školka\nFirmaRegCislo=CZ-12345\n"
                               "StdKodVysledovatelnosti=2025\nJenRody=0\n";

struct tKontrolaVOkne : ::testing::Test {
    tOkno fOkno{kIniBezChyb};
    tStubEshop eshop{"Školka", NaplnUkazkoveProdukty, NaplnUkazkoveObjednavky};

    // The shop is registered and the exempt-categories file written before any window is shown.
    void SetUp() override {
        fOkno.registr.Registruj(kTyp, &eshop);
        fOkno.dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFZahradní potřeby\r\n");
    }
    // Config.ini is rewritten and reread before the window shows, so a test's own ini replaces the
    // default. Orders are then loaded from the backup, with no download, and one is selected.
    TMainForm& Ukaz(int aObjednavka, const QByteArray& aIni = kIniBezChyb) {
        fOkno.dir.Zapis("Config.ini", aIni);
        fOkno.config.NactiIniSoubor();
        TMainForm& w = fOkno.Ukaz();
        w.aObjednavkyNacistZeZalohy->trigger();
        w.OznacObjednavku(aObjednavka);
        return w;
    }
    // The preview of the selected order; aAkce looks at it while it is open.
    void Nahled(TMainForm& w, const std::function<void(tNahledPasu&)>& aAkce) {
        // The preview is always rejected after aAkce, so nothing is printed.
        EXPECT_TRUE(PriOtevreni<tNahledPasu>([&] { w.aVytisknoutPasy->trigger(); },
                                             [&](tNahledPasu& n) {
                                                 aAkce(n);
                                                 n.reject();
                                             }));
    }
    // Turns HTML into plain text with whitespace collapsed, so texts compare regardless of markup
    // and line breaks.
    static QString Prosty(const QString& aHtml) {
        return QTextDocumentFragment::fromHtml(aHtml).toPlainText().simplified();
    }
};

TEST_F(tKontrolaVOkne, ThePreviewShowsTheFindingsAboveThePagesAndNothingForACleanOrder) {
    TMainForm& w = Ukaz(3);
    // For a clean order the preview has no strip widget at all, not a hidden one.
    Nahled(w, [](tNahledPasu& n) { EXPECT_EQ(n.findChild<tPruhKontrolyPasu*>(), nullptr); });

    // Order 7 has a line of a product the catalogue no longer has: a warning, folded at first.
    w.OznacObjednavku(7);
    Nahled(w, [](tNahledPasu& n) {
        auto* pruh = n.findChild<tPruhKontrolyPasu*>();
        ASSERT_NE(pruh, nullptr);
        EXPECT_TRUE(pruh->isVisible());
        EXPECT_EQ(pruh->btKontrola->text(), "Kontrola pasů: 1 upozornění");
        // Between the toolbar and the pages.
        EXPECT_LT(n.tbNahled->geometry().bottom(), pruh->geometry().top());
        EXPECT_LE(pruh->geometry().bottom(), n.fPosuvnik->geometry().top());
        EXPECT_FALSE(pruh->JeRozbaleny());
        EXPECT_FALSE(pruh->fSeznam->isVisible());

        // The pages' height before unfolding, to show that the list's room comes out of the pages.
        const int vyskaStranek = n.fPosuvnik->height();
        QTest::mouseClick(pruh->btKontrola, Qt::LeftButton);
        // Lets the layout settle after the click before heights are compared.
        QApplication::processEvents();
        EXPECT_TRUE(pruh->JeRozbaleny());
        EXPECT_TRUE(pruh->fSeznam->isVisible());
        EXPECT_LT(n.fPosuvnik->height(), vyskaStranek) << "the list takes room from the pages";
        EXPECT_EQ(Prosty(pruh->eNalezy->text()),
                  "Upozornění: Produkt 999 („Zboží, které už katalog nemá“) v katalogu není, tento řádek "
                  "objednávky nedostane pas. Stáhněte produkty znovu (F5).");
        // One finding: the list is as high as its line, not higher.
        EXPECT_LT(pruh->fSeznam->height(), 3 * pruh->fontMetrics().lineSpacing());
        // The second button folds the list again.
        QTest::mouseClick(pruh->btRozbalit, Qt::LeftButton);
        EXPECT_FALSE(pruh->JeRozbaleny());
    });
}

TEST_F(tKontrolaVOkne, AnErrorMakesTheStripRedAndF6AndF7AskOnceBeforeFilingOrSending) {
    // Without FirmaRegCislo the missing registration number is an error, on top of order 7's
    // warning.
    const QByteArray bezCisla = "[Main]\nTypEshopu=5\nFirmaJmeno=Školka\nStdKodVysledovatelnosti=2025\n";
    TMainForm& w = Ukaz(7, bezCisla);
    Nahled(w, [](tNahledPasu& n) {
        auto* pruh = n.findChild<tPruhKontrolyPasu*>();
        ASSERT_NE(pruh, nullptr);
        EXPECT_EQ(pruh->btKontrola->text(), "Kontrola pasů: 1 chyba, 1 upozornění");
        // Red where a warning alone is yellow.
        const QImage obraz = pruh->grab().toImage();
        // A pixel from the strip's top row at mid-width. A red channel over blue by more than 10,
        // with blue above 200, means light red; yellow would have a low blue.
        const QColor pozadi = obraz.pixelColor(obraz.width() / 2, 1);
        EXPECT_GT(pozadi.red(), pozadi.blue() + 10) << pozadi.name().toStdString();
        EXPECT_GT(pozadi.blue(), 200) << "light, not yellow: " << pozadi.name().toStdString();
    });

    // The archive path is ArchivPasuDir, the current year, then "/obj-7.pdf", for example
    // …2026/obj-7.pdf.
    const QString soubor =
        fOkno.config.ArchivPasuDir + QString::number(QDate::currentDate().year()) + "/obj-7.pdf";
    const QString protokol = w.eProtokol->toPlainText();
    QString otazka;
    // The question's default button is Zrušit, and clicking it cancels: no file and no protocol
    // lines.
    EXPECT_TRUE(PriOtevreni<QMessageBox>([&] { Stiskni(w, Qt::Key_F6); },
                                         [&](QMessageBox& m) {
                                             otazka = m.text();
                                             EXPECT_EQ(m.defaultButton()->text(), "Zrušit");
                                             m.defaultButton()->click();
                                         }));
    EXPECT_TRUE(otazka.startsWith("Kontrola pasů objednávky 7 našla chybu:\n\n• Registrační číslo "
                                  "provozovatele není vyplněné"))
        << otazka.toStdString();
    EXPECT_TRUE(otazka.contains("K tomu upozornění: 1"));
    EXPECT_TRUE(otazka.endsWith("Přesto pasy uložit do archivu?"));
    EXPECT_FALSE(QFileInfo::exists(soubor)) << "cancelled: nothing filed";
    EXPECT_EQ(w.eProtokol->toPlainText(), protokol);

    // The menu action asks the same question. "Přesto uložit" files the passports and logs each
    // finding.
    EXPECT_TRUE(PriOtevreni<QMessageBox>([&] { w.aExportPasuDoPdf->trigger(); },
                                         [&](QMessageBox& m) {
                                             for (QAbstractButton* b : m.buttons())
                                                 if (b->text() == "Přesto uložit")
                                                     b->click();
                                         }));
    EXPECT_TRUE(QFileInfo::exists(soubor));
    const QString novy = w.eProtokol->toPlainText().mid(protokol.size());
    EXPECT_TRUE(novy.contains("  Objednávka 7, kontrola pasů – chyba: Registrační číslo provozovatele"))
        << novy.toStdString();
    EXPECT_TRUE(novy.contains("  Objednávka 7, kontrola pasů – upozornění: Produkt 999"));

    // F7: one question, then the e-mail dialog only when the user goes on.
    bool email = false;
    // The outer handler answers the question, and the inner call waits for the e-mail dialog.
    // Rejecting the question means the e-mail dialog never opens, so email stays false.
    EXPECT_TRUE(PriOtevreni<QMessageBox>(
        [&] {
            email = PriOtevreni<tEmailPasu>([&] { w.aOdeslaniPasuEmailem->trigger(); },
                                            [](tEmailPasu& e) { e.reject(); });
        },
        [&](QMessageBox& m) {
            EXPECT_TRUE(m.text().endsWith("Přesto pasy odeslat e-mailem?"));
            m.reject();
        }));
    EXPECT_FALSE(email);

    // Warnings alone ask nothing.
    fOkno.config.FirmaRegCislo = "CZ-12345";
    QFile::remove(soubor);
    EXPECT_FALSE(PriOtevreni<QMessageBox>(
        [&] {
            w.aExportPasuDoPdf->trigger();
            // The pause gives any message box time to appear. PriOtevreni returning false shows
            // that none did.
            QTest::qWait(50);
        },
        [](QMessageBox& m) { m.reject(); }));
    EXPECT_TRUE(QFileInfo::exists(soubor));
}

TEST_F(tKontrolaVOkne, TheItemsGridMarksLinesWithFindingsAndTellsThemInTheTooltip) {
    // Lavender goes to a protected zone with its own code; the apple has no code anywhere.
    fOkno.dir.Zapis("Data/VlastnostiProduktu.txt", "103\tCZ\tL-7\t0\tErwinia amylovora\r\n");
    // This ini has no firm data and no standard code, so the apple's passport lacks a traceability
    // code.
    TMainForm& w = Ukaz(5, "[Main]\nTypEshopu=5\nJenRody=0\n");
    tMrizkaModel* m = w.grPolozky->Model();
    ASSERT_EQ(m->PocetRadku(), 3);
    EXPECT_EQ(m->Bunka(0, 3).fIkona, TdmMain::icPasCHZ);
    EXPECT_EQ(m->Bunka(1, 3).fIkona, TdmMain::icPasUpozorneni);
    EXPECT_EQ(m->Bunka(2, 3).fIkona, -1) << "no passport, nothing to check";
    // A line without findings has no tooltip.
    EXPECT_EQ(m->data(m->index(0, 3), Qt::ToolTipRole), QVariant());
    EXPECT_EQ(Prosty(m->data(m->index(1, 3), Qt::ToolTipRole).toString()),
              "Upozornění: Pas „Malus domestica 'Idared'“ nemá kód vysledovatelnosti (pole C). Doplňte ho ve "
              "vlastnostech produktu nebo standardní kód v Nastavení.");
    EXPECT_EQ(m->data(m->index(1, 2), Qt::ToolTipRole), QVariant()) << "only the passport column";

    // The protected-zone passport without its code; the mark follows the records at once.
    fOkno.okno->fProduktyVlastnosti.ZapisVlastnosti("103", "CZ", "", "Erwinia amylovora", ppPodleKategorie);
    m->Prekresli(); // as the properties dialog does
    EXPECT_EQ(m->Bunka(0, 3).fIkona, TdmMain::icPasCHZUpozorneni);

    // A product the catalogue does not have keeps its question mark and says why.
    w.OznacObjednavku(7);
    // Order 7's second line is the product missing from the catalogue.
    EXPECT_EQ(m->Bunka(1, 3).fIkona, TdmMain::icNeznamyProdukt);
    EXPECT_TRUE(Prosty(m->data(m->index(1, 3), Qt::ToolTipRole).toString())
                    .startsWith("Upozornění: Produkt 999 („Zboží, které už katalog nemá“) v katalogu není"));
}

} // namespace
