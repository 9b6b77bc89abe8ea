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
    int vysledek = -1;
    EXPECT_TRUE(PriOtevreni<TProduktVlastnostiForm>([&] { vysledek = d.exec(); }, aAkce));
    return vysledek;
}

TEST(ProduktVlastnosti, OpensOnTheGivenValuesAndShowsTheProduct) {
    TProduktVlastnostiForm d;
    EXPECT_EQ(d.windowTitle(), "Vlastnosti produktu");
    EXPECT_EQ(d.size(), QSize(601, 388));
    EXPECT_EQ(d.eProduktId->text(), "-");
    EXPECT_EQ(d.eProduktNazevProPas->text(), "-");
    EXPECT_EQ(d.ePas->title(), "Pas:");
    QStringList volby;
    for (QAbstractButton* b : d.ePasVolby->buttons())
        volby << b->text();
    EXPECT_EQ(volby, QStringList({"podle kategorie zboží", "NE, pas nevyžaduje", "ANO, pas vyžaduje"}));

    d.Nastav("1234", "Jedle korejská", "Abies koreana 'Silberlocke' 40-60 cm", "Abies koreana");
    d.vyb_ZemePuvodu = "CZ";
    d.vyb_KodVysledovatelnosti = "KV-77";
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
        EXPECT_TRUE(f.eZemePuvodu->hasFocus());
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
        QTest::keyClick(f.windowHandle(), Qt::Key_F9);
    });
    EXPECT_EQ(vysledek, QDialog::Accepted);
    EXPECT_EQ(d.vyb_ZemePuvodu, "IT");
    EXPECT_EQ(d.vyb_KodVysledovatelnosti, "12/2026");
    EXPECT_EQ(d.vyb_SkodliveOrganismy, "  Erwinia amylovora ");
    EXPECT_EQ(d.vyb_Pas, ppNe);
}

TEST(ProduktVlastnosti, EscapeAndCloseStoreNothing) {
    for (bool escape : {true, false}) {
        TProduktVlastnostiForm d;
        d.vyb_ZemePuvodu = "CZ";
        d.vyb_Pas = ppAno;
        int vysledek = Spust(d, [escape](TProduktVlastnostiForm& f) {
            f.eZemePuvodu->setText("PL");
            f.ePasVolby->button(1)->click();
            if (escape) {
                f.eSkodliveOrganismy->setFocus();
                QTest::keyClick(f.windowHandle(), Qt::Key_Escape);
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
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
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
    t.dir.Zapis("Data/VlastnostiProduktu.txt", "1\tCZ\tKV-1\t2\t\r\n");
    TMainForm& w = t.Ukaz();
    const tProduktVlastnosti* v = w.fProduktyVlastnosti.DejVlastnosti("1");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->KodVysledovatelnosti(), "KV-1");
    EXPECT_EQ(v->Pas(), ppAno);
    w.fProduktyVlastnosti.ZapisVlastnosti("2", "IT", "", "", ppNe);
    w.close();
    EXPECT_TRUE(t.dir.Precti("Data/VlastnostiProduktu.txt").contains("2\tIT\t\t1\t"));
}

} // namespace
