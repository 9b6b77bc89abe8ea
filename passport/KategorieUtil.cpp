/*
 * Normalises category names and keeps them in a set; the passport decision asks the set whether a
 * product's category needs no passport, and each change bumps fVerze.
 */
#include "passport/KategorieUtil.h"

#include "core/Lokalizace.h"
#include "passport/TextUtil.h"

#include <QFileInfo>

QString NormalizujKategorii(const QString& aKategorie) {
    QString k = Lokalizace::NaVelka(OrizniText(aKategorie));
    // Only the first ten characters are compared, which is the length of kKorenKategoriiHeureky.
    // So "Heureka.cz | Rostliny" stays whole after upper-casing, while "Stromy | Jehličnany"
    // becomes "STROMY " with its trailing space kept.
    if (QStringView(k).left(10) == QStringView(kKorenKategoriiHeureky))
        return k;
    qsizetype svislitko = k.indexOf(u'|');
    if (svislitko >= 0)
        k.truncate(svislitko);
    return k;
}

void tKategorie::Pridej(const QString& aKategorie) {
    fKategorie.insert(NormalizujKategorii(aKategorie));
    fVerze.Zmena();
}

bool tKategorie::ObsahujeKategorii(const QString& aKategorie) const {
    return !fKategorie.isEmpty() && fKategorie.contains(NormalizujKategorii(aKategorie));
}

void tKategorie::NactiZeSouboru(const QString& aSoubor) {
    Vyprazdni();
    if (!QFileInfo::exists(aSoubor))
        return;
    for (const QString& radek : NactiRadkySouboru(aSoubor)) {
        QString k = OrizniText(radek);
        if (!k.isEmpty())
            Pridej(k);
    }
}
