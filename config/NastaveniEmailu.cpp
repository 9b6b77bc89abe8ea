/*
 * Reads and writes the [Email] section of Config.ini through tIni, and keeps the SMTP password
 * apart in the credential store through Tajemstvi. Reading is forgiving, since an unreadable file
 * gives the defaults, but saving is strict. The password's key ties it to the app folder, the
 * server and the user.
 */
#include "config/NastaveniEmailu.h"

#include "config/IniSoubor.h"
#include "config/Tajemstvi.h"

#include <QFileInfo>

namespace {
const char* const kEmail = "Email";

QString KlicHesla(const QString& aCestaIni, const QString& aServer, const QString& aUzivatel) {
    // The app folder is the path with its file name cut off and the separator kept:
    // "/home/u/Fytolist/Config.ini" gives "/home/u/Fytolist/".
    const QString appDir = aCestaIni.left(aCestaIni.size() - QFileInfo(aCestaIni).fileName().size());
    // The server is trimmed and lowercased, so " SMTP.Example " and "smtp.example" share one
    // entry; the user name is used as given.
    return Tajemstvi::Klic(appDir, QStringLiteral("EmailHeslo|") + aServer.trimmed().toLower() +
                                       QLatin1Char('|') + aUzivatel);
}
} // namespace

tNastaveniEmailu NactiNastaveniEmailu(const QString& aCestaIni) {
    // A file that cannot be read (the window said so at start) leaves the fields empty.
    QString chyba;
    tIni ini = tIni::NactiNeboPrazdny(aCestaIni, chyba);
    tNastaveniEmailu n;
    n.fServer = ini.Text(kEmail, "Server", QString()).trimmed();
    n.fPort = ini.Cislo(kEmail, "Port", 25, 1, 65535);
    // Clamping to 0..2 keeps the cast on a defined enumerator.
    n.fZabezpeceni = static_cast<tZabezpeceniSmtp>(ini.Cislo(kEmail, "Zabezpeceni", 0, 0, 2));
    n.fUzivatel = ini.Text(kEmail, "Uzivatel", QString());
    n.fOdesilatelAdresa = ini.Text(kEmail, "OdesilatelAdresa", QString()).trimmed();
    n.fCasovyLimit = ini.Cislo(kEmail, "CasovyLimit", 60, 5, 600);
    return n;
}

void UlozNastaveniEmailu(const QString& aCestaIni, const tNastaveniEmailu& aNastaveni) {
    // The reading constructor throws when the file exists but cannot be read, so such a file is
    // never replaced by this section alone.
    tIni ini(aCestaIni);
    ini.Zapis(kEmail, "Server", aNastaveni.fServer);
    ini.Zapis(kEmail, "Port", aNastaveni.fPort);
    ini.Zapis(kEmail, "Zabezpeceni", static_cast<std::int32_t>(aNastaveni.fZabezpeceni));
    ini.Zapis(kEmail, "Uzivatel", aNastaveni.fUzivatel);
    ini.Zapis(kEmail, "OdesilatelAdresa", aNastaveni.fOdesilatelAdresa);
    ini.Zapis(kEmail, "CasovyLimit", aNastaveni.fCasovyLimit);
    ini.Uloz();
}

QString NactiHesloEmailu(const QString& aCestaIni, const QString& aServer, const QString& aUzivatel) {
    QString heslo;
    if (!aServer.trimmed().isEmpty() && !aUzivatel.isEmpty())
        Tajemstvi::Nacti(KlicHesla(aCestaIni, aServer, aUzivatel), heslo);
    return heslo;
}

bool UlozHesloEmailu(const QString& aCestaIni, const QString& aServer, const QString& aUzivatel,
                     const QString& aHeslo) {
    if (aServer.trimmed().isEmpty() || aUzivatel.isEmpty())
        return false;
    return Tajemstvi::Uloz(KlicHesla(aCestaIni, aServer, aUzivatel), aHeslo) == Tajemstvi::tVysledek::Ok;
}
