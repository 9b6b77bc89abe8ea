/*
 * Runs the built program as two separate offscreen processes. The second start must end on its own
 * with exit code 0 while the first keeps running. Once the first is killed, the single-instance
 * check passes again for the next start.
 */
#include "app/SingleInstance.h"

#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(JedinaInstance, SecondStartHandsOverAndEnds) {
    ASSERT_FALSE(NajdiOknoAplikace(QString(), true));
    ASSERT_TRUE(JedinaInstance(false)) << "another Fytolist of this user is running";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess prvni;
    prvni.setProcessEnvironment(env);
    prvni.start(FYTOLIST_EXE, {});
    ASSERT_TRUE(prvni.waitForStarted(10000));
    bool bezi = false;
    // Polls every 50 ms, up to 600 times (30 s), and stops early if the first process exits. bezi
    // turns true once the check reports another running instance.
    for (int i = 0; i < 600 && !bezi && prvni.state() == QProcess::Running; ++i) {
        QTest::qWait(50);
        bezi = !JedinaInstance(false);
    }
    ASSERT_TRUE(bezi) << "the first instance never registered its mark: "
                      << prvni.readAllStandardError().toStdString();

    QProcess druhy;
    druhy.setProcessEnvironment(env);
    druhy.start(FYTOLIST_EXE, {});
    EXPECT_TRUE(druhy.waitForFinished(30000));
    EXPECT_EQ(druhy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(druhy.exitCode(), 0);
    EXPECT_EQ(prvni.state(), QProcess::Running);

    prvni.kill();
    prvni.waitForFinished(5000);
    // The mark left by a killed instance does not block the next start.
    EXPECT_TRUE(JedinaInstance(false));
}

} // namespace
