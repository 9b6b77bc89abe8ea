// The main window's printing beyond the preview: the passports of every listed order on a
// printer, and the printer remembered in the settings.
#include "app/DM_Main.h"
#include "app/Main.h"
#include "config/ConfigUtil.h"
#include "core/Chyba.h"
#include "printing/TiskPasu.h"
#include "printing/TiskReportu.h"

#include <QAction>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

void TMainForm::VytvorDavkovyTisk() {
    aTiskPasuVsechObjednavek = VytvorAkci(
        QStringLiteral("Tisk pasů všech zobrazených objednávek"),
        QStringLiteral(
            "Vytisknout pasy všech objednávek v seznamu (podle filtru), každou objednávku jako jednu "
            "tiskovou úlohu"),
        {}, TdmMain::icTisk);
    aTiskPasuVsechObjednavek->setObjectName(QStringLiteral("aTiskPasuVsechObjednavek"));
    // Beside the batch export.
    PridejDavkovouAkci(aTiskPasuVsechObjednavek, aExportPasuVsechObjednavek,
                       &TMainForm::VytiskniPasyZobrazenychObjednavek);
}

void TMainForm::VytiskniPasyZobrazenychObjednavek() {
    if (!fObjednavkyIface || !fProduktyIface || fObjednavkyVybrane.isEmpty())
        return;
    QPrinter tiskarna(QPrinter::HighResolution);
    PripravTiskarnu(tiskarna);
    {
        QPrintDialog dialog(&tiskarna, this);
        dialog.setObjectName(QStringLiteral("dlgTiskPasuVsechObjednavek"));
        dialog.setWindowTitle(aTiskPasuVsechObjednavek->text());
        // Every order prints whole at the labels' own size: no page range, no paper choice.
        dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    ZapamatujTiskarnu(tiskarna);
    ProvedDavkuPasu(QStringLiteral("Tisk pasů"),
                    [&](const tObjednavkyVybrane& aObjednavky, const tPrubehDavkyPasu& aPrubeh) {
                        return VytiskniPasyObjednavek(aObjednavky, *fObjednavkyIface, PodkladyPasu(), {},
                                                      tiskarna, Protokol(), aPrubeh);
                    });
}

void TMainForm::PripravTiskarnu(QPrinter& aTiskarna) const {
    if (!fConfig.Tiskarna.isEmpty() && !QPrinterInfo::printerInfo(fConfig.Tiskarna).isNull())
        NastavTiskarnu(aTiskarna, fConfig.Tiskarna);
}

void TMainForm::ZapamatujTiskarnu(const QPrinter& aTiskarna) {
    // A print into a PDF file from the print dialog names no printer.
    if (aTiskarna.outputFormat() != QPrinter::NativeFormat || aTiskarna.printerName().isEmpty() ||
        aTiskarna.printerName() == fConfig.Tiskarna)
        return;
    fConfig.Tiskarna = aTiskarna.printerName();
    try {
        fConfig.ZapisTiskarnuDoIni();
    } catch (const std::exception& e) {
        ZapisDoProtokolu(QStringLiteral("CHYBA! Tiskárnu nelze uložit do nastavení: ") + TextChyby(e));
    }
}
