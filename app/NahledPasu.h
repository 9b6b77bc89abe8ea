#pragma once

// The passport preview: the prepared pages painted as vectors at any zoom, with printing
// (always A4 at the labels' own size, so there is no page setup), page navigation, exports (PDF, PNG and JPEG
// at 200 dpi, SVG) and e-mail.

#include "app/TextyReportu.h"
#include "printing/PdfInfo.h"
#include "printing/ReportPrvky.h"

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;
class tStrankyNahledu;

class tNahledPasu : public QDialog {
    Q_OBJECT
public:
    static constexpr double kVychoziMeritko = 1.5;
    static constexpr double kMinMeritko = 0.1;
    static constexpr double kMaxMeritko = 8.0;
    static constexpr double kDpiObrazku = 200;

    // aJmenoSouboru: the name offered for exports, without extension (e.g. "obj-10023").
    tNahledPasu(tDokumentReportu aDokument, tVlastnostiPdf aVlastnostiPdf, QString aJmenoSouboru,
                const QHash<QString, QString>& aPreklad, QWidget* aRodic = nullptr);
    ~tNahledPasu() override;

    // What the e-mail action does; without it the action is hidden.
    void NastavOdeslaniEmailem(std::function<void()> aOdeslat);
    // A widget between the toolbar and the pages (the passport check); the preview owns it.
    void PridejNadStranky(QWidget* aWidget);
    // Called with the printer once the print dialog is confirmed (the window remembers it).
    void NastavPoVolbeTiskarny(std::function<void(const QPrinter&)> aPoVolbe);

    const tDokumentReportu& Dokument() const { return fDokument; }
    int PocetStranek() const { return static_cast<int>(fDokument.fStranky.size()); }
    // The page being looked at, from 0.
    int AktualniStranka() const { return fStranka; }
    void PrejdiNaStranku(int aStranka);

    // 1.0 is 100 %: the page at its real size on a 96 dpi screen.
    double Meritko() const { return fMeritko; }
    void NastavMeritko(double aMeritko);
    void Priblizit();
    void Oddalit();
    void PodleSirky();
    void CelaStranka();

    // Exports into the given file. Pictures and SVG give one file per page, numbered from 1
    // after the name (obj-7.png: obj-7-1.png, obj-7-2.png, ...). Return the files written.
    QStringList UlozPdf(const QString& aSoubor) const;
    QStringList UlozObrazky(const QString& aSoubor, const char* aFormat) const;
    QStringList UlozSvg(const QString& aSoubor) const;

    // The printer of this preview (the default printer at first); it outlives every dialog using it.
    QPrinter& Tiskarna() { return *fTiskarna; }

    QAction *aTisk, *aPriblizit, *aOddalit, *aPodleSirky, *aCelaStranka, *aPrvni, *aPredchozi, *aDalsi,
        *aPosledni, *aExportPdf, *aExportPng, *aExportJpeg, *aExportSvg, *aEmail, *aZavrit;
    QToolBar* tbNahled;
    QComboBox* eMeritko;
    QSpinBox* eStranka;
    QLabel* ePocetStranek;
    QScrollArea* fPosuvnik;

protected:
    bool eventFilter(QObject* aObjekt, QEvent* aUdalost) override;

private:
    enum class tRezimMeritka { Pevne, PodleSirky, CelaStranka };

    QAction* Akce(const char* aId, const QString& aText, const QString& aIkona,
                  const QKeySequence& aZkratka = {});
    void VytvorAkce();
    void VytvorNastroje();
    void Tisk();
    void Export(const QString& aNadpis, const QString& aFiltr, const QString& aPripona,
                const std::function<QStringList(const QString&)>& aUloz);
    void Proved(const std::function<void()>& aPrace);
    void ZmenMeritko(double aMeritko, tRezimMeritka aRezim);
    void PrizpusobMeritko();
    void PoPosunu();
    void AktualizujOvladani();
    void MeritkoZPole();

    // Declared first, destroyed last: dialogs may hold it (a printer freed under a dialog crashes).
    std::unique_ptr<QPrinter> fTiskarna;
    tDokumentReportu fDokument;
    tVlastnostiPdf fVlastnostiPdf;
    QString fJmenoSouboru;
    tTextyReportu fTexty;
    std::function<void()> fOdeslatEmailem;
    std::function<void(const QPrinter&)> fPoVolbeTiskarny;
    tStrankyNahledu* fStranky;
    double fMeritko = kVychoziMeritko;
    tRezimMeritka fRezim = tRezimMeritka::Pevne;
    int fStranka = 0;
    bool fNavigace = false; // scrolling caused by page navigation, not by the user
};
