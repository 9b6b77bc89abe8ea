#pragma once

// The product catalogue read from a shop's XML product feed ("Produkty.xml"), shared by
// the shop types whose catalogue is such a feed. Two element dialects are read, chosen
// item by item: the Heureka feed (SHOPITEM with ITEM_ID) and the shop's catalogue export
// (SHOPITEM identified by CODE, optionally split into VARIANTs).
//
// A feed may hold half a million items, so everything a keystroke in the products filter
// needs is prepared once per load: the display order and the upper-cased texts.

#include "shop/UNI.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <deque>
#include <pugixml.hpp>
#include <string_view>
#include <unordered_map>
#include <vector>

class QIODevice;

class tHeurekaProdukt : public IProdukt {
public:
    QString fItemId;      // trimmed; key of the catalogue
    QString fProduct;     // full name
    QString fProductName; // name
    QString fLatinskyNazev;
    QString fUrl;
    QString fImgUrl;
    tCurrency fPrice;    // without VAT
    tCurrency fPriceVat; // with VAT
    tCurrency fVat;
    QString fCategoryText;

    // Fills the fields from a SHOPITEM element and, in the export dialect, one of its VARIANTs
    // (aVarianta may be null). Fields read before an error keep their values.
    void ReadDataFromXml(pugi::xml_node aData, pugi::xml_node aVarianta,
                         const QString& aParametrLatinskyNazev);
    // The common product match over the id, both names, the scientific name and the category.
    bool MeetsFilter(const tFiltrProduktu& aFiltr) const;

    QString DejNazev1Produktu() const override { return fProductName; }
    QString DejNazev2Produktu() const override { return fProduct; }
    QString DejNazevProPas() const override {
        return fLatinskyNazev.isEmpty() ? fProductName : fLatinskyNazev;
    }
    QString DejNazevKategorie() const override { return fCategoryText; }
    bool DejJePotlaceny() const override { return false; }
    bool MaZvlastNazevProPas() const override { return !fLatinskyNazev.isEmpty(); }

private:
    friend class tHeurekaProdukty;
    struct tPrvky;
    void Nacti(const tPrvky& aPolozka, const tPrvky* aVarianta, const QString& aParametrLatinskyNazev);

    int fPoradi = -1;    // position in the catalogue's display order
    int fKategorie = -1; // index of the category in the catalogue
};

// Price rule of the feeds: "," reads as ".", surrounding blanks and an exponent are accepted,
// digit grouping is not; rounded to four decimals. Empty or unreadable text gives 0.
tCurrency PrevedCenuZFeedu(const QString& aText);

class tHeurekaProdukty : public tEshopObjekt, public IProdukty {
public:
    // aParametrLatinskyNazev: the product parameter that holds the scientific plant name
    // (empty: none is looked for). It stays for the object's life.
    explicit tHeurekaProdukty(QString aParametrLatinskyNazev = {});
    ~tHeurekaProdukty() override;

    const QString& ParametrLatinskyNazev() const { return fParametrLatinskyNazev; }

    // Downloads ProduktyUrl into Data/Produkty.xml, keeping the previous copy as Produkty.bak.
    void StahniProdukty(const tProtokolProc& Protokol) override;
    // Rebuilds the catalogue from Data/Produkty.xml (empty without it).
    void NactiProdukty(const tProtokolProc& Protokol) override;
    // The ids that pass the filter, in display order (by name, locale collation, case-insensitive).
    void AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) override;
    // By id; an unknown id falls back to the full name (aProduktName) in any letter case.
    IProdukt* DejProduktIface(const QString& aProduktId, const QString& aProduktName) override;
    void DejSirkuSloupcu(tConfigSirkySloupcu& aCil) const override;
    tBunkaProduktu ZobrazeniVProduktech(int ACol, int ARow, const QString& aProduktId,
                                        const tProduktVlastnosti* aVlastnosti, bool aBezPasu,
                                        bool aPasCHZ) override;

    // Replaces the catalogue by the feed read from aData (null: the catalogue stays empty).
    // A bad product ends the reading with an error naming it; the products before it stay.
    void ReadDataFromXmlStream(QIODevice* aData);
    // Sorts ids into display order; ids the catalogue does not hold sort as an empty name.
    void SortList(tProduktyVybrane& aList) const;

    qsizetype Pocet() const { return qsizetype(fProdukty.size()); }
    // The product with that id (exact match), or none.
    const tHeurekaProdukt* Produkt(const QString& aItemId) const { return fPodleId.value(aItemId); }
    // Empties the catalogue; views handed out before become invalid.
    void Vyprazdni();

private:
    void CtiDokument(const pugi::xml_document& aDokument);
    void PridejProdukt(tHeurekaProdukt&& aProdukt);
    void PripravZobrazeni();
    std::vector<int> HledejText(const QByteArray& aText);

    QString fParametrLatinskyNazev;
    std::deque<tHeurekaProdukt> fProdukty; // in the order read; a deque keeps the views valid while it grows
    QHash<QString, tHeurekaProdukt*> fPodleId;
    std::vector<tHeurekaProdukt*> fPoradi; // display order

    // What the filter searches, per product in display order: the upper-cased full name, the
    // name when it differs and the scientific name when there is one, as UTF-8, each ended by
    // a zero byte. A filter text never holds that byte, so it cannot match across two texts.
    QByteArray fHledanyText;
    std::vector<qsizetype> fZacatky; // start of each product's texts, and the end
    // Categories are few: each is upper-cased and searched once per filter.
    QHash<QString, int> fKategorieIndex; // while reading: category -> index
    std::vector<QByteArray> fKategorieVelke;
    std::vector<int> fKategorie; // index into fKategorieVelke, per product in display order
    // Upper-cased ids that differ from the id itself -> positions (equal ones are found by fPodleId).
    QMultiHash<QString, int> fIdVelkaOdlisna;
    // Upper-cased full name (a view of fHledanyText) -> id; the first product read keeps its name.
    std::unordered_map<std::string_view, QString> fProduct2ItemId;

    // The last search: the next keystroke usually lengthens it, and then only these can match.
    QByteArray fPosledniText;
    std::vector<int> fPosledniShody;
};
