/*
 * Draws the twelve-star flag picture, in colour (yellow on blue) or as black stars on white inside
 * a black frame, and saves both variants as PNG files in a folder under the names SouborVlajkyEU
 * gives.
 */
#include "printing/VlajkaEU.h"

#include "core/Chyba.h"
#include "core/Soubory.h"
#include "printing/ReportPasu.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kModra(0x00, 0x33, 0x99);
const QColor kZluta(0xFF, 0xCC, 0x00);

// A regular five-pointed star with one point up.
QPainterPath Hvezda(QPointF aStred, double aPolomer) {
    // Inner vertex radius by the law of sines from the star point's 18° and 126° angles: an outer
    // radius of 20 gives about 7.64.
    const double vnitrni = aPolomer * qSin(qDegreesToRadians(18.0)) / qSin(qDegreesToRadians(126.0));
    QPainterPath cesta;
    for (int i = 0; i < 10; ++i) {
        const double uhel = qDegreesToRadians(-90.0 + i * 36.0);
        const double r = i % 2 == 0 ? aPolomer : vnitrni;
        QPointF bod(aStred.x() + r * qCos(uhel), aStred.y() + r * qSin(uhel));
        if (i == 0)
            cesta.moveTo(bod);
        else
            cesta.lineTo(bod);
    }
    cesta.closeSubpath();
    return cesta;
}

} // namespace

QImage NakresliVlajkuEU(int aVyska, bool aBarevna) {
    // At least 6 pixels high; the width is 3:2 by integer division, so a height of 360 gives 540.
    const int vyska = std::max(aVyska, 6);
    const int sirka = vyska * 3 / 2;
    QImage obrazek(sirka, vyska, QImage::Format_RGB32);
    obrazek.fill(aBarevna ? kModra : QColor(Qt::white));
    QPainter p(&obrazek);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(aBarevna ? kZluta : QColor(Qt::black));
    const QPointF stred(sirka / 2.0, vyska / 2.0);
    // Stars sit on a circle of a third of the height, each with an outer radius of height/18: 120
    // and 20 at 360 pixels.
    const double kruh = vyska / 3.0;
    for (int i = 0; i < 12; ++i) { // clock positions, the first at twelve o'clock
        const double uhel = qDegreesToRadians(-90.0 + i * 30.0);
        p.drawPath(Hvezda(stred + QPointF(kruh * qCos(uhel), kruh * qSin(uhel)), vyska / 18.0));
    }
    if (!aBarevna) {
        const double tloustka = std::max(1.0, vyska / 40.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, tloustka, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // Inset by half the pen width, so the whole stroke stays inside the image.
        p.drawRect(QRectF(tloustka / 2, tloustka / 2, sirka - tloustka, vyska - tloustka));
    }
    p.end();
    return obrazek;
}

void UlozVlajkyEU(const QString& aSlozka) {
    for (bool barevna : {true, false}) {
        QBuffer png;
        png.open(QIODevice::WriteOnly);
        const QString cesta = QDir(aSlozka).filePath(SouborVlajkyEU(barevna));
        // Encoded in memory first, so a failed encode throws before any file is written.
        if (!NakresliVlajkuEU(360, barevna).save(&png, "PNG"))
            throw tChyba(QStringLiteral("Obrázek %1 nelze vytvořit.").arg(QDir::toNativeSeparators(cesta)));
        UlozSouborAtomicky(cesta, png.data());
    }
}
