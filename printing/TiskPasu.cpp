/*
 * Prints the passports of a list of orders, leaving the batch loop to ZpracujPasyObjednavek and
 * giving it the per-order step: name the print job after the order id, lay out and print that
 * order's report, then log where it went.
 */
#include "printing/TiskPasu.h"

#include "printing/TiskReportu.h"

#include <QPrinter>

tVysledekDavkyPasu VytiskniPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                          const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                          QPrinter& aTiskarna, const tProtokolProc& aProtokol,
                                          const tPrubehDavkyPasu& aPrubeh) {
    // Every job takes its order's pages whole.
    aTiskarna.setPrintRange(QPrinter::AllPages);
    return ZpracujPasyObjednavek(
        aObjednavky, aSeznam, aPodklady, aVolby, tDruhDavkyPasu::Tisk,
        [&](const tReportObjednavky& aReport, const IObjednavka& aObjednavka) {
            const int id = aObjednavka.DejIdObjednavky();
            // Set before Vytiskni, which fills the document name only when it is empty, so each
            // job keeps its own order's name.
            aTiskarna.setDocName(QStringLiteral("Pasy k objednávce %1").arg(id));
            Vytiskni(aReport.Report().Priprav(), aTiskarna);
            if (aProtokol) {
                // NativeFormat means a real printer queue; any other format writes to the
                // printer's output file.
                const QString kam = aTiskarna.outputFormat() == QPrinter::NativeFormat
                                        ? QStringLiteral("na tiskárnu %1").arg(aTiskarna.printerName())
                                        : QStringLiteral("do souboru %1").arg(aTiskarna.outputFileName());
                aProtokol(QStringLiteral("Pasy k objednávce %1 odeslány %2.").arg(id).arg(kam));
            }
            return QString();
        },
        aProtokol, aPrubeh);
}
