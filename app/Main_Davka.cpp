// The main window's batch export: the passports of every order the orders grid lists, into the archive.
#include "app/DM_Main.h"
#include "app/Main.h"
#include "core/Chyba.h"
#include "printing/DavkaPasu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QProgressDialog>

void TMainForm::VytvorDavkovyExport() {
    aExportPasuVsechObjednavek =
        VytvorAkci(QStringLiteral("Export pasů všech zobrazených objednávek do PDF"),
                   QStringLiteral("Uložit pasy všech objednávek v seznamu (podle filtru) do archivu PDF"), {},
                   TdmMain::icPdf);
    aExportPasuVsechObjednavek->setObjectName(QStringLiteral("aExportPasuVsechObjednavek"));
    // In the orders menu right after the export of one order.
    PridejDavkovouAkci(aExportPasuVsechObjednavek, aExportPasuDoPdf,
                       &TMainForm::ExportujPasyZobrazenychObjednavek);
    VytvorDavkovyTisk();
}

void TMainForm::PridejDavkovouAkci(QAction* aAkce, QAction* aZa, void (TMainForm::*aProved)()) {
    const QList<QAction*> akce = mObjednavky->actions();
    const qsizetype i = akce.indexOf(aZa);
    mObjednavky->insertAction(i >= 0 && i + 1 < akce.size() ? akce[i + 1] : nullptr, aAkce);
    // The action has no shortcut, so the menu's opening is the moment to enable it.
    connect(mObjednavky, &QMenu::aboutToShow, this, [this, aAkce] {
        aAkce->setEnabled(fObjednavkyIface && fProduktyIface && !fObjednavkyVybrane.isEmpty());
    });
    connect(aAkce, &QAction::triggered, this,
            [this, aProved] { Proved([this, aProved] { (this->*aProved)(); }); });
}

void TMainForm::ExportujPasyZobrazenychObjednavek() {
    if (!fObjednavkyIface || !fProduktyIface || fObjednavkyVybrane.isEmpty())
        return;
    ProvedDavkuPasu(QStringLiteral("Export pasů do PDF"),
                    [this](const tObjednavkyVybrane& aObjednavky, const tPrubehDavkyPasu& aPrubeh) {
                        return ExportujPasyObjednavek(aObjednavky, *fObjednavkyIface, PodkladyPasu(), {},
                                                      Protokol(), aPrubeh);
                    });
}

void TMainForm::ProvedDavkuPasu(const QString& aTitulek, const tDavkaPasu& aDavka) {
    // The ids as listed when the run starts; the window takes no input while it goes on.
    const tObjednavkyVybrane objednavky = fObjednavkyVybrane;
    QProgressDialog prubeh(QString(), QStringLiteral("Zrušit"), 0, int(objednavky.size()), this);
    prubeh.setObjectName(QStringLiteral("dlgPrubehExportuPasu"));
    prubeh.setWindowTitle(aTitulek);
    // Shown from the start and window-modal: while it stands the window takes no input, so the
    // events let through between two orders (painting, the cancel button) cannot touch the orders.
    prubeh.setWindowModality(Qt::WindowModal);
    prubeh.setMinimumDuration(0);
    prubeh.setAutoClose(false);
    prubeh.show();
    const tVysledekDavkyPasu vysledek = aDavka(objednavky, [&](int aHotovo, int aCelkem, int aId) {
        if (aId >= 0)
            prubeh.setLabelText(
                QStringLiteral("Objednávka %1 (%2 z %3)").arg(aId).arg(aHotovo + 1).arg(aCelkem));
        prubeh.setValue(aHotovo);
        QCoreApplication::processEvents();
        return !prubeh.wasCanceled();
    });
    prubeh.close();
    const QString shrnuti = ShrnutiDavkyPasu(vysledek);
    ZapisDoProtokolu(shrnuti);
    if (vysledek.MaChyby())
        throw tChyba(shrnuti + QStringLiteral("\n\nPodrobnosti jsou v protokolu."));
}
