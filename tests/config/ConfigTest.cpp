/*
 * Checks how tConfig reads and writes Config.ini in a fresh test folder: the defaults when the
 * file is absent, clamping and fallbacks for bad values, a rewrite that keeps foreign content, key
 * order, the windows-1250 fallback, line breaks in values, widths taken from the grid, and files
 * that cannot be written or read. Each test writes the ini text it needs and then loads it through
 * Nacti. Nacti reads the main section before the widths, because the widths come from the
 * cfg_<TypEshopu> section. Written results are checked by reading the file back as text or by
 * loading a second tConfig.
 */
#include "config/ConfigUtil.h"
#include "config/NastaveniEmailu.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The order matters: NactiSirkySloupcuZIni picks its section by the TypEshopu that NactiIniSoubor
// has just read, so swapping the two calls would read the widths of shop type 0.
tConfig Nacti(const tTestDir& aDir) {
    tConfig c(aDir.Cesta());
    c.NactiIniSoubor();
    c.NactiSirkySloupcuZIni();
    return c;
}

// With no Config.ini, every setting takes its built-in value, and the folders derive from the
// given path: DataDir is the path plus "Data/", and ArchivPasuDir lies inside DataDir.
TEST(Config, WithoutFileEverySettingHasItsDefault) {
    tTestDir dir;
    tConfig c = Nacti(dir);
    EXPECT_EQ(c.AppDir, dir.Cesta());
    EXPECT_EQ(c.DataDir, dir.Cesta() + "Data/");
    EXPECT_EQ(c.TypEshopu, 0);
    EXPECT_EQ(c.PocetObjednavek, 100);
    EXPECT_EQ(c.StahovatPocetDni, 180);
    EXPECT_EQ(c.SoubezneDotazy, 4);
    EXPECT_TRUE(c.BarevneLogoEu);
    EXPECT_TRUE(c.JenRody);
    EXPECT_TRUE(c.PriAktualizaciObjednavekMazatCache);
    EXPECT_TRUE(c.UpravitKodyZboziDleHeureky);
    EXPECT_FALSE(c.PoSpusteniMaximalizovat);
    EXPECT_EQ(c.StdZemePuvodu, "CZ");
    EXPECT_EQ(c.ArchivPasuDir, dir.Cesta() + "Data/Pasy/");
    EXPECT_TRUE(c.SirkySloupcu.isEmpty());
    EXPECT_FALSE(dir.Existuje("Config.ini")) << "reading never creates the file";
}

// A single table row: the ini line to write, the field to read back by name through Pole, and that
// field's expected text.
struct tPripad {
    const char* radek;
    const char* pole;
    QString ocekavano;
};

// Turns fields of different types into text so that a single table can check them all. Booleans
// become "true" or "false". An unknown name gives "?", which no row expects, so a misspelt field
// name makes its row fail.
QString Pole(const tConfig& c, const QString& aPole) {
    if (aPole == "PocetObjednavek")
        return QString::number(c.PocetObjednavek);
    if (aPole == "StahovatPocetDni")
        return QString::number(c.StahovatPocetDni);
    if (aPole == "BarevneLogoEu")
        return c.BarevneLogoEu ? "true" : "false";
    if (aPole == "StdZemePuvodu")
        return c.StdZemePuvodu;
    if (aPole == "ArchivPasuDir")
        return c.ArchivPasuDir;
    if (aPole == "TypEshopu")
        return QString::number(c.TypEshopu);
    if (aPole == "FirmaJmeno")
        return c.FirmaJmeno;
    if (aPole == "SoubezneDotazy")
        return QString::number(c.SoubezneDotazy);
    return "?";
}

// Numbers are clamped to ranges: PocetObjednavek to 1..100000, StahovatPocetDni to 1..10000,
// SoubezneDotazy to 1..8. Text that is not a number counts as missing and takes the default, so
// "hodne" gives 100 and "moc" gives 4. 99999999999 does not fit an int, so TypEshopu stays 0.
TEST(Config, ValuesAreClampedAndBadNumbersCountAsMissing) {
    // Key names ignore case, and spaces around "=" are dropped ("typeshopu = 999" gives 999). For
    // BarevneLogoEu only 0 is false, while "2" and "ano" are true. An explicitly empty
    // StdZemePuvodu stays empty instead of CZ. ArchivPasuSlozka is trimmed and gets a trailing
    // slash, and a blank value falls back to <data>Pasy/.
    const tPripad pripady[] = {
        {"PocetObjednavek=0", "PocetObjednavek", "1"},
        {"PocetObjednavek=250000", "PocetObjednavek", "100000"},
        {"PocetObjednavek=hodne", "PocetObjednavek", "100"},
        {"StahovatPocetDni=-5", "StahovatPocetDni", "1"},
        {"StahovatPocetDni=20000", "StahovatPocetDni", "10000"},
        {"StdZemePuvodu=", "StdZemePuvodu", ""},
        {"BarevneLogoEu=0", "BarevneLogoEu", "false"},
        {"BarevneLogoEu=2", "BarevneLogoEu", "true"},
        {"BarevneLogoEu=ano", "BarevneLogoEu", "true"},
        {"ArchivPasuSlozka=  /srv/pasy \t", "ArchivPasuDir", "/srv/pasy/"},
        {"ArchivPasuSlozka=   ", "ArchivPasuDir", "<data>Pasy/"},
        {"typeshopu = 999", "TypEshopu", "999"},
        {"TypEshopu=99999999999", "TypEshopu", "0"},
        {"FirmaJmeno=Zahradnictví Říčany s.r.o.", "FirmaJmeno", "Zahradnictví Říčany s.r.o."},
        {"SoubezneDotazy=1", "SoubezneDotazy", "1"},
        {"SoubezneDotazy=0", "SoubezneDotazy", "1"},
        {"SoubezneDotazy=64", "SoubezneDotazy", "8"},
        {"SoubezneDotazy=moc", "SoubezneDotazy", "4"},
    };
    for (const auto& p : pripady) {
        tTestDir dir;
        // Every row gets its own folder so that no earlier row can leak into it. The section is
        // spelt "[main]" with CR LF line ends, which also shows that the section name ignores
        // case.
        dir.Zapis("Config.ini", QByteArray("[main]\r\n") + p.radek + "\r\n");
        tConfig c = Nacti(dir);
        QString ocekavano = p.ocekavano;
        // The expected fallback folder depends on the temporary path, so the "<data>" placeholder
        // is filled in from the loaded DataDir.
        ocekavano.replace("<data>", c.DataDir);
        EXPECT_EQ(Pole(c, p.pole), ocekavano) << p.radek;
    }
}

// TypEshopu=999 selects [cfg_999]. Pocet=3 gives three widths: Sirka_1 is missing and reads as 0,
// and Sirka_2=2000 is clamped to 1000, which gives {50, 0, 1000}.
TEST(Config, ColumnWidthsAreClampedAndMissingOnesAreZero) {
    tTestDir dir;
    dir.Zapis("Config.ini", "[Main]\nTypEshopu=999\n[cfg_999]\nPocet=3\nSirka_0=50\nSirka_2=2000\n"
                            "[cfg_0]\nPocet=150\n");
    tConfig c = Nacti(dir);
    EXPECT_EQ(c.SirkySloupcu, (tConfigSirkySloupcu{50, 0, 1000}));
    // Only the widths are reread, with no new load of the main section, so the section follows the
    // current field value. [cfg_0] has Pocet=150, which yields 100 entries.
    c.TypEshopu = 0;
    c.NactiSirkySloupcuZIni();
    EXPECT_EQ(c.SirkySloupcu.size(), 100);
}

// A rewrite must keep the leading comment, a comment inside [Main], the unknown key MojeVec, the
// whole [Jine] section and Sirka_5, which lies beyond the new count.
TEST(Config, RewriteKeepsUnknownSectionsKeysAndComments) {
    tTestDir dir;
    dir.Zapis("Config.ini", "; nastavení pobočky\n[Main]\n; typ obchodu\nTypEshopu=2\nMojeVec=ano\n"
                            "[Jine]\nKlic=Hodnota\n[cfg_2]\nPocet=2\nSirka_0=10\nSirka_1=20\nSirka_5=7\n");
    tConfig c = Nacti(dir);
    c.FirmaJmeno = "Školka Šťastný";
    c.PocetObjednavek = 0; // written as held, not clamped
    c.SoubezneDotazy = 2;
    c.ZapisDoIniSouboru();
    c.SirkySloupcu = {30};
    // Widths are written after the main settings, so this second write has to keep what the first
    // one wrote.
    c.ZapisSirkySloupcuDoIni();

    QString text = QString::fromUtf8(dir.Precti("Config.ini"));
    for (const char* s : {"; nastavení pobočky", "; typ obchodu", "MojeVec", "[Jine]", "Klic", "Sirka_5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
    // Either spacing around "=" is accepted, so the writer's exact format is not fixed here; what
    // matters is that 0 is written unclamped.
    EXPECT_TRUE(text.contains("PocetObjednavek = 0") || text.contains("PocetObjednavek=0"))
        << text.toStdString();

    // Loading again shows the round trip: the UTF-8 company name comes back intact, the 0 written
    // for PocetObjednavek reads as 1, and only the single width is left.
    tConfig znovu = Nacti(dir);
    EXPECT_EQ(znovu.FirmaJmeno, "Školka Šťastný");
    EXPECT_EQ(znovu.TypEshopu, 2);
    EXPECT_EQ(znovu.PocetObjednavek, 1);
    EXPECT_EQ(znovu.SoubezneDotazy, 2);
    EXPECT_EQ(znovu.SirkySloupcu, (tConfigSirkySloupcu{30}));
}

// Saving from defaults alone must emit every key of the main section, in exactly this order.
TEST(Config, WritesEveryMainKeyInOrder) {
    tTestDir dir;
    tConfig c(dir.Cesta());
    c.NactiIniSoubor();
    c.ZapisDoIniSouboru();
    QString text = QString::fromUtf8(dir.Precti("Config.ini"));
    const char* klice[] = {"TypEshopu",
                           "BarevneLogoEu",
                           "JenRody",
                           "PocetObjednavek",
                           "StahovatPocetDni",
                           "PriAktualizaciObjednavekMazatCache",
                           "ArchivPasuSlozka",
                           "PoSpusteniMaximalizovat",
                           "ParametrLatinskyNazev",
                           "UpravitKodyZboziDleHeureky",
                           "ProduktyUrl",
                           "ObjednavkyUrl",
                           "ApiServer",
                           "ApiKey",
                           "Username",
                           "Password",
                           "StdZemePuvodu",
                           "StdKodVysledovatelnosti",
                           "FirmaJmeno",
                           "FirmaUlice",
                           "FirmaPsc",
                           "FirmaMesto",
                           "FirmaIco",
                           "FirmaDic",
                           "FirmaRegCislo",
                           "SoubezneDotazy"};
    // pos starts at -1 so the first key may sit at offset 0. Each key must then be found strictly
    // after the one before. A key that is missing gives -1, which fails ASSERT_GT.
    qsizetype pos = -1;
    for (const char* k : klice) {
        qsizetype p = text.indexOf(QString(k) + " =");
        if (p < 0)
            p = text.indexOf(QString(k) + "=");
        ASSERT_GT(p, pos) << k;
        pos = p;
    }
    // Booleans are written as digits, so the default true of BarevneLogoEu appears as 1.
    EXPECT_TRUE(text.contains("BarevneLogoEu = 1") || text.contains("BarevneLogoEu=1"));
}

// These bytes are encoded in windows-1250 and are not valid UTF-8. Loading must still return the
// original text, so the reader falls back to that code page.
TEST(Config, AnsiFileFromAnOldEditorIsReadAsWindows1250) {
    tTestDir dir;
    QStringEncoder enc("windows-1250");
    QByteArray data = enc(QStringLiteral("[Main]\nFirmaMesto=Říčany u Prahy\n"));
    dir.Zapis("Config.ini", data);
    EXPECT_EQ(Nacti(dir).FirmaMesto, "Říčany u Prahy");
}

// On writing, the line break in FirmaUlice turns into a space. "TypEshopu=5" therefore stays part
// of the street value and never becomes a key of its own, so TypEshopu reads back as 0.
TEST(Config, LineBreaksInAValueCannotInjectKeys) {
    tTestDir dir;
    tConfig c(dir.Cesta());
    c.NactiIniSoubor();
    c.FirmaUlice = "Dlouhá 1\nTypEshopu=5";
    c.ZapisDoIniSouboru();
    tConfig znovu = Nacti(dir);
    EXPECT_EQ(znovu.TypEshopu, 0);
    EXPECT_EQ(znovu.FirmaUlice, "Dlouhá 1 TypEshopu=5");
}

// Pixel widths are stored scaled by the screen's ppi. For example, 75 px at 144 ppi becomes 50
// (75·96/144). 101 px at 120 ppi works out at 80.8 and ends as the stored 80, so no change is
// reported. A longer grid appends a column, ppi 0 leaves everything alone, and so does a null
// list.
TEST(Config, WidthsFromTheGrid) {
    struct {
        QList<int> pixely;
        int ppi;
        tConfigSirkySloupcu pred;
        tConfigSirkySloupcu po;
        bool zmena;
    } pripady[] = {
        {{75}, 144, {}, {50}, true},
        {{101}, 120, {80}, {80}, false},
        {{50, 60}, 96, {50, 60}, {50, 60}, false},
        {{50, 61}, 96, {50, 60}, {50, 61}, true},
        {{50, 60, 70}, 96, {50, 60}, {50, 60, 70}, true},
        {{50}, 0, {7}, {7}, false},
    };
    tTestDir dir;
    for (const auto& p : pripady) {
        tConfig c(dir.Cesta());
        c.SirkySloupcu = p.pred;
        // The flag starts as true, so a method that never clears it would fail every row that
        // expects false.
        bool zmena = true;
        c.NastavSirkySloupcuPodleGridu(&p.pixely, p.ppi, zmena);
        EXPECT_EQ(c.SirkySloupcu, p.po);
        EXPECT_EQ(zmena, p.zmena);
    }
    tConfig c(dir.Cesta());
    c.SirkySloupcu = {1};
    bool zmena = true;
    c.NastavSirkySloupcuPodleGridu(nullptr, 96, zmena);
    EXPECT_FALSE(zmena);
    EXPECT_EQ(c.SirkySloupcu, (tConfigSirkySloupcu{1}));
}

// The file itself must stay untouched after the failed write.
TEST(Config, UnwritableFileRaisesAndKeepsTheOldFile) {
    tTestDir dir;
    dir.Zapis("soubor", "obsah");
    // The path given as the application folder is a regular file, so Config.ini cannot be created
    // beneath it.
    tConfig c(dir.Soubor("soubor")); // a file where the folder should be
    c.NactiIniSoubor();
    EXPECT_ANY_THROW(c.ZapisDoIniSouboru());
    EXPECT_EQ(dir.Precti("soubor"), "obsah");
}

// A Config.ini that exists but cannot be read: the defaults, the reason, and the file left alone
// until the settings are confirmed.
TEST(Config, UnreadableFileGivesTheDefaultsAndIsLeftAloneUntilConfirmed) {
    // A single case of an unreadable Config.ini: how to build it, and whether a confirmed save can
    // replace it.
    struct tPripad {
        const char* nazev;
        std::function<bool(tTestDir&)> priprav; // false: cannot be made here
        bool prepsatLze;                        // whether confirming can replace it
    };
    // If this content were read, TypEshopu would be 2 and the company "Školka". The defaults
    // expected below therefore show that nothing from it was taken.
    const QByteArray obsah = "[Main]\nTypEshopu=2\nFirmaJmeno=Školka\n[cfg_2]\nPocet=1\nSirka_0=50\n";
    const tPripad pripady[] = {
        {"a folder of that name", [](tTestDir& d) { return QDir().mkpath(d.Soubor("Config.ini/uvnitr")); },
         false},
        {"no permission to read",
         [&](tTestDir& d) {
             d.Zapis("Config.ini", obsah);
             QFile f(d.Soubor("Config.ini"));
             // Only the owner's write bit is left, so the file can be written but not read.
             f.setPermissions(QFileDevice::WriteOwner);
             return !f.open(QIODevice::ReadOnly); // the superuser reads it anyway
         },
         true},
    };
    for (const tPripad& p : pripady) {
        SCOPED_TRACE(p.nazev);
        tTestDir dir;
        // A case this user cannot build is reported and skipped rather than failed.
        if (!p.priprav(dir)) {
            std::printf("(%s: cannot be made for this user, left out)\n", p.nazev);
            continue;
        }
        // For the folder case, checks that the inner folder still exists. For the file case,
        // grants read permission just long enough to compare the bytes, then takes it away again
        // so that the later steps still face an unreadable file.
        auto nezmeneno = [&] {
            if (!p.prepsatLze)
                return QFileInfo(dir.Soubor("Config.ini/uvnitr")).isDir();
            QFile::setPermissions(dir.Soubor("Config.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            const bool ok = dir.Precti("Config.ini") == obsah;
            QFile::setPermissions(dir.Soubor("Config.ini"), QFileDevice::WriteOwner);
            return ok;
        };
        tConfig c(dir.Cesta());
        EXPECT_NO_THROW(c.NactiIniSoubor());
        EXPECT_NO_THROW(c.NactiSirkySloupcuZIni());
        // The read error names the file, in the platform's native separators.
        EXPECT_TRUE(c.ChybaCteni().contains(QDir::toNativeSeparators(dir.Soubor("Config.ini"))))
            << c.ChybaCteni().toStdString();
        EXPECT_FALSE(c.MaNastaveni());
        EXPECT_EQ(c.TypEshopu, 0);
        EXPECT_EQ(c.StdZemePuvodu, "CZ");
        EXPECT_TRUE(c.FirmaJmeno.isEmpty());
        EXPECT_TRUE(c.SirkySloupcu.isEmpty());
        // The e-mail settings read from the same path also fall back to their defaults.
        EXPECT_EQ(NactiNastaveniEmailu(c.CestaIni()), tNastaveniEmailu{});

        // Widths and the printer stay in memory: nothing is written over the unread file.
        c.SirkySloupcu = {80, 120};
        c.Tiskarna = "Etikety";
        // Neither width nor printer writes may throw, and neither may touch the unread file.
        EXPECT_NO_THROW(c.ZapisSirkySloupcuDoIni());
        EXPECT_NO_THROW(c.ZapisTiskarnuDoIni());
        EXPECT_TRUE(nezmeneno());

        // Confirmed settings replace it, where it can be replaced.
        c.TypEshopu = 999;
        c.FirmaJmeno = "Nová školka";
        // A folder called Config.ini cannot be replaced: the confirmed save throws and the folder
        // is left as it was.
        if (!p.prepsatLze) {
            EXPECT_ANY_THROW(c.ZapisDoIniSouboru());
            EXPECT_TRUE(nezmeneno());
            continue;
        }
        // A write-only file can be replaced. The reload then has no read error, and it also
        // returns the printer held in memory, so the confirmed save carries Tiskarna as well.
        c.ZapisDoIniSouboru();
        tConfig znovu = Nacti(dir);
        EXPECT_TRUE(znovu.ChybaCteni().isEmpty());
        EXPECT_EQ(znovu.TypEshopu, 999);
        EXPECT_EQ(znovu.FirmaJmeno, "Nová školka");
        EXPECT_EQ(znovu.Tiskarna, "Etikety");
    }
}

} // namespace
