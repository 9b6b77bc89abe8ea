/*
 * Tests the main window's order, item and product panels on the sample data of a stub shop
 * registered as type 5. The tPanely fixture builds the window from an INI with that type and a
 * standard traceability code. It reaches the window's stub orders and products by dynamic_cast, so
 * tests can add or change records before a reload. Tests drive the window through its actions,
 * filter fields, mouse and keys, and read the results back from the grids' cell models and from
 * fObjednavkyVybrane and fProduktyVybrane. The last test checks the grid's width scaling on its
 * own.
 */
#include "app/Panely.h"
#include "OknoTestUtil.h"
#include "app/Main.h"
#include "app/Mrizka.h"
#include "config/ConfigUtil.h"
#include "support/StubEshop.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Must match TypEshopu in the fixture's INI, or the window finds no shop.
constexpr int kTyp = 5;

struct tPanely : ::testing::Test {
    // A standard traceability code: the passport check marks no line unless a test asks for it.
    tOkno fOkno{"[Main]\nTypEshopu=5\nStdKodVysledovatelnosti=2025\n"};
    tTestDir& dir = fOkno.dir;
    tConfig& config = fOkno.config;
    // Set before Ukaz to start with an empty order list; the orders callback reads it each time it
    // fills.
    bool fBezObjednavek = false;
    tStubEshop eshop{"Školka", NaplnUkazkoveProdukty, [this](tStubObjednavky& o) {
                         if (!fBezObjednavek)
                             NaplnUkazkoveObjednavky(o);
                     }};

    void SetUp() override { fOkno.registr.Registruj(kTyp, &eshop); }
    TMainForm& Ukaz() { return fOkno.Ukaz(); }
    // Both casts need the window built by Ukaz, because fOkno.okno is empty before that.
    tStubObjednavky& Objednavky() { return dynamic_cast<tStubObjednavky&>(*fOkno.okno->fObjednavky); }
    tStubProdukty& Produkty() { return dynamic_cast<tStubProdukty&>(*fOkno.okno->fProdukty); }

    static QString Text(tMrizka* g, int r, int c) { return g->Model()->Bunka(r, c).fText; }
    // Ids of the shown orders in grid order, after the filter and the sort.
    static QList<int> Ids(TMainForm& w) {
        return QList<int>(w.fObjednavkyVybrane.begin(), w.fObjednavkyVybrane.end());
    }
};

TEST_F(tPanely, EmptyOrderListShowsOneEmptyRow) {
    fBezObjednavek = true;
    TMainForm& w = Ukaz();
    // An empty list still shows one blank row, yet no order counts as marked, which gives -1.
    EXPECT_EQ(w.grObjednavky->model()->rowCount(), 1);
    EXPECT_EQ(w.DejIdOznaceneObjednavky(), -1);
    EXPECT_EQ(w.grPolozky->model()->rowCount(), 1);
    EXPECT_TRUE(Text(w.grObjednavky, 0, 0).isEmpty());
    for (QAction* a : {w.aVytisknoutPasy, w.aExportPasuDoPdf, w.aOdeslaniPasuEmailem,
                       w.aNajdiPolozkuObjednavkyVProduktech})
        EXPECT_FALSE(a->isEnabled());
    // The default sort arrow is on column 0, descending.
    EXPECT_EQ(w.grObjednavky->SloupecSipky(), 0);
    EXPECT_TRUE(w.grObjednavky->SipkaSestupne());
}

TEST_F(tPanely, CaptionClicksSortAndMoveTheArrow) {
    TMainForm& w = Ukaz();
    // Orders are loaded from the local copy and listed descending by column 0: 7, 5, 3.
    w.aObjednavkyNacistZeZalohy->trigger();
    EXPECT_EQ(Ids(w), (QList<int>{7, 5, 3}));
    // While column 0 is sorted the arrow's text shift equals the row height; after sorting by
    // column 8 it is 0.
    EXPECT_EQ(w.grObjednavky->PosunTextuSipky(), tMrizka::kVyskaRadku);

    // Clicking the already sorted column flips it to ascending.
    w.grObjednavky->KlikNaTitulek(0);
    EXPECT_EQ(Ids(w), (QList<int>{3, 5, 7}));
    EXPECT_FALSE(w.grObjednavky->SipkaSestupne());

    w.grObjednavky->KlikNaTitulek(8); // Město, descending: Liberec, České Budějovice, Brno
    EXPECT_EQ(Ids(w), (QList<int>{7, 5, 3}));
    EXPECT_EQ(w.grObjednavky->SloupecSipky(), 8);
    EXPECT_TRUE(w.grObjednavky->SipkaSestupne());
    EXPECT_EQ(w.grObjednavky->PosunTextuSipky(), 0);

    w.grObjednavky->KlikNaTitulek(1); // F has no key
    EXPECT_EQ(w.grObjednavky->SloupecSipky(), 8);
    EXPECT_EQ(Ids(w), (QList<int>{7, 5, 3}));
}

TEST_F(tPanely, OrderCellsAndFilter) {
    TMainForm& w = Ukaz();
    // Order 9 gets both the deleted and the invoiced flag. The interface lookup then sets deleted
    // again, along with a creation time at midnight.
    Objednavky().Pridej(9, "Smazaná i fakturovaná").fSmazana = true;
    Objednavky().Pridej(9, "Smazaná i fakturovaná").fFakturovana = true;
    auto& o9 = dynamic_cast<tStubObjednavka&>(*Objednavky().DejObjednavkaIface(9));
    o9.fSmazana = true;
    o9.fVytvoreno = tDateTime::FromDate(QDate(2025, 5, 1));
    w.aObjednavkyNacistZeZalohy->trigger();
    ASSERT_EQ(Ids(w), (QList<int>{9, 7, 5, 3}));
    auto bunka = [&](int r, int c) { return w.grObjednavky->Model()->Bunka(r, c); };
    EXPECT_EQ(bunka(0, 1).fIkona, 8) << "deleted wins over invoiced";
    EXPECT_EQ(bunka(2, 1).fIkona, 11);
    EXPECT_EQ(bunka(1, 1).fIkona, -1);
    EXPECT_EQ(bunka(0, 9).fText, "01.05.25") << "midnight shows the date alone";
    EXPECT_EQ(bunka(1, 9).fText, "") << "unknown creation time";
    EXPECT_EQ(bunka(2, 9).fText, "02.04.25 14:05:00");
    EXPECT_TRUE(bunka(0, 0).fZarovnatVpravo);

    // Surrounding spaces are ignored. Only order 5 matches, and it becomes the marked order.
    w.eObjednavkyFiltr->setText("  černý ");
    EXPECT_EQ(Ids(w), (QList<int>{5}));
    EXPECT_EQ(w.DejIdOznaceneObjednavky(), 5);
    w.eObjednavkyFiltr->setText("");
    EXPECT_EQ(Ids(w).size(), 4);
}

TEST_F(tPanely, EnterInTheFilterGoesToTheGridAndInsertsNothing) {
    TMainForm& w = Ukaz();
    // Keys go through the window system, so the window must be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.windowHandle()));
    w.eObjednavkyFiltr->setFocus();
    QTest::keyClicks(w.eObjednavkyFiltr, "Brno");
    // Return in the filter moves focus to the grid and leaves the typed text as it is.
    QTest::keyClick(w.eObjednavkyFiltr, Qt::Key_Return);
    EXPECT_EQ(w.eObjednavkyFiltr->text(), "Brno");
    EXPECT_TRUE(w.grObjednavky->hasFocus());
}

TEST_F(tPanely, SelectedOrderSurvivesAnUpdateThatMovesIt) {
    TMainForm& w = Ukaz();
    w.aObjednavkyNacistZeZalohy->trigger();
    // Order 5 is at row index 1 before the update.
    w.OznacObjednavku(5);
    ASSERT_EQ(w.grObjednavky->AktualniRadek(), 1);
    // The two new orders sort above it, so after the download it is at row 3: the mark follows the
    // id, not the row.
    Objednavky().Pridej(11, "Nový zákazník");
    Objednavky().Pridej(12, "Další zákazník");
    w.aObjednavkyAktualizovat->trigger();
    // The download runs on a worker, so the test waits before checking its outcome.
    ASSERT_TRUE(PockejNaStahovani(w));
    EXPECT_EQ(Objednavky().fPocetStazeni, 1);
    EXPECT_EQ(w.DejIdOznaceneObjednavky(), 5);
    EXPECT_EQ(w.grObjednavky->AktualniRadek(), 3);
    ASSERT_NE(w.fObjednavkaOznacenaIface, nullptr);
    EXPECT_EQ(w.fObjednavkaOznacenaIface->DejIdObjednavky(), 5);
    EXPECT_TRUE(w.aVytisknoutPasy->isEnabled());
}

TEST_F(tPanely, ItemsShowQuantitiesPricesAndPassportMarks) {
    dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFZahradní potřeby\r\n");
    // Product 103 gets stored properties, shown in item columns 7 and 8.
    dir.Zapis("Data/VlastnostiProduktu.txt", "103\tCZ\tCZ-123\t0\tErwinia amylovora\r\n");
    TMainForm& w = Ukaz();
    auto& o5 = dynamic_cast<tStubObjednavka&>(*Objednavky().DejObjednavkaIface(5));
    // FromRaw(15000) shows as 1,5 and FromRaw(12345000) as 1 234,50, so raw amounts are
    // ten-thousandths. Prices show two decimals with a no-break space between thousands.
    o5.fRadky[0]->fMnozstvi = tCurrency::FromRaw(15000);
    o5.fRadky[0]->fCenaMalo = tCurrency::FromRaw(12345000);
    o5.fRadky[0]->fCenaVelko = tCurrency::FromInt(3);
    Produkty().Pridej("104", "Jabloň 'Idared'", "Ovocné stromy", "Malus domestica 'Idared'").fNazev2 =
        "Malus domestica";
    w.aObjednavkyNacistZeZalohy->trigger();
    w.OznacObjednavku(5);
    tMrizka* g = w.grPolozky;
    ASSERT_EQ(g->Model()->PocetRadku(), 3);
    EXPECT_EQ(Text(g, 0, 0), "1,5");
    EXPECT_EQ(Text(g, 1, 0), "1");
    EXPECT_EQ(Text(g, 0, 5), QString("1\u00a0234,50"));
    EXPECT_EQ(Text(g, 0, 6), "3,00");
    EXPECT_EQ(Text(g, 0, 7), "CZ");
    EXPECT_EQ(Text(g, 0, 8), "CZ-123");
    EXPECT_EQ(Text(g, 1, 2), "Malus domestica") << "the catalogue's second name fills an empty line name";
    EXPECT_EQ(g->Model()->Bunka(0, 3).fIkona, 7) << "protected zone";
    EXPECT_EQ(g->Model()->Bunka(1, 3).fIkona, 3);
    EXPECT_EQ(g->Model()->Bunka(2, 3).fIkona, -1) << "category without passports";

    w.OznacObjednavku(7);
    // Order 7 has a line whose product is missing from the catalogue, and the line's column 9 is
    // empty.
    EXPECT_EQ(g->Model()->Bunka(1, 3).fIkona, 6) << "product not in the catalogue";
    EXPECT_EQ(Text(g, 1, 9), "");

    // From item row 0 the find action types the line's product 102 into the product filter, which
    // then shows only that product.
    g->NastavAktualniRadek(0);
    w.aNajdiPolozkuObjednavkyVProduktech->trigger();
    EXPECT_EQ(w.eProduktyFiltr->text(), "102");
    EXPECT_EQ(w.fProduktyVybrane, (tProduktyVybrane{"102"}));
}

TEST_F(tPanely, PassportFilterCyclesThroughThreeStates) {
    // With this category exempt, four sample products need a passport and two, 202 and 201, do
    // not.
    dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFZahradní potřeby\r\n");
    TMainForm& w = Ukaz();
    // Partially checked means no passport filter. Each click moves on to checked (needs a
    // passport), then unchecked (needs none), then back.
    EXPECT_EQ(w.eFiltrVyzadujePas->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.fProduktyVybrane.size(), 6);
    w.eFiltrVyzadujePas->click();
    EXPECT_EQ(w.eFiltrVyzadujePas->checkState(), Qt::Checked);
    EXPECT_EQ(w.fProduktyVybrane.size(), 4);
    w.eFiltrVyzadujePas->click();
    EXPECT_EQ(w.eFiltrVyzadujePas->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.fProduktyVybrane, (tProduktyVybrane{"202", "201"}));
    // The text filter narrows the passport filter's result instead of replacing it.
    w.eProduktyFiltr->setText(" hnojivo ");
    EXPECT_EQ(w.fProduktyVybrane, (tProduktyVybrane{"202"})) << "both filters apply";
    w.eProduktyFiltr->clear();
    w.eFiltrVyzadujePas->click();
    EXPECT_EQ(w.eFiltrVyzadujePas->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.fProduktyVybrane.size(), 6);
}

TEST_F(tPanely, ProductSelectionFollowsTheFilterByIdOrKeepsItsRow) {
    TMainForm& w = Ukaz();
    // The mark follows the product id for as long as the filter still shows that product.
    w.OznacProdukt("104");
    EXPECT_EQ(w.DejIdOznacenehoProduktu(), "104");
    w.eProduktyFiltr->setText("Jabloň");
    EXPECT_EQ(w.DejIdOznacenehoProduktu(), "104");
    w.eProduktyFiltr->setText("");
    EXPECT_EQ(w.DejIdOznacenehoProduktu(), "104");
    int radek = w.grProdukty->AktualniRadek();
    // When the marked product is filtered out, its row index is kept but clamped to the shorter
    // list; the expected min(row, 1) implies two matching rows.
    w.eProduktyFiltr->setText("Javor");
    EXPECT_EQ(w.grProdukty->AktualniRadek(), std::min(radek, 1));
    EXPECT_EQ(w.DejIdOznacenehoProduktu(), w.fProduktyVybrane[w.grProdukty->AktualniRadek()]);

    // After a fresh download the mark still points at a shown product.
    w.aStahnoutProdukty->trigger();
    ASSERT_TRUE(PockejNaStahovani(w));
    EXPECT_EQ(Produkty().fPocetStazeni, 1);
    EXPECT_EQ(w.DejIdOznacenehoProduktu(), w.fProduktyVybrane[w.grProdukty->AktualniRadek()]);
}

TEST_F(tPanely, ColumnWidthsAreStoredOnlyAfterADragOnTheCaptionRow) {
    TMainForm& w = Ukaz();
    ASSERT_EQ(w.grProdukty->model()->columnCount(), 4);
    // Presses go to the header's viewport or to the grid's viewport, which is how the grid tells
    // the caption row from data rows.
    QWidget* hlavicka = w.grProdukty->horizontalHeader()->viewport();
    QWidget* data = w.grProdukty->viewport();

    // A click on the caption row without a drag: same widths, nothing written.
    QTest::mousePress(hlavicka, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(hlavicka, Qt::LeftButton, {}, QPoint(5, 5));
    // Config.ini may not exist yet, so the check tests for it before reading it.
    EXPECT_FALSE(dir.Existuje("Config.ini") && dir.Precti("Config.ini").contains("cfg_5"));

    // A press on a data row, a changed width, a release: nothing written either.
    QTest::mousePress(data, Qt::LeftButton, {}, QPoint(5, 5));
    w.grProdukty->setColumnWidth(1, 333);
    QTest::mouseRelease(data, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(dir.Precti("Config.ini").contains("cfg_5"));

    // A drag on the caption row stores every column.
    QTest::mousePress(hlavicka, Qt::LeftButton, {}, QPoint(5, 5));
    w.grProdukty->setColumnWidth(1, 300);
    QTest::mouseRelease(hlavicka, Qt::LeftButton, {}, QPoint(5, 5));
    // A fresh config reads the stored widths back from the file.
    tConfig znovu(dir.Cesta());
    znovu.NactiIniSoubor();
    znovu.NactiSirkySloupcuZIni();
    ASSERT_EQ(znovu.SirkySloupcu.size(), 4);
    // Widths are stored in 96-per-inch units: 300 pixels at 144 per inch gives 200.
    EXPECT_EQ(znovu.SirkySloupcu[1], 300 * 96 / w.grProdukty->PixeluNaPalec());
}

TEST(Mrizka, WidthsScaleWithTheScreen) {
    // Pixely scales a 96-per-inch width to the given density: 50*144/96 = 75, and 101*120/96 =
    // 126.25, which gives 126.
    EXPECT_EQ(tMrizka::Pixely(50, 144), 75);
    EXPECT_EQ(tMrizka::Pixely(50, 96), 50);
    EXPECT_EQ(tMrizka::Pixely(101, 120), 126);
}

} // namespace
