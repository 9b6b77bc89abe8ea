// Sorting the orders grid: 10,000 orders by each kind of key, against a bare collator
// sort of the same names and against collating inside every comparison.
#include "bench/BenchUtil.h"
#include "core/Hodiny.h"
#include "core/Lokalizace.h"
#include "shop/ObjednavkyVybrane.h"
#include "support/StubEshop.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Ten thousand orders, numbered 1 to 10,000 and each appended to fIds.
constexpr int kPocet = 10000;

struct tData {
    tStubObjednavky fObjednavky;
    QList<std::int32_t> fIds; // shuffled
    QStringList fJmena;

    tData() {
        static const char* const jmena[] = {"Jan", "Petr", "Marie", "Jana", "Eva", "Tomáš", "Jiří", "Hana"};
        static const char* const prijmeni[] = {"Novák",  "Svoboda", "Dvořák", "Černý",   "Procházková",
                                               "Kučera", "Veselý",  "Horák",  "Chalupa", "Němec"};
        static const char* const mesta[] = {"Praha", "Brno", "České Budějovice", "Liberec", "Ústí nad Labem"};
        // Starts the shared generator from the fixed value 1, so the generated orders and the
        // shuffle come out the same in every run.
        Nahoda::Inicializuj(1);
        for (int i = 1; i <= kPocet; ++i) {
            // The arguments 8 and 10 match the table sizes, as 5 does for the towns below.
            QString jmeno = QString::fromUtf8(jmena[Nahoda::Random(8)]) + ' ' +
                            QString::fromUtf8(prijmeni[Nahoda::Random(10)]);
            // When Random(3) gives 0 the name is upper-cased, so the collator also compares names
            // that differ only in case.
            if (Nahoda::Random(3) == 0)
                jmeno = jmeno.toUpper();
            tStubObjednavka& o = fObjednavky.Pridej(i, jmeno);
            o.fMesto = QString::fromUtf8(mesta[Nahoda::Random(5)]);
            // Random(700) = 23 and Random(100) = 5 give "123 05": a three-digit part from 100 to
            // 799 and a zero-padded two-digit part.
            o.fPsc = QStringLiteral("%1 %2")
                         .arg(100 + Nahoda::Random(700))
                         .arg(Nahoda::Random(100), 2, 10, QChar('0'));
            // A whole day offset from 0 to 399 plus a fraction in thousandths, so creation times
            // also differ within a day.
            o.fVytvoreno = tDateTime(45000 + Nahoda::Random(400) + Nahoda::Random(1000) / 1000.0);
            fIds.append(i);
            fJmena.append(jmeno);
        }
        // Shuffled so no sort starts from orders already in id order.
        std::shuffle(fIds.begin(), fIds.end(), Nahoda::Generator());
    }
};

tData& Data() {
    static tData data;
    return data;
}

void BM_SeradObjednavky(benchmark::State& state) {
    tData& d = Data();
    tObjednavkyVybrane vyber;
    // The sort key comes from the benchmark argument and is set once, outside the timed loop.
    vyber.NastavNoveRazeni(tObjednavkyRazeni(state.range(0)));
    for (auto _ : state) {
        // Refilled each iteration, so every sort starts from the same shuffled order rather than
        // from the previous result.
        vyber.clear();
        vyber.append(d.fIds);
        vyber.SeradObjednavky(&d.fObjednavky);
        benchmark::DoNotOptimize(vyber.data());
    }
}
BENCHMARK(BM_SeradObjednavky)
    ->Arg(orId)
    ->Arg(orJmeno)
    ->Arg(orPsc)
    ->Arg(orVytvoreno)
    ->Unit(benchmark::kMillisecond);

// Baseline: the names alone, sorted by the same collator.
void BM_ZakladRazeniJmen(benchmark::State& state) {
    Bench::SeradJmenaCollatorem(state, Data().fJmena);
}
BENCHMARK(BM_ZakladRazeniJmen)->Unit(benchmark::kMillisecond);

// The straightforward form: fetch both orders and their names in every comparison.
void BM_RazeniBezPredpocitanychKlicu(benchmark::State& state) {
    tData& d = Data();
    for (auto _ : state) {
        QList<std::int32_t> ids = d.fIds;
        // Both orders are looked up and collated in every comparison. A positive collation result
        // puts the first order ahead, which sorts names descending; equal names put the higher id
        // first.
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            IObjednavka* oa = d.fObjednavky.DejObjednavkaIface(a);
            IObjednavka* ob = d.fObjednavky.DejObjednavkaIface(b);
            int r = Lokalizace::PorovnejText(oa->DejJmenoOdberatele(), ob->DejJmenoOdberatele());
            return r != 0 ? r > 0 : oa->DejIdObjednavky() > ob->DejIdObjednavky();
        });
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_RazeniBezPredpocitanychKlicu)->Unit(benchmark::kMillisecond);

} // namespace
