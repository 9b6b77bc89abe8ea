// Test main for core code: a QCoreApplication and Czech regional rules pinned.
#include "core/Lokalizace.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    BezSystemovehoUlozisteHesel();
    QCoreApplication app(argc, argv);
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
