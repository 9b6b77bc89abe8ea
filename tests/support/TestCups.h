#pragma once

// A print server of the test's own: cupsd on a socket in a temporary folder, with queues whose
// backend keeps every job's data in a folder of the queue. Never the system's daemon, its
// configuration or its queues; clients reach it through CUPS_SERVER.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class tTestCups {
public:
    // Why a private print server cannot run on this machine (CUPS is not installed); empty when
    // it can. Tests skip with this reason.
    static QString ProcNelze();

    // The one server of this test process, started on first use (CUPS_SERVER is set for the
    // process and its children). libcups keeps the server it first talked to for the rest of the
    // process, so a process never gets a second one.
    static tTestCups& Spolecny();

    ~tTestCups();
    tTestCups(const tTestCups&) = delete;
    tTestCups& operator=(const tTestCups&) = delete;

    // Empty when the server runs; else what went wrong, with the server's log.
    const QString& Chyba() const { return fChyba; }
    const QString& Socket() const { return fSocket; }

    // A queue on the Generic PDF printer driver, set up the way that shrinks and shifts labels
    // when a program leaves it to the queue: Letter paper by default, margins around the printable
    // area of every paper, pages fitted to it and two pages to a sheet by default.
    void PridejFrontu(const QString& aNazev, bool aVychozi = false);
    // Removes every queue with its jobs and captured data.
    void OdeberFronty();

    // Runs a CUPS client program (lpadmin, lpstat, cupsreject, ...) against this server; a failure
    // fails the test. Returns its standard output.
    QString Klient(const QString& aProgram, const QStringList& aArgumenty);

    // The documents the queue's backend received, in job order, once no job of the queue is pending
    // and at least aPocet have arrived (or aMs passed). Each is the PDF cut out of the driver's
    // wrapping (from %PDF to the last %%EOF).
    QList<QByteArray> Ulohy(const QString& aFronta, int aPocet, int aMs = 60000);

private:
    tTestCups();
    void Spust();
    QString Log() const;

    std::unique_ptr<QTemporaryDir> fDir;
    QString fCesta; // ends with '/'
    QString fSocket;
    QProcess fCupsd;
    QString fChyba;
    QStringList fFronty;
};
