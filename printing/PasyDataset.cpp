/*
 * Turns an order's passport lines into report rows and serves them to the report one field at a
 * time through a cursor. RadkyPasu maps each line through VytvorRadekPasu, NastavRadky loads the
 * rows and rewinds the cursor, and the report then walks them with Prvni, Dalsi and JeKonecDat,
 * calling DejHodnotu for each field of the current row.
 */
#include "printing/PasyDataset.h"

#include "passport/PasyUtil.h"

namespace {

// Upper case for ASCII letters only, as the field lookup needs (no locale rules).
QString AsciiVelka(const QString& aText) {
    // Only a-z are shifted, so a letter such as 'č' stays as it is; the names compared against in
    // DejHodnotu are plain ASCII.
    QString v = aText;
    for (QChar& c : v)
        if (c >= 'a' && c <= 'z')
            c = QChar(c.unicode() - 'a' + 'A');
    return v;
}

} // namespace

tRadekPasu VytvorRadekPasu(const QString& aNazev, const QString& aKodVysledovatelnosti,
                           const QString& aZemePuvodu, const QString& aSkodliveOrganismy,
                           const QString& aPasyRegCislo) {
    tRadekPasu r;
    // The protected-zone flag depends only on whether the organisms text is empty, so rows with
    // equal organisms, and thus equal group keys, also agree on the flag.
    r.fPasyCHZ = aSkodliveOrganismy.isEmpty() ? QStringLiteral("n") : QStringLiteral("y");
    r.fNazev = aNazev;
    r.fPasyRegCislo = aPasyRegCislo;
    r.fKodVysledovatelnosti = aKodVysledovatelnosti;
    r.fZemePuvodu = aZemePuvodu;
    r.fPasyDodavatel = aZemePuvodu;
    r.fSkodliveOrganismy = aSkodliveOrganismy;
    r.fPasySeskupeni = aSkodliveOrganismy;
    return r;
}

std::vector<tRadekPasu> RadkyPasu(const tPasyPolozky& aPolozky, const QString& aFirmaRegCislo) {
    std::vector<tRadekPasu> radky;
    radky.reserve(static_cast<size_t>(aPolozky.Pocet()));
    for (const tPasyPolozka& p : aPolozky)
        radky.push_back(VytvorRadekPasu(p.Nazev, p.KodVysledovatelnosti, p.ZemePuvodu, p.SkodliveOrganismy,
                                        aFirmaRegCislo));
    return radky;
}

const QStringList& tPasyDataset::NazvyPoli() {
    static const QStringList nazvy{
        "PasyCHZ",    "Nazev",          "PasyRegCislo",       "KodVysledovatelnosti",
        "ZemePuvodu", "_PasyDodavatel", "_SkodliveOrganismy", "PasySeskupeni"};
    return nazvy;
}

void tPasyDataset::NastavRadky(std::vector<tRadekPasu> aRadky) {
    fRadky = std::move(aRadky);
    // Loading rows rewinds the cursor, so the next read starts at the first row.
    fAktualniRadek = 0;
}

void tPasyDataset::Predchozi() {
    // Stops at row 0 rather than going negative; Dalsi has no upper bound, which is how JeKonecDat
    // becomes true.
    if (fAktualniRadek > 0)
        --fAktualniRadek;
}

void tPasyDataset::DejHodnotu(const QString& aPole, QVariant& aHodnota) const {
    if (fAktualniRadek < 0 || fAktualniRadek >= PocetRadku()) {
        aHodnota = QVariant();
        return;
    }
    const tRadekPasu& r = fRadky[static_cast<size_t>(fAktualniRadek)];
    // Example: "nazev" and "Nazev" both fold to "NAZEV"; the underscore is kept, so
    // "_PasyDodavatel" matches only with it.
    const QString pole = AsciiVelka(aPole);
    const QString* hodnota = nullptr;
    if (pole == QLatin1String("PASYCHZ"))
        hodnota = &r.fPasyCHZ;
    else if (pole == QLatin1String("NAZEV"))
        hodnota = &r.fNazev;
    else if (pole == QLatin1String("PASYREGCISLO"))
        hodnota = &r.fPasyRegCislo;
    else if (pole == QLatin1String("KODVYSLEDOVATELNOSTI"))
        hodnota = &r.fKodVysledovatelnosti;
    else if (pole == QLatin1String("ZEMEPUVODU"))
        hodnota = &r.fZemePuvodu;
    else if (pole == QLatin1String("_PASYDODAVATEL"))
        hodnota = &r.fPasyDodavatel;
    else if (pole == QLatin1String("_SKODLIVEORGANISMY"))
        hodnota = &r.fSkodliveOrganismy;
    else if (pole == QLatin1String("PASYSESKUPENI"))
        hodnota = &r.fPasySeskupeni;
    if (hodnota)
        aHodnota = *hodnota;
}
