// Start-up of the real main window (offscreen) on a program folder whose local copy holds
// a 500,000-product feed: the settings, the window with its shop and stores, the first show
// with both grids filled and painted. The baseline of the same run is the same window on a
// folder whose feed holds no product.
#include "app/DM_Main.h"
#include "app/Main.h"
#include "bench/BenchUtil.h"
#include "bench/data/GeneratorDat.h"
#include "config/ConfigUtil.h"
#include "connectors/Registrace.h"
#include "shop/UNI.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

void BM_Start_HlavniOkno(benchmark::State& state) {
    const int pocet = state.range(0) ? Bench::Velikost(int(state.range(0))) : 0;
    const QString slozka = BenchData::SlozkaSFeedem(pocet); // generated before the clock runs
    static const bool registrovano = [] {
        RegistrujEshopy(RegistrovaneEshopy());
        TdmMain::Instance();
        return true;
    }();
    (void)registrovano;
    qsizetype radku = 0;
    for (auto _ : state) {
        auto config = std::make_unique<tConfig>(slozka);
        config->NactiIniSoubor();
        config->NactiSirkySloupcuZIni();
        tConfig::NastavGlobalni(config.get());
        auto okno = std::make_unique<TMainForm>(*config, RegistrovaneEshopy());
        okno->resize(1134, 553);
        okno->show();
        QApplication::processEvents(); // the first paint
        radku = okno->fProduktyVybrane.size();

        state.PauseTiming();
        okno.reset();
        tConfig::NastavGlobalni(nullptr);
        config.reset();
        state.ResumeTiming();
    }
    state.counters["produktu"] = double(radku);
}

} // namespace

BENCHMARK(BM_Start_HlavniOkno)->Arg(0)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
