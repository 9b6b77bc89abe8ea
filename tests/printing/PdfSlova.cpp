/*
 * Reads a report's PDF back with poppler's tools and compares it with the layout it was made from.
 * SpustNastroj runs a tool and returns its standard output. SlovaPdf parses pdftotext's
 * bounding-box output, and SlovaRozvrzeni rebuilds the same word list from the layout's text
 * lines; both give pages of words with their top left corners in millimetres. OverTextyNaMiste
 * pairs the two lists word by word. OverCaryNaMiste renders each page with pdftoppm and looks for
 * dark pixels along each layout line.
 */
#include "PdfSlova.h"

#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 72 pt gives 25.4 mm and an A4 width of 595
// pt gives about 209.9 mm.
constexpr double kMmNaBod = 25.4 / 72.0;

} // namespace

QString SpustNastroj(const QString& aProgram, const QStringList& aArgumenty) {
    QProcess p;
    p.start(aProgram, aArgumenty);
    // A run of more than 60 seconds, a crash or a non-zero exit code counts as failure. The empty
    // string returned then leaves SlovaPdf with no pages, so the callers' own comparisons fail
    // too.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << aProgram.toStdString() << " failed: " << p.readAllStandardError().toStdString()
                      << " (poppler-utils is installed by scripts/install-deps)";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::vector<std::vector<tSlovo>> SlovaPdf(const QString& aSoubor) {
    std::vector<std::vector<tSlovo>> stranky;
    // The output file '-' means standard output. With -bbox, pdftotext writes a page element for
    // each page and a word element for each word, with its box in points.
    QXmlStreamReader xml(SpustNastroj("pdftotext", {"-bbox", aSoubor, "-"}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A page element comes before its words in the stream, so each word goes to the page
        // opened last.
        if (xml.name() == QLatin1String("page"))
            stranky.emplace_back();
        else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            // Only the top left corner is kept, converted to millimetres to match SlovaRozvrzeni.
            const double x = a.value("xMin").toDouble() * kMmNaBod, y = a.value("yMin").toDouble() * kMmNaBod;
            // readElementText reads on to the word's end tag and returns the text in between.
            stranky.back().push_back({xml.readElementText(), x, y});
        }
    }
    return stranky;
}

// The top left of each word's box.
std::vector<std::vector<tSlovo>> SlovaRozvrzeni(const tDokumentReportu& aDokument) {
    std::vector<std::vector<tSlovo>> stranky;
    for (const tStrankaReportu& s : aDokument.fStranky) {
        stranky.emplace_back();
        for (const tPrvekReportu& p : s.fPrvky) {
            QFontMetricsF fm(FontReportu(p.fPismo));
            for (const tRadekTextu& r : p.fRadky) {
                // The line's origin lies on the baseline. Going up by the font's ascent, scaled by
                // kMmNaJednotku, gives the top edge that is compared with yMin.
                const double y = r.fPocatek.y() - fm.ascent() * kMmNaJednotku;
                // Words are split at single spaces, and runs of spaces are skipped one character
                // at a time, so no empty words appear.
                for (qsizetype i = 0; i < r.fText.size();) {
                    if (r.fText[i] == ' ') {
                        ++i;
                        continue;
                    }
                    qsizetype konec = r.fText.indexOf(' ', i);
                    if (konec < 0)
                        konec = r.fText.size();
                    // A word's x is the advance of everything before it on the line, spaces
                    // included. In 'L-7 CZ', for example, 'CZ' starts at the advance of 'L-7 '.
                    const double x = r.fPocatek.x() + fm.horizontalAdvance(r.fText.left(i)) * kMmNaJednotku;
                    // Only the last word of a line is marked as cut, and only when the line's
                    // right end (origin plus width) lies past the box's right edge.
                    const bool orez =
                        konec == r.fText.size() && r.fPocatek.x() + r.fSirka > p.fRamecek.right();
                    stranky.back().push_back({r.fText.mid(i, konec - i), x, y, orez});
                    i = konec;
                }
            }
        }
    }
    return stranky;
}

// The glyph cut at a box edge is whole in the PDF (clipped when painted), so text extraction may
// join it to the next box's word: such a joined word must start with the cut word, and its rest
// must be a word of the layout on the same line.
void OverTextyNaMiste(const tDokumentReportu& aDokument, const QString& aPdf) {
    auto pdf = SlovaPdf(aPdf);
    auto rozvrzeni = SlovaRozvrzeni(aDokument);
    // A different page count ends the check, because the words could not be paired page by page.
    ASSERT_EQ(pdf.size(), rozvrzeni.size());
    // Both coordinates must agree within 0.5 mm: 10.3 and 10.7 mm match, but 10.3 and 10.9 mm do
    // not.
    auto blizko = [](const tSlovo& a, const tSlovo& b) {
        return std::abs(a.fX - b.fX) <= 0.5 && std::abs(a.fY - b.fY) <= 0.5;
    };
    for (size_t s = 0; s < pdf.size(); ++s) {
        std::vector<tSlovo>& slova = pdf[s];
        // Marks PDF words that are already claimed, so one PDF word can't stand for two layout
        // words.
        std::vector<bool> pouzito(slova.size(), false);
        std::vector<tSlovo> zbytky; // rests of joined words: position unknown, line known
        for (const tSlovo& o : rozvrzeni[s]) {
            bool nalezeno = false;
            for (size_t i = 0; i < slova.size() && !nalezeno; ++i)
                if (!pouzito[i] && slova[i].fText == o.fText && blizko(slova[i], o))
                    pouzito[i] = nalezeno = true;
            // A cut word may also match a PDF word that only begins with it. Layout 'odr' against
            // PDF 'odrCZ' leaves the rest 'CZ', stored at the PDF word's y.
            for (size_t i = 0; i < slova.size() && !nalezeno && o.fOriznute; ++i)
                if (!pouzito[i] && slova[i].fText.startsWith(o.fText) && blizko(slova[i], o)) {
                    pouzito[i] = nalezeno = true;
                    zbytky.push_back({slova[i].fText.mid(o.fText.size()), 0, slova[i].fY});
                }
            // A rest can be claimed only by a layout word that is handled after its cut word and
            // lies on a line within 0.5 mm; its x is not checked.
            for (auto z = zbytky.begin(); z != zbytky.end() && !nalezeno; ++z)
                if (z->fText == o.fText && std::abs(z->fY - o.fY) <= 0.5) {
                    zbytky.erase(z);
                    nalezeno = true;
                }
            EXPECT_TRUE(nalezeno) << "page " << s + 1 << ": '" << o.fText.toStdString() << "' at " << o.fX
                                  << ", " << o.fY << " mm";
        }
        // Any PDF word that no layout word claimed is extra text.
        for (size_t i = 0; i < slova.size(); ++i)
            EXPECT_TRUE(pouzito[i]) << "page " << s + 1 << ": unexpected '" << slova[i].fText.toStdString()
                                    << "' at " << slova[i].fX << ", " << slova[i].fY << " mm";
        // A leftover rest is text joined to a cut word that no later layout word on that line
        // accounts for.
        for (const tSlovo& z : zbytky)
            ADD_FAILURE() << "page " << s + 1 << ": unexpected '" << z.fText.toStdString()
                          << "' joined to a cut word";
    }
}

void OverCaryNaMiste(const tDokumentReportu& aDokument, const QString& aPdf) {
    // pdftoppm at 254 dpi gives 254 / 25.4 = 10 pixels per millimetre, so layout millimetres scale
    // straight to pixels.
    constexpr int kPixeluNaMm = 10;
    QTemporaryDir dir;
    // Writes grayscale PNG files whose names start with s in the temporary folder.
    SpustNastroj("pdftoppm", {"-r", "254", "-gray", "-png", aPdf, dir.filePath("s")});
    for (size_t s = 0; s < aDokument.fStranky.size(); ++s) {
        // pdftoppm numbers the pages with as many digits as the last one needs.
        QImage obrazek(dir.filePath(QStringLiteral("s-%1.png").arg(s + 1)));
        // With 10 to 99 pages the name is s-01.png, and with 100 to 999 pages it is s-001.png.
        // With more pages no image loads and the page fails.
        for (int cifer = 2; obrazek.isNull() && cifer <= 3; ++cifer)
            obrazek.load(dir.filePath(QStringLiteral("s-%1.png").arg(s + 1, cifer, 10, QLatin1Char('0'))));
        ASSERT_FALSE(obrazek.isNull()) << "page " << s + 1 << " of " << aPdf.toStdString();
        // An A4 page of 210 mm should render 2100 pixels wide, give or take 2 pixels for rounding.
        EXPECT_NEAR(obrazek.width(), aDokument.fVelikostStranky.width() * kPixeluNaMm, 2);
        EXPECT_NEAR(obrazek.height(), aDokument.fVelikostStranky.height() * kPixeluNaMm, 2);
        int car = 0;
        for (const tPrvekReportu& p : aDokument.fStranky[s].fPrvky) {
            if (p.fDruh != tDruhPrvku::Cara)
                continue;
            ++car;
            const QLineF& c = p.fCara;
            // A line counts as horizontal when it runs further in x than in y, so a 45° line
            // counts as vertical.
            const bool vodorovna = std::abs(c.dy()) < std::abs(c.dx());
            for (double t : {0.25, 0.5, 0.75}) {
                const QPointF bod = c.pointAt(t) * kPixeluNaMm;
                bool nalezena = false;
                // The search runs across the line, with d from -5 to 5 pixels (±0.5 mm):
                // vertically for a horizontal line, horizontally for a vertical one.
                for (int d = -kPixeluNaMm / 2; d <= kPixeluNaMm / 2 && !nalezena; ++d) {
                    const int x = qRound(bod.x()) + (vodorovna ? 0 : d),
                              y = qRound(bod.y()) + (vodorovna ? d : 0);
                    // valid keeps the lookup inside the image. A gray level below 128 of 255
                    // counts as ink.
                    nalezena = obrazek.valid(x, y) && qGray(obrazek.pixel(x, y)) < 128;
                }
                EXPECT_TRUE(nalezena)
                    << "page " << s + 1 << ": line " << p.fJmeno.toStdString() << " (" << c.x1() << ", "
                    << c.y1() << " - " << c.x2() << ", " << c.y2() << " mm) missing at " << t;
            }
        }
        // A page with no line elements fails, so the check can't pass by having nothing to look
        // at.
        EXPECT_GT(car, 0) << "page " << s + 1 << " has no lines to check";
    }
}
