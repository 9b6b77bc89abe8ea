/*
 * Keeps the shop-type registry and the number and text parsing that the product and order filters
 * share. The registry maps configured ids to descriptors in an ordered map, so Vsechny lists them
 * by ascending id. PrevedNaCislo feeds both filter parsers, and tFiltrProduktu::Vyhovuje matches
 * against upper-cased texts that the caller prepares.
 */
#include "shop/UNI.h"

#include "core/Chyba.h"
#include "core/Lokalizace.h"

void tRegistrovaneEshopy::Registruj(int aId, tRegistrovanyEshopClass aEshop) {
    if (!aEshop)
        throw tChyba(QStringLiteral("Typ e-shopu %1 nelze registrovat bez popisu.").arg(aId));
    // emplace keeps an existing entry and reports false, so a duplicate id throws while the first
    // descriptor stays registered.
    if (!fEshopy.emplace(aId, aEshop).second)
        throw tChyba(QStringLiteral("Typ e-shopu %1 je už registrován.").arg(aId));
}

tRegistrovanyEshopClass tRegistrovaneEshopy::Najdi(int aId) const {
    auto it = fEshopy.find(aId);
    return it == fEshopy.end() ? nullptr : it->second;
}

std::vector<std::pair<int, tRegistrovanyEshopClass>> tRegistrovaneEshopy::Vsechny() const {
    return {fEshopy.begin(), fEshopy.end()};
}

tRegistrovaneEshopy& RegistrovaneEshopy() {
    static tRegistrovaneEshopy registr;
    return registr;
}

bool PrevedNaCislo(const QString& aText, int& aCislo) {
    // Like StrToInt: optional surrounding spaces, an optional sign, decimal digits.
    QString t = aText.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    // toInt fails on overflow or on any stray character; aCislo is written only on success.
    int v = t.toInt(&ok, 10);
    if (!ok)
        return false;
    aCislo = v;
    return true;
}

tFiltrProduktu RozeberFiltrProduktu(const QString& aValue) {
    tFiltrProduktu f;
    // Example: "#12" gives number 12 and an empty text, so only the id is compared. "#x" gives -1
    // with an empty text, which PropustiVse treats as no filter at all.
    if (aValue.startsWith(QLatin1Char('#'))) {
        if (!PrevedNaCislo(aValue.mid(1), f.fCislo))
            f.fCislo = -1;
    } else {
        if (!PrevedNaCislo(aValue, f.fCislo))
            f.fCislo = -1;
        f.fText = aValue;
    }
    f.fTextVelky = Lokalizace::NaVelka(f.fText);
    return f;
}

bool tFiltrProduktu::Vyhovuje(const QString& aId, const QString& aIdVelke,
                              std::initializer_list<QStringView> aVelkeTexty) const {
    if (PropustiVse())
        return true;
    // The id is compared as text, so "#7" matches the id "7" but not "07".
    if (fText.isEmpty())
        return aId == QString::number(fCislo);
    if (fTextVelky == aIdVelke)
        return true;
    for (QStringView t : aVelkeTexty)
        if (t.contains(fTextVelky))
            return true;
    return false;
}

tFiltrObjednavek RozeberFiltrObjednavek(const QString& aValue) {
    tFiltrObjednavek f;
    f.fText = aValue;
    if (!PrevedNaCislo(aValue, f.fCislo))
        f.fCislo = -1;
    return f;
}
