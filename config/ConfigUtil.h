#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// Column widths of the products grid at 96 dpi, one element per column; empty = none stored.
using tConfigSirkySloupcu = QList<std::int32_t>;

// Every setting of the application, read from Config.ini in the app folder.
class tConfig {
public:
    // aAppDir: the folder Config.ini and Data live in (the app folder).
    explicit tConfig(const QString& aAppDir);
    // Uses this build's app folder (DejSlozkuAplikace; needs a QCoreApplication).
    tConfig();

    void Init();
    void NactiIniSoubor();
    void ZapisDoIniSouboru() const;
    // The printer last printed on ([Tisk] Tiskarna), written alone, the rest of the file kept.
    void ZapisTiskarnuDoIni() const;
    void NactiSirkySloupcuZIni();
    void ZapisSirkySloupcuDoIni() const;
    // aSirkyVPixelech: the grid's current column widths in device pixels, or none when there is no grid.
    void NastavSirkySloupcuPodleGridu(const QList<int>* aSirkyVPixelech, int aPixeluNaPalec,
                                      bool& aDosloKeZmene);

    QString CestaIni() const { return AppDir + QStringLiteral("Config.ini"); }
    // Whether the last NactiIniSoubor found the general settings in Config.ini (false on a first
    // start: no file, or one holding only column widths).
    bool MaNastaveni() const { return fMaNastaveni; }
    // Why the last NactiIniSoubor could not read a Config.ini that exists (locked, no permission, a
    // folder of that name); empty when it could. The settings are then the defaults, and the file is
    // left as it is (column widths and the printer are not written) until the settings are confirmed
    // (ZapisDoIniSouboru writes it anew).
    const QString& ChybaCteni() const { return fChybaCteni; }

    // The process-wide settings object (owned by whoever created it: main() or a test).
    static tConfig& Globalni();
    static bool MaGlobalni();
    static void NastavGlobalni(tConfig* aConfig);

    QString AppDir;
    QString DataDir;
    QString ArchivPasuDir;
    std::int32_t TypEshopu = 0;
    bool BarevneLogoEu = false;
    bool JenRody = false;
    std::int32_t PocetObjednavek = 0;
    std::int32_t StahovatPocetDni = 0;
    bool PriAktualizaciObjednavekMazatCache = false;
    QString ArchivPasuSlozka;
    bool PoSpusteniMaximalizovat = false;
    QString ParametrLatinskyNazev;
    bool UpravitKodyZboziDleHeureky = false;
    QString ProduktyUrl;
    QString ObjednavkyUrl;
    QString ApiServer;
    QString ApiKey;
    QString Username;
    QString Password;
    QString StdZemePuvodu;
    QString StdKodVysledovatelnosti;
    QString FirmaJmeno;
    QString FirmaUlice;
    QString FirmaPsc;
    QString FirmaMesto;
    QString FirmaIco;
    QString FirmaDic;
    QString FirmaRegCislo;
    tConfigSirkySloupcu SirkySloupcu;
    QString Tiskarna; // empty: the system's default printer
    // Webareal order records fetched at once in a first update (1 asks one after the other).
    std::int32_t SoubezneDotazy = 4;

private:
    QString fZadanyAppDir;
    bool fMaNastaveni = false;
    QString fChybaCteni;
};

// Shorthand for the process-wide settings.
inline tConfig& Config() {
    return tConfig::Globalni();
}
