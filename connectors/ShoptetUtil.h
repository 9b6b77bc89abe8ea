#pragma once

// The Shoptet shop: orders from the shop's XML order export (local copy "Objednavky.xml"),
// the catalogue from its Heureka-format product feed.

#include "shop/UNI.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <unordered_map>
#include <vector>

class QIODevice;

// A product code in the form of the feed's ids: blanks and control characters trimmed from both
// ends, then every character other than A-Z, a-z, 0-9, '-' and '_' replaced by '_' (one per UTF-16
// code unit). "ABC 12/3" -> "ABC_12_3", "Růže-1" -> "R__e-1".
QString UpravKodDleHeureky(const QString& aKod);

// The address that asks for the orders changed since the day aPocetDni days before aTed:
// aObjednavkyUrl with "updateTimeFrom=yyyy-mm-dd%2000:00:00" appended after "?" (or "&" when it
// already has a query). A fragment of the configured address is dropped (it would swallow the
// query and never reaches the server anyway); surrounding blanks are trimmed and characters a URL
// cannot carry are percent-encoded in its path and query.
QString AdresaObjednavek(const QString& aObjednavkyUrl, int aPocetDni, const QDateTime& aTed);

// One address of an order.
class tShoptetAdresa {
public:
    QString fName;
    QString fCompany;
    QString fStreet;
    QString fHouseNumber;
    QString fCity;
    QString fZip;
    QString fCountry;
    QString fDic;   // VAT number
    QString fIcDph; // from the same element as fDic
    QString fIco;   // company registration number

    // Every field is empty when there is no address element.
    void ReadDataFromXml(pugi::xml_node aAdresa);
};

class tShoptetRadekObjednavky : public IRadekObjednavky {
public:
    tCurrency fCount;
    double fPricePerUnit = 0; // without VAT
    double fPricePerUnitWithVat = 0;
    double fPriceTotal = 0; // line total without VAT
    double fPriceTotalWithVat = 0;
    QString fProductId;   // the shop's product code, adjusted to the feed's ids when asked
    QString fProductName; // the item name as ordered

    void ReadDataFromXml(pugi::xml_node aRadek, bool aUpravitKodyZboziDleHeureky);

    QString DejIdProduktu() const override { return fProductId; }
    tCurrency DejMnozstvi() const override { return fCount; }
    QString DejNazev1() const override { return fProductName; }
    QString DejNazev2() const override { return {}; }
    tCurrency DejCenuMalo() const override;
    tCurrency DejCenuVelko() const override;
    // The product's passport name; the line's own name without a product or when that is empty.
    QString DejNazevProPas(const IProdukt* aProdukt) const override;
};

// The lines of one order, in document order.
class tShoptetRadkyObjednavky {
public:
    // Replaces the lines by the children named exactly ITEM (case-sensitive) of aPolozky;
    // no lines when there is no such element.
    void ReadDataFromXml(pugi::xml_node aPolozky, bool aUpravitKodyZboziDleHeureky);

    int Pocet() const { return static_cast<int>(fRadky.size()); }
    // Throws std::out_of_range for an index outside 0..Pocet()-1.
    tShoptetRadekObjednavky& Radek(int aIndex) const;

private:
    std::vector<std::unique_ptr<tShoptetRadekObjednavky>> fRadky;
};

class tShoptetObjednavka : public IObjednavka {
public:
    int fOrderId = -1;
    QString fCode; // the order number
    tDateTime fDate;
    QString fEmail;
    QString fStatus;
    tShoptetAdresa fBillingAddress;
    tShoptetAdresa fShippingAddress;
    tShoptetRadkyObjednavky fRows;

    void ReadOrderFromXml(pugi::xml_node aObjednavka, bool aUpravitKodyZboziDleHeureky);
    // A number finds the order by its id or by the end of its order number; any other text
    // is looked for in the billing name, e-mail, street, town, company and postcode.
    bool MeetsFilter(const QString& aValue, int aValueInt) const;
    IRadekObjednavky* GetRowIface(int aIndex) const { return &fRows.Radek(aIndex); }

    int DejPocetRadku() const override { return fRows.Pocet(); }
    IRadekObjednavky* DejRadek(int aRadek) const override { return GetRowIface(aRadek); }
    int DejIdObjednavky() const override { return fOrderId; }
    QString DejCisloObjednavky() const override { return fCode; }
    QString DejJmenoOdberatele() const override { return fBillingAddress.fName; }
    QString DejUlici() const override { return fBillingAddress.fStreet; }
    QString DejPsc() const override { return fBillingAddress.fZip; }
    QString DejMesto() const override { return fBillingAddress.fCity; }
    QString DejEmail() const override { return fEmail; }
    QString DejFirmu() const override { return fBillingAddress.fCompany; }
    QString DejIco() const override { return fBillingAddress.fIco; }
    QString DejDic() const override { return fBillingAddress.fDic; }
    tDateTime DejDatumACasVytvoreni() const override { return fDate; }
    QString DejCisloFaktury() const override { return {}; }
    bool DejJeSmazana() const override { return false; }
    bool DejJeFakturovana() const override { return false; }
    QString DejStatus() const override { return fStatus; }

private:
    friend class tShoptetObjednavky;
    // MeetsFilter with aValue already upper-cased once for the whole list.
    bool Vyhovuje(const QString& aValue, const QString& aValueVelky, int aValueInt) const;
    // The searched fields upper-cased, taken once when the order is read.
    void PripravHledani();

    QString fCodeVelky;
    QString fHledaneVelky[6];
};

class tShoptetObjednavky : public tEshopObjekt, public IObjednavky {
public:
    explicit tShoptetObjednavky(bool aUpravitKodyZboziDleHeureky = false)
        : fUpravitKodyZboziDleHeureky(aUpravitKodyZboziDleHeureky) {}

    const bool fUpravitKodyZboziDleHeureky;

    // Replaces the orders by those of the export: every element below the root is one order.
    // Errors of the document or of an order go to the caller with the orders read before kept;
    // an id that is already present is such an error.
    void ReadOrdersFromXmlStream(QIODevice& aProud);
    int Pocet() const { return static_cast<int>(fObjednavky.size()); }

    tVysledekUlohy StahniObjednavky(const tProtokolProc& Protokol) override;
    void NactiObjednavky(const tProtokolProc& Protokol) override;
    bool ObjednavkaIdExistuje(int aObjednavkaId) const override;
    IObjednavka* DejObjednavkaIface(int aObjednavkaId) override;
    void AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) override;

private:
    std::unordered_map<int, std::unique_ptr<tShoptetObjednavka>> fObjednavky;
};

// The shop-type descriptor, registered under id 2.
class tShoptetEshop : public tRegistrovanyEshop {
public:
    static constexpr int kId = 2;

    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override;
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override;
    QString NazevEshopu() const override { return QStringLiteral("Shoptet"); }
    bool PouzivatCislaFaktur() const override { return false; }
    bool PouzivatCislaObjednavek() const override { return true; }
    bool PouzivatStatus() const override { return true; }
    tUdajeEshopu PouzivaneUdaje() const override {
        return udProduktyUrl | udObjednavkyUrl | udStahovatPocetDni | udParametrLatinskyNazev |
               udUpravitKodyZbozi;
    }
};

tRegistrovanyEshopClass ShoptetEshop();
