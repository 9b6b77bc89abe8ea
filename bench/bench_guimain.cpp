// Benchmark main for painting and windows: a QApplication (offscreen unless a platform is
// chosen), Czech regional rules pinned (BenchUtil.h).
#include "bench/BenchUtil.h"

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return Bench::Spust(argc, argv);
}
