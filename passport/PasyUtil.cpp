#include "passport/PasyUtil.h"

#include "config/ConfigUtil.h"
#include "passport/TextUtil.h"
#include "shop/UNI.h"

#include <algorithm>

tVyhodnoceniPasu VyhodnotPas(const tProduktVlastnosti* aVlastnosti, const IProdukt* aProdukt,
                             const tKategorie& aKategorie) {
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
        const IProdukt* p = aProdukty.DejProduktIface(id, QString());
        if (VyhodnotPas(aVlastnosti.DejVlastnosti(id), p, aKategorie).fBezPasu != aSPasem)
            zbyle.append(id);
    }
    aSeznam = std::move(zbyle);
}

QString DejRod(const QString& aNazev) {
    QString nazev = OrizniText(aNazev);
    qsizetype mezera = nazev.indexOf(u' ');
    if (mezera >= 0)
        nazev.truncate(mezera);
    return nazev;
}

int PorovnejTextAscii(QStringView a, QStringView b) {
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

void tPasyPolozky::SestavPasy(const IObjednavka& aObjednavka, IProdukty& aProdukty,
                              const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                              const tNastaveniPasu& aNastaveni) {
    Vyprazdni();
    const int pocet = aObjednavka.DejPocetRadku();
    for (int i = 0; i < pocet; ++i) {
        const IRadekObjednavky* radek = aObjednavka.DejRadek(i);
        if (!radek)
            continue;
        const QString idProduktu = radek->DejIdProduktu();
        const IProdukt* produkt = aProdukty.DejProduktIface(idProduktu, radek->DejNazev1());
        if (!produkt)
            continue; // not in the catalogue: no passport (the items grid marks it)
        const tProduktVlastnosti* vlastnosti = aVlastnosti.DejVlastnosti(idProduktu);
        tVyhodnoceniPasu v = VyhodnotPas(vlastnosti, produkt, aKategorie);
        if (v.fBezPasu)
            continue;

        tPasyPolozka p;
        p.SkodliveOrganismy = std::move(v.fSkodliveOrganismy);
        p.Nazev = radek->DejNazevProPas(produkt);
        if (aNastaveni.fJenRody)
            p.Nazev = DejRod(p.Nazev);
        if (vlastnosti) {
            p.ZemePuvodu = vlastnosti->ZemePuvodu();
            p.KodVysledovatelnosti = vlastnosti->KodVysledovatelnosti();
        }
        if (p.ZemePuvodu.isEmpty())
            p.ZemePuvodu = aNastaveni.fStdZemePuvodu;
        if (p.KodVysledovatelnosti.isEmpty())
            p.KodVysledovatelnosti = aNastaveni.fStdKodVysledovatelnosti;
        fPolozky.push_back(std::move(p));
    }
    SeradPolozkyAOdstranDuplicity();
}
