/*
 * Loads and saves every application setting from Config.ini in the app folder, keeping ApiKey and
 * Password in the system's credential store where one is available. Init sets the folders and a
 * few defaults, NactiIniSoubor reads the file, fills empty secrets from the store and derives
 * ArchivPasuDir, and ZapisDoIniSouboru writes the store first and the file second. Column widths
 * are kept per shop type in their own section. fChybaCteni, set by the read, blocks the partial
 * writes so that an unreadable file is only replaced as a whole. One global pointer, set through
 * NastavGlobalni, backs Globalni.
 */
#include "config/ConfigUtil.h"

#include "config/IniSoubor.h"
#include "config/SlozkaAplikace.h"
#include "config/Tajemstvi.h"
#include "core/Chyba.h"
#include "core/Text.h"

#include <QDir>

namespace {

const char* const kMain = "Main";
const char* const kTisk = "Tisk";

// Not owned here; Globalni throws while it is null.
tConfig* gConfig = nullptr;

// Ensures a trailing separator so that file names can be appended directly, e.g. "/opt/app"
// becomes "/opt/app/" and "/opt/app/" stays as it is.
QString SeSeparatorem(QString aCesta) {
    if (!aCesta.endsWith('/') && !aCesta.endsWith(QDir::separator()))
        aCesta += '/';
    return aCesta;
}

// Settings kept in the system's credential store; their keys in Config.ini stay empty.
// A value still found in the file (an older version, or a system without a store) wins.
struct tTajneNastaveni {
    const char* fKlic;
    // A pointer to member lets one loop read and write both secrets on any tConfig.
    QString tConfig::*fPole;
};
constexpr tTajneNastaveni kTajne[] = {{"ApiKey", &tConfig::ApiKey}, {"Password", &tConfig::Password}};

// Each shop type gets its own width section, e.g. TypEshopu 3 gives "cfg_3".
std::string SekceSirek(std::int32_t aTyp) {
    return "cfg_" + std::to_string(aTyp);
}

} // namespace

tConfig::tConfig(const QString& aAppDir) : fZadanyAppDir(aAppDir) {
    Init();
}

tConfig::tConfig() : fZadanyAppDir(DejSlozkuAplikace()) {
    Init();
}

// Derives the folders from the folder given at construction and sets defaults for a few counts
// before any file is read.
void tConfig::Init() {
    AppDir = SeSeparatorem(fZadanyAppDir);
    DataDir = AppDir + QStringLiteral("Data/");
    StdZemePuvodu = QStringLiteral("CZ");
    PocetObjednavek = 100;
    StahovatPocetDni = 180;
    SoubezneDotazy = 4;
}

void tConfig::NactiIniSoubor() {
    // When the file exists but cannot be read, the reason lands in fChybaCteni and every key below
    // falls back to its default.
    tIni ini = tIni::NactiNeboPrazdny(CestaIni(), fChybaCteni);
    fMaNastaveni = ini.MaSekci(kMain);
    TypEshopu = ini.Cislo(kMain, "TypEshopu", 0, INT32_MIN, INT32_MAX);
    BarevneLogoEu = ini.Logicka(kMain, "BarevneLogoEu", true);
    JenRody = ini.Logicka(kMain, "JenRody", true);
    PocetObjednavek = ini.Cislo(kMain, "PocetObjednavek", 100, 1, 100000);
    StahovatPocetDni = ini.Cislo(kMain, "StahovatPocetDni", 180, 1, 10000);
    PriAktualizaciObjednavekMazatCache = ini.Logicka(kMain, "PriAktualizaciObjednavekMazatCache", true);
    ArchivPasuSlozka = ini.Text(kMain, "ArchivPasuSlozka", QString());
    PoSpusteniMaximalizovat = ini.Logicka(kMain, "PoSpusteniMaximalizovat", false);
    ParametrLatinskyNazev = ini.Text(kMain, "ParametrLatinskyNazev", QString());
    UpravitKodyZboziDleHeureky = ini.Logicka(kMain, "UpravitKodyZboziDleHeureky", true);
    ProduktyUrl = ini.Text(kMain, "ProduktyUrl", QString());
    ObjednavkyUrl = ini.Text(kMain, "ObjednavkyUrl", QString());
    ApiServer = ini.Text(kMain, "ApiServer", QString());
    ApiKey = ini.Text(kMain, "ApiKey", QString());
    Username = ini.Text(kMain, "Username", QString());
    Password = ini.Text(kMain, "Password", QString());
    StdZemePuvodu = ini.Text(kMain, "StdZemePuvodu", QStringLiteral("CZ"));
    StdKodVysledovatelnosti = ini.Text(kMain, "StdKodVysledovatelnosti", QString());
    FirmaJmeno = ini.Text(kMain, "FirmaJmeno", QString());
    FirmaUlice = ini.Text(kMain, "FirmaUlice", QString());
    FirmaPsc = ini.Text(kMain, "FirmaPsc", QString());
    FirmaMesto = ini.Text(kMain, "FirmaMesto", QString());
    FirmaIco = ini.Text(kMain, "FirmaIco", QString());
    FirmaDic = ini.Text(kMain, "FirmaDic", QString());
    FirmaRegCislo = ini.Text(kMain, "FirmaRegCislo", QString());
    SoubezneDotazy = ini.Cislo(kMain, "SoubezneDotazy", 4, 1, 8);
    Tiskarna = ini.Text(kTisk, "Tiskarna", QString()).trimmed();
    // The store is asked also for a secret the file holds: that tells whether it can move there.
    bool tajneVSouboru = false;
    // The store value fills a field only when the file left it empty, so a value from the file is
    // never overwritten.
    for (const tTajneNastaveni& t : kTajne) {
        QString zUloziste;
        Tajemstvi::Nacti(Tajemstvi::Klic(AppDir, QString::fromLatin1(t.fKlic)), zUloziste);
        if ((this->*t.fPole).isEmpty())
            this->*t.fPole = zUloziste;
        else
            tajneVSouboru = true;
    }
    if (tajneVSouboru && !Tajemstvi::JeDostupne())
        Tajemstvi::OznamTajemstviVSouboru();

    // A blank folder setting falls back to the data folder, e.g. "/opt/app/Data/Pasy/".
    QString slozka = OrizniText(ArchivPasuSlozka);
    if (slozka.isEmpty())
        slozka = DataDir + QStringLiteral("Pasy");
    ArchivPasuDir = SeSeparatorem(slozka);
}

void tConfig::ZapisDoIniSouboru() const {
    // A file that could not be read is replaced by the settings just confirmed, as its user was told.
    tIni ini = fChybaCteni.isEmpty() ? tIni(CestaIni()) : tIni::Prazdny(CestaIni());
    // The secrets go to the store first: the file is written with their keys empty only
    // once the store holds them; without a store they stay in the file, for its owner only.
    Tajemstvi::tZapis tajemstvi;
    for (const tTajneNastaveni& t : kTajne)
        tajemstvi.Pridej(Tajemstvi::Klic(AppDir, QString::fromLatin1(t.fKlic)), this->*t.fPole);
    // veSouboru is true when the store did not accept the secrets; tajne then passes a secret
    // through to the file and otherwise gives an empty key.
    const bool veSouboru = tajemstvi.Uloz() != Tajemstvi::tVysledek::Ok;
    auto tajne = [&](const QString& aHodnota) { return veSouboru ? aHodnota : QString(); };
    // True only when the store failed and at least one secret is non-empty; it selects owner-only
    // permissions and the notice at the end.
    const bool tajneVSouboru =
        std::any_of(std::begin(kTajne), std::end(kTajne),
                    [&](const tTajneNastaveni& t) { return !tajne(this->*t.fPole).isEmpty(); });

    ini.Zapis(kMain, "TypEshopu", TypEshopu);
    ini.Zapis(kMain, "BarevneLogoEu", BarevneLogoEu);
    ini.Zapis(kMain, "JenRody", JenRody);
    ini.Zapis(kMain, "PocetObjednavek", PocetObjednavek);
    ini.Zapis(kMain, "StahovatPocetDni", StahovatPocetDni);
    ini.Zapis(kMain, "PriAktualizaciObjednavekMazatCache", PriAktualizaciObjednavekMazatCache);
    ini.Zapis(kMain, "ArchivPasuSlozka", ArchivPasuSlozka);
    ini.Zapis(kMain, "PoSpusteniMaximalizovat", PoSpusteniMaximalizovat);
    ini.Zapis(kMain, "ParametrLatinskyNazev", ParametrLatinskyNazev);
    ini.Zapis(kMain, "UpravitKodyZboziDleHeureky", UpravitKodyZboziDleHeureky);
    ini.Zapis(kMain, "ProduktyUrl", ProduktyUrl);
    ini.Zapis(kMain, "ObjednavkyUrl", ObjednavkyUrl);
    ini.Zapis(kMain, "ApiServer", ApiServer);
    ini.Zapis(kMain, "ApiKey", tajne(ApiKey));
    ini.Zapis(kMain, "Username", Username);
    ini.Zapis(kMain, "Password", tajne(Password));
    ini.Zapis(kMain, "StdZemePuvodu", StdZemePuvodu);
    ini.Zapis(kMain, "StdKodVysledovatelnosti", StdKodVysledovatelnosti);
    ini.Zapis(kMain, "FirmaJmeno", FirmaJmeno);
    ini.Zapis(kMain, "FirmaUlice", FirmaUlice);
    ini.Zapis(kMain, "FirmaPsc", FirmaPsc);
    ini.Zapis(kMain, "FirmaMesto", FirmaMesto);
    ini.Zapis(kMain, "FirmaIco", FirmaIco);
    ini.Zapis(kMain, "FirmaDic", FirmaDic);
    ini.Zapis(kMain, "FirmaRegCislo", FirmaRegCislo);
    ini.Zapis(kMain, "SoubezneDotazy", SoubezneDotazy);
    // A readable file already carries its [Tisk] key through the load above; a fresh file would
    // lose it, so the printer chosen in this run is written from memory.
    if (!fChybaCteni.isEmpty() && !Tiskarna.isEmpty())
        ini.Zapis(kTisk, "Tiskarna", Tiskarna); // remembered in this run, not written then
    try {
        // A file that could not be read would pass its permissions on to the new one.
        const bool novy = !fChybaCteni.isEmpty();
        ini.Uloz(tajneVSouboru || novy ? tPristupSouboru::JenVlastnik : tPristupSouboru::Vychozi);
    } catch (...) {
        // Undoes the store write so that the store and the file do not disagree, then passes the
        // error on.
        tajemstvi.Vrat();
        throw;
    }
    if (tajneVSouboru)
        Tajemstvi::OznamTajemstviVSouboru();
}

void tConfig::ZapisTiskarnuDoIni() const {
    if (!fChybaCteni.isEmpty())
        return; // kept for this run only: the unread file stays as it is
    tIni ini(CestaIni());
    ini.Zapis(kTisk, "Tiskarna", Tiskarna);
    ini.Uloz();
}

void tConfig::NactiSirkySloupcuZIni() {
    QString chyba; // said once, by NactiIniSoubor
    tIni ini = tIni::NactiNeboPrazdny(CestaIni(), chyba);
    std::string sekce = SekceSirek(TypEshopu);
    // A missing section gives a count of 0 and so an empty list; the count is bounded to 0..100
    // and each width to 0..1000.
    int pocet = ini.Cislo(sekce.c_str(), "Pocet", 0, 0, 100);
    SirkySloupcu.clear();
    SirkySloupcu.reserve(pocet);
    for (int i = 0; i < pocet; ++i) {
        std::string klic = "Sirka_" + std::to_string(i);
        SirkySloupcu.append(ini.Cislo(sekce.c_str(), klic.c_str(), 0, 0, 1000));
    }
}

void tConfig::ZapisSirkySloupcuDoIni() const {
    if (!fChybaCteni.isEmpty())
        return; // kept for this run only: the unread file stays as it is
    tIni ini(CestaIni());
    std::string sekce = SekceSirek(TypEshopu);
    // The count goes first so that NactiSirkySloupcuZIni knows how many Sirka_i keys to read.
    ini.Zapis(sekce.c_str(), "Pocet", static_cast<std::int32_t>(SirkySloupcu.size()));
    for (qsizetype i = 0; i < SirkySloupcu.size(); ++i) {
        std::string klic = "Sirka_" + std::to_string(i);
        ini.Zapis(sekce.c_str(), klic.c_str(), SirkySloupcu[i]);
    }
    ini.Uloz();
}

void tConfig::NastavSirkySloupcuPodleGridu(const QList<int>* aSirkyVPixelech, int aPixeluNaPalec,
                                           bool& aDosloKeZmene) {
    aDosloKeZmene = false;
    // With no grid or a non-positive density, the stored widths stay unchanged and no change is
    // reported.
    if (!aSirkyVPixelech || aPixeluNaPalec <= 0)
        return;
    tConfigSirkySloupcu nove;
    nove.reserve(aSirkyVPixelech->size());
    for (int w : *aSirkyVPixelech)
        nove.append(static_cast<std::int32_t>((static_cast<std::int64_t>(w) * 96) / aPixeluNaPalec));
    // Lets the caller decide whether ZapisSirkySloupcuDoIni is needed.
    aDosloKeZmene = nove != SirkySloupcu;
    SirkySloupcu = std::move(nove);
}

tConfig& tConfig::Globalni() {
    // Any use before NastavGlobalni raises a tChyba instead of dereferencing null.
    if (!gConfig)
        throw tChyba(QStringLiteral("Nastavení aplikace nebylo načteno."));
    return *gConfig;
}

bool tConfig::MaGlobalni() {
    return gConfig != nullptr;
}

void tConfig::NastavGlobalni(tConfig* aConfig) {
    gConfig = aConfig;
}
