/*
 * Runs a private cupsd from configuration files it writes into a temporary folder, and drives it
 * with the CUPS command-line clients. Spolecny creates the single instance on first call, and its
 * constructor runs Spust. Spust builds the folder tree, links the system's CUPS programs, writes
 * the capturing backend and both configuration files, starts cupsd and waits for its socket.
 * PridejFrontu makes queues whose device URI names a folder under "vystup", where the backend
 * leaves each job. Ulohy polls that folder and lpstat until the jobs are done, and OdeberFronty
 * undoes every PridejFrontu. Start failures are never thrown; they land in fChyba.
 */
#include "support/TestCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/prctl.h>

namespace {

// ProcNelze checks these paths, plus the pdftopdf filter, before any server is attempted.
const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kPpd = QStringLiteral("/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd");
const QString kCupsLib = QStringLiteral("/usr/lib/cups");
// Serves as both the backend's file name under sb/backend and the URI scheme of every test queue;
// the script strips "fytotest:" from DEVICE_URI to get the capture folder.
const QString kBackend = QStringLiteral("fytotest");

// Lists the device without arguments; with a job, keeps its data (file argument 6 or the standard
// input) under the folder named by the device URI, renamed into place once complete.
const char* const kSkriptBackendu = R"(#!/bin/sh
if [ $# -eq 0 ]; then echo 'direct fytotest "Unknown" "Fytolist test capture"'; exit 0; fi
dir="${DEVICE_URI#fytotest:}"
out="$dir/job-$1"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi || exit 1
mv "$out.part" "$out.bin"
)";

// Returns false unless every byte was written. Permissions are set only when some are passed, so
// the default empty set leaves the file as it was created.
bool Zapis(const QString& aCesta, const QByteArray& aData, QFile::Permissions aPrava = {}) {
    QFile f(aCesta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(aData) != aData.size())
        return false;
    f.close();
    return !aPrava || f.setPermissions(aPrava);
}

// Keeps the bytes from the first "%PDF" to the end of the last "%%EOF", which is 5 bytes long. For
// example, with "%PDF" at offset 2 and the last "%%EOF" at offset 40, it returns 43 bytes starting
// at offset 2, dropping both the wrapping before and anything after. It returns empty when either
// marker is missing or the end precedes the start.
QByteArray VyjmiPdf(const QByteArray& aData) {
    const qsizetype od = aData.indexOf("%PDF");
    const qsizetype konec = aData.lastIndexOf("%%EOF");
    if (od < 0 || konec < od)
        return {};
    return aData.mid(od, konec + 5 - od);
}

} // namespace

// Returns the message for the first missing path only, or empty when all three exist.
QString tTestCups::ProcNelze() {
    for (const QString& f : {kCupsd, kPpd, kCupsLib + QStringLiteral("/filter/pdftopdf")})
        if (!QFileInfo::exists(f))
            return QStringLiteral(
                       "CUPS is not installed here (%1 is missing); scripts/install-deps installs cups, "
                       "cups-filters and printer-driver-cups-pdf")
                .arg(f);
    return {};
}

// A function-local static, built on the first call and destroyed at process exit. Callers must
// check Chyba(), because the constructor never throws.
tTestCups& tTestCups::Spolecny() {
    static tTestCups server;
    return server;
}

tTestCups::tTestCups() {
    Spust();
}

tTestCups::~tTestCups() {
    // Asks cupsd to stop with SIGTERM and allows 10 s before killing it.
    if (fCupsd.state() != QProcess::NotRunning) {
        fCupsd.terminate();
        if (!fCupsd.waitForFinished(10000)) {
            fCupsd.kill();
            fCupsd.waitForFinished(5000);
        }
    }
}

void tTestCups::Spust() {
    // QTemporaryDir deletes the whole tree when fDir is destroyed. fCesta keeps a trailing '/' so
    // file names are appended directly.
    fDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/fytocups-XXXXXX"));
    fCesta = fDir->path() + '/';
    fSocket = fCesta + QStringLiteral("cups.sock");
    // Filters run as the lp user: they must reach the programs and the spool through this folder.
    QFile::setPermissions(fDir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    QDir koren(fCesta);
    // "sb" is the ServerBin named in cups-files.conf, and its backend folder is real so the test
    // backend can live there. "vystup" holds one capture folder per queue.
    for (const char* d : {"spool", "tmp", "cache", "state", "log", "sb/backend", "ppd", "vystup"})
        koren.mkpath(QString::fromLatin1(d));
    // The remaining ServerBin subfolders are symbolic links to the system's, so the private daemon
    // runs the installed filters and helpers.
    for (const char* d : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
        QFile::link(kCupsLib + '/' + QLatin1String(d), fCesta + QStringLiteral("sb/") + QLatin1String(d));
    const QByteArray cesta = fCesta.toUtf8();
    // The && chain stops at the first failed write. The backend script is executable only by the
    // owner.
    const bool ok =
        Zapis(fCesta + QStringLiteral("sb/backend/") + kBackend, kSkriptBackendu,
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
        Zapis(fCesta + QStringLiteral("cupsd.conf"),
              "Listen " + fSocket.toUtf8() +
                  "\nBrowsing No\nDefaultAuthType None\nLogLevel info\nMaxJobs 0\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n") &&
        Zapis(fCesta + QStringLiteral("cups-files.conf"),
              "ServerRoot " + cesta + "\nRequestRoot " + cesta + "spool\nTempDir " + cesta +
                  "tmp\nCacheDir " + cesta + "cache\nStateDir " + cesta + "state\nServerBin " + cesta +
                  "sb\nAccessLog " + cesta + "log/access_log\nErrorLog " + cesta + "log/error_log\nPageLog " +
                  cesta + "log/page_log\n");
    if (!ok) {
        fChyba = QStringLiteral("cannot write the server's files into ") + fCesta;
        return;
    }
    // cupsd's own output goes straight to the test's output.
    fCupsd.setProcessChannelMode(QProcess::ForwardedChannels);
    // The server ends with the test process, however that ends.
    fCupsd.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground so QProcess tracks the real daemon. -c and -s name the two
    // files written above.
    fCupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), fCesta + QStringLiteral("cupsd.conf"),
                          QStringLiteral("-s"), fCesta + QStringLiteral("cups-files.conf")});
    if (!fCupsd.waitForStarted(10000)) {
        fChyba = QStringLiteral("cupsd did not start: ") + fCupsd.errorString();
        return;
    }
    // Set before the wait so that libcups in this process, and any child started later, reaches
    // this server rather than the system's.
    qputenv("CUPS_SERVER", fSocket.toUtf8());
    const QDeadlineTimer limit(30000);
    // Polls every 20 ms until the socket file appears, cupsd exits, or 30 s pass.
    while (!QFileInfo::exists(fSocket) && fCupsd.state() == QProcess::Running && !limit.hasExpired())
        QThread::msleep(20);
    if (!QFileInfo::exists(fSocket))
        fChyba = QStringLiteral("cupsd is not listening on ") + fSocket + QStringLiteral("\n") + Log();
}

// Returns empty when the error log cannot be opened, for example before cupsd has written it.
QString tTestCups::Log() const {
    QFile f(fCesta + QStringLiteral("log/error_log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Waits up to 30 s. A timeout, crash or nonzero exit records a non-fatal test failure and returns
// an empty string, so the caller carries on.
QString tTestCups::Klient(const QString& aProgram, const QStringList& aArgumenty) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), fSocket);
    p.setProcessEnvironment(env);
    p.start(aProgram, aArgumenty);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << aProgram.toStdString() << " " << aArgumenty.join(' ').toStdString()
                      << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// For example, the name "A" gets the capture folder <temp>/vystup/A and the device URI
// "fytotest:<temp>/vystup/A". The folder exists before the first job arrives.
void tTestCups::PridejFrontu(const QString& aNazev, bool aVychozi) {
    const QString vystup = fCesta + QStringLiteral("vystup/") + aNazev;
    QDir().mkpath(vystup);
    Klient(QStringLiteral("lpadmin"),
           {QStringLiteral("-p"), aNazev, QStringLiteral("-E"), QStringLiteral("-v"), kBackend + ':' + vystup,
            QStringLiteral("-P"), kPpd, QStringLiteral("-o"), QStringLiteral("print-scaling-default=fit"),
            QStringLiteral("-o"), QStringLiteral("number-up-default=2")});
    // Making the queue the default takes a separate lpadmin call after the queue exists.
    if (aVychozi)
        Klient(QStringLiteral("lpadmin"), {QStringLiteral("-d"), aNazev});
    // Recorded even if lpadmin failed, so OdeberFronty still tries to clean it up.
    fFronty << aNazev;
}

void tTestCups::OdeberFronty() {
    for (const QString& f : std::as_const(fFronty)) {
        // Purges the queue's jobs before the queue itself is deleted.
        Klient(QStringLiteral("cancel"), {QStringLiteral("-a"), QStringLiteral("-x"), f});
        Klient(QStringLiteral("lpadmin"), {QStringLiteral("-x"), f});
        QDir(fCesta + QStringLiteral("vystup/") + f).removeRecursively();
    }
    fFronty.clear();
}

// Each round lists the finished job files; a part file still being written does not match
// "job-*.bin".
QList<QByteArray> tTestCups::Ulohy(const QString& aFronta, int aPocet, int aMs) {
    const QDir slozka(fCesta + QStringLiteral("vystup/") + aFronta);
    const QDeadlineTimer limit(aMs);
    QStringList soubory;
    for (;;) {
        soubory = slozka.entryList({QStringLiteral("job-*.bin")}, QDir::Files);
        // lpstat is run only once enough files exist. Its empty output means no job of the queue
        // is still pending.
        if (soubory.size() >= aPocet &&
            Klient(QStringLiteral("lpstat"), {QStringLiteral("-o"), aFronta}).trimmed().isEmpty())
            break;
        // On timeout the test fails with the log tail, and whatever files exist are still
        // returned.
        if (limit.hasExpired()) {
            ADD_FAILURE() << "queue " << aFronta.toStdString() << ": " << soubory.size() << " of " << aPocet
                          << " jobs after " << aMs << " ms\n"
                          << Log().right(4000).toStdString();
            break;
        }
        QThread::msleep(50);
    }
    // "job-12.bin" becomes "12.bin" and then 12. Sorting by this number puts job-9 before job-10,
    // which text order would reverse.
    auto cislo = [](const QString& s) { return s.section('-', 1).section('.', 0, 0).toInt(); };
    std::sort(soubory.begin(), soubory.end(),
              [&](const QString& a, const QString& b) { return cislo(a) < cislo(b); });
    QList<QByteArray> ulohy;
    for (const QString& s : std::as_const(soubory)) {
        QFile f(slozka.filePath(s));
        // An unreadable file yields an empty entry, so positions still match job order.
        ulohy << (f.open(QIODevice::ReadOnly) ? VyjmiPdf(f.readAll()) : QByteArray());
    }
    return ulohy;
}
