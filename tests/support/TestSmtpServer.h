#pragma once

// A loopback SMTP server for tests: aiosmtpd under /usr/bin/python3 on a free port of 127.0.0.1.
// Every message it accepts is stored, parsed by Python's e-mail package, as one JSON file;
// Zpravy() reads them back. Addresses at the domain "odmitnuto.test" are refused (550).
// With a user name the server requires AUTH (PLAIN/LOGIN, no TLS) with that name and password.

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

struct tPrijataPriloha {
    QString fNazev;
    QString fTyp;
    QByteArray fData;
};

struct tPrijataZprava {
    QString fMailFrom;        // envelope
    QStringList fRcptTo;      // envelope
    QString fOdesilatelJmeno; // display name of From, decoded
    QString fOdesilatelAdresa;
    QString fKomu;
    QString fPredmet;          // decoded
    QByteArray fPredmetSurovy; // as it came, folding removed
    QString fDatum;
    QString fIdZpravy;
    QString fText; // the first text/plain part, decoded
    QList<tPrijataPriloha> fPrilohy;
    QStringList fVady; // defects the parser found
};

// How the server secures its connections: not at all, STARTTLS required, or TLS from the start.
// With TLS it presents a certificate for 127.0.0.1 issued by an authority made for the test
// alone (openssl), which no system trusts.
enum class tTlsTestu { Zadne, StartTls, Ssl };

class tTestSmtpServer {
public:
    explicit tTestSmtpServer(const QString& aUzivatel = {}, const QString& aHeslo = {});
    tTestSmtpServer(tTlsTestu aTls, const QString& aUzivatel = {}, const QString& aHeslo = {});
    ~tTestSmtpServer();
    tTestSmtpServer(const tTestSmtpServer&) = delete;
    tTestSmtpServer& operator=(const tTestSmtpServer&) = delete;

    int Port() const { return fPort; }
    // The test authority's certificate (PEM), for a client that is to trust this server.
    QString CertifikatAutority() const;
    // The messages received so far, in order of arrival.
    QList<tPrijataZprava> Zpravy() const;

private:
    QTemporaryDir fSlozka;
    QProcess fProces;
    int fPort = 0;
};

// A loopback port nothing listens on (bound once and released).
int VolnyPort();
