#pragma once

#include "core/Uloha.h"
#include "passport/KategorieUtil.h"
#include "passport/PasyUtil.h"
#include "passport/ProduktyUtil.h"
#include "shop/ObjednavkyVybrane.h"
#include "shop/UNI.h"

#include <QCursor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QSplitter;
class QToolButton;
class tMrizka;
class tMrizkaModel;
class tModelObjednavek;
class tModelPolozek;
class tModelProduktu;
class tZnackaAplikace;
class tConfig;
struct tPodkladyPasu;
struct tVysledekDavkyPasu;

// Shows the hourglass for its lifetime and restores the cursor also when the work throws.
class tPresypaciHodiny {
public:
    tPresypaciHodiny();
    ~tPresypaciHodiny();
    tPresypaciHodiny(const tPresypaciHodiny&) = delete;
    tPresypaciHodiny& operator=(const tPresypaciHodiny&) = delete;
};

// The application's names. No display name: Qt would append it to every window's caption
// (" - Fytolist" on Windows, " — Fytolist" on X11), and the captions are the program's own.
void NastavAplikaci();

// The application's general error display: one message box with the error's text.
void ZobrazChybu(QWidget* aRodic, const QString& aText);

class TMainForm : public QWidget {
    Q_OBJECT
public:
    static const QString kNazevProduktu;
    static const QString kVerze;
    static const QString kWeb;

    TMainForm(tConfig& aConfig, const tRegistrovaneEshopy& aRegistr, QWidget* aRodic = nullptr);
    ~TMainForm() override;

    // The window's protocol procedure.
    void ZapisDoProtokolu(const QString& aText);
    tProtokolProc Protokol();

    void NactiLokalizaciReportu(const QString& aJazyk);
    void VytvorEshop();
    void UvolniEshop();
    void AktualizujAkce();

    // Runs an action's work: exceptions end in the general error display, the program continues.
    void Proved(const std::function<void()>& aPrace);

    // Panels (products, orders, items).
    void FiltrujProdukty();
    void NastavGridProduktu();
    void FiltrujObjednavky();
    void ZobrazPolozkyObjednavky();
    QString DejIdOznacenehoProduktu() const;
    int DejIdOznaceneObjednavky() const;
    // With aStahnout the download runs in the background and the orders are loaded once it
    // succeeded; without it the local copy is loaded at once.
    void AktualizujObjednavky(bool aStahnout);
    void OznacProdukt(const QString& aProduktId);
    void OznacObjednavku(int aObjednavkaId);
    void NastavRadkyObjednavek();
    void NajdiPolozkuVProduktech();
    void eProduktyFiltrChange();
    void aStahnoutProduktyExecute();
    // Loads the local copy of the catalogue into the grid, keeping the product under the cursor.
    void NactiProduktyDoGridu();

    // Downloads run on a worker: meanwhile the window paints, scrolls, filters and prints the
    // data it holds; only what would clash with the download is disabled (AktualizujAkce).
    // Also while a finished download's load waits for a dialog open over the window.
    bool StahovaniBezi() const;
    // The "Zrušit" button: asks the download to stop (it ends with its own protocol line).
    void ZrusStahovani();
    void grObjednavkyClick();
    void grObjednavkyFixedCellClick(int aSloupec);

    void NactiKategorieBezPasu();
    void NactiVlastnostiProduktu();
    void UlozVlastnostiProduktu();

    // Dialog actions.
    void aNastaveniExecute();
    void aProduktyVlastnostiExecute();
    void aKategorieBezPasuExecute();
    void aPridatKategoriiBezPasuExecute();
    void UpravKategorieBezPasu(const QString& aKategorie);

    // Passports of the order under the orders grid's current row (Main_Pasy.cpp):
    // 0 preview and print, 1 PDF into the archive, 2 e-mail.
    void VytiskniPasy(int aVystup);

    // What the passports are made from; only with a catalogue.
    tPodkladyPasu PodkladyPasu();
    // The passports of every order the orders grid lists into the archive (Main_Davka.cpp):
    // a progress dialog that can stop the run, and a closing line in the protocol.
    void ExportujPasyZobrazenychObjednavek();
    // The same for printing (Main_Tisk.cpp): one print dialog, then a print job for each order.
    void VytiskniPasyZobrazenychObjednavek();
    // The printer remembered in the settings, when it still exists, set on a printer about to be
    // offered; and the printer a print went to remembered (a failure to write it is only logged).
    void PripravTiskarnu(QPrinter& aTiskarna) const;
    void ZapamatujTiskarnu(const QPrinter& aTiskarna);

    // Report translation loaded by NactiLokalizaciReportu (id -> text), for the preview.
    const QHash<QString, QString>& PrekladReportu() const { return fPrekladReportu; }

    // Controls and actions, reachable for the panels, dialogs and tests.
    QAction *aStahnoutProdukty, *aObjednavkyAktualizovat, *aObjednavkyNacistZeZalohy, *aProduktyFiltr,
        *aObjednavkyFiltr, *aProduktyVlastnosti, *aVytisknoutPasy, *aExportPasuDoPdf, *aOdeslaniPasuEmailem,
        *aKategorieBezPasu, *aPridatKategoriiBezPasu, *aNastaveni, *aNajdiPolozkuObjednavkyVProduktech;
    QAction* aExportPasuVsechObjednavek = nullptr;
    QAction* aTiskPasuVsechObjednavek = nullptr;
    QMenu *mProdukty, *mObjednavky, *mPolozky;
    tMrizka *grProdukty, *grObjednavky, *grPolozky;
    QLineEdit *eProduktyFiltr, *eObjednavkyFiltr;
    QAction *fVymazatProduktyFiltr, *fVymazatObjednavkyFiltr;
    QCheckBox* eFiltrVyzadujePas;
    QPlainTextEdit* eProtokol;
    QLabel* eWeb;
    QSplitter *Splitter1, *Splitter2;
    QToolButton* btObjednavkyAktualizovat;
    QToolButton* btNastaveni;
    // Shown only while a download runs, above the protocol: what runs, how far, "Zrušit".
    QWidget* pStahovani;
    QLabel* eStahovaniNazev;
    QProgressBar* eStahovaniPrubeh;
    QLabel* eStahovaniPopis;
    QPushButton* btZrusitStahovani;

    // Shop objects and their views.
    std::unique_ptr<tEshopObjekt> fProdukty;
    IProdukty* fProduktyIface = nullptr;
    tProduktyVybrane fProduktyVybrane;
    std::unique_ptr<tEshopObjekt> fObjednavky;
    IObjednavky* fObjednavkyIface = nullptr;
    tObjednavkyVybrane fObjednavkyVybrane;
    IObjednavka* fObjednavkaOznacenaIface = nullptr;
    tKategorie fKategorieBezPasu;
    tProduktyVlastnosti fProduktyVlastnosti;
    tPasyPolozky fPasy;
    bool fPouzivatCislaFaktur = true;
    bool fPouzivatCislaObjednavek = true;
    bool fPouzivatStatus = true;
    int grProduktyCol = 0;
    int grProduktyRow = 0;

protected:
    void showEvent(QShowEvent* aUdalost) override;
    void closeEvent(QCloseEvent* aUdalost) override;
    bool eventFilter(QObject* aObjekt, QEvent* aUdalost) override;

private:
    QAction* VytvorAkci(const QString& aTitulek, const QString& aTip, const QKeySequence& aZkratka,
                        int aIkona);
    void VytvorAkce();
    void VytvorMenu();
    void VytvorRozlozeni();
    QToolButton* Tlacitko(QAction* aAkce, int aSirka, int aVyska, bool aJenIkona = false);
    QLineEdit* FiltrovaciPole(const QString& aTip, QAction*& aVymazat);
    void eWebClick();
    void PripojPanely();
    void PripojTiskPasu();
    void VytvorDavkovyExport();
    void VytvorDavkovyTisk();
    void PridejDavkovouAkci(QAction* aAkce, QAction* aZa, void (TMainForm::*aProved)());
    // A batch over the orders the grid lists, under a progress dialog that can stop it; its
    // summary goes to the protocol, and a run with errors ends in a message.
    using tDavkaPasu = std::function<tVysledekDavkyPasu(const tObjednavkyVybrane&,
                                                        const std::function<bool(int, int, int)>&)>;
    void ProvedDavkuPasu(const QString& aTitulek, const tDavkaPasu& aDavka);
    bool MysNadProdukty(QObject* aObjekt, QEvent* aUdalost);
    void UlozSirkySloupcuProduktu();
    // First start: the welcome lines of the protocol, and the settings button that stands out
    // until the settings are first confirmed.
    void UvitejNovehoUzivatele();
    // A Config.ini that could not be read: a protocol line, the settings button stands out (and a
    // message over the window once it is shown).
    void OznamNecitelneNastaveni();
    void ZvyrazniNastaveni(bool aZvyraznit);
    // Starts the network part of a download on the worker (nothing when one runs). aPotom loads
    // the new local copy on this thread after a success, once the worker's last protocol line is
    // in; a failure or a cancel leaves the data the window holds as it is.
    void SpustStahovani(const QString& aNazev, tPraceUlohy aPrace, std::function<void()> aPotom);
    void VytvorPruhStahovani(QWidget* aRodic);
    void UkazPruhStahovani(bool aUkazat);
    void UkazPrubehStahovani(const tPrubeh& aPrubeh);
    void StahovaniSkoncilo(const tVysledekUlohy& aVysledek);
    void NactiPoStahovani();
    // Cancels a running download and waits for its worker (closing, destruction).
    void UkonciStahovani();

    tConfig& fConfig;
    const tRegistrovaneEshopy& fRegistr;
    tZnackaAplikace* fZnacka = nullptr;
    tModelProduktu* fModelProdukty;
    tModelObjednavek* fModelObjednavky;
    tModelPolozek* fModelPolozek;
    QHash<QString, QString> fPrekladReportu;
    bool fPrvniZobrazeni = true;
    bool fUlozeno = false;
    tUlohaNaPozadi* fStahovani = nullptr;
    std::function<void()> fPoStahovani;
    bool fNacteniCeka = false;    // downloaded, the load waits for a dialog to close
    int fVyskaPruhuStahovani = 0; // what the shown row took from the orders above
    QWidget* pSortiment = nullptr;
};
