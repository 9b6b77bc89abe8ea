#pragma once

// The program's HTTP client: one small synchronous wrapper over libcurl that the
// connectors share, and the one-call download of a whole body.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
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

    bool JeUspech() const { return fStatus >= 200 && fStatus <= 299; }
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

    // A response of any status is returned; failures of the transfer itself (name resolution,
    // connection, TLS, time-out, broken connection, invalid address) throw tChyba.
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

// GET of aUrl with a fresh client of default settings. The complete body for a status
// 200-299 (possibly empty); none for every failure, which is not reported otherwise.
std::optional<QByteArray> StahniUrl(const QString& aUrl);

// Splits an HTTP status line ("HTTP/1.1 404 Not Found"); false when it is not one.
bool RozeberStavovyRadek(const QByteArray& aRadek, long& aStatus, QString& aStatusText);

// libcurl's process-wide set-up, done once whichever thread comes first (HTTP and SMTP share it).
// Throws tChyba when the library cannot start.
void InicializujCurl();
