#pragma once

// Outputs of the passport report that need no window: the PDF archive.

#include "core/DatumCas.h"
#include "passport/KontrolaPasu.h"
#include "printing/PasyDataset.h"
#include "printing/PdfInfo.h"
#include "printing/ReportPasu.h"
#include "shop/UNI.h"

#include <QByteArray>
#include <QString>

class tKategorie;
class tPasyPolozky;
class tProduktyVlastnosti;

// The archive file of an order's passports: <aArchivPasuDir><year>/obj-<id>.pdf, the year being
// that of the order's creation, or of the current date when the creation time is unknown (0 or less).
QString CestaPdfPasu(const QString& aArchivPasuDir, int aObjednavkaId, tDateTime aVytvoreni);

// Document information of an order's passport PDF: the report's name as the title, the user's
// company as the author, "Pasy k objednávce <id>" as the subject, the product as the creator.
tVlastnostiPdf VlastnostiPdfPasu(int aObjednavkaId, const QString& aFirmaJmeno);

// Writes the file, creating missing folders and replacing an old file only once the new one is
// complete, then logs "Export souboru <path> dokončen.". Throws tChyba (nothing logged) on failure.
void UlozPdfPasu(const QByteArray& aPdf, const QString& aCesta, const tProtokolProc& aProtokol);

// The whole archive export of an order whose report variables and rows are already set:
// lays the report out afresh, makes the PDF and files it. Returns the file's path.
QString ExportujPasyDoArchivu(const tReportPasu& aReport, const IObjednavka& aObjednavka,
                              const tConfig& aConfig, const tProtokolProc& aProtokol);

// What the passports of an order are made from: the catalogue, the stored properties,
// the categories without passports and the settings (all views).
struct tPodkladyPasu {
    IProdukty& fProdukty;
    const tProduktyVlastnosti& fVlastnosti;
    const tKategorie& fKategorie;
    const tConfig& fConfig;
};

// The passport report of one order, ready for any output: the passport list built into aPasy
// (which must outlive this object), the report variables set and the rows fed to the report.
class tReportObjednavky {
public:
    tReportObjednavky(const IObjednavka& aObjednavka, const tPodkladyPasu& aPodklady, tPasyPolozky& aPasy);
    tReportObjednavky(const tReportObjednavky&) = delete;
    tReportObjednavky& operator=(const tReportObjednavky&) = delete;

    const tReportPasu& Report() const { return fReport; }
    int PocetPasu() const { return fDataset.PocetRadku(); }
    // The check of exactly these passports.
    const tKontrolaPasu& Kontrola() const { return fKontrola; }

private:
    tPasyDataset fDataset;
    tReportPasu fReport;
    tKontrolaPasu fKontrola;
};

// The passport check of an order, on the passport list its print would have.
tKontrolaPasu ZkontrolujPasyObjednavky(const IObjednavka& aObjednavka, const tPodkladyPasu& aPodklady);

// The archive export of one order from the start: passport list, report, PDF, file.
// Returns the file's path; throws tChyba (nothing logged) when the file cannot be written.
QString ExportujPasyObjednavky(const IObjednavka& aObjednavka, const tPodkladyPasu& aPodklady,
                               tPasyPolozky& aPasy, const tProtokolProc& aProtokol);
