#pragma once

// One of our programs run as a real process, its exit code and both outputs.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct tBeh {
    int fKod = -1;
    QString fVystup; // standard output
    QString fChyby;  // error output
};

// Waits up to two minutes; a program that does not end is killed and fails the test.
tBeh SpustProgram(const QString& aProgram, const QStringList& aArgumenty,
                  const QProcessEnvironment& aEnv = QProcessEnvironment::systemEnvironment());
