#include "config/SlozkaAplikace.h"
#include "config/ConfigUtil.h"
#include "support/TestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The user's data folder of the test, instead of the real one (read on every call on Linux).
class tUzivatelskaData {
public:
    tUzivatelskaData() : fPuvodni(qgetenv("XDG_DATA_HOME")), fMa(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        qputenv("XDG_DATA_HOME", QFile::encodeName(fDir.Cesta() + "share"));
    }
    ~tUzivatelskaData() {
        if (fMa)
            qputenv("XDG_DATA_HOME", fPuvodni);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    QString Slozka() const { return fDir.Cesta() + "share/Fytolist/"; }

private:
    tTestDir fDir;
    QByteArray fPuvodni;
    bool fMa;
};

TEST(SlozkaAplikace, InstalledOrPortableIsTheBuildsDecisionAndAppDirWins) {
    tUzivatelskaData data;
    ASSERT_EQ(DejUzivatelskouSlozku(), data.Slozka());

    // Write permissions tell nothing (root may write anywhere): a portable build stays beside
    // itself also in a read-only folder, an installed one goes to the user's folder also from a
    // writable one.
    enum tKam { Program, Uzivatel, Zadana };
    struct tPripad {
        bool fInstalovany;
        bool fJenProCteni;
        bool fZadana;
        tKam fOcekavano;
    } pripady[] = {
        {false, false, false, Program}, {false, true, false, Program}, {true, false, false, Uzivatel},
        {true, true, false, Uzivatel},  {false, true, true, Zadana},   {true, false, true, Zadana},
    };
    for (const tPripad& p : pripady) {
        const std::string popis =
            testing::PrintToString(std::vector<bool>{p.fInstalovany, p.fJenProCteni, p.fZadana});
        tTestDir program, zadana;
        QDir(data.Slozka()).removeRecursively();
        if (p.fJenProCteni) {
            ASSERT_TRUE(QFile::setPermissions(program.Cesta(), QFile::ReadOwner | QFile::ExeOwner));
        }

        const QString slozka =
            UrciSlozkuAplikace(p.fInstalovany, program.Cesta(), p.fZadana ? zadana.Cesta() : QString());

        const QString ocekavano = p.fOcekavano == Program    ? program.Cesta()
                                  : p.fOcekavano == Uzivatel ? data.Slozka()
                                                             : zadana.Cesta();
        EXPECT_EQ(slozka, ocekavano) << popis;
        EXPECT_EQ(QDir(data.Slozka()).exists(), p.fOcekavano == Uzivatel)
            << popis << ": only an installed build's own folder is made";
        EXPECT_TRUE(QDir(program.Cesta()).isEmpty()) << popis << ": nothing written beside the program";
        QFile::setPermissions(program.Cesta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The settings follow: Config.ini and Data in the app folder.
    const tConfig c(UrciSlozkuAplikace(true, QString()));
    EXPECT_EQ(c.CestaIni(), data.Slozka() + "Config.ini");
    EXPECT_EQ(c.DataDir, data.Slozka() + "Data/");
    // A relative --app-dir is taken from the current folder.
    EXPECT_EQ(UrciSlozkuAplikace(true, QString(), "rel/dir"), QDir::currentPath() + "/rel/dir/");
}

TEST(SlozkaAplikace, ShippedFilesAreFoundInTheAppFolderFirstThenBesideTheProgram) {
    tTestDir app;
    const QString vedle = QCoreApplication::applicationDirPath() + '/';
    const QStringList slozky = DejSlozkySouboruProgramu(app.Cesta());
    ASSERT_GE(slozky.size(), 2);
    EXPECT_EQ(slozky.mid(0, 2), QStringList({app.Cesta(), vedle}));
    EXPECT_EQ(DejSlozkySouboruProgramu(vedle).count(vedle), 1) << "a folder is searched once";

    // A file beside the executable only, then also in the app folder, which wins.
    const QString jmeno = QStringLiteral("FR_TEST%1.xml").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(NajdiSouborProgramu(app.Cesta(), jmeno), app.Cesta() + jmeno) << "none: the app folder's path";
    QFile vedleSoubor(vedle + jmeno);
    ASSERT_TRUE(vedleSoubor.open(QIODevice::WriteOnly));
    vedleSoubor.close();
    EXPECT_EQ(NajdiSouborProgramu(app.Cesta(), jmeno), vedle + jmeno);
    app.Zapis(jmeno, "<preklad/>");
    EXPECT_EQ(NajdiSouborProgramu(app.Cesta(), jmeno), app.Cesta() + jmeno);
    vedleSoubor.remove();
}

} // namespace
