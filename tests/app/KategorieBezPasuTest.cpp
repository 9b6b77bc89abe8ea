/*
 * Tests the dialog that edits the categories exempt from plant passports, stored as one category
 * per line in Data/KategorieBezPasu.txt. The fixture gives each test its own app folder and
 * configuration. Spust proposes a category before exec and runs the test's action while the dialog
 * is modal. The checks cover how a proposal replaces case variants, how the file keeps the
 * encoding it was read in, how cancelling and failed reads or writes leave the file alone, and how
 * the main window reloads the list and its passport marks only after a confirmed dialog.
 */
#include "app/KategorieBezPasu.h"
#include "OknoTestUtil.h"
#include "app/Mrizka.h"
#include "config/ConfigUtil.h"
#include "core/Soubory.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Encodes text as windows-1250 bytes, so files can be written and compared in the form the dialog
// reads and writes by default.
QByteArray Cp1250(const QString& aText) {
    QStringEncoder e("windows-1250");
    return e(aText);
}

// config is built from app.Cesta(), so app must stay declared before it: members are initialised
// in declaration order.
struct tSlozkaKategorii {
    tTestDir app;
    tConfig config{app.Cesta()};
    tSlozkaKategorii() { config.NactiIniSoubor(); }
    // The path is relative to the app folder and is passed to its Zapis, Precti and Existuje.
    QString Soubor() const { return "Data/KategorieBezPasu.txt"; }

    // Opens the dialog with aPridat proposed, lets aAkce act on it, returns the result.
    int Spust(const QString& aPridat, std::function<void(TKategorieBezPasuForm&)> aAkce) {
        // A fresh dialog on each call. The proposal is added before exec, so the memo already
        // holds it when the action runs.
        TKategorieBezPasuForm d(config);
        d.PridejKategorii(aPridat);
        int vysledek = -1;
        // vysledek stays -1 when the dialog never opens, and the expectation records that failure.
        EXPECT_TRUE(PriOtevreni<TKategorieBezPasuForm>([&] { vysledek = d.exec(); }, aAkce));
        return vysledek;
    }
};

// F9 is the dialog's confirm key.
void Potvrd(TKategorieBezPasuForm& d) {
    Stiskni(d, Qt::Key_F9);
}

// The file's lines are Nářadí, HNOJIVA, a blank, " hnojiva", osiva and hnojiva. Proposing Hnojiva
// drops HNOJIVA and hnojiva, keeps " hnojiva", and appends Hnojiva last.
TEST(KategorieBezPasu, ProposedCategoryReplacesEveryCaseVariantAndGoesLast) {
    tSlozkaKategorii t;
    t.app.Zapis(t.Soubor(), Cp1250("Nářadí\r\nHNOJIVA\r\n\r\n hnojiva\r\nosiva\r\nhnojiva\r\n"));
    int vysledek = t.Spust("Hnojiva", [](TKategorieBezPasuForm& d) {
        EXPECT_EQ(d.windowTitle(), "Kategorie bez rostlinolékařských pasů");
        // The dialog opens at a fixed 1084×496.
        EXPECT_EQ(d.size(), QSize(1084, 496));
        EXPECT_EQ(d.eInfo->text(), "Seznam kategorií, které nemají mít rostlinolékařské pasy. Na každý řádek "
                                   "napište název jedné kategorie.");
        EXPECT_EQ(d.eKategorie->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(d.eKategorie->font().families().value(0), "Courier New");
        EXPECT_EQ(d.eKategorie->font().pointSize(), 10);
        // The comparison does not trim: " hnojiva" is another line.
        EXPECT_EQ(d.Radky(), QStringList({"Nářadí", "", " hnojiva", "osiva", "Hnojiva"}));
        EXPECT_EQ(d.focusWidget(), d.eKategorie); // the focus the dialog gives, active or not
        Potvrd(d);
    });
    // Confirming returns Accepted, and only then is the file written.
    EXPECT_EQ(vysledek, QDialog::Accepted);
    // Written back in windows-1250 like it was read, blank line included.
    EXPECT_EQ(t.app.Precti(t.Soubor()), Cp1250("Nářadí\r\n\r\n hnojiva\r\nosiva\r\nHnojiva\r\n"));
}

TEST(KategorieBezPasu, WritesInTheEncodingItRead) {
    tSlozkaKategorii t;
    // A file with a UTF-8 mark stays UTF-8 with the mark.
    t.app.Zapis(t.Soubor(), "\xEF\xBB\xBFZelenina\r\n");
    // The proposal is appended after the existing line, and the UTF-8 mark is kept.
    t.Spust("Květináče", [](TKategorieBezPasuForm& d) { Potvrd(d); });
    EXPECT_EQ(t.app.Precti(t.Soubor()), QByteArray("\xEF\xBB\xBFZelenina\r\nKvětináče\r\n"));

    // UTF-16 too.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : QStringLiteral("Osiva\r\n"))
        utf16.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    t.app.Zapis(t.Soubor(), utf16);
    // An empty proposal adds no line, so the file comes back identical byte for byte.
    t.Spust("", [](TKategorieBezPasuForm& d) {
        EXPECT_EQ(d.Radky(), QStringList({"Osiva"}));
        Potvrd(d);
    });
    EXPECT_EQ(t.app.Precti(t.Soubor()), utf16);

    // A windows-1250 file gets a character it cannot hold: UTF-8 with a mark, nothing lost.
    t.app.Zapis(t.Soubor(), Cp1250("Nářadí\r\n"));
    t.Spust("Dárky ★", [](TKategorieBezPasuForm& d) { Potvrd(d); });
    EXPECT_EQ(t.app.Precti(t.Soubor()),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Nářadí\r\nDárky ★\r\n").toUtf8());
}

// With no file, an empty memo opens and cancelling creates nothing. A confirmed proposal then
// creates the file in windows-1250, because every character fits.
TEST(KategorieBezPasu, WithoutAFileOpensWithOnlyTheProposalAndCreatesIt) {
    tSlozkaKategorii t;
    t.Spust("", [](TKategorieBezPasuForm& d) {
        EXPECT_TRUE(d.eKategorie->toPlainText().isEmpty());
        d.btStorno->click();
    });
    EXPECT_FALSE(t.app.Existuje(t.Soubor()));
    t.Spust("Substráty", [](TKategorieBezPasuForm& d) {
        EXPECT_EQ(d.eKategorie->toPlainText(), "Substráty");
        // A blank line typed into the memo is written as it is.
        d.eKategorie->moveCursor(QTextCursor::End);
        QTest::keyClick(d.eKategorie, Qt::Key_Return);
        QTest::keyClick(d.eKategorie, Qt::Key_Return);
        d.eKategorie->insertPlainText("Nářadí");
        Potvrd(d);
    });
    EXPECT_EQ(t.app.Precti(t.Soubor()), Cp1250("Substráty\r\n\r\nNářadí\r\n"));
}

// Three ways out, the button, Escape and closing the window, each with a proposal present. The
// proposal is the third line after the file's two.
TEST(KategorieBezPasu, CancelWritesNothingAlsoWithAProposal) {
    tSlozkaKategorii t;
    const QByteArray obsah = Cp1250("Nářadí\r\nHnojiva\r\n");
    t.app.Zapis(t.Soubor(), obsah);
    for (int zpusob = 0; zpusob < 3; ++zpusob) {
        int vysledek = t.Spust("Osiva", [zpusob](TKategorieBezPasuForm& d) {
            EXPECT_EQ(d.Radky().value(2), "Osiva");
            if (zpusob == 0)
                d.btStorno->click();
            else if (zpusob == 1)
                Stiskni(d, Qt::Key_Escape); // from inside the memo
            else
                d.close();
        });
        // Each way returns Rejected and leaves the file's bytes unchanged.
        EXPECT_EQ(vysledek, QDialog::Rejected);
        EXPECT_EQ(t.app.Precti(t.Soubor()), obsah);
    }
}

// 200 lines plus the proposal gives 201. The vertical scrollbar must be at its maximum so the
// appended proposal is visible.
TEST(KategorieBezPasu, ProposalAtTheEndOfALongListIsScrolledIntoView) {
    tSlozkaKategorii t;
    QString dlouhy;
    for (int i = 0; i < 200; ++i)
        dlouhy += QStringLiteral("Kategorie %1\r\n").arg(i);
    t.app.Zapis(t.Soubor(), Cp1250(dlouhy));
    t.Spust("Nová", [](TKategorieBezPasuForm& d) {
        QScrollBar* svisly = d.eKategorie->verticalScrollBar();
        EXPECT_GT(svisly->maximum(), 0);
        EXPECT_EQ(svisly->value(), svisly->maximum());
        EXPECT_EQ(d.Radky().size(), 201);
        d.reject();
    });
}

TEST(KategorieBezPasu, UnwritableFileKeepsTheDialogOpenWithTheError) {
    tSlozkaKategorii t;
    // A file named Data sits where the data folder must be created, so writing fails.
    t.app.Zapis("Data", "not a folder"); // the data folder cannot be created
    QString chyba;
    // The failed write raises a message box, and the dialog stays open with the memo unchanged.
    // Only cancelling closes it, with Rejected.
    int vysledek = t.Spust("Hnojiva", [&](TKategorieBezPasuForm& d) {
        EXPECT_TRUE(PriOtevreni<QMessageBox>([&] { Potvrd(d); },
                                             [&](QMessageBox& m) {
                                                 chyba = m.text();
                                                 m.accept();
                                             }));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.Radky(), QStringList({"Hnojiva"}));
        d.btStorno->click();
    });
    EXPECT_EQ(vysledek, QDialog::Rejected);
    EXPECT_FALSE(chyba.isEmpty());
}

TEST(KategorieBezPasu, UnreadableFileIsReportedAndNeverOverwritten) {
    tSlozkaKategorii t;
    // A folder at the file's path makes reading fail and must not be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(t.app.Soubor(t.Soubor()))); // a folder where the file should be
    QStringList chyby;
    auto zapamatuj = [&](QMessageBox& m) {
        chyby << m.text();
        m.accept();
    };
    int vysledek = -1;
    PriOtevreni<QMessageBox>(
        [&] {
            vysledek = t.Spust("Hnojiva", [&](TKategorieBezPasuForm& d) {
                EXPECT_EQ(d.Radky(), QStringList({"Hnojiva"})); // it still opens
                PriOtevreni<QMessageBox>([&] { Potvrd(d); }, zapamatuj);
                EXPECT_TRUE(d.isVisible());
                d.btStorno->click();
            });
        },
        zapamatuj);
    EXPECT_EQ(vysledek, QDialog::Rejected);
    ASSERT_EQ(chyby.size(), 2);
    EXPECT_TRUE(chyby[1].contains("nelze přepsat")) << chyby[1].toStdString();
    // After both errors the folder is still there: nothing overwrote it.
    EXPECT_TRUE(QFileInfo(t.app.Soubor(t.Soubor())).isDir());
}

} // namespace

namespace {

// The window's list matches case-insensitively, so "NÁŘADÍ" finds Nářadí.
TEST(KategorieBezPasu, WindowReloadsTheListOnlyAfterAConfirmedDialog) {
    tTestoveOkno t;
    t.dir.Zapis("Data/KategorieBezPasu.txt", Cp1250("Nářadí\r\n"));
    TMainForm& w = t.Ukaz();
    EXPECT_TRUE(w.fKategorieBezPasu.ObsahujeKategorii("NÁŘADÍ"));
    auto pridejHnojiva = [](TKategorieBezPasuForm& d) {
        EXPECT_EQ(d.Radky(), QStringList({"Nářadí"}));
        // While the dialog runs, the application has an override cursor set, and it is the arrow.
        // The call dereferences it, so it must exist.
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        d.eKategorie->appendPlainText("Hnojiva");
    };
    ASSERT_TRUE(PriOtevreni<TKategorieBezPasuForm>([&] { w.aKategorieBezPasu->trigger(); },
                                                   [&](TKategorieBezPasuForm& d) {
                                                       pridejHnojiva(d);
                                                       d.btStorno->click();
                                                   }));
    // Cancelling leaves the window's list as it was, even though the memo was edited. No override
    // cursor remains afterwards.
    EXPECT_FALSE(w.fKategorieBezPasu.ObsahujeKategorii("Hnojiva"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(PriOtevreni<TKategorieBezPasuForm>([&] { w.aKategorieBezPasu->trigger(); },
                                                   [&](TKategorieBezPasuForm& d) {
                                                       pridejHnojiva(d);
                                                       Potvrd(d);
                                                   }));
    // After confirming, the window reloads the list, so the new and the old categories both match.
    EXPECT_TRUE(w.fKategorieBezPasu.ObsahujeKategorii("hnojiva"));
    EXPECT_TRUE(w.fKategorieBezPasu.ObsahujeKategorii("Nářadí"));
    EXPECT_EQ(t.dir.Precti("Data/KategorieBezPasu.txt"), Cp1250("Nářadí\r\nHnojiva\r\n"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

namespace {

TEST(KategorieBezPasu, AddingTheProductsCategoryTakesItsPassportMarkAway) {
    tTestoveOkno t("[Main]\nTypEshopu=5\n");
    // The first entry is an upper-case, two-level category path, with the levels separated by "|".
    t.dir.Zapis("Data/KategorieBezPasu.txt", Cp1250("ZAHRADNÍ POTŘEBY|hnojiva\r\nTrvalky\r\n"));
    tStubEshop eshop{"Školka", NaplnUkazkoveProdukty, NaplnUkazkoveObjednavky};
    t.registr.Registruj(5, &eshop);
    TMainForm& w = t.Ukaz();
    // The row of product 202 in the products grid. ikonaPasu reads its passport column again on
    // each call, so it sees changes at once.
    const int radek = int(w.fProduktyVybrane.indexOf("202"));
    ASSERT_GE(radek, 0);
    auto ikonaPasu = [&] { return w.grProdukty->Model()->Bunka(radek, 3).fIkona; };
    // Selecting the product enables the action that proposes its category.
    w.OznacProdukt("202");
    ASSERT_TRUE(w.aPridatKategoriiBezPasu->isEnabled());
    EXPECT_EQ(ikonaPasu(), -1); // the list already matches its first level
    ASSERT_TRUE(PriOtevreni<TKategorieBezPasuForm>(
        [&] { w.aPridatKategoriiBezPasu->trigger(); },
        [](TKategorieBezPasuForm& d) {
            // The upper-case variant goes, the product's text comes last.
            EXPECT_EQ(d.Radky(), QStringList({"Trvalky", "Zahradní potřeby|Hnojiva"}));
            // Clearing the memo and confirming writes an empty list.
            d.eKategorie->clear();
            Potvrd(d);
        }));
    // An emptied list: the fertiliser needs a passport again, at once.
    EXPECT_EQ(ikonaPasu(), 3);
    w.OznacProdukt("201");
    ASSERT_TRUE(PriOtevreni<TKategorieBezPasuForm>([&] { w.aPridatKategoriiBezPasu->trigger(); },
                                                   [](TKategorieBezPasuForm& d) {
                                                       EXPECT_EQ(d.Radky(),
                                                                 QStringList({"Zahradní potřeby|Květináče"}));
                                                       Potvrd(d);
                                                   }));
    EXPECT_EQ(ikonaPasu(), -1); // the same first level as the pot's
    // The file was read as windows-1250, so it is written back the same way, with only the new
    // line.
    EXPECT_EQ(t.dir.Precti("Data/KategorieBezPasu.txt"), Cp1250("Zahradní potřeby|Květináče\r\n"));
}

} // namespace
