/*
 * Tests the settings dialog end to end through the main window. Each test builds a tTestoveOkno on
 * a temporary folder, registers stub shop types and shows the window. It then opens the dialog
 * with OtevriNastaveni, which acts on it from inside its modal exec(). After the dialog closes,
 * the tests check the shared tConfig, the Config.ini text read back with Radek, the window title,
 * the column widths and how many times each shop filled its catalogue, as counted by tEshop. The
 * first test checks PrevedNaCeleCislo alone, and the last two build the dialog directly on a bare
 * tConfig without a main window.
 */
#include "app/Nastaveni.h"
#include "OknoTestUtil.h"
#include "app/Main.h"
#include "app/Mrizka.h"
#include "config/ConfigUtil.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using tNastaveni = std::function<void(TNastaveniForm&)>;

// Opens the settings from the window, lets aAkce work on the dialog, returns whether it opened.
bool OtevriNastaveni(TMainForm& w, tNastaveni aAkce) {
    // PriOtevreni polls for the modal dialog from a timer while trigger() runs it. aAkce has to
    // close the dialog; if it does not, the helper reports a failure and rejects it.
    return PriOtevreni<TNastaveniForm>([&] { w.aNastaveni->trigger(); }, aAkce);
}

// A shop type with the sample catalogue and orders; fVytvoreni counts its catalogues.
struct tEshop : tStubEshop {
    // Raised each time the product callback fills a catalogue, so a test can tell whether
    // confirming rebuilt the shop's products and whether cancelling left them alone.
    int fVytvoreni = 0;
    // The three flags default to true and are copied into the stub's fCislaFaktur,
    // fCislaObjednavek and fStatus. The type-switch test uses different combinations to see which
    // order columns the window shows or hides.
    explicit tEshop(const QString& aNazev, bool aFaktury = true, bool aCislaObjednavek = true,
                    bool aStatus = true)
        : tStubEshop(
              aNazev,
              [this](tStubProdukty& p) {
                  // The count is taken inside the callback, so it follows every fill by the
                  // window, not the construction of tEshop.
                  ++fVytvoreni;
                  NaplnUkazkoveProdukty(p);
              },
              NaplnUkazkoveObjednavky) {
        fCislaFaktur = aFaktury;
        fCislaObjednavek = aCislaObjednavek;
        fStatus = aStatus;
    }
};

void Potvrd(TNastaveniForm& d) {
    // Confirms through the OK button, the same path a user's click takes.
    d.btOk->click();
}

QString Radek(const QByteArray& aIni, const QByteArray& aKlic) {
    // Returns the value after the first '=' on the first line that starts with the key followed by
    // a space or '=', with carriage returns removed. The space or '=' check stops a key from
    // matching a longer key with the same prefix. Leading spaces of the value are kept, so callers
    // trim it.
    for (const QByteArray& r : aIni.split('\n'))
        if (r.startsWith(aKlic + " ") || r.startsWith(aKlic + "="))
            return QString::fromUtf8(r.mid(r.indexOf('=') + 1)).remove('\r');
    // A missing key gives this marker rather than an empty string, so a check for an empty written
    // value such as FirmaRegCislo still tells written from absent.
    return QStringLiteral("<chybí>");
}

TEST(PrevedNaCeleCislo, FollowsTheNumberFieldRule) {
    // Each pair is an input and its expected number. Leading spaces and a sign are accepted, and
    // digits are read up to the first non-digit, so 12abc and '  12 34' both give 12 and 0x10
    // stops at the x and gives 0. Text with no digits gives 0, and values beyond the int range
    // clamp to INT_MAX or INT_MIN.
    const std::pair<const char*, int> pripady[] = {{"250", 250},
                                                   {"  30", 30},
                                                   {"+7", 7},
                                                   {"-5", -5},
                                                   {"12abc", 12},
                                                   {"abc", 0},
                                                   {"", 0},
                                                   {"-", 0},
                                                   {"  12 34", 12},
                                                   {"0x10", 0},
                                                   {"007", 7},
                                                   {"99999999999", INT_MAX},
                                                   {"-99999999999", INT_MIN},
                                                   {"sto", 0}};
    // The input text is streamed with each failure, so the case that broke is named.
    for (auto [text, cislo] : pripady)
        EXPECT_EQ(PrevedNaCeleCislo(QString::fromUtf8(text)), cislo) << text;
}

TEST(Nastaveni, OpensWithTheDefaultsAndEverySortedShopTypeOnce) {
    tTestoveOkno t;
    // Registered in an id order unlike the name order. The names are also not in code-point order,
    // because 'alfa' is expected before 'Beta' and the accented initials after both. beta is built
    // without invoice numbers.
    tEshop zeli("Žluťoučký obchod"), alfa("alfa shop"), cesky("Český ráj"), beta("Beta", false);
    t.registr.Registruj(3, &zeli);
    t.registr.Registruj(0, &alfa);
    t.registr.Registruj(999, &cesky);
    t.registr.Registruj(2, &beta);
    // The window is shown only after all types are registered, so the dialog's combo sees all
    // four.
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        EXPECT_EQ(d.windowTitle(), "Nastavení aplikace");
        EXPECT_EQ(d.size(), QSize(618, 496));
        EXPECT_EQ(d.eInfo->text(),
                  "Nastavení se ukládá do souboru Config.ini do stejné složky, jako je aplikace. ");
        ASSERT_EQ(d.pgStranky->count(), 4);
        EXPECT_EQ(d.pgStranky->currentIndex(), 0);
        QStringList stranky;
        for (int i = 0; i < 4; ++i)
            stranky << d.pgStranky->tabText(i);
        EXPECT_EQ(stranky, QStringList({"E-shop", "Údaje o firmě", "Nastavení pasů", "Další nastavení"}));

        QStringList nazvy;
        QList<int> id;
        for (int i = 0; i < d.eTypEshopu->count(); ++i) {
            nazvy << d.eTypEshopu->itemText(i);
            id << d.eTypEshopu->itemData(i).toInt();
        }
        EXPECT_EQ(nazvy, QStringList({"alfa shop", "Beta", "Český ráj", "Žluťoučký obchod"}));
        // Item data holds the registered id, so the combo is ordered by name while each item still
        // maps back to its id: alfa 0, Beta 2, Český ráj 999, Žluťoučký obchod 3.
        EXPECT_EQ(id, QList<int>({0, 2, 999, 3}));
        EXPECT_EQ(d.eTypEshopu->currentText(), "alfa shop"); // no Config.ini: type 0

        EXPECT_EQ(d.ePocetObjednavek->text(), "100");
        EXPECT_EQ(d.eStahovatPocetDni->text(), "180");
        EXPECT_EQ(d.eStdZemePuvodu->text(), "CZ");
        EXPECT_TRUE(d.ePriAktualizaciObjednavekMazatCache->isChecked());
        EXPECT_TRUE(d.eBarevneLogoEu->isChecked());
        EXPECT_TRUE(d.eJenRody->isChecked());
        EXPECT_TRUE(d.eUpravitKodyZboziDleHeureky->isChecked());
        EXPECT_FALSE(d.ePoSpusteniMaximalizovat->isChecked());
        EXPECT_TRUE(d.eApiServer->text().isEmpty());
        EXPECT_TRUE(d.eArchivPasuSlozka->text().isEmpty());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor); // normal pointer while open
        d.btStorno->click();
    }));
    // After Storno the override cursor is gone again, and with no Config.ini at the start none is
    // created.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(t.dir.Existuje("Config.ini"));
}

TEST(Nastaveni, StoresWhatWasTypedByTheNumberAndTrimmingRules) {
    // Type 5 is in the file and registered below, so the window starts on that shop and saving
    // writes 5 back.
    tTestoveOkno t("[Main]\nTypEshopu=5\n");
    tEshop eshop("Testovací obchod");
    t.registr.Registruj(5, &eshop);
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        d.ePocetObjednavek->setText("250");
        d.eStahovatPocetDni->setText("30");
        // Surrounding spaces, and a tab in the next field, show which fields are trimmed on
        // saving: the Latin name is, the company name is not.
        d.eFirmaJmeno->setText("  Zahradnictví Dvořák  ");
        d.eParametrLatinskyNazev->setText(" \tLatinský název  ");
        d.ePassword->setText("tajné heslo");
        d.eArchivPasuSlozka->setText("/archiv/pasy");
        d.eJenRody->setChecked(false);
        d.ePoSpusteniMaximalizovat->setChecked(true);
        Potvrd(d);
    }));
    // Confirming updates the shared config the window runs on, not only the file.
    EXPECT_EQ(t.config.PocetObjednavek, 250);
    EXPECT_EQ(t.config.StahovatPocetDni, 30);
    EXPECT_EQ(t.config.ParametrLatinskyNazev, "Latinský název");
    EXPECT_EQ(t.config.Password, "tajné heslo");
    EXPECT_FALSE(t.config.JenRody);
    EXPECT_TRUE(t.config.PoSpusteniMaximalizovat);
    EXPECT_EQ(t.config.ArchivPasuDir, "/archiv/pasy/"); // derived when read back
    // The file is read back as raw bytes, so the checks see exactly what was written.
    QByteArray ini = t.dir.Precti("Config.ini");
    EXPECT_EQ(Radek(ini, "PocetObjednavek").trimmed(), "250");
    EXPECT_EQ(Radek(ini, "StahovatPocetDni").trimmed(), "30");
    EXPECT_EQ(Radek(ini, "TypEshopu").trimmed(), "5");
    EXPECT_EQ(Radek(ini, "ParametrLatinskyNazev").trimmed(), "Latinský název");
    // The company goes to the file with its spaces (the file format drops them on reading).
    EXPECT_TRUE(ini.contains("  Zahradnictví Dvořák  ")) << ini.constData();

    // A word is stored as 0, read back as the lower bound; 12abc is 12.
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        // The second opening shows what the first one stored, taken from the shared config.
        EXPECT_EQ(d.ePocetObjednavek->text(), "250");
        EXPECT_EQ(d.eParametrLatinskyNazev->text(), "Latinský název");
        d.ePocetObjednavek->setText("hodně");
        d.eStahovatPocetDni->setText("12abc");
        Potvrd(d);
    }));
    ini = t.dir.Precti("Config.ini");
    EXPECT_EQ(Radek(ini, "PocetObjednavek").trimmed(), "0");
    EXPECT_EQ(Radek(ini, "StahovatPocetDni").trimmed(), "12");
    // hodně has no digits and is stored as 0; reading the config back raises it to 1.
    EXPECT_EQ(t.config.PocetObjednavek, 1);
    EXPECT_EQ(t.config.StahovatPocetDni, 12);
}

TEST(Nastaveni, CancelLeavesTheFileAndTheSettingsAlone) {
    // A hand-written file with a comment line. Every way of cancelling must leave it byte for byte
    // as it is.
    const QByteArray ini = "; ručně psaný\n[Main]\nTypEshopu=5\nFirmaJmeno=Dvořák\nPocetObjednavek=40\n";
    tTestoveOkno t(ini);
    tEshop eshop("Testovací obchod"), jiny("Jiný obchod");
    t.registr.Registruj(5, &eshop);
    t.registr.Registruj(6, &jiny);
    TMainForm& w = t.Ukaz();
    // Taken after the window's first load, so any rebuild caused by a cancel shows up as a
    // difference.
    const int vytvoreni = eshop.fVytvoreni;
    const QString titulek = w.windowTitle();
    // Changes on more than one page, including a switch to type 6, which would rebuild the window
    // if it were saved.
    auto zmen = [](TNastaveniForm& d) {
        d.eTypEshopu->setCurrentIndex(d.eTypEshopu->findData(6));
        d.eFirmaJmeno->setText("Někdo jiný");
        d.ePocetObjednavek->setText("999");
        d.eBarevneLogoEu->setChecked(false);
    };
    // Storno, Escape from inside a field, and the close button of the title bar.
    const std::vector<tNastaveni> zruseni = {[&](TNastaveniForm& d) {
                                                 zmen(d);
                                                 d.btStorno->click();
                                             },
                                             [&](TNastaveniForm& d) {
                                                 zmen(d);
                                                 // The field is on the company page, so that page is
                                                 // shown before the field takes focus. Escape is then
                                                 // sent through the window system, as a user's key
                                                 // would be.
                                                 d.pgStranky->setCurrentWidget(d.pgFirma);
                                                 d.eFirmaJmeno->setFocus();
                                                 Stiskni(d, Qt::Key_Escape);
                                             },
                                             [&](TNastaveniForm& d) {
                                                 zmen(d);
                                                 // close() acts like the title bar's close button.
                                                 d.close();
                                             }};
    // Each cancel reopens the dialog on the same window, so the checks also show that no earlier
    // attempt changed anything.
    for (const tNastaveni& zrus : zruseni) {
        ASSERT_TRUE(OtevriNastaveni(w, zrus));
        EXPECT_EQ(t.dir.Precti("Config.ini"), ini);
        EXPECT_EQ(t.config.TypEshopu, 5);
        EXPECT_EQ(t.config.FirmaJmeno, "Dvořák");
        EXPECT_EQ(t.config.PocetObjednavek, 40);
        EXPECT_TRUE(t.config.BarevneLogoEu);
        EXPECT_EQ(eshop.fVytvoreni, vytvoreni);
        EXPECT_EQ(w.windowTitle(), titulek);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(Nastaveni, ConfirmingUnchangedRewritesTheFileAndReloadsFromLocalCopies) {
    // The [Moje] section holds a key the settings do not know, to check that rewriting the file
    // does not drop it.
    tTestoveOkno t("[Main]\nTypEshopu=5\nPocetObjednavek=40\n[Moje]\nklic=hodnota\n");
    tEshop eshop("Testovací obchod");
    t.registr.Registruj(5, &eshop);
    TMainForm& w = t.Ukaz();
    // Cleared so that the log afterwards holds only the reload caused by confirming.
    w.eProtokol->clear();
    // The first load in Ukaz filled the catalogue once.
    ASSERT_EQ(eshop.fVytvoreni, 1);
    // F9 confirms the dialog while it is open.
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) { Stiskni(d, Qt::Key_F9); }));
    // Confirming even without changes fills the catalogue once more.
    EXPECT_EQ(eshop.fVytvoreni, 2);
    // The reference cast throws if the window's orders are not the stub, which fails the test.
    auto& objednavky = dynamic_cast<tStubObjednavky&>(*w.fObjednavky);
    EXPECT_EQ(objednavky.fPocetStazeni, 0); // orders come from the local copy only
    EXPECT_EQ(objednavky.fPocetNacteni, 1);
    // All three sample orders are shown after the reload.
    EXPECT_EQ(w.fObjednavkyVybrane.size(), 3);
    QByteArray ini = t.dir.Precti("Config.ini");
    EXPECT_EQ(Radek(ini, "PocetObjednavek").trimmed(), "40");
    EXPECT_EQ(Radek(ini, "FirmaRegCislo").trimmed(), ""); // all keys written
    EXPECT_EQ(Radek(ini, "klic").trimmed(), "hodnota");   // foreign keys kept
    QStringList radky = w.eProtokol->toPlainText().split('\n');
    for (QString& r : radky)
        r = r.mid(14); // without the time
    EXPECT_EQ(radky, QStringList({"Začíná načítání produktů...", "- hotovo (počet položek: 6)",
                                  "Začíná načítání objednávek...", "- hotovo (počet položek: 3)"}));
    // Both download actions are enabled again once the reload is over.
    EXPECT_TRUE(w.aStahnoutProdukty->isEnabled());
    EXPECT_TRUE(w.aObjednavkyAktualizovat->isEnabled());
    // No override cursor is left after the reload.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Nastaveni, SwitchingTheShopTypeRebuildsTheWindowForIt) {
    // Stored widths for types 7 and 5 in their cfg_ sections; type 8 has none, so it falls back to
    // its own defaults.
    tTestoveOkno t("[Main]\nTypEshopu=5\n[cfg_7]\nPocet=4\nSirka_0=11\nSirka_1=22\nSirka_2=33\nSirka_3=44\n"
                   "[cfg_5]\nPocet=4\nSirka_0=70\nSirka_1=80\nSirka_2=90\nSirka_3=100\n");
    tEshop bezFaktur("Bez faktur", false, false, false), sFakturami("S fakturami", true, true, true),
        treti("Třetí", true, false, true);
    t.registr.Registruj(5, &bezFaktur);
    t.registr.Registruj(7, &sFakturami);
    t.registr.Registruj(8, &treti);
    TMainForm& w = t.Ukaz();
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (Bez faktur)");
    // Current pixel widths of every product column.
    auto sirkyProduktu = [&w] {
        QList<int> sirky;
        for (int c = 0; c < w.grProdukty->model()->columnCount(); ++c)
            sirky << w.grProdukty->columnWidth(c);
        return sirky;
    };
    // Config widths are in units of 96 per inch, and Pixely converts them for this screen, so the
    // comparisons hold at any screen density.
    auto pixely = [&w](QList<int> aSirky96) {
        for (int& s : aSirky96)
            s = w.grProdukty->Pixely(s);
        return aSirky96;
    };
    // Widths were loaded from [cfg_5], the section for the type in [Main].
    EXPECT_EQ(t.config.SirkySloupcu, tConfigSirkySloupcu({70, 80, 90, 100}));
    EXPECT_EQ(sirkyProduktu(), pixely({70, 80, 90, 100}));
    // bezFaktur has all three flags off, and order columns 1 to 4 start hidden.
    for (int c : {1, 2, 3, 4})
        EXPECT_TRUE(w.grObjednavky->isColumnHidden(c)) << c;

    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        EXPECT_EQ(d.eTypEshopu->currentText(), "Bez faktur");
        d.eTypEshopu->setCurrentIndex(d.eTypEshopu->findText("S fakturami"));
        Potvrd(d);
    }));
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (S fakturami)");
    EXPECT_EQ(t.config.TypEshopu, 7);
    // Switching to type 7 loads its widths from [cfg_7] instead of keeping those of type 5.
    EXPECT_EQ(t.config.SirkySloupcu, tConfigSirkySloupcu({11, 22, 33, 44}));
    EXPECT_EQ(sirkyProduktu(), pixely({11, 22, 33, 44}));
    // The new shop fills the columns the previous one hid: they are back at their design widths.
    const std::pair<int, int> sloupce[] = {{1, 22}, {2, 80}, {3, 80}, {4, 70}};
    for (auto [c, sirka] : sloupce) {
        EXPECT_FALSE(w.grObjednavky->isColumnHidden(c)) << c;
        EXPECT_EQ(w.grObjednavky->columnWidth(c), w.grObjednavky->Pixely(sirka)) << c;
    }

    // A type without stored widths gets the shop's own defaults.
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        d.eTypEshopu->setCurrentIndex(d.eTypEshopu->findText("Třetí"));
        Potvrd(d);
    }));
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (Třetí)");
    // The switch is written to the file as well as to the config.
    EXPECT_EQ(Radek(t.dir.Precti("Config.ini"), "TypEshopu").trimmed(), "8");
    EXPECT_EQ(sirkyProduktu(), pixely({80, 250, 150, 40}));
    // treti's flags (true, false, true) keep order column 3 hidden and show column 4.
    EXPECT_TRUE(w.grObjednavky->isColumnHidden(3));
    EXPECT_FALSE(w.grObjednavky->isColumnHidden(4));
}

TEST(Nastaveni, UnregisteredShopTypeShowsNoSelectionAndIsKept) {
    // Type 77 is stored in the file but no shop is registered under it.
    tTestoveOkno t("[Main]\nTypEshopu=77\n");
    tEshop eshop("Testovací obchod");
    t.registr.Registruj(5, &eshop);
    TMainForm& w = t.Ukaz();
    ASSERT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
        // No item carries id 77, so the combo shows no selection rather than falling back to its
        // only shop.
        EXPECT_EQ(d.eTypEshopu->currentIndex(), -1);
        EXPECT_EQ(d.eTypEshopu->count(), 1);
        d.eFirmaJmeno->setText("Dvořák");
        Potvrd(d);
    }));
    // Confirming with nothing chosen keeps 77 instead of replacing it with the empty selection.
    EXPECT_EQ(t.config.TypEshopu, 77);
    EXPECT_EQ(Radek(t.dir.Precti("Config.ini"), "TypEshopu").trimmed(), "77");
    // With no shop for the type the title shows '?', product download stays disabled and the
    // registered shop never fills a catalogue.
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (?)");
    EXPECT_FALSE(w.aStahnoutProdukty->isEnabled());
    EXPECT_EQ(eshop.fVytvoreni, 0);
}

TEST(Nastaveni, FailedWriteKeepsTheSettingsTheWindowRunsOn) {
    tTestoveOkno t("[Main]\nTypEshopu=5\n");
    tEshop eshop("Testovací obchod"), jiny("Jiný obchod");
    t.registr.Registruj(5, &eshop);
    t.registr.Registruj(6, &jiny);
    TMainForm& w = t.Ukaz();
    // A folder where the file should be: it can be neither read nor replaced.
    QFile::remove(t.dir.Soubor("Config.ini"));
    ASSERT_TRUE(QDir(t.dir.Cesta()).mkdir("Config.ini"));
    QString chyba;
    // The error box opens during the save, inside the settings dialog's exec(). The outer
    // PriOtevreni finds it while the inner call is still running, and accepting it lets that save
    // finish.
    EXPECT_TRUE(PriOtevreni<QMessageBox>(
        [&] {
            EXPECT_TRUE(OtevriNastaveni(w, [](TNastaveniForm& d) {
                d.eTypEshopu->setCurrentIndex(d.eTypEshopu->findData(6));
                d.eFirmaJmeno->setText("Dvořák");
                Potvrd(d);
            }));
        },
        [&](QMessageBox& m) {
            chyba = m.text();
            m.accept();
        }));
    // The box has to carry a message.
    EXPECT_FALSE(chyba.isEmpty());
    // After the failed write the config keeps type 5 and the empty company name. The window stays
    // on the first shop, and shop 6 never fills a catalogue.
    EXPECT_EQ(t.config.TypEshopu, 5);
    EXPECT_TRUE(t.config.FirmaJmeno.isEmpty());
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (Testovací obchod)");
    EXPECT_EQ(jiny.fVytvoreni, 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Nastaveni, FolderButtonStartsInTheTypedFolder) {
    tTestDir app;
    // A config on an empty folder and an empty registry, so the dialog runs without a main window.
    tConfig config(app.Cesta());
    config.NactiIniSoubor();
    tRegistrovaneEshopy registr;
    TNastaveniForm d(config, registr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QString start;
    QString odpoved = QDir::cleanPath(app.Cesta() + "Pasy 2026");
    // fVyberSlozky stands in for the folder dialog: it records the start folder and returns
    // odpoved, and an empty answer acts as a cancelled chooser.
    d.fVyberSlozky = [&](QWidget*, const QString& aStart) {
        start = aStart;
        return odpoved;
    };
    d.pgStranky->setCurrentWidget(d.pgPasy);
    d.eArchivPasuSlozka->setText("/data/archiv");
    d.findChild<QToolButton*>("btVybratSlozku")->click();
    // The chooser starts in the folder typed in the field, not in a stored setting.
    EXPECT_EQ(start, "/data/archiv");
    // The chosen path is shown with native separators.
    EXPECT_EQ(d.eArchivPasuSlozka->text(), QDir::toNativeSeparators(odpoved));
    EXPECT_EQ(d.aVybratSlozku->toolTip(), "Vybrat složku pro ukládání PDF");
    // Cancelling the chooser changes nothing.
    odpoved.clear();
    // The action starts the same chooser as the tool button; here it returns empty.
    d.aVybratSlozku->trigger();
    EXPECT_EQ(d.eArchivPasuSlozka->text(), QDir::toNativeSeparators(app.Cesta() + "Pasy 2026"));
    // Closed with reject, so nothing is saved.
    d.reject();
}

TEST(Nastaveni, SecretsAreMaskedUntilAskedFor) {
    tTestDir app;
    tConfig config(app.Cesta());
    config.NactiIniSoubor();
    config.Password = "heslo123";
    config.ApiKey = "klic-456";
    tRegistrovaneEshopy registr;
    TNastaveniForm d(config, registr);
    d.show();
    // Each secret field has an action named after the field plus Zobrazit. Triggering it switches
    // between masked and plain echo.
    for (QLineEdit* e : {d.ePassword, d.eApiKey}) {
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << e->objectName().toStdString();
        auto* oko = e->findChild<QAction*>(e->objectName() + "Zobrazit");
        ASSERT_NE(oko, nullptr);
        oko->trigger();
        EXPECT_EQ(e->echoMode(), QLineEdit::Normal);
        oko->trigger();
        EXPECT_EQ(e->echoMode(), QLineEdit::Password);
    }
    // Switching the echo mode leaves the text itself unchanged.
    EXPECT_EQ(d.ePassword->text(), "heslo123");
    // The user name is shown in plain text.
    EXPECT_EQ(d.eUsername->echoMode(), QLineEdit::Normal);
    d.reject();
}

} // namespace
