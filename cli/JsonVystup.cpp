/*
 * Turns the loaded products, orders, passport rows, passport-check findings and connection-test
 * results into nlohmann ordered_json documents, whose keys keep the order they are written in, and
 * renders a document as indented text. Each builder walks the selection it is given in that
 * selection's order and looks every id up in the shop interface. An id that resolves to no object
 * is skipped rather than failing the document. Amounts pass through Cislo and times through
 * DatumCas, so numbers and dates have one shape in every document. JsonObjednavek nests each
 * order's lines, built by JsonRadku, under "lines".
 */
#include "cli/JsonVystup.h"

#include "connectors/TestSpojeni.h"
#include "core/Currency.h"
#include "core/DatumCas.h"
#include "passport/KontrolaPasu.h"
#include "passport/PasyUtil.h"
#include "shop/ObjednavkyVybrane.h"
#include "shop/UNI.h"

using nlohmann::ordered_json;

namespace {

// QString::toStdString yields UTF-8, and every text field of the documents passes through here.
std::string Utf8(const QString& aText) {
    return aText.toStdString();
}

// A whole amount as an integer, otherwise as a decimal number (at most four places).
ordered_json Cislo(tCurrency aHodnota) {
    // tCurrency holds a scaled integer. When Raw is a multiple of kMeritko the amount is whole and
    // is emitted as a JSON integer, so a quantity of 3 prints as 3, not 3.0. Anything with a
    // fraction falls back to a double.
    if (aHodnota.Raw() % tCurrency::kMeritko == 0)
        return aHodnota.Raw() / tCurrency::kMeritko;
    return aHodnota.ToDouble();
}

// Local date and time in ISO 8601 without a zone; null when unknown.
ordered_json DatumCas(tDateTime aKdy) {
    // An unknown time becomes JSON null rather than an invented date.
    if (aKdy.JeNeznamy())
        return nullptr;
    // The date in ISO form, then a literal T, then the time always with seconds, giving the shape
    // YYYY-MM-DDTHH:mm:ss with no offset appended.
    return Utf8(aKdy.Datum().toString(Qt::ISODate) + QLatin1Char('T') +
                aKdy.Cas().toString(QStringLiteral("HH:mm:ss")));
}

// Lines come out by index from 0 to DejPocetRadku, and a null line is skipped. With aProdukty
// null, each line's passport name is asked for with no product.
ordered_json JsonRadku(const IObjednavka& aObjednavka, IProdukty* aProdukty) {
    ordered_json radky = ordered_json::array();
    for (int i = 0; i < aObjednavka.DejPocetRadku(); ++i) {
        const IRadekObjednavky* r = aObjednavka.DejRadek(i);
        if (!r)
            continue;
        // The product is looked up by both the line's product id and its first name.
        const IProdukt* p =
            aProdukty ? aProdukty->DejProduktIface(r->DejIdProduktu(), r->DejNazev1()) : nullptr;
        radky.push_back({{"productId", Utf8(r->DejIdProduktu())},
                         {"quantity", Cislo(r->DejMnozstvi())},
                         {"name1", Utf8(r->DejNazev1())},
                         {"name2", Utf8(r->DejNazev2())},
                         {"retailPrice", Cislo(r->DejCenuMalo())},
                         {"wholesalePrice", Cislo(r->DejCenuVelko())},
                         {"passportName", Utf8(r->DejNazevProPas(p))}});
    }
    return radky;
}

} // namespace

// Ids with no product in aProdukty are dropped. needsPassport is the negation of fBezPasu from
// VyhodnotPas, which gets the product's stored passport properties (possibly none), the product
// and the categories.
ordered_json JsonProduktu(IProdukty& aProdukty, const tProduktyVybrane& aVybrane,
                          const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie) {
    ordered_json j = ordered_json::array();
    for (const QString& id : aVybrane) {
        const IProdukt* p = aProdukty.DejProduktIface(id, QString());
        if (!p)
            continue;
        const tVyhodnoceniPasu pas = VyhodnotPas(aVlastnosti.DejVlastnosti(id), p, aKategorie);
        j.push_back({{"id", Utf8(id)},
                     {"name1", Utf8(p->DejNazev1Produktu())},
                     {"name2", Utf8(p->DejNazev2Produktu())},
                     {"passportName", Utf8(p->DejNazevProPas())},
                     {"category", Utf8(p->DejNazevKategorie())},
                     {"suppressed", p->DejJePotlaceny()},
                     {"needsPassport", !pas.fBezPasu},
                     {"protectedZone", pas.fPasCHZ}});
    }
    return j;
}

ordered_json JsonObjednavek(IObjednavky& aObjednavky, const tObjednavkyVybrane& aVybrane,
                            IProdukty* aProdukty) {
    ordered_json j = ordered_json::array();
    for (std::int32_t id : aVybrane) {
        const IObjednavka* o = aObjednavky.DejObjednavkaIface(id);
        if (!o)
            continue;
        // The order id stays a JSON number, while every other identifier (number, invoice, ico,
        // dic) is text.
        j.push_back({{"id", o->DejIdObjednavky()},
                     {"number", Utf8(o->DejCisloObjednavky())},
                     {"customer", Utf8(o->DejJmenoOdberatele())},
                     {"street", Utf8(o->DejUlici())},
                     {"postcode", Utf8(o->DejPsc())},
                     {"city", Utf8(o->DejMesto())},
                     {"email", Utf8(o->DejEmail())},
                     {"company", Utf8(o->DejFirmu())},
                     {"ico", Utf8(o->DejIco())},
                     {"dic", Utf8(o->DejDic())},
                     {"created", DatumCas(o->DejDatumACasVytvoreni())},
                     {"invoice", Utf8(o->DejCisloFaktury())},
                     {"deleted", o->DejJeSmazana()},
                     {"invoiced", o->DejJeFakturovana()},
                     {"status", Utf8(o->DejStatus())},
                     {"lines", JsonRadku(*o, aProdukty)}});
    }
    return j;
}

ordered_json JsonPasu(const tPasyPolozky& aPasy) {
    ordered_json j = ordered_json::array();
    for (const tPasyPolozka& p : aPasy)
        j.push_back({{"name", Utf8(p.Nazev)},
                     {"traceabilityCode", Utf8(p.KodVysledovatelnosti)},
                     {"origin", Utf8(p.ZemePuvodu)},
                     {"harmfulOrganisms", Utf8(p.SkodliveOrganismy)},
                     {"protectedZone", p.JePasCHZ()}});
    return j;
}

// Appends rather than returns, so findings of many orders can be gathered into one array, each
// tagged with its order. productId is null when the finding names no product.
void PridejJsonNalezu(ordered_json& aNalezy, int aObjednavkaId, const tKontrolaPasu& aKontrola) {
    for (const tNalezKontroly& n : aKontrola.fNalezy)
        aNalezy.push_back(
            {{"orderId", aObjednavkaId},
             {"severity", n.JeChyba() ? "error" : "warning"},
             {"code", Utf8(n.fKod)},
             {"message", Utf8(n.fZprava)},
             {"productId", n.fProduktId.isEmpty() ? ordered_json() : ordered_json(Utf8(n.fProduktId))}});
}

// count is null when the check carries no number, which keeps "not counted" apart from a count of
// 0.
ordered_json JsonTestuSpojeni(const tVysledekTestuSpojeni& aVysledek) {
    ordered_json kontroly = ordered_json::array();
    for (const tKontrolaSpojeni& k : aVysledek.fKontroly)
        kontroly.push_back({{"what", Utf8(k.fCo)},
                            {"ok", k.fOk},
                            {"message", Utf8(k.fZprava)},
                            {"count", k.fPocet ? ordered_json(*k.fPocet) : ordered_json(nullptr)}});
    return {{"shopType", aVysledek.fTypEshopu}, {"checks", kontroly}};
}

QByteArray TextJson(const ordered_json& aJson) {
    // Indent of two spaces, ensure_ascii off so Czech letters stay as UTF-8, and error_handler
    // replace so invalid UTF-8 in a string becomes U+FFFD instead of making dump throw.
    const std::string text = aJson.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size())) + '\n';
}
