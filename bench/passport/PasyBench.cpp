// The passport decision for 50,000 products (the products filter "Vyžaduje pas" and the
// grid marks), against bare hash look-ups of the same ids.
#include "passport/PasyUtil.h"
#include "support/StubEshop.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

constexpr int kPocet = 50000;

struct tData {
    tStubProdukty fProdukty;
    tProduktyVlastnosti fVlastnosti;
    tKategorie fKategorie;
    QStringList fIds;

    tData() {
        for (int i = 0; i < 20; ++i)
            fKategorie.Pridej(QStringLiteral("Zahradní potřeby %1").arg(i));
        for (int i = 0; i < kPocet; ++i) {
            QString id = QString::number(100000 + i);
            QString kategorie =
                i % 10 == 0
                    ? QStringLiteral("Zahradní potřeby %1|Hnojiva").arg(i % 20)
                    : QStringLiteral("Heureka.cz | Dům a zahrada | Rostliny | Dřeviny %1").arg(i % 50);
            fProdukty.Pridej(id, QStringLiteral("Javor dlanitolistý %1").arg(i), kategorie);
            if (i % 5 == 0)
                fVlastnosti.ZapisVlastnosti(id, "CZ", "", i % 15 == 0 ? "ERWIAM" : "", tProduktPas(i % 3));
            fIds.append(id);
        }
    }
};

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

} // namespace
