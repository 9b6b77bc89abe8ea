/*
 * Runs a program as a separate process, waits for it to finish, and returns its exit code and both
 * outputs.
 */
#include "support/SpusteniProgramu.h"

#include <QProcess>
#include <gtest/gtest.h>

tBeh SpustProgram(const QString& aProgram, const QStringList& aArgumenty, const QProcessEnvironment& aEnv) {
    QProcess p;
    p.setProcessEnvironment(aEnv);
    p.start(aProgram, aArgumenty);
    tBeh b;
    // A timeout or crash fails the test, and the exit code stays -1.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << aProgram.toStdString() << " did not finish: " << aArgumenty.join(' ').toStdString();
        p.kill();
        p.waitForFinished();
        return b;
    }
    b.fKod = p.exitCode();
    b.fVystup = QString::fromUtf8(p.readAllStandardOutput());
    b.fChyby = QString::fromUtf8(p.readAllStandardError());
    return b;
}
