/*
 * Reads product, order-line and order records from JSON into owning collections keyed by id, and
 * writes orders and their lines back. Each collection's ReadDataFromJson takes a JSON array and
 * builds one object per element through a virtual factory, so a connector can supply its own
 * kinds. Each object is filled by its own ReadDataFromJson and then passed to Pridej, which
 * inserts it into a tKolekceJson (throwing on a duplicate id) and prepares its upper-cased search
 * texts. The products' display order is computed lazily and shared by AplikujFiltr and SortList;
 * Pridej and Vyprazdni invalidate it. NactiJsonSoubor logs a file's path and parses the file.
 */
#include "connectors/JsonEshopUtil.h"

#include "connectors/FormatDatEshopu.h"
#include "connectors/MistniKopie.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "passport/ProduktyUtil.h"
#include "shop/ObjednavkyVybrane.h"

#include <QCollatorSortKey>
#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>

namespace {

// Clamps instead of truncating, so 3000000000 becomes 2147483647 rather than a wrapped negative
// value.
int NaInt(qint64 aHodnota) {
    return static_cast<int>(
        std::clamp<qint64>(aHodnota, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string Utf8(const QString& aText) {
    // QString::toStdString yields UTF-8, which is the encoding nlohmann::json expects for its
    // strings.
    return aText.toStdString();
}

// Appends the record of every item (its WriteDataToJson) to the array aPole.
template <class R> void ZapisZaznamy(nlohmann::ordered_json& aPole, const R& aPolozky) {
    // A target that is not an array gets nothing written, and no error is reported.
    if (!aPole.is_array())
        return;
    for (const auto& p : aPolozky) {
        // Each record starts as an empty object, so ordered_json keeps the keys in the order
        // WriteDataToJson sets them.
        nlohmann::ordered_json objekt = nlohmann::ordered_json::object();
        p->WriteDataToJson(objekt);
        aPole.push_back(std::move(objekt));
    }
}

// Calls aPridej for every element of the array aData but the null ones and returns how many
// it took; anything but an array gives none.
template <class F> int PridejZaznamy(const nlohmann::json& aData, F aPridej) {
    if (!aData.is_array())
        return 0;
    int pridano = 0;
    for (const nlohmann::json& prvek : aData) {
        // Skipped nulls are not counted: [a, null, b] calls aPridej twice and returns 2.
        if (prvek.is_null())
            continue;
        aPridej(prvek);
        ++pridano;
    }
    return pridano;
}

} // namespace

// --- products ----------------------------------------------------------------------------

void tJsonProdukt::ReadDataFromJson(const nlohmann::json& aData) {
    fId = Json::DejText(aData, "id");
    fName = Json::DejText(aData, "name");
    fSecondName = Json::DejText(aData, "secondName");
    // The price is read from the nested path "price"."value", not from "price" itself.
    fPrice = Json::DejCurrency(aData, {"price", "value"});
    // Cleared first so that a reused object does not keep an old category when the record has
    // none.
    fCategoryText.clear();
    const nlohmann::json* kategorie = Json::DejHodnotu(aData, "categories");
    if (kategorie && kategorie->is_array() && !kategorie->empty()) {
        // Only the first category's first name is used: categories [{names:["A","B"]},{...}] gives
        // "A".
        const nlohmann::json* nazvy = Json::DejHodnotu(kategorie->front(), "names");
        if (nazvy && nazvy->is_array() && !nazvy->empty())
            fCategoryText = Json::JakoText(&nazvy->front());
    }
    fAvailable = Json::DejBoolean(aData, "available");
    fHidden = Json::DejBoolean(aData, "hidden");
}

void tJsonProdukt::PripravProHledani() {
    // The filter compares against these copies, so they must be refreshed whenever the source
    // fields change; Pridej calls this after the record is read.
    fIdVelke = Lokalizace::NaVelka(fId);
    fNameVelke = Lokalizace::NaVelka(fName);
    fSecondNameVelke = Lokalizace::NaVelka(fSecondName);
    fCategoryTextVelke = Lokalizace::NaVelka(fCategoryText);
}

bool tJsonProdukt::MeetsFilter(const tFiltrProduktu& aFiltr) const {
    // The id is passed both as read and upper-cased; the names are passed upper-cased only.
    return aFiltr.Vyhovuje(fId, fIdVelke, {fNameVelke, fSecondNameVelke, fCategoryTextVelke});
}

int tJsonProdukty::ReadDataFromJson(const nlohmann::json& aData, bool aClear) {
    // Without aClear the records are appended, so an id already in the catalogue throws from
    // Pridej.
    if (aClear)
        Vyprazdni();
    return PridejZaznamy(aData, [this](const nlohmann::json& aPrvek) {
        std::unique_ptr<tJsonProdukt> p = VytvorProdukt();
        p->ReadDataFromJson(aPrvek);
        // If Pridej throws, the exception leaves this method, the count is lost and the products
        // added before it remain.
        Pridej(std::move(p));
    });
}

tJsonProdukt& tJsonProdukty::Pridej(std::unique_ptr<tJsonProdukt> aProdukt) {
    // The id is copied before the call because the unique_ptr parameter may be move-constructed
    // before the message argument reads aProdukt->fId.
    const QString id = aProdukt->fId;
    tJsonProdukt& p = fProdukty.Vloz(id, std::move(aProdukt),
                                     QStringLiteral("Produkt s ID \"%1\" je v seznamu dvakrát.").arg(id));
    // Only a product that was accepted gets prepared; a duplicate throws before this line.
    p.PripravProHledani();
    // Any insertion invalidates the display order; the next AplikujFiltr or SortList recomputes
    // it.
    fPoradiPlatne = false;
    return p;
}

void tJsonProdukty::Vyprazdni() {
    // fVPoradi holds raw pointers into fProdukty, so it must be cleared together with the products
    // to avoid dangling pointers.
    fVPoradi.clear();
    fProdukty.Vyprazdni();
    fPoradiPlatne = false;
}

std::unique_ptr<tJsonProdukt> tJsonProdukty::VytvorProdukt() const {
    return std::make_unique<tJsonProdukt>();
}

void tJsonProdukty::AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    const tFiltrProduktu filtr = RozeberFiltrProduktu(aValue);
    // The list is emptied even when nothing matches, so an unmatched filter yields an empty list.
    aFilteredList->clear();
    // Walking the catalogue in display order gives the sorted list without sorting it.
    if (!fPoradiPlatne)
        SpocitejPoradi();
    for (const tJsonProdukt* p : fVPoradi)
        if (p->MeetsFilter(filtr))
            aFilteredList->append(p->fId);
}

IProdukt* tJsonProdukty::DejProduktIface(const QString& aProduktId, const QString& /*aProduktName*/) {
    return DejProdukt(aProduktId);
}

void tJsonProdukty::DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const {
    // Seven widths, one per column, in the order of kPocetSloupcu.
    aCil = {50, 250, 250, 200, 64, 50, 50};
}

tBunkaProduktu tJsonProdukty::ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                                   const tProduktVlastnosti* aVlastnosti, bool aBezPasu,
                                                   bool aPasCHZ) {
    using M = tBunkaProduktu::tMistoIkony;
    tBunkaProduktu b;
    // Only the ID and price columns (0 and 4) are right-aligned, in the header as well.
    b.fZarovnatVpravo = ACol == 0 || ACol == 4;
    // Row 0 is the fixed header row; aProduktId is not used for it.
    if (ARow == 0) {
        static const char16_t* const kTitulky[kPocetSloupcu] = {u"ID",   u"Název 1", u"Název 2", u"Kategorie",
                                                                u"Cena", u"Země",    u"Kód"};
        // A column outside 0..6 gives an empty header text, but the cell is still marked fixed.
        if (ACol >= 0 && ACol < kPocetSloupcu)
            b.fText = QString::fromUtf16(kTitulky[ACol]);
        b.fPevna = true;
        return b;
    }
    // An id the catalogue does not hold gives null, and the data cells then stay empty.
    const tJsonProdukt* p = DejProdukt(aProduktId);
    switch (ACol) {
    case 0:
        b.fText = p ? p->fId : QString();
        break;
    case 1:
        if (p) {
            b.fText = p->fName;
            // A suppressed product (not available or hidden) gets icon 9 on the right of its first
            // name.
            if (p->DejJePotlaceny()) {
                b.fIkona = 9;
                b.fMistoIkony = M::Vpravo;
            }
        }
        break;
    case 2:
        b.fText = p ? p->fSecondName : QString();
        // The passport icon depends only on the flags, so it is shown even for an unknown id.
        if (!aBezPasu) {
            b.fIkona = aPasCHZ ? 7 : 3;
            b.fMistoIkony = M::Vpravo;
        }
        break;
    case 3:
        b.fText = p ? p->fCategoryText : QString();
        break;
    case 4:
        b.fText = p ? Lokalizace::FormatCena(p->fPrice) : QString();
        break;
    case 5:
        // Country and code need both a held product and its properties; either one missing gives
        // empty text.
        b.fText = p && aVlastnosti ? aVlastnosti->ZemePuvodu() : QString();
        break;
    case 6:
        b.fText = p && aVlastnosti ? aVlastnosti->KodVysledovatelnosti() : QString();
        break;
    default:
        break;
    }
    return b;
}

// The display order of the whole catalogue is worked out once after a change: the filter
// walks it and other lists sort by these places, which keeps large catalogues quick.
void tJsonProdukty::SpocitejPoradi() const {
    const QCollator& collator = Lokalizace::Collator();
    const auto& produkty = fProdukty.Polozky();
    // Sort keys are built once per product, so the sort compares precomputed keys instead of
    // collating strings on every comparison.
    struct tKlic {
        QCollatorSortKey fNazev2;
        QCollatorSortKey fNazev1;
    };
    std::vector<tKlic> klice;
    klice.reserve(produkty.size());
    for (const auto& p : produkty)
        klice.push_back({collator.sortKey(p->fSecondName), collator.sortKey(p->fName)});
    auto porovnej = [](const tKlic& a, const tKlic& b) {
        int c = a.fNazev2.compare(b.fNazev2);
        return c != 0 ? c : a.fNazev1.compare(b.fNazev1);
    };
    // The sort works on indices, so fProdukty keeps the order in which products were added.
    std::vector<std::size_t> poradi(produkty.size());
    std::iota(poradi.begin(), poradi.end(), std::size_t(0));
    // A stable sort keeps products with equal names in the order they were added.
    std::stable_sort(poradi.begin(), poradi.end(),
                     [&](std::size_t a, std::size_t b) { return porovnej(klice[a], klice[b]) < 0; });
    // The ranking is dense: sorted names A, A, B get places 0, 0, 1.
    int misto = 0;
    fVPoradi.clear();
    fVPoradi.reserve(poradi.size());
    for (std::size_t i = 0; i < poradi.size(); ++i) {
        if (i > 0 && porovnej(klice[poradi[i - 1]], klice[poradi[i]]) != 0)
            ++misto;
        produkty[poradi[i]]->fPoradi = misto;
        fVPoradi.push_back(produkty[poradi[i]].get());
    }
    // Empty names sort first: an id that is not held shares the first place when those
    // names are empty too, else it comes before every product.
    const tKlic prazdny{collator.sortKey(QString()), collator.sortKey(QString())};
    // With an empty catalogue the value is -1, so any listed id sorts as if unknown.
    fPoradiPrazdnych = !poradi.empty() && porovnej(klice[poradi[0]], prazdny) == 0 ? 0 : -1;
    // The order is marked valid only after fVPoradi and every fPoradi are set.
    fPoradiPlatne = true;
}

void tJsonProdukty::SortList(tProduktyVybrane& aSeznam) const {
    if (!fPoradiPlatne)
        SpocitejPoradi();
    std::vector<std::pair<int, QString>> polozky;
    polozky.reserve(aSeznam.size());
    for (const QString& id : std::as_const(aSeznam)) {
        const tJsonProdukt* p = DejProdukt(id);
        // An unknown id takes fPoradiPrazdnych, which is -1 or 0.
        polozky.emplace_back(p ? p->fPoradi : fPoradiPrazdnych, id);
    }
    // Equal places keep the list's order: X(2), Y(0), Z(2) becomes Y, X, Z.
    std::stable_sort(polozky.begin(), polozky.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The sorted ids are written back in place; the list's size does not change.
    for (qsizetype i = 0; i < aSeznam.size(); ++i)
        aSeznam[i] = std::move(polozky[std::size_t(i)].second);
}

// --- order lines ---------------------------------------------------------------------------

void tJsonRadekObjednavky::ReadDataFromJson(const nlohmann::json& aData) {
    // The id is read as an integer and clamped to the int range.
    fId = NaInt(Json::DejCeleCislo(aData, "id"));
    fIdProduct = Json::DejText(aData, "idProduct");
    fName = Json::DejText(aData, "name");
    fNumber = Json::DejText(aData, "number");
    fAmount = Json::DejCurrency(aData, "amount");
    // Virtual, so a connector can read prices stored in another shape.
    fPrice = CtiCenu(aData, "price");
    fPriceWithVat = CtiCenu(aData, "priceWithVat");
}

double tJsonRadekObjednavky::CtiCenu(const nlohmann::json& aData, std::string_view aKlic) const {
    return Json::DejCislo(aData, aKlic);
}

void tJsonRadekObjednavky::WriteDataToJson(nlohmann::ordered_json& aData) const {
    aData["id"] = fId;
    aData["idProduct"] = Utf8(fIdProduct);
    aData["name"] = Utf8(fName);
    aData["number"] = Utf8(fNumber);
    // The amount is written as a plain number.
    aData["amount"] = fAmount.ToDouble();
    aData["price"] = fPrice;
    aData["priceWithVat"] = fPriceWithVat;
}

QString tJsonRadekObjednavky::DejNazevProPas(const IProdukt* aProdukt) const {
    return aProdukt ? aProdukt->DejNazevProPas() : fName;
}

void tJsonRadkyObjednavky::ReadDataFromJson(const nlohmann::json& aData, const tVytvorRadek& aVytvor) {
    // The list is emptied before the type check, so non-array data leaves no lines.
    Vyprazdni();
    if (!aData.is_array())
        return;
    for (const nlohmann::json& prvek : aData) {
        // An empty function falls back to plain lines.
        std::unique_ptr<tJsonRadekObjednavky> r =
            aVytvor ? aVytvor() : std::make_unique<tJsonRadekObjednavky>();
        r->ReadDataFromJson(prvek);
        Pridej(std::move(r));
    }
}

void tJsonRadkyObjednavky::WriteDataToJson(nlohmann::ordered_json& aData) const {
    ZapisZaznamy(aData, fRadky);
}

tJsonRadekObjednavky& tJsonRadkyObjednavky::Radek(int aIndex) const {
    // Checked explicitly so that a bad index throws instead of reading past the vector.
    if (aIndex < 0 || aIndex >= Pocet())
        throw std::out_of_range("order line index out of range");
    return *fRadky[std::size_t(aIndex)];
}

tJsonRadekObjednavky& tJsonRadkyObjednavky::Pridej(std::unique_ptr<tJsonRadekObjednavky> aRadek) {
    fRadky.push_back(std::move(aRadek));
    return *fRadky.back();
}

// --- orders ----------------------------------------------------------------------------------

int tJsonObjednavka::CtiId(const nlohmann::json& aData) {
    int id = -1;
    // Returns -1 whenever PrevedNaCislo reports failure, whatever it left in id.
    if (!PrevedNaCislo(Json::DejText(aData, "id"), id))
        return -1;
    return id;
}

tDateTime tJsonObjednavka::CtiDatumCas(const QString& aText) {
    // A missing or unparsable "created" becomes the time of loading, so it can differ between
    // loads.
    if (std::optional<tDateTime> d = FormatDatEshopu().PrevedNaDatumCas(aText))
        return *d;
    return tDateTime::FromQDateTime(Hodiny::Ted());
}

void tJsonObjednavka::ReadDataFromJson(const nlohmann::json& aData) {
    fId = CtiId(aData);
    fEmail = Json::DejText(aData, "recipientEmail");
    fName = Json::DejText(aData, "recipientName");
    fCreated = CtiDatumCas(Json::DejText(aData, "created"));
    // Must run after the summary keys, because "email" here replaces "recipientEmail".
    ReadDetailFromJson(aData);
}

void tJsonObjednavka::ReadDetailFromJson(const nlohmann::json& aData) {
    fCity = Json::DejText(aData, "city");
    fAddress = Json::DejText(aData, "address");
    fPostalCode = Json::DejText(aData, "postalCode");
    fEmail = Json::DejText(aData, "email");
    fIco = Json::DejText(aData, "identificationNumber");
    fDic = Json::DejText(aData, "vatNumber");
    // "taxId" is consulted only when "vatNumber" is missing or empty.
    if (fDic.isEmpty())
        fDic = Json::DejText(aData, "taxId");
    fPhone = Json::DejText(aData, "phone");
    fCompanyName = Json::DejText(aData, "companyName");
    fInvoiceNumber = Json::DejText(aData, "invoiceNumber");
    fState = Json::DejText(aData, "state");
    const nlohmann::json* radky = Json::DejHodnotu(aData, "products");
    // A missing "products" passes a null value, which clears the lines; the lambda calls the
    // virtual VytvorRadek, so derived orders get derived lines.
    fRows.ReadDataFromJson(radky ? *radky : nlohmann::json(), [this] { return VytvorRadek(); });
}

void tJsonObjednavka::WriteDataToJson(nlohmann::ordered_json& aData) const {
    aData["id"] = fId;
    aData["recipientEmail"] = Utf8(fEmail);
    aData["recipientName"] = Utf8(fName);
    // Written in the same format that CtiDatumCas parses, so the date survives a round trip.
    aData["created"] = Utf8(FormatDatEshopu().PrevedNaText(fCreated));
    aData["city"] = Utf8(fCity);
    aData["address"] = Utf8(fAddress);
    aData["postalCode"] = Utf8(fPostalCode);
    // "recipientEmail" and "email" both come from fEmail.
    aData["email"] = Utf8(fEmail);
    aData["identificationNumber"] = Utf8(fIco);
    // The tax number is written only under "vatNumber".
    aData["vatNumber"] = Utf8(fDic);
    aData["phone"] = Utf8(fPhone);
    aData["companyName"] = Utf8(fCompanyName);
    aData["invoiceNumber"] = Utf8(fInvoiceNumber);
    aData["state"] = Utf8(fState);
    // Created as an array first, because ZapisZaznamy writes nothing into a non-array.
    nlohmann::ordered_json radky = nlohmann::ordered_json::array();
    fRows.WriteDataToJson(radky);
    aData["products"] = std::move(radky);
}

std::unique_ptr<tJsonRadekObjednavky> tJsonObjednavka::VytvorRadek() const {
    return std::make_unique<tJsonRadekObjednavky>();
}

bool tJsonObjednavka::DejJeFakturovana() const {
    // The check uses a copy so that the stored number keeps its spaces: "12 345" counts as
    // invoiced, while "FV-12" and "  " do not.
    QString cislo = fInvoiceNumber;
    cislo.remove(QLatin1Char(' '));
    return !cislo.isEmpty() &&
           std::all_of(cislo.cbegin(), cislo.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void tJsonObjednavka::PripravProHledani() {
    // Called from Pridej after construction, so a derived DejCisloObjednavky is used; here it
    // returns empty.
    fCisloVelke = Lokalizace::NaVelka(DejCisloObjednavky());
    // Six fields, matching the size of fHledaneTexty.
    const QString* pole[] = {&fName, &fEmail, &fAddress, &fCity, &fCompanyName, &fPostalCode};
    for (std::size_t i = 0; i < std::size(pole); ++i)
        fHledaneTexty[i] = Lokalizace::NaVelka(*pole[i]);
}

bool tJsonObjednavka::MeetsFilter(const tFiltrObjednavek& aFiltr, const QString& aTextVelky) const {
    // An empty filter matches every order.
    if (aFiltr.fText.isEmpty() && aFiltr.fCislo < 0)
        return true;
    if (fId == aFiltr.fCislo)
        return true;
    // The end of the order number as long as the text (all of it when it is shorter).
    if (!aFiltr.fText.isEmpty() && QStringView(fCisloVelke).right(aFiltr.fText.size()) == aTextVelky)
        return true;
    // A numeric filter stops here, so the number 12 does not match names that contain "12".
    if (aFiltr.fCislo >= 0)
        return false;
    // A substring match on the upper-cased texts.
    return std::any_of(std::begin(fHledaneTexty), std::end(fHledaneTexty),
                       [&](const QString& t) { return t.contains(aTextVelky); });
}

int tJsonObjednavky::ReadDataFromJson(const nlohmann::json& aData) {
    // The virtual NactiObjednavku lets a connector build its own order kind.
    return PridejZaznamy(aData, [this](const nlohmann::json& aPrvek) { Pridej(NactiObjednavku(aPrvek)); });
}

std::unique_ptr<tJsonObjednavka> tJsonObjednavky::NactiObjednavku(const nlohmann::json& aData) const {
    auto o = std::make_unique<tJsonObjednavka>();
    o->ReadDataFromJson(aData);
    return o;
}

void tJsonObjednavky::WriteDataToJson(nlohmann::ordered_json& aData) const {
    ZapisZaznamy(aData, fObjednavky.Polozky());
}

tJsonObjednavka& tJsonObjednavky::Pridej(std::unique_ptr<tJsonObjednavka> aObjednavka) {
    // The id is copied first for the same reason as in tJsonProdukty::Pridej.
    const int id = aObjednavka->fId;
    tJsonObjednavka& o = fObjednavky.Vloz(id, std::move(aObjednavka),
                                          QStringLiteral("Objednávka s ID %1 je v seznamu dvakrát.").arg(id));
    o.PripravProHledani();
    return o;
}

void tJsonObjednavky::Vyprazdni() {
    fObjednavky.Vyprazdni();
}

void tJsonObjednavky::AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    const tFiltrObjednavek filtr = RozeberFiltrObjednavek(aValue);
    // The filter text is upper-cased once per filter rather than once per order.
    const QString textVelky = Lokalizace::NaVelka(filtr.fText);
    aFilteredList->clear();
    for (const auto& o : fObjednavky.Polozky())
        if (o->MeetsFilter(filtr, textVelky))
            aFilteredList->append(o->fId);
    // The list sorts itself by its own key, using this collection to look up the orders.
    aFilteredList->SeradObjednavky(this);
}

// --- local copies ------------------------------------------------------------------------

nlohmann::json NactiJsonSoubor(QIODevice& aSoubor, const tProtokolProc& Protokol) {
    // The protocol line is written only when a callback is given; a device that is not a file logs
    // an empty path.
    if (Protokol) {
        auto* soubor = qobject_cast<QFileDevice*>(&aSoubor);
        QString cesta = soubor ? QFileInfo(soubor->fileName()).absoluteFilePath() : QString();
        Protokol(QStringLiteral("   ") + QDir::toNativeSeparators(cesta));
    }
    // Parse errors from Json::Nacti are not caught here and reach the caller.
    return Json::Nacti(aSoubor);
}
