#pragma once

// A report's PDF read back and set against its layout: every word where the layout put it
// (pdftotext -bbox), every line of the label frames where the layout drew it (the page rendered
// by pdftoppm). Within 0.5 mm.

#include "printing/ReportPrvky.h"

#include <QString>
#include <QStringList>
#include <vector>

struct tSlovo {
    QString fText;
    double fX, fY;          // top left, millimetres
    bool fOriznute = false; // the last word of a line cut at its box edge
};

// A poppler tool's standard output; a failure fails the test.
QString SpustNastroj(const QString& aProgram, const QStringList& aArgumenty);

// Words of each page as pdftotext -bbox reports them, and as the layout placed them.
std::vector<std::vector<tSlovo>> SlovaPdf(const QString& aSoubor);
std::vector<std::vector<tSlovo>> SlovaRozvrzeni(const tDokumentReportu& aDokument);

// Every word of the layout is in the PDF within 0.5 mm of its place, and the PDF has no other text.
void OverTextyNaMiste(const tDokumentReportu& aDokument, const QString& aPdf);

// Every line of the layout is drawn in the PDF within 0.5 mm of its place (looked at in three
// points along it on the page rendered at 10 pixels a millimetre), and the pages are the layout's size.
void OverCaryNaMiste(const tDokumentReportu& aDokument, const QString& aPdf);
