// Test main for core code that paints or measures text (QtGui without widgets):
// a QGuiApplication, offscreen unless a display was asked for, Czech rules pinned.
#include "core/Lokalizace.h"
#include "support/TestUtil.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    BezSystemovehoUlozisteHesel();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    Lokalizace::NastavLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
