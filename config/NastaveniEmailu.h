#pragma once

// Sending settings of the e-mail export, kept in Config.ini in the section [Email].
// The password is not among them: it never goes to the file, only to the system's
// credential store.

#include <QString>
#include <cstdint>

enum class tZabezpeceniSmtp : std::int32_t {
    Zadne = 0,    // plain SMTP
    StartTls = 1, // plain connection switched to TLS by STARTTLS, required
    Ssl = 2,      // TLS from the first byte (SMTPS, usually port 465)
};

struct tNastaveniEmailu {
    QString fServer;
    std::int32_t fPort = 25;
    tZabezpeceniSmtp fZabezpeceni = tZabezpeceniSmtp::Zadne;
    QString fUzivatel; // empty: no login
    QString fOdesilatelAdresa;
    std::int32_t fCasovyLimit = 60; // seconds for the whole sending

    bool operator==(const tNastaveniEmailu&) const = default;
};

// Reads the section from the file; missing or bad values take their defaults, numbers are
// clamped (port 1 to 65535, time-out 5 to 600 s).
tNastaveniEmailu NactiNastaveniEmailu(const QString& aCestaIni);
// Rewrites the section, keeping everything else in the file. Throws tChyba on failure.
void UlozNastaveniEmailu(const QString& aCestaIni, const tNastaveniEmailu& aNastaveni);

// The SMTP password for a server and user name from the system's credential store, kept there
// under the app folder of aCestaIni with the server and the user (a password is never offered
// to another server); empty when none is stored or the system has no store.
QString NactiHesloEmailu(const QString& aCestaIni, const QString& aServer, const QString& aUzivatel);
// Puts it there (an empty password removes it). False when the system has no store or it
// refused: the caller then keeps the password for this session only.
bool UlozHesloEmailu(const QString& aCestaIni, const QString& aServer, const QString& aUzivatel,
                     const QString& aHeslo);
