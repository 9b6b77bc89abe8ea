// The passport decision for 50,000 products (the products filter "Vyžaduje pas" and the
// grid marks), against bare hash look-ups of the same ids.
#include "passport/KontrolaPasu.h"
#include "passport/PasyUtil.h"
#include "support/StubEshop.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

// Sized so that a pass over every product takes milliseconds rather than microseconds.
constexpr int kPocet = 50000;

// The catalogue, passport records and categories shared by every benchmark in this file, built
// once by Data().
struct tData {
    tStubProdukty fProdukty;
    tProduktyVlastnosti fVlastnosti;
    tKategorie fKategorie;
    QStringList fIds;

    tData() {
        // Registers the twenty category names "Zahradní potřeby 0" to "Zahradní potřeby 19"; only
        // the fertiliser products below use any of them.
        for (int i = 0; i < 20; ++i)
            fKategorie.Pridej(QStringLiteral("Zahradní potřeby %1").arg(i));
        for (int i = 0; i < kPocet; ++i) {
            QString id = QString::number(100000 + i);
            // For every tenth product i is a multiple of 10, so i % 20 is 0 or 10 and its path
            // starts with "Zahradní potřeby 0" or "Zahradní potřeby 10"; the other products fall
            // into one of 50 "Dřeviny" categories.
            QString kategorie =
                i % 10 == 0
                    ? QStringLiteral("Zahradní potřeby %1|Hnojiva").arg(i % 20)
                    : QStringLiteral("Heureka.cz | Dům a zahrada | Rostliny | Dřeviny %1").arg(i % 50);
            fProdukty.Pridej(id, QStringLiteral("Javor dlanitolistý %1").arg(i), kategorie);
            // Every fifth product gets a record: i = 15 gets the organism code and tProduktPas(0),
            // while i = 5 gets none and tProduktPas(2).
            if (i % 5 == 0)
                fVlastnosti.ZapisVlastnosti(id, "CZ", "", i % 15 == 0 ? "ERWIAM" : "", tProduktPas(i % 3));
            fIds.append(id);
        }
    }
};

// Built on the first call, which runs before the first timed loop, so building the data is never
// measured.
tData& Data() {
    static tData data;
    return data;
}

void BM_VyhodnotPasVsechProduktu(benchmark::State& state) {
    tData& d = Data();
    for (auto _ : state) {
        int bezPasu = 0;
        for (const QString& id : d.fIds) {
            IProdukt* produkt = d.fProdukty.DejProduktIface(id, {});
            // fBezPasu adds one for each product found to need no passport; the sum is the result
            // kept alive below.
            bezPasu += VyhodnotPas(d.fVlastnosti.DejVlastnosti(id), produkt, d.fKategorie).fBezPasu;
        }
        benchmark::DoNotOptimize(bezPasu);
    }
}
BENCHMARK(BM_VyhodnotPasVsechProduktu)->Unit(benchmark::kMillisecond);

// Baseline: one hash look-up per product.
void BM_ZakladHledaniId(benchmark::State& state) {
    tData& d = Data();
    for (auto _ : state) {
        int nalezeno = 0;
        for (const QString& id : d.fIds)
            nalezeno += d.fProdukty.DejProduktIface(id, {}) != nullptr;
        benchmark::DoNotOptimize(nalezeno);
    }
}
BENCHMARK(BM_ZakladHledaniId)->Unit(benchmark::kMillisecond);

// An order of 300 lines (every tenth a fertiliser, some plants twice): its passport list alone,
// and the list with the passport check, as the items grid makes them for a paint.
constexpr int kRadkuObjednavky = 300;

tStubObjednavka& VelkaObjednavka() {
    // Built once by the lambda on first use, so every benchmark iteration reads the same order.
    static tStubObjednavka o = [] {
        tStubObjednavka v;
        for (int i = 0; i < kRadkuObjednavky; ++i)
            v.PridejRadek(Data().fIds[(i * 37) % 280], QString());
        return v;
    }();
    return o;
}

void PasyObjednavky(benchmark::State& state, bool aKontrolovat) {
    tData& d = Data();
    const tNastaveniPasu nastaveni{false, "CZ", ""};
    for (auto _ : state) {
        tPasyPolozky pasy;
        // The passport list is rebuilt in every iteration, so both benchmarks include its cost and
        // differ only by the check.
        pasy.SestavPasy(VelkaObjednavka(), d.fProdukty, d.fVlastnosti, d.fKategorie, nastaveni);
        if (aKontrolovat)
            benchmark::DoNotOptimize(ZkontrolujPasy(VelkaObjednavka(), pasy, d.fProdukty, d.fVlastnosti,
                                                    d.fKategorie, nastaveni, "CZ-1")
                                         .fNalezy.size());
        benchmark::DoNotOptimize(pasy.Pocet());
    }
}

void BM_SestavPasyObjednavky(benchmark::State& state) {
    PasyObjednavky(state, false);
}
BENCHMARK(BM_SestavPasyObjednavky)->Unit(benchmark::kMicrosecond);

void BM_KontrolaPasuObjednavky(benchmark::State& state) {
    PasyObjednavky(state, true);
}
BENCHMARK(BM_KontrolaPasuObjednavky)->Unit(benchmark::kMicrosecond);

} // namespace
