#pragma once

// What the products grid lists, and where the passport facts of the data folder live.
// The window and the command line both go through here.

#include <QString>

class IProdukty;
class tConfig;
class tKategorie;
class tProduktyVlastnosti;
class tProduktyVybrane;

// The three states of the "Vyžaduje pas" filter.
enum class tFiltrPasu {
    Vse,         // every product that passes the text filter
    VyzadujePas, // only those that need a passport
    BezPasu,     // only those that need none
};

// A catalogue that runs the passport filter over its own display order. With half a million
// products, deciding product by product through the shop interfaces takes seconds a keystroke;
// the catalogue can keep the decision of every product until the records or categories change.
class IProduktyFiltrPasu {
public:
    virtual ~IProduktyFiltrPasu() = default;
    // What AplikujFiltr followed by FiltrujPodlePasu (PasyUtil.h) gives.
    virtual void AplikujFiltrSPasy(const QString& aValue, tProduktyVybrane* aFilteredList,
                                   const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                                   bool aSPasem) = 0;
};

// Fills aVybrane with the products the grid shows, in its order: the catalogue's own filter with
// the text trimmed, then the passport filter by the passport decision (stored properties and
// categories without passports), through the catalogue's own passport filter where it has one.
// Without a catalogue the list is emptied.
void VyberProdukty(IProdukty* aProdukty, const QString& aFiltr, tFiltrPasu aFiltrPasu,
                   const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                   tProduktyVybrane& aVybrane);

// The two files of the data folder: categories without passports, and the product properties.
QString SouborKategoriiBezPasu(const tConfig& aConfig);
QString SouborVlastnostiProduktu(const tConfig& aConfig);
