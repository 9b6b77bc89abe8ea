/*
 * Builds the document information of a PDF in two forms: an XMP packet for the writer to embed,
 * and an incremental update appended to a finished file. DoplnInfoPdf reads the last trailer for
 * the object count, the catalogue reference and the previous cross-reference offset. It then
 * appends an information dictionary, a one-entry cross-reference section and a new trailer that
 * points back at the old section. The helpers in the anonymous namespace encode the text, dates
 * and producer name these outputs use.
 */
#include "printing/PdfInfo.h"

#include "core/Chyba.h"

#include <QRegularExpression>
#include <optional>

namespace {

// A PDF text string: UTF-16BE with a byte order mark, written in hex (safe for any character).
QByteArray TextPdf(const QString& aText) {
    QByteArray b("<FEFF");
    for (QChar c : aText)
        b += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return b + '>';
}

QByteArray DatumPdf(const QDateTime& aKdy) {
    // Converted to UTC first, so the fixed Z suffix is true; a local time of 14:05:09 at UTC+2 is
    // written with 120509 as its time part.
    return "(D:" + aKdy.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

QString XmlText(const QString& aText) {
    return aText.toHtmlEscaped();
}

QString Producent() {
    return QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
}

} // namespace

QByteArray XmpMetadataPdf(const tVlastnostiPdf& v) {
    QString x;
    x += QStringLiteral("<?xpacket begin=\"") + QChar(0xFEFF) +
         QStringLiteral("\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n");
    x += QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "  <rdf:Description rdf:about=\"\"\n"
                        "    xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
                        "    xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
                        "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
                        "   <dc:format>application/pdf</dc:format>\n");
    auto alt = [&](const char* aZnacka, const QString& aHodnota) {
        // An empty value leaves its element out, so a document without a title gets no dc:title at
        // all.
        if (!aHodnota.isEmpty())
            x += QStringLiteral("   <%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></%1>\n")
                     .arg(QLatin1String(aZnacka), XmlText(aHodnota));
    };
    alt("dc:title", v.fNazev);
    if (!v.fAutor.isEmpty())
        x += QStringLiteral("   <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                 .arg(XmlText(v.fAutor));
    alt("dc:description", v.fPredmet);
    if (!v.fTvurce.isEmpty())
        x += QStringLiteral("   <xmp:CreatorTool>%1</xmp:CreatorTool>\n").arg(XmlText(v.fTvurce));
    if (v.fVytvoreno.isValid())
        x += QStringLiteral("   <xmp:CreateDate>%1</xmp:CreateDate>\n")
                 .arg(v.fVytvoreno.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    // The producer is written in every packet and names the Qt run-time version.
    x += QStringLiteral("   <pdf:Producer>%1</pdf:Producer>\n").arg(XmlText(Producent()));
    x += QStringLiteral("  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>");
    return x.toUtf8();
}

QByteArray DoplnInfoPdf(const QByteArray& aPdf, const tVlastnostiPdf& v) {
    auto chyba = [] { return tChyba(QStringLiteral("Vytvořený soubor PDF nemá čitelný závěr (trailer).")); };

    // The last occurrences are taken, so in a file that already has updates the newest trailer is
    // the one read.
    const qsizetype trailer = aPdf.lastIndexOf("trailer");
    const qsizetype startxref = aPdf.lastIndexOf("startxref");
    if (trailer < 0 || startxref < trailer)
        throw chyba();
    const QString zaver = QString::fromLatin1(aPdf.mid(trailer, startxref - trailer));
    const QString konec = QString::fromLatin1(aPdf.mid(startxref));

    auto cislo = [&](const QString& aText, const QString& aVzor) -> std::optional<QRegularExpressionMatch> {
        QRegularExpressionMatch m = QRegularExpression(aVzor).match(aText);
        if (!m.hasMatch())
            return std::nullopt;
        return m;
    };
    auto size = cislo(zaver, QStringLiteral("/Size\\s+(\\d+)"));
    auto root = cislo(zaver, QStringLiteral("/Root\\s+(\\d+)\\s+(\\d+)\\s+R"));
    // The slice always begins with "startxref", so the anchored pattern reads the offset right
    // after it; that offset becomes /Prev of the new trailer.
    auto prev = cislo(konec, QStringLiteral("^startxref\\s+(\\d+)"));
    if (!size || !root || !prev)
        throw chyba();
    int velikost = size->captured(1).toInt();
    int infoCislo = velikost, infoGen = 0;
    // An existing /Info reference is reused, so the new dictionary replaces that object; otherwise
    // the dictionary takes the next free number, the old /Size, and Size grows by one. E.g. /Size
    // 12 without /Info gives object 12 0 and /Size 13.
    if (auto info = cislo(zaver, QStringLiteral("/Info\\s+(\\d+)\\s+(\\d+)\\s+R"))) {
        infoCislo = info->captured(1).toInt();
        infoGen = info->captured(2).toInt();
    } else {
        ++velikost;
    }

    QByteArray pdf = aPdf;
    // Byte 7 is the minor version digit of "%PDF-1.6", so only that one character changes.
    if (pdf.startsWith("%PDF-1.6"))
        pdf[7] = '7';
    // The appended object has to start on a line of its own, and its offset posInfo is taken after
    // this newline.
    if (!pdf.endsWith('\n'))
        pdf += '\n';

    const qsizetype posInfo = pdf.size();
    QByteArray info = QByteArray::number(infoCislo) + ' ' + QByteArray::number(infoGen) + " obj\n<<\n";
    auto pridej = [&](const char* aKlic, const QString& aHodnota) {
        if (!aHodnota.isEmpty())
            info += QByteArray("/") + aKlic + ' ' + TextPdf(aHodnota) + '\n';
    };
    pridej("Title", v.fNazev);
    pridej("Author", v.fAutor);
    pridej("Subject", v.fPredmet);
    pridej("Creator", v.fTvurce);
    pridej("Producer", Producent());
    if (v.fVytvoreno.isValid())
        info += "/CreationDate " + DatumPdf(v.fVytvoreno) + '\n';
    info += ">>\nendobj\n";
    pdf += info;

    const qsizetype posXref = pdf.size();
    // A subsection of one entry starting at the info object's number; the entry is 20 bytes: a
    // 10-digit offset, a space, a 5-digit generation, then " n " and a newline.
    pdf += "xref\n" + QByteArray::number(infoCislo) + " 1\n";
    pdf += QByteArray::number(posInfo).rightJustified(10, '0') + ' ' +
           QByteArray::number(infoGen).rightJustified(5, '0') + " n \n";
    // The new trailer repeats the root reference and links the earlier cross-reference section
    // through /Prev, so every other object is still found there.
    pdf += "trailer\n<<\n/Size " + QByteArray::number(velikost) + "\n/Root " + root->captured(1).toLatin1() +
           ' ' + root->captured(2).toLatin1() + " R\n/Info " + QByteArray::number(infoCislo) + ' ' +
           QByteArray::number(infoGen) + " R\n/Prev " + prev->captured(1).toLatin1() + "\n>>\n";
    // startxref points at the new section, so a reader starts from the update and follows /Prev
    // back.
    pdf += "startxref\n" + QByteArray::number(posXref) + "\n%%EOF\n";
    return pdf;
}
