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
    aProdukty->AplikujFiltr(OrizniText(aFiltr), &aVybrane);
    if (aFiltrPasu == tFiltrPasu::Vse)
        return;
    // The decision runs for each listed product; the order of the rest is kept.
    const bool sPasem = aFiltrPasu == tFiltrPasu::VyzadujePas;
    tProduktyVybrane zbyle;
    zbyle.reserve(aVybrane.size());
    for (const QString& id : std::as_const(aVybrane)) {
        const IProdukt* p = aProdukty->DejProduktIface(id, QString());
        if (VyhodnotPas(aVlastnosti.DejVlastnosti(id), p, aKategorie).fBezPasu != sPasem)
            zbyle.append(id);
    }
    aVybrane = std::move(zbyle);
}

QString SouborKategoriiBezPasu(const tConfig& aConfig) {
    return aConfig.DataDir + QStringLiteral("KategorieBezPasu.txt");
}

QString SouborVlastnostiProduktu(const tConfig& aConfig) {
    return aConfig.DataDir + QStringLiteral("VlastnostiProduktu.txt");
}
