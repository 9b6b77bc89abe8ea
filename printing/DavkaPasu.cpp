#include "printing/DavkaPasu.h"

#include "core/Chyba.h"
#include "passport/PasyUtil.h"

namespace {

void Zapis(const tProtokolProc& aProtokol, const QString& aText) {
    if (aProtokol)
        aProtokol(aText);
}

} // namespace

tVysledekDavkyPasu ExportujPasyObjednavek(const QList<std::int32_t>& aObjednavky, IObjednavky& aSeznam,
                                          const tPodkladyPasu& aPodklady, const tVolbyDavkyPasu& aVolby,
                                          const tProtokolProc& aProtokol, const tPrubehDavkyPasu& aPrubeh) {
    tVysledekDavkyPasu v;
    v.fCelkem = int(aObjednavky.size());
    tPasyPolozky pasy;
    for (std::int32_t id : aObjednavky) {
        if (aPrubeh && !aPrubeh(v.fZpracovano, v.fCelkem, id)) {
            v.fPreruseno = true;
            return v;
        }
        ++v.fZpracovano;
        try {
            const IObjednavka* objednavka = aSeznam.DejObjednavkaIface(id);
            if (!objednavka) {
                ++v.fChyb;
                Zapis(aProtokol, QStringLiteral("CHYBA! Objednávka %1 v seznamu objednávek není.").arg(id));
                continue;
            }
            if (aVolby.fPreskocitSmazane && objednavka->DejJeSmazana()) {
                ++v.fSmazanych;
                Zapis(aProtokol, QStringLiteral("Objednávka %1 je smazaná, pasy se neexportují.").arg(id));
                continue;
            }
            const tReportObjednavky report(*objednavka, aPodklady, pasy);
            if (aVolby.fPreskocitBezPasu && report.PocetPasu() == 0) {
                ++v.fBezPasu;
                Zapis(aProtokol, QStringLiteral("Objednávka %1 nemá žádné pasy, soubor nevznikl.").arg(id));
                continue;
            }
            v.fSoubory.append(
                ExportujPasyDoArchivu(report.Report(), *objednavka, aPodklady.fConfig, aProtokol));
            ++v.fSouboru;
            const tKontrolaPasu& kontrola = report.Kontrola();
            ZapisNalezyKontroly(id, kontrola, aProtokol);
            if (kontrola.MaChyby())
                ++v.fSChybouKontroly;
            else if (!kontrola.JeCista())
                ++v.fSUpozornenimKontroly;
        } catch (const std::exception& e) {
            ++v.fChyb;
            Zapis(aProtokol, QStringLiteral("CHYBA! Objednávka %1: %2").arg(id).arg(TextChyby(e)));
        }
    }
    if (aPrubeh)
        aPrubeh(v.fZpracovano, v.fCelkem, -1);
    return v;
}

QString ShrnutiDavkyPasu(const tVysledekDavkyPasu& aVysledek) {
    const QString pocty = QStringLiteral("souborů: %1, z nich s chybou v pasech %5 a jen s upozorněním %6, "
                                         "objednávek bez pasů: %2, smazaných: %3, chyb: %4")
                              .arg(aVysledek.fSouboru)
                              .arg(aVysledek.fBezPasu)
                              .arg(aVysledek.fSmazanych)
                              .arg(aVysledek.fChyb)
                              .arg(aVysledek.fSChybouKontroly)
                              .arg(aVysledek.fSUpozornenimKontroly);
    if (aVysledek.fPreruseno)
        return QStringLiteral("Export pasů do PDF přerušen po %1 z %2 objednávek (%3).")
            .arg(aVysledek.fZpracovano)
            .arg(aVysledek.fCelkem)
            .arg(pocty);
    return QStringLiteral("Export pasů do PDF dokončen, objednávek: %1 (%2).")
        .arg(aVysledek.fCelkem)
        .arg(pocty);
}
