// Test main for widget tests: offscreen unless a display was asked for, Czech rules pinned.
#include "core/Lokalizace.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    BezSystemovehoUlozisteHesel();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
