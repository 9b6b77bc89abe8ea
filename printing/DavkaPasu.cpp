/*
 * Runs one passport output per order over a list of orders, counting each outcome in
 * tVysledekDavkyPasu and writing protocol lines as it goes. ZpracujPasyObjednavek is the shared
 * loop: it skips orders by id, existence, deletion and lack of passports, builds a
 * tReportObjednavky, and hands it to the output callback. ExportujPasyObjednavek plugs in the
 * archive export as that callback. ShrnutiDavkyPasu turns the counters into the closing line.
 */
#include "printing/DavkaPasu.h"

#include "core/Chyba.h"
#include "passport/PasyUtil.h"

namespace {

// A run may have no protocol, so every line goes through here.
void Zapis(const tProtokolProc& aProtokol, const QString& aText) {
    if (aProtokol)
        aProtokol(aText);
}

} // namespace

tVysledekDavkyPasu ZpracujPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                         const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                         tDruhDavkyPasu aDruh, const tVystupDavkyPasu& aVystup,
                                         const tProtokolProc& aProtokol, const tPrubehDavkyPasu& aPrubeh) {
    const bool tisk = aDruh == tDruhDavkyPasu::Tisk;
    tVysledekDavkyPasu v;
    v.fDruh = aDruh;
    v.fCelkem = int(aObjednavky.size());
    // One passport buffer is reused across orders; each report rebuilds it for its own order.
    tPasyPolozky pasy;
    for (std::int32_t id : aObjednavky) {
        // The callback sees the count done before this order. For three orders it gets (0,3,a),
        // (1,3,b), (2,3,c), then (3,3,-1). A stop returns at once without that last call, and
        // fZpracovano counts only the orders before it.
        if (aPrubeh && !aPrubeh(v.fZpracovano, v.fCelkem, id)) {
            v.fPreruseno = true;
            return v;
        }
        ++v.fZpracovano;
        if (id <= 0) {
            ++v.fBezId;
            Zapis(aProtokol,
                  (tisk ? QStringLiteral("Objednávka s neplatným ID %1 se přeskakuje, pasy se netisknou.")
                        : QStringLiteral("Objednávka s neplatným ID %1 se přeskakuje, soubor nevznikl."))
                      .arg(id));
            // Skipped before the list is asked.
            continue;
        }
        try {
            const IObjednavka* objednavka = aSeznam.DejObjednavkaIface(id);
            if (!objednavka) {
                ++v.fChyb;
                Zapis(aProtokol, QStringLiteral("CHYBA! Objednávka %1 v seznamu objednávek není.").arg(id));
                continue;
            }
            if (aVolby.fPreskocitSmazane && objednavka->DejJeSmazana()) {
                ++v.fSmazanych;
                Zapis(aProtokol, (tisk ? QStringLiteral("Objednávka %1 je smazaná, pasy se netisknou.")
                                       : QStringLiteral("Objednávka %1 je smazaná, pasy se neexportují."))
                                     .arg(id));
                continue;
            }
            const tReportObjednavky report(*objednavka, aPodklady, pasy);
            // The report is built before this check, so a skipped order has still had its
            // passports assembled.
            if (aVolby.fPreskocitBezPasu && report.PocetPasu() == 0) {
                ++v.fBezPasu;
                Zapis(aProtokol, (tisk ? QStringLiteral("Objednávka %1 nemá žádné pasy, netiskne se.")
                                       : QStringLiteral("Objednávka %1 nemá žádné pasy, soubor nevznikl."))
                                     .arg(id));
                continue;
            }
            const QString soubor = aVystup(report, *objednavka);
            if (!soubor.isEmpty())
                v.fSoubory.append(soubor);
            // Counted even when the output returns no path, as a print job does.
            ++v.fSouboru;
            const tKontrolaPasu& kontrola = report.Kontrola();
            ZapisNalezyKontroly(id, kontrola, aProtokol);
            // An error in the check counts over warnings, so each output falls into at most one of
            // the two counters.
            if (kontrola.MaChyby())
                ++v.fSChybouKontroly;
            else if (!kontrola.JeCista())
                ++v.fSUpozornenimKontroly;
        } catch (const std::exception& e) {
            // Any failure of one order is counted and logged, and the loop goes on with the next.
            ++v.fChyb;
            Zapis(aProtokol, QStringLiteral("CHYBA! Objednávka %1: %2").arg(id).arg(TextChyby(e)));
        }
    }
    if (aPrubeh)
        aPrubeh(v.fZpracovano, v.fCelkem, -1);
    return v;
}

tVysledekDavkyPasu ExportujPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                          const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                          const tProtokolProc& aProtokol, const tPrubehDavkyPasu& aPrubeh) {
    return ZpracujPasyObjednavek(
        aObjednavky, aSeznam, aPodklady, aVolby, tDruhDavkyPasu::Export,
        [&](const tReportObjednavky& aReport, const IObjednavka& aObjednavka) {
            // The lambda captures by reference, which holds because it runs only inside this call.
            // The returned path lands in fSoubory.
            return ExportujPasyDoArchivu(aReport.Report(), aObjednavka, aPodklady.fConfig, aProtokol);
        },
        aProtokol, aPrubeh);
}

QString ShrnutiDavkyPasu(const tVysledekDavkyPasu& aVysledek) {
    const bool tisk = aVysledek.fDruh == tDruhDavkyPasu::Tisk;
    QString pocty = (tisk ? QStringLiteral("tiskových úloh: %1") : QStringLiteral("souborů: %1"))
                        .arg(aVysledek.fSouboru) +
                    QStringLiteral(", z nich s chybou v pasech %1 a jen s upozorněním %2, "
                                   "objednávek bez pasů: %3, smazaných: %4")
                        .arg(aVysledek.fSChybouKontroly)
                        .arg(aVysledek.fSUpozornenimKontroly)
                        .arg(aVysledek.fBezPasu)
                        .arg(aVysledek.fSmazanych);
    // Named only when there are some: orders without a readable id are rare.
    if (aVysledek.fBezId > 0)
        pocty += QStringLiteral(", s neplatným ID: %1").arg(aVysledek.fBezId);
    // The error count is always named, even when it is zero.
    pocty += QStringLiteral(", chyb: %1").arg(aVysledek.fChyb);
    const QString co = tisk ? QStringLiteral("Tisk pasů") : QStringLiteral("Export pasů do PDF");
    // A stopped run states how many orders it reached out of how many; a finished one states only
    // the total.
    if (aVysledek.fPreruseno)
        return QStringLiteral("%1 přerušen po %2 z %3 objednávek (%4).")
            .arg(co)
            .arg(aVysledek.fZpracovano)
            .arg(aVysledek.fCelkem)
            .arg(pocty);
    return QStringLiteral("%1 dokončen, objednávek: %2 (%3).").arg(co).arg(aVysledek.fCelkem).arg(pocty);
}
