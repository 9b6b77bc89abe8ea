// The main window's dialog actions: settings, product properties, categories without passports.
#include "app/Main.h"

#include "app/KategorieBezPasu.h"
#include "app/Mrizka.h"
#include "app/Nastaveni.h"
#include "app/ProduktVlastnosti.h"
#include "config/ConfigUtil.h"

#include <QDir>
#include <QToolButton>

namespace {

// Orders-grid columns that only some shops fill, with their widths at design (96 dpi).
struct tVolitelnySloupec {
    // Index of an orders-grid column. The width beside it is in design units and goes through the
    // grid's Pixely, so it scales with the screen's dpi.
    int fSloupec;
    int fSirka;
};
constexpr tVolitelnySloupec kSloupceFaktur[] = {{1, 22}, {2, 80}};
constexpr tVolitelnySloupec kSloupecCislaObjednavky[] = {{3, 80}};
constexpr tVolitelnySloupec kSloupecStatusu[] = {{4, 70}};

// This only ever shows columns. With aPouzivat false nothing changes. A column that is already
// visible keeps the width the user gave it, because the width is set only when the column is
// unhidden.
template <std::size_t N>
void ZobrazPouzivane(tMrizka* aGrid, bool aPouzivat, const tVolitelnySloupec (&aSloupce)[N]) {
    if (!aPouzivat)
        return;
    for (const tVolitelnySloupec& s : aSloupce) {
        if (aGrid->isColumnHidden(s.fSloupec)) {
            aGrid->setColumnHidden(s.fSloupec, false);
            aGrid->setColumnWidth(s.fSloupec, aGrid->Pixely(s.fSirka));
        }
    }
}

// The catalogue's product under the products grid's cursor, or none.
IProdukt* OznacenyProdukt(TMainForm& aOkno) {
    QString id = aOkno.DejIdOznacenehoProduktu();
    // Without a current row the id is empty, and without a catalogue there is nothing to ask, so
    // both cases give null.
    if (id.isEmpty() || !aOkno.fProduktyIface)
        return nullptr;
    return aOkno.fProduktyIface->DejProduktIface(id, QString());
}

} // namespace

void TMainForm::aNastaveniExecute() {
    if (StahovaniBezi())
        return; // the settings recreate the shop the download works with
    tPresypaciHodiny hodiny;
    // A copy taken before the dialog edits fConfig, so that a failed write can put the previous
    // settings back before the error goes on.
    const tConfig predchozi = fConfig;
    TNastaveniForm dialog(fConfig, fRegistr, this);
    int vysledek;
    {
        // The normal cursor stands only while the dialog waits for the user; the hourglass covers
        // the work before and after it.
        tNormalniKurzor kurzor;
        vysledek = dialog.exec();
    }
    if (vysledek != QDialog::Accepted)
        return;
    // A failed write leaves the settings as the file and the running shop have them.
    try {
        fConfig.ZapisDoIniSouboru();
    } catch (...) {
        fConfig = predchozi;
        throw;
    }
    fConfig.NactiIniSoubor();
    if (btNastaveni->property("zvyrazneno").toBool()) {
        ZvyrazniNastaveni(false);
        QDir().mkpath(fConfig.DataDir); // not made on the first start
    }
    // The stored product-column widths are dropped and read again. NastavGridProduktu later
    // replaces them with the catalogue's defaults if the new shop has a different column count.
    fConfig.SirkySloupcu.clear();
    fConfig.NactiSirkySloupcuZIni();
    // An error while releasing the old shop is swallowed, so the new shop is still created.
    try {
        UvolniEshop();
    } catch (...) {
    }
    VytvorEshop();
    // A shop that fills a column hidden for the previous one shows it again.
    ZobrazPouzivane(grObjednavky, fPouzivatCislaFaktur, kSloupceFaktur);
    ZobrazPouzivane(grObjednavky, fPouzivatCislaObjednavek, kSloupecCislaObjednavky);
    ZobrazPouzivane(grObjednavky, fPouzivatStatus, kSloupecStatusu);
    // Products are filtered before their grid is set up. Then orders are reloaded from the local
    // copy without a download and filtered, and the items and actions follow.
    FiltrujProdukty();
    NastavGridProduktu();
    AktualizujObjednavky(false);
    FiltrujObjednavky();
    ZobrazPolozkyObjednavky();
    AktualizujAkce();
}

void TMainForm::aProduktyVlastnostiExecute() {
    // Also reached by a double click on the products grid, which does not check whether the action
    // is enabled.
    if (!aProduktyVlastnosti->isEnabled())
        return;
    IProdukt* produkt = OznacenyProdukt(*this);
    if (!produkt)
        return;
    const QString id = DejIdOznacenehoProduktu();
    TProduktVlastnostiForm dialog(this);
    dialog.Nastav(id, produkt->DejNazev1Produktu(), produkt->DejNazev2Produktu(), produkt->DejNazevProPas());
    if (const tProduktVlastnosti* v = fProduktyVlastnosti.DejVlastnosti(id)) {
        dialog.vyb_ZemePuvodu = v->ZemePuvodu();
        dialog.vyb_KodVysledovatelnosti = v->KodVysledovatelnosti();
        dialog.vyb_Pas = v->Pas();
        dialog.vyb_SkodliveOrganismy = v->SkodliveOrganismy();
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    fProduktyVlastnosti.ZapisVlastnosti(id, dialog.vyb_ZemePuvodu, dialog.vyb_KodVysledovatelnosti,
                                        dialog.vyb_SkodliveOrganismy, dialog.vyb_Pas);
    UlozVlastnostiProduktu();
    grProdukty->Model()->Prekresli();
    grPolozky->Model()->Prekresli();
}

void TMainForm::aKategorieBezPasuExecute() {
    // This entry passes an empty name; the products-grid entry passes the category of the current
    // product.
    UpravKategorieBezPasu(QString());
}

void TMainForm::aPridatKategoriiBezPasuExecute() {
    if (!aPridatKategoriiBezPasu->isEnabled())
        return;
    IProdukt* produkt = OznacenyProdukt(*this);
    if (produkt && !produkt->DejNazevKategorie().isEmpty())
        UpravKategorieBezPasu(produkt->DejNazevKategorie());
}

void TMainForm::UpravKategorieBezPasu(const QString& aKategorie) {
    tPresypaciHodiny hodiny;
    TKategorieBezPasuForm dialog(fConfig, this);
    dialog.PridejKategorii(aKategorie);
    int vysledek;
    {
        tNormalniKurzor kurzor;
        vysledek = dialog.exec();
    }
    if (vysledek != QDialog::Accepted)
        return;
    // The list is reloaded only after the dialog is accepted; a cancelled dialog leaves both grids
    // as they were.
    NactiKategorieBezPasu();
    grProdukty->Model()->Prekresli();
    grPolozky->Model()->Prekresli();
}
