// The main window's passport outputs: preview and print, PDF into the archive, e-mail.
#include "app/EmailPasu.h"
#include "app/Main.h"
#include "app/Mrizka.h"
#include "app/NahledPasu.h"
#include "app/PruhKontrolyPasu.h"
#include "config/ConfigUtil.h"
#include "printing/ExportPasu.h"
#include "printing/ReportPasu.h"
#include "printing/VykresleniReportu.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <optional>

namespace {

// The message the e-mail dialog opens with: the customer's address, the user's company as
// the sender, the order id in the subject (as in the PDF's subject) and the PDF attached.
tEmailPasuUdaje UdajeEmailu(const IObjednavka& aObjednavka, const tConfig& aConfig, QByteArray aPdf) {
    // The body uses the order number, falling back to the id when the number is empty; the subject
    // and attachment name always use the id. Example: id 512 with no number gives "č. 512" in both
    // texts and obj-512.pdf.
    const int id = aObjednavka.DejIdObjednavky();
    QString cislo = aObjednavka.DejCisloObjednavky();
    if (cislo.isEmpty())
        cislo = QString::number(id);
    tEmailPasuUdaje u;
    u.fKomu = aObjednavka.DejEmail().trimmed();
    u.fOdesilatelJmeno = aConfig.FirmaJmeno;
    u.fPredmet = QStringLiteral("Rostlinolékařské pasy k objednávce č. ") + QString::number(id);
    u.fText =
        QStringLiteral("Dobrý den,\n\nv příloze Vám posíláme rostlinolékařské pasy k objednávce č. %1.\n\n"
                       "S pozdravem\n")
            .arg(cislo) +
        aConfig.FirmaJmeno;
    u.fPriloha = {QStringLiteral("obj-") + QString::number(id) + QStringLiteral(".pdf"), "application/pdf",
                  std::move(aPdf)};
    return u;
}

// Asked once before passports with an error of the check are filed (aVystup 1) or sent (2):
// whether to go on anyway.
bool PresPrekazkyKontroly(QWidget* aRodic, int aObjednavkaId, const tKontrolaPasu& aKontrola, int aVystup) {
    QString chyby;
    // Only findings that are errors are listed, one bullet each; warnings are only counted.
    for (const tNalezKontroly& n : aKontrola.fNalezy)
        if (n.JeChyba())
            chyby += QStringLiteral("\n• ") + n.fZprava;
    QString text = QStringLiteral("Kontrola pasů objednávky %1 našla chybu:\n").arg(aObjednavkaId) + chyby;
    if (const int n = aKontrola.PocetUpozorneni(); n > 0)
        text += QStringLiteral("\n\nK tomu upozornění: %1 (podrobnosti ukáže náhled, F9).").arg(n);
    // Any aVystup other than 1 gets the sending texts.
    const bool archiv = aVystup == 1;
    text += archiv ? QStringLiteral("\n\nPřesto pasy uložit do archivu?")
                   : QStringLiteral("\n\nPřesto pasy odeslat e-mailem?");
    QMessageBox dotaz(QMessageBox::Warning, QStringLiteral("Kontrola pasů"), text, QMessageBox::NoButton,
                      aRodic);
    dotaz.setObjectName(QStringLiteral("dlgKontrolaPasu"));
    QPushButton* presto = dotaz.addButton(
        archiv ? QStringLiteral("Přesto uložit") : QStringLiteral("Přesto odeslat"), QMessageBox::AcceptRole);
    QPushButton* zrusit = dotaz.addButton(QStringLiteral("Zrušit"), QMessageBox::RejectRole);
    // Default and Escape are the cancel button, so only a click on the "Přesto" button returns
    // true.
    dotaz.setDefaultButton(zrusit);
    dotaz.setEscapeButton(zrusit);
    dotaz.exec();
    return dotaz.clickedButton() == presto;
}

} // namespace

void TMainForm::PripojTiskPasu() {
    const std::pair<QAction*, int> akce[] = {
        {aVytisknoutPasy, 0}, {aExportPasuDoPdf, 1}, {aOdeslaniPasuEmailem, 2}};
    for (const auto& [a, vystup] : akce) {
        // The binding is copied into the capture. 0 is preview and print, 1 is the archive, 2 is
        // e-mail.
        connect(a, &QAction::triggered, this, [this, vystup = vystup] {
            // All three follow the print action, which is enabled exactly for an order id above 0.
            if (!aVytisknoutPasy->isEnabled())
                return;
            Proved([this, vystup] { VytiskniPasy(vystup); });
            // Focus goes back to the orders grid once Proved returns, for each of the three
            // outputs.
            grObjednavky->setFocus();
        });
    }
}

tPodkladyPasu TMainForm::PodkladyPasu() {
    // Dereferences fProduktyIface, so callers check it first.
    return {*fProduktyIface, fProduktyVlastnosti, fKategorieBezPasu, fConfig};
}

void TMainForm::VytiskniPasy(int aVystup) {
    const int id = DejIdOznaceneObjednavky();
    // An id of 0 or below, no orders source or no catalogue all return without any output.
    if (id <= 0 || !fObjednavkyIface || !fProduktyIface)
        return;
    IObjednavka* objednavka = fObjednavkyIface->DejObjednavkaIface(id);
    if (!objednavka)
        return;
    // The hourglass covers the preparation; it goes before a window waits for the user.
    std::optional<tPresypaciHodiny> hodiny(std::in_place);

    // The report and its check are prepared once and serve whichever output is chosen.
    const tReportObjednavky pripraveny(*objednavka, PodkladyPasu(), fPasy);
    const tReportPasu& report = pripraveny.Report();
    const tKontrolaPasu& kontrola = pripraveny.Kontrola();
    // The preview shows the findings; filing and sending ask once when one is an error.
    if ((aVystup == 1 || aVystup == 2) && kontrola.MaChyby()) {
        hodiny.reset();
        if (!PresPrekazkyKontroly(this, id, kontrola, aVystup))
            return;
        // The hourglass comes back for the rest of the preparation.
        hodiny.emplace();
    }
    const tVlastnostiPdf vlastnostiPdf = VlastnostiPdfPasu(id, fConfig.FirmaJmeno);

    // Builds the PDF under its own hourglass, which is lifted before the dialog opens. Only an
    // accepted dialog writes a protocol line, with the recipients joined by ", ".
    auto odeslatEmailem = [this, id, objednavka, vlastnostiPdf](const tDokumentReportu& aDokument,
                                                                QWidget* aRodic) {
        std::optional<tPresypaciHodiny> hodiny(std::in_place);
        tEmailPasuUdaje udaje = UdajeEmailu(*objednavka, fConfig, VytvorPdf(aDokument, vlastnostiPdf));
        hodiny.reset();
        tEmailPasu dialog(std::move(udaje), fConfig.CestaIni(), PrekladReportu(), aRodic);
        if (dialog.exec() == QDialog::Accepted)
            ZapisDoProtokolu(QStringLiteral("Pasy k objednávce č. %1 odeslány e-mailem na adresu %2.")
                                 .arg(id)
                                 .arg(dialog.Email().fPrijemci.join(QStringLiteral(", "))));
    };

    switch (aVystup) {
    case 0: {
        tNahledPasu nahled(report.Priprav(), vlastnostiPdf, QStringLiteral("obj-") + QString::number(id),
                           PrekladReportu(), this);
        // The preview's button sends the document the preview holds, with the preview as the
        // dialog's parent.
        nahled.NastavOdeslaniEmailem([&] { odeslatEmailem(nahled.Dokument(), &nahled); });
        // The check strip is added only when the check found something.
        if (!kontrola.JeCista())
            nahled.PridejNadStranky(new tPruhKontrolyPasu(kontrola, &nahled));
        // The printer starts from the remembered one, and a printer chosen in the preview is
        // remembered.
        PripravTiskarnu(nahled.Tiskarna());
        nahled.NastavPoVolbeTiskarny([this](const QPrinter& aTiskarna) { ZapamatujTiskarnu(aTiskarna); });
        hodiny.reset();
        nahled.exec();
        break;
    }
    case 1:
        // The passports are filed first, then the check's findings go into the protocol.
        ExportujPasyDoArchivu(report, *objednavka, fConfig, Protokol());
        ZapisNalezyKontroly(id, kontrola, Protokol());
        break;
    case 2: {
        // E-mail without a preview: the document is prepared here.
        const tDokumentReportu dokument = report.Priprav();
        hodiny.reset();
        odeslatEmailem(dokument, this);
        break;
    }
    default:
        break;
    }
}
