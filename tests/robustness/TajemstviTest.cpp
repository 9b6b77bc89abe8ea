// Secrets of the settings. SeSystemovymUlozistem runs inside a private D-Bus session with an
// unlocked gnome-keyring (tests/support/s_klicenkou.sh); BezUloziste runs without a session bus.
#include "config/Tajemstvi.h"
#include "app/EmailPasu.h"
#include "app/OknoTestUtil.h"
#include "config/ConfigUtil.h"
#include "config/NastaveniEmailu.h"
#include "core/Chyba.h"
#include "support/TestSmtpServer.h"
#include "support/TestUtil.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

// The key and password carry non-ASCII letters, '=', spaces and semicolons, so any quoting or
// escaping lost on the way through the ini file or the store shows up as a mismatch when they come
// back.
const QString kApiKey = QStringLiteral("api-klíč-7f3a9c");
const QString kHeslo = QStringLiteral("Heslo=s mezerou; a ;středníkem");

// Constructing tConfig does not read the file; NactiIniSoubor fills the fields, so each reload
// here goes through this helper to see what the last save left behind.
tConfig Nacti(const QString& aAppDir) {
    tConfig c(aAppDir);
    c.NactiIniSoubor();
    return c;
}

// Reads one secret straight from the store under the key built from the app folder and the name.
// Any result other than Ok becomes "<není>", so a missing entry and a failing store compare the
// same.
QString ZKlicenky(const QString& aAppDir, const char* aNazev) {
    QString hodnota;
    Tajemstvi::tVysledek v = Tajemstvi::Nacti(Tajemstvi::Klic(aAppDir, QString::fromLatin1(aNazev)), hodnota);
    return v == Tajemstvi::tVysledek::Ok ? hodnota : QStringLiteral("<není>");
}

// Looks at the raw ini bytes without tConfig. The first trimmed line starting with "Key=" or "Key
// " wins, and its value is everything after the first '=', trimmed: "ApiKey = abc" gives "abc". A
// key with no line gives "<chybí>", which keeps an absent line apart from an empty value "".
QByteArray HodnotaVIni(const QByteArray& aIni, const QByteArray& aKlic) {
    for (QByteArray r : aIni.split('\n')) {
        r = r.trimmed();
        if (r.startsWith(aKlic + "=") || r.startsWith(aKlic + " "))
            return r.mid(r.indexOf('=') + 1).trimmed();
    }
    return "<chybí>";
}

// Settings holding both secrets, saved as confirming the settings dialog saves them.
void UlozSTajemstvimi(const tTestDir& aDir) {
    // The folder is fresh, so nothing is read first: only the two secrets and the defaults are
    // written.
    tConfig c(aDir.Cesta());
    c.ApiKey = kApiKey;
    c.Password = kHeslo;
    c.ZapisDoIniSouboru();
}

// Collects the store's notices for the test's lifetime.
struct tHlaseni {
    QStringList fRadky;
    // Routes every notice of Tajemstvi into fRadky for the test's lifetime. The destructor
    // installs an empty handler so that later tests never append to this destroyed object.
    tHlaseni() {
        Tajemstvi::NastavHlaseni([this](const QString& t) { fRadky.append(t); });
    }
    ~tHlaseni() { Tajemstvi::NastavHlaseni({}); }
};

TEST(SeSystemovymUlozistem, SecretsLeaveTheFileAndComeBackFromTheStore) {
    tHlaseni hlaseni;
    tTestDir dir;
    tConfig c(dir.Cesta());
    c.NactiIniSoubor();
    c.ApiKey = kApiKey;
    c.Password = kHeslo;
    c.Username = QStringLiteral("jana");
    c.FirmaJmeno = QStringLiteral("Zahradnictví Kvítek");
    c.ZapisDoIniSouboru();
    // If the private keyring does not answer, the test stops here, before any expectation on the
    // file's content.
    ASSERT_TRUE(Tajemstvi::JeDostupne()) << "the private keyring did not answer";

    const QByteArray ini = dir.Precti("Config.ini");
    // Empty and not "<chybí>": the key lines stay in the file with no value while the values
    // themselves live in the store.
    EXPECT_EQ(HodnotaVIni(ini, "ApiKey"), "");
    EXPECT_EQ(HodnotaVIni(ini, "Password"), "");
    EXPECT_EQ(HodnotaVIni(ini, "Username"), "jana");
    EXPECT_FALSE(ini.contains(kApiKey.toUtf8()));
    EXPECT_FALSE(ini.contains("mezerou"));
    EXPECT_EQ(ZKlicenky(dir.Cesta(), "ApiKey"), kApiKey);
    EXPECT_EQ(ZKlicenky(dir.Cesta(), "Password"), kHeslo);

    tConfig znovu = Nacti(dir.Cesta());
    EXPECT_EQ(znovu.ApiKey, kApiKey);
    EXPECT_EQ(znovu.Password, kHeslo);
    EXPECT_EQ(znovu.FirmaJmeno, "Zahradnictví Kvítek");
    // No notices means the store took every save and answered every load.
    EXPECT_TRUE(hlaseni.fRadky.isEmpty()) << hlaseni.fRadky.join('\n').toStdString();
}

TEST(SeSystemovymUlozistem, AnOlderFileWithSecretsIsMigratedOnTheNextSave) {
    tTestDir dir;
    // CRLF line endings, a comment line and a foreign section: the rewrite must empty the secrets
    // and keep the comment and [Cizi] as they were.
    dir.Zapis("Config.ini", "; poznámka\r\n[Main]\r\nTypEshopu=1\r\nApiKey=stary-klic\r\nUsername=petr\r\n"
                            "Password=stare-heslo\r\n[Cizi]\r\nklic=hodnota\r\n");
    tConfig c = Nacti(dir.Cesta());
    EXPECT_EQ(c.ApiKey, "stary-klic");
    EXPECT_EQ(c.Password, "stare-heslo");
    EXPECT_EQ(ZKlicenky(dir.Cesta(), "ApiKey"), "<není>") << "reading alone moves nothing";

    c.ZapisDoIniSouboru(); // what confirming the settings does
    const QByteArray ini = dir.Precti("Config.ini");
    EXPECT_EQ(HodnotaVIni(ini, "ApiKey"), "");
    EXPECT_EQ(HodnotaVIni(ini, "Password"), "");
    EXPECT_FALSE(ini.contains("stary-klic"));
    EXPECT_FALSE(ini.contains("stare-heslo"));
    EXPECT_EQ(HodnotaVIni(ini, "Username"), "petr");
    EXPECT_EQ(HodnotaVIni(ini, "klic"), "hodnota");
    EXPECT_TRUE(ini.contains("poznámka"));

    tConfig znovu = Nacti(dir.Cesta());
    EXPECT_EQ(znovu.ApiKey, "stary-klic");
    EXPECT_EQ(znovu.Password, "stare-heslo");
    EXPECT_EQ(znovu.TypEshopu, 1);
}

TEST(SeSystemovymUlozistem, EachAppFolderKeepsItsOwnSecretsAndAnEmptyOneLeavesTheStore) {
    tTestDir prvni, druha;
    // Both folders use the same secret names. The store key is built from the app folder, so
    // saving the second folder does not overwrite the first one's entries.
    for (auto [dir, klic] : {std::pair{&prvni, "klic-1"}, std::pair{&druha, "klic-2"}}) {
        tConfig c(dir->Cesta());
        c.ApiKey = QString::fromLatin1(klic);
        c.Password = QStringLiteral("heslo-") + klic;
        c.ZapisDoIniSouboru();
    }
    EXPECT_EQ(Nacti(prvni.Cesta()).ApiKey, "klic-1");
    EXPECT_EQ(Nacti(druha.Cesta()).ApiKey, "klic-2");

    tConfig c = Nacti(prvni.Cesta());
    // Saving an emptied password removes its entry from the store, which then reports Nenalezeno.
    // The API key of the same folder and the other folder's password stay where they were.
    c.Password.clear();
    c.ZapisDoIniSouboru();
    QString hodnota;
    EXPECT_EQ(Tajemstvi::Nacti(Tajemstvi::Klic(prvni.Cesta(), "Password"), hodnota),
              Tajemstvi::tVysledek::Nenalezeno);
    EXPECT_EQ(Nacti(prvni.Cesta()).Password, "");
    EXPECT_EQ(Nacti(prvni.Cesta()).ApiKey, "klic-1");
    EXPECT_EQ(Nacti(druha.Cesta()).Password, "heslo-klic-2");
}

TEST(SeSystemovymUlozistem, AFailedFileWriteLeavesTheStoreAsItWas) {
    tTestDir dir;
    dir.Zapis("soubor", "x");
    // The app folder lies below a plain file: Config.ini cannot be written there.
    const QString appDir = dir.Soubor("soubor/aplikace/");
    // The store is seeded first, so finding "puvodni" unchanged afterwards shows that the failed
    // file write never touched the store.
    ASSERT_EQ(Tajemstvi::Uloz(Tajemstvi::Klic(appDir, "ApiKey"), "puvodni"), Tajemstvi::tVysledek::Ok);
    tConfig c(appDir);
    c.ApiKey = QStringLiteral("novy");
    c.Password = QStringLiteral("nove-heslo");
    try {
        c.ZapisDoIniSouboru();
        ADD_FAILURE() << "the write should fail";
    } catch (const tChyba& e) {
        // The error starts with the file and does not echo the new secret.
        EXPECT_TRUE(e.Zprava().startsWith("Soubor ")) << e.Zprava().toStdString();
        EXPECT_FALSE(e.Zprava().contains("novy"));
    }
    EXPECT_EQ(ZKlicenky(appDir, "ApiKey"), "puvodni");
    // The password had no entry before and still has none, so the failed save stored neither
    // secret.
    EXPECT_EQ(ZKlicenky(appDir, "Password"), "<není>");
}

TEST(SeSystemovymUlozistem, TheSmtpPasswordIsKeptInTheStoreOnceTheServerTookIt) {
    // The server accepts only this user and password, so one delivered message proves the password
    // was right before it is kept.
    tTestSmtpServer server("pasy", "smtp-heslo-42");
    tTestDir dir;
    const QString ini = dir.Soubor("Config.ini");
    const tEmailPasuUdaje udaje{
        "jana@example.cz", "Školka", "Pasy", "Text", {"obj-3.pdf", "application/pdf", "%PDF-1.7"}};
    {
        // The dialog lives in its own scope and is destroyed before the password is read back.
        tEmailPasu d(udaje, ini, {});
        d.eServer->setText("127.0.0.1");
        d.ePort->setValue(server.Port());
        d.eOdesilatelAdresa->setText("skolka@example.cz");
        d.eUzivatel->setText("pasy");
        d.eHeslo->setText("smtp-heslo-42");
        ASSERT_TRUE(d.Odeslat());
    }
    ASSERT_EQ(server.Zpravy().size(), 1);
    // Drops the passwords held in memory, so the reads below can only come from the store.
    tEmailPasu::ZapomenHesla(); // as after a restart

    EXPECT_EQ(NactiHesloEmailu(ini, "127.0.0.1", "pasy"), "smtp-heslo-42");
    // The kept password is bound to both the host and the user: another host or another user name
    // gets "".
    EXPECT_EQ(NactiHesloEmailu(ini, "smtp.jinde.cz", "pasy"), "") << "never offered to another server";
    EXPECT_EQ(NactiHesloEmailu(ini, "127.0.0.1", "jiny"), "");
    tEmailPasu d(udaje, ini, {});
    EXPECT_EQ(d.eUzivatel->text(), "pasy");
    EXPECT_EQ(d.eHeslo->text(), "smtp-heslo-42");
    EXPECT_FALSE(dir.Precti("Config.ini").contains("smtp-heslo-42"));
}

TEST(BezUloziste, SecretsStayInTheFileReadableByItsOwnerOnly) {
    tTestDir dir;
    // With no session bus, the save has to fall back to keeping both secrets in the ini file
    // itself.
    UlozSTajemstvimi(dir);
    EXPECT_FALSE(Tajemstvi::JeDostupne());
    const QByteArray ini = dir.Precti("Config.ini");
    EXPECT_EQ(HodnotaVIni(ini, "ApiKey"), kApiKey.toUtf8());
    EXPECT_EQ(HodnotaVIni(ini, "Password"), kHeslo.toUtf8());
#ifdef Q_OS_UNIX
    // Owner read and write only, so a secret left in the file is not readable by other users.
    EXPECT_EQ(QFile::permissions(dir.Soubor("Config.ini")), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadUser |
                                                                QFileDevice::WriteUser);
#endif
    tConfig znovu = Nacti(dir.Cesta());
    EXPECT_EQ(znovu.ApiKey, kApiKey);
    EXPECT_EQ(znovu.Password, kHeslo);

    // Column widths rewrite the file too and must not open it to others.
    znovu.SirkySloupcu = {50, 60};
    // A second writer of the same file: the column widths must keep its permissions closed as
    // well.
    znovu.ZapisSirkySloupcuDoIni();
    EXPECT_FALSE(QFile::permissions(dir.Soubor("Config.ini")) & QFileDevice::ReadOther);
}

TEST(BezUloziste, TheWindowSaysSoOnceAndNeverShowsASecret) {
    // Written before any window exists, as an older version or the settings dialog would.
    tTestDir dir;
    UlozSTajemstvimi(dir);

    tTestoveOkno t(dir.Precti("Config.ini"));
    EXPECT_EQ(t.config.ApiKey, kApiKey);
    TMainForm& w = t.Ukaz();
    // A save and a reload after the window is up meet the unavailable store twice more; the count
    // of 1 below shows that the notice is given only once.
    t.config.ZapisDoIniSouboru();
    t.config.NactiIniSoubor();
    const QString protokol = w.eProtokol->toPlainText();
    EXPECT_EQ(protokol.count(QStringLiteral("Systémové úložiště hesel není k dispozici")), 1)
        << protokol.toStdString();
    EXPECT_TRUE(protokol.contains(QStringLiteral("Config.ini")));
    // The protocol names the file but shows neither secret.
    EXPECT_FALSE(protokol.contains(kApiKey));
    EXPECT_FALSE(protokol.contains(QStringLiteral("mezerou")));
}

} // namespace
