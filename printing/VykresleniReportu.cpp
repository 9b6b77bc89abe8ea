#include "printing/VykresleniReportu.h"

#include "core/Chyba.h"
#include "core/Hodiny.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>

namespace {

void VykresliText(QPainter& p, const tPrvekReportu& aPrvek) {
    if (aPrvek.fRadky.empty())
        return;
    p.save();
    if (aPrvek.PresahujeRamecek())
        p.setClipRect(aPrvek.fRamecek, Qt::IntersectClip);
    p.setPen(Qt::black);
    p.setFont(FontReportu(aPrvek.fPismo));
    for (const tRadekTextu& r : aPrvek.fRadky) {
        p.save();
        p.translate(r.fPocatek);
        p.scale(kMmNaJednotku, kMmNaJednotku);
        p.drawText(QPointF(0, 0), r.fText);
        p.restore();
    }
    p.restore();
}

// The picture keeps its proportions, centred in its box.
void VykresliObrazek(QPainter& p, const tPrvekReportu& aPrvek) {
    if (aPrvek.fObrazek.isNull())
        return;
    QSizeF velikost = QSizeF(aPrvek.fObrazek.size()).scaled(aPrvek.fRamecek.size(), Qt::KeepAspectRatio);
    QRectF cil(QPointF(), velikost);
    cil.moveCenter(aPrvek.fRamecek.center());
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::LosslessImageRendering);
    p.drawImage(cil, aPrvek.fObrazek);
    p.restore();
}

} // namespace

QPageSize VelikostStranky(const tDokumentReportu& aDokument) {
    return QPageSize(aDokument.fVelikostStranky, QPageSize::Millimeter, QString(),
                     QPageSize::FuzzyOrientationMatch);
}

void NastavMilimetry(QPainter& aPainter, double aDpiX, double aDpiY, QPointF aPosun) {
    aPainter.resetTransform();
    aPainter.translate(aPosun);
    aPainter.scale(aDpiX / 25.4, aDpiY / 25.4);
}

void VykresliStranku(QPainter& aPainter, const tStrankaReportu& aStranka) {
    aPainter.save();
    aPainter.setRenderHint(QPainter::Antialiasing);
    aPainter.setRenderHint(QPainter::TextAntialiasing);
    QPen pero(Qt::black, kTloustkaCaryMm, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    for (const tPrvekReportu& prvek : aStranka.fPrvky) {
        switch (prvek.fDruh) {
        case tDruhPrvku::Text:
            VykresliText(aPainter, prvek);
            break;
        case tDruhPrvku::Cara:
            aPainter.setPen(pero);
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
            if (i > 0)
                pdf.newPage();
            NastavMilimetry(p, kDpi, kDpi);
            VykresliStranku(p, aDokument.fStranky[i]);
        }
        p.end();
    }
    return DoplnInfoPdf(vystup.data(), vlastnosti);
}

QImage VykresliStrankuDoObrazku(const tDokumentReportu& aDokument, int aStranka, double aDpi) {
    const QSize velikost(qRound(aDokument.fVelikostStranky.width() / 25.4 * aDpi),
                         qRound(aDokument.fVelikostStranky.height() / 25.4 * aDpi));
    QImage obrazek(velikost, QImage::Format_RGB32);
    obrazek.setDotsPerMeterX(qRound(aDpi / 0.0254));
    obrazek.setDotsPerMeterY(qRound(aDpi / 0.0254));
    obrazek.fill(Qt::white);
    QPainter p(&obrazek);
    NastavMilimetry(p, aDpi, aDpi);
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
    const QSize velikost(qRound(aDokument.fVelikostStranky.width() * 10),
                         qRound(aDokument.fVelikostStranky.height() * 10));
    QBuffer vystup;
    vystup.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&vystup);
    svg.setResolution(kDpi);
    svg.setSize(velikost);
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
