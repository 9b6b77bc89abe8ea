/*
 * Writes a 5000-item benchmark feed into a memory buffer and decodes it as UTF-8, so a character
 * split between its bytes shows as a decoder error. It then walks the feed with a stream reader,
 * counting SHOPITEM elements and the ITEM_ID codes that hold a non-ASCII character. The test
 * checks that there is no parse error, that the item count is right, and that some codes are
 * non-ASCII.
 */
#include "bench/data/GeneratorDat.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// The generated feed is what the benchmarks measure our reader against: it has to be a
// well-formed document, Czech product codes and all.
TEST(GeneratorDat, FeedIsWellFormedUtf8Xml) {
    const int pocet = 5000;
    QBuffer feed;
    ASSERT_TRUE(feed.open(QIODevice::WriteOnly));
    BenchData::ZapisFeed(feed, pocet);
    const QByteArray data = feed.data();

    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8(data);
    EXPECT_FALSE(utf8.hasError()) << "a character cut between its bytes";

    QXmlStreamReader xml(data);
    int polozek = 0, ceskychKodu = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"SHOPITEM")
            ++polozek;
        else if (xml.name() == u"ITEM_ID") {
            const QString kod = xml.readElementText();
            for (QChar c : kod)
                if (c.unicode() > 0x7F) {
                    ++ceskychKodu;
                    break;
                }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    EXPECT_EQ(polozek, pocet);
    EXPECT_GT(ceskychKodu, 0) << "codes with Czech letters are the case that broke the feed";
}

} // namespace
