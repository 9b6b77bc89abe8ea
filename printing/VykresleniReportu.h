#pragma once

// Paints prepared report pages. One painting routine serves the PDF file, the printer,
// pictures and SVG; each output only sets up its device in millimetres.

#include "printing/PdfInfo.h"
#include "printing/ReportPrvky.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

class QPainter;
class QPageSize;

// Paints one page. The painter's unit must be one millimetre of the page (see NastavMilimetry).
void VykresliStranku(QPainter& aPainter, const tStrankaReportu& aStranka);

// Scales a painter of a device with the given resolution so that one unit is one millimetre,
// with the page's top left corner at aPosun (device pixels).
void NastavMilimetry(QPainter& aPainter, double aDpiX, double aDpiY, QPointF aPosun = {});

// The whole PDF file: A4 pages painted without page margins, fonts embedded, pictures
// stored losslessly, and title, author, subject and creator in both the document
// information dictionary and the XMP metadata.
QByteArray VytvorPdf(const tDokumentReportu& aDokument, const tVlastnostiPdf& aVlastnosti);

// The paper size of the report's pages.
QPageSize VelikostStranky(const tDokumentReportu& aDokument);

// One page, or all pages, as white pictures of the given resolution.
QImage VykresliStrankuDoObrazku(const tDokumentReportu& aDokument, int aStranka, double aDpi);
std::vector<QImage> VykresliDoObrazku(const tDokumentReportu& aDokument, double aDpi);

// One page as an SVG document (page size in millimetres).
QByteArray VykresliStrankuDoSvg(const tDokumentReportu& aDokument, int aStranka);
