#pragma once

// The JSON shop records (product, order, order line) that the demo shop and the Webareal
// API share, read by the JSON value rules of JsonUtil.h, and the catalogue and order-list
// behaviour common to both: look-up by id, filters, sorting and the products grid cells.
// A connector derives its collections from tJsonProdukty / tJsonObjednavky and adds its
// own downloading and loading.

#include "connectors/JsonUtil.h"
#include "core/Chyba.h"
#include "shop/UNI.h"

#include <QHash>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class QIODevice;

// Items owned in the order they were added and found by their key, each key once.
template <class T, class K> class tKolekceJson {
public:
    int Pocet() const { return static_cast<int>(fPolozky.size()); }
    T* Najdi(const K& aKlic) const { return fPodleKlice.value(aKlic); }
    bool Obsahuje(const K& aKlic) const { return fPodleKlice.contains(aKlic); }
    const std::vector<std::unique_ptr<T>>& Polozky() const { return fPolozky; }
    void Vyprazdni() {
        fPodleKlice.clear();
        fPolozky.clear();
    }
    // Takes the item under aKlic; a key already held throws tChyba(aChyba) and drops the item.
    T& Vloz(const K& aKlic, std::unique_ptr<T> aPolozka, const QString& aChyba) {
        if (fPodleKlice.contains(aKlic))
            throw tChyba(aChyba);
        T& p = *aPolozka;
        fPodleKlice.insert(aKlic, &p);
        fPolozky.push_back(std::move(aPolozka));
        return p;
    }

private:
    std::vector<std::unique_ptr<T>> fPolozky;
    QHash<K, T*> fPodleKlice;
};

// --- products ----------------------------------------------------------------------------

// One catalogue product from a product record.
class tJsonProdukt : public IProdukt {
public:
    QString fId;
    QString fName;
    QString fSecondName; // in plant products the botanical name
    tCurrency fPrice;    // incl. VAT, "price"."value"
    tCurrency fVat;      // no reader fills it
    QString fCategoryText;
    bool fAvailable = false;
    bool fHidden = false;

    // Fills every field from a product record; anything but an object leaves them empty.
    virtual void ReadDataFromJson(const nlohmann::json& aData);

    QString DejNazev1Produktu() const override { return fName; }
    QString DejNazev2Produktu() const override { return fSecondName; }
    // The botanical name is the name on the passport.
    QString DejNazevProPas() const override { return fSecondName; }
    QString DejNazevKategorie() const override { return fCategoryText; }
    bool DejJePotlaceny() const override { return !fAvailable || fHidden; }
    bool MaZvlastNazevProPas() const override { return false; }

    // The products filter match: id, first name, second name, category.
    bool MeetsFilter(const tFiltrProduktu& aFiltr) const;

private:
    friend class tJsonProdukty;
    // Upper-cased once when the catalogue takes the product, not on every keystroke.
    void PripravProHledani();

    QString fIdVelke;
    QString fNameVelke;
    QString fSecondNameVelke;
    QString fCategoryTextVelke;
    int fPoradi = 0; // place in the display order, equal for equal names
};

// A catalogue of product records: products by id (exact, case-sensitive), kept in the
// order they were added. Products are prepared for searching and sorting when they are
// added, so their texts must be set before that.
class tJsonProdukty : public tEshopObjekt, public IProdukty {
public:
    static constexpr int kPocetSloupcu = 7;

    tJsonProdukty() = default;
    tJsonProdukty(const tJsonProdukty&) = delete;
    tJsonProdukty& operator=(const tJsonProdukty&) = delete;

    // Adds a product of every element of the array aData (null elements are skipped) and
    // returns how many it added; with aClear the catalogue is emptied first. Anything but an
    // array adds nothing. A duplicate id throws tChyba; the products added before it stay.
    int ReadDataFromJson(const nlohmann::json& aData, bool aClear);
    // Takes the product under its id; a duplicate id throws tChyba and the product is dropped.
    tJsonProdukt& Pridej(std::unique_ptr<tJsonProdukt> aProdukt);
    void Vyprazdni();
    int Pocet() const { return fProdukty.Pocet(); }
    tJsonProdukt* DejProdukt(const QString& aId) const { return fProdukty.Najdi(aId); }
    // In the catalogue's own order.
    const std::vector<std::unique_ptr<tJsonProdukt>>& Produkty() const { return fProdukty.Polozky(); }

    void AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) override;
    // The product with exactly that id, or none; the name is not used.
    IProdukt* DejProduktIface(const QString& aProduktId, const QString& aProduktName) override;
    // ID, Název 1, Název 2, Kategorie, Cena, Země, Kód.
    void DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const override;
    tBunkaProduktu ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                        const tProduktVlastnosti* aVlastnosti, bool aBezPasu,
                                        bool aPasCHZ) override;

    // By second name, then first name, case-insensitively by the user's locale; an id the
    // catalogue does not hold sorts as empty names. Equal names keep their order.
    void SortList(tProduktyVybrane& aSeznam) const;

protected:
    // The object a product record is read into; a connector may give its own kind.
    virtual std::unique_ptr<tJsonProdukt> VytvorProdukt() const;

private:
    void SpocitejPoradi() const;

    tKolekceJson<tJsonProdukt, QString> fProdukty;
    mutable bool fPoradiPlatne = false;
    mutable std::vector<const tJsonProdukt*> fVPoradi; // the whole catalogue in display order
    mutable int fPoradiPrazdnych = -1;                 // the place of empty names, for ids not held
};

// --- orders --------------------------------------------------------------------------------

// One order line from a line record.
class tJsonRadekObjednavky : public IRadekObjednavky {
public:
    int fId = 0;
    QString fIdProduct;
    QString fName;
    QString fNumber;
    tCurrency fAmount;
    double fPrice = 0;        // unit price without VAT
    double fPriceWithVat = 0; // unit price with VAT

    // Fills every field from a line record; a null or non-object element gives empty values.
    void ReadDataFromJson(const nlohmann::json& aData);
    // Writes the line record into the object aData: "id", "idProduct", "name", "number",
    // "amount", "price", "priceWithVat".
    void WriteDataToJson(nlohmann::ordered_json& aData) const;

    QString DejIdProduktu() const override { return fIdProduct; }
    tCurrency DejMnozstvi() const override { return fAmount; }
    QString DejNazev1() const override { return fName; }
    QString DejNazev2() const override { return {}; }
    tCurrency DejCenuMalo() const override { return tCurrency::FromDouble(fPriceWithVat); }
    tCurrency DejCenuVelko() const override { return tCurrency::FromDouble(fPrice); }
    // The product's passport name when a product is given, else the line's name.
    QString DejNazevProPas(const IProdukt* aProdukt) const override;

protected:
    // One unit price of the record ("price", "priceWithVat"): a plain number here; a
    // connector whose records carry {"value": n} reads that instead.
    virtual double CtiCenu(const nlohmann::json& aData, std::string_view aKlic) const;
};

// The owning list of an order's lines, in file order.
class tJsonRadkyObjednavky {
public:
    using tVytvorRadek = std::function<std::unique_ptr<tJsonRadekObjednavky>()>;

    tJsonRadkyObjednavky() = default;
    tJsonRadkyObjednavky(const tJsonRadkyObjednavky&) = delete;
    tJsonRadkyObjednavky& operator=(const tJsonRadkyObjednavky&) = delete;

    // Empties the list; when aData is an array every element, null ones too, becomes one
    // line in order. aVytvor gives the line objects (plain lines when empty).
    void ReadDataFromJson(const nlohmann::json& aData, const tVytvorRadek& aVytvor = {});
    // Appends one object per line to the array aData.
    void WriteDataToJson(nlohmann::ordered_json& aData) const;

    int Pocet() const { return static_cast<int>(fRadky.size()); }
    const std::vector<std::unique_ptr<tJsonRadekObjednavky>>& Radky() const { return fRadky; }
    // Throws std::out_of_range outside 0 .. Pocet()-1.
    tJsonRadekObjednavky& Radek(int aIndex) const;
    tJsonRadekObjednavky& Pridej(std::unique_ptr<tJsonRadekObjednavky> aRadek);
    void Vyprazdni() { fRadky.clear(); }

private:
    std::vector<std::unique_ptr<tJsonRadekObjednavky>> fRadky;
};

// One order from an order record.
class tJsonObjednavka : public IObjednavka {
public:
    int fId = -1; // -1 when the record has none
    QString fCompanyName;
    QString fName;
    QString fAddress;
    QString fCity;
    QString fPostalCode;
    QString fPhone;
    QString fEmail;
    QString fIco;
    QString fDic;
    tDateTime fCreated;
    QString fInvoiceNumber;
    QString fState; // "a" active, "e" deleted
    tJsonRadkyObjednavky fRows;

    // Fills the order from a whole order record: the summary keys ("id", "recipientEmail",
    // "recipientName", "created") and then ReadDetailFromJson.
    virtual void ReadDataFromJson(const nlohmann::json& aData);
    // The keys of a full order record: "city", "address", "postalCode", "email" (replacing
    // any e-mail read before, also by an empty one), "identificationNumber", "vatNumber"
    // ("taxId" when that is empty), "phone", "companyName", "invoiceNumber", "state" and the
    // lines of "products" (none when it is missing or no array).
    void ReadDetailFromJson(const nlohmann::json& aData);
    // Writes the order record into the object aData, keys in the order the demo shop uses,
    // "created" in the shops' date-time format.
    void WriteDataToJson(nlohmann::ordered_json& aData) const;

    // "id" read as text and parsed as an integer; -1 when missing or no integer.
    static int CtiId(const nlohmann::json& aData);
    // A date-time text of the shops' format; the current time when it does not parse.
    static tDateTime CtiDatumCas(const QString& aText);

    int DejPocetRadku() const override { return fRows.Pocet(); }
    IRadekObjednavky* DejRadek(int aRadek) const override { return &fRows.Radek(aRadek); }
    int DejIdObjednavky() const override { return fId; }
    // None here; a shop with order numbers gives its own.
    QString DejCisloObjednavky() const override { return {}; }
    QString DejJmenoOdberatele() const override { return fName; }
    QString DejUlici() const override { return fAddress; }
    QString DejPsc() const override { return fPostalCode; }
    QString DejMesto() const override { return fCity; }
    QString DejEmail() const override { return fEmail; }
    QString DejFirmu() const override { return fCompanyName; }
    QString DejIco() const override { return fIco; }
    QString DejDic() const override { return fDic; }
    tDateTime DejDatumACasVytvoreni() const override { return fCreated; }
    QString DejCisloFaktury() const override { return fInvoiceNumber; }
    bool DejJeSmazana() const override { return fState == QLatin1String("e"); }
    // The invoice number without its spaces is not empty and holds digits 0-9 only.
    bool DejJeFakturovana() const override;
    QString DejStatus() const override { return {}; }

    // The orders filter match: no filter; the id equal to the number; the order number
    // ending with the text; for a number nothing else; else the text inside the name,
    // e-mail, address, city, company or postal code. aTextVelky is the filter's text upper-cased.
    bool MeetsFilter(const tFiltrObjednavek& aFiltr, const QString& aTextVelky) const;

protected:
    // The object a line record is read into.
    virtual std::unique_ptr<tJsonRadekObjednavky> VytvorRadek() const;

private:
    friend class tJsonObjednavky;
    // Upper-cased once when the order list takes the order, not on every keystroke.
    void PripravProHledani();

    QString fCisloVelke;
    QString fHledaneTexty[6];
};

// An order list of order records: orders by id, kept in the order they were added.
// Orders are prepared for the filter when they are added, so their fields must be set before that.
class tJsonObjednavky : public tEshopObjekt, public IObjednavky {
public:
    tJsonObjednavky() = default;
    tJsonObjednavky(const tJsonObjednavky&) = delete;
    tJsonObjednavky& operator=(const tJsonObjednavky&) = delete;

    // Adds an order of every non-null element of the array aData and returns how many it
    // added; anything but an array adds nothing. A duplicate id throws tChyba; the orders
    // added before it stay.
    int ReadDataFromJson(const nlohmann::json& aData);
    // Appends one order record per order, in the list's order, to the array aData.
    void WriteDataToJson(nlohmann::ordered_json& aData) const;
    // Takes the order under its id; a duplicate id throws tChyba and the order is dropped.
    tJsonObjednavka& Pridej(std::unique_ptr<tJsonObjednavka> aObjednavka);
    void Vyprazdni();
    int Pocet() const { return fObjednavky.Pocet(); }
    tJsonObjednavka* DejObjednavku(int aId) const { return fObjednavky.Najdi(aId); }
    const std::vector<std::unique_ptr<tJsonObjednavka>>& Objednavky() const { return fObjednavky.Polozky(); }

    bool ObjednavkaIdExistuje(int aObjednavkaId) const override {
        return fObjednavky.Obsahuje(aObjednavkaId);
    }
    IObjednavka* DejObjednavkaIface(int aObjednavkaId) override { return DejObjednavku(aObjednavkaId); }
    // The common filter steps with MeetsFilter, then sorted by the list's current key.
    void AplikujFiltr(const QString& aValue, tObjednavkyVybrane* aFilteredList) override;

protected:
    // One order of a non-null element of the array; a connector may read it its own way.
    virtual std::unique_ptr<tJsonObjednavka> NactiObjednavku(const nlohmann::json& aData) const;

private:
    tKolekceJson<tJsonObjednavka, int> fObjednavky;
};

// --- local copies ------------------------------------------------------------------------

// Parses an open local copy as one JSON document after its protocol line (three spaces and
// the file's full path); the parser's error goes to the caller.
nlohmann::json NactiJsonSoubor(QIODevice& aSoubor, const tProtokolProc& Protokol);
