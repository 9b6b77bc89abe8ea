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

// Fills aVybrane with the products the grid shows, in its order: the catalogue's own filter with
// the text trimmed, then the passport filter by the passport decision (stored properties and
// categories without passports). Without a catalogue the list is emptied.
void VyberProdukty(IProdukty* aProdukty, const QString& aFiltr, tFiltrPasu aFiltrPasu,
                   const tProduktyVlastnosti& aVlastnosti, const tKategorie& aKategorie,
                   tProduktyVybrane& aVybrane);

// The two files of the data folder: categories without passports, and the product properties.
QString SouborKategoriiBezPasu(const tConfig& aConfig);
QString SouborVlastnostiProduktu(const tConfig& aConfig);
