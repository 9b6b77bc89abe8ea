#pragma once

// The product catalogue read from a shop's XML product feed ("Produkty.xml"), shared by
// the shop types whose catalogue is such a feed. Two element dialects are read, chosen
// item by item: the Heureka feed (SHOPITEM with ITEM_ID) and the shop's catalogue export
// (SHOPITEM identified by CODE, optionally split into VARIANTs).
//
// A feed may hold half a million items, so everything a keystroke in the products filter
// needs is prepared once per load: the display order, the upper-cased texts, the ids in
// display order, and (on first use) the passport decision of every product.

#include "passport/PasyUtil.h"
#include "passport/VyberProduktu.h"
#include "shop/UNI.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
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
    // With aKategorieUtf8 the category is only pointed to there (the catalogue takes it later).
    void Nacti(const tPrvky& aPolozka, const tPrvky* aVarianta, const QByteArray& aParametrLatinskyNazev,
               const char** aKategorieUtf8 = nullptr);

    int fPoradi = -1;    // position in the catalogue's display order
    int fKategorie = -1; // index of the category in the catalogue
};

// Price rule of the feeds: "," reads as ".", surrounding blanks and an exponent are accepted,
// digit grouping is not; rounded to four decimals. Empty or unreadable text gives 0.
tCurrency PrevedCenuZFeedu(const QString& aText);

class tHeurekaProdukty : public tEshopObjekt, public IProdukty, public IProduktyFiltrPasu {
public:
    // aParametrLatinskyNazev: the product parameter that holds the scientific plant name
    // (empty: none is looked for). It stays for the object's life.
    explicit tHeurekaProdukty(QString aParametrLatinskyNazev = {});
    ~tHeurekaProdukty() override;

    const QString& ParametrLatinskyNazev() const { return fParametrLatinskyNazev; }

    // Downloads ProduktyUrl into Data/Produkty.xml, keeping the previous copy as Produkty.bak.
    tVysledekUlohy StahniProdukty(const tProtokolProc& Protokol) override;
    // Rebuilds the catalogue from Data/Produkty.xml (empty without it).
    void NactiProdukty(const tProtokolProc& Protokol) override;
    // The ids that pass the filter, in display order (by name, locale collation, case-insensitive).
    void AplikujFiltr(const QString& aValue, tProduktyVybrane* aFilteredList) override;
    // The same narrowed by the passport decision (FiltrujPodlePasu), which is kept per product
    // until the records, the categories or the catalogue change.
    void AplikujFiltrSPasy(const QString& aValue, tProduktyVybrane* aFilteredList,
                           const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                           bool aSPasem) override;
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
    const tHeurekaProdukt* Produkt(const QString& aItemId) const { return Najdi(aItemId); }
    // Empties the catalogue; views handed out before become invalid.
    void Vyprazdni();

private:
    tHeurekaProdukt* Najdi(QStringView aId) const;
    // The products of one part of the feed (the items among aRodic's children), read on a
    // thread of its own, then taken by the catalogue part by part in document order.
    struct tCastCteni;
    struct tHledaneTexty;
    void CtiCast(pugi::xml_node aRodic, tCastCteni& aCast) const;
    // What the catalogue has taken from the parts so far (see ReadDataFromXmlStream).
    struct tPrijem;
    // The catalogue takes a part's products, up to a bad one (then throws).
    void Prevezmi(tCastCteni& aCast, tPrijem& aPrijem);
    void PridejProdukt(tHeurekaProdukt&& aProdukt);
    // The index of a category given as UTF-8, added when new.
    int Kategorie(const char* aUtf8);
    // Everything a keystroke needs, from the products' collation ranks (see PoradiPodleKolace)
    // and their search texts.
    void PripravZobrazeni(const std::vector<int>& aRanky, tHledaneTexty&& aHledane);
    // Positions (in display order) of the products that pass the filter; aVse is set instead
    // when every product does.
    std::shared_ptr<const std::vector<int>> Shody(const tFiltrProduktu& aFiltr, bool& aVse);
    std::shared_ptr<const std::vector<int>> HledejText(const QByteArray& aText);
    const std::vector<char>& BezPasu(const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie);

    QString fParametrLatinskyNazev;
    QByteArray fParametrLatinskyNazevUtf8;
    std::vector<tHeurekaProdukt> fProdukty; // in the order read; it does not grow once read
    // Ids -> products: an open-addressing table of (hash, index into fProdukty), -1 empty; one
    // array for half a million ids instead of a node each.
    std::vector<std::pair<std::uint32_t, std::int32_t>> fPodleId;
    std::vector<tHeurekaProdukt*> fPoradi; // display order
    // Every id in display order, copies made in this order so that copying many of them into a
    // list walks memory in order (the products' own are scattered among their other texts).
    tProduktyVybrane fIdy;

    // What the filter searches, per product in display order: the upper-cased full name, the
    // name unless the full name holds it and the scientific name when there is one, as UTF-8,
    // each ended by a zero byte. A filter text never holds that byte, so it cannot match across
    // two texts.
    QByteArray fHledanyText;
    std::vector<qsizetype> fZacatky; // start of each product's texts, and the end
    // Per product, a bit for every ASCII byte value its texts hold: a product lacking a byte
    // of the filter text cannot match and its texts are not searched; for a filter of one
    // ASCII character the bit is the answer.
    struct tZnaky {
        std::uint64_t fDolni = 0, fHorni = 0; // bytes 0-63, 64-127
        bool Obsahuje(const tZnaky& aJine) const {
            return (fDolni & aJine.fDolni) == aJine.fDolni && (fHorni & aJine.fHorni) == aJine.fHorni;
        }
    };
    std::vector<tZnaky> fZnaky;
    // The same for products in the order read, as the parts of a feed make them.
    struct tHledaneTexty {
        QByteArray fText;
        std::vector<qsizetype> fZacatky{0};
        std::vector<tZnaky> fZnaky;
        std::vector<std::pair<QString, size_t>> fIdVelkaOdlisna; // an upper-cased id unlike the id, product
        void Pridej(const tHeurekaProdukt& aProdukt);
        void Pridej(const tHledaneTexty& aCast, size_t aPocet);
    };
    // Categories are few: each is kept once, upper-cased and searched once per filter.
    struct tHashUtf8 {
        using is_transparent = void;
        size_t operator()(std::string_view a) const { return std::hash<std::string_view>()(a); }
    };
    std::unordered_map<std::string, int, tHashUtf8, std::equal_to<>> fKategorieUtf8; // while reading
    std::vector<QString> fKategorieTexty;
    std::vector<QByteArray> fKategorieVelke;
    std::vector<int> fKategorie; // index into the categories, per product in display order
    // Upper-cased ids that differ from the id itself -> positions (equal ones are found by id).
    QMultiHash<QString, int> fIdVelkaOdlisna;
    // Upper-cased full name (a view of fHledanyText) -> id; the first product read keeps its
    // name. Made when first needed: only order lines with an unknown id look here.
    std::unordered_map<std::string_view, QString> fProduct2ItemId;
    bool fProduct2ItemIdPripraveno = false;

    // The last searches: the same text again is answered at once, and a longer text (the next
    // keystroke) only searches what a text it contains found.
    struct tHledani {
        QByteArray fText;
        std::shared_ptr<const std::vector<int>> fShody;
    };
    std::vector<tHledani> fHledani; // the most recent last

    // The passport decision per product in display order (1: needs none), for the records and
    // categories of these versions.
    std::vector<char> fBezPasu;
    std::vector<char> fBezPasuKategorii; // per category
    const void* fBezPasuVlastnosti = nullptr;
    std::uint64_t fBezPasuVerzeVlastnosti = 0;
    const void* fBezPasuKategorie = nullptr;
    std::uint64_t fBezPasuVerzeKategorie = 0;
    std::uint64_t fBezPasuRozhodnuti = 1; // counts the changes of fBezPasu
    // The whole catalogue through the passport filter (needing none, needing one) and the
    // state of the decisions it was made from.
    struct tVsePasy {
        tProduktyVybrane fSeznam;
        std::uint64_t fRozhodnuti = 0;
    };
    tVsePasy fVsePasy[2];
};
