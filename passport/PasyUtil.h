#pragma once

// Whether a product needs a plant passport, and the passport rows of an order.

#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

class IObjednavka;
class IProdukt;
class IProdukty;
class IRadekObjednavky;
class tConfig;
class tProduktyVybrane;

// The result of the passport decision for one product.
struct tVyhodnoceniPasu {
    bool fBezPasu = false;      // the product needs no passport
    bool fPasCHZ = false;       // the passport is a protected-zone one
    QString fSkodliveOrganismy; // empty unless a protected-zone passport is needed

    bool operator==(const tVyhodnoceniPasu&) const = default;
};

// aVlastnosti: the product's record or none; aProdukt: the catalogue product or none.
// ppNe beats everything, ppAno beats the categories list; without a record the rule is by category.
tVyhodnoceniPasu VyhodnotPas(const tProduktVlastnosti* aVlastnosti, const IProdukt* aProdukt,
                             const tKategorie& aKategorie);
// The same decision where aVKategoriiBezPasu() tells whether the product is in a category without
// passports (asked only when the rule depends on it; no product is in none).
template <class F>
tVyhodnoceniPasu VyhodnotPasPodleKategorie(const tProduktVlastnosti* aVlastnosti, F&& aVKategoriiBezPasu) {
    const tProduktPas pravidlo = aVlastnosti ? aVlastnosti->Pas() : ppPodleKategorie;
    tVyhodnoceniPasu v;
    switch (pravidlo) {
    case ppNe:
        v.fBezPasu = true;
        break;
    case ppAno:
        v.fPasCHZ = aVlastnosti && !aVlastnosti->SkodliveOrganismy().isEmpty();
        break;
    default:
        v.fBezPasu = aVKategoriiBezPasu();
        v.fPasCHZ = aVlastnosti && !aVlastnosti->SkodliveOrganismy().isEmpty() && !v.fBezPasu;
        break;
    }
    if (!v.fBezPasu && aVlastnosti)
        v.fSkodliveOrganismy = aVlastnosti->SkodliveOrganismy();
    return v;
}
void VyhodnotPas(const tProduktVlastnosti* aVlastnosti, const IProdukt* aProdukt,
                 const tKategorie& aKategorie, QString& aSkodliveOrganismy, bool& aPasCHZ, bool& aBezPasu);

// The passport filter of the products grid: keeps, in their order, the ids whose product
// (looked up by id alone) needs a passport when aSPasem, or needs none when not.
void FiltrujPodlePasu(tProduktyVybrane& aSeznam, IProdukty& aProdukty, const tProduktyVlastnosti& aVlastnosti,
                      const tKategorie& aKategorie, bool aSPasem);

// The genus: the trimmed name up to its first space. A hybrid sign standing as a word of its own
// before the genus ("× Cupressocyparis leylandii") stays with it: "×" alone names no plant.
QString DejRod(const QString& aNazev);
// The sign of a hybrid or graft chimaera written as a word before a name: "×", or "x" and "+"
// where the shop has no "×".
bool JeZnakKrizence(QStringView aSlovo);

// Code unit by code unit with only a-z folded to A-Z: the difference of the first differing
// (folded) units, else the difference of the lengths. No locale.
int PorovnejTextAscii(QStringView a, QStringView b);

// One passport label.
struct tPasyPolozka {
    QString Nazev;                // field A, the botanical name
    QString KodVysledovatelnosti; // field C
    QString ZemePuvodu;           // field D (the supplier's registration number for protected zones)
    QString PasyDodavatel;        // always empty here; the last sort key
    QString SkodliveOrganismy;    // empty for an ordinary passport

    bool JePasCHZ() const { return !SkodliveOrganismy.isEmpty(); }
    bool operator==(const tPasyPolozka&) const = default;
};

// The settings the passport rows take from the configuration.
struct tNastaveniPasu {
    bool fJenRody = false;
    QString fStdZemePuvodu;
    QString fStdKodVysledovatelnosti;

    static tNastaveniPasu Z(const tConfig& aConfig);
};

// The passport row an order line gives with its catalogue product (none: no product, no row),
// or none when the product needs no passport; SestavPasy collects these rows.
std::optional<tPasyPolozka> PasRadkuObjednavky(const IRadekObjednavky& aRadek, const IProdukt* aProdukt,
                                               const tProduktyVlastnosti& aVlastnosti,
                                               const tKategorie& aKategorie,
                                               const tNastaveniPasu& aNastaveni);

// The passport rows of one order and the cursor the report feed moves over them.
class tPasyPolozky {
public:
    std::int32_t AktualniRadek = 0;

    int Pocet() const { return int(fPolozky.size()); }
    const tPasyPolozka& Polozka(int aIndex) const { return fPolozky.at(std::size_t(aIndex)); }
    const tPasyPolozka& operator[](int aIndex) const { return Polozka(aIndex); }
    auto begin() const { return fPolozky.begin(); }
    auto end() const { return fPolozky.end(); }
    void Pridej(tPasyPolozka aPolozka) { fPolozky.push_back(std::move(aPolozka)); }
    void Vyprazdni() {
        fPolozky.clear();
        AktualniRadek = 0;
    }

    // Ordinary rows first, then by organisms, name, country, code and supplier (PorovnejTextAscii).
    static int Compare(const tPasyPolozka& p1, const tPasyPolozka& p2);
    // Sorts by Compare and keeps the first row of every run of equal ones.
    void SeradPolozkyAOdstranDuplicity();

    // Refills the list with the passport rows of aObjednavka: one row per line whose catalogue
    // product (aProdukty) needs a passport, named by the line, with the record's country and
    // code or the standard ones, sorted and without duplicates. Quantities play no part.
    void SestavPasy(const IObjednavka& aObjednavka, IProdukty& aProdukty,
                    const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                    const tNastaveniPasu& aNastaveni);

private:
    std::vector<tPasyPolozka> fPolozky;
};
