// The main window on the demo shop: the whole road without a network.
#include "OknoTestUtil.h"
#include "app/Mrizka.h"
#include "app/Panely.h"
#include "connectors/DemoEshopUtil.h"
#include "connectors/Registrace.h"
#include "core/Hodiny.h"

#include <QDir>
#include <QPlainTextEdit>

namespace {

// Reads one cell through the grid's model, so the checks below see the text and icon index the
// model holds for that cell.
tBunka Bunka(tMrizka* g, int r, int c) {
    return g->Model()->Bunka(r, c);
}

// F5 downloads the products and F3 the orders, with no network. The order count is only bounded,
// 15 to 39, so each expectation is built from the count that was actually loaded.
TEST(DemoOkno, DownloadThenUpdateFillsTheGridsAndShowsPassportMarks) {
    // With a standard traceability code the passport check has nothing to mark on a line.
    tTestoveOkno t("[Main]\nTypEshopu=999\nStdKodVysledovatelnosti=2026\n");
    // Fertilisers need no passport; the mountain pine goes to a protected zone.
    t.dir.Zapis("Data/KategorieBezPasu.txt", "\xEF\xBB\xBFHnojiva\r\n");
    t.dir.Zapis("Data/VlastnostiProduktu.txt", "7\tCZ\tCZ-7\t0\tErwinia amylovora\r\n");
    RegistrujEshopy(t.registr);
    // The random source is initialised with a fixed seed before the window shows and downloads
    // anything.
    Nahoda::Inicializuj(11);
    TMainForm& w = t.Ukaz();
    EXPECT_EQ(w.windowTitle(), "Fytolist 26.10. (DEMO - ukázkový e-shop)");
    EXPECT_TRUE(w.fProduktyVybrane.isEmpty()) << "nothing downloaded yet";
    // Before any download the products grid already has its seven columns.
    ASSERT_EQ(w.grProdukty->model()->columnCount(), 7);

    Stiskni(w, Qt::Key_F5);
    ASSERT_TRUE(PockejNaStahovani(w));
    ASSERT_EQ(w.fProduktyVybrane.size(), 14);
    // The downloaded file is stored byte for byte as the demo shop's product JSON.
    EXPECT_EQ(t.dir.Precti("Data/ProduktyDemo-0.json"), DejDemoProdukty());
    const QString protokol = w.eProtokol->toPlainText();
    EXPECT_TRUE(protokol.contains("  Začíná načítání produktů...\n"));
    EXPECT_TRUE(
        protokol.contains("     " + QDir::toNativeSeparators(t.dir.Soubor("Data/ProduktyDemo-0.json"))));
    EXPECT_TRUE(protokol.endsWith("  - hotovo (počet položek: 14)"));
    EXPECT_EQ(Bunka(w.grProdukty, 0, 2).fText, "Abies concolor");
    EXPECT_EQ(Bunka(w.grProdukty, 0, 2).fIkona, 3);
    // The price column uses a decimal comma and two decimals.
    EXPECT_EQ(Bunka(w.grProdukty, 0, 4).fText, "45,00");

    Stiskni(w, Qt::Key_F3);
    ASSERT_TRUE(PockejNaStahovani(w));
    const int pocet = static_cast<int>(w.fObjednavkyVybrane.size());
    ASSERT_GE(pocet, 15);
    ASSERT_LE(pocet, 39);
    EXPECT_TRUE(
        w.eProtokol->toPlainText().endsWith(QStringLiteral("  - hotovo (počet položek: %1)").arg(pocet)));
    // Order ids are the two-digit year times 1000 plus a sequence number. For 2026 with 20 orders,
    // the newest is 26020.
    const int rok = Hodiny::Ted().date().year() % 100;
    EXPECT_EQ(w.fObjednavkyVybrane.first(), rok * 1000 + pocet) << "newest first";
    EXPECT_EQ(Bunka(w.grObjednavky, 0, 0).fText, QString::number(rok * 1000 + pocet));
    // The number is zero-padded to five digits after "10": 26020 gives "1026020".
    EXPECT_EQ(Bunka(w.grObjednavky, 0, 3).fText,
              QStringLiteral("10%1").arg(rok * 1000 + pocet, 5, 10, QChar('0')));
    EXPECT_FALSE(w.grObjednavky->isColumnHidden(3)) << "the demo shop has order numbers";

    int radku = 0;
    // Selecting each order fills the items grid with its lines. radku counts the lines over all
    // orders.
    for (int id : std::as_const(w.fObjednavkyVybrane)) {
        w.OznacObjednavku(id);
        IObjednavka* o = w.fObjednavkaOznacenaIface;
        ASSERT_NE(o, nullptr);
        ASSERT_EQ(o->DejIdObjednavky(), id);
        ASSERT_EQ(w.grPolozky->Model()->PocetRadku(), o->DejPocetRadku());
        ASSERT_GE(o->DejPocetRadku(), 1);
        for (int r = 0; r < o->DejPocetRadku(); ++r, ++radku) {
            const QString produkt = o->DejRadek(r)->DejIdProduktu();
            // Product 5 has no passport mark, product 7 has mark 7, and every other product has
            // mark 3.
            const int ikona = produkt == "5" ? -1 : produkt == "7" ? 7 : 3;
            EXPECT_EQ(Bunka(w.grPolozky, r, 3).fIkona, ikona)
                << "order " << id << ", product " << produkt.toStdString();
            EXPECT_EQ(Bunka(w.grPolozky, r, 4).fText, produkt);
            EXPECT_EQ(Bunka(w.grPolozky, r, 1).fText,
                      w.fProduktyIface->DejProduktIface(produkt, QString())->DejNazev1Produktu());
        }
    }
    // More lines than orders means at least one order has several lines.
    EXPECT_GT(radku, pocet);
}

} // namespace
