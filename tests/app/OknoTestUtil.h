#pragma once

// The real main window on a temporary app folder, with its own shop registry.

#include "app/Main.h"
#include "config/ConfigUtil.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

struct tOkno {
    tTestDir dir;
    tConfig config{dir.Cesta()};
    tRegistrovaneEshopy registr;
    std::unique_ptr<TMainForm> okno;

    explicit tOkno(const QByteArray& aIni = {}) {
        if (!aIni.isEmpty())
            dir.Zapis("Config.ini", aIni);
        config.NactiIniSoubor();
        config.NactiSirkySloupcuZIni();
        tConfig::NastavGlobalni(&config);
    }
    ~tOkno() {
        okno.reset();
        tConfig::NastavGlobalni(nullptr);
    }
    tOkno(const tOkno&) = delete;
    tOkno& operator=(const tOkno&) = delete;

    // Creates and shows the window (its creation step reads the app folder as it is now).
    TMainForm& Ukaz() {
        okno = std::make_unique<TMainForm>(config, registr);
        okno->show();
        QApplication::setActiveWindow(okno.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        return *okno;
    }
};
