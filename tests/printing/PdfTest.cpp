// Real PDF files read back with poppler's tools: texts where the layout put them,
// document information, fonts, pictures; the archive export.
#include "PasyTestUtil.h"
#include "PdfSlova.h"

#include "config/ConfigUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "passport/PasyUtil.h"
#include "printing/ExportPasu.h"
#include "printing/TiskReportu.h"
#include "printing/VlajkaEU.h"
#include "printing/VykresleniReportu.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Some of everything: ordinary and protected-zone groups, cut and wrapped values, a page break.
std::vector<tRadekPasu> RuzneRadky() {
    // Three named rows, one of them with Erwinia amylovora, then 205 Thuja rows with Xylella
    // fastidiosa: 208 rows in all, which the first test expects to fill exactly two pages.
    std::vector<tRadekPasu> r{
        VytvorRadekPasu("Acer palmatum 'Atropurpureum'", "2024/15", "CZ", "", "CZ-2025-00917"),
        VytvorRadekPasu("Fagus sylvatica 'Purpurea' s velmi dlouhým názvem odrůdy", "2024 0815 4711",
                        "Nizozemsko", "", "CZ-2025-00917"),
        VytvorRadekPasu("Malus domestica", "L-1", "CZ-12345678", "Erwinia amylovora", "CZ-2025-00917"),
    };
    for (int i = 0; i < 205; ++i)
        r.push_back(VytvorRadekPasu(QStringLiteral("Thuja occidentalis %1").arg(i), "T-1", "PL",
                                    "Xylella fastidiosa", "CZ-2025-00917"));
    return r;
}

// Writes the bytes into the test folder and returns the full path for poppler's tools.
QString UlozPdf(const tTestDir& aDir, const QString& aJmeno, const QByteArray& aPdf) {
    aDir.Zapis(aJmeno, aPdf);
    return aDir.Soubor(aJmeno);
}

} // namespace

TEST(ReportPdf, TextsStandWhereTheLayoutPutThem) {
    tTestDir dir;
    UlozVlajkyEU(dir.Cesta());
    tTestReport t(RuzneRadky(), dir.Soubor("PasyVlajkaEU-BY.png"));
    const tDokumentReportu d = t.Priprav();
    // Two pages are needed for the page footers checked below.
    ASSERT_EQ(d.fStranky.size(), 2u);
    const QString soubor = UlozPdf(dir, "pasy.pdf", VytvorPdf(d, VlastnostiPdfPasu(10023, "Školka")));
    OverTextyNaMiste(d, soubor);

    // -f and -l limit the extraction to a single page, so each footer is looked for on its own
    // page.
    const QString strana1 = SpustNastroj("pdftotext", {"-f", "1", "-l", "1", "-layout", soubor, "-"});
    const QString strana2 = SpustNastroj("pdftotext", {"-f", "2", "-l", "2", "-layout", soubor, "-"});
    EXPECT_TRUE(strana1.contains("Strana 1/2"));
    EXPECT_TRUE(strana2.contains("Strana 2/2"));
    EXPECT_TRUE(strana1.contains("Rostlinolékařské pasy k objednávce číslo 2025-0117"));
    EXPECT_TRUE(strana1.contains("Rostlinolékařský pas - CHZ / Plant Passport - PZ"));
}

TEST(ReportPdf, GlyphsOfTheLayoutPrintAsTheirTexts) {
    tTestDir dir;
    UlozVlajkyEU(dir.Cesta());
    tTestReport t(RuzneRadky(), dir.Soubor("PasyVlajkaEU.png"));
    tDokumentReportu d = t.Priprav();
    tVlastnostiPdf vlastnosti = VlastnostiPdfPasu(10023, "Školka");
    // Both exports below use these properties, so they carry the same creation time.
    vlastnosti.fVytvoreno = QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);
    const QString zGlyfu = UlozPdf(dir, "glyfy.pdf", VytvorPdf(d, vlastnosti));
    // The second PDF is made from the same layout with the glyphs dropped, so every line is
    // painted from its text.
    for (tStrankaReportu& s : d.fStranky)
        for (tPrvekReportu& p : s.fPrvky)
            for (tRadekTextu& r : p.fRadky)
                r.fGlyfy.clear(); // painted as texts, shaped when painted
    const QString zTextu = UlozPdf(dir, "texty.pdf", VytvorPdf(d, vlastnosti));
    // Identical bounding-box output means the glyph runs extract as the same words at the same
    // places as the plain texts.
    EXPECT_EQ(SpustNastroj("pdftotext", {"-bbox", zGlyfu, "-"}),
              SpustNastroj("pdftotext", {"-bbox", zTextu, "-"}));
    // The two-page layout gives files ending in -1.png and -2.png.
    SpustNastroj("pdftoppm", {"-r", "150", "-png", zGlyfu, dir.Soubor("glyfy")});
    SpustNastroj("pdftoppm", {"-r", "150", "-png", zTextu, dir.Soubor("texty")});
    for (const char* strana : {"-1.png", "-2.png"}) {
        const QImage a(dir.Soubor("glyfy") + strana), b(dir.Soubor("texty") + strana);
        ASSERT_FALSE(a.isNull()) << strana;
        // The images are compared pixel for pixel, so any difference in shaping or placement
        // fails.
        EXPECT_TRUE(a == b) << strana;
    }
}

TEST(ReportPdf, PrinterOutputMatchesTheLayout) {
    tTestDir dir;
    tTestReport t(RuzneRadky());
    const tDokumentReportu d = t.Priprav();
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setOutputFormat(QPrinter::PdfFormat);
    tiskarna.setOutputFileName(dir.Soubor("tisk.pdf"));
    tiskarna.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter); // ignored: full page
    Vytiskni(d, tiskarna);
    // The words stand at their layout positions only if Vytiskni draws on the full page despite
    // the 15 mm margins set above.
    OverTextyNaMiste(d, dir.Soubor("tisk.pdf"));
    EXPECT_TRUE(
        SpustNastroj("pdfinfo", {dir.Soubor("tisk.pdf")}).contains("Title:           Rostlinolékařské pasy"));
}

TEST(ReportPdf, PrinterPageRange) {
    tTestDir dir;
    tTestReport t(RuzneRadky());
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setOutputFormat(QPrinter::PdfFormat);
    tiskarna.setOutputFileName(dir.Soubor("tisk.pdf"));
    // Pages 2 to 5 of a two-page report leave only page 2, so the file has one page, which carries
    // the second footer.
    tiskarna.setPrintRange(QPrinter::PageRange);
    tiskarna.setFromTo(2, 5);
    Vytiskni(t.Priprav(), tiskarna);
    // The newline keeps "Pages: 1" from also matching a count such as 12.
    EXPECT_TRUE(SpustNastroj("pdfinfo", {dir.Soubor("tisk.pdf")}).contains("Pages:           1\n"));
    EXPECT_TRUE(SpustNastroj("pdftotext", {dir.Soubor("tisk.pdf"), "-"}).contains("Strana 2/2"));
}

TEST(ReportPdf, DocumentInformationFontsAndPictures) {
    tTestDir dir;
    UlozVlajkyEU(dir.Cesta());
    // Four rows fit on one page. The author holds parentheses, a backslash, an apostrophe and
    // accented letters, which must reach both the PDF strings and the XMP metadata unchanged.
    tTestReport t(Radky(4), dir.Soubor("PasyVlajkaEU.png"));
    const QString autor = "Školka (U Lípy) \\ O'Neil";
    const QString soubor = UlozPdf(dir, "pasy.pdf", VytvorPdf(t.Priprav(), VlastnostiPdfPasu(10023, autor)));

    const QString info = SpustNastroj("pdfinfo", {soubor});
    const QStringList radky{"Title:           Rostlinolékařské pasy k objednávce",
                            "Author:          " + autor,
                            "Subject:         Pasy k objednávce 10023",
                            "Creator:         Fytolist",
                            "PDF version:     1.7",
                            "Pages:           1",
                            "Page size:       595 x 842 pts (A4)"};
    // Each expected line ends with a newline, so a value can't match as the start of a longer one.
    for (const QString& radek : radky)
        EXPECT_TRUE(info.contains(radek + '\n')) << radek.toStdString() << "\n" << info.toStdString();
    const QString xmp = SpustNastroj("pdfinfo", {"-meta", soubor});
    // XMP may write the apostrophe as the entity &#39; or as is; both forms are accepted.
    EXPECT_TRUE(xmp.contains("<rdf:li>Školka (U Lípy) \\ O&#39;Neil</rdf:li>") ||
                xmp.contains("<rdf:li>Školka (U Lípy) \\ O'Neil</rdf:li>"))
        << xmp.toStdString();
    EXPECT_TRUE(xmp.contains("Pasy k objednávce 10023"));

    const QString fonty = SpustNastroj("pdffonts", {soubor});
    // The regular and bold fonts must be embedded ('yes') as CID TrueType with Identity-H
    // encoding. Either Liberation Sans or an Arial font is accepted.
    EXPECT_TRUE(fonty.contains(QRegularExpression("LiberationSans +CID TrueType +Identity-H +yes")) ||
                fonty.contains(QRegularExpression("Arial\\S* +CID TrueType +Identity-H +yes")))
        << fonty.toStdString();
    EXPECT_TRUE(fonty.contains(
        QRegularExpression("(LiberationSans|Arial)\\S*Bold\\S* +CID TrueType +Identity-H +yes")))
        << fonty.toStdString();

    // The flag is stored once, losslessly (not as JPEG), for all three labels.
    const QStringList obrazky =
        SpustNastroj("pdfimages", {"-list", soubor}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(obrazky.size(), 3);
    for (const QString& o : obrazky) {
        const QStringList sloupce = o.simplified().split(' ');
        // Columns 3 and 4 are the width and height in pixels, column 8 is the encoding and column
        // 10 is the object number.
        EXPECT_EQ(sloupce.mid(3, 2), (QStringList{"540", "360"}));
        EXPECT_EQ(sloupce.value(8), "image"); // Flate, where a JPEG would read "jpeg"
        // Every image drawn points at the same object as the first, so the picture is stored once.
        EXPECT_EQ(sloupce.value(10), obrazky[0].simplified().split(' ').value(10)); // one object
    }
}

TEST(PdfArchiv, PathByYearOfTheOrder) {
    // The fixed clock makes the fallback year below a known 2031.
    Hodiny::NastavZdroj([] { return QDateTime(QDate(2031, 6, 1), QTime(8, 0)); });
    const tDateTime v2024 = tDateTime::FromDateTime(QDate(2024, 12, 31), QTime(23, 59));
    // The year comes from the order's date, so 23:59 on the last day of 2024 still files under
    // 2024. The folder's trailing slash is optional.
    EXPECT_EQ(CestaPdfPasu("/a/Pasy/", 10023, v2024), "/a/Pasy/2024/obj-10023.pdf");
    EXPECT_EQ(CestaPdfPasu("/a/Pasy", 7, v2024), "/a/Pasy/2024/obj-7.pdf");
    // A default-made date and tDateTime(-5) both fall back to the clock's year.
    EXPECT_EQ(CestaPdfPasu("/a/Pasy/", 7, tDateTime()), "/a/Pasy/2031/obj-7.pdf");
    EXPECT_EQ(CestaPdfPasu("/a/Pasy/", 7, tDateTime(-5)), "/a/Pasy/2031/obj-7.pdf");
    // Resets the clock source for later tests. The EXPECTs above don't stop the test, so this runs
    // even when one of them fails.
    Hodiny::NastavZdroj({});
}

TEST(PdfArchiv, ExportWritesReplacesAndLogs) {
    tTestDir dir;
    tConfig config(dir.Cesta());
    config.ArchivPasuDir = dir.Cesta() + "Data/Pasy/";
    config.FirmaJmeno = "Školka";
    tStubObjednavka o;
    o.fId = 10023;
    o.fVytvoreno = tDateTime::FromDate(QDate(2024, 3, 15));
    tTestReport t(Radky(2));
    QStringList protokol;
    // Collects each log line the export writes.
    auto zapis = [&](const QString& aText) { protokol << aText; };

    const QString cesta = ExportujPasyDoArchivu(t.fReport, o, config, zapis);
    EXPECT_EQ(cesta, dir.Cesta() + "Data/Pasy/2024/obj-10023.pdf");
    EXPECT_EQ(protokol, QStringList{"Export souboru " + QDir::toNativeSeparators(cesta) + " dokončen."});
    EXPECT_TRUE(SpustNastroj("pdftotext", {cesta, "-"}).contains("Rostlina 2"));
    EXPECT_TRUE(SpustNastroj("pdfinfo", {cesta}).contains("Subject:         Pasy k objednávce 10023\n"));

    // Again with other rows: the file is replaced, nothing else is left in the folder.
    t.fDataset.NastavRadky({Radek("Ginkgo biloba")});
    // A second export of the same order writes to the same path, over the first file.
    ExportujPasyDoArchivu(t.fReport, o, config, zapis);
    EXPECT_EQ(protokol.size(), 2);
    const QString text = SpustNastroj("pdftotext", {cesta, "-"});
    EXPECT_TRUE(text.contains("Ginkgo biloba"));
    EXPECT_FALSE(text.contains("Rostlina 2"));
    // Hidden files are listed too, so a temporary file left next to the target would fail this
    // check.
    EXPECT_EQ(QDir(dir.Cesta() + "Data/Pasy/2024").entryList(QDir::Files | QDir::Hidden),
              QStringList{"obj-10023.pdf"});
}

TEST(PdfArchiv, FailureThrowsAndLogsNothing) {
    tTestDir dir;
    // A plain file stands where the archive expects a folder, so no folder below it can be
    // created.
    dir.Zapis("soubor", "neni slozka");
    tConfig config(dir.Cesta());
    config.ArchivPasuDir = dir.Soubor("soubor") + "/Pasy/";
    tStubObjednavka o;
    o.fId = 10023;
    o.fVytvoreno = tDateTime::FromDate(QDate(2024, 3, 15));
    tTestReport t(Radky(1));
    QStringList protokol;
    EXPECT_THROW(ExportujPasyDoArchivu(t.fReport, o, config, [&](const QString& s) { protokol << s; }),
                 tChyba);
    // The log gets a line only when an export succeeds.
    EXPECT_TRUE(protokol.isEmpty());
}

TEST(PdfArchiv, TargetThatCannotBeReplacedIsLeftAlone) {
    tTestDir dir;
    tConfig config(dir.Cesta());
    config.ArchivPasuDir = dir.Cesta() + "Pasy/";
    tStubObjednavka o;
    o.fId = 10023;
    o.fVytvoreno = tDateTime::FromDate(QDate(2024, 3, 15));
    tTestReport t(Radky(1));
    QStringList protokol;
    // A folder in the way of the file: the write fails, the folder and its content stay, no temp file
    // remains.
    dir.Zapis("Pasy/2024/obj-10023.pdf/poznamka.txt", "zustava");
    EXPECT_THROW(ExportujPasyDoArchivu(t.fReport, o, config, [&](const QString& s) { protokol << s; }),
                 tChyba);
    EXPECT_TRUE(protokol.isEmpty());
    // Unchanged content shows that the export did not remove the folder standing in its way.
    EXPECT_EQ(dir.Precti("Pasy/2024/obj-10023.pdf/poznamka.txt"), "zustava");
    // The folder is the only entry in 2024, so no temporary file stayed behind after the failed
    // write.
    EXPECT_EQ(
        QDir(dir.Cesta() + "Pasy/2024").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{"obj-10023.pdf"});
}

TEST(PdfArchiv, OrderToArchiveEndToEnd) {
    // An order of the stub shop through the passport list, the dataset and the variables into the archive.
    tTestDir dir;
    tConfig config(dir.Cesta());
    config.ArchivPasuDir = dir.Cesta() + "Data/Pasy/";
    config.FirmaJmeno = "Školka Pod Lipou";
    config.FirmaRegCislo = "CZ-2025-00917";
    config.StdZemePuvodu = "CZ";
    config.StdKodVysledovatelnosti = "2025/1";
    tStubProdukty produkty;
    NaplnUkazkoveProdukty(produkty);
    tStubObjednavky objednavky;
    NaplnUkazkoveObjednavky(objednavky);
    tProduktyVlastnosti vlastnosti;
    // Product 104 is given the code CZ-555 and the organism Erwinia amylovora; both are expected
    // in the PDF text.
    vlastnosti.ZapisVlastnosti("104", "CZ-555", "", "Erwinia amylovora", tProduktPas::ppAno);
    tKategorie kategorie;
    kategorie.Pridej("Zahradní potřeby|Hnojiva");

    // The path below files order 5 under 2025, and its heading shows the number 2025005 rather
    // than the id 5.
    const IObjednavka& o = *objednavky.DejObjednavkaIface(5);
    tPasyPolozky polozky;
    QStringList protokol;
    // The braces gather the sources the export reads: products, their passport properties,
    // categories and configuration.
    const QString cesta = ExportujPasyObjednavky(o, {produkty, vlastnosti, kategorie, config}, polozky,
                                                 [&](const QString& s) { protokol << s; });

    EXPECT_EQ(cesta, dir.Cesta() + "Data/Pasy/2025/obj-5.pdf");
    EXPECT_EQ(protokol.size(), 1);
    EXPECT_EQ(polozky.Pocet(), 2) << "the passport list stays filled for the caller";
    // simplified() folds the column padding of -layout into single spaces, so expectations of
    // several words match across gaps.
    const QString text = SpustNastroj("pdftotext", {"-layout", cesta, "-"}).simplified();
    for (const char* ocekavany :
         {"Rostlinolékařské pasy k objednávce číslo 2025005", "Zahrady Černý s.r.o., Petr Černý",
          "Registrační číslo: CZ-2025-00917", "Rostlinolékařský pas / Plant Passport",
          "Lavandula angustifolia", "Rostlinolékařský pas - CHZ / Plant Passport - PZ", "Erwinia amylovora",
          "Malus domestica 'Idared'", "CZ-555", "Strana 1/1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(ocekavany))) << ocekavany << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Hnojivo"));
}
