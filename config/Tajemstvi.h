#pragma once

// Secrets of the settings (the shop's API key and passwords) in the operating system's
// credential store, through QtKeychain, behind a small synchronous interface. Every entry
// belongs to the service "Fytolist" under the key "<AppDir>|<name>", so two copies of the
// program in two folders keep their own secrets.
//
// Where the system has no usable store (no D-Bus session or no secret service on Linux),
// the callers keep the secret in Config.ini as before, readable only by its owner, and the
// program says so once in the protocol. A secret's value never goes into a message.

#include <QString>
#include <functional>
#include <vector>

namespace Tajemstvi {

enum class tVysledek {
    Ok,
    Nenalezeno, // no entry under the key (reading and deleting only)
    Nedostupne, // the system has no usable store: the caller falls back to the file
    Odepreno,   // the store refused (the user denied access, or it did not answer in time)
};

// "<aAppDir>|<aNazev>".
QString Klic(const QString& aAppDir, const QString& aNazev);

// aHodnota gets the secret on Ok and is emptied otherwise. A refusal is written to the protocol.
tVysledek Nacti(const QString& aKlic, QString& aHodnota);
// Stores aHodnota; an empty value removes the entry (missing counts as Ok).
tVysledek Uloz(const QString& aKlic, const QString& aHodnota);

// Whether the store works, asking it when nothing has told yet. Once it proved unusable in
// this process, every call answers Nedostupne at once instead of asking again.
bool JeDostupne();

// For a caller that keeps a secret in Config.ini because the store proved unusable: tells the
// user so in the protocol, once per process.
void OznamTajemstviVSouboru();

// Where the notices about the store go (one call a protocol line): the main window's
// protocol while it exists. A notice given before that waits and is delivered on setting.
using tHlaseni = std::function<void(const QString&)>;
void NastavHlaseni(tHlaseni aHlaseni);

// Several secrets stored together, with the way back: Vrat() puts the values found before
// Uloz() back, for a caller whose following step (writing Config.ini) failed.
class tZapis {
public:
    void Pridej(const QString& aKlic, const QString& aHodnota);
    // Ok: every secret is in the store. Nedostupne: none was stored (keep them in the file).
    // Throws tChyba when the store refused; whatever it had already taken is put back.
    tVysledek Uloz();
    void Vrat();

private:
    struct tPolozka {
        QString fKlic;
        QString fHodnota;
        QString fPredchozi;
        bool fMelPredchozi = false;
        bool fZapsano = false;
    };
    std::vector<tPolozka> fPolozky;
};

} // namespace Tajemstvi
