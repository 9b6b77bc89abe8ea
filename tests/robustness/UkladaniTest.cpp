// Every file the program writes survives a crash in the middle of writing: a helper process
// saves through the program's own save functions in a loop and is killed (SIGKILL on Unix)
// at random moments; the file is then always the old or the new complete content.
#include "core/Hodiny.h"
#include "support/TestUtil.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct tDruh {
    const char* fNazev;
    QStringList fSoubory;
};

// Six kinds, five kills each.
constexpr int kPocetZabiti = 5;

TEST(Ukladani, AKilledSaveLeavesTheOldOrTheNewCompleteFile) {
    const tDruh druhy[] = {
        {"config", {"Config.ini"}},
        {"vlastnosti", {"Data/VlastnostiProduktu.txt"}},
        {"kategorie", {"Data/KategorieBezPasu.txt"}},
        {"kopie", {"Data/Produkty.xml", "Data/Produkty.bak"}},
        {"cache", {"Data/Objednavky/Obj-17.json"}},
        {"pdf", {"Pasy/2025/obj-17.pdf"}},
    };
    Nahoda::Inicializuj(20250611);
    for (const tDruh& druh : druhy) {
        for (int i = 0; i < kPocetZabiti; ++i) {
            SCOPED_TRACE(std::string(druh.fNazev) + " #" + std::to_string(i));
            tTestDir dir;
            QProcess pomocnik;
            pomocnik.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            pomocnik.start(QStringLiteral(FYTO_POMOCNIK), {QString::fromLatin1(druh.fNazev), dir.Cesta()});
            ASSERT_TRUE(pomocnik.waitForStarted(10000));
            while (!pomocnik.canReadLine())
                ASSERT_TRUE(pomocnik.waitForReadyRead(60000)) << "the helper never got ready";
            ASSERT_EQ(pomocnik.readLine(), "pripraven\n");
            QThread::msleep(static_cast<unsigned long>(Nahoda::Random(40)));
            pomocnik.kill();
            ASSERT_TRUE(pomocnik.waitForFinished(10000));
            ASSERT_EQ(pomocnik.exitStatus(), QProcess::CrashExit) << "the helper stopped on its own";

            for (const QString& soubor : druh.fSoubory) {
                const QString jmeno = QFileInfo(soubor).fileName();
                const QByteArray a =
                    dir.Precti("vzory/" + QFileInfo(druh.fSoubory.front()).fileName() + ".A");
                const QByteArray b =
                    dir.Precti("vzory/" + QFileInfo(druh.fSoubory.front()).fileName() + ".B");
                ASSERT_NE(a, b);
                ASSERT_TRUE(dir.Existuje(soubor)) << soubor.toStdString() << " is missing";
                const QByteArray obsah = dir.Precti(soubor);
                EXPECT_TRUE(obsah == a || obsah == b)
                    << jmeno.toStdString() << ": " << obsah.size() << " bytes, neither version";
            }
        }
    }
}

} // namespace
