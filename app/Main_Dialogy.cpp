// The main window's dialog actions: settings, product properties, categories without passports.
#include "app/Main.h"

#include "app/Mrizka.h"
#include "app/Nastaveni.h"
#include "config/ConfigUtil.h"

namespace {

// Orders-grid columns that only some shops fill, with their widths at design (96 dpi).
struct tVolitelnySloupec {
    int fSloupec;
    int fSirka;
};
constexpr tVolitelnySloupec kSloupceFaktur[] = {{1, 22}, {2, 80}};
constexpr tVolitelnySloupec kSloupecCislaObjednavky[] = {{3, 80}};
constexpr tVolitelnySloupec kSloupecStatusu[] = {{4, 70}};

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

} // namespace

void TMainForm::aNastaveniExecute() {
    tPresypaciHodiny hodiny;
    const tConfig predchozi = fConfig;
    TNastaveniForm dialog(fConfig, fRegistr, this);
    int vysledek;
    {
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
    fConfig.SirkySloupcu.clear();
    fConfig.NactiSirkySloupcuZIni();
    try {
        UvolniEshop();
    } catch (...) {
    }
    VytvorEshop();
    // A shop that fills a column hidden for the previous one shows it again.
    ZobrazPouzivane(grObjednavky, fPouzivatCislaFaktur, kSloupceFaktur);
    ZobrazPouzivane(grObjednavky, fPouzivatCislaObjednavek, kSloupecCislaObjednavky);
    ZobrazPouzivane(grObjednavky, fPouzivatStatus, kSloupecStatusu);
    FiltrujProdukty();
    NastavGridProduktu();
    AktualizujObjednavky(false);
    FiltrujObjednavky();
    ZobrazPolozkyObjednavky();
    AktualizujAkce();
}

void TMainForm::aProduktyVlastnostiExecute() {}

void TMainForm::aKategorieBezPasuExecute() {}

void TMainForm::aPridatKategoriiBezPasuExecute() {}
