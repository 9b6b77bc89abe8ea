// Real PDF files read back with poppler's tools: texts where the layout put them,
// document information, fonts, pictures; the archive export.
#include "PasyTestUtil.h"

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

constexpr double kMmNaBod = 25.4 / 72.0;

QString Spust(const QString& aProgram, const QStringList& aArgumenty) {
    QProcess p;
    p.start(aProgram, aArgumenty);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << aProgram.toStdString() << " failed: " << p.readAllStandardError().toStdString()
                      << " (poppler-utils is installed by scripts/install-deps)";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct tSlovo {
    QString fText;
    double fX, fY;          // top left, millimetres
    bool fOriznute = false; // the last word of a line cut at its box edge
};

// Words of each page as pdftotext -bbox reports them.
std::vector<std::vector<tSlovo>> SlovaPdf(const QString& aSoubor) {
    std::vector<std::vector<tSlovo>> stranky;
    QXmlStreamReader xml(Spust("pdftotext", {"-bbox", aSoubor, "-"}));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page"))
            stranky.emplace_back();
        else if (xml.name() == QLatin1String("word")) {
            const auto a = xml.attributes();
            const double x = a.value("xMin").toDouble() * kMmNaBod, y = a.value("yMin").toDouble() * kMmNaBod;
            stranky.back().push_back({xml.readElementText(), x, y});
        }
    }
    return stranky;
}

// Words of each page as the layout placed them: the top left of each word's box.
std::vector<std::vector<tSlovo>> SlovaRozvrzeni(const tDokumentReportu& aDokument) {
    std::vector<std::vector<tSlovo>> stranky;
    for (const tStrankaReportu& s : aDokument.fStranky) {
        stranky.emplace_back();
        for (const tPrvekReportu& p : s.fPrvky) {
            QFontMetricsF fm(FontReportu(p.fPismo));
            for (const tRadekTextu& r : p.fRadky) {
                const double y = r.fPocatek.y() - fm.ascent() * kMmNaJednotku;
                for (qsizetype i = 0; i < r.fText.size();) {
                    if (r.fText[i] == ' ') {
                        ++i;
                        continue;
                    }
                    qsizetype konec = r.fText.indexOf(' ', i);
                    if (konec < 0)
                        konec = r.fText.size();
                    const double x = r.fPocatek.x() + fm.horizontalAdvance(r.fText.left(i)) * kMmNaJednotku;
                    const bool orez =
                        konec == r.fText.size() && r.fPocatek.x() + r.fSirka > p.fRamecek.right();
                    stranky.back().push_back({r.fText.mid(i, konec - i), x, y, orez});
                    i = konec;
                }
            }
        }
    }
    return stranky;
}

// Every word of the layout is in the PDF within 0.5 mm of its place, and the PDF has no other text.
// The glyph cut at a box edge is whole in the PDF (clipped when painted), so text extraction may
// join it to the next box's word: such a joined word must start with the cut word, and its rest
// must be a word of the layout on the same line.
void OverTextyNaMiste(const tDokumentReportu& aDokument, const QString& aPdf) {
    auto pdf = SlovaPdf(aPdf);
    auto rozvrzeni = SlovaRozvrzeni(aDokument);
    ASSERT_EQ(pdf.size(), rozvrzeni.size());
    auto blizko = [](const tSlovo& a, const tSlovo& b) {
        return std::abs(a.fX - b.fX) <= 0.5 && std::abs(a.fY - b.fY) <= 0.5;
    };
    for (size_t s = 0; s < pdf.size(); ++s) {
        std::vector<tSlovo>& slova = pdf[s];
        std::vector<bool> pouzito(slova.size(), false);
        std::vector<tSlovo> zbytky; // rests of joined words: position unknown, line known
        for (const tSlovo& o : rozvrzeni[s]) {
            bool nalezeno = false;
            for (size_t i = 0; i < slova.size() && !nalezeno; ++i)
                if (!pouzito[i] && slova[i].fText == o.fText && blizko(slova[i], o))
                    pouzito[i] = nalezeno = true;
            for (size_t i = 0; i < slova.size() && !nalezeno && o.fOriznute; ++i)
                if (!pouzito[i] && slova[i].fText.startsWith(o.fText) && blizko(slova[i], o)) {
                    pouzito[i] = nalezeno = true;
                    zbytky.push_back({slova[i].fText.mid(o.fText.size()), 0, slova[i].fY});
                }
            for (auto z = zbytky.begin(); z != zbytky.end() && !nalezeno; ++z)
                if (z->fText == o.fText && std::abs(z->fY - o.fY) <= 0.5) {
                    zbytky.erase(z);
                    nalezeno = true;
                }
            EXPECT_TRUE(nalezeno) << "page " << s + 1 << ": '" << o.fText.toStdString() << "' at " << o.fX
                                  << ", " << o.fY << " mm";
        }
        for (size_t i = 0; i < slova.size(); ++i)
            EXPECT_TRUE(pouzito[i]) << "page " << s + 1 << ": unexpected '" << slova[i].fText.toStdString()
                                    << "' at " << slova[i].fX << ", " << slova[i].fY << " mm";
        for (const tSlovo& z : zbytky)
            ADD_FAILURE() << "page " << s + 1 << ": unexpected '" << z.fText.toStdString()
                          << "' joined to a cut word";
    }
}

// Some of everything: ordinary and protected-zone groups, cut and wrapped values, a page break.
std::vector<tRadekPasu> RuzneRadky() {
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
    ASSERT_EQ(d.fStranky.size(), 2u);
    const QString soubor = UlozPdf(dir, "pasy.pdf", VytvorPdf(d, VlastnostiPdfPasu(10023, "Školka")));
    OverTextyNaMiste(d, soubor);

    const QString strana1 = Spust("pdftotext", {"-f", "1", "-l", "1", "-layout", soubor, "-"});
    const QString strana2 = Spust("pdftotext", {"-f", "2", "-l", "2", "-layout", soubor, "-"});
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
    vlastnosti.fVytvoreno = QDateTime(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);
    const QString zGlyfu = UlozPdf(dir, "glyfy.pdf", VytvorPdf(d, vlastnosti));
    for (tStrankaReportu& s : d.fStranky)
        for (tPrvekReportu& p : s.fPrvky)
            for (tRadekTextu& r : p.fRadky)
                r.fGlyfy.clear(); // painted as texts, shaped when painted
    const QString zTextu = UlozPdf(dir, "texty.pdf", VytvorPdf(d, vlastnosti));
    EXPECT_EQ(Spust("pdftotext", {"-bbox", zGlyfu, "-"}), Spust("pdftotext", {"-bbox", zTextu, "-"}));
    Spust("pdftoppm", {"-r", "150", "-png", zGlyfu, dir.Soubor("glyfy")});
    Spust("pdftoppm", {"-r", "150", "-png", zTextu, dir.Soubor("texty")});
    for (const char* strana : {"-1.png", "-2.png"}) {
        const QImage a(dir.Soubor("glyfy") + strana), b(dir.Soubor("texty") + strana);
        ASSERT_FALSE(a.isNull()) << strana;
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
    OverTextyNaMiste(d, dir.Soubor("tisk.pdf"));
    EXPECT_TRUE(
        Spust("pdfinfo", {dir.Soubor("tisk.pdf")}).contains("Title:           Rostlinolékařské pasy"));
}

TEST(ReportPdf, PrinterPageRange) {
    tTestDir dir;
    tTestReport t(RuzneRadky());
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setOutputFormat(QPrinter::PdfFormat);
    tiskarna.setOutputFileName(dir.Soubor("tisk.pdf"));
    tiskarna.setPrintRange(QPrinter::PageRange);
    tiskarna.setFromTo(2, 5);
    Vytiskni(t.Priprav(), tiskarna);
    EXPECT_TRUE(Spust("pdfinfo", {dir.Soubor("tisk.pdf")}).contains("Pages:           1\n"));
    EXPECT_TRUE(Spust("pdftotext", {dir.Soubor("tisk.pdf"), "-"}).contains("Strana 2/2"));
}

TEST(ReportPdf, DocumentInformationFontsAndPictures) {
    tTestDir dir;
    UlozVlajkyEU(dir.Cesta());
    tTestReport t(Radky(4), dir.Soubor("PasyVlajkaEU.png"));
    const QString autor = "Školka (U Lípy) \\ O'Neil";
    const QString soubor = UlozPdf(dir, "pasy.pdf", VytvorPdf(t.Priprav(), VlastnostiPdfPasu(10023, autor)));

    const QString info = Spust("pdfinfo", {soubor});
    const QStringList radky{"Title:           Rostlinolékařské pasy k objednávce",
                            "Author:          " + autor,
                            "Subject:         Pasy k objednávce 10023",
                            "Creator:         Fytolist",
                            "PDF version:     1.7",
                            "Pages:           1",
                            "Page size:       595 x 842 pts (A4)"};
    for (const QString& radek : radky)
        EXPECT_TRUE(info.contains(radek + '\n')) << radek.toStdString() << "\n" << info.toStdString();
    const QString xmp = Spust("pdfinfo", {"-meta", soubor});
    EXPECT_TRUE(xmp.contains("<rdf:li>Školka (U Lípy) \\ O&#39;Neil</rdf:li>") ||
                xmp.contains("<rdf:li>Školka (U Lípy) \\ O'Neil</rdf:li>"))
        << xmp.toStdString();
    EXPECT_TRUE(xmp.contains("Pasy k objednávce 10023"));

    const QString fonty = Spust("pdffonts", {soubor});
    EXPECT_TRUE(fonty.contains(QRegularExpression("LiberationSans +CID TrueType +Identity-H +yes")) ||
                fonty.contains(QRegularExpression("Arial\\S* +CID TrueType +Identity-H +yes")))
        << fonty.toStdString();
    EXPECT_TRUE(fonty.contains(
        QRegularExpression("(LiberationSans|Arial)\\S*Bold\\S* +CID TrueType +Identity-H +yes")))
        << fonty.toStdString();

    // The flag is stored once, losslessly (not as JPEG), for all three labels.
    const QStringList obrazky = Spust("pdfimages", {"-list", soubor}).split('\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(obrazky.size(), 3);
    for (const QString& o : obrazky) {
        const QStringList sloupce = o.simplified().split(' ');
        EXPECT_EQ(sloupce.mid(3, 2), (QStringList{"540", "360"}));
        EXPECT_EQ(sloupce.value(8), "image"); // Flate, where a JPEG would read "jpeg"
        EXPECT_EQ(sloupce.value(10), obrazky[0].simplified().split(' ').value(10)); // one object
    }
}

TEST(PdfArchiv, PathByYearOfTheOrder) {
    Hodiny::NastavZdroj([] { return QDateTime(QDate(2031, 6, 1), QTime(8, 0)); });
    const tDateTime v2024 = tDateTime::FromDateTime(QDate(2024, 12, 31), QTime(23, 59));
    EXPECT_EQ(CestaPdfPasu("/a/Pasy/", 10023, v2024), "/a/Pasy/2024/obj-10023.pdf");
    EXPECT_EQ(CestaPdfPasu("/a/Pasy", 7, v2024), "/a/Pasy/2024/obj-7.pdf");
    EXPECT_EQ(CestaPdfPasu("/a/Pasy/", 7, tDateTime()), "/a/Pasy/2031/obj-7.pdf");
    EXPECT_EQ(CestaPdfPasu("/a/Pasy/", 7, tDateTime(-5)), "/a/Pasy/2031/obj-7.pdf");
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
    auto zapis = [&](const QString& aText) { protokol << aText; };

    const QString cesta = ExportujPasyDoArchivu(t.fReport, o, config, zapis);
    EXPECT_EQ(cesta, dir.Cesta() + "Data/Pasy/2024/obj-10023.pdf");
    EXPECT_EQ(protokol, QStringList{"Export souboru " + QDir::toNativeSeparators(cesta) + " dokončen."});
    EXPECT_TRUE(Spust("pdftotext", {cesta, "-"}).contains("Rostlina 2"));
    EXPECT_TRUE(Spust("pdfinfo", {cesta}).contains("Subject:         Pasy k objednávce 10023\n"));

    // Again with other rows: the file is replaced, nothing else is left in the folder.
    t.fDataset.NastavRadky({Radek("Ginkgo biloba")});
    ExportujPasyDoArchivu(t.fReport, o, config, zapis);
    EXPECT_EQ(protokol.size(), 2);
    const QString text = Spust("pdftotext", {cesta, "-"});
    EXPECT_TRUE(text.contains("Ginkgo biloba"));
    EXPECT_FALSE(text.contains("Rostlina 2"));
    EXPECT_EQ(QDir(dir.Cesta() + "Data/Pasy/2024").entryList(QDir::Files | QDir::Hidden),
              QStringList{"obj-10023.pdf"});
}

TEST(PdfArchiv, FailureThrowsAndLogsNothing) {
    tTestDir dir;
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
    EXPECT_EQ(dir.Precti("Pasy/2024/obj-10023.pdf/poznamka.txt"), "zustava");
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
    vlastnosti.ZapisVlastnosti("104", "CZ-555", "", "Erwinia amylovora", tProduktPas::ppAno);
    tKategorie kategorie;
    kategorie.Pridej("Zahradní potřeby|Hnojiva");

    const IObjednavka& o = *objednavky.DejObjednavkaIface(5);
    tPasyPolozky polozky;
    QStringList protokol;
    const QString cesta = ExportujPasyObjednavky(o, {produkty, vlastnosti, kategorie, config}, polozky,
                                                 [&](const QString& s) { protokol << s; });

    EXPECT_EQ(cesta, dir.Cesta() + "Data/Pasy/2025/obj-5.pdf");
    EXPECT_EQ(protokol.size(), 1);
    EXPECT_EQ(polozky.Pocet(), 2) << "the passport list stays filled for the caller";
    const QString text = Spust("pdftotext", {"-layout", cesta, "-"}).simplified();
    for (const char* ocekavany :
         {"Rostlinolékařské pasy k objednávce číslo 2025005", "Zahrady Černý s.r.o., Petr Černý",
          "Registrační číslo: CZ-2025-00917", "Rostlinolékařský pas / Plant Passport",
          "Lavandula angustifolia", "Rostlinolékařský pas - CHZ / Plant Passport - PZ", "Erwinia amylovora",
          "Malus domestica 'Idared'", "CZ-555", "Strana 1/1"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(ocekavany))) << ocekavany << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Hnojivo"));
}
