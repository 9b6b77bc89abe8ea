/*
 * Implements the main window. The constructor creates the actions, menus, the three-grid layout
 * and the background download task, then loads the report texts, the categories without passports,
 * the product properties and the shop objects the settings choose, each load through Proved so an
 * exception shows an error box instead of stopping the start. The grid models read the window;
 * AktualizujAkce enables the actions from the current selection and from whether a download runs,
 * since the worker uses the shop objects. Closing cancels a download, saves product properties
 * once and releases the shop; the destructor repeats cancel and release for a quit without
 * closing.
 */
#include "app/Main.h"

#include "app/DM_Main.h"
#include "app/Mrizka.h"
#include "app/Panely.h"
#include "app/SingleInstance.h"
#include "config/ConfigUtil.h"
#include "config/SlozkaAplikace.h"
#include "config/Tajemstvi.h"
#include "connectors/DemoEshopUtil.h"
#include "core/Chyba.h"
#include "core/Protokol.h"
#include "core/Uloha.h"
#include "passport/VyberProduktu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QXmlStreamReader>

const QString TMainForm::kNazevProduktu = QStringLiteral("Fytolist");
const QString TMainForm::kVerze = QStringLiteral("26.10.");
const QString TMainForm::kWeb = QStringLiteral("www.fytolist.cz");

namespace {

// Initial column widths in model column order; VytvorEshop later hides orders columns 1 to 4 by
// index when the shop does not fill them.
const QList<int> kSirkyObjednavek = {50, 22, 80, 80, 70, 150, 120, 50, 120, 80, 150, 150};

const QList<int> kSirkyPolozek = {50, 200, 100, 24, 50, 64, 64, 64, 64, 100, 200};

const QList<int> kSirkyProduktu = {50, 250, 200, 64, 64, 50, 50, 350};

const QColor kBarvaFiltru(255, 255, 128);
const QColor kBarvaSplitteru(0, 255, 0);
// Failed steps in the protocol (the same red as the failures of the connection test).
const QColor kBarvaChyby(0xc0, 0x28, 0x2d);
// Skipped items of a download that otherwise succeeded.
const QColor kBarvaUpozorneni(0x9a, 0x67, 0x00);

// Bold heading with a fixed height of 17, the same as the items header row, so the grids below
// start at one height.
QLabel* Titulek(const QString& aText, QWidget* aRodic) {
    auto* l = new QLabel(aText, aRodic);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setFixedHeight(17);
    return l;
}

// A 3-pixel handle in the splitter colour with a darker outset border; the panes cannot be
// collapsed to nothing.
void NastavSplitter(QSplitter* s) {
    s->setHandleWidth(3);
    s->setChildrenCollapsible(false);
    s->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: %1; border: 1px outset %2; }")
                         .arg(kBarvaSplitteru.name(), kBarvaSplitteru.darker(130).name()));
}

} // namespace

// Wait cursor for the lifetime of the object: restored in the destructor, so it ends even when the
// work throws; overrides stack, one restore for each set.
tPresypaciHodiny::tPresypaciHodiny() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
tPresypaciHodiny::~tPresypaciHodiny() {
    QApplication::restoreOverrideCursor();
}

void NastavAplikaci() {
    QApplication::setApplicationName(TMainForm::kNazevProduktu);
    // Wayland shells match the window to its menu entry (name, icon) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.fytolist.Fytolist"));
}

void ZobrazChybu(QWidget* aRodic, const QString& aText) {
    // Modal box with the product name as its title, parented to aRodic so it opens over that
    // window.
    QMessageBox box(QMessageBox::Critical, TMainForm::kNazevProduktu, aText, QMessageBox::Ok, aRodic);
    box.exec();
}

TMainForm::TMainForm(tConfig& aConfig, const tRegistrovaneEshopy& aRegistr, QWidget* aRodic)
    : QWidget(aRodic), fConfig(aConfig), fRegistr(aRegistr) {
    setObjectName(QStringLiteral("TMainForm"));
    // Tooltips also show while the window is inactive.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // The program's own icon (also the menu entry's), for task bars that take it from the window;
    // the image list brings the icon resources in.
    TdmMain::Instance();
    setWindowIcon(QIcon(QStringLiteral(":/icons/fytolist.svg")));
    // One task serves all downloads; its Protokol, Prubeh and Hotovo signals are connected before
    // anything can start it.
    fStahovani = new tUlohaNaPozadi(this);
    connect(fStahovani, &tUlohaNaPozadi::Protokol, this, &TMainForm::ZapisDoProtokolu);
    connect(fStahovani, &tUlohaNaPozadi::Prubeh, this, &TMainForm::UkazPrubehStahovani);
    connect(fStahovani, &tUlohaNaPozadi::Hotovo, this, &TMainForm::StahovaniSkoncilo);
    // Order matters: VytvorMenu adds the actions made by VytvorAkce, and VytvorRozlozeni attaches
    // those menus to buttons and grids.
    VytvorAkce();
    VytvorMenu();
    VytvorRozlozeni();
    PripojTiskPasu();
    VytvorDavkovyExport();
    resize(1134, 553);
    fZnacka = new tZnackaAplikace(this, JmenoZnackyAplikace());

    // A settings read error takes precedence over the welcome; either case highlights the settings
    // button.
    if (!fConfig.ChybaCteni().isEmpty())
        OznamNecitelneNastaveni();
    else if (!fConfig.MaNastaveni())
        UvitejNovehoUzivatele();
    // The app folder in use; then the notices of the credential store (also those from reading
    // the settings before the window).
    ZapisDoProtokolu(TextSlozkyAplikace(fConfig.AppDir));
    Tajemstvi::NastavHlaseni(Protokol());

    // Creation step. The data folder is made here once, so a copy of the program can download
    // into it; on a first start only once the settings are confirmed (nothing is written before).
    if (fConfig.MaNastaveni())
        QDir().mkpath(fConfig.DataDir);
    // Czech texts are the fallback; any other language whose file is missing falls back to them.
    NactiLokalizaciReportu(QStringLiteral("CZ"));
    // Separate Proved calls: a failure in one load still lets the following ones run, so the shop
    // is created even when the category file cannot be read.
    Proved([this] { NactiKategorieBezPasu(); });
    Proved([this] { NactiVlastnostiProduktu(); });
    Proved([this] { VytvorEshop(); });
    if (fConfig.PoSpusteniMaximalizovat)
        setWindowState(windowState() | Qt::WindowMaximized);
}

TMainForm::~TMainForm() {
    // The worker may still be using the shop objects (the application quit without closing).
    UkonciStahovani();
    // Clears the credential store's report target, which pointed at this window's protocol.
    Tajemstvi::NastavHlaseni({});
    // Hidden while the whole window still exists: hiding lays the grids out again, and their
    // models read this window (from the QWidget destructor they would read a half-destroyed one).
    hide();
    // Releases the shop after the worker has stopped and the window is hidden.
    UvolniEshop();
}

QAction* TMainForm::VytvorAkci(const QString& aTitulek, const QString& aTip, const QKeySequence& aZkratka,
                               int aIkona) {
    auto* a = new QAction(aTitulek, this);
    if (!aTip.isEmpty())
        a->setToolTip(aTip);
    if (!aZkratka.isEmpty()) {
        a->setShortcut(aZkratka);
        // Window context: the shortcut works anywhere in this window but not in other top-level
        // windows such as the dialogs.
        a->setShortcutContext(Qt::WindowShortcut);
    }
    if (aIkona >= 0)
        a->setIcon(TdmMain::Instance().Ikona(aIkona));
    // Icons are shown in menus even where the platform hides them by default.
    a->setIconVisibleInMenu(true);
    addAction(a); // shortcuts work anywhere in the window while the action is enabled
    return a;
}

void TMainForm::VytvorAkce() {
    using D = TdmMain;
    aStahnoutProdukty =
        VytvorAkci(QStringLiteral("Stáhnout produkty"),
                   QStringLiteral("Stáhnout informace o produktech z e-shopu"), Qt::Key_F5, D::icStahnout);
    aObjednavkyAktualizovat =
        VytvorAkci(QStringLiteral("Aktualizovat"), QStringLiteral("Aktualizovat seznam objednávek"),
                   Qt::Key_F3, D::icAktualizovat);
    aObjednavkyNacistZeZalohy =
        VytvorAkci(QStringLiteral("Načíst objednávky ze zálohy"),
                   QStringLiteral("Načíst objednávky ze zálohy"), QKeySequence(Qt::CTRL | Qt::Key_F3), -1);
    aProduktyFiltr =
        VytvorAkci(QStringLiteral("Filtr produktů"), QStringLiteral("Filtr produktů"), Qt::Key_F4, -1);
    aObjednavkyFiltr =
        VytvorAkci(QStringLiteral("Filtr objednávek"), QStringLiteral("Filtr objednávek"), Qt::Key_F2, -1);
    aProduktyVlastnosti = VytvorAkci(QStringLiteral("Upravit produkt..."),
                                     QStringLiteral("Upravit produkt (země původu, kód vysledovatelnosti)"),
                                     Qt::Key_F8, D::icUpravit);
    aVytisknoutPasy = VytvorAkci(
        QStringLiteral("Tisk pasů"),
        QStringLiteral("Zobrazit náhled rostlinolékařských pasů vybrané objednávky a vytisknout je"),
        Qt::Key_F9, D::icTisk);
    aExportPasuDoPdf = VytvorAkci(QStringLiteral("Export pasů do PDF"), QStringLiteral("Export pasů do PDF"),
                                  Qt::Key_F6, D::icPdf);
    aOdeslaniPasuEmailem = VytvorAkci(QStringLiteral("Odeslat pasy e-mailem"),
                                      QStringLiteral("Odeslat pasy e-mailem"), Qt::Key_F7, D::icEmail);
    aKategorieBezPasu = VytvorAkci(QStringLiteral("Kategorie bez pasů..."),
                                   QStringLiteral("Upravit seznam kategorií, které nemají mít pasy"),
                                   QKeySequence(Qt::CTRL | Qt::Key_K), D::icKategorie);
    aPridatKategoriiBezPasu =
        VytvorAkci(QStringLiteral("Přidat kategorii produktu mezi kategorie bez pasu"),
                   QStringLiteral("Přidat kategorii produktu mezi kategorie bez pasu"), {}, -1);
    aNastaveni = VytvorAkci(QStringLiteral("Nastavení"), QStringLiteral("Nastavení aplikace"),
                            QKeySequence(Qt::CTRL | Qt::Key_E), D::icNastaveni);
    aNajdiPolozkuObjednavkyVProduktech =
        VytvorAkci(QStringLiteral("Najít položku objednávky v produktech"), {}, {}, D::icNajit);

    // Tlacitko derives button names from these, e.g. 'aStahnoutProdukty' gives
    // 'btStahnoutProdukty', so they must be set before VytvorRozlozeni.
    aStahnoutProdukty->setObjectName(QStringLiteral("aStahnoutProdukty"));
    aObjednavkyAktualizovat->setObjectName(QStringLiteral("aObjednavkyAktualizovat"));
    aObjednavkyNacistZeZalohy->setObjectName(QStringLiteral("aObjednavkyNacistZeZalohy"));
    aProduktyFiltr->setObjectName(QStringLiteral("aProduktyFiltr"));
    aObjednavkyFiltr->setObjectName(QStringLiteral("aObjednavkyFiltr"));
    aProduktyVlastnosti->setObjectName(QStringLiteral("aProduktyVlastnosti"));
    aVytisknoutPasy->setObjectName(QStringLiteral("aVytisknoutPasy"));
    aExportPasuDoPdf->setObjectName(QStringLiteral("aExportPasuDoPdf"));
    aOdeslaniPasuEmailem->setObjectName(QStringLiteral("aOdeslaniPasuEmailem"));
    aKategorieBezPasu->setObjectName(QStringLiteral("aKategorieBezPasu"));
    aPridatKategoriiBezPasu->setObjectName(QStringLiteral("aPridatKategoriiBezPasu"));
    aNastaveni->setObjectName(QStringLiteral("aNastaveni"));
    aNajdiPolozkuObjednavkyVProduktech->setObjectName(QStringLiteral("aNajdiPolozkuObjednavkyVProduktech"));
}

void TMainForm::VytvorMenu() {
    mProdukty = new QMenu(this);
    mProdukty->addAction(aProduktyVlastnosti);
    mProdukty->addSeparator();
    mProdukty->addAction(aPridatKategoriiBezPasu);
    mProdukty->addAction(aKategorieBezPasu);
    mProdukty->addSeparator();
    mProdukty->addAction(aStahnoutProdukty);

    mObjednavky = new QMenu(this);
    mObjednavky->addAction(aVytisknoutPasy);
    mObjednavky->addSeparator();
    mObjednavky->addAction(aExportPasuDoPdf);
    mObjednavky->addAction(aOdeslaniPasuEmailem);
    mObjednavky->addSeparator();
    mObjednavky->addAction(aObjednavkyAktualizovat);
    mObjednavky->addSeparator();
    mObjednavky->addAction(aObjednavkyNacistZeZalohy);

    // Shares the QAction objects with the orders menu, so enabling or disabling one entry changes
    // it in both menus and on the buttons.
    mPolozky = new QMenu(this);
    mPolozky->addAction(aVytisknoutPasy);
    mPolozky->addSeparator();
    mPolozky->addAction(aExportPasuDoPdf);
    mPolozky->addAction(aOdeslaniPasuEmailem);
    mPolozky->addSeparator();
    mPolozky->addAction(aNajdiPolozkuObjednavkyVProduktech);
    for (QMenu* m : {mProdukty, mObjednavky, mPolozky})
        m->setToolTipsVisible(true);
}

QToolButton* TMainForm::Tlacitko(QAction* aAkce, int aSirka, int aVyska, bool aJenIkona) {
    auto* b = new QToolButton(this);
    b->setDefaultAction(aAkce);
    b->setToolButtonStyle(aJenIkona ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    b->setFixedSize(aSirka, aVyska);
    b->setIconSize(QSize(TdmMain::kVelikost, TdmMain::kVelikost));
    // Tab focus only: clicking a button leaves keyboard focus in the grid.
    b->setFocusPolicy(Qt::TabFocus);
    b->setAutoRaise(false);
    // Drops the leading 'a' of the action's object name and prefixes 'bt'.
    b->setObjectName(QStringLiteral("bt") + aAkce->objectName().mid(1));
    return b;
}

QLineEdit* TMainForm::FiltrovaciPole(const QString& aTip, QAction*& aVymazat) {
    auto* e = new QLineEdit(this);
    e->setFixedWidth(105);
    e->setToolTip(aTip);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, kBarvaFiltru);
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
    // A trailing clear button inside the field, hidden until AktualizujAkce sees text in it.
    aVymazat = e->addAction(TdmMain::Instance().Ikona(TdmMain::icSmazat), QLineEdit::TrailingPosition);
    aVymazat->setToolTip(QStringLiteral("Vymazat filtr"));
    aVymazat->setVisible(false);
    // Connected with the field as context, so the connection ends with the field.
    connect(aVymazat, &QAction::triggered, e, [e] {
        e->clear();
        e->setFocus();
    });
    return e;
}

void TMainForm::VytvorRozlozeni() {
    auto* koren = new QVBoxLayout(this);
    koren->setContentsMargins(8, 8, 8, 8);
    koren->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    NastavSplitter(Splitter1);
    koren->addWidget(Splitter1);

    // Upper area: orders | items.
    auto* horni = new QWidget(Splitter1);
    auto* horniL = new QVBoxLayout(horni);
    horniL->setContentsMargins(0, 0, 0, 8);
    Splitter2 = new QSplitter(Qt::Horizontal, horni);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    NastavSplitter(Splitter2);
    horniL->addWidget(Splitter2);

    auto* objednavky = new QWidget(Splitter2);
    auto* objL = new QVBoxLayout(objednavky);
    objL->setContentsMargins(0, 0, 8, 0);
    objL->setSpacing(0);
    objL->addWidget(Titulek(QStringLiteral("Objednávky:"), objednavky));
    grObjednavky = new tMrizka(objednavky);
    grObjednavky->setObjectName(QStringLiteral("grObjednavky"));
    // The models take the window by reference and read its data whenever the grid asks, which is
    // why the destructor hides the window while it is still whole.
    fModelObjednavky = new tModelObjednavek(*this);
    grObjednavky->setModel(fModelObjednavky);
    grObjednavky->NastavSirky(kSirkyObjednavek);
    objL->addWidget(grObjednavky, 1);
    auto* objPruh = new QWidget(objednavky);
    objPruh->setFixedHeight(33);
    auto* objPruhL = new QHBoxLayout(objPruh);
    objPruhL->setContentsMargins(0, 8, 0, 0);
    objPruhL->setSpacing(8);
    btObjednavkyAktualizovat = Tlacitko(aObjednavkyAktualizovat, 145, 25);
    // MenuButtonPopup: the main part runs Aktualizovat, the arrow opens the orders menu.
    btObjednavkyAktualizovat->setMenu(mObjednavky);
    btObjednavkyAktualizovat->setPopupMode(QToolButton::MenuButtonPopup);
    objPruhL->addWidget(btObjednavkyAktualizovat);
    objPruhL->addSpacing(8);
    objPruhL->addWidget(new QLabel(QStringLiteral("Filtr:"), objPruh));
    eObjednavkyFiltr = FiltrovaciPole(QStringLiteral("Hledané číslo objednávky nebo jméno zákazníka (F2)"),
                                      fVymazatObjednavkyFiltr);
    eObjednavkyFiltr->setObjectName(QStringLiteral("eObjednavkyFiltr"));
    objPruhL->addWidget(eObjednavkyFiltr);
    objPruhL->addStretch(1);
    objL->addWidget(objPruh);

    auto* polozky = new QWidget(Splitter2);
    polozky->setMinimumWidth(500);
    auto* polL = new QVBoxLayout(polozky);
    polL->setContentsMargins(8, 0, 0, 0);
    polL->setSpacing(0);
    auto* polHlava = new QWidget(polozky);
    polHlava->setFixedHeight(17);
    auto* polHlavaL = new QHBoxLayout(polHlava);
    polHlavaL->setContentsMargins(0, 0, 0, 0);
    polHlavaL->addWidget(Titulek(QStringLiteral("Položky vybrané objednávky:"), polHlava));
    polHlavaL->addStretch(1);
    eWeb = new QLabel(kWeb, polHlava);
    eWeb->setObjectName(QStringLiteral("eWeb"));
    {
        QFont f = eWeb->font();
        f.setBold(true);
        eWeb->setFont(f);
        QPalette p = eWeb->palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        eWeb->setPalette(p);
        eWeb->setCursor(Qt::PointingHandCursor);
        // This window filters the label's events; eventFilter turns a mouse release on it into
        // opening the web page.
        eWeb->installEventFilter(this);
    }
    polHlavaL->addWidget(eWeb);
    polL->addWidget(polHlava);
    grPolozky = new tMrizka(polozky);
    grPolozky->setObjectName(QStringLiteral("grPolozky"));
    fModelPolozek = new tModelPolozek(*this);
    grPolozky->setModel(fModelPolozek);
    grPolozky->NastavSirky(kSirkyPolozek);
    polL->addWidget(grPolozky, 1);
    auto* polPruh = new QWidget(polozky);
    polPruh->setFixedHeight(33);
    auto* polPruhL = new QHBoxLayout(polPruh);
    polPruhL->setContentsMargins(0, 8, 0, 0);
    polPruhL->setSpacing(8);
    polPruhL->addWidget(Tlacitko(aVytisknoutPasy, 161, 25));
    polPruhL->addWidget(Tlacitko(aExportPasuDoPdf, 161, 25));
    polPruhL->addWidget(Tlacitko(aOdeslaniPasuEmailem, 161, 25));
    polPruhL->addStretch(1);
    polPruhL->addWidget(Tlacitko(aKategorieBezPasu, 145, 25));
    btNastaveni = Tlacitko(aNastaveni, 25, 25, true);
    polPruhL->addWidget(btNastaveni);
    polL->addWidget(polPruh);

    Splitter2->addWidget(objednavky);
    Splitter2->addWidget(polozky);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 0);
    // From the window width 1134: 8 + 8 margins, 700 for the items, 3 for the handle, leaving 1134
    // - 16 - 700 - 3 = 415 for the orders.
    Splitter2->setSizes({1134 - 16 - 700 - 3, 700});

    // Lower area: products and the protocol.
    pSortiment = new QWidget(Splitter1);
    pSortiment->setObjectName(QStringLiteral("pSortiment"));
    auto* sortL = new QVBoxLayout(pSortiment);
    sortL->setContentsMargins(0, 8, 0, 0);
    sortL->setSpacing(8);
    auto* produkty = new QWidget(pSortiment);
    auto* prodL = new QHBoxLayout(produkty);
    prodL->setContentsMargins(0, 0, 0, 0);
    prodL->setSpacing(8);
    auto* sloupec = new QWidget(produkty);
    sloupec->setFixedWidth(154);
    auto* sloupecL = new QVBoxLayout(sloupec);
    sloupecL->setContentsMargins(0, 0, 0, 0);
    sloupecL->setSpacing(6);
    sloupecL->addWidget(Titulek(QStringLiteral("Produkty:"), sloupec));
    auto* filtrRadek = new QHBoxLayout();
    filtrRadek->setSpacing(6);
    filtrRadek->addWidget(new QLabel(QStringLiteral("Filtr:"), sloupec));
    eProduktyFiltr =
        FiltrovaciPole(QStringLiteral("Hledané ID nebo část názvu či kategorie (F4)"), fVymazatProduktyFiltr);
    eProduktyFiltr->setObjectName(QStringLiteral("eProduktyFiltr"));
    filtrRadek->addWidget(eProduktyFiltr);
    filtrRadek->addStretch(1);
    sloupecL->addLayout(filtrRadek);
    eFiltrVyzadujePas = new QCheckBox(QStringLiteral("Vyžaduje pas"), sloupec);
    eFiltrVyzadujePas->setObjectName(QStringLiteral("eFiltrVyzadujePas"));
    // Three states: partially checked shows every product, checked and unchecked filter by whether
    // a product needs a passport.
    eFiltrVyzadujePas->setTristate(true);
    eFiltrVyzadujePas->setCheckState(Qt::PartiallyChecked);
    eFiltrVyzadujePas->setToolTip(
        QStringLiteral("Filtrovat podle toho, zda produkt vyžaduje nebo nevyžaduje pas; pokud přepínač "
                       "nenastavíte, budou zobrazeny všechny produkty."));
    sloupecL->addWidget(eFiltrVyzadujePas);
    sloupecL->addWidget(Tlacitko(aProduktyVlastnosti, 145, 25));
    sloupecL->addStretch(1);
    sloupecL->addWidget(Tlacitko(aStahnoutProdukty, 145, 25));
    prodL->addWidget(sloupec);
    grProdukty = new tMrizka(produkty);
    grProdukty->setObjectName(QStringLiteral("grProdukty"));
    fModelProdukty = new tModelProduktu(*this);
    grProdukty->setModel(fModelProdukty);
    grProdukty->NastavSirky(kSirkyProduktu);
    prodL->addWidget(grProdukty, 1);
    sortL->addWidget(produkty, 1);
    // VytvorPruhStahovani assigns pStahovani, which the next line adds to the layout.
    VytvorPruhStahovani(pSortiment);
    sortL->addWidget(pStahovani);

    eProtokol = new QPlainTextEdit(pSortiment);
    eProtokol->setObjectName(QStringLiteral("eProtokol"));
    eProtokol->setReadOnly(true);
    eProtokol->setFixedHeight(60);
    eProtokol->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    eProtokol->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Click focus only keeps the protocol out of the Tab order.
    eProtokol->setFocusPolicy(Qt::ClickFocus);
    {
        QPalette p = eProtokol->palette();
        // The text background takes the window colour, so the read-only protocol does not look
        // editable.
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        eProtokol->setPalette(p);
    }
    sortL->addWidget(eProtokol);
    pSortiment->setMinimumHeight(150);

    Splitter1->addWidget(horni);
    Splitter1->addWidget(pSortiment);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    // From the window height 553: 16 for margins, 223 for products and protocol, 3 for the handle,
    // leaving 311 for the upper area.
    Splitter1->setSizes({553 - 16 - 223 - 3, 223});

    for (auto [grid, menu] :
         {std::pair{grProdukty, mProdukty}, {grObjednavky, mObjednavky}, {grPolozky, mPolozky}}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [grid, menu](const QPoint& p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
    }

    PripojPanely();
    // Each action handler runs through Proved, so an exception it throws shows an error box
    // instead of leaving the event loop.
    connect(aNastaveni, &QAction::triggered, this, [this] { Proved([this] { aNastaveniExecute(); }); });
    connect(aProduktyVlastnosti, &QAction::triggered, this,
            [this] { Proved([this] { aProduktyVlastnostiExecute(); }); });
    connect(aKategorieBezPasu, &QAction::triggered, this,
            [this] { Proved([this] { aKategorieBezPasuExecute(); }); });
    connect(aPridatKategoriiBezPasu, &QAction::triggered, this,
            [this] { Proved([this] { aPridatKategoriiBezPasuExecute(); }); });
    connect(aProduktyFiltr, &QAction::triggered, this, [this] {
        eProduktyFiltr->setFocus();
        eProduktyFiltr->selectAll();
    });
    connect(aObjednavkyFiltr, &QAction::triggered, this, [this] {
        eObjednavkyFiltr->setFocus();
        eObjednavkyFiltr->selectAll();
    });
}

bool TMainForm::eventFilter(QObject* aObjekt, QEvent* aUdalost) {
    // The products grid's mouse handling gets the first chance; only events it leaves reach the
    // web label check.
    if (MysNadProdukty(aObjekt, aUdalost))
        return true;
    if (aObjekt == eWeb && aUdalost->type() == QEvent::MouseButtonRelease) {
        // The release is consumed, so the label does nothing further with it.
        Proved([this] { eWebClick(); });
        return true;
    }
    return QWidget::eventFilter(aObjekt, aUdalost);
}

void TMainForm::eWebClick() {
    // Wait cursor while the system opens the browser.
    tPresypaciHodiny hodiny;
    QDesktopServices::openUrl(QUrl(QStringLiteral("https://") + eWeb->text()));
}

void TMainForm::UvitejNovehoUzivatele() {
    ZapisDoProtokolu(QStringLiteral("Vítejte v programu %1!").arg(kNazevProduktu));
    ZapisDoProtokolu(
        QStringLiteral("Začněte nastavením e-shopu: tlačítko „Nastavení“ (Ctrl+E), stránka "
                       "„E-shop“. Vyberte druh e-shopu, vyplňte jeho údaje a vyzkoušejte spojení."));
    // The demo hint appears only when the demo shop type is registered.
    if (tRegistrovanyEshopClass demo = fRegistr.Najdi(tDemoEshopEshop::kId))
        ZapisDoProtokolu(QStringLiteral("Bez e-shopu si program vyzkoušíte s ukázkovým e-shopem: v nastavení "
                                        "zvolte „%1“ a potvrďte.")
                             .arg(demo->NazevEshopu()));
    ZvyrazniNastaveni(true);
}

void TMainForm::OznamNecitelneNastaveni() {
    QString duvod = fConfig.ChybaCteni();
    if (!duvod.endsWith(u'.'))
        duvod += u'.'; // the system's reason comes without one
    ZapisDoProtokolu(
        QStringLiteral("CHYBA! Nastavení nelze načíst. %1 Program běží s výchozím nastavením.").arg(duvod));
    ZvyrazniNastaveni(true);
}

void TMainForm::ZvyrazniNastaveni(bool aZvyraznit) {
    btNastaveni->setProperty("zvyrazneno", aZvyraznit);
    if (aZvyraznit) {
        btNastaveni->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        btNastaveni->setStyleSheet(QStringLiteral(
            "QToolButton { background-color: #ffd54a; border: 1px solid #c08a00; border-radius: 3px; "
            "padding: 0 6px; font-weight: bold; } QToolButton:hover { background-color: #ffe07a; }"));
        btNastaveni->setToolTip(QStringLiteral("Začněte zde: nastavení e-shopu a údajů o firmě (Ctrl+E)"));
        // The width follows the text with bold and padding included; turning off returns to the
        // 25-pixel icon-only button.
        btNastaveni->setFixedWidth(btNastaveni->sizeHint().width());
    } else {
        btNastaveni->setToolButtonStyle(Qt::ToolButtonIconOnly);
        btNastaveni->setStyleSheet(QString());
        btNastaveni->setToolTip(aNastaveni->toolTip());
        btNastaveni->setFixedWidth(25);
    }
}

void TMainForm::ZapisDoProtokolu(const QString& aText) {
    // Every line gets its format explicitly: an appended line would take the red of a failure
    // before it.
    QTextCharFormat format;
    // Case-sensitive prefix checks: lines starting 'CHYBA' are red, 'UPOZORNĚNÍ' amber, others
    // keep the default colour; the second needs a QString because 'Ě' is outside Latin-1.
    if (aText.startsWith(QLatin1String("CHYBA")))
        format.setForeground(kBarvaChyby);
    else if (aText.startsWith(QStringLiteral("UPOZORNĚNÍ")))
        format.setForeground(kBarvaUpozorneni);
    QTextCursor kurzor(eProtokol->document());
    kurzor.beginEditBlock();
    kurzor.movePosition(QTextCursor::End);
    if (!eProtokol->document()->isEmpty())
        kurzor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    kurzor.insertText(RadekProtokolu(aText), format);
    kurzor.endEditBlock();
    // Scrolls to the newest line after every write.
    eProtokol->verticalScrollBar()->setValue(eProtokol->verticalScrollBar()->maximum());
}

tProtokolProc TMainForm::Protokol() {
    // The callback captures this, so it must not run after the window is gone; the destructor
    // clears the credential store's copy for that reason.
    return [this](const QString& aText) { ZapisDoProtokolu(aText); };
}

void TMainForm::NactiLokalizaciReportu(const QString& aJazyk) {
    // FR_<jazyk>.xml in the app folder or with the program: <preklad><text id="...">...</text></preklad>.
    QString cesta =
        NajdiSouborProgramu(fConfig.AppDir, QStringLiteral("FR_") + aJazyk + QStringLiteral(".xml"));
    // A missing file for another language retries with CZ once; a missing CZ file leaves the
    // current texts unchanged.
    if (!QFile::exists(cesta)) {
        if (aJazyk != QLatin1String("CZ"))
            NactiLokalizaciReportu(QStringLiteral("CZ"));
        return;
    }
    QFile f(cesta);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QHash<QString, QString> preklad;
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        // Only <text> elements count; elements nested in one are skipped and the text of the
        // element is kept.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
            QString id = xml.attributes().value(QLatin1String("id")).toString();
            QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
            // An empty id is dropped; for a duplicate id the later text replaces the earlier.
            if (!id.isEmpty())
                preklad.insert(id, text);
        }
    }
    // A malformed file replaces nothing, so the previous texts stay instead of a partial set.
    if (!xml.hasError())
        fPrekladReportu = std::move(preklad);
}

void TMainForm::VytvorEshop() {
    tRegistrovanyEshopClass eshop = fRegistr.Najdi(fConfig.TypEshopu);
    // An unknown shop type shows '?' in the title and creates no shop objects.
    QString nazev = eshop ? eshop->NazevEshopu() : QStringLiteral("?");
    setWindowTitle(kNazevProduktu + QLatin1Char(' ') + kVerze + QStringLiteral(" (") + nazev +
                   QLatin1Char(')'));
    if (eshop) {
        fProdukty = eshop->VytvorProdukty();
        fObjednavky = eshop->VytvorObjednavky();
        fPouzivatCislaFaktur = eshop->PouzivatCislaFaktur();
        fPouzivatCislaObjednavek = eshop->PouzivatCislaObjednavek();
        fPouzivatStatus = eshop->PouzivatStatus();
    } else {
        // Without a known shop all orders columns stay visible.
        fPouzivatCislaFaktur = fPouzivatCislaObjednavek = fPouzivatStatus = true;
    }
    // Either interface can be null; a null one leaves the matching download actions disabled in
    // AktualizujAkce.
    fProduktyIface = DejIface<IProdukty>(fProdukty.get());
    fObjednavkyIface = DejIface<IObjednavky>(fObjednavky.get());
    if (fProduktyIface)
        fProduktyIface->NactiProdukty(Protokol());
    // Columns the shop does not fill are hidden here, never shown.
    if (!fPouzivatCislaFaktur) {
        // Columns 1 and 2 go together because both depend on invoice numbers.
        grObjednavky->setColumnHidden(1, true);
        grObjednavky->setColumnHidden(2, true);
    }
    if (!fPouzivatCislaObjednavek)
        grObjednavky->setColumnHidden(3, true);
    if (!fPouzivatStatus)
        grObjednavky->setColumnHidden(4, true);
}

void TMainForm::NactiKategorieBezPasu() {
    // Emptied first, so a missing file leaves no categories from an earlier load.
    fKategorieBezPasu.Vyprazdni();
    const QString soubor = SouborKategoriiBezPasu(fConfig);
    if (QFile::exists(soubor))
        fKategorieBezPasu.NactiZeSouboru(soubor);
}

void TMainForm::NactiVlastnostiProduktu() {
    fProduktyVlastnosti.NactiZeSouboru(SouborVlastnostiProduktu(fConfig));
}

void TMainForm::UlozVlastnostiProduktu() {
    fProduktyVlastnosti.UlozDoSouboru(SouborVlastnostiProduktu(fConfig));
}

void TMainForm::UvolniEshop() {
    // The interface pointers are cleared before the objects they point into are destroyed, orders
    // before products.
    fObjednavkaOznacenaIface = nullptr;
    fObjednavkyIface = nullptr;
    fProduktyIface = nullptr;
    fObjednavky.reset();
    fProdukty.reset();
}

void TMainForm::Proved(const std::function<void()>& aPrace) {
    // Only std::exception is caught; anything else thrown passes on to the caller.
    try {
        aPrace();
    } catch (const std::exception& e) {
        ZobrazChybu(this, TextChyby(e));
    }
}

void TMainForm::AktualizujAkce() {
    // The clear buttons of the filters show only while their field has text.
    fVymazatProduktyFiltr->setVisible(!eProduktyFiltr->text().isEmpty());
    fVymazatObjednavkyFiltr->setVisible(!eObjednavkyFiltr->text().isEmpty());
    QString p = DejIdOznacenehoProduktu();
    int o = DejIdOznaceneObjednavky();
    aProduktyVlastnosti->setEnabled(!p.isEmpty());
    // Adding a category requires a product with a non-empty category name; no product interface or
    // no selection leaves the action disabled.
    IProdukt* produkt =
        (!p.isEmpty() && fProduktyIface) ? fProduktyIface->DejProduktIface(p, QString()) : nullptr;
    aPridatKategoriiBezPasu->setEnabled(produkt && !produkt->DejNazevKategorie().isEmpty());
    for (QAction* a :
         {aVytisknoutPasy, aExportPasuDoPdf, aOdeslaniPasuEmailem, aNajdiPolozkuObjednavkyVProduktech})
        a->setEnabled(o > 0);
    // While a download runs, nothing may load or replace the shop objects the worker uses:
    // no other download or load, no settings (they recreate the shop). Painting, filtering,
    // printing and the stores of passport data go on.
    const bool stahovani = StahovaniBezi();
    aStahnoutProdukty->setEnabled(fProduktyIface != nullptr && !stahovani);
    aObjednavkyAktualizovat->setEnabled(fObjednavkyIface != nullptr && !stahovani);
    aObjednavkyNacistZeZalohy->setEnabled(fObjednavkyIface != nullptr && !stahovani);
    aNastaveni->setEnabled(!stahovani);
}

void TMainForm::showEvent(QShowEvent* aUdalost) {
    QWidget::showEvent(aUdalost);
    // Centring, filling and focus happen on the first show only, not after restoring the window.
    if (!fPrvniZobrazeni)
        return;
    fPrvniZobrazeni = false;
    // Centred on the screen's available area unless maximised; frameGeometry includes the title
    // bar, so the whole frame is centred.
    if (!(windowState() & Qt::WindowMaximized)) {
        if (QScreen* s = screen()) {
            QRect r = frameGeometry();
            r.moveCenter(s->availableGeometry().center());
            move(r.topLeft());
        }
    }
    // Show step.
    Proved([this] {
        FiltrujProdukty();
        NastavGridProduktu();
        FiltrujObjednavky();
        ZobrazPolozkyObjednavky();
        AktualizujAkce();
    });
    // The welcome of a first start stays in view rather than the loading lines after it.
    if (!fConfig.MaNastaveni())
        eProtokol->verticalScrollBar()->setValue(0);
    grObjednavky->setFocus();
    // Over the window, once it stands.
    if (!fConfig.ChybaCteni().isEmpty())
        QTimer::singleShot(0, this, [this] {
            ZobrazChybu(this, QStringLiteral("Nastavení nelze načíst.\n\n%1\n\nProgram běží s výchozím "
                                             "nastavením a soubor nechává, jak je. Přepíše ho až nové "
                                             "nastavení, které potvrdíte v okně Nastavení (Ctrl+E).")
                                  .arg(fConfig.ChybaCteni()));
        });
}

void TMainForm::closeEvent(QCloseEvent* aUdalost) {
    // A download still running is cancelled first: its worker uses the shop objects.
    UkonciStahovani();
    // Destruction step: the properties are saved before the shop goes away.
    if (!fUlozeno) {
        // Set first, so a second close event does not save or release the shop again.
        fUlozeno = true;
        // An empty store without a file has nothing to keep (a first start writes nothing).
        if (fProduktyVlastnosti.Pocet() > 0 || QFile::exists(SouborVlastnostiProduktu(fConfig)))
            Proved([this] { UlozVlastnostiProduktu(); });
        // Released after saving, as the save precedes the shop going away.
        UvolniEshop();
    }
    QWidget::closeEvent(aUdalost);
}
