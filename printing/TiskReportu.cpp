#include "printing/TiskReportu.h"

#include "core/Chyba.h"
#include "printing/VykresleniReportu.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>

#ifdef FYTO_CUPS
#include <cups/cups.h>
#endif

namespace {

#ifdef FYTO_CUPS
// Qt's CUPS print engine takes extra job options as name/value pairs under this key; its own
// print dialog fills it the same way (pages per sheet, page set, the printer's options).
const auto kVolbyCups = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A driver's "fit to page" would shrink the A4 page to the printable area of the paper, and a
// queue may default to several pages per sheet: the labels must come out at their own size.
void NastavVolbyCups(QPrinter& aTiskarna) {
    QPrintEngine* engine = aTiskarna.printEngine();
    if (!engine || aTiskarna.outputFormat() != QPrinter::NativeFormat)
        return;
    const QStringList stare = engine->property(kVolbyCups).toStringList();
    QStringList volby;
    bool pocetNaList = false;
    for (qsizetype i = 0; i + 1 < stare.size(); i += 2) {
        const QString& nazev = stare[i];
        if (nazev == QLatin1String("print-scaling") || nazev == QLatin1String("fit-to-page") ||
            nazev == QLatin1String("scaling") || nazev == QLatin1String("media") ||
            nazev == QLatin1String("PageSize") || nazev == QLatin1String("PageRegion"))
            continue;
        pocetNaList = pocetNaList || nazev == QLatin1String("number-up");
        volby << nazev << stare[i + 1];
    }
    volby << QStringLiteral("print-scaling") << QStringLiteral("none") << QStringLiteral("fit-to-page")
          << QStringLiteral("false");
    // Pages per sheet chosen in the print dialog stay the user's choice; a queue's default does not.
    if (!pocetNaList)
        volby << QStringLiteral("number-up") << QStringLiteral("1");
    engine->setProperty(kVolbyCups, volby);
}

// Qt hands the finished job to CUPS without looking at the answer; a queue that is stopped,
// refuses jobs or is gone leaves its error in the thread's last status.
void OverPrijetiCups(const QPrinter& aTiskarna) {
    if (aTiskarna.outputFormat() != QPrinter::NativeFormat)
        return;
    if (cupsLastError() >= IPP_STATUS_REDIRECTION_OTHER_SITE)
        throw tChyba(QStringLiteral("Tiskárna %1 tiskovou úlohu nepřijala: %2")
                         .arg(aTiskarna.printerName(), QString::fromUtf8(cupsLastErrorString())));
}
#endif

} // namespace

void Vytiskni(const tDokumentReportu& aDokument, QPrinter& aTiskarna) {
    aTiskarna.setFullPage(true);
    aTiskarna.setPageSize(VelikostStranky(aDokument));
    aTiskarna.setPageOrientation(QPageLayout::Portrait);
    if (aTiskarna.docName().isEmpty())
        aTiskarna.setDocName(aDokument.fNazev);
#ifdef FYTO_CUPS
    NastavVolbyCups(aTiskarna);
#endif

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
#ifdef FYTO_CUPS
    OverPrijetiCups(aTiskarna);
#endif
}

QStringList DejTiskarny() {
    return QPrinterInfo::availablePrinterNames();
}

QString DejVychoziTiskarnu() {
    return QPrinterInfo::defaultPrinterName();
}

void NastavTiskarnu(QPrinter& aTiskarna, const QString& aNazev) {
    const QString nazev = aNazev.isEmpty() ? DejVychoziTiskarnu() : aNazev;
    if (nazev.isEmpty())
        throw tChyba(QStringLiteral("V systému není nastavena výchozí tiskárna."));
    if (QPrinterInfo::printerInfo(nazev).isNull())
        throw tChyba(QStringLiteral("Tiskárna „%1“ neexistuje.").arg(nazev));
    aTiskarna.setOutputFormat(QPrinter::NativeFormat);
    aTiskarna.setPrinterName(nazev);
    if (aTiskarna.outputFormat() != QPrinter::NativeFormat || aTiskarna.printerName() != nazev)
        throw tChyba(QStringLiteral("Tiskárnu „%1“ nelze použít.").arg(nazev));
}
