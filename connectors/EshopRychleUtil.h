#pragma once

// The EshopRychle shop: its catalogue is the Heureka product feed, its orders come from the
// shop's JSON order export, stored unchanged as Data/Objednavky.json. Customer data shown
// and searched are those of the delivery address.

#include "shop/UNI.h"

#include <QString>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

class QIODevice;

class tEshopRychleEshop : public tRegistrovanyEshop {
public:
    static constexpr int kId = 0;

    // A catalogue without a scientific-name parameter.
    std::unique_ptr<tEshopObjekt> VytvorProdukty() const override;
    std::unique_ptr<tEshopObjekt> VytvorObjednavky() const override;
    QString NazevEshopu() const override { return QStringLiteral("eshop-rychle.cz"); }
    bool PouzivatCislaFaktur() const override { return false; }
    bool PouzivatCislaObjednavek() const override { return false; }
    bool PouzivatStatus() const override { return false; }
    tUdajeEshopu PouzivaneUdaje() const override { return udProduktyUrl | udObjednavkyUrl; }
};

// The one descriptor of the shop type.
const tEshopRychleEshop& EshopRychleEshop();

class tEshopRychleAdresa {
public:
    QString fCity;
    QString fCompany;
    QString fCountry;
    QString fDic;
    QString fEmail;
    QString fIcDph;
    QString fIco;
    QString fName;
    QString fNote;
    QString fPhone;
    QString fStreet;
    QString fZip;

    // Every field from the key of its name; empty for a missing key, or all of them when
    // aData is no object (or null).
    void ReadDataFromJson(const nlohmann::json* aData);
};

class tEshopRychleRadekObjednavky : public IRadekObjednavky {
public:
    tCurrency fCount;
    double fPricePerUnit = 0;
    double fPricePerUnitWithVat = 0;
    double fPriceTotal = 0;
    double fPriceTotalWithVat = 0;
    QString fProductId;
    QString fProductName;

    void ReadDataFromJson(const nlohmann::json& aData);

    QString DejIdProduktu() const override { return fProductId; }
    tCurrency DejMnozstvi() const override { return fCount; }
    QString DejNazev1() const override { return fProductName; }
    QString DejNazev2() const override { return {}; }
    tCurrency DejCenuMalo() const override { return tCurrency::FromDouble(fPricePerUnitWithVat); }
    tCurrency DejCenuVelko() const override { return tCurrency::FromDouble(fPricePerUnit); }
    // Always the line's own name.
    QString DejNazevProPas(const IProdukt* aProdukt) const override;
};

// The lines of an order, in document order.
class tEshopRychleRadkyObjednavky {
public:
    // Replaces the lines by the elements of an array; anything else leaves none.
    void ReadDataFromJson(const nlohmann::json* aData);
    int Pocet() const { return int(fRadky.size()); }
    // Throws std::out_of_range for an index outside 0..Pocet()-1.
    tEshopRychleRadekObjednavky* Radek(int aIndex) const;

private:
    std::vector<std::unique_ptr<tEshopRychleRadekObjednavky>> fRadky;
};

class tEshopRychleObjednavka : public IObjednavka {
public:
    int fIdOrder = 0;
    tDateTime fCreated;
    tEshopRychleAdresa fCustomerBillingInformation;
    tEshopRychleAdresa fCustomerDeliveryInformation;
    tEshopRychleRadkyObjednavky fRows;

    // A creation time that cannot be read is the current time.
    void ReadOrderFromJson(const nlohmann::json& aData);
    // aValueVelky: the filter text upper-cased by the locale.
    bool MeetsFilter(const QString& aValueVelky, int aValueInt) const;
    IRadekObjednavky* GetRowIface(int aIndex) const { return fRows.Radek(aIndex); }

    int DejPocetRadku() const override { return fRows.Pocet(); }
    IRadekObjednavky* DejRadek(int aRadek) const override { return GetRowIface(aRadek); }
    int DejIdObjednavky() const override { return fIdOrder; }
    QString DejCisloObjednavky() const override { return {}; }
    QString DejJmenoOdberatele() const override { return fCustomerDeliveryInformation.fName; }
    QString DejUlici() const override { return fCustomerDeliveryInformation.fStreet; }
    QString DejPsc() const override { return fCustomerDeliveryInformation.fZip; }
    QString DejMesto() const override { return fCustomerDeliveryInformation.fCity; }
    QString DejEmail() const override { return fCustomerDeliveryInformation.fEmail; }
    QString DejFirmu() const override { return fCustomerDeliveryInformation.fCompany; }
    QString DejIco() const override { return fCustomerDeliveryInformation.fIco; }
    QString DejDic() const override { return fCustomerDeliveryInformation.fDic; }
    tDateTime DejDatumACasVytvoreni() const override { return fCreated; }
    QString DejCisloFaktury() const override { return {}; }
    bool DejJeSmazana() const override { return false; }
    bool DejJeFakturovana() const override { return false; }
    QString DejStatus() const override { return {}; }

private:
    // The searched delivery fields upper-cased once: name, e-mail, street, town, company, postcode.
    std::vector<QString> fHledane;
};

class tEshopRychleObjednavky : public tEshopObjekt, public IObjednavky {
public:
    bool fSuccess = false; // "success" of the last document read

    // Downloads ObjednavkyUrl, exactly as configured, into Data/Objednavky.json.
    tVysledekUlohy StahniObjednavky(const tProtokolProc& Protokol) override;
    // Rebuilds the orders from Data/Objednavky.json (none without it).
    void NactiObjednavky(const tProtokolProc& Protokol) override;
    bool ObjednavkaIdExistuje(int aObjednavkaId) const override {
        return fObjednavky.count(aObjednavkaId) > 0;
    }
    IObjednavka* DejObjednavkaIface(int aObjednavkaId) override;
    // By id, else (the filter not a number) by the delivery name, e-mail, street, town, company
    // or postcode; sorted by the selection's current key.
    void AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) override;

    // Replaces the orders by the document read from aData (null: none). An answer without
    // success has no orders; a second order of one id ends the reading with an error, the
    // orders before it kept.
    void ReadOrdersFromJsonStream(QIODevice* aData);

    int Pocet() const { return int(fObjednavky.size()); }
    void Vyprazdni() { fObjednavky.clear(); }

private:
    std::map<int, std::unique_ptr<tEshopRychleObjednavka>> fObjednavky;
};
