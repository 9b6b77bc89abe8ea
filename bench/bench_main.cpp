// Benchmark main: a QCoreApplication, Czech regional rules pinned (BenchUtil.h).
#include "bench/BenchUtil.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return Bench::Spust(argc, argv);
}
