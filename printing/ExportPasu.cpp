/*
 * Turns one order's passport report into a PDF in the archive folder and builds the report and
 * check shared by single and batch output. CestaPdfPasu places each order's file under a year
 * folder. UlozPdfPasu creates the folders and saves atomically. tReportObjednavky assembles the
 * passports into a caller-supplied buffer, fills the report and its dataset, and runs the passport
 * check on the same passports.
 */
#include "printing/ExportPasu.h"

#include "config/ConfigUtil.h"
#include "core/Chyba.h"
#include "core/Hodiny.h"
#include "core/Soubory.h"
#include "passport/PasyUtil.h"
#include "printing/ReportPasu.h"
#include "printing/VykresleniReportu.h"

#include <QDir>
#include <QFileInfo>

QString CestaPdfPasu(const QString& aArchivPasuDir, int aObjednavkaId, tDateTime aVytvoreni) {
    // An order without a creation date, where Dny() is 0 or less, files under the current year.
    const int rok = aVytvoreni.Dny() > 0 ? aVytvoreni.Datum().year() : Hodiny::Ted().date().year();
    QString slozka = aArchivPasuDir;
    // A separator is added only to a non-empty folder that lacks one. An empty folder gives the
    // relative "<year>/obj-42.pdf" for order 42.
    if (!slozka.isEmpty() && !slozka.endsWith('/') && !slozka.endsWith(QDir::separator()))
        slozka += '/';
    return slozka + QString::number(rok) + '/' + QStringLiteral("obj-") + QString::number(aObjednavkaId) +
           QStringLiteral(".pdf");
}

tVlastnostiPdf VlastnostiPdfPasu(int aObjednavkaId, const QString& aFirmaJmeno) {
    tVlastnostiPdf v;
    v.fNazev = tReportPasu::Nazev();
    v.fAutor = aFirmaJmeno;
    v.fPredmet = QStringLiteral("Pasy k objednávce ") + QString::number(aObjednavkaId);
    v.fTvurce = QStringLiteral("Fytolist");
    return v;
}

void UlozPdfPasu(const QByteArray& aPdf, const QString& aCesta, const tProtokolProc& aProtokol) {
    const QString slozka = QFileInfo(aCesta).absolutePath();
    // Missing year folders are created on demand; failure stops the export before any file is
    // touched.
    if (!QDir().mkpath(slozka))
        throw tChyba(QStringLiteral("Složku %1 nelze vytvořit.").arg(QDir::toNativeSeparators(slozka)));
    UlozSouborAtomicky(aCesta, aPdf);
    // The protocol line is written only after the atomic save returned.
    if (aProtokol)
        aProtokol(QStringLiteral("Export souboru %1 dokončen.").arg(QDir::toNativeSeparators(aCesta)));
}

QString ExportujPasyDoArchivu(const tReportPasu& aReport, const IObjednavka& aObjednavka,
                              const tConfig& aConfig, const tProtokolProc& aProtokol) {
    const int id = aObjednavka.DejIdObjednavky();
    // The PDF is built in memory before the path is chosen, so a drawing failure leaves the
    // archive untouched.
    const QByteArray pdf = VytvorPdf(aReport.Priprav(), VlastnostiPdfPasu(id, aConfig.FirmaJmeno));
    const QString cesta = CestaPdfPasu(aConfig.ArchivPasuDir, id, aObjednavka.DejDatumACasVytvoreni());
    UlozPdfPasu(pdf, cesta, aProtokol);
    return cesta;
}

tReportObjednavky::tReportObjednavky(const IObjednavka& aObjednavka, const tPodkladyPasu& aPodklady,
                                     tPasyPolozky& aPasy) {
    // The settings are derived once, so building and checking the passports both use the same
    // settings.
    const tNastaveniPasu nastaveni = tNastaveniPasu::Z(aPodklady.fConfig);
    aPasy.SestavPasy(aObjednavka, aPodklady.fProdukty, aPodklady.fVlastnosti, aPodklady.fKategorie,
                     nastaveni);
    NastavPromenneObjednavky(fReport, aObjednavka, aPodklady.fConfig);
    fDataset.NastavRadky(RadkyPasu(aPasy, aPodklady.fConfig.FirmaRegCislo));
    // The report points at this object's own dataset, so it is valid only while this object lives.
    fReport.NastavDataset(&fDataset);
    fKontrola = ZkontrolujPasy(aObjednavka, aPasy, aPodklady.fProdukty, aPodklady.fVlastnosti,
                               aPodklady.fKategorie, nastaveni, aPodklady.fConfig.FirmaRegCislo);
}

// The check alone, with a local passport buffer and no report or PDF, for callers that only need
// the findings.
tKontrolaPasu ZkontrolujPasyObjednavky(const IObjednavka& aObjednavka, const tPodkladyPasu& aPodklady) {
    const tNastaveniPasu nastaveni = tNastaveniPasu::Z(aPodklady.fConfig);
    tPasyPolozky pasy;
    pasy.SestavPasy(aObjednavka, aPodklady.fProdukty, aPodklady.fVlastnosti, aPodklady.fKategorie, nastaveni);
    return ZkontrolujPasy(aObjednavka, pasy, aPodklady.fProdukty, aPodklady.fVlastnosti, aPodklady.fKategorie,
                          nastaveni, aPodklady.fConfig.FirmaRegCislo);
}

QString ExportujPasyObjednavky(const IObjednavka& aObjednavka, const tPodkladyPasu& aPodklady,
                               tPasyPolozky& aPasy, const tProtokolProc& aProtokol) {
    const tReportObjednavky report(aObjednavka, aPodklady, aPasy);
    return ExportujPasyDoArchivu(report.Report(), aObjednavka, aPodklady.fConfig, aProtokol);
}
