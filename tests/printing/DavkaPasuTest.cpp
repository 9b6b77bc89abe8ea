// The passports of many orders into the archive in one run.
#include "printing/DavkaPasu.h"
#include "config/ConfigUtil.h"
#include "core/Hodiny.h"
#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"
#include "support/StubEshop.h"
#include "support/TestUtil.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// Fixture for the batch export: each test gets a fresh test directory, a config built on it, and
// stub products and orders. protokol collects every log line, and prubeh records each progress
// call as (done, total, order id).
struct DavkaPasu : ::testing::Test {
    tTestDir dir;
    // Built from dir, so dir must stay declared above config: members are initialised in
    // declaration order.
    tConfig config{dir.Cesta()};
    tStubProdukty produkty;
    tStubObjednavky objednavky;
    tProduktyVlastnosti vlastnosti;
    tKategorie kategorie;
    QStringList protokol;
    std::vector<std::tuple<int, int, int>> prubeh;

    void SetUp() override {
        // The archive lies inside the test directory, which is what lets Archiv() predict the file
        // paths.
        config.ArchivPasuDir = dir.Cesta() + "Pasy/";
        config.FirmaRegCislo = "CZ-12345";
        config.StdKodVysledovatelnosti = "KV-2025";
        NaplnUkazkoveProdukty(produkty);
        NaplnUkazkoveObjednavky(objednavky);
        // Order 8 has only this line, and the first test expects it to yield no passports and so
        // no file.
        objednavky.Pridej(8, "Jan Hnojil").PridejRadek("202", "Hnojivo na trávník 5 kg");
        tStubObjednavka& smazana = objednavky.Pridej(9, "Petr Zrušil");
        // Flagged as deleted: by default the batch skips it, while the test with both options
        // false still expects its file.
        smazana.fSmazana = true;
        smazana.PridejRadek("103", "Levandule úzkolistá");
        kategorie.Pridej("Zahradní potřeby");
    }
    // Runs ExportujPasyObjednavek over the fixture's stubs, with log lines going into protokol.
    // The progress callback records every call and returns false once aHotovo equals aZastavitPo,
    // which ends the run. The default -1 never matches, because aHotovo counts from 0.
    tVysledekDavkyPasu Exportuj(const QList<std::int32_t>& aObjednavky, const tVolbyDavkyPasu& aVolby = {},
                                int aZastavitPo = -1) {
        return ExportujPasyObjednavek(
            aObjednavky, objednavky, {produkty, vlastnosti, kategorie, config}, aVolby,
            [this](const QString& s) { protokol << s; },
            [&](int aHotovo, int aCelkem, int aId) {
                prubeh.emplace_back(aHotovo, aCelkem, aId);
                // Example with aZastavitPo = 1: the call (0, 3, 3) goes on, and the call (1, 3, 5)
                // returns false before order 5.
                return aHotovo != aZastavitPo;
            });
    }
    // Expected archive path: year folder, then obj-<id>.pdf. For example, Archiv(2025, 3) gives
    // <dir>Pasy/2025/obj-3.pdf.
    QString Archiv(int aRok, int aId) const {
        return dir.Cesta() + QStringLiteral("Pasy/%1/obj-%2.pdf").arg(aRok).arg(aId);
    }
};

TEST_F(DavkaPasu, SkipsWhatShipsNoPassportsGoesOnAfterErrorsAndSumsUp) {
    // A folder stands where the file of order 5 would go.
    dir.Zapis("Pasy/2025/obj-5.pdf/poznamka.txt", "zustava");
    // Order 3 and the blocked order 5 file under 2025. Orders 7, 8 and 9 are expected under the
    // current year taken from Hodiny.
    const int letos = Hodiny::Ted().date().year();
    const tVysledekDavkyPasu v = Exportuj({3, 5, 42, 8, 9, 7});

    EXPECT_EQ(v.fCelkem, 6);
    EXPECT_EQ(v.fZpracovano, 6);
    // Only orders 3 and 7 produce files. Order 8 has no passports, 9 is deleted, 5 hits the folder
    // and 42 is unknown.
    EXPECT_EQ(v.fSouboru, 2);
    EXPECT_EQ(v.fBezPasu, 1);
    EXPECT_EQ(v.fSmazanych, 1);
    // The two errors are order 5, whose target path is a directory, and order 42, which is not in
    // the list.
    EXPECT_EQ(v.fChyb, 2);
    EXPECT_FALSE(v.fPreruseno);
    EXPECT_EQ(v.fSoubory, (QStringList{Archiv(2025, 3), Archiv(letos, 7)}));
    EXPECT_TRUE(QFileInfo::exists(Archiv(2025, 3)));
    // The failed write left the blocking folder and its contents untouched.
    EXPECT_EQ(dir.Precti("Pasy/2025/obj-5.pdf/poznamka.txt"), "zustava");
    EXPECT_FALSE(QFileInfo::exists(Archiv(letos, 8)));
    EXPECT_FALSE(QFileInfo::exists(Archiv(letos, 9)));

    // One log line per order, plus the passport-check warning that follows order 7's export line.
    ASSERT_EQ(protokol.size(), 7) << protokol.join('\n').toStdString();
    EXPECT_EQ(protokol[0], "Export souboru " + Archiv(2025, 3) + " dokončen.");
    EXPECT_TRUE(protokol[1].startsWith("CHYBA! Objednávka 5: ")) << protokol[1].toStdString();
    EXPECT_EQ(protokol[2], "CHYBA! Objednávka 42 v seznamu objednávek není.");
    EXPECT_EQ(protokol[3], "Objednávka 8 nemá žádné pasy, soubor nevznikl.");
    EXPECT_EQ(protokol[4], "Objednávka 9 je smazaná, pasy se neexportují.");
    EXPECT_EQ(protokol[5], "Export souboru " + Archiv(letos, 7) + " dokončen.");
    // Order 7 has a line of a product the catalogue no longer has.
    EXPECT_TRUE(protokol[6].startsWith("Objednávka 7, kontrola pasů – upozornění: Produkt 999 "))
        << protokol[6].toStdString();
    EXPECT_EQ(v.fSChybouKontroly, 0);
    EXPECT_EQ(v.fSUpozornenimKontroly, 1);
    EXPECT_EQ(ShrnutiDavkyPasu(v),
              "Export pasů do PDF dokončen, objednávek: 6 (souborů: 2, z nich s chybou v pasech 0 a jen s "
              "upozorněním 1, objednávek bez pasů: 1, smazaných: 1, chyb: 2).");

    // Before each order, and once at the end.
    EXPECT_EQ(prubeh, (std::vector<std::tuple<int, int, int>>{
                          {0, 6, 3}, {1, 6, 5}, {2, 6, 42}, {3, 6, 8}, {4, 6, 9}, {5, 6, 7}, {6, 6, -1}}));
}

TEST_F(DavkaPasu, WithoutSkippingEveryOrderGetsItsFile) {
    const int letos = Hodiny::Ted().date().year();
    // Both options of tVolbyDavkyPasu set false: a deleted order and an order without passports
    // are exported anyway.
    const tVysledekDavkyPasu v = Exportuj({8, 9}, {false, false});
    EXPECT_EQ(v.fSoubory, (QStringList{Archiv(letos, 8), Archiv(letos, 9)}));
    EXPECT_EQ(v.fBezPasu + v.fSmazanych + v.fChyb, 0);
}

TEST_F(DavkaPasu, CountsTheFilesWhosePassportCheckFoundAnErrorApartFromThoseWithWarningsOnly) {
    // Without the operator's registration number, the passport check reports an error in every
    // file.
    config.FirmaRegCislo.clear();
    const tVysledekDavkyPasu v = Exportuj({3, 7, 5});
    // Order 5 has no blocking folder here, so all three files are written.
    EXPECT_EQ(v.fSouboru, 3);
    EXPECT_EQ(v.fSChybouKontroly, 3);
    EXPECT_EQ(v.fSUpozornenimKontroly, 0);
    EXPECT_EQ(protokol.filter("kontrola pasů – chyba: Registrační číslo provozovatele").size(), 3)
        << protokol.join('\n').toStdString();
    // Order 7's warning is still logged, but its file counts only under errors, so the
    // warning-only count stays 0.
    EXPECT_EQ(protokol.filter("kontrola pasů – upozornění").size(), 1);

    config.FirmaRegCislo = "CZ-12345";
    protokol.clear();
    // Orders 3 and 5 with the number restored: no check message at all.
    const tVysledekDavkyPasu w = Exportuj({3, 5});
    EXPECT_EQ(w.fSChybouKontroly + w.fSUpozornenimKontroly, 0) << protokol.join('\n').toStdString();
    EXPECT_EQ(protokol.filter("kontrola pasů").size(), 0);
}

TEST_F(DavkaPasu, AStopEndsTheRunBeforeTheNextOrder) {
    const tVysledekDavkyPasu v = Exportuj({3, 5, 7}, {}, 1);
    EXPECT_TRUE(v.fPreruseno);
    EXPECT_EQ(v.fZpracovano, 1);
    // Only order 3 was exported before the stop, so order 5's file never appears.
    EXPECT_EQ(v.fSoubory, QStringList{Archiv(2025, 3)});
    EXPECT_FALSE(QFileInfo::exists(Archiv(2025, 5)));
    // No final -1 call after a stop: the callback's false return ends the run at (1, 3, 5).
    EXPECT_EQ(prubeh, (std::vector<std::tuple<int, int, int>>{{0, 3, 3}, {1, 3, 5}}));
    EXPECT_EQ(ShrnutiDavkyPasu(v),
              "Export pasů do PDF přerušen po 1 z 3 objednávek (souborů: 1, z nich s chybou v pasech 0 a "
              "jen s upozorněním 0, objednávek bez pasů: 0, smazaných: 0, chyb: 0).");
}

TEST_F(DavkaPasu, OrdersWithoutAReadableIdAreSkippedAndCounted) {
    // Ids a shop's record did not give: each would be filed as obj--1.pdf over the one before.
    for (int id : {-1, 0})
        objednavky.Pridej(id, "Bez čísla").PridejRadek("103", "Levandule úzkolistá");
    // Every occurrence of an invalid id is counted, so -1 twice plus 0 gives fBezId 3.
    const tVysledekDavkyPasu v = Exportuj({-1, 3, 0, -1});
    EXPECT_EQ(v.fBezId, 3);
    EXPECT_EQ(v.fSouboru, 1);
    EXPECT_EQ(v.fSoubory, QStringList{Archiv(2025, 3)});
    EXPECT_EQ(v.fChyb, 0);
    // No log line names a would-be file for an invalid id.
    EXPECT_EQ(protokol.filter("obj--1").size() + protokol.filter("obj-0").size(), 0);
    EXPECT_EQ(protokol.count("Objednávka s neplatným ID -1 se přeskakuje, soubor nevznikl."), 2)
        << protokol.join('\n').toStdString();
    EXPECT_EQ(protokol.count("Objednávka s neplatným ID 0 se přeskakuje, soubor nevznikl."), 1);
    EXPECT_EQ(ShrnutiDavkyPasu(v),
              "Export pasů do PDF dokončen, objednávek: 4 (souborů: 1, z nich s chybou v pasech 0 a jen s "
              "upozorněním 0, objednávek bez pasů: 0, smazaných: 0, s neplatným ID: 3, chyb: 0).");

    // Printing skips them alike; the output never sees them.
    protokol.clear();
    QList<int> vytisteno;
    // The same batch routine in print mode: the callback receives each printable order, and the
    // test records its id and returns an empty string.
    const tVysledekDavkyPasu t = ZpracujPasyObjednavek(
        {0, 3}, objednavky, {produkty, vlastnosti, kategorie, config}, {}, tDruhDavkyPasu::Tisk,
        [&](const tReportObjednavky&, const IObjednavka& aObjednavka) {
            vytisteno << aObjednavka.DejIdObjednavky();
            return QString();
        },
        [this](const QString& s) { protokol << s; }, {});
    // Order 0 never reaches the output callback; only order 3 does.
    EXPECT_EQ(vytisteno, QList<int>{3});
    EXPECT_EQ(protokol.first(), "Objednávka s neplatným ID 0 se přeskakuje, pasy se netisknou.");
    EXPECT_TRUE(ShrnutiDavkyPasu(t).endsWith("smazaných: 0, s neplatným ID: 1, chyb: 0)."))
        << ShrnutiDavkyPasu(t).toStdString();
}

} // namespace
