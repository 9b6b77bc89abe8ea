#pragma once

// Long work (downloads, a connection test) off the window's thread: a cancel token, progress
// reports, the outcome as a value, and the job context that the code running the job picks up
// on its thread (the HTTP client takes its cancel token and progress sink from there, so the
// connectors need no extra parameters).
//
// Typical use:
//   window:  tUlohaNaPozadi job; connect its Protokol/Prubeh/Hotovo signals; job.Spust(work);
//            the "Zrušit" button calls job.Zrus(); closing the window calls job.ZrusACekej().
//   CLI:     tVysledekUlohy v = ProvedUlohu(work, protocol, token, progress); (same thread)
//   work:    [](const tProtokolProc& aProtokol) -> tVysledekUlohy { ... }; it may throw: tZruseno
//            when cancelled, anything else for a failure the caller is to show.

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

// One call writes one protocol line (the same type the shop interfaces use).
using tProtokolProc = std::function<void(const QString& aText)>;

// Thrown by the work when its token was cancelled. Deliberately no tChyba: the handlers that
// turn failures into "CHYBA! ..." lines must let it pass.
class tZruseno : public std::exception {
public:
    const char* what() const noexcept override;
    static QString Text(); // "Stahování bylo zrušeno."
};

// The cancel token. Thread-safe: any thread cancels, the worker checks or is woken.
class tZruseni {
public:
    tZruseni() = default;
    tZruseni(const tZruseni&) = delete;
    tZruseni& operator=(const tZruseni&) = delete;

    // Idempotent; runs every registered wake-up once, on the cancelling thread.
    void Zrus();
    bool JeZruseno() const noexcept { return fZruseno.load(std::memory_order_acquire); }
    // Throws tZruseno when cancelled.
    void Over() const;

    // A wake-up for a wait in progress (e.g. a network poll): runs at Zrus, or at once when the
    // token is cancelled already, until the returned registration is destroyed. Destroying it
    // waits for a wake-up running at that moment, so what it touches may go right after.
    class tOdber {
    public:
        tOdber() = default;
        tOdber(tOdber&& aJiny) noexcept;
        tOdber& operator=(tOdber&& aJiny) noexcept;
        ~tOdber();

    private:
        friend class tZruseni;
        tOdber(tZruseni* aZruseni, int aId) : fZruseni(aZruseni), fId(aId) {}
        void Uvolni();
        tZruseni* fZruseni = nullptr;
        int fId = 0;
    };
    [[nodiscard]] tOdber PriZruseni(std::function<void()> aProbud);

private:
    std::atomic<bool> fZruseno{false};
    std::mutex fMutex;
    std::map<int, std::function<void()>> fProbuzeni;
    int fDalsiId = 1;
};

// How far the work is. Either bytes of a transfer (fBajty) or a count of records or pages with
// a text of its own ("objednávka 120 z 400").
struct tPrubeh {
    QString fText;
    qint64 fHotovo = 0;
    qint64 fCelkem = -1; // -1 unknown
    bool fBajty = true;

    // The text for a progress bar: fText when set, else "1,2 MB z 3,4 MB" or "120 kB".
    QString Popis() const;
    bool operator==(const tPrubeh&) const = default;
};
using tPrubehProc = std::function<void(const tPrubeh&)>;

// What a job ended with. A failure the work reported itself (its "CHYBA! ..." line is in the
// protocol already) is fStav Chyba with the reason; a failure the work threw is fStav Chyba with
// the exception kept in fVyjimka for the caller's error display.
struct tVysledekUlohy {
    enum class tStav { Uspech, Varovani, Chyba, Zruseno };
    tStav fStav = tStav::Uspech;
    QString fChyba;        // the reason of a failure, in Czech, without secrets
    QStringList fVarovani; // what was skipped while the rest succeeded
    std::exception_ptr fVyjimka;

    bool JeUspech() const { return fStav == tStav::Uspech || fStav == tStav::Varovani; }
    static tVysledekUlohy Selhani(const QString& aChyba);
    // Adds a skipped item: a success becomes a success with warnings.
    void Varuj(const QString& aText);
    // Folds another part's outcome into this one (the worse state wins, warnings add up).
    void Pridej(const tVysledekUlohy& aCast);
};

// The job running on the current thread. Empty members when no job runs (then nothing is
// cancelled and progress goes nowhere).
struct tKontextUlohy {
    std::shared_ptr<tZruseni> fZruseni;
    tPrubehProc fPrubeh;

    static const tKontextUlohy& Aktualni();
};

// Installs a job context on this thread for its lifetime (the previous one comes back after).
class tNastavKontextUlohy {
public:
    explicit tNastavKontextUlohy(tKontextUlohy aKontext);
    ~tNastavKontextUlohy();
    tNastavKontextUlohy(const tNastavKontextUlohy&) = delete;
    tNastavKontextUlohy& operator=(const tNastavKontextUlohy&) = delete;

private:
    tKontextUlohy fPredchozi;
};

// Shortcuts for the work: throws tZruseno when the current job was cancelled; reports progress
// to the current job.
void OverZruseni();
void HlasPrubeh(const tPrubeh& aPrubeh);

using tPraceUlohy = std::function<tVysledekUlohy(const tProtokolProc& aProtokol)>;

// Runs aPrace here with the context installed and turns how it ended into the outcome: tZruseno
// gives Zruseno and writes the line "Stahování bylo zrušeno.", another exception gives Chyba
// with the exception kept (no line: the caller shows it).
tVysledekUlohy ProvedUlohu(const tPraceUlohy& aPrace, const tProtokolProc& aProtokol,
                           std::shared_ptr<tZruseni> aZruseni = {}, tPrubehProc aPrubeh = {});

struct tSdilenyPrubeh;

// A job on a thread of its own for an event loop (the window). Protocol lines arrive as queued
// signals in the order written; progress is coalesced to a few reports a second; Hotovo comes
// once, after the last line. One job at a time per object.
class tUlohaNaPozadi : public QObject {
    Q_OBJECT
public:
    explicit tUlohaNaPozadi(QObject* aRodic = nullptr);
    // Cancels a running job and waits for its thread.
    ~tUlohaNaPozadi() override;

    // Starts aPrace on a new thread; throws std::logic_error when a job runs.
    void Spust(tPraceUlohy aPrace);
    bool Bezi() const { return fBezi; }
    void Zrus();
    // Cancels and waits until the thread ended (without delivering its signals; they come with
    // the next turn of the event loop).
    void ZrusACekej();

signals:
    void Protokol(const QString& aText);
    void Prubeh(const tPrubeh& aPrubeh);
    void Hotovo(const tVysledekUlohy& aVysledek);

private:
    std::thread fVlakno;
    std::shared_ptr<tZruseni> fZruseni;
    bool fBezi = false;
    // Progress from the worker: the latest one, taken by the event loop.
    std::shared_ptr<tSdilenyPrubeh> fPrubeh;
};

Q_DECLARE_METATYPE(tPrubeh)
Q_DECLARE_METATYPE(tVysledekUlohy)
