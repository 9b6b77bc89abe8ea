// Bad input through the program's real entry points: truncated, binary, empty, huge, deeply
// nested, with a wrong encoding declaration. Whatever comes, the program answers with a short
// Czech error or reads what it can; it neither crashes nor hangs, and keeps the data it keeps.
#include "app/Mrizka.h"
#include "app/OknoTestUtil.h"
#include "config/ConfigUtil.h"
#include "connectors/DemoEshopUtil.h"
#include "connectors/EshopRychleUtil.h"
#include "connectors/HeurekaUtil.h"
#include "connectors/JsonUtil.h"
#include "connectors/ShoptetUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "passport/KategorieUtil.h"
#include "passport/ProduktyUtil.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestProtokol.h"

#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

// Fifty million bytes of one letter, used as a single XML text, a JSON string, one line of a file
// and a product name.
constexpr qsizetype kVelkyText = 50 * 1000 * 1000;
// Levels of nesting for the deep XML and JSON cases, opened and then closed in one run.
constexpr int kHloubka = 100000;

// Reseeds Nahoda on each call, so every call of the same length gives the same bytes and a failing
// case repeats exactly. Each byte takes Nahoda::Random(256).
QByteArray Nahodne(qsizetype aDelka) {
    Nahoda::Inicializuj(4242);
    QByteArray data(aDelka, '\0');
    for (char& c : data)
        c = static_cast<char>(Nahoda::Random(256));
    return data;
}

// A message the user can read: Czech (our texts all carry diacritics, the libraries' English
// ones none), one screen at most, and without raw library wording.
void OcekavejCeskouChybu(const QString& aText, const std::string& aPripad) {
    // Holds the Czech accented letters. A message without any of them is taken for library text.
    // It is static, so the pattern is built once.
    static const QRegularExpression cesky(QStringLiteral("[ěščřžýáíéůúňťďĚŠČŘŽÝÁÍÉŮÚŇŤĎ]"));
    EXPECT_TRUE(aText.contains(cesky)) << aPripad << ": " << aText.toStdString();
    // Under 2000 characters, so a message quoting the 50 MB input fails here.
    EXPECT_LT(aText.size(), 2000) << aPripad << ": the message carries the data";
    EXPECT_FALSE(aText.contains(QStringLiteral("exception"))) << aPripad << ": " << aText.toStdString();
}

struct tVstup {
    std::string fNazev;
    QByteArray fData;
};

// The XML cases around a valid document of a reader whose root and item elements are given.
std::vector<tVstup> VadneXml(const QByteArray& aPlatny, const QByteArray& aKoren,
                             const QByteArray& aPolozka) {
    // Wraps the given content in the declaration, the root and one item element, so the 50 MB case
    // stays a well-formed document with one huge NAME.
    auto v = [&](const QByteArray& aVnitrek) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<" + aKoren + "><" + aPolozka + ">" + aVnitrek +
               "</" + aPolozka + "></" + aKoren + ">";
    };
    QByteArray velky = v("<NAME>" + QByteArray(kVelkyText, 'x') + "</NAME>");
    // A well-formed but deep document: the root, 100 000 opening <a> tags, then the same number of
    // closing ones, which makes 700 000 bytes of tags plus the root.
    QByteArray vnoreny = "<" + aKoren + ">" + QByteArray("<a>").repeated(kHloubka) +
                         QByteArray("</a>").repeated(kHloubka) + "</" + aKoren + ">";
    // Both relabelled copies change only the declaration, so they differ from aPlatny only if it
    // contains exactly encoding="utf-8".
    QByteArray spatneKodovani = aPlatny;
    spatneKodovani.replace("encoding=\"utf-8\"", "encoding=\"x-neexistuje\"");
    QByteArray utf8JakoCp1250 = aPlatny;
    utf8JakoCp1250.replace("encoding=\"utf-8\"", "encoding=\"windows-1250\"");
    QStringEncoder utf16(QStringConverter::Utf16LE), cp1250("windows-1250");
    // FF FE is the UTF-16LE byte-order mark. After it comes the whole document in UTF-16LE, while
    // its declaration still says utf-8.
    QByteArray utf16JakoUtf8 = QByteArray("\xFF\xFE") + QByteArray(utf16(QString::fromUtf8(aPlatny)));
    // The declaration is stripped and the rest is encoded in windows-1250. With no declaration, a
    // reader expecting UTF-8 meets single bytes where the Czech letters were.
    QByteArray cp1250BezDeklarace =
        cp1250(QString::fromUtf8(aPlatny).remove(QRegularExpression(QStringLiteral("^<\\?xml[^>]*>"))));
    // The mid-character cut ends just after the first 0xC5 byte, the lead byte of a two-byte UTF-8
    // letter such as the 'ů' in "Růže". If a document had no such byte, indexOf would give -1 and
    // the cut would be empty.
    return {
        {"prázdný", ""},
        {"jen mezery", " \r\n\t"},
        {"zkrácený", aPlatny.left(aPlatny.size() / 2)},
        {"zkrácený uprostřed znaku", aPlatny.left(aPlatny.indexOf("\xC5") + 1)},
        {"binární", Nahodne(64 * 1024)},
        {"binární za deklarací", "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + Nahodne(64 * 1024)},
        {"50 MB v jednom textu", velky},
        {"100 000 vnořených prvků", vnoreny},
        {"neznámé kódování", spatneKodovani},
        {"UTF-8 označené jako windows-1250", utf8JakoCp1250},
        {"UTF-16 s deklarací UTF-8", utf16JakoUtf8},
        {"windows-1250 bez deklarace", cp1250BezDeklarace},
    };
}

// The valid feed has two items, the first with Czech names and a price, the second with only an id
// and a name. Its relabelled copies must still yield both.
const QByteArray kFeed = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SHOP>\n"
                         "<SHOPITEM><ITEM_ID>R-1</ITEM_ID><PRODUCT>Růže šípková 40 cm</PRODUCT>"
                         "<PRODUCTNAME>Růže šípková</PRODUCTNAME><PRICE_VAT>129.50</PRICE_VAT></SHOPITEM>\n"
                         "<SHOPITEM><ITEM_ID>J-2</ITEM_ID><PRODUCTNAME>Jabloň</PRODUCTNAME></SHOPITEM>\n"
                         "</SHOP>\n";

// One order with a billing name and one item, as the source of the Shoptet XML cases.
const QByteArray kObjednavky =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ORDERS>\n"
    "<ORDER><ORDER_ID>7</ORDER_ID><CODE>2025000123</CODE><DATE>2025-03-14 10:22:33</DATE>"
    "<CUSTOMER><BILLING_ADDRESS><NAME>Jana Nováková</NAME></BILLING_ADDRESS></CUSTOMER>"
    "<ORDER_ITEMS><ITEM><CODE>R-1</CODE><NAME>Růže</NAME><AMOUNT>2</AMOUNT></ITEM>"
    "</ORDER_ITEMS></ORDER>\n</ORDERS>\n";

// An unknown case name throws std::runtime_error, which fails the test instead of writing empty
// data.
QByteArray Pripad(const std::vector<tVstup>& aVstupy, const std::string& aNazev) {
    for (const tVstup& v : aVstupy)
        if (v.fNazev == aNazev)
            return v.fData;
    throw std::runtime_error("no case " + aNazev);
}

// Loads the local copy as the program does: the protocol opens and closes the load, the count
// is what the collection holds, and an error is a readable Czech one.
template <class tNacti, class tPocet>
void ProverNacteni(const std::vector<tVstup>& aVstupy, tTestDataDir& aData, const QString& aSoubor,
                   const QString& aUvod, tNacti aNacti, tPocet aPocet) {
    // Each case overwrites the same file and is loaded with a fresh protocol. A normal return is
    // accepted as reading what could be read.
    for (const tVstup& vstup : aVstupy) {
        SCOPED_TRACE(vstup.fNazev);
        aData.Zapis(aSoubor, vstup.fData);
        tTestProtokol protokol;
        try {
            aNacti(protokol.Proc());
        } catch (const tChyba& e) {
            OcekavejCeskouChybu(e.Zprava(), vstup.fNazev);
        } catch (const std::exception& e) {
            // Any exception that is not tChyba counts as a foreign error leaking out of the
            // reader.
            ADD_FAILURE() << vstup.fNazev << ": not our error: " << e.what();
        }
        // Whether the load returned or threw, the protocol needs the opening line and a closing
        // line. The count in that closing line is what the collection holds after the attempt, so
        // a failed load must still close its protocol.
        ASSERT_GE(protokol.fRadky.size(), 2) << protokol.fRadky.join('\n').toStdString();
        EXPECT_EQ(protokol.fRadky.front(), aUvod);
        EXPECT_EQ(protokol.fRadky.back(), QStringLiteral("- hotovo (počet položek: %1)").arg(aPocet()));
    }
}

// Every value of the document of the other kinds in turn: a text becomes an object, a number
// a text, an array a number, an object an array (the root keeps its kind, or nothing is read).
nlohmann::json PrehodTypy(const nlohmann::json& aHodnota, bool aKoren = true) {
    // Each member is converted recursively. A nested object is wrapped in a one-element array,
    // while the root object stays an object, so the reader still gets a document it can start on.
    if (aHodnota.is_object()) {
        nlohmann::json vysledek = nlohmann::json::object();
        for (auto it = aHodnota.begin(); it != aHodnota.end(); ++it)
            vysledek[it.key()] = PrehodTypy(*it, false);
        return aKoren ? vysledek : nlohmann::json::array({vysledek});
    }
    if (aHodnota.is_array()) {
        nlohmann::json vysledek = nlohmann::json::array();
        for (const nlohmann::json& prvek : aHodnota)
            vysledek.push_back(PrehodTypy(prvek, false));
        // A nested array becomes its element count, so [1, 2, 3] becomes 3. The converted elements
        // are kept only when the array is the root.
        return aKoren ? vysledek : nlohmann::json(static_cast<std::int64_t>(aHodnota.size()));
    }
    // A string becomes {"text": ...}, a number or boolean becomes the string "12abc", and null
    // becomes an empty array.
    if (aHodnota.is_string())
        return nlohmann::json::object({{"text", aHodnota}});
    if (aHodnota.is_number() || aHodnota.is_boolean())
        return nlohmann::json("12abc");
    return nlohmann::json::array();
}

// The JSON cases around a valid document.
std::vector<tVstup> VadnyJson(const QByteArray& aPlatny) {
    // Parsed directly with nlohmann; this throws if the source document itself is not valid JSON.
    const nlohmann::json platny = nlohmann::json::parse(aPlatny.toStdString());
    QByteArray velky = aPlatny;
    // Only occurrences of the name are replaced. Each of the three JSON sources below contains
    // "Jana Nováková", so each gets a 50 MB string.
    velky.replace("Jana Nováková", QByteArray(kVelkyText, 'x'));
    // The out-of-range case replaces every '2' in the document with "2e999", including digits
    // inside strings. The wrong-root case picks whichever root kind the valid document does not
    // have. The null case nulls "params" of an object root or gives an array of nulls.
    return {
        {"prázdný", ""},
        {"jen mezery", " \r\n\t"},
        {"zkrácený", aPlatny.left(aPlatny.size() / 2)},
        {"binární", Nahodne(64 * 1024)},
        {"50 MB v jednom textu", velky},
        {"100 000 vnořených polí", QByteArray("[").repeated(kHloubka) + QByteArray("]").repeated(kHloubka)},
        {"číslo mimo rozsah", QByteArray(aPlatny).replace("2", "2e999")},
        {"neplatné UTF-8", QByteArray(aPlatny).replace("á", "\xC5")},
        {"kořen jiného druhu", platny.is_array() ? "{}" : "[]"},
        {"všechny hodnoty jiného druhu", QByteArray::fromStdString(PrehodTypy(platny).dump())},
        {"null všude", QByteArray::fromStdString(platny.is_array() ? "[null, null]" : "{\"params\": null}")},
    };
}

// An object root with params.orderList holding one order, read by tEshopRychleObjednavky.
const QByteArray kObjednavkyEshopRychle = R"({"success": true, "params": {"count": 1, "orderList": [
  {"id_order": 15, "origin": {"date": {"date": "2024-03-01 10:20:30.000000"}},
   "customer": {"delivery_information": {"name": "Jana Nováková", "city": "Brno", "zip": "602 00"}},
   "row_list": [{"count": 2, "price_per_unit": 100, "product_id": "101", "product_name": "Levandule"}]}]}})";

// An array of two products. The second has its price as a text, and only the first has categories
// and availability.
const QByteArray kProduktyJson =
    R"([{"id": 1, "name": "Jana Nováková", "secondName": "Salix", "price": {"value": 189.5},
  "categories": [{"names": ["Keře"]}], "available": true}, {"id": 2, "name": "dřín", "price": {"value": "129"}}])";

// An array with one order holding one product, with prices given both as numbers and as text.
const QByteArray kObjednavkyJson =
    R"([{"id": 25001, "recipientEmail": "jana@example.test", "recipientName": "Jana Nováková",
  "created": "2025-03-14 3:25:07 PM", "city": "Brno", "products": [{"id": 1, "idProduct": "1", "name": "vrba",
  "amount": 2, "price": 150, "priceWithVat": "181.5"}]}])";

TEST(VadnaData, TheJsonReadersAnswerEveryBadFileWithACzechErrorOrWhatTheyCouldRead) {
    tTestDataDir data;
    tEshopRychleObjednavky eshopRychle;
    ProverNacteni(
        VadnyJson(kObjednavkyEshopRychle), data, "Objednavky.json", "Začíná načítání objednávek...",
        [&](const tProtokolProc& p) { eshopRychle.NactiObjednavky(p); }, [&] { return eshopRychle.Pocet(); });
    tDemoEshopProdukty produkty;
    ProverNacteni(
        VadnyJson(kProduktyJson), data, kSouborDemoProduktu, "Začíná načítání produktů...",
        [&](const tProtokolProc& p) { produkty.NactiProdukty(p); }, [&] { return produkty.Pocet(); });
    tDemoEshopObjednavky objednavky;
    ProverNacteni(
        VadnyJson(kObjednavkyJson), data, kSouborDemoObjednavek, "Začíná načítání objednávek...",
        [&](const tProtokolProc& p) { objednavky.NactiObjednavky(p); }, [&] { return objednavky.Pocet(); });

    // Values of the wrong kind read as empty ones; the records themselves stay.
    data.Zapis(kSouborDemoProduktu, Pripad(VadnyJson(kProduktyJson), "všechny hodnoty jiného druhu"));
    // After the type swap each product record is an array, so both ids read as empty. The second
    // record is then a duplicate and loading throws, with the first record already kept.
    try {
        produkty.NactiProdukty({});
        ADD_FAILURE() << "both ids read as empty: the second is a duplicate";
    } catch (const tChyba& e) {
        OcekavejCeskouChybu(e.Zprava(), "duplicate");
    }
    ASSERT_EQ(produkty.Pocet(), 1);
    // The kept record is looked up under the empty id.
    const tJsonProdukt* p = produkty.DejProdukt(QString()); // a record that is no object has no id
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DejNazev1Produktu(), "");
    // Its price became an array, which reads as zero.
    EXPECT_EQ(p->fPrice.Raw(), 0);
}

TEST(VadnaData, TheProductFeedAnswersEveryBadFileWithACzechErrorOrWhatItCouldRead) {
    tTestDataDir data;
    tHeurekaProdukty katalog(QStringLiteral("Latinský název"));
    const std::vector<tVstup> vstupy = VadneXml(kFeed, "SHOP", "SHOPITEM");
    ProverNacteni(
        vstupy, data, "Produkty.xml", "Začíná načítání produktů...",
        [&](const tProtokolProc& p) { katalog.NactiProdukty(p); }, [&] { return katalog.Pocet(); });

    // The readable cases keep their products.
    data.Zapis("Produkty.xml", Pripad(vstupy, "UTF-8 označené jako windows-1250"));
    // The empty argument stands for no protocol; only the count is checked here.
    katalog.NactiProdukty({});
    // The relabelled UTF-8 document still reads: both items are kept, though their letters come
    // out wrong.
    EXPECT_EQ(katalog.Pocet(), 2) << "UTF-8 labelled windows-1250 reads, with wrong letters";
    data.Zapis("Produkty.xml", Pripad(vstupy, "UTF-16 s deklarací UTF-8"));
    katalog.NactiProdukty({});
    ASSERT_EQ(katalog.Pocet(), 2);
    // The byte-order mark wins over the declaration, so the name decodes correctly.
    EXPECT_EQ(katalog.Produkt("R-1")->fProductName, "Růže šípková") << "the byte-order mark decides";
}

TEST(VadnaData, TheShoptetOrdersAnswerEveryBadFileWithACzechErrorOrWhatTheyCouldRead) {
    tTestDataDir data;
    tShoptetObjednavky objednavky;
    ProverNacteni(
        VadneXml(kObjednavky, "ORDERS", "ORDER"), data, "Objednavky.xml", "Začíná načítání objednávek...",
        [&](const tProtokolProc& p) { objednavky.NactiObjednavky(p); }, [&] { return objednavky.Pocet(); });
}

TEST(VadnaData, ABadDownloadLeavesThePreviousFeedAsTheBackupCopy) {
    tTestDataDir data;
    data.Zapis("Produkty.xml", kFeed);
    tTestHttpServer server;
    tTestHttpOdpoved odpoved;
    // The server answers the feed URL with 10 000 random bytes.
    odpoved.fTelo = Nahodne(10000);
    server.Nastav("/feed.xml", odpoved);
    data.Konfigurace().ProduktyUrl = server.Url("/feed.xml");

    tHeurekaProdukty katalog;
    // The download itself succeeds, and the previous feed is kept as Produkty.bak before the new
    // bytes are read and rejected.
    ASSERT_TRUE(katalog.StahniProdukty({}).JeUspech());
    EXPECT_EQ(data.Precti("Produkty.bak"), kFeed);
    try {
        katalog.NactiProdukty({});
        ADD_FAILURE() << "random bytes read as a feed";
    } catch (const tChyba& e) {
        OcekavejCeskouChybu(e.Zprava(), "download");
    }
}

TEST(VadnaData, JsonDocumentsGiveACzechErrorAndWrongTypesGiveEmptyValues) {
    const std::vector<tVstup> vstupy = {
        {"prázdný", ""},
        {"zkrácený", "[{\"id\": 1, \"name\": \"Rů"},
        {"binární", Nahodne(64 * 1024)},
        {"100 000 vnořených polí", QByteArray("[").repeated(kHloubka) + QByteArray("]").repeated(kHloubka)},
        {"číslo mimo rozsah", "{\"price\": 1e999}"},
        {"neplatné UTF-8", "{\"name\": \"\xC5\"}"},
    };
    for (const tVstup& v : vstupy) {
        try {
            // The shared parser is called directly: each case may throw only tChyba with a Czech
            // message.
            Json::Nacti(v.fData);
        } catch (const tChyba& e) {
            OcekavejCeskouChybu(e.Zprava(), v.fNazev);
        } catch (const std::exception& e) {
            ADD_FAILURE() << v.fNazev << ": not our error: " << e.what();
        }
    }

    // 50 MB in one string reads.
    const nlohmann::json velky = Json::Nacti("[{\"name\": \"" + QByteArray(kVelkyText, 'x') + "\"}]");
    // One 50 MB string parses and keeps its full length.
    EXPECT_EQ(Json::DejText(velky[0], "name").size(), kVelkyText);

    // Every value of the wrong type: no value, no crash.
    const nlohmann::json zaznam = Json::Nacti(R"({"id": [1], "name": {"a": 1}, "price": [], "count": "x",
                                               "paid": {}, "items": 5, "date": 2.5})");
    // Each getter meets a value of another kind and returns its empty value: 0, "", zero currency
    // or false. The path {"items", "name"} passes through a number.
    EXPECT_EQ(Json::DejCeleCislo(zaznam, "id"), 0);
    EXPECT_EQ(Json::DejText(zaznam, "name"), "");
    EXPECT_EQ(Json::DejCurrency(zaznam, "price").Raw(), 0);
    EXPECT_EQ(Json::DejCislo(zaznam, "count"), 0);
    EXPECT_FALSE(Json::DejBoolean(zaznam, "paid"));
    EXPECT_EQ(Json::DejText(zaznam, {"items", "name"}), "");
}

TEST(VadnaData, PassportFilesAndSettingsReadWhateverTheyHold) {
    const std::vector<tVstup> vstupy = {
        {"prázdný", ""},
        {"binární", Nahodne(64 * 1024)},
        {"50 MB na jednom řádku", QByteArray(kVelkyText, 'x')},
        {"lichý počet bajtů v UTF-16", "\xFF\xFEx\x00y"},
        {"neplatné UTF-8 se značkou", "\xEF\xBB\xBF\xC5\tCZ\r\n"},
    };
    for (const tVstup& v : vstupy) {
        SCOPED_TRACE(v.fNazev);
        tTestDir dir;
        // The same bytes go into all three files.
        dir.Zapis("Data/VlastnostiProduktu.txt", v.fData);
        dir.Zapis("Data/KategorieBezPasu.txt", v.fData);
        dir.Zapis("Config.ini", v.fData);
        tProduktyVlastnosti vlastnosti;
        vlastnosti.NactiZeSouboru(dir.Soubor("Data/VlastnostiProduktu.txt"));
        for (const tProduktVlastnosti* z : vlastnosti.DejVse())
            EXPECT_LE(z->ZemePuvodu().size(), tProduktVlastnosti::kDelkaZemePuvodu);
        tKategorie kategorie;
        kategorie.NactiZeSouboru(dir.Soubor("Data/KategorieBezPasu.txt"));
        tConfig config(dir.Cesta());
        config.NactiIniSoubor();
        config.NactiSirkySloupcuZIni();
        // An unreadable ini keeps the default of 100 orders and no column widths.
        EXPECT_EQ(config.PocetObjednavek, 100);
        EXPECT_TRUE(config.SirkySloupcu.isEmpty());
    }
}

// A paint device that keeps the texts painted on it.
class tZaznamTextu : public QPaintDevice {
public:
    QStringList fTexty;

    // The device always paints through its own recording engine. The method is const, so the
    // engine member is mutable.
    QPaintEngine* paintEngine() const override { return &fEngine; }

protected:
    // A 2000 by 100 device at 96 dpi with 32-bit depth; every other metric is 1.
    int metric(PaintDeviceMetric aMetrika) const override {
        switch (aMetrika) {
        case PdmWidth:
            return 2000;
        case PdmHeight:
            return 100;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        default:
            return 1;
        }
    }

private:
    // An engine that records each text item into the device's list and ignores pixmaps and state
    // changes.
    class tEngine : public QPaintEngine {
    public:
        explicit tEngine(QStringList& aTexty) : QPaintEngine(AllFeatures), fTexty(aTexty) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF&, const QTextItem& aText) override { fTexty.append(aText.text()); }
        Type type() const override { return User; }

    private:
        QStringList& fTexty;
    };
    // Declared after fTexty, so the list already exists when the engine binds its reference to it.
    mutable tEngine fEngine{fTexty};
};

TEST(VadnaData, ACellPaintsOnlyTheStartOrTheEndOfAHugeText) {
    for (bool vpravo : {false, true}) {
        tBunka b;
        // A seven-letter start, a million 'x's and the end "konec".
        b.fText = QStringLiteral("začátek") + QString(1000000, QLatin1Char('x')) + QStringLiteral("konec");
        b.fZarovnatVpravo = vpravo;
        tZaznamTextu platno;
        {
            QPainter p(&platno);
            NakresliBunku(p, QRect(0, 0, 300, 20), b, Qt::white, Qt::black);
        }
        ASSERT_FALSE(platno.fTexty.isEmpty());
        qsizetype delka = 0;
        for (const QString& t : std::as_const(platno.fTexty))
            delka += t.size();
        // All the painted text together is at most 2000 characters, so the cell laid out only a
        // visible piece.
        EXPECT_LE(delka, 2000) << "the cell laid out text it cannot show";
        // A right-aligned cell keeps the end of the text; a left-aligned one keeps the start.
        if (vpravo)
            EXPECT_TRUE(platno.fTexty.back().endsWith(QStringLiteral("konec")));
        else
            EXPECT_TRUE(platno.fTexty.front().startsWith(QStringLiteral("začátek")));
    }
}

// The window on the Shoptet shop with a catalogue whose first product's name is 50 MB long:
// it must come up and paint its grids (the name is shown cut, never laid out whole).
TEST(VadnaData, TheWindowShowsACatalogueWithAHugeNameWithoutHanging) {
    // TypEshopu=2 with the Shoptet shop registered, so the window loads the catalogue from
    // Data/Produkty.xml.
    tTestoveOkno t("[Main]\nTypEshopu=2\n");
    t.registr.Registruj(tShoptetEshop::kId, ShoptetEshop());
    t.dir.Zapis("Data/Produkty.xml", "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCTNAME>" +
                                         QByteArray(kVelkyText, 'x') + "</PRODUCTNAME></SHOPITEM>" +
                                         "<SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCTNAME>Jabloň</PRODUCTNAME>"
                                         "</SHOPITEM></SHOP>");
    TMainForm& w = t.Ukaz();
    // Both products are listed, and grab forces a full paint of the window with the huge name in
    // it.
    EXPECT_EQ(w.fProduktyVybrane.size(), 2);
    EXPECT_FALSE(w.grab().isNull());
    // "jablo" matches only "Jabloň", so the filter leaves one product and the window paints again.
    w.eProduktyFiltr->setText(QStringLiteral("jablo"));
    w.FiltrujProdukty();
    EXPECT_EQ(w.fProduktyVybrane.size(), 1);
    EXPECT_FALSE(w.grab().isNull());
}

} // namespace
