// Pictures of the pages, SVG, and the EU flag pictures.
#include "PasyTestUtil.h"

#include "printing/VlajkaEU.h"
#include "printing/VykresleniReportu.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

QPoint Bod(double aXMm, double aYMm, double aDpi) {
    return QPoint(int(aXMm / 25.4 * aDpi), int(aYMm / 25.4 * aDpi));
}

// The darkest grey value in a small square around a point.
int Nejtmavsi(const QImage& aObrazek, QPoint aBod, int aOkoli = 2) {
    int min = 255;
    for (int dx = -aOkoli; dx <= aOkoli; ++dx)
        for (int dy = -aOkoli; dy <= aOkoli; ++dy)
            min = std::min(min, qGray(aObrazek.pixel(aBod + QPoint(dx, dy))));
    return min;
}

} // namespace

TEST(VlajkaEU, ColourAndBlackAndWhite) {
    const QImage barevna = NakresliVlajkuEU(360, true);
    ASSERT_EQ(barevna.size(), QSize(540, 360));
    EXPECT_FALSE(barevna.hasAlphaChannel());
    const QColor modra(0x00, 0x33, 0x99), zluta(0xFF, 0xCC, 0x00);
    // Twelve stars on a circle of a third of the height around the centre, one upright at twelve o'clock.
    for (int i = 0; i < 12; ++i) {
        const double uhel = qDegreesToRadians(-90.0 + i * 30);
        const QPoint stred(qRound(270 + 120 * qCos(uhel)), qRound(180 + 120 * qSin(uhel)));
        EXPECT_EQ(barevna.pixelColor(stred), zluta) << "star " << i;
        const double mezi = qDegreesToRadians(-75.0 + i * 30); // between two stars on the circle
        EXPECT_EQ(barevna.pixelColor(qRound(270 + 120 * qCos(mezi)), qRound(180 + 120 * qSin(mezi))), modra);
    }
    EXPECT_EQ(barevna.pixelColor(270, 180), modra);
    EXPECT_EQ(barevna.pixelColor(270, 60 - 21), modra); // above the top point (outer radius 20)
    EXPECT_EQ(barevna.pixelColor(270, 60 - 16), zluta); // in the top point
    EXPECT_EQ(barevna.pixelColor(262, 50), modra);      // between two points of the star
    EXPECT_EQ(barevna.pixelColor(0, 0), modra);

    const QImage cb = NakresliVlajkuEU(360, false);
    EXPECT_EQ(cb.pixelColor(270, 60), QColor(Qt::black));
    EXPECT_EQ(cb.pixelColor(270, 180), QColor(Qt::white));
    EXPECT_EQ(cb.pixelColor(2, 2), QColor(Qt::black)); // the frame
    EXPECT_EQ(cb.pixelColor(537, 357), QColor(Qt::black));
    EXPECT_EQ(cb.pixelColor(40, 40), QColor(Qt::white));

    tTestDir dir;
    UlozVlajkyEU(dir.Cesta());
    for (const char* jmeno : {"PasyVlajkaEU.png", "PasyVlajkaEU-BY.png"}) {
        QImageReader cteni(dir.Soubor(jmeno));
        EXPECT_EQ(cteni.format(), "png");
        EXPECT_EQ(cteni.size(), QSize(540, 360));
    }
    EXPECT_EQ(QImage(dir.Soubor("PasyVlajkaEU-BY.png")).pixelColor(270, 180), modra);
}

TEST(ReportObrazky, PagesAsPicturesShowFramesAndFlags) {
    tTestDir dir;
    UlozVlajkyEU(dir.Cesta());
    struct tPripad {
        QString fVlajka;
        QColor fStred; // centre of the flag box
    } pripady[] = {{"PasyVlajkaEU-BY.png", QColor(0x00, 0x33, 0x99)},
                   {"PasyVlajkaEU.png", QColor(Qt::white)},
                   {"chybi.png", QColor(Qt::white)}};
    const double dpi = 200;
    for (const tPripad& p : pripady) {
        SCOPED_TRACE(p.fVlajka.toStdString());
        tTestReport t(Radky(4), dir.Soubor(p.fVlajka));
        const std::vector<QImage> obrazky = VykresliDoObrazku(t.Priprav(), dpi);
        ASSERT_EQ(obrazky.size(), 1u);
        const QImage& o = obrazky[0];
        EXPECT_EQ(o.size(), QSize(1654, 2339));
        EXPECT_EQ(o.dotsPerMeterX(), qRound(dpi / 0.0254));
        // Flag of label 2: box at 72.5 + 0.5, 64.5, 9 x 6 mm.
        EXPECT_EQ(o.pixelColor(Bod(73 + 4.5, 64.5 + 3, dpi)), p.fStred);
        // Frame lines: left line of label 3, bottom line of label 2, a stub of label 3.
        EXPECT_LT(Nejtmavsi(o, Bod(139, 68, dpi)), 100);
        EXPECT_LT(Nejtmavsi(o, Bod(100, 79.5, dpi)), 100);
        EXPECT_LT(Nejtmavsi(o, Bod(204, 78, dpi)), 100);
        // Nothing where label 3 has no cell, nor below the labels.
        EXPECT_EQ(Nejtmavsi(o, Bod(160, 78, dpi), 4), 255);
        EXPECT_EQ(Nejtmavsi(o, Bod(100, 90, dpi), 4), 255);
    }
}

TEST(ReportObrazky, SvgPage) {
    tTestReport t(Radky(2));
    const QByteArray svg = VykresliStrankuDoSvg(t.Priprav(), 0);
    EXPECT_TRUE(svg.contains("width=\"210mm\" height=\"297mm\""));
    EXPECT_TRUE(svg.contains("Strana 1/1"));
    EXPECT_TRUE(svg.contains("Rostlinolékařský pas / Plant Passport"));
    QSvgRenderer r(svg);
    ASSERT_TRUE(r.isValid());
    // Painted back, the frame of label 1 is where the layout puts it.
    QImage o(2100, 2970, QImage::Format_RGB32);
    o.fill(Qt::white);
    QPainter p(&o);
    r.render(&p);
    p.end();
    EXPECT_LT(Nejtmavsi(o, QPoint(60, 700)), 100);   // left line, x 6 mm
    EXPECT_EQ(Nejtmavsi(o, QPoint(1500, 700)), 255); // no third label
}
