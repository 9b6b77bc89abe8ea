#include "config/NastaveniEmailu.h"

#include "config/IniSoubor.h"

namespace {
const char* const kEmail = "Email";
}

tNastaveniEmailu NactiNastaveniEmailu(const QString& aCestaIni) {
    tIni ini(aCestaIni);
    tNastaveniEmailu n;
    n.fServer = ini.Text(kEmail, "Server", QString()).trimmed();
    n.fPort = ini.Cislo(kEmail, "Port", 25, 1, 65535);
    n.fZabezpeceni = static_cast<tZabezpeceniSmtp>(ini.Cislo(kEmail, "Zabezpeceni", 0, 0, 2));
    n.fUzivatel = ini.Text(kEmail, "Uzivatel", QString());
    n.fOdesilatelAdresa = ini.Text(kEmail, "OdesilatelAdresa", QString()).trimmed();
    n.fCasovyLimit = ini.Cislo(kEmail, "CasovyLimit", 60, 5, 600);
    return n;
}

void UlozNastaveniEmailu(const QString& aCestaIni, const tNastaveniEmailu& aNastaveni) {
    tIni ini(aCestaIni);
    ini.Zapis(kEmail, "Server", aNastaveni.fServer);
    ini.Zapis(kEmail, "Port", aNastaveni.fPort);
    ini.Zapis(kEmail, "Zabezpeceni", static_cast<std::int32_t>(aNastaveni.fZabezpeceni));
    ini.Zapis(kEmail, "Uzivatel", aNastaveni.fUzivatel);
    ini.Zapis(kEmail, "OdesilatelAdresa", aNastaveni.fOdesilatelAdresa);
    ini.Zapis(kEmail, "CasovyLimit", aNastaveni.fCasovyLimit);
    ini.Uloz();
}
