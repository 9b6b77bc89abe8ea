#pragma once

// Document information of our PDF files. Qt writes only the title and the creator into the
// information dictionary; the author and the subject are added by an incremental update
// (a new version of that dictionary appended to the file, as PDF allows), and all of them
// also go into the XMP metadata that newer readers prefer.

#include <QByteArray>
#include <QDateTime>
#include <QString>

struct tVlastnostiPdf {
    QString fNazev;   // title
    QString fAutor;   // author
    QString fPredmet; // subject
    QString fTvurce = QStringLiteral("Fytolist");
    QDateTime fVytvoreno; // invalid = now (Hodiny)
};

// The XMP packet for QPdfWriter::setDocumentXmpMetadata.
QByteArray XmpMetadataPdf(const tVlastnostiPdf& aVlastnosti);

// The PDF with a new information dictionary (title, author, subject, creator, producer,
// creation date) appended as an update; the header is marked as PDF 1.7, which the
// content of a PDF 1.6 file satisfies. Throws tChyba when the file has no readable trailer.
QByteArray DoplnInfoPdf(const QByteArray& aPdf, const tVlastnostiPdf& aVlastnosti);
