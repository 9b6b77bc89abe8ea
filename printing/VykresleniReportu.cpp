/*
 * Paints prepared report pages onto a painter that has been scaled so one unit is one millimetre
 * of the page. VykresliStranku walks a page's elements in order and sends texts, lines and
 * pictures to their painters under one shared pen and set of render hints, then restores the
 * painter. VytvorPdf, VykresliStrankuDoObrazku and VykresliStrankuDoSvg each open their device,
 * call NastavMilimetry with its resolution and then VykresliStranku for each page. The PDF path
 * also sets the title, creator and XMP metadata, then passes the bytes through DoplnInfoPdf.
 */
#include "printing/VykresleniReportu.h"

#include "core/Chyba.h"
#include "core/Hodiny.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

// Painters that draw glyphs (PDF and printers, pictures, the screen) get the glyphs the layout
// shaped; the others (SVG keeps texts as characters) get the texts.
bool KresliGlyfy(QPainter& p) {
    // A painter without an active engine gives a null engine here, so its texts are drawn as
    // strings.
    const QPaintEngine* e = p.paintEngine();
    return e && (e->type() == QPaintEngine::Pdf || e->type() == QPaintEngine::Raster);
}

// Each line in font units from the start of its baseline; the page transform is back afterwards.
void VykresliText(QPainter& p, const tPrvekReportu& aPrvek, const QTransform& aStranka, bool aGlyfy) {
    // An element with no lines paints nothing and leaves the painter's transform as it was.
    if (aPrvek.fRadky.empty())
        return;
    // The clip is set only when the text overflows its frame, and the save/restore pair keeps that
    // clip from reaching later elements.
    const bool orez = aPrvek.PresahujeRamecek();
    if (orez) {
        p.save();
        p.setClipRect(aPrvek.fRamecek, Qt::IntersectClip);
    }
    bool font = false;
    for (const tRadekTextu& r : aPrvek.fRadky) {
        // Each line starts again from the page transform rather than from the previous line's,
        // moving to the baseline start in millimetres and then scaling so font units become
        // millimetres.
        QTransform t = aStranka;
        t.translate(r.fPocatek.x(), r.fPocatek.y());
        t.scale(kMmNaJednotku, kMmNaJednotku);
        p.setTransform(t);
        // A line without glyph runs falls back to its text even on a glyph-drawing painter.
        if (aGlyfy && !r.fGlyfy.isEmpty()) {
            for (const QGlyphRun& g : r.fGlyfy)
                p.drawGlyphRun(QPointF(0, 0), g);
            continue;
        }
        // The font is set at most once per element, and only when some line is drawn as text.
        if (!font) {
            p.setFont(FontReportu(aPrvek.fPismo));
            font = true;
        }
        p.drawText(QPointF(0, 0), r.fText);
    }
    if (orez)
        p.restore();
    // This is needed even without a clip, because the loop leaves the last line's transform on the
    // painter.
    p.setTransform(aStranka);
}

// The picture keeps its proportions, centred in its box.
void VykresliObrazek(QPainter& p, const tPrvekReportu& aPrvek) {
    if (aPrvek.fObrazek.isNull())
        return;
    // Example: a 200×100 px picture in a 40×40 mm box scales to 40×20 mm and is centred, leaving
    // 10 mm above and below.
    QSizeF velikost = QSizeF(aPrvek.fObrazek.size()).scaled(aPrvek.fRamecek.size(), Qt::KeepAspectRatio);
    QRectF cil(QPointF(), velikost);
    cil.moveCenter(aPrvek.fRamecek.center());
    p.drawImage(cil, aPrvek.fObrazek);
}

} // namespace

QPageSize VelikostStranky(const tDokumentReportu& aDokument) {
    return QPageSize(aDokument.fVelikostStranky, QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyOrientationMatch);
}

void NastavMilimetry(QPainter& aPainter, double aDpiX, double aDpiY, QPointF aPosun) {
    // The transform is reset first, so a reused painter does not compound the previous page's
    // scale. At 1200 dpi one millimetre is 1200/25.4 ≈ 47.24 device pixels.
    aPainter.resetTransform();
    aPainter.translate(aPosun);
    aPainter.scale(aDpiX / 25.4, aDpiY / 25.4);
}

void VykresliStranku(QPainter& aPainter, const tStrankaReportu& aStranka) {
    aPainter.save();
    // One state for the whole page: a pen change or a saved state per element costs every output
    // (the PDF writes each change). Texts take their colour from the pen, lines all of it.
    aPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                            QPainter::SmoothPixmapTransform | QPainter::LosslessImageRendering);
    aPainter.setPen(QPen(Qt::black, kTloustkaCaryMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // This transform is captured after the save, so VykresliText can rebuild each line from it and
    // put it back.
    const QTransform stranka = aPainter.transform();
    const bool glyfy = KresliGlyfy(aPainter);
    for (const tPrvekReportu& prvek : aStranka.fPrvky) {
        switch (prvek.fDruh) {
        case tDruhPrvku::Text:
            VykresliText(aPainter, prvek, stranka, glyfy);
            break;
        case tDruhPrvku::Cara:
            // Lines use the shared pen unchanged; its width kTloustkaCaryMm is in millimetres
            // because the painter's unit is a millimetre.
            aPainter.drawLine(prvek.fCara);
            break;
        case tDruhPrvku::Obrazek:
            VykresliObrazek(aPainter, prvek);
            break;
        }
    }
    aPainter.restore();
}

QByteArray VytvorPdf(const tDokumentReportu& aDokument, const tVlastnostiPdf& aVlastnosti) {
    // A missing creation time is filled from the clock on a copy, so the caller's properties stay
    // as they were.
    tVlastnostiPdf vlastnosti = aVlastnosti;
    if (!vlastnosti.fVytvoreno.isValid())
        vlastnosti.fVytvoreno = Hodiny::Ted();

    constexpr int kDpi = 1200;
    QBuffer vystup;
    vystup.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&vystup);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        pdf.setResolution(kDpi);
        // Page margins would be rounded to whole points; the painter places the page itself.
        pdf.setPageLayout(QPageLayout(VelikostStranky(aDokument), QPageLayout::Portrait, QMarginsF(),
                                      QPageLayout::Millimeter));
        pdf.setTitle(vlastnosti.fNazev);
        pdf.setCreator(vlastnosti.fTvurce);
        pdf.setDocumentXmpMetadata(XmpMetadataPdf(vlastnosti));
        QPainter p;
        if (!p.begin(&pdf))
            throw tChyba(QStringLiteral("Soubor PDF nelze vytvořit."));
        for (size_t i = 0; i < aDokument.fStranky.size(); ++i) {
            // A new page is requested only between pages, because the writer already starts on the
            // first one.
            if (i > 0)
                pdf.newPage();
            // The millimetre transform is set again for each page.
            NastavMilimetry(p, kDpi, kDpi);
            VykresliStranku(p, aDokument.fStranky[i]);
        }
        p.end();
    }
    return DoplnInfoPdf(vystup.data(), vlastnosti);
}

QImage VykresliStrankuDoObrazku(const tDokumentReportu& aDokument, int aStranka, double aDpi) {
    // Example: a 210 mm wide page at 300 dpi gives qRound(210 / 25.4 × 300) = qRound(2480.3) =
    // 2480 pixels.
    const QSize velikost(qRound(aDokument.fVelikostStranky.width() / 25.4 * aDpi),
                         qRound(aDokument.fVelikostStranky.height() / 25.4 * aDpi));
    QImage obrazek(velikost, QImage::Format_RGB32);
    // At 300 dpi this gives qRound(300 / 0.0254) = 11811 dots per metre.
    obrazek.setDotsPerMeterX(qRound(aDpi / 0.0254));
    obrazek.setDotsPerMeterY(qRound(aDpi / 0.0254));
    // The RGB32 image is filled white first, because QImage leaves new pixel data uninitialised.
    obrazek.fill(Qt::white);
    QPainter p(&obrazek);
    NastavMilimetry(p, aDpi, aDpi);
    // at() throws std::out_of_range for a page index outside the document.
    VykresliStranku(p, aDokument.fStranky.at(static_cast<size_t>(aStranka)));
    p.end();
    return obrazek;
}

std::vector<QImage> VykresliDoObrazku(const tDokumentReportu& aDokument, double aDpi) {
    std::vector<QImage> obrazky;
    for (int i = 0; i < static_cast<int>(aDokument.fStranky.size()); ++i)
        obrazky.push_back(VykresliStrankuDoObrazku(aDokument, i, aDpi));
    return obrazky;
}

QByteArray VykresliStrankuDoSvg(const tDokumentReportu& aDokument, int aStranka) {
    // 254 dpi: ten units to the millimetre, so the page size is exact.
    constexpr int kDpi = 254;
    // Example: a 210 mm width becomes 2100 units.
    const QSize velikost(qRound(aDokument.fVelikostStranky.width() * 10),
                         qRound(aDokument.fVelikostStranky.height() * 10));
    QBuffer vystup;
    vystup.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&vystup);
    svg.setResolution(kDpi);
    svg.setSize(velikost);
    // The view box equals the size, so one SVG unit is a tenth of a millimetre.
    svg.setViewBox(QRect(QPoint(), velikost));
    svg.setTitle(aDokument.fNazev);
    QPainter p;
    if (!p.begin(&svg))
        throw tChyba(QStringLiteral("Soubor SVG nelze vytvořit."));
    NastavMilimetry(p, kDpi, kDpi);
    VykresliStranku(p, aDokument.fStranky.at(static_cast<size_t>(aStranka)));
    p.end();
    return vystup.data();
}
