/*
 * Tests tHeurekaProdukty, the product catalogue read from an XML feed in two dialects: items with
 * ITEM_ID and PRODUCT, and an export whose items carry CODE, NAME and VARIANTS. The tests cover
 * download with a backup of the previous copy, field and price parsing, the scientific-name
 * parameter, errors that stop loading, the text and passport filters, display order, grid cells
 * and large feeds read in parts. Nacti writes a feed to Produkty.xml and loads it, returning any
 * tChyba message, while Ids and Produkt wrap the filter and the lookup. Several tests hold a fast
 * path against a plain reference built from the same calls: the prepared search against
 * MeetsFilter, AplikujFiltrSPasy against AplikujFiltr followed by FiltrujPodlePasu, and a split
 * read against a whole one.
 */
#include "connectors/HeurekaUtil.h"
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "passport/PasyUtil.h"
#include "passport/ProduktyUtil.h"
#include "passport/VyberProduktu.h"
#include "support/http/TestDataDir.h"
#include "support/http/TestHttpServer.h"
#include "support/http/TestProtokol.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The parameter name the catalogue is built with. A PARAM or text property with this name gives
// the scientific name that becomes the passport name.
const QString kLatinskyNazev = QStringLiteral("Latinský název");

// A nursery's Heureka feed: padded and case-distinct ids, prices in the shapes shops write
// them, the scientific name as a PARAM (the first match counts, only A-Z fold).
const char* kHeureka = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- export 2025-03-01 -->
<SHOP>
  <INFO>not an item</INFO>
  <SHOPITEM>
    <ITEM_ID>  101	</ITEM_ID>
    <PRODUCTNAME>Levandule úzkolistá</PRODUCTNAME>
    <PRODUCT>Levandule úzkolistá K9</PRODUCT>
    <DESCRIPTION><![CDATA[<p>Voňavá trvalka</p>]]></DESCRIPTION>
    <URL>https://zahradnictvi.example/levandule</URL>
    <IMGURL>https://zahradnictvi.example/levandule.jpg</IMGURL>
    <PRICE>1020,25</PRICE>
    <PRICE_VAT>1234,50</PRICE_VAT>
    <VAT>21</VAT>
    <CATEGORYTEXT>Trvalky | Aromatické</CATEGORYTEXT>
    <PARAM><PARAM_NAME>Výška</PARAM_NAME><VAL>40 cm</VAL></PARAM>
    <PARAM><PARAM_NAME>LATINSKý NáZEV</PARAM_NAME><VAL>Lavandula angustifolia</VAL></PARAM>
    <PARAM><PARAM_NAME>Latinský název</PARAM_NAME><VAL>pozdější shoda</VAL></PARAM>
  </SHOPITEM>
  <SHOPITEM>
    <ITEM_ID>ab-7</ITEM_ID>
    <PRODUCTNAME>Šalvěj lékařská</PRODUCTNAME>
    <PRODUCT>Šalvěj lékařská</PRODUCT>
    <PRICE></PRICE>
    <PRICE_VAT>1 234,50</PRICE_VAT>
    <CATEGORYTEXT>Byliny</CATEGORYTEXT>
    <PARAM><PARAM_NAME>LATINSKÝ NÁZEV</PARAM_NAME><VAL>Salvia officinalis</VAL></PARAM>
  </SHOPITEM>
  <SHOPITEM>
    <ITEM_ID>AB-7</ITEM_ID>
    <PRODUCTNAME>Chrpa modrá</PRODUCTNAME>
    <PRODUCT>Chrpa modrá</PRODUCT>
    <PRICE_VAT>1.5e2</PRICE_VAT>
    <CATEGORYTEXT>Letničky</CATEGORYTEXT>
  </SHOPITEM>
  <SHOPITEM>
    <ITEM_ID>15</ITEM_ID>
    <PRODUCTNAME>Tymián obecný</PRODUCTNAME>
    <PRODUCT><![CDATA[Tymián obecný]]></PRODUCT>
    <PRICE_VAT>  99.99 </PRICE_VAT>
    <CATEGORYTEXT>Byliny</CATEGORYTEXT>
  </SHOPITEM>
  <SHOPITEM>
    <ITEM_ID>150</ITEM_ID>
    <PRODUCTNAME>Řebříček</PRODUCTNAME>
    <PRODUCT>Řebříček obecný, květináč 15 cm</PRODUCT>
    <PRICE_VAT>abc</PRICE_VAT>
    <CATEGORYTEXT>Trvalky</CATEGORYTEXT>
  </SHOPITEM>
  <SHOPITEM>
    <ITEM_ID>H1</ITEM_ID>
    <PRODUCTNAME>hortenzie velkolistá</PRODUCTNAME>
    <PRODUCT>Hortenzie velkolistá</PRODUCT>
    <CATEGORYTEXT>Keře</CATEGORYTEXT>
  </SHOPITEM>
</SHOP>
)";

// The shop's catalogue export: an item split into variants, one without any, an empty
// VARIANTS, and a lower-case item_id (still the export dialect) with the scientific name on
// its variant.
const char* kExport = R"(<?xml version="1.0" encoding="UTF-8"?>
<SHOP>
  <SHOPITEM id="1">
    <NAME>Levandule</NAME>
    <IMAGE_REF>https://zahradnictvi.example/lev.jpg</IMAGE_REF>
    <CATEGORIES>
      <CATEGORY id="3">Trvalky</CATEGORY>
      <DEFAULT_CATEGORY id="4">Trvalky &gt; Aromatické</DEFAULT_CATEGORY>
    </CATEGORIES>
    <TEXT_PROPERTIES>
      <TEXT_PROPERTY><NAME>Barva květu</NAME><VALUE>fialová</VALUE></TEXT_PROPERTY>
      <TEXT_PROPERTY><NAME>latinský název</NAME><VALUE>Lavandula angustifolia</VALUE></TEXT_PROPERTY>
    </TEXT_PROPERTIES>
    <CODE>LEV</CODE>
    <PRICE_VAT>1</PRICE_VAT>
    <VARIANTS>
      <VARIANT id="11">
        <CODE>LEV-1</CODE>
        <PRICE>100</PRICE>
        <PRICE_VAT>121</PRICE_VAT>
        <VAT>21</VAT>
        <PARAMETERS>
          <PARAMETER><NAME>Barva</NAME><VALUE>modrá</VALUE></PARAMETER>
          <PARAMETER><NAME>Velikost</NAME><VALUE>1 l</VALUE></PARAMETER>
        </PARAMETERS>
      </VARIANT>
      <VARIANT id="12">
        <CODE>LEV-2</CODE>
        <PRICE_VAT>242,5</PRICE_VAT>
        <PARAMETERS><PARAMETER><NAME>Velikost</NAME><VALUE></VALUE></PARAMETER></PARAMETERS>
      </VARIANT>
      <VARIANT id="13"><CODE> LEV-3 </CODE><PRICE_VAT>363</PRICE_VAT></VARIANT>
    </VARIANTS>
  </SHOPITEM>
  <SHOPITEM id="2">
    <NAME>Zrušený produkt</NAME>
    <CODE>ZRUS</CODE>
    <VARIANTS></VARIANTS>
  </SHOPITEM>
  <SHOPITEM id="3">
    <NAME>Kompost</NAME>
    <CODE>KOMP</CODE>
    <PRICE_VAT>89,90</PRICE_VAT>
  </SHOPITEM>
  <SHOPITEM id="4">
    <item_id>X1</item_id>
    <NAME>Tis červený</NAME>
    <CODE>TIS</CODE>
    <VARIANTS>
      <VARIANT>
        <CODE>TIS-1</CODE>
        <TEXT_PROPERTIES>
          <TEXT_PROPERTY><NAME>LATINSKý název</NAME><VALUE>Taxus baccata</VALUE></TEXT_PROPERTY>
        </TEXT_PROPERTIES>
      </VARIANT>
    </VARIANTS>
  </SHOPITEM>
</SHOP>
)";

// The items of a feed, to join two feeds into one.
QByteArray Polozky(const char* aFeed) {
    // The slice runs from the first "<SHOPITEM" to the last "</SHOP>". Whatever precedes the first
    // item, such as INFO, and the root tags are left out, so two slices can be wrapped in one new
    // root.
    QByteArray feed(aFeed);
    qsizetype od = feed.indexOf("<SHOPITEM");
    return feed.mid(od, feed.lastIndexOf("</SHOP>") - od);
}

// Returns the filter's selection as a plain list in display order.
QStringList Ids(tHeurekaProdukty& aKatalog, const QString& aFiltr) {
    tProduktyVybrane vybrane;
    aKatalog.AplikujFiltr(aFiltr, &vybrane);
    return vybrane;
}

// A missing product throws instead of returning null, so a bad id fails the test with its name
// rather than being dereferenced.
const tHeurekaProdukt& Produkt(const tHeurekaProdukty& aKatalog, const QString& aId) {
    const tHeurekaProdukt* p = aKatalog.Produkt(aId);
    if (!p)
        throw std::runtime_error("no product " + aId.toStdString());
    return *p;
}

// Loads a feed from the local copy as the program does; the error text, if any.
QString Nacti(tHeurekaProdukty& aKatalog, const tTestDataDir& aData, const QByteArray& aFeed,
              tTestProtokol* aProtokol = nullptr) {
    aData.Zapis("Produkty.xml", aFeed);
    tTestProtokol protokol;
    try {
        // The caller's log is used when given and a local one otherwise, so tests that don't
        // inspect the log can omit it.
        aKatalog.NactiProdukty((aProtokol ? aProtokol : &protokol)->Proc());
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    return {};
}

TEST(HeurekaProdukty, DownloadsTheFeedKeepingThePreviousCopyAndLoadsIt) {
    tTestDataDir data;
    // A previous copy exists, so the download must move it to Produkty.bak.
    data.Zapis("Produkty.xml", "<SHOP/>");
    tTestHttpServer server;
    tTestHttpOdpoved odpoved;
    odpoved.fTelo = kHeureka;
    server.Nastav("/heureka.xml", odpoved);
    data.Konfigurace().ProduktyUrl = server.Url("/heureka.xml");

    tHeurekaProdukty katalog(kLatinskyNazev);
    tTestProtokol protokol;
    EXPECT_EQ(katalog.StahniProdukty(protokol.Proc()).fStav, tVysledekUlohy::tStav::Uspech);
    EXPECT_EQ(
        protokol.fRadky,
        (QStringList{
            "Začíná stahování souboru " + server.Url("/heureka.xml") + "...",
            QStringLiteral("- stahování dokončeno (%1 kB)").arg(qsizetype(std::strlen(kHeureka)) / 1000)}));
    EXPECT_EQ(data.Precti("Produkty.xml"), QByteArray(kHeureka));
    // The previous copy survives as Produkty.bak while the new feed replaces Produkty.xml.
    EXPECT_EQ(data.Precti("Produkty.bak"), "<SHOP/>");
    EXPECT_EQ(katalog.Pocet(), 0) << "downloading does not touch the catalogue";

    protokol.fRadky.clear();
    katalog.NactiProdukty(protokol.Proc());
    // Six SHOPITEM elements give six products; the INFO element is not counted.
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání produktů...", "- hotovo (počet položek: 6)"}));
    EXPECT_EQ(katalog.Pocet(), 6);

    // A failed download leaves both copies as they were.
    tTestHttpOdpoved nenalezeno;
    // A 404 makes the result an error with exactly two log lines, the second being "CHYBA! "
    // followed by the result's message; neither file changes.
    nenalezeno.fStatus = 404;
    server.Nastav("/heureka.xml", nenalezeno);
    protokol.fRadky.clear();
    const tVysledekUlohy v = katalog.StahniProdukty(protokol.Proc());
    EXPECT_EQ(v.fStav, tVysledekUlohy::tStav::Chyba);
    EXPECT_EQ(protokol.fRadky.value(1), "CHYBA! " + v.fChyba);
    EXPECT_EQ(protokol.fRadky.size(), 2);
    EXPECT_EQ(data.Precti("Produkty.xml"), QByteArray(kHeureka));
    EXPECT_EQ(data.Precti("Produkty.bak"), "<SHOP/>");
}

TEST(HeurekaProdukty, ReadsTheHeurekaDialect) {
    tTestDataDir data;
    tHeurekaProdukty katalog(kLatinskyNazev);
    ASSERT_EQ(Nacti(katalog, data, kHeureka), QString());

    // The ITEM_ID was padded with spaces and a tab, and the stored id is trimmed; a lookup with a
    // leading space still finds nothing.
    const tHeurekaProdukt& lev = Produkt(katalog, "101");
    EXPECT_EQ(lev.fProductName, "Levandule úzkolistá");
    EXPECT_EQ(lev.fProduct, "Levandule úzkolistá K9");
    EXPECT_EQ(lev.fUrl, "https://zahradnictvi.example/levandule");
    EXPECT_EQ(lev.fImgUrl, "https://zahradnictvi.example/levandule.jpg");
    // Decimal commas are read as points.
    EXPECT_EQ(lev.fPrice, tCurrency::FromString("1020.25"));
    EXPECT_EQ(lev.fPriceVat, tCurrency::FromString("1234.5"));
    EXPECT_EQ(lev.fVat, tCurrency::FromInt(21));
    EXPECT_EQ(lev.fCategoryText, "Trvalky | Aromatické");
    // Only A-Z fold in the parameter name; the first match counts.
    EXPECT_EQ(lev.fLatinskyNazev, "Lavandula angustifolia");
    EXPECT_EQ(lev.DejNazevProPas(), "Lavandula angustifolia");
    EXPECT_TRUE(lev.MaZvlastNazevProPas());
    EXPECT_EQ(lev.DejNazev1Produktu(), "Levandule úzkolistá");
    EXPECT_EQ(lev.DejNazev2Produktu(), "Levandule úzkolistá K9");
    EXPECT_EQ(lev.DejNazevKategorie(), "Trvalky | Aromatické");
    EXPECT_FALSE(lev.DejJePotlaceny());

    const tHeurekaProdukt& salvej = Produkt(katalog, "ab-7");
    // "LATINSKÝ NÁZEV" has upper-case accented letters, which are not folded. No scientific name
    // is found, so the passport name falls back to PRODUCTNAME.
    EXPECT_EQ(salvej.fLatinskyNazev, "") << "Ý is not folded to ý";
    EXPECT_EQ(salvej.DejNazevProPas(), "Šalvěj lékařská");
    EXPECT_FALSE(salvej.MaZvlastNazevProPas());
    // Ids are case sensitive, so ab-7 and AB-7 are separate products.
    EXPECT_EQ(Produkt(katalog, "AB-7").fProductName, "Chrpa modrá")
        << "ids differing in case are two products";
    EXPECT_EQ(katalog.Produkt(" 101"), nullptr);

    // The price rule: a decimal comma, an exponent, blanks around; no grouping, no words.
    struct {
        const char* id;
        tCurrency cena;
    } ceny[] = {{"ab-7", tCurrency()},
                {"AB-7", tCurrency::FromInt(150)},
                {"15", *tCurrency::FromString("99.99")},
                {"150", tCurrency()},
                {"H1", tCurrency()}};
    for (const auto& c : ceny)
        EXPECT_EQ(Produkt(katalog, c.id).fPriceVat, c.cena) << c.id;
    // An empty PRICE element reads as zero too.
    EXPECT_EQ(salvej.fPrice, tCurrency());

    // Without the parameter configured no scientific name is looked for.
    tHeurekaProdukty bezParametru;
    ASSERT_EQ(Nacti(bezParametru, data, kHeureka), QString());
    EXPECT_EQ(Produkt(bezParametru, "101").DejNazevProPas(), "Levandule úzkolistá");
}

// Grouped digits, several commas, a percent sign or a unit give zero. 1.23456 rounds to 1.2346 at
// four decimals, while 1e-5 and 0.00005 both end as zero. 1e400 gives zero, and a comma also works
// with an exponent, so 1,5e2 gives 150.
TEST(HeurekaProdukty, PriceRule) {
    struct {
        const char* text;
        const char* cena;
    } pripady[] = {{"1234,50", "1234.5"}, {"1 234,50", "0"}, {"", "0"},        {" 12.5 ", "12.5"},
                   {"-3,25", "-3.25"},    {"1,2,3", "0"},    {"2.5E1", "25"},  {"1e-5", "0"},
                   {"1.23456", "1.2346"}, {"0.00005", "0"},  {"21%", "0"},     {"e", "0"},
                   {"1e400", "0"},        {"+7", "7"},       {"1,5e2", "150"}, {"12 Kč", "0"}};
    for (const auto& p : pripady)
        EXPECT_EQ(PrevedCenuZFeedu(QString::fromUtf8(p.text)), *tCurrency::FromString(p.cena)) << p.text;
}

TEST(HeurekaProdukty, ReadsTheExportDialectItemByItem) {
    tTestDataDir data;
    tHeurekaProdukty katalog(kLatinskyNazev);
    ASSERT_EQ(Nacti(katalog, data, kExport), QString());
    EXPECT_EQ(katalog.Pocet(), 5)
        << "three variants, one plain item, one variant; the empty VARIANTS gives none";

    // A variant's name is the item NAME, then "; " and its parameters as "name: value" joined by
    // ", ", with an empty value shown as "?". A variant without parameters gets the bare NAME. Its
    // CODE becomes the id, trimmed in the case of LEV-3.
    struct {
        const char* id;
        const char* nazev;
        const char* cenaVat;
    } varianty[] = {{"LEV-1", "Levandule; Barva: modrá, Velikost: 1 l", "121"},
                    {"LEV-2", "Levandule; Velikost: ?", "242.5"},
                    {"LEV-3", "Levandule", "363"}};
    for (const auto& v : varianty) {
        const tHeurekaProdukt& p = Produkt(katalog, v.id);
        EXPECT_EQ(p.fProduct, QString::fromUtf8(v.nazev)) << v.id;
        EXPECT_EQ(p.fProductName, QString::fromUtf8(v.nazev)) << v.id;
        EXPECT_EQ(p.fPriceVat, *tCurrency::FromString(v.cenaVat)) << v.id;
        // The category text comes from DEFAULT_CATEGORY with its entity decoded and the image from
        // IMAGE_REF. No URL is read in this dialect. Every variant takes these and the scientific
        // name from its item.
        EXPECT_EQ(p.fCategoryText, "Trvalky > Aromatické");
        EXPECT_EQ(p.fImgUrl, "https://zahradnictvi.example/lev.jpg");
        EXPECT_EQ(p.fUrl, "");
        EXPECT_EQ(p.fLatinskyNazev, "Lavandula angustifolia") << "the item's text property";
    }
    // Only LEV-1 has its own PRICE and VAT.
    EXPECT_EQ(Produkt(katalog, "LEV-1").fPrice, tCurrency::FromInt(100));
    EXPECT_EQ(Produkt(katalog, "LEV-1").fVat, tCurrency::FromInt(21));
    EXPECT_EQ(katalog.Produkt("LEV"), nullptr) << "an item with variants is no product itself";
    // An item whose VARIANTS is empty yields no product at all.
    EXPECT_EQ(katalog.Produkt("ZRUS"), nullptr);

    const tHeurekaProdukt& kompost = Produkt(katalog, "KOMP");
    EXPECT_EQ(kompost.fProduct, "Kompost");
    // "89,90" reads as 89.9. With no DEFAULT_CATEGORY the category is empty, and with no text
    // property there is no separate passport name.
    EXPECT_EQ(kompost.fPriceVat, *tCurrency::FromString("89.9"));
    EXPECT_EQ(kompost.fCategoryText, "");
    EXPECT_FALSE(kompost.MaZvlastNazevProPas());

    const tHeurekaProdukt& tis = Produkt(katalog, "TIS-1");
    // A lower-case item_id is not taken as the id, so the variant keeps TIS-1 and takes the item's
    // NAME.
    EXPECT_EQ(tis.fProduct, "Tis červený") << "a lower-case item_id is no ITEM_ID";
    EXPECT_EQ(tis.DejNazevProPas(), "Taxus baccata") << "the variant's text property when the item has none";

    // The full name finds a variant when the id is unknown, in any letter case.
    EXPECT_EQ(katalog.DejProduktIface("LEV-1", "cokoli"), &Produkt(katalog, "LEV-1"));
    EXPECT_EQ(katalog.DejProduktIface("999", "levandule; BARVA: MODRÁ, velikost: 1 L"),
              &Produkt(katalog, "LEV-1"));
    EXPECT_EQ(katalog.DejProduktIface("999", "Levandule"), &Produkt(katalog, "LEV-3"));
    // The fallback needs the whole name: "Levandule" alone is LEV-3's full name, while an empty
    // name or a prefix of a longer name finds nothing.
    EXPECT_EQ(katalog.DejProduktIface("999", ""), nullptr);
    EXPECT_EQ(katalog.DejProduktIface("999", "Levandule; Barva"), nullptr);
}

TEST(HeurekaProdukty, AProductSharingAFullNameIsFoundByItsId) {
    tTestDataDir data;
    tHeurekaProdukty katalog;
    ASSERT_EQ(Nacti(katalog, data, R"(<SHOP>
        <SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCT>Růže</PRODUCT><PRODUCTNAME>Růže B</PRODUCTNAME></SHOPITEM>
        <SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCT>RŮŽE</PRODUCT><PRODUCTNAME>Růže A</PRODUCTNAME></SHOPITEM>
    </SHOP>)"),
              QString());
    // Two items whose PRODUCT differs only in letter case: the name lookup returns the first one
    // read, and the second stays reachable by its own id.
    EXPECT_EQ(katalog.DejProduktIface("x", "růže"), &Produkt(katalog, "2"))
        << "the first one read keeps the name";
    EXPECT_EQ(katalog.DejProduktIface("1", "růže"), &Produkt(katalog, "1"));
}

TEST(HeurekaProdukty, ABadProductEndsTheReadingAndNamesIt) {
    tTestDataDir data;
    struct {
        const char* popis;
        const char* feed;
        const char* chyba;
        QStringList zbyle;
    } pripady[] = {
        {"same id twice",
         "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCT>Prvni</PRODUCT></SHOPITEM>"
         "<SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCT>Druhy</PRODUCT></SHOPITEM>"
         "<SHOPITEM><ITEM_ID> 1 </ITEM_ID><PRODUCT>Treti</PRODUCT></SHOPITEM>"
         "<SHOPITEM><ITEM_ID>4</ITEM_ID><PRODUCT>Ctvrty</PRODUCT></SHOPITEM></SHOP>",
         "Chyba při načítání produktu:\r\nProdukt s tímto ID už v katalogu je.\r\n\r\nID = 1, název = Treti",
         {"1", "2"}},
        {"a Heureka item with variants is read once per variant",
         "<SHOP><SHOPITEM><ITEM_ID>5</ITEM_ID><PRODUCT>Javor</PRODUCT>"
         "<VARIANTS><VARIANT><CODE>5a</CODE></VARIANT><VARIANT><CODE>5b</CODE></VARIANT></VARIANTS>"
         "</SHOPITEM></SHOP>",
         "Chyba při načítání produktu:\r\nProdukt s tímto ID už v katalogu je.\r\n\r\nID = 5, název = Javor",
         {"5"}},
        {"two items without a code",
         "<SHOP><SHOPITEM><NAME>A</NAME></SHOPITEM><SHOPITEM><NAME>B</NAME><CODE> </CODE></SHOPITEM></SHOP>",
         "Chyba při načítání produktu:\r\nProdukt s tímto ID už v katalogu je.\r\n\r\nID = , název = B",
         {""}},
        {"a value holding an element",
         "<SHOP><SHOPITEM><ITEM_ID>8</ITEM_ID><PRODUCT>Buk</PRODUCT></SHOPITEM>"
         "<SHOPITEM><ITEM_ID>9</ITEM_ID><PRODUCT>Dub <b>letní</b></PRODUCT></SHOPITEM></SHOP>",
         "Chyba při načítání produktu:\r\nPrvek XML <PRODUCT> neobsahuje jediný textový uzel.\r\n\r\n"
         "ID = 9, název = ",
         {"8"}},
    };
    // The error text is "Chyba při načítání produktu:", then the reason, a blank line, and the id
    // and name of the failing item, all CRLF separated; products read before the failure stay and
    // the log counts them. The id " 1 " is trimmed before the duplicate check. An ITEM_ID item
    // with variants gives that id to every variant. Two items without a usable CODE both get an
    // empty id. A PRODUCT holding an element fails with an empty name.
    for (const auto& p : pripady) {
        tHeurekaProdukty katalog;
        tTestProtokol protokol;
        EXPECT_EQ(Nacti(katalog, data, p.feed, &protokol), QString::fromUtf8(p.chyba)) << p.popis;
        EXPECT_EQ(Ids(katalog, ""), p.zbyle) << p.popis;
        EXPECT_EQ(protokol.fRadky.last(), QStringLiteral("- hotovo (počet položek: %1)").arg(p.zbyle.size()))
            << p.popis;
    }
}

TEST(HeurekaProdukty, NoCopyOrABrokenOneLeavesTheCatalogueEmpty) {
    tTestDataDir data;
    tHeurekaProdukty katalog;
    ASSERT_EQ(Nacti(katalog, data, kHeureka), QString());
    ASSERT_EQ(katalog.Pocet(), 6);

    tTestProtokol protokol;
    // A document that ends too early gives an XML error naming the line, and the six products
    // loaded before are dropped.
    EXPECT_TRUE(Nacti(katalog, data, "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID></SHOP>", &protokol)
                    .startsWith("Chyba v dokumentu XML na řádku 1"));
    EXPECT_EQ(protokol.fRadky.last(), "- hotovo (počet položek: 0)");
    EXPECT_EQ(katalog.Pocet(), 0);

    // With no local copy the load logs only start and count, and lookup, filter and grid cells all
    // come back empty.
    QFile::remove(data.Soubor("Produkty.xml"));
    protokol.fRadky.clear();
    katalog.NactiProdukty(protokol.Proc());
    EXPECT_EQ(protokol.fRadky, (QStringList{"Začíná načítání produktů...", "- hotovo (počet položek: 0)"}));
    EXPECT_EQ(katalog.DejProduktIface("101", "Levandule úzkolistá K9"), nullptr);
    EXPECT_EQ(Ids(katalog, ""), QStringList());
    EXPECT_EQ(katalog.ZobrazeniVProduktech(1, 1, "101", nullptr, false, false), tBunkaProduktu());

    // A document of another kind has no items.
    EXPECT_EQ(Nacti(katalog, data, "<SHOPITEM><NAME>A</NAME><CODE>A</CODE></SHOPITEM>"), QString());
    EXPECT_EQ(katalog.Pocet(), 0);
    // A null stream leaves the catalogue empty.
    katalog.ReadDataFromXmlStream(nullptr);
    EXPECT_EQ(katalog.Pocet(), 0);
}

TEST(HeurekaProdukty, FiltersInDisplayOrder) {
    tTestDataDir data;
    tHeurekaProdukty katalog(kLatinskyNazev);
    ASSERT_EQ(Nacti(katalog, data, kHeureka), QString());

    // Czech collation, letter case ignored: h < ch < l < ř < š < t.
    const QStringList vse{"H1", "AB-7", "101", "150", "ab-7", "15"};
    struct {
        const char* filtr;
        QStringList ids;
    } pripady[] = {
        {"", vse},
        {"#", vse},
        {"#x", vse},
        {"#15", {"15"}},
        {"#015", {"15"}},
        {"#-1", vse},
        {"#99", {}},
        {"15", {"150", "15"}}, // the id 15, and 15 in the full name of 150
        {"ab-7", {"AB-7", "ab-7"}},
        {"Ab-7", {"AB-7", "ab-7"}},
        {"b-7", {}}, // ids are compared whole
        {"lavandula", {"101"}},
        {"aromatické", {"101"}},
        {"byliny", {"ab-7", "15"}},
        {"ČEK", {"150"}},
        {"úzkolistá k9", {"101"}},
        {"ky", {"AB-7", "101", "150"}},
        {"xyz", {}},
    };
    // Traced cases: "#" with a number selects the id by value, so "#015" finds 15, while "#", "#x"
    // and "#-1" give no usable number and select all. A plain "15" finds the id 15 and also 150,
    // whose full name contains "15 cm". "ky" matches the categories Letničky and Trvalky,
    // "lavandula" the scientific name, and "ČEK" matches Řebříček in any letter case.
    for (const auto& p : pripady)
        EXPECT_EQ(Ids(katalog, QString::fromUtf8(p.filtr)), p.ids) << p.filtr;

    // A null selection is a no-op, and a list held elsewhere is not touched.
    tProduktyVybrane beze = {"x"};
    katalog.AplikujFiltr("", nullptr); // nothing to fill, nothing fails
    EXPECT_EQ(beze, QStringList{"x"});
}

TEST(HeurekaProdukty, PreparedSearchGivesWhatTheProductTestGives) {
    tTestDataDir data;
    tHeurekaProdukty katalog(kLatinskyNazev);
    // Both dialects joined give six plus five products.
    ASSERT_EQ(Nacti(katalog, data, "<SHOP>" + Polozky(kHeureka) + Polozky(kExport) + "</SHOP>"), QString());
    const QStringList vse = Ids(katalog, "");
    ASSERT_EQ(vse.size(), 11);
    // Typing, deleting and retyping: each result must be the products the plain test passes.
    const char* filtry[] = {"l",  "la", "lav", "lava", "la",   "a", "ab", "ab-", "ab-7", "ab-", "1",
                            "15", "1",  "",    "ř",    "ře",   "t", "tr", "trv", "x",    "xa",  "?",
                            "e",  "el", "vel", "velk", "velí", "č", "čk", "k",   "#1",   "h1",  "H"};
    // The sequence types, deletes and retypes, so state kept from the previous filter is exercised
    // both when narrowing and when widening. Each result is checked against MeetsFilter applied to
    // every product in display order.
    for (const char* f : filtry) {
        // The reference parses the text with RozeberFiltrProduktu and tests each product on its
        // own.
        const tFiltrProduktu filtr = RozeberFiltrProduktu(QString::fromUtf8(f));
        QStringList ocekavane;
        for (const QString& id : vse)
            if (Produkt(katalog, id).MeetsFilter(filtr))
                ocekavane.append(id);
        EXPECT_EQ(Ids(katalog, QString::fromUtf8(f)), ocekavane) << f;
    }
}

TEST(HeurekaProdukty, SortListGivesTheDisplayOrder) {
    tTestDataDir data;
    tHeurekaProdukty katalog;
    ASSERT_EQ(Nacti(katalog, data, kHeureka), QString());
    const QStringList vse = Ids(katalog, "");
    // No adjacent pair in the unfiltered selection may be descending by Lokalizace::PorovnejText
    // on PRODUCTNAME.
    for (qsizetype i = 1; i < vse.size(); ++i)
        EXPECT_LE(Lokalizace::PorovnejText(Produkt(katalog, vse[i - 1]).fProductName,
                                           Produkt(katalog, vse[i]).fProductName),
                  0);

    tProduktyVybrane seznam{"15", "neznámé", "101", "H1", "AB-7"};
    // SortList puts ids the catalogue does not know first and the known ones in display order.
    katalog.SortList(seznam);
    EXPECT_EQ(seznam, (QStringList{"neznámé", "H1", "AB-7", "101", "15"}));
}

// The catalogue's own passport filter keeps the decision of every product between keystrokes;
// after every kind of change it must still list what the decision product by product lists.
TEST(HeurekaProdukty, PassportFilterFollowsEveryChange) {
    tTestDataDir data;
    tHeurekaProdukty katalog(kLatinskyNazev);
    ASSERT_EQ(Nacti(katalog, data, "<SHOP>" + Polozky(kHeureka) + Polozky(kExport) + "</SHOP>"), QString());
    tProduktyVlastnosti vlastnosti;
    tKategorie kategorie;
    kategorie.Pridej("Byliny");
    // 101 never needs a passport, 15 always does, and LEV-1 follows its category. The last record
    // names a product the catalogue lacks and must not disturb anything.
    vlastnosti.ZapisVlastnosti("101", "CZ", "", "", ppNe);
    vlastnosti.ZapisVlastnosti("15", "CZ", "", "ERWIAM", ppAno); // in a category without passports
    vlastnosti.ZapisVlastnosti("LEV-1", "NL", "", "", ppPodleKategorie);
    vlastnosti.ZapisVlastnosti("neni-v-katalogu", "CZ", "", "", ppNe);

    // For every filter text and both passport states, the fast filter must list exactly what the
    // plain text filter followed by FiltrujPodlePasu lists.
    auto porovnej = [&](const char* aKrok, const tProduktyVlastnosti& aVlastnosti) {
        for (const char* f : {"", "l", "la", "ab-7", "#15", "15", "byliny", "xyz"})
            for (bool sPasem : {true, false}) {
                tProduktyVybrane rychle, obecne;
                katalog.AplikujFiltrSPasy(QString::fromUtf8(f), &rychle, aVlastnosti, kategorie, sPasem);
                katalog.AplikujFiltr(QString::fromUtf8(f), &obecne);
                FiltrujPodlePasu(obecne, katalog, aVlastnosti, kategorie, sPasem);
                EXPECT_EQ(rychle, obecne) << aKrok << " \"" << f << "\" " << sPasem;
            }
    };
    porovnej("start", vlastnosti);
    {
        tProduktyVybrane s;
        katalog.AplikujFiltrSPasy("", &s, vlastnosti, kategorie, true);
        EXPECT_FALSE(s.contains("101"));  // never a passport
        EXPECT_TRUE(s.contains("15"));    // always, its category notwithstanding
        EXPECT_FALSE(s.contains("ab-7")); // by its category
    }
    // The record is for AB-7, distinct from ab-7, so only that product's decision may change.
    vlastnosti.ZapisVlastnosti("AB-7", "", "", "", ppNe);
    porovnej("one edit", vlastnosti);
    vlastnosti.ZapisVlastnosti("101", "CZ", "", "", ppPodleKategorie);
    vlastnosti.ZapisVlastnosti("ab-7", "CZ", "", "", ppAno);
    porovnej("two more edits", vlastnosti);
    // Adding a category changes decisions without any change in the store.
    kategorie.Pridej("Trvalky");
    porovnej("a new category", vlastnosti);
    tProduktyVlastnosti jine;
    jine.ZapisVlastnosti("H1", "", "", "", ppNe);
    // Switching to another store and back must not reuse decisions made for the other one.
    porovnej("another store", jine);
    porovnej("the first store again", vlastnosti);
    vlastnosti.Vyprazdni();
    porovnej("emptied", vlastnosti);
    // Odd i writes 101 and even i writes 150, with ppAno only when i is a multiple of 3. The last
    // writes are i = 298 for 150 and i = 299 for 101, both ppNe.
    for (int i = 0; i < 300; ++i) // more edits than the store remembers one by one
        vlastnosti.ZapisVlastnosti(i % 2 ? "101" : "150", "", "", "", i % 3 ? ppNe : ppAno);
    porovnej("many edits", vlastnosti);

    // The grid's way: the same as the two steps, the text filter alone with the third state.
    for (tFiltrPasu filtr : {tFiltrPasu::Vse, tFiltrPasu::VyzadujePas, tFiltrPasu::BezPasu}) {
        tProduktyVybrane okno, kroky;
        VyberProdukty(&katalog, " a ", filtr, vlastnosti, kategorie, okno);
        katalog.AplikujFiltr("a", &kroky);
        if (filtr != tFiltrPasu::Vse)
            FiltrujPodlePasu(kroky, katalog, vlastnosti, kategorie, filtr == tFiltrPasu::VyzadujePas);
        EXPECT_EQ(okno, kroky);
    }
}

TEST(HeurekaProdukty, GridCells) {
    tTestDataDir data;
    tHeurekaProdukty katalog(kLatinskyNazev);
    ASSERT_EQ(Nacti(katalog, data, kHeureka), QString());

    tConfigSirkySloupcu sirky;
    katalog.DejSirkuSloupcu(sirky);
    // Nine column widths, in column order.
    EXPECT_EQ(sirky, (tConfigSirkySloupcu{100, 250, 550, 64, 64, 50, 50, 350, 150}));

    const QStringList titulky{"ID",  "Název produktu",      "Kategorie",    "Cena malo", "Cena velko", "Země",
                              "Kód", "Celý název produktu", "Název pro pas"};
    // Row 0 is the header: fixed cells holding the column titles, with no icon.
    for (int s = 0; s < 9; ++s) {
        tBunkaProduktu b = katalog.ZobrazeniVProduktech(s, 0, QString(), nullptr, false, false);
        EXPECT_EQ(b.fText, titulky[s]);
        EXPECT_TRUE(b.fPevna);
        EXPECT_EQ(b.fIkona, -1);
    }

    using M = tBunkaProduktu::tMistoIkony;
    auto bunka = [](const char* text, bool vpravo = false, int ikona = -1, M misto = M::Zadne) {
        tBunkaProduktu b;
        b.fText = QString::fromUtf8(text);
        b.fZarovnatVpravo = vpravo;
        b.fIkona = ikona;
        b.fMistoIkony = misto;
        return b;
    };
    tProduktVlastnosti vlastnosti("101");
    vlastnosti.NastavZemePuvodu("CZ");
    vlastnosti.NastavKodVysledovatelnosti("K-2025");
    // Expected row for 101 with properties. Prices are grouped with a non-breaking space, use a
    // decimal comma and are right aligned, retail (PRICE_VAT) before wholesale (PRICE). Country
    // and code come from the properties object, and the name and passport-name cells carry icons
    // on opposite sides.
    const tBunkaProduktu levandule[] = {
        bunka("101"),
        bunka("Levandule úzkolistá", false, 3, M::Vpravo),
        bunka("Trvalky | Aromatické"),
        bunka("1\u00A0234,50", true),
        bunka("1\u00A0020,25", true),
        bunka("CZ"),
        bunka("K-2025"),
        bunka("Levandule úzkolistá K9"),
        bunka("Lavandula angustifolia", false, 17, M::Vlevo),
    };
    for (int s = 0; s < 9; ++s)
        EXPECT_EQ(katalog.ZobrazeniVProduktech(s, 3, "101", &vlastnosti, false, false), levandule[s]) << s;

    // The name cell's icon depends on the last two arguments: with only the last one set the index
    // changes, and with both set the icon is gone. Without properties the country cell is empty.
    EXPECT_EQ(katalog.ZobrazeniVProduktech(1, 3, "101", nullptr, false, true),
              bunka("Levandule úzkolistá", false, 7, M::Vpravo));
    EXPECT_EQ(katalog.ZobrazeniVProduktech(1, 3, "101", nullptr, true, true), bunka("Levandule úzkolistá"));
    EXPECT_EQ(katalog.ZobrazeniVProduktech(5, 3, "101", nullptr, true, true), bunka(""));
    // ab-7 has no scientific name, so the passport-name cell shows its PRODUCTNAME, and its empty
    // PRICE_VAT shows as 0,00.
    EXPECT_EQ(katalog.ZobrazeniVProduktech(8, 2, "ab-7", nullptr, true, false), bunka("Šalvěj lékařská"));
    EXPECT_EQ(katalog.ZobrazeniVProduktech(3, 2, "ab-7", nullptr, true, false), bunka("0,00", true));
    // Rows without a product stay empty.
    EXPECT_EQ(katalog.ZobrazeniVProduktech(1, 4, "neznámé", nullptr, false, false), tBunkaProduktu());
    // An empty id gives a default cell as well.
    EXPECT_EQ(katalog.ZobrazeniVProduktech(0, 1, "", nullptr, false, false), tBunkaProduktu());
}

} // namespace

// A big feed is parsed in parts side by side: the catalogue, and the error of a bad product,
// are those of the feed read whole.
// A list filled again and again by the filter (as the grid's is) gets what a new list gets,
// also when the list it held was big (let go on another thread) or shared with another holder
// (which keeps it whole).
TEST(HeurekaProdukty, ABigListFilledAgainIsLikeANewOne) {
    tTestDataDir data;
    QByteArray feed = "<SHOP>";
    // 12000 items whose names repeat every 97 and whose category alternates, enough to make the
    // selection big.
    for (int i = 0; i < 12000; ++i)
        feed += "<SHOPITEM><ITEM_ID>" + QByteArray::number(i) + "</ITEM_ID><PRODUCT>Jedle " +
                QByteArray::number(i % 97) + "</PRODUCT><CATEGORYTEXT>" + (i % 3 ? "Stromy" : "Byliny") +
                "</CATEGORYTEXT></SHOPITEM>";
    feed += "</SHOP>";
    tHeurekaProdukty katalog;
    ASSERT_EQ(Nacti(katalog, data, feed), QString());
    tProduktyVlastnosti vlastnosti;
    tKategorie kategorie;
    kategorie.Pridej("Byliny");
    tProduktyVybrane opakovany;
    // One list is refilled for each text in three modes: the passport filter with true, with
    // false, and the plain filter. Each time it must equal a list made fresh by the same call.
    for (const char* f : {"", "jedle", "1", "", "jedle 1", "jedle", "x", ""}) {
        for (int pas = 0; pas < 3; ++pas) {
            tProduktyVybrane novy;
            if (pas == 2) {
                katalog.AplikujFiltr(QString::fromUtf8(f), &opakovany);
                katalog.AplikujFiltr(QString::fromUtf8(f), &novy);
            } else {
                katalog.AplikujFiltrSPasy(QString::fromUtf8(f), &opakovany, vlastnosti, kategorie, pas == 1);
                katalog.AplikujFiltrSPasy(QString::fromUtf8(f), &novy, vlastnosti, kategorie, pas == 1);
            }
            EXPECT_EQ(opakovany, novy) << f << ' ' << pas;
        }
    }
    tProduktyVybrane vse, jednicky;
    katalog.AplikujFiltr("jedle", &vse);
    katalog.AplikujFiltr("1", &jednicky);
    // "jedle" matches every full name, giving all 12000.
    ASSERT_EQ(vse.size(), 12000);
    // Big and only its holder's: let go elsewhere.
    tProduktyVybrane velky = vse;
    velky.detach();
    katalog.AplikujFiltr("1", &velky);
    EXPECT_EQ(velky, jednicky);
    // Shared with another holder: that one keeps it.
    tProduktyVybrane sdileny;
    katalog.AplikujFiltr("jedle", &sdileny);
    // druhy shares sdileny's data; after sdileny is refilled, druhy must still hold all 12000.
    const tProduktyVybrane druhy = sdileny;
    katalog.AplikujFiltr("1", &sdileny);
    EXPECT_EQ(sdileny, jednicky);
    EXPECT_EQ(druhy, vse);
}

TEST(HeurekaProdukty, AFeedReadInPartsIsTheFeedReadWhole) {
    tTestDataDir data;
    // The fourth feed fails at id 9 before the repeated id 1, so a split read must report that
    // first error and keep products 1 and 2.
    const QByteArray feeds[] = {
        kHeureka,
        kExport,
        "<SHOP>" + Polozky(kHeureka) + Polozky(kExport) + "</SHOP>",
        "<SHOP><SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCT>Prvni</PRODUCT></SHOPITEM>"
        "<SHOPITEM><ITEM_ID>2</ITEM_ID><PRODUCT>Druhy</PRODUCT></SHOPITEM>"
        "<SHOPITEM><ITEM_ID>9</ITEM_ID><PRODUCT>Dub <b>letní</b></PRODUCT></SHOPITEM>"
        "<SHOPITEM><ITEM_ID>1</ITEM_ID><PRODUCT>Treti</PRODUCT></SHOPITEM></SHOP>",
    };
    // A load is described by its error text followed by the id, full name, category and passport
    // name of each product in display order, so the whole and split reads are compared on all of
    // these.
    auto popis = [](tHeurekaProdukty& aKatalog, const QString& aChyba) {
        QStringList radky{aChyba};
        for (const QString& id : Ids(aKatalog, ""))
            radky << id + '|' + Produkt(aKatalog, id).DejNazev2Produktu() + '|' +
                         Produkt(aKatalog, id).DejNazevKategorie() + '|' +
                         Produkt(aKatalog, id).DejNazevProPas();
        return radky;
    };
    for (const QByteArray& feed : feeds) {
        tHeurekaProdukty cely(QStringLiteral("Latinský název"));
        const QStringList ocekavane = popis(cely, Nacti(cely, data, feed));
        // The split read is bracketed by NastavDeleniXml(1, 3) and a call without arguments; the
        // whole read of the next feed comes after the second call.
        NastavDeleniXml(1, 3);
        tHeurekaProdukty poCastech(QStringLiteral("Latinský název"));
        const QStringList radky = popis(poCastech, Nacti(poCastech, data, feed));
        NastavDeleniXml();
        EXPECT_EQ(radky, ocekavane);
        // More than one line means at least one product was read, so the equality cannot hold
        // merely because both catalogues are empty.
        EXPECT_GT(ocekavane.size(), 1);
    }
}
