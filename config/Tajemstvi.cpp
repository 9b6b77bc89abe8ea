/*
 * Turns QtKeychain's asynchronous jobs into blocking calls: Precti and Zapis build a job, and
 * Proved runs it in a local event loop with a time limit and maps its error to a tVysledek.
 * Process-wide flags remember what earlier answers showed, and notices wait in a queue until
 * NastavHlaseni gives them a sink. tZapis reads every entry it will touch before writing the
 * changed ones, and puts the old values back when a write fails.
 */
#include "config/Tajemstvi.h"

#include "core/Chyba.h"

#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <utility>

#include <qt6keychain/keychain.h>

namespace Tajemstvi {

namespace {

const QString kSluzba = QStringLiteral("Fytolist");

// Long enough for the user to unlock the keyring when the system asks.
constexpr int kCasovyLimitMs = 60000;
// Set only by Proved and never cleared: from then on Precti and Zapis answer Nedostupne without
// starting a job.
bool gNedostupne = false;
bool gOvereno = false; // some answer has shown the store works
bool gTajemstviVSouboruOznameno = false;
// A job that did not answer in time and has not ended yet.
bool gZaseknuto = false;
tHlaseni gHlaseni;
QStringList gCekajiciHlaseni;

void Hlas(const QString& aText) {
    if (gHlaseni)
        gHlaseni(aText);
    else
        gCekajiciHlaseni.append(aText);
}

// The name part of a key, for messages ("ApiKey").
QString Nazev(const QString& aKlic) {
    // With no '|' lastIndexOf gives -1 and the whole key is kept; "/app/|ApiKey" gives "ApiKey".
    return aKlic.mid(aKlic.lastIndexOf(QLatin1Char('|')) + 1);
}

struct tOdpoved {
    tVysledek fVysledek = tVysledek::Ok;
    QString fDuvod; // the store's own words, for messages; never holds a secret
};

// Runs the job and waits for its end, at most the time limit, without handling user input.
// A job that does not end in time is let go (aJob becomes empty): it deletes itself when it ends.
tOdpoved Proved(std::unique_ptr<QKeychain::Job>& aJob) {
    // While a timed-out job still runs, a new one would wait behind it for the whole limit again,
    // so it is refused at once.
    if (gZaseknuto)
        return {tVysledek::Odepreno, QStringLiteral("úložiště neodpovídá")};
    QKeychain::Job* job = aJob.get();
    // The job must outlive its finished signal so that error() and textData() can still be read;
    // the unique_ptr owns it until then.
    job->setAutoDelete(false);
    QEventLoop smycka;
    bool hotovo = false;
    // The connection is tied to smycka, so this lambda, which touches locals, is disconnected once
    // the loop is destroyed, even if a released job ends later.
    QObject::connect(job, &QKeychain::Job::finished, &smycka, [&] {
        hotovo = true;
        smycka.quit();
    });
    QTimer::singleShot(kCasovyLimitMs, &smycka, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(), and quit() called before exec() has no effect, so exec
    // would then wait out the whole limit.
    if (!hotovo)
        smycka.exec(QEventLoop::ExcludeUserInputEvents);
    if (!hotovo) {
        // It still blocks QtKeychain's queue; until it ends, further jobs would only wait behind it.
        gZaseknuto = true;
        QObject::connect(job, &QKeychain::Job::finished, [] { gZaseknuto = false; });
        // Ownership passes to the job itself: the unique_ptr must not delete it while it runs.
        job->setAutoDelete(true);
        aJob.release();
        return {tVysledek::Odepreno, QStringLiteral("úložiště neodpovědělo včas")};
    }
    // Any answer other than the three no-store errors shows a working store, so JeDostupne need
    // not probe again.
    if (job->error() != QKeychain::NoBackendAvailable && job->error() != QKeychain::NotImplemented &&
        job->error() != QKeychain::OtherError)
        gOvereno = true;
    switch (job->error()) {
    case QKeychain::NoError:
        return {tVysledek::Ok, {}};
    case QKeychain::EntryNotFound:
        return {tVysledek::Nenalezeno, {}};
    case QKeychain::AccessDeniedByUser:
    case QKeychain::AccessDenied:
    case QKeychain::CouldNotDeleteEntry:
        return {tVysledek::Odepreno, job->errorString()};
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        break;
    }
    // No session bus, no secret service, or a service that cannot keep anything.
    gNedostupne = true;
    return {tVysledek::Nedostupne, job->errorString()};
}

tOdpoved Precti(const QString& aKlic, QString& aHodnota) {
    aHodnota.clear();
    if (gNedostupne)
        return {tVysledek::Nedostupne, {}};
    auto* cteni = new QKeychain::ReadPasswordJob(kSluzba);
    std::unique_ptr<QKeychain::Job> job(cteni);
    cteni->setKey(aKlic);
    tOdpoved odpoved = Proved(job);
    if (odpoved.fVysledek == tVysledek::Ok)
        aHodnota = cteni->textData();
    return odpoved;
}

tOdpoved Zapis(const QString& aKlic, const QString& aHodnota) {
    if (gNedostupne)
        return {tVysledek::Nedostupne, {}};
    if (aHodnota.isEmpty()) {
        std::unique_ptr<QKeychain::Job> job(new QKeychain::DeletePasswordJob(kSluzba));
        job->setKey(aKlic);
        tOdpoved odpoved = Proved(job);
        if (odpoved.fVysledek == tVysledek::Nenalezeno)
            odpoved.fVysledek = tVysledek::Ok;
        return odpoved;
    }
    auto* zapis = new QKeychain::WritePasswordJob(kSluzba);
    std::unique_ptr<QKeychain::Job> job(zapis);
    zapis->setKey(aKlic);
    zapis->setTextData(aHodnota);
    return Proved(job);
}

tChyba ChybaZapisu(const QString& aKlic, const QString& aDuvod) {
    return tChyba(QStringLiteral("Údaj %1 nelze uložit do systémového úložiště hesel (%2). "
                                 "Nastavení nebylo uloženo.")
                      .arg(Nazev(aKlic), aDuvod));
}

} // namespace

QString Klic(const QString& aAppDir, const QString& aNazev) {
    return aAppDir + QLatin1Char('|') + aNazev;
}

tVysledek Nacti(const QString& aKlic, QString& aHodnota) {
    tOdpoved odpoved = Precti(aKlic, aHodnota);
    if (odpoved.fVysledek == tVysledek::Odepreno)
        Hlas(QStringLiteral("CHYBA! Údaj %1 nelze načíst ze systémového úložiště hesel (%2).")
                 .arg(Nazev(aKlic), odpoved.fDuvod));
    return odpoved.fVysledek;
}

tVysledek Uloz(const QString& aKlic, const QString& aHodnota) {
    return Zapis(aKlic, aHodnota).fVysledek;
}

bool JeDostupne() {
    if (!gNedostupne && !gOvereno) {
        QString nic;
        // Any read answers the question; its value and result are dropped and only the flags
        // count. A time-out gives Odepreno and leaves the store counted as available.
        Precti(QStringLiteral("|zkouska"), nic);
    }
    return !gNedostupne;
}

void OznamTajemstviVSouboru() {
    if (!gNedostupne || gTajemstviVSouboruOznameno)
        return;
    gTajemstviVSouboruOznameno = true;
    Hlas(QStringLiteral("Systémové úložiště hesel není k dispozici: API klíč a hesla zůstávají v souboru "
                        "Config.ini, který smí číst jen Váš uživatelský účet."));
}

void NastavHlaseni(tHlaseni aHlaseni) {
    gHlaseni = std::move(aHlaseni);
    if (!gHlaseni)
        return;
    // The queue is emptied before delivery, so each waiting notice goes out once; an empty sink
    // leaves later notices queued.
    const QStringList cekajici = std::exchange(gCekajiciHlaseni, {});
    for (const QString& text : cekajici)
        gHlaseni(text);
}

void tZapis::Pridej(const QString& aKlic, const QString& aHodnota) {
    fPolozky.push_back({aKlic, aHodnota, {}, false, false});
}

// Every entry is read before any is written, so a Nedostupne or a refusal in this first pass
// leaves the store untouched.
tVysledek tZapis::Uloz() {
    for (tPolozka& p : fPolozky) {
        tOdpoved odpoved = Precti(p.fKlic, p.fPredchozi);
        if (odpoved.fVysledek == tVysledek::Nedostupne)
            return tVysledek::Nedostupne;
        if (odpoved.fVysledek == tVysledek::Odepreno)
            throw ChybaZapisu(p.fKlic, odpoved.fDuvod);
        // Nenalezeno leaves fMelPredchozi false, so Vrat deletes the entry instead of restoring a
        // value.
        p.fMelPredchozi = odpoved.fVysledek == tVysledek::Ok;
    }
    for (tPolozka& p : fPolozky) {
        // An unchanged value is not written and not marked fZapsano, so Vrat leaves it alone.
        if (p.fMelPredchozi && p.fPredchozi == p.fHodnota)
            continue;
        tOdpoved odpoved = Zapis(p.fKlic, p.fHodnota);
        if (odpoved.fVysledek == tVysledek::Ok) {
            p.fZapsano = true;
            continue;
        }
        // Earlier writes of this call are undone before reporting; Vrat's own results are not
        // checked.
        Vrat();
        if (odpoved.fVysledek == tVysledek::Nedostupne)
            return tVysledek::Nedostupne;
        throw ChybaZapisu(p.fKlic, odpoved.fDuvod);
    }
    return tVysledek::Ok;
}

void tZapis::Vrat() {
    for (tPolozka& p : fPolozky) {
        if (!p.fZapsano)
            continue;
        Zapis(p.fKlic, p.fMelPredchozi ? p.fPredchozi : QString());
        p.fZapsano = false;
    }
}

} // namespace Tajemstvi
