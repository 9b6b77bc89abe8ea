#pragma once

// A real HTTP server on 127.0.0.1 for connector tests: a test scripts the answers of
// its paths and afterwards looks at the requests it received.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

using tTestHlavicky = QList<QPair<QByteArray, QByteArray>>;

struct tTestHttpPozadavek {
    QByteArray fMetoda;
    QByteArray fCesta; // as sent, without the query
    QByteArray fDotaz; // after '?', as sent
    tTestHlavicky fHlavicky;
    QByteArray fTelo;
    int fPortKlienta = 0; // the client's end of the connection: one value per TCP connection

    // First header of that name (case-insensitive), empty when absent.
    QByteArray Hlavicka(const QByteArray& aNazev) const;
    bool MaHlavicku(const QByteArray& aNazev) const;
};

// The answer of a path. The reason phrase is the standard one of the status
// (the server library cannot send another).
struct tTestHttpOdpoved {
    int fStatus = 200;
    QByteArray fTelo;
    QByteArray fTypObsahu = "application/octet-stream";
    tTestHlavicky fHlavicky;
    int fZpozdeniMs = 0;               // waits before answering at all
    int fZastaveniUprostredTelaMs = 0; // sends half of the body, then waits
    // A body sent in chunks (no length announced): piece n from 0 on, until an empty piece or
    // the client hangs up; fTelo is not sent then. An endless one shows a client that stops.
    std::function<QByteArray(qint64 aKus)> fKusyTela;

    static tTestHttpOdpoved Presmerovani(const QByteArray& aKam, int aStatus = 302);
};

namespace TestHttp {
// An answer of that status and body, otherwise as default.
tTestHttpOdpoved Odpoved(int aStatus, const QByteArray& aTelo = {});
} // namespace TestHttp

class tTestHttpServer {
public:
    using tObsluha = std::function<tTestHttpOdpoved(const tTestHttpPozadavek&)>;

    // Listening on a free port when constructed.
    tTestHttpServer();
    ~tTestHttpServer(); // ends waits in progress, stops and joins
    tTestHttpServer(const tTestHttpServer&) = delete;
    tTestHttpServer& operator=(const tTestHttpServer&) = delete;

    int Port() const;
    QString Adresa() const;                   // "http://127.0.0.1:<port>"
    QString Url(const QString& aCesta) const; // Adresa() + aCesta

    // The answer of aCesta for any method; paths without an answer give 404.
    void Nastav(const QString& aCesta, const tTestHttpOdpoved& aOdpoved);
    void Nastav(const QString& aCesta, tObsluha aObsluha);

    std::vector<tTestHttpPozadavek> Pozadavky() const;
    // Bytes of fKusyTela bodies the server handed to its connections so far.
    qint64 OdeslanoKusu() const;
    void SmazPozadavky();

private:
    struct tData;
    std::unique_ptr<tData> d;
};
