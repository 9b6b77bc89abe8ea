#include "TestHttpServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace {
// Header names are compared without regard to case.
bool StejnyNazev(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
// Copies by explicit size, so zero bytes inside the string are kept.
QByteArray Bajty(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
} // namespace

tTestHttpOdpoved TestHttp::Odpoved(int aStatus, const QByteArray& aTelo) {
    tTestHttpOdpoved o;
    o.fStatus = aStatus;
    o.fTelo = aTelo;
    return o;
}

// Returns the first match, or empty when there is none. Use MaHlavicku to tell a missing header
// from an empty one.
QByteArray tTestHttpPozadavek::Hlavicka(const QByteArray& aNazev) const {
    for (const auto& h : fHlavicky)
        if (StejnyNazev(h.first, aNazev))
            return h.second;
    return {};
}

bool tTestHttpPozadavek::MaHlavicku(const QByteArray& aNazev) const {
    for (const auto& h : fHlavicky)
        if (StejnyNazev(h.first, aNazev))
            return true;
    return false;
}

tTestHttpOdpoved tTestHttpOdpoved::Presmerovani(const QByteArray& aKam, int aStatus) {
    tTestHttpOdpoved o;
    o.fStatus = aStatus;
    o.fHlavicky.append({"Location", aKam});
    return o;
}

struct tTestHttpServer::tData {
    httplib::Server fServer;
    std::thread fVlakno;
    int fPort = -1;

    mutable std::mutex fMutex;
    std::condition_variable fKonec;
    bool fKonci = false;
    std::map<QByteArray, tObsluha> fCesty;
    std::vector<tTestHttpPozadavek> fPozadavky;
    // Counts the bytes sent by chunked bodies. It is atomic because worker threads write it and
    // Port-style readers read it without the mutex.
    std::atomic<qint64> fOdeslanoKusu{0};

    // Waits aMs, or less when the server is shutting down; false then.
    bool Cekej(int aMs) {
        std::unique_lock lock(fMutex);
        // wait_for with a predicate returns true as soon as fKonci is set, so the negation yields
        // false on shutdown.
        return !fKonec.wait_for(lock, std::chrono::milliseconds(aMs), [this] { return fKonci; });
    }

    void Obsluz(const httplib::Request& aReq, httplib::Response& aRes) {
        tTestHttpPozadavek p;
        p.fMetoda = Bajty(aReq.method);
        // "/a?b=1" splits into the path "/a" and the query "b=1". A target without '?' gets an
        // empty query.
        QByteArray cil = Bajty(aReq.target);
        qsizetype otaznik = cil.indexOf('?');
        p.fCesta = otaznik < 0 ? cil : cil.left(otaznik);
        p.fDotaz = otaznik < 0 ? QByteArray() : cil.mid(otaznik + 1);
        for (const auto& [nazev, hodnota] : aReq.headers)
            p.fHlavicky.append({Bajty(nazev), Bajty(hodnota)});
        p.fTelo = Bajty(aReq.body);
        p.fPortKlienta = aReq.remote_port;

        tObsluha obsluha;
        {
            // The request is logged before any handler runs, so unrouted 404 requests appear too.
            // The handler is copied out and called after the lock is released, so it may call
            // Nastav or Pozadavky without deadlocking on this non-recursive mutex.
            std::lock_guard lock(fMutex);
            fPozadavky.push_back(p);
            auto it = fCesty.find(p.fCesta);
            if (it != fCesty.end())
                obsluha = it->second;
        }
        tTestHttpOdpoved o;
        if (obsluha) {
            o = obsluha(p);
        } else {
            o.fStatus = 404;
            o.fTypObsahu = "text/plain";
        }
        // The delay runs after the handler. If shutdown interrupts it, a bare 503 replaces the
        // prepared response.
        if (o.fZpozdeniMs > 0 && !Cekej(o.fZpozdeniMs)) {
            aRes.status = 503;
            return;
        }
        aRes.status = o.fStatus;
        for (const auto& h : o.fHlavicky)
            aRes.set_header(h.first.toStdString(), h.second.toStdString());
        // kusy is called with 0, 1, 2, …; an empty chunk ends the body, and a failed write aborts
        // it.
        if (o.fKusyTela) {
            aRes.set_chunked_content_provider(
                o.fTypObsahu.toStdString(),
                [this, kusy = o.fKusyTela, n = qint64(0)](size_t, httplib::DataSink& aSink) mutable {
                    const QByteArray kus = kusy(n++);
                    if (kus.isEmpty()) {
                        aSink.done();
                        return true;
                    }
                    fOdeslanoKusu += kus.size();
                    return aSink.write(kus.constData(), static_cast<size_t>(kus.size()));
                });
            return;
        }
        if (o.fZastaveniUprostredTelaMs <= 0 || o.fTelo.isEmpty()) {
            aRes.set_content(o.fTelo.constData(), static_cast<size_t>(o.fTelo.size()),
                             o.fTypObsahu.toStdString());
            return;
        }
        auto telo = std::make_shared<QByteArray>(o.fTelo);
        // For a 10-byte body, pul is 5: the first call writes bytes 0–4, then the call at offset 5
        // waits pauza and writes the rest. A 1-byte body has pul 0, so the pause comes before any
        // byte. The shared_ptr keeps the body alive after Obsluz returns.
        size_t pul = static_cast<size_t>(telo->size() / 2);
        int pauza = o.fZastaveniUprostredTelaMs;
        aRes.set_content_provider(static_cast<size_t>(telo->size()), o.fTypObsahu.toStdString(),
                                  [this, telo, pul, pauza](size_t aOffset, size_t, httplib::DataSink& aSink) {
                                      if (aOffset < pul)
                                          return aSink.write(telo->constData() + aOffset, pul - aOffset);
                                      if (aOffset == pul && !Cekej(pauza))
                                          return false;
                                      return aSink.write(telo->constData() + aOffset,
                                                         static_cast<size_t>(telo->size()) - aOffset);
                                  });
    }
};

tTestHttpServer::tTestHttpServer() : d(std::make_unique<tData>()) {
    // The same handler serves every path for the six registered methods.
    auto obsluha = [this](const httplib::Request& aReq, httplib::Response& aRes) { d->Obsluz(aReq, aRes); };
    d->fServer.Get(".*", obsluha);
    d->fServer.Post(".*", obsluha);
    d->fServer.Put(".*", obsluha);
    d->fServer.Patch(".*", obsluha);
    d->fServer.Delete(".*", obsluha);
    d->fServer.Options(".*", obsluha);
    d->fServer.set_keep_alive_timeout(1);
    // As real servers do (the library's own default closes a connection after 5 requests).
    d->fServer.set_keep_alive_max_count(1000);
    // Headers and body leave at once on a kept-alive connection, as real servers send them (with
    // Nagle's rule the body would wait for the client's delayed acknowledgement of the headers).
    d->fServer.set_tcp_nodelay(true);
    // A non-positive result means no port could be bound.
    d->fPort = d->fServer.bind_to_any_port("127.0.0.1");
    if (d->fPort <= 0)
        throw std::runtime_error("test HTTP server: no free port on 127.0.0.1");
    d->fVlakno = std::thread([this] { d->fServer.listen_after_bind(); });
    // stop() before the server runs does nothing, and join would then hang.
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->fServer.is_running()) {
        if (std::chrono::steady_clock::now() > limit) {
            // Detached because destroying a joinable std::thread during the throw would terminate
            // the process.
            d->fVlakno.detach();
            throw std::runtime_error("test HTTP server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

tTestHttpServer::~tTestHttpServer() {
    {
        std::lock_guard lock(d->fMutex);
        d->fKonci = true;
    }
    // Waking the handlers sleeping in Cekej before stop() lets them return at once rather than
    // sleeping out their delay.
    d->fKonec.notify_all();
    d->fServer.stop();
    if (d->fVlakno.joinable())
        d->fVlakno.join();
}

int tTestHttpServer::Port() const {
    return d->fPort;
}

QString tTestHttpServer::Adresa() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(d->fPort);
}

QString tTestHttpServer::Url(const QString& aCesta) const {
    return Adresa() + aCesta;
}

void tTestHttpServer::Nastav(const QString& aCesta, const tTestHttpOdpoved& aOdpoved) {
    // The response is copied into the handler, so every request to the path gets the same one.
    Nastav(aCesta, [aOdpoved](const tTestHttpPozadavek&) { return aOdpoved; });
}

void tTestHttpServer::Nastav(const QString& aCesta, tObsluha aObsluha) {
    std::lock_guard lock(d->fMutex);
    // Replaces any handler already set for the exact path.
    d->fCesty[aCesta.toUtf8()] = std::move(aObsluha);
}

std::vector<tTestHttpPozadavek> tTestHttpServer::Pozadavky() const {
    std::lock_guard lock(d->fMutex);
    // Returns a copy taken under the lock, so it stays consistent while the server keeps logging.
    return d->fPozadavky;
}

qint64 tTestHttpServer::OdeslanoKusu() const {
    return d->fOdeslanoKusu;
}

void tTestHttpServer::SmazPozadavky() {
    std::lock_guard lock(d->fMutex);
    d->fPozadavky.clear();
}
