#include "connectors/MistniKopie.h"
#include "connectors/HttpUtil.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestLimityHttp.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTcpServer>
#include <cstdio>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

struct tProtokol {
    QStringList fRadky;
    tProtokolProc Proc() {
        return [this](const QString& aText) { fRadky.append(aText); };
    }
};

using TestHttp::Odpoved;


TEST(StazeniDoMistniKopie, FailedDownloadSaysWhereAndWhyAndKeepsTheCopy) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", "<SHOP>stary</SHOP>");
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(404, "Nenalezeno"));
    server.Nastav("/porucha.xml", Odpoved(500));
    // Accepted by the system, never answered by a program.
    QTcpServer mrtvy;
    ASSERT_TRUE(mrtvy.listen(QHostAddress::LocalHost));
    QTcpServer zavreny;
    ASSERT_TRUE(zavreny.listen(QHostAddress::LocalHost));
    const quint16 zavrenyPort = zavreny.serverPort();
    zavreny.close();
    // Shorter waits for a dead server.
    const tTestLimityHttp limity({2000, 300, 10});

    struct {
        QString url;
        QString duvod; // the start of the reason after the address
    } pripady[] = {
        {server.Url("/feed.xml?hash=tajne"), "Server odpověděl chybou 404 Not Found."},
        {server.Url("/porucha.xml"), "Server odpověděl chybou 500 Internal Server Error."},
        {QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(mrtvy.serverPort()), "Server neodpověděl včas ("},
        {QStringLiteral("http://127.0.0.1:%1/feed.xml").arg(zavrenyPort),
         "K serveru se nepodařilo připojit ("},
        {QString(), ""}, // no address in the settings
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.url.toStdString());
        tProtokol protokol;
        const tVysledekUlohy v = StazeniDoMistniKopie(protokol.Proc(), p.url, "Produkty.xml", true);
        EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Chyba);
        const QString zacatek = p.url.isEmpty() ? QStringLiteral("Stahování se nepodařilo, adresa není zadána: ")
                                                : "Stahování z adresy " + p.url.section('?', 0, 0) +
                                                      " se nepodařilo: " + p.duvod;
        EXPECT_TRUE(v.fChyba.startsWith(zacatek)) << v.fChyba.toStdString();
        EXPECT_FALSE(v.fChyba.contains(QStringLiteral("  "))) << v.fChyba.toStdString();
        EXPECT_FALSE(v.fChyba.contains("tajne"));
        EXPECT_EQ(protokol.fRadky,
                  (QStringList{"Začíná stahování souboru " + p.url + "...", "CHYBA! " + v.fChyba}));
        EXPECT_EQ(data.Precti("Produkty.xml"), "<SHOP>stary</SHOP>");
        EXPECT_FALSE(data.Existuje("Produkty.bak"));
    }
}

TEST(StazeniDoMistniKopie, CancelKeepsBothCopiesByteForByte) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", "<SHOP>stary</SHOP>");
    data.Zapis("Produkty.bak", "<SHOP>starsi</SHOP>");
    tTestHttpServer server;
    tTestHttpOdpoved pulTela = Odpoved(200, QByteArray(400000, 'n'));
    pulTela.fZastaveniUprostredTelaMs = 60000;
    server.Nastav("/feed.xml", pulTela);

    auto zruseni = std::make_shared<tZruseni>();
    std::thread zrus([zruseni] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        zruseni->Zrus();
    });
    tProtokol protokol;
    const tVysledekUlohy v = ProvedUlohu(
        [&](const tProtokolProc& aProtokol) {
            return StazeniDoMistniKopie(aProtokol, server.Url("/feed.xml"), "Produkty.xml", true);
        },
        protokol.Proc(), zruseni);
    zrus.join();
    EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Zruseno);
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná stahování souboru " + server.Url("/feed.xml") + "...",
                                            QString::fromUtf8("Stahování bylo zrušeno.")}));
    EXPECT_EQ(data.Precti("Produkty.xml"), "<SHOP>stary</SHOP>");
    EXPECT_EQ(data.Precti("Produkty.bak"), "<SHOP>starsi</SHOP>");
    QStringList soubory = QDir(data.DataDir()).entryList(QDir::Files | QDir::Hidden);
    soubory.sort();
    EXPECT_EQ(soubory, (QStringList{"Produkty.bak", "Produkty.xml"})) << "no temporary file left";
}

TEST(StazeniDoMistniKopie, StoresTheBodyByteForByteAndReportsWholeKilobytes) {
    tTestDataDir data;
    tTestHttpServer server;
    struct {
        qsizetype bajtu;
        const char* radek;
    } pripady[] = {{0, "- stahování dokončeno (0 kB)"},
                   {999, "- stahování dokončeno (0 kB)"},
                   {1000, "- stahování dokončeno (1 kB)"},
                   {1500000, "- stahování dokončeno (1500 kB)"}};
    for (const auto& p : pripady) {
        QByteArray telo(p.bajtu, 'a');
        if (p.bajtu > 0)
            telo[0] = '\xEF'; // bytes travel unchanged, whatever they are
        server.Nastav("/objednavky", Odpoved(200, telo));
        tProtokol protokol;
        QString url = server.Url("/objednavky");
        EXPECT_EQ(StazeniDoMistniKopie(protokol.Proc(), url, "Objednavky.json", false).fStav,
                  tVysledekUlohy::tStav::Uspech);
        EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná stahování souboru " + url + "...", p.radek}));
        EXPECT_EQ(data.Precti("Objednavky.json"), telo) << p.bajtu;
        EXPECT_FALSE(data.Existuje("Objednavky.bak"));
    }
    // Nothing but the copy itself is left in the folder (no temporary files).
    EXPECT_EQ(QDir(data.DataDir()).entryList(QDir::Files), QStringList{"Objednavky.json"});
}

TEST(StazeniDoMistniKopie, KeepsThePreviousCopyOnce) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", "druhy");
    data.Zapis("Produkty.bak", "prvni");
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(200, "treti"));

    tProtokol protokol;
    ASSERT_TRUE(
        StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true).JeUspech());
    EXPECT_EQ(protokol.fRadky.size(), 2);
    EXPECT_EQ(data.Precti("Produkty.xml"), "treti");
    EXPECT_EQ(data.Precti("Produkty.bak"), "druhy");

    // The first download has no previous copy to keep.
    tTestDataDir prazdna;
    ASSERT_TRUE(
        StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true).JeUspech());
    EXPECT_EQ(prazdna.Precti("Produkty.xml"), "treti");
    EXPECT_FALSE(prazdna.Existuje("Produkty.bak"));
}

TEST(StazeniDoMistniKopie, NoStaleCopyIsLeftBehind) {
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(200, "novy"));
    // A .bak from long ago and no copy now (deleted by hand, or the shop type changed back).
    {
        tTestDataDir data;
        data.Zapis("Produkty.bak", "davny");
        tProtokol protokol;
        EXPECT_TRUE(
            StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true).JeUspech());
        EXPECT_EQ(data.Precti("Produkty.xml"), "novy");
        EXPECT_FALSE(data.Existuje("Produkty.bak")) << "nothing was replaced, so there is no previous copy";
    }
    // The copy cannot be read to be kept (no permission; a superuser reads it anyway).
    {
        tTestDataDir data;
        data.Zapis("Produkty.xml", "stary");
        data.Zapis("Produkty.bak", "davny");
        QFile::setPermissions(data.DataDir() + "Produkty.xml", QFileDevice::WriteOwner);
        QFile zkouska(data.DataDir() + "Produkty.xml");
        if (zkouska.open(QIODevice::ReadOnly)) {
            std::printf("(the unreadable copy cannot be made for this user, left out)\n");
            return;
        }
        tProtokol protokol;
        EXPECT_TRUE(
            StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true).JeUspech());
        QFile::setPermissions(data.DataDir() + "Produkty.xml",
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(data.Precti("Produkty.xml"), "novy");
        EXPECT_FALSE(data.Existuje("Produkty.bak"));
    }
}

TEST(StazeniDoMistniKopie, WriteErrorGoesToTheProtocol) {
    tTestDataDir data;
    ASSERT_TRUE(QDir(data.DataDir()).removeRecursively());
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(200, "<SHOP/>"));

    tProtokol protokol;
    const tVysledekUlohy v =
        StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true);
    EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Chyba);
    ASSERT_EQ(protokol.fRadky.size(), 3);
    EXPECT_EQ(protokol.fRadky[2], "CHYBA! " + v.fChyba);
    EXPECT_EQ(protokol.fRadky[1], "- stahování dokončeno (0 kB)");
    EXPECT_TRUE(protokol.fRadky[2].startsWith("CHYBA! Soubor ")) << protokol.fRadky[2].toStdString();
    EXPECT_TRUE(protokol.fRadky[2].contains("Produkty.xml"));
    EXPECT_FALSE(QDir(data.DataDir()).exists()) << "the data folder is not the connector's to create";
}

// A collection as the connectors hold one: a list that the reader fills.
struct tSeznam {
    QStringList fPolozky;
    tKolekceMistniKopie Kolekce() {
        return {[this] { fPolozky.clear(); }, [this] { return static_cast<qint64>(fPolozky.size()); }};
    }
};

TEST(NacteniZMistniKopie, ReadsTheCopyAndAlwaysEndsWithTheCount) {
    tTestDataDir data;
    tSeznam seznam;
    tProtokol protokol;
    // Reads one item per line; a line "!" is a record the reader rejects.
    auto ctenar = [&](QIODevice& aProud) {
        for (const QByteArray& radek : NactiCelyProud(aProud).split('\n')) {
            if (radek == "!")
                throw tChyba("Chybný záznam");
            seznam.fPolozky.append(QString::fromUtf8(radek));
        }
    };

    seznam.fPolozky = {"z minula"};
    NacteniZMistniKopie(protokol.Proc(), TextyProtokolu::NacitaniObjednavek(), "Objednavky.json",
                        seznam.Kolekce(), ctenar);
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 0)"}));
    EXPECT_TRUE(seznam.fPolozky.isEmpty());

    data.Zapis("Objednavky.json", "a\nb\nc");
    protokol.fRadky.clear();
    NacteniZMistniKopie(protokol.Proc(), TextyProtokolu::NacitaniObjednavek(), "Objednavky.json",
                        seznam.Kolekce(), ctenar);
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 3)"}));
    EXPECT_EQ(seznam.fPolozky, (QStringList{"a", "b", "c"}));

    data.Zapis("Objednavky.json", "a\nb\n!\nd");
    protokol.fRadky.clear();
    try {
        NacteniZMistniKopie(protokol.Proc(), TextyProtokolu::NacitaniObjednavek(), "Objednavky.json",
                            seznam.Kolekce(), ctenar);
        FAIL() << "the reader's error must reach the caller";
    } catch (const tChyba& e) {
        EXPECT_EQ(e.Zprava(), "Chybný záznam");
    }
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání objednávek...", "- hotovo (počet položek: 2)"}));
    EXPECT_EQ(seznam.fPolozky, (QStringList{"a", "b"}));
}

TEST(NacteniZMistniKopie, EmptyDownloadedCopyFailsInTheXmlReader) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", "<SHOP><SHOPITEM/></SHOP>");
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(200));
    tProtokol protokol;
    ASSERT_TRUE(
        StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true).JeUspech());
    EXPECT_EQ(protokol.fRadky.last(), "- stahování dokončeno (0 kB)");
    EXPECT_TRUE(data.Precti("Produkty.xml").isEmpty());
    EXPECT_EQ(data.Precti("Produkty.bak"), "<SHOP><SHOPITEM/></SHOP>");

    tSeznam seznam;
    protokol.fRadky.clear();
    auto ctenar = [&](QIODevice& aProud) {
        pugi::xml_document doc;
        NactiXmlDokument(aProud, doc);
        for (pugi::xml_node n : doc.document_element().children("SHOPITEM"))
            seznam.fPolozky.append(QString::fromUtf8(n.name()));
    };
    EXPECT_THROW(NacteniZMistniKopie(protokol.Proc(), TextyProtokolu::NacitaniProduktu(), "Produkty.xml",
                                     seznam.Kolekce(), ctenar),
                 tChyba);
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání produktů...", "- hotovo (počet položek: 0)"}));
}

} // namespace
