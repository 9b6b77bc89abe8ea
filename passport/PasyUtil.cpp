/*
 * Decides whether a product needs a plant passport and builds an order's passport rows.
 * VyhodnotPas wraps the catalogue category test around the shared template decision, and
 * PasRadkuObjednavky turns one order line into a row. SestavPasy collects the rows of all lines,
 * then sorts and de-duplicates them with Compare. ZkontrolujPasy depends on that order when it
 * searches the list.
 */
#include "passport/PasyUtil.h"

#include "config/ConfigUtil.h"
#include "passport/TextUtil.h"
#include "shop/UNI.h"

#include <algorithm>

tVyhodnoceniPasu VyhodnotPas(const tProduktVlastnosti* aVlastnosti, const IProdukt* aProdukt,
                             const tKategorie& aKategorie) {
    // The lambda runs only in the category branch. Without a product it yields false, so the
    // product needs a passport.
    return VyhodnotPasPodleKategorie(
        aVlastnosti, [&] { return aProdukt && aKategorie.ObsahujeKategorii(aProdukt->DejNazevKategorie()); });
}

void VyhodnotPas(const tProduktVlastnosti* aVlastnosti, const IProdukt* aProdukt,
                 const tKategorie& aKategorie, QString& aSkodliveOrganismy, bool& aPasCHZ, bool& aBezPasu) {
    tVyhodnoceniPasu v = VyhodnotPas(aVlastnosti, aProdukt, aKategorie);
    aSkodliveOrganismy = std::move(v.fSkodliveOrganismy);
    aPasCHZ = v.fPasCHZ;
    aBezPasu = v.fBezPasu;
}

void FiltrujPodlePasu(tProduktyVybrane& aSeznam, IProdukty& aProdukty, const tProduktyVlastnosti& aVlastnosti,
                      const tKategorie& aKategorie, bool aSPasem) {
    tProduktyVybrane zbyle;
    zbyle.reserve(aSeznam.size());
    for (const QString& id : std::as_const(aSeznam)) {
        // Looked up by id alone, with an empty name.
        const IProdukt* p = aProdukty.DejProduktIface(id, QString());
        // An id is kept when fBezPasu differs from aSPasem: with aSPasem true, only products that
        // need a passport remain.
        if (VyhodnotPas(aVlastnosti.DejVlastnosti(id), p, aKategorie).fBezPasu != aSPasem)
            zbyle.append(id);
    }
    aSeznam = std::move(zbyle);
}

bool JeZnakKrizence(QStringView aSlovo) {
    return aSlovo == u"\u00D7" || aSlovo == u"x" || aSlovo == u"+";
}

QString DejRod(const QString& aNazev) {
    QString nazev = OrizniText(aNazev);
    qsizetype mezera = nazev.indexOf(u' ');
    // For "× Cupressocyparis leylandii" the first word "×" is a hybrid sign, so the spaces after
    // it are skipped and the next space, at 17, cuts the name to "× Cupressocyparis". When no
    // further space follows, indexOf returns -1 and the whole name stays.
    if (mezera >= 0 && JeZnakKrizence(QStringView(nazev).left(mezera))) {
        qsizetype rod = mezera;
        while (rod < nazev.size() && nazev[rod] == u' ')
            ++rod;
        mezera = nazev.indexOf(u' ', rod);
    }
    if (mezera >= 0)
        nazev.truncate(mezera);
    return nazev;
}

int PorovnejTextAscii(QStringView a, QStringView b) {
    // Only a-z is folded, so "č" and "Č" still differ and sort by their code units.
    auto velke = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        int r = int(velke(a[i].unicode())) - int(velke(b[i].unicode()));
        if (r != 0)
            return r;
    }
    return int(a.size() - b.size());
}

tNastaveniPasu tNastaveniPasu::Z(const tConfig& aConfig) {
    return {aConfig.JenRody, aConfig.StdZemePuvodu, aConfig.StdKodVysledovatelnosti};
}

int tPasyPolozky::Compare(const tPasyPolozka& p1, const tPasyPolozka& p2) {
    // Protected-zone rows always sort after ordinary ones, whatever their text.
    if (p1.JePasCHZ() != p2.JePasCHZ())
        return p1.JePasCHZ() ? 1 : -1;
    for (auto pole : {&tPasyPolozka::SkodliveOrganismy, &tPasyPolozka::Nazev, &tPasyPolozka::ZemePuvodu,
                      &tPasyPolozka::KodVysledovatelnosti, &tPasyPolozka::PasyDodavatel}) {
        int r = PorovnejTextAscii(p1.*pole, p2.*pole);
        if (r != 0)
            return r;
    }
    return 0;
}

void tPasyPolozky::SeradPolozkyAOdstranDuplicity() {
    std::sort(fPolozky.begin(), fPolozky.end(),
              [](const tPasyPolozka& a, const tPasyPolozka& b) { return Compare(a, b) < 0; });
    // Of every run of equal rows the first stays.
    auto konec = std::unique(fPolozky.begin(), fPolozky.end(),
                             [](const tPasyPolozka& a, const tPasyPolozka& b) { return Compare(a, b) == 0; });
    fPolozky.erase(konec, fPolozky.end());
}

std::optional<tPasyPolozka> PasRadkuObjednavky(const IRadekObjednavky& aRadek, const IProdukt* aProdukt,
                                               const tProduktyVlastnosti& aVlastnosti,
                                               const tKategorie& aKategorie,
                                               const tNastaveniPasu& aNastaveni) {
    if (!aProdukt)
        return std::nullopt; // not in the catalogue: no passport (the items grid and the check mark it)
    const tProduktVlastnosti* vlastnosti = aVlastnosti.DejVlastnosti(aRadek.DejIdProduktu());
    tVyhodnoceniPasu v = VyhodnotPas(vlastnosti, aProdukt, aKategorie);
    if (v.fBezPasu)
        return std::nullopt;

    tPasyPolozka p;
    p.SkodliveOrganismy = std::move(v.fSkodliveOrganismy);
    p.Nazev = aRadek.DejNazevProPas(aProdukt);
    // With fJenRody the name is cut to the genus before it is compared, so two cultivars of one
    // genus make one row.
    if (aNastaveni.fJenRody)
        p.Nazev = DejRod(p.Nazev);
    if (vlastnosti) {
        p.ZemePuvodu = vlastnosti->ZemePuvodu();
        p.KodVysledovatelnosti = vlastnosti->KodVysledovatelnosti();
    }
    // The standard values fill only empty fields; a value from the record is kept as it is,
    // untrimmed.
    if (p.ZemePuvodu.isEmpty())
        p.ZemePuvodu = aNastaveni.fStdZemePuvodu;
    if (p.KodVysledovatelnosti.isEmpty())
        p.KodVysledovatelnosti = aNastaveni.fStdKodVysledovatelnosti;
    return p;
}

void tPasyPolozky::SestavPasy(const IObjednavka& aObjednavka, IProdukty& aProdukty,
                              const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                              const tNastaveniPasu& aNastaveni) {
    // Also resets AktualniRadek, the cursor the report feed moves over the rows.
    Vyprazdni();
    const int pocet = aObjednavka.DejPocetRadku();
    for (int i = 0; i < pocet; ++i) {
        const IRadekObjednavky* radek = aObjednavka.DejRadek(i);
        if (!radek)
            continue;
        const IProdukt* produkt = aProdukty.DejProduktIface(radek->DejIdProduktu(), radek->DejNazev1());
        if (auto p = PasRadkuObjednavky(*radek, produkt, aVlastnosti, aKategorie, aNastaveni))
            fPolozky.push_back(std::move(*p));
    }
    SeradPolozkyAOdstranDuplicity();
}
