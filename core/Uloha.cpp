/*
 * Implements the job machinery. A cancel token flips an atomic flag and runs registered wake-ups
 * under its mutex. Job outcomes fold by the order of their states. A thread-local context carries
 * the token and progress sink to code running the job. ProvedUlohu installs that context and turns
 * returns and exceptions into outcomes. tUlohaNaPozadi runs ProvedUlohu on its own thread and
 * posts every report back through this object's event queue.
 */
#include "core/Uloha.h"

#include "core/Lokalizace.h"

#include <QMetaObject>
#include <stdexcept>

// --- cancel --------------------------------------------------------------------------------

const char* tZruseno::what() const noexcept {
    return "Stahování bylo zrušeno.";
}

QString tZruseno::Text() {
    return QStringLiteral("Stahování bylo zrušeno.");
}

void tZruseni::Zrus() {
    std::lock_guard lock(fMutex);
    // exchange returns the old flag, so a second Zrus returns here without running the wake-ups
    // again.
    if (fZruseno.exchange(true, std::memory_order_acq_rel))
        return;
    // Wake-ups run while fMutex is held, so a registration cannot be added or removed in the
    // middle of this loop.
    for (auto& [id, probud] : fProbuzeni)
        probud();
}

void tZruseni::Over() const {
    if (JeZruseno())
        throw tZruseno();
}

tZruseni::tOdber tZruseni::PriZruseni(std::function<void()> aProbud) {
    std::lock_guard lock(fMutex);
    // Already cancelled: it runs once now and is still registered, but a later Zrus stops at the
    // exchange and never repeats it.
    if (fZruseno.load(std::memory_order_acquire))
        aProbud();
    // Ids grow from 1 and are never reused, so Uvolni erases exactly this registration.
    const int id = fDalsiId++;
    fProbuzeni.emplace(id, std::move(aProbud));
    return tOdber(this, id);
}

tZruseni::tOdber::tOdber(tOdber&& aJiny) noexcept : fZruseni(aJiny.fZruseni), fId(aJiny.fId) {
    // The moved-from object loses its token, so only one of the two unregisters.
    aJiny.fZruseni = nullptr;
}

tZruseni::tOdber& tZruseni::tOdber::operator=(tOdber&& aJiny) noexcept {
    if (this != &aJiny) {
        // Drops this object's own registration before taking over the other one, so it does not
        // linger in fProbuzeni.
        Uvolni();
        fZruseni = aJiny.fZruseni;
        fId = aJiny.fId;
        aJiny.fZruseni = nullptr;
    }
    return *this;
}

tZruseni::tOdber::~tOdber() {
    Uvolni();
}

void tZruseni::tOdber::Uvolni() {
    if (!fZruseni)
        return;
    // Taking the token's lock waits for any Zrus loop that is running now.
    std::lock_guard lock(fZruseni->fMutex);
    fZruseni->fProbuzeni.erase(fId);
    fZruseni = nullptr;
}

// --- progress and outcome ------------------------------------------------------------------------

namespace {

QString Velikost(qint64 aBajty) {
    const QLocale l = Lokalizace::Locale();
    // A small answer (a login, one order) in kB would read "0 kB z 0 kB".
    if (aBajty < 1000)
        return QStringLiteral("%1 B").arg(aBajty);
    // Kilobytes use integer division (1 500 gives "1 kB"); from a million bytes up, one decimal
    // with the locale's separator (2 500 000 gives 2.5 MB).
    if (aBajty < 1000 * 1000)
        return QStringLiteral("%1 kB").arg(l.toString(aBajty / 1000));
    return QStringLiteral("%1 MB").arg(l.toString(double(aBajty) / 1e6, 'f', 1));
}

} // namespace

QString tPrubeh::Popis() const {
    if (!fText.isEmpty())
        return fText;
    // In count mode an unknown total (-1) shows only the count; a total of 0 still shows "0 z 0".
    if (!fBajty)
        return fCelkem >= 0 ? QStringLiteral("%1 z %2").arg(fHotovo).arg(fCelkem) : QString::number(fHotovo);
    // In bytes, a total of 0 or an unknown total shows only what is done.
    if (fCelkem > 0)
        return QStringLiteral("%1 z %2").arg(Velikost(fHotovo), Velikost(fCelkem));
    return Velikost(fHotovo);
}

tVysledekUlohy tVysledekUlohy::Selhani(const QString& aChyba) {
    tVysledekUlohy v;
    v.fStav = tStav::Chyba;
    v.fChyba = aChyba;
    return v;
}

void tVysledekUlohy::Varuj(const QString& aText) {
    fVarovani.append(aText);
    // Chyba and Zruseno stay as they are; the warning is still kept.
    if (fStav == tStav::Uspech)
        fStav = tStav::Varovani;
}

void tVysledekUlohy::Pridej(const tVysledekUlohy& aCast) {
    // Compares by enum order Uspech < Varovani < Chyba < Zruseno. On an equal state this side
    // keeps its own error, and Zruseno overrides Chyba.
    if (int(aCast.fStav) > int(fStav)) {
        fStav = aCast.fStav;
        fChyba = aCast.fChyba;
        fVyjimka = aCast.fVyjimka;
    }
    fVarovani += aCast.fVarovani;
}

// --- job context ---------------------------------------------------------------------------------

namespace {
// Each thread has its own context; a thread that installs nothing sees empty members.
thread_local tKontextUlohy tKontext;
} // namespace

const tKontextUlohy& tKontextUlohy::Aktualni() {
    return tKontext;
}

// Moves the current context aside first, so nested installs restore in reverse order.
tNastavKontextUlohy::tNastavKontextUlohy(tKontextUlohy aKontext) : fPredchozi(std::move(tKontext)) {
    tKontext = std::move(aKontext);
}

tNastavKontextUlohy::~tNastavKontextUlohy() {
    tKontext = std::move(fPredchozi);
}

void OverZruseni() {
    if (const auto& z = tKontextUlohy::Aktualni().fZruseni)
        z->Over();
}

void HlasPrubeh(const tPrubeh& aPrubeh) {
    if (const auto& p = tKontextUlohy::Aktualni().fPrubeh)
        p(aPrubeh);
}

tVysledekUlohy ProvedUlohu(const tPraceUlohy& aPrace, const tProtokolProc& aProtokol,
                           std::shared_ptr<tZruseni> aZruseni, tPrubehProc aPrubeh) {
    tNastavKontextUlohy kontext({aZruseni, std::move(aPrubeh)});
    const auto zrusena = [&] {
        tVysledekUlohy v;
        v.fStav = tVysledekUlohy::tStav::Zruseno;
        v.fChyba = tZruseno::Text();
        if (aProtokol)
            aProtokol(tZruseno::Text());
        return v;
    };
    try {
        tVysledekUlohy v = aPrace(aProtokol);
        // A cancel that came too late to stop anything still counts: the user asked for it.
        if (aZruseni && aZruseni->JeZruseno() && v.fStav != tVysledekUlohy::tStav::Zruseno)
            return zrusena();
        return v;
    } catch (const tZruseno&) {
        return zrusena();
    } catch (const std::exception& e) {
        tVysledekUlohy v = tVysledekUlohy::Selhani(QString::fromUtf8(e.what()));
        // Kept so the caller can show the exception itself; no protocol line is written for it.
        v.fVyjimka = std::current_exception();
        return v;
    }
}

// --- job on a thread -------------------------------------------------------------------------------

struct tSdilenyPrubeh {
    std::mutex fMutex;
    tPrubeh fPosledni;
    // While true, later reports only overwrite fPosledni. For example, 50 reports before the loop
    // turns become one Prubeh signal carrying the last of them.
    bool fCeka = false; // a delivery is posted and has not taken the latest yet
};

tUlohaNaPozadi::tUlohaNaPozadi(QObject* aRodic) : QObject(aRodic) {
    // Registration lets both types travel as arguments of queued signals.
    qRegisterMetaType<tPrubeh>();
    qRegisterMetaType<tVysledekUlohy>();
}

tUlohaNaPozadi::~tUlohaNaPozadi() {
    ZrusACekej();
}

void tUlohaNaPozadi::Spust(tPraceUlohy aPrace) {
    // fBezi is cleared only when the posted end is delivered, so a Spust between the job's end and
    // that delivery still throws.
    if (fBezi)
        throw std::logic_error("tUlohaNaPozadi: a job is running");
    if (fVlakno.joinable())
        fVlakno.join();
    // Each job gets a fresh token and progress slot; a delivery still pending from the previous
    // job keeps its own slot through its shared_ptr.
    fZruseni = std::make_shared<tZruseni>();
    fPrubeh = std::make_shared<tSdilenyPrubeh>();
    fBezi = true;
    auto prubeh = fPrubeh;
    // Everything the worker reports goes through this object's event queue, so lines, progress
    // and the end arrive in the order they happened.
    tProtokolProc protokol = [this](const QString& aText) {
        QMetaObject::invokeMethod(
            this, [this, aText] { emit Protokol(aText); }, Qt::QueuedConnection);
    };
    tPrubehProc hlasPrubeh = [this, prubeh](const tPrubeh& aPrubeh) {
        {
            std::lock_guard lock(prubeh->fMutex);
            prubeh->fPosledni = aPrubeh;
            if (prubeh->fCeka)
                return;
            prubeh->fCeka = true;
        }
        QMetaObject::invokeMethod(
            this,
            [this, prubeh] {
                tPrubeh p;
                {
                    std::lock_guard lock(prubeh->fMutex);
                    p = prubeh->fPosledni;
                    // Cleared under the lock, so the next report posts a delivery again.
                    prubeh->fCeka = false;
                }
                // Progress delivered after the end has cleared fBezi is dropped.
                if (fBezi)
                    emit Prubeh(p);
            },
            Qt::QueuedConnection);
    };
    try {
        // The copied shared_ptr keeps the token alive for the worker even if Spust later replaces
        // fZruseni.
        fVlakno = std::thread([this, prace = std::move(aPrace), protokol, hlasPrubeh, zruseni = fZruseni] {
            tVysledekUlohy v = ProvedUlohu(prace, protokol, zruseni, hlasPrubeh);
            // Posted after every protocol line the worker queued, so Hotovo arrives last.
            QMetaObject::invokeMethod(
                this,
                [this, v] {
                    // The worker has only its return left to run; a ZrusACekej that came first has
                    // already joined it.
                    if (fVlakno.joinable())
                        fVlakno.join();
                    fBezi = false;
                    emit Hotovo(v);
                },
                Qt::QueuedConnection);
        });
    } catch (...) {
        // A thread that could not start leaves no job, so Spust can be called again.
        fBezi = false;
        throw;
    }
}

void tUlohaNaPozadi::Zrus() {
    if (fZruseni)
        fZruseni->Zrus();
}

void tUlohaNaPozadi::ZrusACekej() {
    Zrus();
    // Joining does not deliver anything: the queued lines and Hotovo still wait for the event
    // loop.
    if (fVlakno.joinable())
        fVlakno.join();
}
