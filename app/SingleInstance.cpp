#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {
const char* const kTridaOkna = "Fytolist-4A840186-5B0E-4E1F-8A61-94DB2C0AA73A";
const QByteArray kAktivuj = "aktivuj\n";
// The running instance greets every caller with its process id.
const QByteArray kPid = "pid ";

// The process id of a greeting line ("pid 1234\n"); 0 when it is none.
qint64 PidZPozdravu(const QByteArray& aRadek) {
    if (!aRadek.startsWith(kPid))
        return 0;
    bool ok = false;
    const qint64 pid = aRadek.mid(kPid.size()).trimmed().toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}

// Windows lets only the process the user works in take the foreground; a window of another
// process asking for it merely flashes on the task bar. The second start is that process:
// it hands the right on to the running instance before asking it to come to the front.
void PovolPopredi(qint64 aPid) {
#ifdef Q_OS_WIN
    if (aPid > 0)
        AllowSetForegroundWindow(DWORD(aPid));
#else
    Q_UNUSED(aPid);
#endif
}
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

bool NajdiOknoAplikace(const QString& aTridaOkna, bool aAktivovat, qint64* aPid) {
    if (aPid)
        *aPid = 0;
    if (aTridaOkna.isEmpty())
        return false;
    QLocalSocket s;
    s.connectToServer(aTridaOkna);
    if (!s.waitForConnected(1000))
        return false;
    if (aAktivovat || aPid) {
        // An instance of an older version says nothing: then its id stays unknown.
        const QDeadlineTimer konec(1000);
        while (!s.canReadLine() && !konec.hasExpired() && s.waitForReadyRead(int(konec.remainingTime()))) {
        }
        const qint64 pid = s.canReadLine() ? PidZPozdravu(s.readLine()) : 0;
        if (aPid)
            *aPid = pid;
        if (aAktivovat)
            PovolPopredi(pid);
    }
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
        s->write(kPid + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        connect(s, &QLocalSocket::readyRead, this, [this, s] {
            if (s->readAll().contains(kAktivuj.trimmed())) {
                // Front without restoring a minimized window.
                fOkno->raise();
                fOkno->activateWindow();
            }
        });
    }
}
