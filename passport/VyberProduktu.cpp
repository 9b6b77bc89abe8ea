/*
 * Chooses the grid's products by a trimmed text filter and an optional passport filter, and names
 * the two passport files in the data folder.
 */
#include "passport/VyberProduktu.h"

#include "config/ConfigUtil.h"
#include "core/Text.h"
#include "passport/PasyUtil.h"
#include "shop/UNI.h"

void VyberProdukty(IProdukty* aProdukty, const QString& aFiltr, tFiltrPasu aFiltrPasu,
                   const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                   tProduktyVybrane& aVybrane) {
    if (!aProdukty) {
        aVybrane.clear();
        return;
    }
    const QString text = OrizniText(aFiltr);
    if (aFiltrPasu == tFiltrPasu::Vse) {
        aProdukty->AplikujFiltr(text, &aVybrane);
        return;
    }
    const bool sPasem = aFiltrPasu == tFiltrPasu::VyzadujePas;
    // A catalogue with its own passport filter does both steps in one pass. Any other catalogue
    // gets the text filter and then the separate FiltrujPodlePasu, which is slower but gives the
    // same list. sPasem false stands for BezPasu.
    if (auto* katalog = dynamic_cast<IProduktyFiltrPasu*>(aProdukty)) {
        katalog->AplikujFiltrSPasy(text, &aVybrane, aVlastnosti, aKategorie, sPasem);
        return;
    }
    aProdukty->AplikujFiltr(text, &aVybrane);
    FiltrujPodlePasu(aVybrane, *aProdukty, aVlastnosti, aKategorie, sPasem);
}

QString SouborKategoriiBezPasu(const tConfig& aConfig) {
    // DataDir is joined without adding a separator, so it must already end in one.
    return aConfig.DataDir + QStringLiteral("KategorieBezPasu.txt");
}

QString SouborVlastnostiProduktu(const tConfig& aConfig) {
    return aConfig.DataDir + QStringLiteral("VlastnostiProduktu.txt");
}
