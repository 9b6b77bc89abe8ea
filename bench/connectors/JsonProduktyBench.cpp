// A JSON catalogue of 50,000 products: reading the records, and filtering with sorting as the
// products grid does on every keystroke, against a bare parse and a bare collator sort.
#include "connectors/JsonEshopUtil.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

constexpr int kPocet = 50000;

class tKatalog : public tJsonProdukty {
public:
    tVysledekUlohy StahniProdukty(const tProtokolProc&) override { return {}; }
    void NactiProdukty(const tProtokolProc&) override {}
};

struct tData {
    std::string fText;
    nlohmann::json fKoren;
    tKatalog fKatalog;
    QStringList fNazvy;

    tData() {
        static const char* const rody[] = {"Abies", "Picea",    "Pinus",      "Thuja",
                                           "Acer",  "Čimišník", "Chaenomeles"};
        static const char* const druhy[] = {"concolor", "omorika", "mugo", "orientalis", "palmatum", "nigra"};
        static const char* const ceske[] = {"jedle", "smrk",     "borovice", "zerav",
                                            "javor", "čimišník", "kdouloň"};
        Nahoda::Inicializuj(1);
        nlohmann::json pole = nlohmann::json::array();
        for (int i = 1; i <= kPocet; ++i) {
            int r = Nahoda::Random(7);
            std::string druhe = std::string(rody[r]) + ' ' + druhy[Nahoda::Random(6)] + " '" +
                                std::to_string(Nahoda::Random(500)) + "'";
            pole.push_back(
                {{"id", i},
                 {"name", std::string(ceske[r]) + " " + std::to_string(i)},
                 {"secondName", druhe},
                 {"price", {{"value", Nahoda::Random(100000) / 100.0}}},
                 {"categories", {{{"names", {r < 4 ? "Jehličnaté dřeviny" : "Listnaté dřeviny"}}}}},
                 {"available", Nahoda::Random(10) > 0},
                 {"hidden", false}});
            fNazvy.append(QString::fromStdString(druhe));
        }
        fText = pole.dump(4);
        fKoren = std::move(pole);
        fKatalog.ReadDataFromJson(fKoren, true);
    }
};

tData& Data() {
    static tData data;
    return data;
}

// Baseline: the parse alone.
void BM_ZakladParse(benchmark::State& state) {
    const std::string& text = Data().fText;
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
}
BENCHMARK(BM_ZakladParse)->Unit(benchmark::kMillisecond);

// Parse and read into the catalogue (upper-cased search texts included).
void BM_NactiKatalog(benchmark::State& state) {
    const std::string& text = Data().fText;
    tKatalog k;
    for (auto _ : state)
        benchmark::DoNotOptimize(k.ReadDataFromJson(nlohmann::json::parse(text), true));
}
BENCHMARK(BM_NactiKatalog)->Unit(benchmark::kMillisecond);

// Baseline: the second names alone, sorted by the same collator.
void BM_ZakladRazeni(benchmark::State& state) {
    const QCollator& collator = Lokalizace::Collator();
    for (auto _ : state) {
        QStringList nazvy = Data().fNazvy;
        std::sort(nazvy.begin(), nazvy.end(),
                  [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
        benchmark::DoNotOptimize(nazvy.data());
    }
}
BENCHMARK(BM_ZakladRazeni)->Unit(benchmark::kMillisecond);

// One keystroke in the products filter: match, then sort the selection.
void BM_AplikujFiltr(benchmark::State& state) {
    static const char* const filtry[] = {"", "jedle", "PINUS MUGO", "#25000", "zzz"};
    const QString filtr = QString::fromUtf8(filtry[state.range(0)]);
    tKatalog& k = Data().fKatalog;
    tProduktyVybrane vyber;
    k.AplikujFiltr(QString(), &vyber); // the display order is worked out once per catalogue
    for (auto _ : state) {
        k.AplikujFiltr(filtr, &vyber);
        benchmark::DoNotOptimize(vyber.data());
    }
    state.SetLabel(filtr.toStdString() + " -> " + std::to_string(vyber.size()));
}
BENCHMARK(BM_AplikujFiltr)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace
