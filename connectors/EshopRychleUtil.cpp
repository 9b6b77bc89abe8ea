/*
 * Builds the order list and the descriptor for one shop type, and reads that shop's JSON order
 * export into memory. The document must have "success" set, and its orders are in the array at
 * params.orderList. Each order gets its id, its creation time (origin.date.date), the billing and
 * delivery addresses and its lines, and is then held in a map keyed by id. Orders are first
 * downloaded into a local copy by StahniObjednavky and later read from it by NactiObjednavky. The
 * filter matches the id, or else upper-cased fields of the delivery address that are prepared
 * while the order is read.
 */
#include "connectors/EshopRychleUtil.h"

#include "config/ConfigUtil.h"
#include "connectors/FormatDatEshopu.h"
#include "connectors/HeurekaUtil.h"
#include "connectors/JsonUtil.h"
#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "shop/ObjednavkyVybrane.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// The download and the reading both use this one name, so a change here moves both of them
// together.
const QString kSouborObjednavek = QStringLiteral("Objednavky.json");

} // namespace

// --- shop type --------------------------------------------------------------

std::unique_ptr<tEshopObjekt> tEshopRychleEshop::VytvorProdukty() const {
    return std::make_unique<tHeurekaProdukty>();
}

std::unique_ptr<tEshopObjekt> tEshopRychleEshop::VytvorObjednavky() const {
    // Each call gives a new list with an empty map, and it holds no orders until NactiObjednavky
    // reads the local copy.
    return std::make_unique<tEshopRychleObjednavky>();
}

const tEshopRychleEshop& EshopRychleEshop() {
    // This local static is built once, on the first call, and every caller gets the same object
    // after that.
    static const tEshopRychleEshop eshop;
    return eshop;
}

// --- address and lines ------------------------------------------------------

void tEshopRychleAdresa::ReadDataFromJson(const nlohmann::json* aData) {
    // A null aData is read as an empty JSON value, so the same reads below clear every field
    // instead of leaving earlier values in place.
    static const nlohmann::json nic;
    const nlohmann::json& d = aData ? *aData : nic;
    fCity = Json::DejText(d, "city");
    fCompany = Json::DejText(d, "company");
    fCountry = Json::DejText(d, "country");
    fDic = Json::DejText(d, "dic");
    fEmail = Json::DejText(d, "email");
    fIcDph = Json::DejText(d, "ic_dph");
    fIco = Json::DejText(d, "ico");
    fName = Json::DejText(d, "name");
    fNote = Json::DejText(d, "note");
    fPhone = Json::DejText(d, "phone");
    fStreet = Json::DejText(d, "street");
    fZip = Json::DejText(d, "zip");
}

void tEshopRychleRadekObjednavky::ReadDataFromJson(const nlohmann::json& aData) {
    // The amount is read as a currency value so that it can hold fractions. The prices are kept as
    // doubles and only become tCurrency in DejCenuMalo and DejCenuVelko.
    fCount = Json::DejCurrency(aData, "count");
    fPricePerUnit = Json::DejCislo(aData, "price_per_unit");
    fPricePerUnitWithVat = Json::DejCislo(aData, "price_per_unit_with_vat");
    fPriceTotal = Json::DejCislo(aData, "price_total");
    fPriceTotalWithVat = Json::DejCislo(aData, "price_total_with_vat");
    fProductId = Json::DejText(aData, "product_id");
    fProductName = Json::DejText(aData, "product_name");
}

QString tEshopRychleRadekObjednavky::DejNazevProPas(const IProdukt* /*aProdukt*/) const {
    return fProductName;
}

void tEshopRychleRadkyObjednavky::ReadDataFromJson(const nlohmann::json* aData) {
    // Clearing first makes a second read replace the lines instead of adding to them.
    fRadky.clear();
    if (!aData || !aData->is_array())
        return;
    fRadky.reserve(aData->size());
    for (const nlohmann::json& prvek : *aData) {
        auto radek = std::make_unique<tEshopRychleRadekObjednavky>();
        radek->ReadDataFromJson(prvek);
        fRadky.push_back(std::move(radek));
    }
}

tEshopRychleRadekObjednavky* tEshopRychleRadkyObjednavky::Radek(int aIndex) const {
    if (aIndex < 0 || aIndex >= Pocet())
        throw std::out_of_range("order line index out of range");
    return fRadky[size_t(aIndex)].get();
}

// --- one order --------------------------------------------------------------

void tEshopRychleObjednavka::ReadOrderFromJson(const nlohmann::json& aData) {
    // Ids outside the int range are clamped, not wrapped: 3000000000 becomes 2147483647. Two such
    // ids then collide, and the list reader stops on them as a duplicate.
    fIdOrder = int(std::clamp<qint64>(Json::DejCeleCislo(aData, "id_order"), std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()));
    // A text like "2025-03-14 15:25:07.123456" is accepted: the reader drops the digits past the
    // millisecond.
    std::optional<tDateTime> vytvoreno =
        FormatDatEshopu().PrevedNaDatumCas(Json::DejText(aData, {"origin", "date", "date"}));
    // An empty or unreadable date becomes the time of reading, so the order still gets a creation
    // time.
    fCreated = vytvoreno ? *vytvoreno : tDateTime::FromQDateTime(Hodiny::Ted());

    const nlohmann::json* zakaznik = Json::DejHodnotu(aData, "customer");
    if (zakaznik && zakaznik->is_object()) {
        fCustomerBillingInformation.ReadDataFromJson(Json::DejHodnotu(*zakaznik, "billing_information"));
        fCustomerDeliveryInformation.ReadDataFromJson(Json::DejHodnotu(*zakaznik, "delivery_information"));
    } else {
        // Without a customer object both addresses are reset, so nothing from an earlier read of
        // this object is left behind.
        fCustomerBillingInformation = {};
        fCustomerDeliveryInformation = {};
    }
    fRows.ReadDataFromJson(Json::DejHodnotu(aData, "row_list"));

    // This must come after the addresses are read. The six texts are upper-cased once here so that
    // MeetsFilter compares them with the upper-cased filter text without converting them on every
    // search.
    const tEshopRychleAdresa& a = fCustomerDeliveryInformation;
    fHledane.clear();
    for (const QString* pole : {&a.fName, &a.fEmail, &a.fStreet, &a.fCity, &a.fCompany, &a.fZip})
        fHledane.push_back(Lokalizace::NaVelka(*pole));
}

bool tEshopRychleObjednavka::MeetsFilter(const QString& aValueVelky, int aValueInt) const {
    // An empty text with a negative number is an empty filter, and every order passes it.
    if (aValueVelky.isEmpty() && aValueInt < 0)
        return true;
    if (aValueInt == fIdOrder)
        return true;
    // Once aValueInt is 0 or more, only the id counts: for 25, order 25 passes, but an order with
    // a postcode starting 25 does not.
    if (aValueInt >= 0)
        return false;
    return std::any_of(fHledane.begin(), fHledane.end(),
                       [&](const QString& aPole) { return aPole.contains(aValueVelky); });
}

// --- the order list ---------------------------------------------------------

tVysledekUlohy tEshopRychleObjednavky::StahniObjednavky(const tProtokolProc& Protokol) {
    return StazeniDoMistniKopie(Protokol, Config().ObjednavkyUrl, kSouborObjednavek, false);
}

void tEshopRychleObjednavky::NactiObjednavky(const tProtokolProc& Protokol) {
    NacteniZMistniKopie(Protokol, TextyProtokolu::NacitaniObjednavek(), kSouborObjednavek,
                        {[this] { Vyprazdni(); }, [this] { return Pocet(); }},
                        [this](QIODevice& aProud) { ReadOrdersFromJsonStream(&aProud); });
}

void tEshopRychleObjednavky::ReadOrdersFromJsonStream(QIODevice* aData) {
    // The orders are emptied and fSuccess is false before anything is read, so a null stream or a
    // failed answer leaves no orders.
    Vyprazdni();
    fSuccess = false;
    if (!aData)
        return;
    const nlohmann::json dokument = Json::Nacti(*aData);
    fSuccess = Json::DejBoolean(dokument, "success");
    if (!fSuccess)
        return;
    const nlohmann::json* seznam = Json::DejHodnotu(dokument, {"params", "orderList"});
    // A successful answer without an orderList array leaves no orders, while fSuccess stays true.
    if (!seznam || !seznam->is_array())
        return;
    for (const nlohmann::json& prvek : *seznam) {
        auto objednavka = std::make_unique<tEshopRychleObjednavka>();
        objednavka->ReadOrderFromJson(prvek);
        const int id = objednavka->fIdOrder;
        // The orders stored before a duplicate stay in the map when the error is thrown.
        if (!fObjednavky.try_emplace(id, std::move(objednavka)).second)
            throw tChyba(QStringLiteral("Objednávka s ID %1 je v seznamu objednávek dvakrát.").arg(id));
    }
}

IObjednavka* tEshopRychleObjednavky::DejObjednavkaIface(int aObjednavkaId) {
    auto it = fObjednavky.find(aObjednavkaId);
    return it == fObjednavky.end() ? nullptr : it->second.get();
}

void tEshopRychleObjednavky::AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    const tFiltrObjednavek filtr = RozeberFiltrObjednavek(aValue);
    // The filter text is upper-cased once with the same locale rule as the fields that MeetsFilter
    // searches.
    const QString text = Lokalizace::NaVelka(filtr.fText);
    aFilteredList->clear();
    // The ids are appended in ascending order from the map, and SeradObjednavky then puts them in
    // the selection's own order.
    for (const auto& [id, objednavka] : fObjednavky)
        if (objednavka->MeetsFilter(text, filtr.fCislo))
            aFilteredList->append(id);
    aFilteredList->SeradObjednavky(this);
}
