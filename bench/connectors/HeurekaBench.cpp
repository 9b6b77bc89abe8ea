// The Heureka feed at real size (50,000 and 500,000 products): loading the local copy as
// the program does, its peak memory, and typing into the products filter with and without
// the passport filter. Each against a baseline of the same run: a bare pugixml parse of the
// same file, and a bare case-folded substring scan over the same names.
#include "bench/BenchUtil.h"
#include "bench/data/GeneratorDat.h"
#include "config/ConfigUtil.h"
#include "connectors/HeurekaUtil.h"
#include "passport/PasyUtil.h"
#include "passport/VyberProduktu.h"

#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// The program's settings pointed at a generated program folder for as long as it lives.
class tSlozkaFeedu {
public:
    explicit tSlozkaFeedu(int aPocet) : fConfig(BenchData::SlozkaSFeedem(aPocet)) {
        fPredchozi = tConfig::MaGlobalni() ? &tConfig::Globalni() : nullptr;
        tConfig::NastavGlobalni(&fConfig);
    }
    ~tSlozkaFeedu() { tConfig::NastavGlobalni(fPredchozi); }
    QString Soubor() const { return fConfig.DataDir + QStringLiteral("Produkty.xml"); }

private:
    tConfig fConfig;
    tConfig* fPredchozi = nullptr;
};

// The products grid's data of one feed size, loaded once and kept for the filter measures.
struct tKatalog {
    explicit tKatalog(int aPocet) : fSlozka(aPocet), fProdukty(BenchData::ParametrLatinskyNazev()) {
        fProdukty.NactiProdukty({});
        tProduktyVybrane vse;
        fProdukty.AplikujFiltr(QString(), &vse);
        fVlastnosti = BenchData::VytvorVlastnosti(vse);
        fIdy = vse;
        fKategorie = BenchData::VytvorKategorieBezPasu();
        // The baseline's texts: full name and scientific name of every product, case-folded once.
        fNazvy.reserve(size_t(vse.size()));
        for (const QString& id : std::as_const(vse)) {
            const tHeurekaProdukt* p = fProdukty.Produkt(id);
            fNazvy.push_back((p->fProduct + u' ' + p->fLatinskyNazev).toCaseFolded());
        }
    }
    tSlozkaFeedu fSlozka;
    tHeurekaProdukty fProdukty;
    tProduktyVlastnosti fVlastnosti;
    tKategorie fKategorie;
    std::vector<QString> fNazvy;
    tProduktyVybrane fIdy;
};

tKatalog& Katalog(int aPocet) {
    static std::map<int, std::unique_ptr<tKatalog>> katalogy;
    auto& k = katalogy[aPocet];
    if (!k) {
        katalogy.clear(); // one big catalogue in memory at a time
        katalogy[aPocet] = std::make_unique<tKatalog>(aPocet);
        return *katalogy[aPocet];
    }
    return *k;
}

double MB(qint64 aBajty) {
    return double(aBajty) / 1e6;
}

// --- loading ---------------------------------------------------------------------------------

// pugixml with its own memory functions (the program gives it others, see XmlUtil2.cpp), for
// as long as it lives: the baseline is pugixml as it comes.
class tPugixmlSamotne {
public:
    tPugixmlSamotne()
        : fAlokuj(pugi::get_memory_allocation_function()), fUvolni(pugi::get_memory_deallocation_function()) {
        pugi::set_memory_management_functions([](size_t n) { return std::malloc(n); },
                                              [](void* p) { std::free(p); });
    }
    ~tPugixmlSamotne() { pugi::set_memory_management_functions(fAlokuj, fUvolni); }

private:
    pugi::allocation_function fAlokuj;
    pugi::deallocation_function fUvolni;
};

// Baseline: the file parsed by pugixml alone, as its own load_file does it.
void BM_Feed_ZakladParse(benchmark::State& state) {
    const int pocet = Bench::Velikost(int(state.range(0)));
    const QByteArray soubor = BenchData::SouborFeedu(pocet).toLocal8Bit();
    tPugixmlSamotne pugixml;
    for (auto _ : state) {
        auto dokument = std::make_unique<pugi::xml_document>();
        if (!dokument->load_file(soubor.constData()))
            state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(dokument->first_child());
        state.PauseTiming(); // freeing it is not part of loading
        dokument.reset();
        state.ResumeTiming();
    }
    state.counters["soubor_MB"] = MB(QFileInfo(QString::fromLocal8Bit(soubor)).size());
    state.counters["produktu"] = pocet;
}

// The program's load of the local copy, end to end: reading the file, parsing, the products,
// the display order and the search texts. The catalogue is a new one each time, as at start;
// a reload would first free the old one.
void BM_Feed_NactiProdukty(benchmark::State& state) {
    const int pocet = Bench::Velikost(int(state.range(0)));
    tSlozkaFeedu slozka(pocet);
    qsizetype nacteno = 0;
    for (auto _ : state) {
        auto katalog = std::make_unique<tHeurekaProdukty>(BenchData::ParametrLatinskyNazev());
        katalog->NactiProdukty({});
        nacteno = katalog->Pocet();
        state.PauseTiming();
        katalog.reset();
        state.ResumeTiming();
    }
    if (nacteno != pocet)
        state.SkipWithError("wrong product count");
    state.counters["soubor_MB"] = MB(QFileInfo(slozka.Soubor()).size());
    state.counters["produktu"] = pocet;
}

// Peak and kept resident memory of a fresh process that loads the feed (or only parses it),
// against the file size.
void BM_Feed_Pamet(benchmark::State& state, const char* aPrace) {
    const int pocet = Bench::Velikost(int(state.range(0)));
    const QString soubor = BenchData::SouborFeedu(pocet); // generated before the child starts
    Bench::tPametDitete pamet;
    for (auto _ : state)
        pamet = Bench::ZmerVDiteti(QString::fromLatin1(aPrace), {QString::number(pocet)});
    const qint64 velikost = QFileInfo(soubor).size();
    state.counters["soubor_MB"] = MB(velikost);
    state.counters["spicka_MB"] = MB(pamet.fSpicka);
    state.counters["ponechano_MB"] = MB(pamet.fPonechano);
    state.counters["spicka_ku_souboru"] = double(pamet.fSpicka) / double(velikost);
}

const bool kDeti =
    Bench::RegistrujDite(QStringLiteral("nacti"),
                         [](const QStringList& a) {
                             tSlozkaFeedu slozka(a.value(0).toInt());
                             tHeurekaProdukty katalog(BenchData::ParametrLatinskyNazev());
                             katalog.NactiProdukty({});
                             Bench::OhlasPamet();
                             return katalog.Pocet() > 0 ? 0 : 1;
                         }) &&
    Bench::RegistrujDite(QStringLiteral("parse"), [](const QStringList& a) {
        tPugixmlSamotne pugixml;
        pugi::xml_document dokument;
        bool ok = dokument.load_file(BenchData::SouborFeedu(a.value(0).toInt()).toLocal8Bit().constData());
        Bench::OhlasPamet();
        return ok ? 0 : 1;
    });

// --- the products filter ---------------------------------------------------------------------

// Typing "abies" letter by letter and deleting it again.
const char* const kKlavesy[] = {"a", "ab", "abi", "abie", "abies", "abie", "abi", "ab", "a", ""};
constexpr int kPocetKlaves = int(std::size(kKlavesy));

// Per keystroke the fastest of all rounds; the slowest of those is what a user feels.
struct tCasyKlaves {
    double fNejlepsi[kPocetKlaves];
    tCasyKlaves() { std::fill(std::begin(fNejlepsi), std::end(fNejlepsi), 1e300); }
    template <class F> void Zmer(int aKlavesa, F&& aPrace) {
        const auto od = std::chrono::steady_clock::now();
        aPrace();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - od).count();
        fNejlepsi[aKlavesa] = std::min(fNejlepsi[aKlavesa], ms);
    }
    void Zapis(benchmark::State& state) const {
        if (qEnvironmentVariableIsSet("FYTO_KLAVESY"))
            for (int i = 0; i < kPocetKlaves; ++i)
                std::fprintf(stderr, "  '%s' %.2f ms\n", kKlavesy[i], fNejlepsi[i]);
        state.counters["nejhorsi_klavesa_ms"] = *std::max_element(std::begin(fNejlepsi), std::end(fNejlepsi));
        state.counters["prvni_klavesa_ms"] = fNejlepsi[0];
    }
};

// One keystroke as the main window filters (VyberProdukty): the catalogue's filter, and
// with the check box not in its third state the passport decision of the listed products.
// Before each round one product's passport record changes, as after an edit in the properties
// dialog, so the first keystroke of a round also pays for deciding anew.
void BM_Filtr_Klavesy(benchmark::State& state) {
    const int pocet = Bench::Velikost(int(state.range(0)));
    // Checked: the products that need a passport.
    const tFiltrPasu filtrPasu = state.range(1) ? tFiltrPasu::VyzadujePas : tFiltrPasu::Vse;
    tKatalog& k = Katalog(pocet);
    tProduktyVybrane vyber;
    tCasyKlaves casy;
    qsizetype nalezeno = 0;
    int kolo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString upraveny = k.fIdy[(kolo++ * 7919) % k.fIdy.size()];
        k.fVlastnosti.ZapisVlastnosti(upraveny, "CZ", "", "", kolo % 2 ? ppAno : ppNe);
        state.ResumeTiming();
        for (int i = 0; i < kPocetKlaves; ++i) {
            casy.Zmer(i, [&] {
                VyberProdukty(&k.fProdukty, QString::fromUtf8(kKlavesy[i]), filtrPasu, k.fVlastnosti,
                              k.fKategorie, vyber);
            });
            if (i == 0)
                nalezeno = vyber.size();
        }
        benchmark::DoNotOptimize(vyber.data());
    }
    casy.Zapis(state);
    state.counters["klaves"] = kPocetKlaves;
    state.counters["po_a"] = double(nalezeno);
}

// Baseline: the same keystrokes as a plain scan of the case-folded names for the case-folded text.
void BM_Filtr_ZakladSken(benchmark::State& state) {
    const int pocet = Bench::Velikost(int(state.range(0)));
    tKatalog& k = Katalog(pocet);
    std::vector<int> shody;
    tCasyKlaves casy;
    for (auto _ : state) {
        for (int i = 0; i < kPocetKlaves; ++i) {
            casy.Zmer(i, [&] {
                const QString text = QString::fromUtf8(kKlavesy[i]).toCaseFolded();
                shody.clear();
                for (size_t j = 0; j < k.fNazvy.size(); ++j)
                    if (k.fNazvy[j].contains(text))
                        shody.push_back(int(j));
            });
        }
        benchmark::DoNotOptimize(shody.data());
    }
    casy.Zapis(state);
    state.counters["klaves"] = kPocetKlaves;
}

void Velikosti(benchmark::internal::Benchmark* b) {
    b->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Feed_ZakladParse)->Apply(Velikosti);
BENCHMARK(BM_Feed_NactiProdukty)->Apply(Velikosti);
BENCHMARK_CAPTURE(BM_Feed_Pamet, zaklad_parse, "parse")->Apply(Velikosti)->Iterations(1);
BENCHMARK_CAPTURE(BM_Feed_Pamet, nacti_produkty, "nacti")->Apply(Velikosti)->Iterations(1);
BENCHMARK(BM_Filtr_ZakladSken)->Apply(Velikosti);
BENCHMARK(BM_Filtr_Klavesy)
    ->ArgsProduct({{50000, 500000}, {0, 1}})
    ->ArgNames({"", "pas"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
