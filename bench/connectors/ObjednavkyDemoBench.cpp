// The orders grid over 10,000 orders invented by the demo shop: typing into the orders
// filter and clicking a column caption to sort anew, each step as the main window runs it
// (filter, then sort by the current key). A baseline of the same run: the customers' names
// alone sorted by the same collator.
#include "bench/BenchUtil.h"
#include "config/ConfigUtil.h"
#include "connectors/DemoEshopUtil.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "shop/ObjednavkyVybrane.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

struct tData {
    QTemporaryDir fSlozka;
    tConfig fConfig{fSlozka.path()};
    tDemoEshopObjednavky fObjednavky;
    QStringList fJmena;

    tData() {
        QDir().mkpath(fConfig.DataDir);
        tConfig::NastavGlobalni(&fConfig);
        Hodiny::NastavZdroj([] { return QDateTime(QDate(2025, 4, 1), QTime(10, 0)); });
        Nahoda::Inicializuj(1);
        static_cast<void>(tDemoEshopProdukty().StahniProdukty({})); // the catalogue the orders draw their lines from
        fObjednavky.Demo_VymysliData(Bench::Velikost(10000));
        Hodiny::NastavZdroj({});
        tConfig::NastavGlobalni(nullptr);
        for (const auto& o : fObjednavky.Objednavky())
            fJmena.append(o->DejJmenoOdberatele());
    }
};

tData& Data() {
    static tData data;
    return data;
}

double Ms(std::chrono::steady_clock::time_point aOd) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - aOd).count();
}

// Typing a surname into the orders filter and deleting it, with the grid sorted by a column.
void BM_Objednavky_Filtr(benchmark::State& state) {
    static const char* const klavesy[] = {"n", "no", "nov", "nová", "nov", "no", "n", ""};
    tData& d = Data();
    tObjednavkyVybrane vyber;
    vyber.NastavNoveRazeni(tObjednavkyRazeni(state.range(0)));
    double nejhorsi = 0;
    for (auto _ : state) {
        double kolo = 0;
        for (const char* k : klavesy) {
            const auto od = std::chrono::steady_clock::now();
            d.fObjednavky.AplikujFiltr(QString::fromUtf8(k), &vyber);
            kolo = std::max(kolo, Ms(od));
        }
        nejhorsi = nejhorsi == 0 ? kolo : std::min(nejhorsi, kolo);
        benchmark::DoNotOptimize(vyber.data());
    }
    state.counters["nejhorsi_klavesa_ms"] = nejhorsi;
    state.counters["klaves"] = double(std::size(klavesy));
    state.counters["objednavek"] = d.fObjednavky.Pocet();
}

// A click on a column caption: the new key, then the whole list filtered and sorted anew.
void BM_Objednavky_Razeni(benchmark::State& state) {
    tData& d = Data();
    tObjednavkyVybrane vyber;
    const auto razeni = tObjednavkyRazeni(state.range(0));
    for (auto _ : state) {
        vyber.NastavNoveRazeni(razeni);
        d.fObjednavky.AplikujFiltr(QString(), &vyber);
        benchmark::DoNotOptimize(vyber.data());
    }
    state.counters["objednavek"] = double(vyber.size());
}

// Baseline: the customers' names alone, sorted by the same collator.
void BM_Objednavky_ZakladRazeni(benchmark::State& state) {
    Bench::SeradJmenaCollatorem(state, Data().fJmena);
}

} // namespace

BENCHMARK(BM_Objednavky_ZakladRazeni)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Objednavky_Razeni)
    ->Arg(orId)
    ->Arg(orJmeno)
    ->Arg(orMesto)
    ->Arg(orEmail)
    ->Arg(orVytvoreno)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Objednavky_Filtr)->Arg(orId)->Arg(orJmeno)->Unit(benchmark::kMillisecond);
