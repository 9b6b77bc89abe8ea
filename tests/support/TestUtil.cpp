/*
 * Holds the guard that keeps tests off the session bus, and tTestDir's file helpers; every name
 * those helpers take is resolved by Soubor relative to the temporary folder.
 */
#include "TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

void BezSystemovehoUlozisteHesel() {
    // A bus address naming a socket that does not exist makes every session-bus connection fail.
    if (!qEnvironmentVariableIsSet("FYTO_TEST_KLICENKA"))
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/fytolist-test-bus");
}

tTestDir::tTestDir() {
    if (!fDir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
}

void tTestDir::Zapis(const QString& aJmeno, const QByteArray& aData) const {
    QString cesta = Soubor(aJmeno);
    // Creates missing parent folders, so a name such as "a/b.txt" works.
    QDir().mkpath(QFileInfo(cesta).absolutePath());
    QFile f(cesta);
    if (!f.open(QIODevice::WriteOnly) || f.write(aData) != aData.size())
        throw std::runtime_error("cannot write " + cesta.toStdString());
}

QByteArray tTestDir::Precti(const QString& aJmeno) const {
    QFile f(Soubor(aJmeno));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + aJmeno.toStdString());
    return f.readAll();
}

bool tTestDir::Existuje(const QString& aJmeno) const {
    return QFileInfo::exists(Soubor(aJmeno));
}
