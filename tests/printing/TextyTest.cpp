// Text boxes are shaped once: each painted line carries the advance and the glyphs that painting
// its text would give, and the kept measurements give the same lines as measuring afresh.
#include "printing/ReportPrvky.h"
#include "printing/VykresleniReportu.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

struct tPripad {
    const char* fText;
    double fSirka, fVyska; // of the box, millimetres
    tZalamovani fZalamovani;
    Qt::Alignment fZarovnani = Qt::AlignLeft;
    bool fTucne = false;
};

tDokumentReportu Stranka(const QString& aText, const tPismoReportu& aPismo, const QRectF& aRamecek,
                         std::vector<tRadekTextu> aRadky) {
    tPrvekReportu p;
    p.fDruh = tDruhPrvku::Text;
    p.fRamecek = aRamecek;
    p.fText = aText;
    p.fPismo = aPismo;
    p.fRadky = std::move(aRadky);
    tDokumentReportu d;
    d.fVelikostStranky = QSizeF(90, 40);
    d.fStranky.emplace_back();
    d.fStranky[0].fPrvky.push_back(std::move(p));
    return d;
}

} // namespace

TEST(TextyReportu, LinesCarryTheAdvanceAndGlyphsOfTheirText) {
    using enum tZalamovani;
    const tPripad pripady[] = {
        {"Dvořáková", 40, 3, JedenRadek},                        // glyph reaching past its advance
        {"AVA Ty, Wo", 40, 3, JedenRadek, Qt::AlignRight, true}, // kerning pairs
        {"Fagus sylvatica 'Purpurea' s velmi dlouhým názvem odrůdy", 40, 3, JedenRadek}, // cut at the edge
        {"Rostlina   \nDruhý řádek", 40, 3, JedenRadek, Qt::AlignHCenter}, // trailing spaces, first line
        {"a\tb", 40, 3, JedenRadek},
        {"abc שלום def", 40, 3, JedenRadek},
        {"שלום עולם", 40, 3, JedenRadek},
        {"漢字 mix", 40, 3, JedenRadek}, // a fallback font
        {"L-7", 12.5, 3, Zalamovat},
        {"2024 0815 4711", 12.5, 3, Zalamovat}, // the first line only
        {"Okrasné školky Dvořák s.r.o., Zahradnictví Petra Dvořáková\r\nZahradní 1245\n\n570 01  Litomyšl",
         80, 30, Zalamovat},
        {"Strana 1/2", 40, 5, Zalamovat, Qt::AlignRight},
    };
    tMereniTextu mereni;
    for (const tPripad& c : pripady) {
        const QString text = QString::fromUtf8(c.fText);
        SCOPED_TRACE(text.toStdString());
        const tPismoReportu pismo{"Arial", 6, c.fTucne};
        const QRectF ramecek(2, 2, c.fSirka, c.fVyska);
        const std::vector<tRadekTextu> radky = RozlozText(text, pismo, ramecek, c.fZarovnani, c.fZalamovani);
        ASSERT_FALSE(radky.empty());
        // Measured and kept, then taken from the kept measurements: the same lines.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(RozlozText(text, pismo, ramecek, c.fZarovnani, c.fZalamovani, &mereni), radky);

        const QFontMetricsF fm(FontReportu(pismo));
        for (const tRadekTextu& r : radky) {
            EXPECT_DOUBLE_EQ(r.fSirka, fm.horizontalAdvance(r.fText) * kMmNaJednotku)
                << r.fText.toStdString();
            // drawText places tabs its own way: such a line is shaped when painted.
            EXPECT_EQ(r.fGlyfy.isEmpty(), r.fText.contains('\t')) << r.fText.toStdString();
        }

        // Painted from the glyphs, and from the texts as a painter without glyphs paints: the same picture.
        tDokumentReportu d = Stranka(text, pismo, ramecek, radky);
        const QImage zGlyfu = VykresliStrankuDoObrazku(d, 0, 600);
        for (tRadekTextu& r : d.fStranky[0].fPrvky[0].fRadky)
            r.fGlyfy.clear();
        const QImage zTextu = VykresliStrankuDoObrazku(d, 0, 600);
        QImage prazdna(zTextu.size(), zTextu.format());
        prazdna.fill(Qt::white);
        EXPECT_NE(zTextu, prazdna);
        EXPECT_TRUE(zGlyfu == zTextu);
    }
}
