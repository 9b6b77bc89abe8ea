#include "app/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QWidget>

namespace {
const char* const kTridaOkna = "Fytolist-4A840186-5B0E-4E1F-8A61-94DB2C0AA73A";
const QByteArray kAktivuj = "aktivuj\n";
} // namespace

namespace {
QString& JineJmenoZnacky() {
    static QString jmeno;
    return jmeno;
}
} // namespace

void NastavJmenoZnacky(const QString& aJmeno) {
    JineJmenoZnacky() = aJmeno;
}

QString JmenoZnackyAplikace() {
    if (!JineJmenoZnacky().isEmpty())
        return JineJmenoZnacky();
    QString uzivatel = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    uzivatel.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QLatin1String(kTridaOkna) + QLatin1Char('-') + uzivatel;
}

bool NajdiOknoAplikace(const QString& aTridaOkna, bool aAktivovat) {
    if (aTridaOkna.isEmpty())
        return false;
    QLocalSocket s;
    s.connectToServer(aTridaOkna);
    if (!s.waitForConnected(1000))
        return false;
    if (aAktivovat) {
        s.write(kAktivuj);
        s.waitForBytesWritten(1000);
    }
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(500);
    return true;
}

bool JedinaInstance(bool aAktivovat) {
    return !NajdiOknoAplikace(JmenoZnackyAplikace(), aAktivovat);
}

tZnackaAplikace::tZnackaAplikace(QWidget* aOkno, const QString& aJmeno)
    : QObject(aOkno), fOkno(aOkno), fServer(new QLocalServer(this)) {
    fServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!fServer->listen(aJmeno)) {
        // A mark left behind by a crashed instance: nobody answered it (checked before the
        // window was made), so it can go.
        QLocalServer::removeServer(aJmeno);
        fServer->listen(aJmeno);
    }
    connect(fServer, &QLocalServer::newConnection, this, &tZnackaAplikace::Pripojeni);
}

bool tZnackaAplikace::Registrovana() const {
    return fServer->isListening();
}

void tZnackaAplikace::Pripojeni() {
    while (QLocalSocket* s = fServer->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (s->readAll().contains(kAktivuj.trimmed())) {
                // Front without restoring a minimized window.
                fOkno->raise();
                fOkno->activateWindow();
            }
        });
    }
}
