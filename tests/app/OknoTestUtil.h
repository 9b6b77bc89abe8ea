#pragma once

// A main window on a temporary app folder, and a way to act on a modal dialog from inside
// its exec().

#include "app/Main.h"
#include "app/SingleInstance.h"
#include "config/ConfigUtil.h"
#include "shop/UNI.h"
#include "support/StubEshop.h"
#include "support/TestUtil.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The main window on a temporary folder that holds Config.ini and Data.
struct tTestoveOkno {
    tTestDir dir;
    tConfig config{dir.Cesta()};
    tRegistrovaneEshopy registr;
    std::unique_ptr<TMainForm> okno;

    explicit tTestoveOkno(const QByteArray& aIni = {}) {
        if (!aIni.isEmpty())
            dir.Zapis("Config.ini", aIni);
        config.NactiIniSoubor();
        config.NactiSirkySloupcuZIni();
        tConfig::NastavGlobalni(&config);
    }
    ~tTestoveOkno() {
        okno.reset();
        tConfig::NastavGlobalni(nullptr);
    }
    TMainForm& Ukaz() {
        NastavJmenoZnacky({});
        NastavJmenoZnacky(JmenoZnackyAplikace() + QStringLiteral("-test-") +
                          QString::number(QCoreApplication::applicationPid()));
        okno = std::make_unique<TMainForm>(config, registr);
        okno->show();
        QApplication::setActiveWindow(okno.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(okno.get()));
        return *okno;
    }
};

using tOkno = tTestoveOkno;

// Runs aSpust, which opens a modal dialog, and aAkce on the first visible modal dialog of
// type T from inside its exec(); aAkce has to close it (one left open is cancelled and fails
// the test). Returns whether such a dialog opened.
template <class T>
bool PriOtevreni(const std::function<void()>& aSpust, const std::function<void(T&)>& aAkce) {
    bool otevreno = false;
    QTimer casovac;
    casovac.setInterval(10);
    QObject::connect(&casovac, &QTimer::timeout, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible())
            return;
        casovac.stop();
        otevreno = true;
        QPointer<T> hlidac(d);
        aAkce(*d);
        if (hlidac && hlidac->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            hlidac->reject();
        }
    });
    casovac.start();
    aSpust();
    return otevreno;
}

// A key pressed in a top-level window through the window system, where shortcuts are matched;
// the window is made active first, as the user's window would be.
inline void Stiskni(QWidget& aOkno, Qt::Key aKlavesa) {
    QApplication::setActiveWindow(&aOkno);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&aOkno));
    QTest::keyClick(aOkno.windowHandle(), aKlavesa);
}

// Waits until the window's download (run on a worker) has ended and its outcome was taken.
inline bool PockejNaStahovani(const TMainForm& aOkno, int aMs = 20000) {
    return QTest::qWaitFor([&] { return !aOkno.StahovaniBezi(); }, aMs);
}

// With FYTO_SNIMKY set to a folder, the widget is saved there as a PNG for looking at it.
inline void Snimek(QWidget& aOkno, const char* aNazev) {
    const QString slozka = qEnvironmentVariable("FYTO_SNIMKY");
    if (!slozka.isEmpty())
        aOkno.grab().save(slozka + u'/' + QLatin1String(aNazev) + QStringLiteral(".png"));
}
