#include "printing/TiskReportu.h"

#include "core/Chyba.h"
#include "printing/VykresleniReportu.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

void Vytiskni(const tDokumentReportu& aDokument, QPrinter& aTiskarna) {
    aTiskarna.setFullPage(true);
    aTiskarna.setPageSize(VelikostStranky(aDokument));
    aTiskarna.setPageOrientation(QPageLayout::Portrait);
    if (aTiskarna.docName().isEmpty())
        aTiskarna.setDocName(aDokument.fNazev);

    const int pocet = static_cast<int>(aDokument.fStranky.size());
    int od = 1, po = pocet;
    if (aTiskarna.printRange() == QPrinter::PageRange && aTiskarna.fromPage() > 0) {
        od = std::max(1, aTiskarna.fromPage());
        po = std::min(pocet, aTiskarna.toPage() > 0 ? aTiskarna.toPage() : pocet);
    }
    QPainter p;
    if (!p.begin(&aTiskarna))
        throw tChyba(QStringLiteral("Tisk nelze zahájit na tiskárně %1.").arg(aTiskarna.printerName()));
    // With the full page the device origin is the paper corner.
    const QRectF papir = aTiskarna.paperRect(QPrinter::DevicePixel);
    for (int i = od; i <= po; ++i) {
        if (i > od)
            aTiskarna.newPage();
        NastavMilimetry(p, aTiskarna.logicalDpiX(), aTiskarna.logicalDpiY(), -papir.topLeft());
        VykresliStranku(p, aDokument.fStranky[static_cast<size_t>(i - 1)]);
    }
    p.end();
}
