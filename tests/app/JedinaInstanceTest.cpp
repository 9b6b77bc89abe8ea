#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The second start learns the running instance's process id before it asks it to the front:
// on Windows that id is what the foreground is handed on to.
TEST(JedinaInstance, RunningInstanceTellsItsProcessIdAndIsAskedToTheFront) {
    const QString jmeno =
        JmenoZnackyAplikace() + QStringLiteral("-pid-") + QString::number(QCoreApplication::applicationPid());
    QWidget okno;
    okno.show();
    tZnackaAplikace znacka(&okno, jmeno);
    ASSERT_TRUE(znacka.Registrovana());

    // The caller blocks as a second process would; the instance answers from this event loop.
    struct tDotaz {
        bool fNalezena = false;
        qint64 fPid = -1;
    };
    for (bool aktivovat : {false, true}) {
        tDotaz dotaz;
        std::atomic<bool> hotovo{false};
        std::thread druhy([&] {
            dotaz.fNalezena = NajdiOknoAplikace(jmeno, aktivovat, &dotaz.fPid);
            hotovo = true;
        });
        for (int i = 0; i < 500 && !hotovo; ++i)
            QTest::qWait(10);
        druhy.join();
        EXPECT_TRUE(dotaz.fNalezena) << aktivovat;
        EXPECT_EQ(dotaz.fPid, QCoreApplication::applicationPid()) << aktivovat;
    }

    // Nobody under another name: not found, no id.
    qint64 pid = -1;
    EXPECT_FALSE(NajdiOknoAplikace(jmeno + QStringLiteral("-nikdo"), true, &pid));
    EXPECT_EQ(pid, 0);
    EXPECT_FALSE(NajdiOknoAplikace(QString(), true, &pid));
}

} // namespace
