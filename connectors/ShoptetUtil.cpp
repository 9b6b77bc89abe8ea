/*
 * Reads the shop's order export into order objects and filters them. StahniObjednavky builds the
 * export address with an updateTimeFrom start date and stores the download as Objednavky.xml in
 * the data folder. NactiObjednavky later reads that local copy: each element under the root
 * becomes a tShoptetObjednavka keyed by ORDER_ID, with its addresses, lines and cached upper-case
 * search fields. AplikujFiltr tests every order against a parsed filter and fills a sorted
 * selection. The descriptor creates the order and product collections from the configuration as it
 * is at creation time.
 */
#include "connectors/ShoptetUtil.h"

#include "connectors/FormatDatEshopu.h"
#include "connectors/HeurekaUtil.h"
#include "connectors/MistniKopie.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "core/Text.h"
#include "shop/ObjednavkyVybrane.h"

#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

// The local copy's name in the data folder; the duplicate-id error also names it.
const QString kSoubor = QStringLiteral("Objednavky.xml");

bool JeAsciiCislice(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A decimal number as the user writes it: the regional decimal separator, blanks around it and
// an exponent allowed, no digit grouping. 0 when the text is no such number.
double CtiRegionalniCislo(const QString& aText) {
    // Taken as a string, because startsWith below compares the whole separator.
    const QString oddelovac = Lokalizace::Locale().decimalPoint();
    QStringView t = QStringView(aText).trimmed();
    QByteArray cislo; // the same number in C notation
    qsizetype i = 0;
    // Appends the run of ASCII digits at i, advances i past it and returns how many there were.
    auto cislice = [&] {
        qsizetype zacatek = i;
        for (; i < t.size() && JeAsciiCislice(t[i]); ++i)
            cislo += char(t[i].unicode());
        return i - zacatek;
    };
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        cislo += char(t[i++].unicode());
    qsizetype pocet = cislice();
    // Example with a ',' locale: " -1,5e3 " becomes "-1.5e3", which gives -1500. "1.5" stops at
    // the '.', so i never reaches the end and the result is 0, as it is for grouped "1 000".
    if (!oddelovac.isEmpty() && t.mid(i).startsWith(oddelovac)) {
        i += oddelovac.size();
        cislo += '.';
        pocet += cislice();
    }
    // ",5" still counts one digit; a lone sign or separator gives 0.
    if (pocet == 0)
        return 0;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        cislo += 'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            cislo += char(t[i++].unicode());
        // An exponent mark with no digits after it, as in "1e", makes the whole text invalid.
        if (cislice() == 0)
            return 0;
    }
    if (i != t.size())
        return 0;
    bool ok = false;
    double hodnota = cislo.toDouble(&ok);
    // An overflowing value such as "1e999" ends as 0, like any other unreadable text.
    return ok && std::isfinite(hodnota) ? hodnota : 0;
}

bool JeHexCislice(QChar c) {
    return JeAsciiCislice(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Characters of a typed or pasted address that a URL cannot carry as they are (blanks, controls,
// non-ASCII, a '%' that starts no escape, and the few ASCII signs no URL may hold) percent-encoded,
// everything else left exactly as configured.
QString ZakodujNepovoleneZnaky(const QString& aText) {
    // The printable ASCII signs that are always encoded; everything from 0x21 to 0x7E outside this
    // list passes through unchanged.
    static const QByteArray kNepovolene = "\"<>\\^`{|}";
    QString vysledek;
    for (qsizetype i = 0; i < aText.size(); ++i) {
        QChar c = aText[i];
        bool platnaSekvence =
            c == u'%' && i + 2 < aText.size() && JeHexCislice(aText[i + 1]) && JeHexCislice(aText[i + 2]);
        if (c.unicode() > 0x20 && c.unicode() < 0x7F && !kNepovolene.contains(char(c.unicode())) &&
            (c != u'%' || platnaSekvence)) {
            vysledek += c;
            continue;
        }
        // A surrogate pair travels as the UTF-8 of the whole character.
        qsizetype delka =
            c.isHighSurrogate() && i + 1 < aText.size() && aText[i + 1].isLowSurrogate() ? 2 : 1;
        // The character is encoded as UTF-8, so "é" becomes "%C3%A9" and a blank becomes "%20". A
        // lone surrogate is encoded on its own.
        vysledek += QString::fromLatin1(QUrl::toPercentEncoding(aText.mid(i, delka), {}, "%"));
        i += delka - 1;
    }
    return vysledek;
}

} // namespace

// --- codes and the address ---------------------------------------------------

QString UpravKodDleHeureky(const QString& aKod) {
    // Each character outside A–Z, a–z, 0–9, '-' and '_' becomes '_' and the length does not
    // change: "AB 1/č" gives "AB_1__". A character outside the BMP is two UTF-16 units, so it
    // becomes two underscores.
    QString kod = OrizniText(aKod);
    for (QChar& c : kod) {
        char16_t u = c.unicode();
        bool povoleny = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                        u == u'-' || u == u'_';
        if (!povoleny)
            c = u'_';
    }
    return kod;
}

QString AdresaObjednavek(const QString& aObjednavkyUrl, int aPocetDni, const QDateTime& aTed) {
    QString adresa = aObjednavkyUrl.trimmed();
    // The fragment goes first; otherwise the query appended below would end up inside it.
    if (qsizetype krizek = adresa.indexOf(u'#'); krizek >= 0)
        adresa.truncate(krizek);
    // The authority (a host may be an international name) is left to the HTTP client.
    static const QRegularExpression kSchema(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    qsizetype zacatekCesty = 0;
    if (QRegularExpressionMatch schema = kSchema.match(adresa); schema.hasMatch()) {
        // The authority runs up to the first '/' or '?' and stays as written. Without a scheme,
        // zacatekCesty stays 0 and the whole text is encoded.
        zacatekCesty = schema.capturedEnd();
        while (zacatekCesty < adresa.size() && adresa[zacatekCesty] != u'/' && adresa[zacatekCesty] != u'?')
            ++zacatekCesty;
    }
    adresa = adresa.left(zacatekCesty) + ZakodujNepovoleneZnaky(adresa.mid(zacatekCesty));

    // The start is midnight of the day aPocetDni days before aTed's date; year, month and day are
    // zero-padded to 4, 2 and 2 digits.
    QDate den = aTed.date().addDays(-aPocetDni);
    QString od = QStringLiteral("%1-%2-%3 00:00:00")
                     .arg(den.year(), 4, 10, QChar(u'0'))
                     .arg(den.month(), 2, 10, QChar(u'0'))
                     .arg(den.day(), 2, 10, QChar(u'0'));
    // The shop expects the colons as they are and the blank as %20.
    return adresa + (adresa.contains(u'?') ? u'&' : u'?') + QStringLiteral("updateTimeFrom=") +
           QString::fromLatin1(QUrl::toPercentEncoding(od, "-:"));
}

// --- address and lines -----------------------------------------------------------

void tShoptetAdresa::ReadDataFromXml(pugi::xml_node aAdresa) {
    auto text = [&](const char* aCesta) { return DejHodnotuUzlu(aAdresa, QString::fromLatin1(aCesta), {}); };
    fName = text("NAME");
    fCompany = text("COMPANY");
    fStreet = text("STREET");
    fHouseNumber = text("HOUSENUMBER");
    fCity = text("CITY");
    fZip = text("ZIP");
    fCountry = text("COUNTRY");
    fDic = text("VAT_ID");
    // The export has one tax id, so the VAT_ID value fills both fields.
    fIcDph = fDic;
    fIco = text("COMPANY_ID");
}

void tShoptetRadekObjednavky::ReadDataFromXml(pugi::xml_node aRadek, bool aUpravitKodyZboziDleHeureky) {
    auto text = [&](const char* aCesta) { return DejHodnotuUzlu(aRadek, QString::fromLatin1(aCesta), {}); };
    // Quantities and prices use the user's regional separator; text it cannot read gives 0.
    auto cislo = [&](const char* aCesta) { return CtiRegionalniCislo(text(aCesta)); };
    fCount = tCurrency::FromDouble(cislo("AMOUNT"));
    fProductId = text("CODE");
    if (aUpravitKodyZboziDleHeureky)
        fProductId = UpravKodDleHeureky(fProductId);
    fProductName = text("NAME");
    // The backslash names an element nested inside UNIT_PRICE.
    fPricePerUnitWithVat = cislo("UNIT_PRICE\\WITH_VAT");
    fPricePerUnit = cislo("UNIT_PRICE\\WITHOUT_VAT");
    fPriceTotalWithVat = cislo("TOTAL_PRICE\\WITH_VAT");
    fPriceTotal = cislo("TOTAL_PRICE\\WITHOUT_VAT");
}

tCurrency tShoptetRadekObjednavky::DejCenuMalo() const {
    return tCurrency::FromDouble(fPricePerUnitWithVat);
}

tCurrency tShoptetRadekObjednavky::DejCenuVelko() const {
    return tCurrency::FromDouble(fPricePerUnit);
}

QString tShoptetRadekObjednavky::DejNazevProPas(const IProdukt* aProdukt) const {
    // The product's own name wins; with no product, or an empty name, the export's line name is
    // used.
    QString nazev = aProdukt ? aProdukt->DejNazevProPas() : QString();
    return nazev.isEmpty() ? fProductName : nazev;
}

void tShoptetRadkyObjednavky::ReadDataFromXml(pugi::xml_node aPolozky, bool aUpravitKodyZboziDleHeureky) {
    // Cleared first so that a re-read replaces the lines instead of adding to them.
    fRadky.clear();
    // When ORDER_ITEMS is missing, the node is null, pugixml gives it no children, and the order
    // keeps no lines.
    for (pugi::xml_node n = aPolozky.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || std::strcmp(n.name(), "ITEM") != 0)
            continue;
        auto radek = std::make_unique<tShoptetRadekObjednavky>();
        radek->ReadDataFromXml(n, aUpravitKodyZboziDleHeureky);
        fRadky.push_back(std::move(radek));
    }
}

tShoptetRadekObjednavky& tShoptetRadkyObjednavky::Radek(int aIndex) const {
    // Indexes outside 0 to Pocet() - 1 throw instead of reading past the vector.
    if (aIndex < 0 || aIndex >= Pocet())
        throw std::out_of_range("Index řádku objednávky mimo rozsah");
    return *fRadky[static_cast<size_t>(aIndex)];
}

// --- one order -------------------------------------------------------------------

void tShoptetObjednavka::ReadOrderFromXml(pugi::xml_node aObjednavka, bool aUpravitKodyZboziDleHeureky) {
    // Two orders whose ORDER_ID cannot be read both get -1, so ReadOrdersFromXmlStream then stops
    // on a duplicate id.
    if (!PrevedNaCislo(DejHodnotuUzlu(aObjednavka, QStringLiteral("ORDER_ID"), {}), fOrderId))
        fOrderId = -1;
    fCode = DejHodnotuUzlu(aObjednavka, QStringLiteral("CODE"), {});
    fStatus = DejHodnotuUzlu(aObjednavka, QStringLiteral("STATUS"), {});
    // An unreadable DATE falls back to the current time.
    fDate = FormatDatEshopu()
                .PrevedNaDatumCas(DejHodnotuUzlu(aObjednavka, QStringLiteral("DATE"), {}))
                .value_or(tDateTime::FromQDateTime(Hodiny::Ted()));
    if (pugi::xml_node zakaznik = NajdiUzel(aObjednavka, QStringLiteral("CUSTOMER"))) {
        fEmail = DejHodnotuUzlu(zakaznik, QStringLiteral("EMAIL"), {});
        fBillingAddress.ReadDataFromXml(NajdiUzel(zakaznik, QStringLiteral("BILLING_ADDRESS")));
        fShippingAddress.ReadDataFromXml(NajdiUzel(zakaznik, QStringLiteral("SHIPPING_ADDRESS")));
    } else {
        // Cleared explicitly so that a reused object keeps no customer data from an earlier order.
        fEmail.clear();
        fBillingAddress = {};
        fShippingAddress = {};
    }
    // An order without ORDER_ITEMS is kept, with no lines.
    fRows.ReadDataFromXml(NajdiUzel(aObjednavka, QStringLiteral("ORDER_ITEMS")), aUpravitKodyZboziDleHeureky);
    // Must run after every field is read: the filter compares against these cached copies, so
    // fields changed later without a new call would leave it stale.
    PripravHledani();
}

void tShoptetObjednavka::PripravHledani() {
    fCodeVelky = Lokalizace::NaVelka(fCode);
    // The order here fixes the slots of fHledaneVelky, which needs one slot per entry.
    const QString* pole[] = {&fBillingAddress.fName,    &fEmail,
                             &fBillingAddress.fStreet,  &fBillingAddress.fCity,
                             &fBillingAddress.fCompany, &fBillingAddress.fZip};
    for (size_t i = 0; i < std::size(pole); ++i)
        fHledaneVelky[i] = Lokalizace::NaVelka(*pole[i]);
}

bool tShoptetObjednavka::MeetsFilter(const QString& aValue, int aValueInt) const {
    return Vyhovuje(aValue, Lokalizace::NaVelka(aValue), aValueInt);
}

bool tShoptetObjednavka::Vyhovuje(const QString& aValue, const QString& aValueVelky, int aValueInt) const {
    // An empty filter with no number matches every order.
    if (aValue.isEmpty() && aValueInt < 0)
        return true;
    // A text that is no number (-1) must not pick the orders whose id could not be read (-1).
    if (aValueInt >= 0 && aValueInt == fOrderId)
        return true;
    if (!aValue.isEmpty()) {
        // The end of the order number as long as the filter; upper-casing first is the same
        // unless some letter changes its length when upper-cased.
        qsizetype n = aValue.size();
        // Example: code "A00123" and filter "123" take the last three characters, "123". If
        // upper-casing changed the length (ß becomes SS), the tail is cut from the original code
        // first.
        QString konec =
            fCodeVelky.size() == fCode.size() ? fCodeVelky.right(n) : Lokalizace::NaVelka(fCode.right(n));
        if (konec == aValueVelky)
            return true;
    }
    // A numeric filter matches only by id or code ending, never by the text fields.
    if (aValueInt >= 0)
        return false;
    // Otherwise a substring match in any of the six cached fields is enough.
    for (const QString& pole : fHledaneVelky)
        if (pole.contains(aValueVelky))
            return true;
    return false;
}

// --- the order list --------------------------------------------------------------

void tShoptetObjednavky::ReadOrdersFromXmlStream(QIODevice& aProud) {
    // Cleared before parsing, so a document that fails to parse leaves an empty list.
    fObjednavky.clear();
    pugi::xml_document dokument;
    NactiXmlDokument(aProud, dokument);
    // Comments and other nodes between the orders are not orders.
    for (pugi::xml_node n = dokument.document_element().first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element)
            continue;
        auto objednavka = std::make_unique<tShoptetObjednavka>();
        objednavka->ReadOrderFromXml(n, fUpravitKodyZboziDleHeureky);
        int id = objednavka->fOrderId;
        // A second order with the same id throws; the orders read before it stay in fObjednavky.
        if (!fObjednavky.try_emplace(id, std::move(objednavka)).second)
            throw tChyba(QStringLiteral("Objednávka s ID %1 je v souboru %2 vícekrát.").arg(id).arg(kSoubor));
    }
}

tVysledekUlohy tShoptetObjednavky::StahniObjednavky(const tProtokolProc& Protokol) {
    return StazeniDoMistniKopie(Protokol,
                         AdresaObjednavek(Config().ObjednavkyUrl, Config().StahovatPocetDni, Hodiny::Ted()),
                         kSoubor, false);
}

void tShoptetObjednavky::NactiObjednavky(const tProtokolProc& Protokol) {
    NacteniZMistniKopie(Protokol, TextyProtokolu::NacitaniObjednavek(), kSoubor,
                        {[this] { fObjednavky.clear(); }, [this] { return qint64(fObjednavky.size()); }},
                        [this](QIODevice& aProud) { ReadOrdersFromXmlStream(aProud); });
}

bool tShoptetObjednavky::ObjednavkaIdExistuje(int aObjednavkaId) const {
    return fObjednavky.find(aObjednavkaId) != fObjednavky.end();
}

IObjednavka* tShoptetObjednavky::DejObjednavkaIface(int aObjednavkaId) {
    auto it = fObjednavky.find(aObjednavkaId);
    return it == fObjednavky.end() ? nullptr : it->second.get();
}

void tShoptetObjednavky::AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) {
    if (!aFilteredList)
        return;
    tFiltrObjednavek filtr = RozeberFiltrObjednavek(aValue);
    // Upper-cased once for all orders, where MeetsFilter does it on every call.
    QString velky = Lokalizace::NaVelka(filtr.fText);
    aFilteredList->clear();
    for (const auto& [id, objednavka] : fObjednavky)
        if (objednavka->Vyhovuje(filtr.fText, velky, filtr.fCislo))
            aFilteredList->append(id);
    // The selection is filled in key order and then sorted by SeradObjednavky.
    aFilteredList->SeradObjednavky(this);
}

// --- the descriptor ----------------------------------------------------------------

std::unique_ptr<tEshopObjekt> tShoptetEshop::VytvorObjednavky() const {
    // The setting is read when the collection is created; a later change reaches only collections
    // created after it.
    return std::make_unique<tShoptetObjednavky>(Config().UpravitKodyZboziDleHeureky);
}

std::unique_ptr<tEshopObjekt> tShoptetEshop::VytvorProdukty() const {
    return std::make_unique<tHeurekaProdukty>(Config().ParametrLatinskyNazev);
}

tRegistrovanyEshopClass ShoptetEshop() {
    // Built on first call; the returned pointer stays valid for the rest of the program.
    static const tShoptetEshop eshop;
    return &eshop;
}
