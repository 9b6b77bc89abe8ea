// Benchmark main: a QCoreApplication and Czech regional rules pinned.
#include "core/Lokalizace.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
