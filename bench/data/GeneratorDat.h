#pragma once

// Data of real size for the benchmarks, always the same for the same size: a plant
// nursery's Heureka feed (Czech and Latin plant names, cultivars, pot sizes, categories,
// parameters, variants grouped by ITEMGROUP_ID, descriptions, deliveries), the passport
// records and categories of such a catalogue, and an order with many passport rows.
// Everything is generated into a cache folder of the build tree, never into the sources.

#include "connectors/JsonEshopUtil.h"
#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>
#include <string>

class QIODevice;
class IProdukty;

namespace BenchData {

// The parameter that carries the scientific name in the generated feeds.
QString ParametrLatinskyNazev();

// The folder generated files are kept in between runs: $FYTO_BENCH_DATA when set, else
// bench-data in the build folder. Ends with '/'.
QString SlozkaDat();

// A program folder (Config.ini of the EshopRychle shop, Data/Produkty.xml with aPocet products),
// generated on first use and kept. Ends with '/'.
QString SlozkaSFeedem(int aPocet);
// Data/Produkty.xml of that folder.
QString SouborFeedu(int aPocet);

// Writes a whole feed of aPocet products (Heureka dialect, UTF-8) to aCil.
void ZapisFeed(QIODevice& aCil, int aPocet);

// Passport records for about one product in twenty of aIds (countries, traceability codes,
// the three rules, protected-zone organisms), always the same for the same ids.
tProduktyVlastnosti VytvorVlastnosti(const QStringList& aIds);
// The categories of the generated feeds that need no passports (substrates, tools, seeds).
tKategorie VytvorKategorieBezPasu();

// An order with aPocetRadku lines, each naming another product of aKatalog (ids taken in
// the order given) that is a plant: a passport row each.
std::unique_ptr<tJsonObjednavka> VytvorObjednavku(const QStringList& aIds, int aPocetRadku);

// The deterministic generator the data come from (its own, so data never depend on what
// else used the program's random numbers).
class tGenerator {
public:
    explicit tGenerator(std::uint32_t aStart) : fGenerator(aStart) {}
    // Uniform in [0, aRozsah); the raw engine output is used so every library gives the same data.
    int Cislo(int aRozsah) { return aRozsah <= 0 ? 0 : int(fGenerator() % std::uint32_t(aRozsah)); }
    bool Sance(int aProcent) { return Cislo(100) < aProcent; }
    template <class T, std::size_t N> const T& Vyber(const T (&aTabulka)[N]) {
        return aTabulka[Cislo(int(N))];
    }

private:
    std::mt19937 fGenerator;
};

} // namespace BenchData
