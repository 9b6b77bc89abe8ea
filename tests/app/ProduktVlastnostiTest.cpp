/*
 * Tests the product-properties dialog on its own and from the main window. Standalone, it shows
 * what Nastav and the vyb_ fields give it. It copies the edits back into the vyb_ fields only when
 * confirmed with OK or F9, trimming country and code but not the organisms, and Escape or closing
 * keeps the old values. From the window, F8 opens it on the product under the cursor, and a
 * confirmed entry goes into fProduktyVlastnosti and at once into Data/VlastnostiProduktu.txt,
 * which is read again at the next start. The tSkolka fixture builds that window on the sample shop
 * with one product selected.
 */
#include "app/ProduktVlastnosti.h"
#include "OknoTestUtil.h"
#include "app/Main.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// Shows the dialog modally, lets aAkce act on it, returns the result.
int Spust(TProduktVlastnostiForm& d, std::function<void(TProduktVlastnostiForm&)> aAkce) {
    // Stays -1 when exec never ran, that is, when the dialog did not open.
    int vysledek = -1;
    EXPECT_TRUE(PriOtevreni<TProduktVlastnostiForm>([&] { vysledek = d.exec(); }, aAkce));
    return vysledek;
}

TEST(ProduktVlastnosti, OpensOnTheGivenValuesAndShowsTheProduct) {
    TProduktVlastnostiForm d;
    EXPECT_EQ(d.windowTitle(), "Vlastnosti produktu");
    EXPECT_EQ(d.size(), QSize(601, 388));
    // Before Nastav, the product labels show "-".
    EXPECT_EQ(d.eProduktId->text(), "-");
    EXPECT_EQ(d.eProduktNazevProPas->text(), "-");
    EXPECT_EQ(d.ePas->title(), "Pas:");
    QStringList volby;
    for (QAbstractButton* b : d.ePasVolby->buttons())
        volby << b->text();
    // The button order gives the ids 0, 1 and 2 that checkedId reports: by category, no, yes.
    EXPECT_EQ(volby, QStringList({"podle kategorie zboží", "NE, pas nevyžaduje", "ANO, pas vyžaduje"}));

    d.Nastav("1234", "Jedle korejská", "Abies koreana 'Silberlocke' 40-60 cm", "Abies koreana");
    d.vyb_ZemePuvodu = "CZ";
    d.vyb_KodVysledovatelnosti = "KV-77";
    // vyb_ values set before exec are what the edits and the passport choice show when the dialog
    // opens.
    d.vyb_Pas = ppAno;
    d.vyb_SkodliveOrganismy = "Erwinia amylovora";
    int vysledek = Spust(d, [](TProduktVlastnostiForm& f) {
        EXPECT_EQ(f.eProduktId->text(), "1234");
        EXPECT_EQ(f.eProduktNazev->text(), "Jedle korejská");
        EXPECT_EQ(f.eProduktNazev2->text(), "Abies koreana 'Silberlocke' 40-60 cm");
        EXPECT_EQ(f.eProduktNazevProPas->text(), "Abies koreana");
        EXPECT_TRUE(f.eProduktNazevProPas->font().bold());
        EXPECT_EQ(f.eZemePuvodu->text(), "CZ");
        EXPECT_EQ(f.eKodVysledovatelnosti->text(), "KV-77");
        EXPECT_EQ(f.eSkodliveOrganismy->text(), "Erwinia amylovora");
        EXPECT_EQ(f.ePasVolby->checkedId(), 2);
        EXPECT_EQ(f.focusWidget(), f.eZemePuvodu); // the focus the dialog gives, active or not
        f.btStorno->click();
    });
    EXPECT_EQ(vysledek, QDialog::Rejected);
}

TEST(ProduktVlastnosti, ConfirmTrimsCountryAndCodeButKeepsOrganismsAsTyped) {
    TProduktVlastnostiForm d;
    d.Nastav("7", "Hrušeň", "", "Pyrus communis");
    int vysledek = Spust(d, [](TProduktVlastnostiForm& f) {
        EXPECT_EQ(f.ePasVolby->checkedId(), 0); // no stored properties: by category, empty edits
        EXPECT_TRUE(f.eZemePuvodu->text().isEmpty());
        EXPECT_TRUE(f.eKodVysledovatelnosti->text().isEmpty());
        EXPECT_TRUE(f.eSkodliveOrganismy->text().isEmpty());
        f.eZemePuvodu->setText("\t IT  ");
        f.eKodVysledovatelnosti->setText(" 12/2026 ");
        f.eSkodliveOrganismy->setText("  Erwinia amylovora ");
        f.ePasVolby->button(1)->click();
        // F9 confirms like OK.
        Stiskni(f, Qt::Key_F9);
    });
    EXPECT_EQ(vysledek, QDialog::Accepted);
    EXPECT_EQ(d.vyb_ZemePuvodu, "IT");
    EXPECT_EQ(d.vyb_KodVysledovatelnosti, "12/2026");
    // The organisms keep their spaces; button 1 is stored as ppNe.
    EXPECT_EQ(d.vyb_SkodliveOrganismy, "  Erwinia amylovora ");
    EXPECT_EQ(d.vyb_Pas, ppNe);
}

TEST(ProduktVlastnosti, EscapeAndCloseStoreNothing) {
    // Both ways of leaving without confirming, each on a fresh dialog.
    for (bool escape : {true, false}) {
        TProduktVlastnostiForm d;
        d.vyb_ZemePuvodu = "CZ";
        d.vyb_Pas = ppAno;
        int vysledek = Spust(d, [escape](TProduktVlastnostiForm& f) {
            f.eZemePuvodu->setText("PL");
            f.ePasVolby->button(1)->click();
            if (escape) {
                // Focus is put in an edit so that Escape is pressed while an edit has it.
                f.eSkodliveOrganismy->setFocus();
                Stiskni(f, Qt::Key_Escape);
            } else {
                f.close();
            }
        });
        EXPECT_EQ(vysledek, QDialog::Rejected);
        EXPECT_EQ(d.vyb_ZemePuvodu, "CZ");
        EXPECT_EQ(d.vyb_Pas, ppAno);
    }
}

TEST(ProduktVlastnosti, KeyboardGoesFromThePassportRuleThroughTheEditsToTheButtons) {
    TProduktVlastnostiForm d;
    d.vyb_Pas = ppNe;
    Spust(d, [](TProduktVlastnostiForm& f) {
        f.ePasVolby->button(1)->setFocus();
        QStringList poradi;
        // Five Tab presses from the chosen passport option: the option group is one stop, then the
        // three edits, then OK and Storno.
        for (int i = 0; i < 5; ++i) {
            Stiskni(f, Qt::Key_Tab);
            poradi << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(poradi, QStringList({"eZemePuvodu", "eKodVysledovatelnosti", "eSkodliveOrganismy", "btOk",
                                       "btStorno"}));
        f.reject();
    });
}

} // namespace

namespace {

TEST(ProduktVlastnosti, WindowLoadsThePropertiesAtStartAndSavesThemWhenClosed) {
    tTestoveOkno t;
    // One tab-separated line per product, ended by CRLF: id, country, code, passport value,
    // organisms; the value 2 reads as ppAno.
    t.dir.Zapis("Data/VlastnostiProduktu.txt", "1\tCZ\tKV-1\t2\t\r\n");
    TMainForm& w = t.Ukaz();
    const tProduktVlastnosti* v = w.fProduktyVlastnosti.DejVlastnosti("1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->KodVysledovatelnosti(), "KV-1");
    EXPECT_EQ(v->Pas(), ppAno);
    w.fProduktyVlastnosti.ZapisVlastnosti("2", "IT", "", "", ppNe);
    // Closing the window writes the store to the file.
    w.close();
    // Empty code and organisms stay as empty fields, and ppNe is written as 1.
    EXPECT_TRUE(t.dir.Precti("Data/VlastnostiProduktu.txt").contains("2\tIT\t\t1\t"));
}

} // namespace

namespace {

// The window on the sample nursery, with one product under the cursor.
struct tSkolka {
    // Shop type 5 in the ini matches the registration done in the constructor.
    tTestoveOkno t{"[Main]\nTypEshopu=5\n"};
    tStubEshop eshop{"Školka", NaplnUkazkoveProdukty, NaplnUkazkoveObjednavky};
    TMainForm* w = nullptr;
    explicit tSkolka(const QString& aProdukt) {
        t.registr.Registruj(5, &eshop);
        w = &t.Ukaz();
        w->OznacProdukt(aProdukt);
        EXPECT_EQ(w->DejIdOznacenehoProduktu(), aProdukt);
    }
    QByteArray Soubor() const {
        // Empty bytes when the file was never written, so a comparison also shows that nothing was
        // saved.
        return t.dir.Existuje("Data/VlastnostiProduktu.txt") ? t.dir.Precti("Data/VlastnostiProduktu.txt")
                                                             : QByteArray();
    }
    // Opens the dialog by its shortcut, as the user does.
    bool Otevri(const std::function<void(TProduktVlastnostiForm&)>& aAkce) {
        return PriOtevreni<TProduktVlastnostiForm>([this] { Stiskni(*w, Qt::Key_F8); }, aAkce);
    }
};

TEST(ProduktVlastnosti, ConfirmingWithoutChangesStoresAnEntryAndSavesAtOnce) {
    tSkolka s("103");
    ASSERT_TRUE(s.Otevri([](TProduktVlastnostiForm& d) {
        EXPECT_EQ(d.eProduktId->text(), "103");
        EXPECT_EQ(d.eProduktNazev->text(), "Levandule úzkolistá");
        EXPECT_EQ(d.eProduktNazevProPas->text(), "Lavandula angustifolia");
        EXPECT_EQ(d.ePasVolby->checkedId(), 0);
        EXPECT_TRUE(d.eZemePuvodu->text().isEmpty());
        d.btOk->click();
    }));
    const tProduktVlastnosti* v = s.w->fProduktyVlastnosti.DejVlastnosti("103");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Pas(), ppPodleKategorie);
    // Confirming without changes still stores an entry: ppPodleKategorie written as 0 and the
    // empty fields kept.
    EXPECT_EQ(s.Soubor(), "103\t\t\t0\t\r\n");
}

TEST(ProduktVlastnosti, EditsGoToTheStoreAndTheFileAndComeBackNextTime) {
    tSkolka s("101");
    ASSERT_TRUE(s.Otevri([](TProduktVlastnostiForm& d) {
        d.eZemePuvodu->setText("  IT ");
        d.eKodVysledovatelnosti->setText(" 12/2026\t");
        d.eSkodliveOrganismy->setText(" Erwinia amylovora ");
        d.ePasVolby->button(2)->click();
        Stiskni(d, Qt::Key_F9);
    }));
    const tProduktVlastnosti* v = s.w->fProduktyVlastnosti.DejVlastnosti("101");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ZemePuvodu(), "IT");
    EXPECT_EQ(v->KodVysledovatelnosti(), "12/2026");
    EXPECT_EQ(v->SkodliveOrganismy(), " Erwinia amylovora ");
    EXPECT_EQ(v->Pas(), ppAno);
    // The organisms field keeps its spaces in the file too.
    EXPECT_EQ(s.Soubor(), "101\tIT\t12/2026\t2\t Erwinia amylovora \r\n");

    ASSERT_TRUE(s.Otevri([](TProduktVlastnostiForm& d) {
        EXPECT_EQ(d.eZemePuvodu->text(), "IT");
        EXPECT_EQ(d.eKodVysledovatelnosti->text(), "12/2026");
        EXPECT_EQ(d.eSkodliveOrganismy->text(), " Erwinia amylovora ");
        EXPECT_EQ(d.ePasVolby->checkedId(), 2);
        // Escape stores nothing.
        d.eZemePuvodu->setText("PL");
        Stiskni(d, Qt::Key_Escape);
    }));
    EXPECT_EQ(s.w->fProduktyVlastnosti.DejVlastnosti("101")->ZemePuvodu(), "IT");
    EXPECT_EQ(s.Soubor(), "101\tIT\t12/2026\t2\t Erwinia amylovora \r\n");
}

TEST(ProduktVlastnosti, WithoutAProductNothingOpens) {
    tSkolka s("101");
    // A filter that no product matches leaves nothing selected, which also disables the action.
    s.w->eProduktyFiltr->setText("nic takového");
    ASSERT_TRUE(s.w->DejIdOznacenehoProduktu().isEmpty());
    EXPECT_FALSE(s.w->aProduktyVlastnosti->isEnabled());
    // Calling the action's handler directly opens nothing either.
    EXPECT_FALSE(PriOtevreni<TProduktVlastnostiForm>([&] { s.w->aProduktyVlastnostiExecute(); },
                                                     [](TProduktVlastnostiForm& d) { d.reject(); }));
    EXPECT_FALSE(s.t.dir.Existuje("Data/VlastnostiProduktu.txt"));
}

} // namespace
