/*
 * Checks the pugixml helpers: NactiXmlDokument loads a byte array or a QIODevice into a
 * pugi::xml_document, NajdiUzel walks a backslash-separated path of element names from a node, and
 * DejHodnotuUzlu reads the single text child found there or returns a default. CtiXmlPoCastech
 * cuts a stream after a given closing tag and hands each part's root children to a callback,
 * possibly from several threads. Its results and errors are compared with a whole-document load.
 * Most lookup cases start from the one shop item parsed fresh in SetUp. The part tests change the
 * global cutting through NastavDeleniXml, and a guard resets it when the test ends.
 */
#include "connectors/XmlUtil2.h"
#include "core/Chyba.h"
#include "support/TestUtil.h"

#include <QBuffer>
#include <QStringEncoder>
#include <gtest/gtest.h>
#include <mutex>
#include <sstream>

namespace {

// One product of a shop feed, with the shapes the readers meet.
const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- feed -->
<SHOP xmlns:g="http://base.google.com/ns/1.0">
  <SHOPITEM id="101">
    <ITEM_ID>101</ITEM_ID>
    <PRODUCTNAME><![CDATA[ Jedle kavkazská ]]></PRODUCTNAME>
    <PRICE_VAT><![CDATA[12,50]]></PRICE_VAT>
    <DESCRIPTION></DESCRIPTION>
    <MANUFACTURER><![CDATA[]]></MANUFACTURER>
    <CATEGORIES>
      <CATEGORY id="1">Jehličnany</CATEGORY>
      <DEFAULT_CATEGORY id="2">Dřeviny &gt; Jehličnany</DEFAULT_CATEGORY>
    </CATEGORIES>
    <PARAM><PARAM_NAME>Latinský název</PARAM_NAME><VAL>Abies nordmanniana</VAL></PARAM>
    <PARAM><PARAM_NAME>Výška</PARAM_NAME><VAL>40 cm</VAL></PARAM>
    <g:brand>Školka u lesa</g:brand>
    <ČÁST>velká</ČÁST>
    <NOTE>text<!-- a comment --></NOTE>
    <MIXED>a<![CDATA[b]]></MIXED>
    <MEZERY>  </MEZERY>
    <RADKY>
	</RADKY>
  </SHOPITEM>
</SHOP>
)";

// Each test gets its own freshly parsed copy of kFeed, so changes to nodes in one test cannot
// reach another. fPolozka points into fDoc and is valid only while fDoc lives.
class XmlUtil : public ::testing::Test {
protected:
    // A fatal assertion here stops the test body from running with a null item.
    void SetUp() override {
        // The result is not checked, because a failed load throws tChyba and fails the test.
        NactiXmlDokument(QByteArray(kFeed), fDoc);
        // The search starts at the SHOP root, so the path names a child of the root.
        fPolozka = NajdiUzel(fDoc.document_element(), "SHOPITEM");
        ASSERT_TRUE(fPolozka);
    }
    pugi::xml_document fDoc;
    pugi::xml_node fPolozka;
};

// Each case pairs a path with the element name it must resolve to and the text read there. The
// cases show that matching uses the local name with ASCII-only case folding. An empty path, a
// leading, trailing or doubled backslash, or a text node used as a step finds nothing.
TEST_F(XmlUtil, FindsElementsByPath) {
    struct {
        const char* cesta;
        const char* jmeno; // nullptr: nothing found
        const char* text;
    } pripady[] = {
        {"categories\\default_category", "DEFAULT_CATEGORY", "Dřeviny > Jehličnany"},
        {"CATEGORIES\\CATEGORY", "CATEGORY", "Jehličnany"},
        {"item_id", "ITEM_ID", "101"},
        {"PARAM\\VAL", "VAL", "Abies nordmanniana"}, // the first PARAM only
        {"brand", "g:brand", "Školka u lesa"},       // local name, prefix ignored
        {"BRAND", "g:brand", "Školka u lesa"},
        {"ČÁST", "ČÁST", "velká"},
        {"část", nullptr, nullptr}, // only A-Z fold
        {"g:brand", nullptr, nullptr},
        {"VARIANTS", nullptr, nullptr},
        {"CATEGORIES\\VARIANT", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"\\ITEM_ID", nullptr, nullptr},
        {"ITEM_ID\\", nullptr, nullptr},
        {"CATEGORIES\\\\CATEGORY", nullptr, nullptr},
        {"ITEM_ID\\ITEM_ID", nullptr, nullptr}, // a text node is no element
    };
    for (const auto& p : pripady) {
        pugi::xml_node n = NajdiUzel(fPolozka, QString::fromUtf8(p.cesta));
        if (!p.jmeno) {
            EXPECT_FALSE(n) << p.cesta;
            continue;
        }
        ASSERT_TRUE(n) << p.cesta;
        EXPECT_STREQ(n.name(), p.jmeno) << p.cesta;
        // The default "?" never equals an expected text, so a silent fallback to it fails the
        // check.
        EXPECT_EQ(DejHodnotuUzlu(fPolozka, QString::fromUtf8(p.cesta), "?"), QString::fromUtf8(p.text))
            << p.cesta;
    }
    // A null start node yields a null node and the default instead of throwing.
    EXPECT_FALSE(NajdiUzel(pugi::xml_node(), "SHOPITEM"));
    EXPECT_EQ(DejHodnotuUzlu(pugi::xml_node(), "SHOPITEM", "výchozí"), "výchozí");
}

// An empty element, a CDATA section with nothing in it or a missing element gives the default. Any
// other text, even just blanks or line breaks, comes back unchanged.
TEST_F(XmlUtil, ReadsSingleTextOrDefault) {
    struct {
        const char* cesta;
        QString vysledek;
    } pripady[] = {
        {"DESCRIPTION", "výchozí"},           // empty element
        {"MANUFACTURER", "výchozí"},          // only an empty CDATA section
        {"CHYBI", "výchozí"},                 // missing element
        {"PRICE_VAT", "12,50"},               // CDATA
        {"PRODUCTNAME", " Jedle kavkazská "}, // unchanged, blanks kept
        {"ITEM_ID", "101"},
        {"MEZERY", "  "},  // white space alone is a text as well
        {"RADKY", "\n\t"}, // line breaks too
    };
    for (const auto& p : pripady)
        EXPECT_EQ(DejHodnotuUzlu(fPolozka, p.cesta, "výchozí"), p.vysledek) << p.cesta;

    // These hold child elements, a comment beside the text, or a plain run followed by CDATA, so
    // there is no single text child and reading must throw.
    for (const char* cesta : {"CATEGORIES", "PARAM", "NOTE", "MIXED"}) {
        try {
            DejHodnotuUzlu(fPolozka, cesta, "");
            // Reached only when no exception was thrown.
            ADD_FAILURE() << cesta << " must fail";
        } catch (const tChyba& e) {
            EXPECT_TRUE(e.Zprava().contains("neobsahuje jediný textový uzel")) << e.Zprava().toStdString();
        }
    }
}

// A feed as a shop stores it in its own encoding.
QByteArray Zakoduj(const QString& aText, const char* aKodovani) {
    // The encoding is chosen by name. hasError reports characters it cannot hold, which would make
    // the test bytes wrong.
    QStringEncoder e(aKodovani);
    QByteArray data = e(aText);
    EXPECT_FALSE(e.hasError()) << aKodovani;
    return data;
}

// Every case stores the same sentence under another encoding or declaration style, and reading
// ITEM\PRODUCT must return it unchanged. The loader therefore has to work from the byte order
// mark, the declaration or the bytes themselves, even when the declaration names UTF-16 for 8-bit
// data.
TEST(XmlDokument, DecodesByTheDocumentsOwnEncoding) {
    const QString cesky = QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy, Říčany");
    auto feed = [&](const QString& aDeklarace) {
        return aDeklarace + QStringLiteral("<SHOP><ITEM><PRODUCT>%1</PRODUCT></ITEM></SHOP>").arg(cesky);
    };
    struct {
        const char* popis;
        QByteArray data;
    } pripady[] = {
        {"windows-1250", Zakoduj(feed(R"(<?xml version="1.0" encoding="windows-1250"?>)"), "windows-1250")},
        {"cp1250 in single quotes",
         Zakoduj(feed(R"(<?xml version='1.0' encoding='WINDOWS-1250' standalone='yes'?>)"), "windows-1250")},
        {"ISO-8859-2", Zakoduj(feed("<?xml version=\"1.0\"\nencoding=\"ISO-8859-2\"?>\n"), "ISO-8859-2")},
        {"UTF-8 without declaration", feed("").toUtf8()},
        {"UTF-8 with a mark", "\xEF\xBB\xBF" + feed(R"(<?xml version="1.0" encoding="UTF-8"?>)").toUtf8()},
        {"UTF-16LE with a mark",
         Zakoduj(QChar(0xFEFF) + feed(R"(<?xml version="1.0" encoding="UTF-16"?>)"), "UTF-16LE")},
        {"UTF-16BE without a mark", Zakoduj(feed(R"(<?xml version="1.0" encoding="UTF-16"?>)"), "UTF-16BE")},
        {"8-bit bytes wrongly labelled UTF-16", feed(R"(<?xml version="1.0" encoding="UTF-16"?>)").toUtf8()},
    };
    for (const auto& p : pripady) {
        pugi::xml_document doc;
        // Loading must not throw for any case, and a failure names the case.
        ASSERT_NO_THROW(NactiXmlDokument(p.data, doc)) << p.popis;
        EXPECT_EQ(DejHodnotuUzlu(doc.document_element(), "ITEM\\PRODUCT", ""), cesky) << p.popis;
    }
    // The 8-bit bytes really differ: Ž is 0x8E in windows-1250 and 0xAE in ISO-8859-2.
    EXPECT_TRUE(pripady[0].data.contains('\x8E'));
    EXPECT_TRUE(pripady[2].data.contains('\xAE'));

    // The same windows-1250 bytes also go through the stream overload, and the lower-case path
    // checks the case folding again.
    QBuffer proud;
    proud.setData(pripady[0].data);
    proud.open(QIODevice::ReadOnly);
    pugi::xml_document doc;
    NactiXmlDokument(proud, doc);
    EXPECT_EQ(DejHodnotuUzlu(doc.document_element(), "item\\product", ""), cesky);
}

// Returns the message of the tChyba thrown while loading, or an empty string when loading
// succeeds, so messages can be compared directly.
QString ChybaNacteni(const QByteArray& aData) {
    pugi::xml_document doc;
    try {
        NactiXmlDokument(aData, doc);
    } catch (const tChyba& e) {
        return e.Zprava();
    }
    return {};
}

TEST(XmlDokument, ErrorsSayWhere) {
    // Line and column count from 1. After four blanks, "<PRICE>1</" fills columns 5 to 14, so
    // column 15 is where the name PRIC begins.
    EXPECT_EQ(ChybaNacteni("<SHOP>\n  <ITEM>\n    <PRICE>1</PRIC>\n</SHOP>"),
              "Chyba v dokumentu XML na řádku 3, sloupci 15: koncová značka neodpovídá otevřenému prvku.");
    // An unquoted attribute value is an error as well. Only the line is fixed here.
    EXPECT_TRUE(ChybaNacteni("<SHOP>\n<ITEM a=1/></SHOP>").startsWith("Chyba v dokumentu XML na řádku 2"));
    // Empty input, and a document with only a declaration and a comment, both report the missing
    // root instead of a position.
    EXPECT_EQ(ChybaNacteni(""), "Dokument XML je prázdný nebo neobsahuje žádný prvek.");
    EXPECT_EQ(ChybaNacteni("<?xml version=\"1.0\"?>\n<!-- nic -->\n"),
              "Dokument XML je prázdný nebo neobsahuje žádný prvek.");
    // An unknown encoding is reported by its declared name rather than read under some default.
    EXPECT_EQ(ChybaNacteni(R"(<?xml version="1.0" encoding="x-nezname"?><SHOP/>)"),
              "Kódování dokumentu XML „x-nezname“ není podporováno.");
}

// A file is parsed where it is read: the same results, errors counted in the file as it was.
TEST(XmlDokument, StreamsReadLikeWholeDocuments) {
    // The buffer exists only inside the lambda, so the document must hold nothing that depends on
    // the stream once the call returns.
    auto zProudu = [](const QByteArray& aData, pugi::xml_document& aDoc) {
        QBuffer proud;
        proud.setData(aData);
        proud.open(QIODevice::ReadOnly);
        NactiXmlDokument(proud, aDoc);
    };
    // The feed is read plain and again after a UTF-8 byte order mark, which must be skipped
    // without shifting the content.
    for (const QByteArray& data : {QByteArray(kFeed), "\xEF\xBB\xBF" + QByteArray(kFeed)}) {
        pugi::xml_document doc;
        zProudu(data, doc);
        pugi::xml_node polozka = NajdiUzel(doc.document_element(), "SHOPITEM");
        EXPECT_EQ(DejHodnotuUzlu(polozka, "CATEGORIES\\DEFAULT_CATEGORY", ""), "Dřeviny > Jehličnany");
        EXPECT_EQ(DejHodnotuUzlu(polozka, "PRODUCTNAME", ""), " Jedle kavkazská ");
        // NOTE still has a comment beside its text, so a streamed load keeps comments just as a
        // whole-array load does.
        EXPECT_THROW(DejHodnotuUzlu(polozka, "NOTE", ""), tChyba);
    }
    // Entities and line ends before the error are rewritten by the parsing in place.
    const QByteArray vadny = "\xEF\xBB\xBF<SHOP>\r\n<A>&amp;&lt;&#x10D;</A>\r\n<B>\r\n  <C>x</D>\r\n</SHOP>";
    pugi::xml_document doc;
    QString zprava;
    try {
        zProudu(vadny, doc);
    } catch (const tChyba& e) {
        zprava = e.Zprava();
    }
    // A streamed load and a whole-array load must give the identical message, column included.
    EXPECT_EQ(zprava, ChybaNacteni(vadny));
    EXPECT_TRUE(zprava.startsWith("Chyba v dokumentu XML na řádku 4, sloupci ")) << zprava.toStdString();
    // A declared 8-bit encoding still goes through the conversion.
    pugi::xml_document cp;
    zProudu(
        Zakoduj(R"(<?xml version="1.0" encoding="windows-1250"?><SHOP><P>Říčany</P></SHOP>)", "windows-1250"),
        cp);
    EXPECT_EQ(DejHodnotuUzlu(cp.document_element(), "P", ""), "Říčany");
}

// The root's children as text, one after another.
std::string Deti(const std::vector<pugi::xml_node>& aRodice) {
    // format_raw writes nodes with no added indentation or line breaks, so two results match only
    // when the nodes and their text match exactly.
    std::ostringstream text;
    for (pugi::xml_node rodic : aRodice)
        for (pugi::xml_node n = rodic.first_child(); n; n = n.next_sibling())
            n.print(text, "", pugi::format_raw);
    return text.str();
}

// Restores the usual cutting of documents after a test.
struct tDeleniZpet {
    // Reset from the destructor, so it also runs when a fatal assertion leaves the test early.
    ~tDeleniZpet() { NastavDeleniXml(); }
};

// A document read in parts: the root's children of every part handed over (in part order), the
// number of parts, and how often the reading started again.
struct tCteniPoCastech {
    // One string per part index. The callback may run on several threads, so entries are placed by
    // index, not appended.
    std::vector<std::string> fCasti;
    // Part count returned by CtiXmlPoCastech. More than one means the input was really split.
    size_t fPocet = 0;
    // Restart count. The test expects one restart for an unsound cut and none otherwise.
    int fZnovu = 0;
    // Guards fCasti against callbacks running at the same time.
    std::mutex fZamek;

    explicit tCteniPoCastech(const QByteArray& aXml) {
        QBuffer proud;
        proud.setData(aXml);
        proud.open(QIODevice::ReadOnly);
        // The second argument is the closing tag after which the stream may be cut.
        fPocet = CtiXmlPoCastech(
            proud, "</SHOPITEM>",
            [&] {
                // Parts collected before a restart are dropped, so the reading that follows fills
                // fCasti from scratch.
                ++fZnovu;
                fCasti.clear();
            },
            [&](size_t aIndex, pugi::xml_node aRodic) {
                // Serialising before taking the lock keeps the locked section to the vector
                // update.
                std::string deti = Deti({aRodic});
                std::lock_guard<std::mutex> zamek(fZamek);
                // Parts may arrive out of order, for example index 2 before 0, so the vector grows
                // to index + 1 and the gaps are filled later.
                if (fCasti.size() <= aIndex)
                    fCasti.resize(aIndex + 1);
                fCasti[aIndex] = std::move(deti);
            });
    }
    // Joins the parts in index order, which equals the whole root's serialised children when the
    // split is correct.
    std::string Deti() const {
        std::string vse;
        for (const std::string& c : fCasti)
            vse += c;
        return vse;
    }
    // The member Deti hides the free function inside the struct, so this overload forwards to it
    // for the constructor's callback.
    static std::string Deti(const std::vector<pugi::xml_node>& aRodice) { return ::Deti(aRodice); }
};

// A feed read in parts reads exactly as the whole document: the same children of the root, the
// same errors; a cut that is not sound reads it whole.
TEST(XmlDokument, PartsReadLikeTheWholeDocument) {
    // Resets the cutting when the test leaves, whichever way it leaves.
    tDeleniZpet zpet;
    // The items are numbered from 0. The &amp; entity in each one makes every part decode entities
    // on its own.
    auto polozky = [](int aPocet, const char* aVnitrek) {
        QByteArray xml;
        for (int i = 0; i < aPocet; ++i)
            xml += "\n  <SHOPITEM><ITEM_ID>" + QByteArray::number(i) + "</ITEM_ID>" + aVnitrek +
                   "<PRODUCT>Jedle &amp; smrk " + QByteArray::number(i) + "</PRODUCT></SHOPITEM>";
        return xml;
    };
    const QByteArray zacatek = "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- feed -->\n<SHOP>";
    struct {
        const char* popis;
        QByteArray xml;
        bool deli; // really read in parts
    } pripady[] = {
        {"plain feed", zacatek + polozky(40, "") + "\n</SHOP>\n", true},
        {"comments, text and CDATA between items, end tag with a space, no line end",
         zacatek + polozky(20, "<![CDATA[<x>]]>") + "<!-- mezi -->text<?pi x?>" + polozky(20, "") +
             "</SHOP >",
         true},
        {"white space alone in elements",
         zacatek + polozky(40, "<PRODUCTNAME>  </PRODUCTNAME><D>\n\t </D>") + "\n</SHOP>", true},
        {"an item longer than a part",
         zacatek + polozky(10, "") + polozky(1, QByteArray(3000, 'x')) + polozky(10, "") + "</SHOP>", true},
        {"an item end tag in a comment", zacatek + polozky(40, "<!-- </SHOPITEM> -->") + "</SHOP>", false},
        {"an item end tag in CDATA", zacatek + polozky(40, "<D><![CDATA[</SHOPITEM>]]></D>") + "</SHOP>",
         false},
        {"an item end tag in an attribute", zacatek + polozky(40, "<D a=\"</SHOPITEM>\"/>") + "</SHOP>",
         false},
        {"items inside items", zacatek + polozky(40, "<SUB><SHOPITEM>x</SHOPITEM></SUB>") + "</SHOP>", false},
        {"a comment after the root", zacatek + polozky(40, "") + "</SHOP><!-- konec -->", false},
        {"lower-case items", "<shop>" + polozky(40, "").replace("SHOPITEM", "shopitem") + "</shop>", false},
        {"items in another element", "<SHOP><A>" + polozky(40, "") + "</A></SHOP>", false},
    };
    // Every case is compared with the whole document for parts from half the input down to a
    // hundredth, on one to three threads.
    for (const auto& p : pripady) {
        pugi::xml_document cely;
        NactiXmlDokument(p.xml, cely);
        const std::string detiCeleho = Deti({cely.document_element()});
        for (int casti : {2, 3, 7, 100}) {
            for (int vlaken : {1, 2, 3}) {
                // The first argument is a part size in bytes. For example, a 4000-byte feed with
                // casti 7 gives parts of 571 bytes.
                NastavDeleniXml(size_t(p.xml.size() / casti), vlaken);
                const tCteniPoCastech cteni(p.xml);
                EXPECT_EQ(cteni.Deti(), detiCeleho) << p.popis << ' ' << casti;
                // An item end tag inside a comment, CDATA or an attribute, nested items, items not
                // directly under the root, lower-case tags or a comment after the root must fall
                // back to a single part.
                EXPECT_EQ(cteni.fPocet > 1, p.deli) << p.popis << ' ' << casti;
                // A fallback shows as exactly one restart, a real split as none.
                EXPECT_EQ(cteni.fZnovu, p.deli ? 0 : 1) << p.popis << ' ' << casti;
                if (&p == &pripady[0] && casti < 40) { // items of one size: parts of one size
                    // With 40 equal items and fewer parts requested, the count must reach at least
                    // the number requested.
                    EXPECT_GE(cteni.fPocet, size_t(casti)) << p.popis;
                }
            }
        }
    }

    // Broken documents, wherever the fault lies, give the whole document's error.
    const QByteArray dobre = zacatek + polozky(30, "");
    // Each broken variant must fail exactly as the whole-array load does, or succeed with the same
    // children. A fault in one part may therefore not be hidden or reported at another position.
    const QByteArray vadne[] = {
        dobre + "\n</SHOP>\n<SHOP/>",                                                   // two roots
        dobre.left(dobre.size() / 2) + "<X>" + dobre.mid(dobre.size() / 2) + "</SHOP>", // unclosed
        dobre.left(dobre.size() * 2 / 3) + "</SHOP>" + dobre.mid(dobre.size() * 2 / 3) + "</SHOP>",
        dobre + "<!DOCTYPE SHOP>" + polozky(3, "") + "</SHOP>",
        dobre + "<?xml version=\"1.0\"?>" + polozky(3, "") + "</SHOP>",
        dobre + "<SHOPITEM><A>1</B></SHOPITEM></SHOP>",
        dobre, // no end tag
        dobre + "</SHOP>" + polozky(5, "") + "</SHOP>",
        dobre + "</SHOPX>", // the root's end tag named differently
    };
    for (const QByteArray& xml : vadne) {
        for (int casti : {3, 20}) {
            // With 3 or 20 parts, the fault lands in different parts.
            NastavDeleniXml(size_t(xml.size() / casti), 2);
            QString chyba;
            std::string deti;
            try {
                // A temporary reader. Its constructor does the reading, and only the joined parts
                // are kept.
                deti = tCteniPoCastech(xml).Deti();
            } catch (const tChyba& e) {
                chyba = e.Zprava();
            }
            QString chybaCeleho;
            std::string detiCeleho;
            try {
                pugi::xml_document cely;
                NactiXmlDokument(xml, cely);
                detiCeleho = Deti({cely.document_element()});
            } catch (const tChyba& e) {
                chybaCeleho = e.Zprava();
            }
            EXPECT_EQ(chyba, chybaCeleho) << xml.right(80).toStdString();
            EXPECT_EQ(deti, detiCeleho) << xml.right(80).toStdString();
        }
    }
}

// An external SYSTEM entity pointing at a local file must never bring that file's text into the
// document. Either the load throws or the saved document lacks the marker text.
TEST(XmlDokument, NeverFetchesExternalEntities) {
    tTestDir dir;
    dir.Zapis("tajne.txt", "TAJNY-OBSAH");
    QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE SHOP [<!ENTITY xxe SYSTEM \"file://" +
                     dir.Soubor("tajne.txt").toUtf8() + "\">]>\n<SHOP><ITEM>&xxe;</ITEM></SHOP>";
    pugi::xml_document doc;
    try {
        NactiXmlDokument(xml, doc);
    } catch (const tChyba&) {
        return; // refusing the document is fine too
    }
    std::ostringstream ulozeny;
    doc.save(ulozeny);
    // Saving the whole tree finds the text wherever it could have landed, in a node or an
    // attribute.
    EXPECT_EQ(ulozeny.str().find("TAJNY-OBSAH"), std::string::npos);
}

} // namespace
