#pragma once

// The program's HTTP client: one small synchronous wrapper over libcurl that the
// connectors share, and the one-call download of a whole body.
//
// Calls block the calling thread, so long work runs on a worker (core/Uloha.h: tUlohaNaPozadi
// for the window, ProvedUlohu for the command line). A client takes the cancel token and the
// progress sink of the job running on the thread that creates it (tKontextUlohy); both can be
// set per client as well.
//
//   Cancel:    tZruseni::Zrus() from any thread ends a request in progress within moments, also
//              while connecting or waiting for a silent server: the call throws tZruseno (no
//              tChyba, so failure handlers let it pass). A request started on a cancelled token
//              throws at once.
//   Progress:  the sink gets tPrubeh{bytes received, total or -1} a few times a second while a
//              body arrives (on the worker thread).
//   Outcome:   a response of any status is a value (tHttpOdpoved); a failed transfer throws tChyba
//              with the reason in Czech. StahniTelo turns a non-2xx status into tChyba as well.
//   Keep-alive: a client keeps its connections (and cookies) between its requests; one client per
//              operation or per worker thread, never shared between threads at once.
//   Time-outs: tHttpLimity, per client; each one cancellable.

#include "core/Uloha.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

using tHttpHlavicky = QList<QPair<QByteArray, QByteArray>>;

// Limits that keep a dead or stalled server from blocking the window for ever.
struct tHttpLimity {
    int fSpojeniMs = 30000;   // connecting, including name resolution and TLS handshake
    int fZastaveniMs = 60000; // longest wait for the next byte once connected (checked about once a second)
    long fMaxPresmerovani = 10;
};

struct tHttpOdpoved {
    long fStatus = 0;        // of the last response when redirects were followed
    QString fStatusText;     // reason phrase from the status line, empty for HTTP/2
    tHttpHlavicky fHlavicky; // headers of the last response, in the order received
    QByteArray fTelo;
    bool fTeloPreruseno = false; // the body's receiver had enough before the body's end

    bool JeUspech() const { return fStatus >= 200 && fStatus <= 299; }
    // "Server odpověděl chybou 404 Not Found." for a failed answer.
    QString PopisChybnehoStatusu() const;
    // First header of that name (case-insensitive), empty when absent.
    QByteArray Hlavicka(const QByteArray& aNazev) const;
};

// One client keeps its connection and its cookies across its requests; create one per
// operation and let it go afterwards. Not shared between threads.
class tHttpKlient {
public:
    tHttpKlient();
    ~tHttpKlient();
    tHttpKlient(const tHttpKlient&) = delete;
    tHttpKlient& operator=(const tHttpKlient&) = delete;

    // Sent with every request of this client (a later value replaces an earlier one of the same name).
    void NastavHlavicku(const QByteArray& aNazev, const QByteArray& aHodnota);
    void PovolitCookies(bool aAno);       // on by default: cookies received are sent back
    void SledovatPresmerovani(bool aAno); // on by default
    void NastavLimity(const tHttpLimity& aLimity);
    const tHttpLimity& Limity() const;
    // Replace what the client took from the job running on its thread (none: not cancellable,
    // no progress).
    void NastavZruseni(std::shared_ptr<tZruseni> aZruseni);
    void NastavPrubeh(tPrubehProc aPrubeh);
    // The body of a successful answer (status 200-299) goes piece by piece to aPrijem as it
    // arrives instead of into fTelo; aPrijem returning false ends the transfer there, which is no
    // failure (fTeloPreruseno). Bodies of other statuses stay in fTelo. An exception of aPrijem
    // ends the transfer and goes to the caller. None: bodies go to fTelo again.
    using tPrijemTela = std::function<bool(QByteArrayView aKus)>;
    void NastavPrijemTela(tPrijemTela aPrijem);
    // How many connections the client has opened so far (a reused one counts once).
    long PocetSpojeni() const;

    // A response of any status is returned; failures of the transfer itself (name resolution,
    // connection, TLS, time-out, broken connection, invalid address) throw tChyba, a cancel
    // throws tZruseno.
    tHttpOdpoved Get(const QString& aUrl, const tHttpHlavicky& aHlavicky = {});
    // The body goes as it is; without a Content-Type among the headers none is sent.
    tHttpOdpoved Post(const QString& aUrl, const QByteArray& aTelo, const tHttpHlavicky& aHlavicky = {});

    // Limits every new client starts with. Tests shorten them; the program keeps the defaults.
    static tHttpLimity VychoziLimity();
    static void NastavVychoziLimity(const tHttpLimity& aLimity);

private:
    struct tData;
    std::unique_ptr<tData> d;
};

// GET of aUrl with a fresh client of default settings: the complete body of a 2xx answer
// (possibly empty). Any other status or a failed transfer throws tChyba with the text of
// TextSelhaniStahovani; a cancel throws tZruseno.
QByteArray StahniTelo(const QString& aUrl);

// The same with every failure as none and not reported otherwise (a cancel still throws).
std::optional<QByteArray> StahniUrl(const QString& aUrl);

// aUrl without the parts that may hold secrets (user and password, query, fragment): what the
// protocol may show of an address after a failure.
QString AdresaBezTajemstvi(const QString& aUrl);
// "Stahování z adresy <address without secrets> se nepodařilo: <reason>"
QString TextSelhaniStahovani(const QString& aUrl, const QString& aDuvod);

// Splits an HTTP status line ("HTTP/1.1 404 Not Found"); false when it is not one.
bool RozeberStavovyRadek(const QByteArray& aRadek, long& aStatus, QString& aStatusText);

// libcurl's process-wide set-up, done once whichever thread comes first (HTTP and SMTP share it).
// Throws tChyba when the library cannot start.
void InicializujCurl();
