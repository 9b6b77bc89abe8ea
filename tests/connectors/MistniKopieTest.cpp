#include "connectors/MistniKopie.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"

#include <QDir>
#include <QIODevice>
#include <gtest/gtest.h>

namespace {

struct tProtokol {
    QStringList fRadky;
    tProtokolProc Proc() {
        return [this](const QString& aText) { fRadky.append(aText); };
    }
};

tTestHttpOdpoved Odpoved(int aStatus, const QByteArray& aTelo = {}) {
    tTestHttpOdpoved o;
    o.fStatus = aStatus;
    o.fTelo = aTelo;
    return o;
}

TEST(StazeniDoMistniKopie, FailedDownloadWritesOnlyItsFirstLineAndKeepsTheCopy) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", "<SHOP>stary</SHOP>");
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(404, "Nenalezeno"));
    server.Nastav("/porucha.xml", Odpoved(500));

    for (QString cesta : {"/feed.xml", "/porucha.xml"}) {
        tProtokol protokol;
        QString url = server.Url(cesta);
        StazeniDoMistniKopie(protokol.Proc(), url, "Produkty.xml", true);
        EXPECT_EQ(protokol.fRadky, QStringList{"Začíná stahování souboru " + url + "..."});
        EXPECT_EQ(data.Precti("Produkty.xml"), "<SHOP>stary</SHOP>");
        EXPECT_FALSE(data.Existuje("Produkty.bak"));
    }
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
        StazeniDoMistniKopie(protokol.Proc(), url, "Objednavky.json", false);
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
    StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true);
    EXPECT_EQ(protokol.fRadky.size(), 2);
    EXPECT_EQ(data.Precti("Produkty.xml"), "treti");
    EXPECT_EQ(data.Precti("Produkty.bak"), "druhy");

    // The first download has no previous copy to keep.
    tTestDataDir prazdna;
    StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true);
    EXPECT_EQ(prazdna.Precti("Produkty.xml"), "treti");
    EXPECT_FALSE(prazdna.Existuje("Produkty.bak"));
}

TEST(StazeniDoMistniKopie, WriteErrorGoesToTheProtocol) {
    tTestDataDir data;
    ASSERT_TRUE(QDir(data.DataDir()).removeRecursively());
    tTestHttpServer server;
    server.Nastav("/feed.xml", Odpoved(200, "<SHOP/>"));

    tProtokol protokol;
    StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true);
    ASSERT_EQ(protokol.fRadky.size(), 3);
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
    StazeniDoMistniKopie(protokol.Proc(), server.Url("/feed.xml"), "Produkty.xml", true);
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
