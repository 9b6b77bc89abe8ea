/*
 * Shows a laid-out report document as a print preview dialog, with printing, exports, optional
 * e-mail, zoom and page navigation. tStrankyNahledu holds a reference to the dialog's own document
 * copy and computes page geometry. The dialog keeps the zoom (fMeritko), its mode (fixed, fit
 * width, whole page) and the current page (fStranka). Every zoom, scroll or navigation change ends
 * in AktualizujOvladani, which brings the toolbar in line. fNavigace is raised while the code
 * itself moves the scroll bar, so PoPosunu does not recompute the page. Printing and exports run
 * inside Proved, which turns exceptions into an error box.
 */
#include "app/NahledPasu.h"

#include "app/DM_Main.h"
#include "app/Main.h"
#include "core/Chyba.h"
#include "core/Soubory.h"
#include "printing/TiskReportu.h"
#include "printing/VykresleniReportu.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

// The pages, stacked under each other on a grey desk and painted straight from the laid-out
// document, so text and lines stay sharp at every zoom.
class tStrankyNahledu : public QWidget {
public:
    static constexpr int kOkraj = 16;
    static constexpr int kMezera = 16;
    // 96 pixels per inch expressed per millimetre, so zoom 1.0 shows the page at its real size on
    // a 96-dpi screen: an A4 width of 210 mm becomes about 794 pixels.
    static constexpr double kPixeluNaMm = 96.0 / 25.4;

    // Only a reference is stored, so the document must outlive the widget; the dialog passes its
    // own member.
    tStrankyNahledu(const tDokumentReportu& aDokument, QWidget* aRodic)
        : QWidget(aRodic), fDokument(aDokument) {
        // paintEvent fills the whole exposed rectangle, so Qt need not erase it first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // An empty document is still sized as one page.
    int Pocet() const { return std::max<int>(1, static_cast<int>(fDokument.fStranky.size())); }
    // Page size in pixels at the given zoom.
    QSize VelikostStranky(double aMeritko) const {
        return QSize(qRound(fDokument.fVelikostStranky.width() * kPixeluNaMm * aMeritko),
                     qRound(fDokument.fVelikostStranky.height() * kPixeluNaMm * aMeritko));
    }
    QSize VelikostStranky() const { return VelikostStranky(fMeritko); }
    QRect RamecekStranky(int aStranka) const {
        const QSize s = VelikostStranky();
        // Pages are centred horizontally. Page i starts at kOkraj + i·(height + kMezera). Example:
        // 1123-pixel pages put page 2 at 16 + 2·1139 = 2294.
        return QRect(QPoint((width() - s.width()) / 2, kOkraj + aStranka * (s.height() + kMezera)), s);
    }
    void NastavMeritko(double aMeritko, int aSirkaPohledu) {
        fMeritko = aMeritko;
        Rozmer(aSirkaPohledu);
        update();
    }
    void Rozmer(int aSirkaPohledu) {
        const QSize s = VelikostStranky();
        // The widget is at least as wide as the viewport so narrow pages stay centred. Its height
        // is two margins plus all pages plus the gaps between them.
        resize(std::max(aSirkaPohledu, s.width() + 2 * kOkraj),
               2 * kOkraj + Pocet() * s.height() + (Pocet() - 1) * kMezera);
    }

protected:
    void paintEvent(QPaintEvent* aUdalost) override {
        QPainter p(this);
        p.fillRect(aUdalost->rect(), QColor(128, 128, 128));
        const double mmX = fDokument.fVelikostStranky.width(), mmY = fDokument.fVelikostStranky.height();
        for (int i = 0; i < static_cast<int>(fDokument.fStranky.size()); ++i) {
            const QRect r = RamecekStranky(i);
            // The rectangle is widened by the 3-pixel shadow and the border, so a page is skipped
            // only when none of it is exposed.
            if (!r.adjusted(-1, -1, 4, 4).intersects(aUdalost->rect()))
                continue;
            p.fillRect(r.translated(3, 3), QColor(0, 0, 0, 90));
            p.fillRect(r, Qt::white);
            p.save();
            p.setClipRect(r);
            p.translate(r.topLeft());
            // Scaling by pixels per millimetre lets the page be drawn in millimetre coordinates at
            // any zoom.
            p.scale(r.width() / mmX, r.height() / mmY);
            VykresliStranku(p, fDokument.fStranky[static_cast<size_t>(i)]);
            p.restore();
            p.setPen(QColor(64, 64, 64));
            // The border is drawn after restore(), outside the page clip.
            p.drawRect(r.adjusted(-1, -1, 0, 0));
        }
    }

private:
    const tDokumentReportu& fDokument;
    double fMeritko = tNahledPasu::kVychoziMeritko;
};

namespace {

// Zoom in and out walk kKrokyMeritka, while the combo box offers kNabidkaMeritka. The two negative
// values mark the fit modes in the combo's item data and cannot clash with a real zoom.
const double kKrokyMeritka[] = {0.1, 0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
const double kNabidkaMeritka[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr double kPodleSirky = -1, kCelaStranka = -2;

// The folder of the last export in this session; the documents folder at first.
QString& SlozkaExportu() {
    // A function-local static, so the folder carries over between preview dialogs for the rest of
    // the process.
    static QString slozka = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return slozka;
}

// obj-7.png, page 2 -> obj-7-2.png
QString CislovanySoubor(const QString& aSoubor, int aCislo) {
    const QFileInfo f(aSoubor);
    // completeBaseName keeps inner dots: "a.b.png" with page 3 gives "a.b-3.png".
    return f.dir().filePath(f.completeBaseName() + QLatin1Char('-') + QString::number(aCislo) +
                            QLatin1Char('.') + f.suffix());
}

QString TextMeritka(double aMeritko) {
    // Example: 1.25 gives "125 %".
    return QString::number(qRound(aMeritko * 100)) + QStringLiteral(" %");
}

} // namespace

tNahledPasu::tNahledPasu(tDokumentReportu aDokument, tVlastnostiPdf aVlastnostiPdf, QString aJmenoSouboru,
                         const QHash<QString, QString>& aPreklad, QWidget* aRodic)
    : QDialog(aRodic), fTiskarna(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      fDokument(std::move(aDokument)), fVlastnostiPdf(std::move(aVlastnostiPdf)),
      fJmenoSouboru(std::move(aJmenoSouboru)), fTexty(aPreklad) {
    // The actions must exist before the toolbar is built, because VytvorNastroje adds them.
    // fStranky is given the member fDokument, which already holds the moved document.
    Q_INIT_RESOURCE(nahled);
    setObjectName(QStringLiteral("tNahledPasu"));
    setWindowTitle(fTexty("Nahled.Titulek", QStringLiteral("Náhled")) + QStringLiteral(" – ") +
                   fDokument.fNazev);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    fTiskarna->setDocName(fDokument.fNazev);
    fTiskarna->setPageSize(QPageSize(QPageSize::A4));
    fTiskarna->setPageOrientation(QPageLayout::Portrait);

    VytvorAkce();
    VytvorNastroje();

    fPosuvnik = new QScrollArea(this);
    fPosuvnik->setObjectName(QStringLiteral("fPosuvnik"));
    fPosuvnik->setWidgetResizable(false);
    fPosuvnik->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fPosuvnik->setFrameShape(QFrame::NoFrame);
    fPosuvnik->setFocusPolicy(Qt::StrongFocus);
    fStranky = new tStrankyNahledu(fDokument, fPosuvnik);
    fPosuvnik->setWidget(fStranky);
    fPosuvnik->viewport()->installEventFilter(this);
    connect(fPosuvnik->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PoPosunu(); });

    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(0, 0, 0, 0);
    rozlozeni->setSpacing(0);
    rozlozeni->addWidget(tbNahled);
    rozlozeni->addWidget(fPosuvnik, 1);

    fStranky->NastavMeritko(fMeritko, fPosuvnik->viewport()->width());
    if (QScreen* s = screen()) {
        const QRect plocha = s->availableGeometry();
        // The initial width fits one page with margins, the vertical scroll bar and 2 pixels of
        // slack, but never less than the toolbar or more than the screen. The height is 90 % of
        // the available screen.
        const int sirka = fStranky->width() + fPosuvnik->verticalScrollBar()->sizeHint().width() + 2;
        resize(std::min(plocha.width(), std::max(sirka, tbNahled->sizeHint().width())),
               plocha.height() * 9 / 10);
    }
    fPosuvnik->setFocus();
    AktualizujOvladani();
}

tNahledPasu::~tNahledPasu() = default;

QAction* tNahledPasu::Akce(const char* aId, const QString& aText, const QString& aIkona,
                           const QKeySequence& aZkratka) {
    // aId is the translation key. The object name is the part after the first dot, so
    // "Nahled.Tisk" gives "Tisk".
    auto* a = new QAction(fTexty(aId, aText), this);
    a->setObjectName(QString::fromLatin1(aId).section('.', 1));
    if (!aIkona.isEmpty())
        a->setIcon(QIcon(aIkona));
    if (!aZkratka.isEmpty()) {
        a->setShortcut(aZkratka);
        // The tooltip drops any "..." and appends the shortcut in the platform's notation.
        a->setToolTip(a->text().remove(QStringLiteral("...")) + QStringLiteral(" (") +
                      aZkratka.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    } else {
        a->setToolTip(QString(a->text()).remove(QStringLiteral("...")));
    }
    // Adding the action to the dialog makes its shortcut work while the dialog is active.
    addAction(a);
    return a;
}

void tNahledPasu::VytvorAkce() {
    const TdmMain& dm = TdmMain::Instance();
    aTisk = Akce("Nahled.Tisk", QStringLiteral("Tisk..."), {}, QKeySequence::Print);
    aTisk->setIcon(dm.Ikona(TdmMain::icTisk));
    aPriblizit =
        Akce("Nahled.Priblizit", QStringLiteral("Přiblížit"), ":/nahled/priblizit.svg", QKeySequence::ZoomIn);
    aOddalit =
        Akce("Nahled.Oddalit", QStringLiteral("Oddálit"), ":/nahled/oddalit.svg", QKeySequence::ZoomOut);
    aPodleSirky =
        Akce("Nahled.PodleSirky", QStringLiteral("Podle šířky stránky"), ":/nahled/podle-sirky.svg");
    aCelaStranka = Akce("Nahled.CelaStranka", QStringLiteral("Celá stránka"), ":/nahled/cela-stranka.svg");
    aPrvni = Akce("Nahled.PrvniStrana", QStringLiteral("První strana"), ":/nahled/prvni.svg",
                  QKeySequence(Qt::CTRL | Qt::Key_Home));
    aPredchozi = Akce("Nahled.PredchoziStrana", QStringLiteral("Předchozí strana"), ":/nahled/predchozi.svg",
                      QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    aDalsi = Akce("Nahled.DalsiStrana", QStringLiteral("Další strana"), ":/nahled/dalsi.svg",
                  QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    aPosledni = Akce("Nahled.PosledniStrana", QStringLiteral("Poslední strana"), ":/nahled/posledni.svg",
                     QKeySequence(Qt::CTRL | Qt::Key_End));
    aExportPdf = Akce("Nahled.ExportPdf", QStringLiteral("Export do PDF..."), {});
    aExportPdf->setIcon(dm.Ikona(TdmMain::icPdf));
    aExportPng = Akce("Nahled.ExportPng", QStringLiteral("Export do PNG..."), ":/nahled/obrazek.svg");
    aExportJpeg = Akce("Nahled.ExportJpeg", QStringLiteral("Export do JPEG..."), ":/nahled/obrazek.svg");
    aExportSvg = Akce("Nahled.ExportSvg", QStringLiteral("Export do SVG..."), ":/nahled/svg.svg");
    aEmail = Akce("Nahled.Email", QStringLiteral("Odeslat e-mailem..."), {});
    aEmail->setIcon(dm.Ikona(TdmMain::icEmail));
    // Hidden until NastavOdeslaniEmailem supplies a handler.
    aEmail->setVisible(false);
    aZavrit = Akce("Nahled.Zavrit", QStringLiteral("Zavřít"), ":/nahled/zavrit.svg");

    connect(aTisk, &QAction::triggered, this, [this] { Proved([this] { Tisk(); }); });
    connect(aPriblizit, &QAction::triggered, this, [this] { Priblizit(); });
    connect(aOddalit, &QAction::triggered, this, [this] { Oddalit(); });
    connect(aPodleSirky, &QAction::triggered, this, [this] { PodleSirky(); });
    connect(aCelaStranka, &QAction::triggered, this, [this] { CelaStranka(); });
    connect(aPrvni, &QAction::triggered, this, [this] { PrejdiNaStranku(0); });
    // Out-of-range pages are passed on as they are; PrejdiNaStranku clamps them.
    connect(aPredchozi, &QAction::triggered, this, [this] { PrejdiNaStranku(fStranka - 1); });
    connect(aDalsi, &QAction::triggered, this, [this] { PrejdiNaStranku(fStranka + 1); });
    connect(aPosledni, &QAction::triggered, this, [this] { PrejdiNaStranku(PocetStranek() - 1); });
    connect(aExportPdf, &QAction::triggered, this, [this] {
        Export(aExportPdf->text(), fTexty("Nahled.FiltrPdf", QStringLiteral("Dokument PDF (*.pdf)")),
               QStringLiteral("pdf"), [this](const QString& f) { return UlozPdf(f); });
    });
    connect(aExportPng, &QAction::triggered, this, [this] {
        Export(aExportPng->text(), fTexty("Nahled.FiltrPng", QStringLiteral("Obrázek PNG (*.png)")),
               QStringLiteral("png"), [this](const QString& f) { return UlozObrazky(f, "PNG"); });
    });
    connect(aExportJpeg, &QAction::triggered, this, [this] {
        Export(aExportJpeg->text(), fTexty("Nahled.FiltrJpeg", QStringLiteral("Obrázek JPEG (*.jpg *.jpeg)")),
               QStringLiteral("jpg"), [this](const QString& f) { return UlozObrazky(f, "JPEG"); });
    });
    connect(aExportSvg, &QAction::triggered, this, [this] {
        Export(aExportSvg->text(), fTexty("Nahled.FiltrSvg", QStringLiteral("Obrázek SVG (*.svg)")),
               QStringLiteral("svg"), [this](const QString& f) { return UlozSvg(f); });
    });
    connect(aEmail, &QAction::triggered, this, [this] {
        if (fOdeslatEmailem)
            Proved(fOdeslatEmailem);
    });
    connect(aZavrit, &QAction::triggered, this, &QDialog::reject);
}

void tNahledPasu::VytvorNastroje() {
    tbNahled = new QToolBar(this);
    tbNahled->setObjectName(QStringLiteral("tbNahled"));
    tbNahled->setIconSize(QSize(TdmMain::kVelikost, TdmMain::kVelikost));
    tbNahled->setToolButtonStyle(Qt::ToolButtonIconOnly);
    auto sTextem = [this](QAction* a) {
        // Only buttons named through sTextem show their text beside the icon; the rest stay
        // icon-only.
        if (auto* b = qobject_cast<QToolButton*>(tbNahled->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    };

    tbNahled->addAction(aTisk);
    sTextem(aTisk);
    tbNahled->addSeparator();

    tbNahled->addAction(aExportPdf);
    // The PDF export sits on the toolbar directly, and again in this instant-popup menu with the
    // image formats.
    auto* export_ = new QToolButton(tbNahled);
    export_->setObjectName(QStringLiteral("btExport"));
    export_->setText(fTexty("Nahled.Export", QStringLiteral("Export")));
    export_->setIcon(QIcon(QStringLiteral(":/nahled/obrazek.svg")));
    export_->setToolTip(fTexty("Nahled.ExportTip", QStringLiteral("Export do obrázků a dalších formátů")));
    export_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    export_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(export_);
    menu->addActions({aExportPdf, aExportPng, aExportJpeg, aExportSvg});
    export_->setMenu(menu);
    tbNahled->addWidget(export_);
    tbNahled->addAction(aEmail);
    sTextem(aEmail);
    tbNahled->addSeparator();

    tbNahled->addAction(aOddalit);
    eMeritko = new QComboBox(tbNahled);
    eMeritko->setObjectName(QStringLiteral("eMeritko"));
    eMeritko->setEditable(true);
    eMeritko->setInsertPolicy(QComboBox::NoInsert);
    eMeritko->setToolTip(fTexty("Nahled.Meritko", QStringLiteral("Měřítko")));
    for (double m : kNabidkaMeritka)
        eMeritko->addItem(TextMeritka(m), m);
    eMeritko->addItem(aPodleSirky->text(), kPodleSirky);
    eMeritko->addItem(aCelaStranka->text(), kCelaStranka);
    eMeritko->setMinimumContentsLength(6);
    eMeritko->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    eMeritko->view()->setMinimumWidth(eMeritko->view()->sizeHintForColumn(0) + 16);
    tbNahled->addWidget(eMeritko);
    // Sentinel item data switches to a fit mode; any other item sets a fixed zoom.
    connect(eMeritko, &QComboBox::activated, this, [this](int i) {
        const double m = eMeritko->itemData(i).toDouble();
        if (m == kPodleSirky)
            PodleSirky();
        else if (m == kCelaStranka)
            CelaStranka();
        else
            NastavMeritko(m);
    });
    // Typed text is parsed only when editing finishes.
    connect(eMeritko->lineEdit(), &QLineEdit::editingFinished, this, [this] { MeritkoZPole(); });
    tbNahled->addAction(aPriblizit);
    tbNahled->addAction(aPodleSirky);
    tbNahled->addAction(aCelaStranka);
    tbNahled->addSeparator();

    tbNahled->addAction(aPrvni);
    tbNahled->addAction(aPredchozi);
    auto* strana = new QLabel(fTexty("Nahled.Strana", QStringLiteral("Strana")) + QLatin1Char(' '), tbNahled);
    tbNahled->addWidget(strana);
    eStranka = new QSpinBox(tbNahled);
    eStranka->setObjectName(QStringLiteral("eStranka"));
    // The range never drops below 1, even for an empty document.
    eStranka->setRange(1, std::max(1, PocetStranek()));
    eStranka->setAlignment(Qt::AlignRight);
    eStranka->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // With keyboard tracking off, typing "12" jumps once, after Enter or focus loss, not at "1"
    // first.
    eStranka->setKeyboardTracking(false);
    eStranka->setMinimumWidth(eStranka->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    tbNahled->addWidget(eStranka);
    // The spin box counts from 1, the page index from 0.
    connect(eStranka, &QSpinBox::valueChanged, this, [this](int v) { PrejdiNaStranku(v - 1); });
    ePocetStranek = new QLabel(tbNahled);
    ePocetStranek->setObjectName(QStringLiteral("ePocetStranek"));
    ePocetStranek->setText(QLatin1Char(' ') +
                           fTexty("Nahled.ZCelkem", QStringLiteral("z %1")).arg(PocetStranek()) +
                           QLatin1Char(' '));
    tbNahled->addWidget(ePocetStranek);
    tbNahled->addAction(aDalsi);
    tbNahled->addAction(aPosledni);

    auto* mezera = new QWidget(tbNahled);
    mezera->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbNahled->addWidget(mezera);
    tbNahled->addAction(aZavrit);
    sTextem(aZavrit);
}

void tNahledPasu::NastavOdeslaniEmailem(std::function<void()> aOdeslat) {
    fOdeslatEmailem = std::move(aOdeslat);
    aEmail->setVisible(static_cast<bool>(fOdeslatEmailem));
}

void tNahledPasu::PridejNadStranky(QWidget* aWidget) {
    // The widget goes directly above the scroll area, that is, below the toolbar.
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(fPosuvnik), aWidget);
}

void tNahledPasu::NastavPoVolbeTiskarny(std::function<void(const QPrinter&)> aPoVolbe) {
    fPoVolbeTiskarny = std::move(aPoVolbe);
}

void tNahledPasu::Proved(const std::function<void()>& aPrace) {
    try {
        aPrace();
    } catch (const std::exception& e) {
        ZobrazChybu(this, TextChyby(e));
    }
}

void tNahledPasu::PrejdiNaStranku(int aStranka) {
    // Example: 1123-pixel pages put page 1's top at 1155, so the bar goes to 1147, showing half a
    // gap above the page. Page 0 goes to 0 so the top margin shows.
    aStranka = std::clamp(aStranka, 0, std::max(0, PocetStranek() - 1));
    fStranka = aStranka;
    // Without the flag, PoPosunu would pick the page taking most of the view, which near the end
    // can differ from the page asked for.
    fNavigace = true;
    const int y = aStranka == 0 ? 0 : fStranky->RamecekStranky(aStranka).top() - tStrankyNahledu::kMezera / 2;
    fPosuvnik->verticalScrollBar()->setValue(y);
    fNavigace = false;
    AktualizujOvladani();
}

void tNahledPasu::NastavMeritko(double aMeritko) {
    ZmenMeritko(aMeritko, tRezimMeritka::Pevne);
}

void tNahledPasu::Priblizit() {
    // The first step above the current zoom wins. Example: 1.1 goes to 1.25. At 8.0 nothing
    // changes. The 1e-6 tolerance keeps a zoom equal to a step from matching itself.
    for (double m : kKrokyMeritka)
        if (m > fMeritko + 1e-6) {
            NastavMeritko(m);
            return;
        }
}

void tNahledPasu::Oddalit() {
    for (auto it = std::rbegin(kKrokyMeritka); it != std::rend(kKrokyMeritka); ++it)
        if (*it < fMeritko - 1e-6) {
            NastavMeritko(*it);
            return;
        }
}

void tNahledPasu::PodleSirky() {
    fRezim = tRezimMeritka::PodleSirky;
    PrizpusobMeritko();
}

void tNahledPasu::CelaStranka() {
    fRezim = tRezimMeritka::CelaStranka;
    PrizpusobMeritko();
    // Scrolls back to the current page so it fills the view at the new zoom.
    PrejdiNaStranku(fStranka);
}

void tNahledPasu::PrizpusobMeritko() {
    const QSize pohled =
        fPosuvnik->viewport()->size() - QSize(2 * tStrankyNahledu::kOkraj, 2 * tStrankyNahledu::kOkraj);
    const QSize stranka100 = fStranky->VelikostStranky(1.0);
    // The available view is the viewport less both margins. Example: a 900-pixel-wide view and a
    // 794-pixel page give (900 − 32) / 794 ≈ 1.09.
    double m = double(pohled.width()) / stranka100.width();
    if (fRezim == tRezimMeritka::CelaStranka)
        m = std::min(m, double(pohled.height()) / stranka100.height());
    ZmenMeritko(m, fRezim);
}

void tNahledPasu::ZmenMeritko(double aMeritko, tRezimMeritka aRezim) {
    fRezim = aRezim;
    aMeritko = std::clamp(aMeritko, kMinMeritko, kMaxMeritko);
    // Keep the spot in the middle of the view where it was.
    QScrollBar* sv = fPosuvnik->verticalScrollBar();
    QScrollBar* sh = fPosuvnik->horizontalScrollBar();
    const QSize pohled = fPosuvnik->viewport()->size();
    const int krokStare = fStranky->VelikostStranky().height() + tStrankyNahledu::kMezera;
    // The centre of the view is recorded in page units before the change. Example: scroll 1147,
    // view 600 high and a 1139-pixel step give (1147 + 300 − 16) / 1139 ≈ 1.26.
    const double stranky = double(sv->value() + pohled.height() / 2 - tStrankyNahledu::kOkraj) / krokStare;
    const double vodorovne = double(sh->value() + pohled.width() / 2) / std::max(1, fStranky->width());

    fMeritko = aMeritko;
    fStranky->NastavMeritko(fMeritko, pohled.width());
    const int krokNovy = fStranky->VelikostStranky().height() + tStrankyNahledu::kMezera;
    fNavigace = true;
    // After resizing, the same page-unit position is put back at the view's centre. Out-of-range
    // values are clamped by the scroll bar.
    sv->setValue(qRound(tStrankyNahledu::kOkraj + stranky * krokNovy - pohled.height() / 2.0));
    sh->setValue(qRound(vodorovne * fStranky->width() - pohled.width() / 2.0));
    fNavigace = false;
    AktualizujOvladani();
}

void tNahledPasu::MeritkoZPole() {
    QString text = eMeritko->currentText();
    // Accepts "150 %", "150" and "87,5". Anything unreadable, zero or negative puts the shown
    // value back; ZmenMeritko clamps the range.
    text.remove(QLatin1Char('%')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double procenta = text.trimmed().toDouble(&ok);
    if (ok && procenta > 0)
        NastavMeritko(procenta / 100.0);
    else
        AktualizujOvladani(); // back to the current value
}

void tNahledPasu::PoPosunu() {
    if (fNavigace)
        return;
    // The page that takes the most of the view.
    const int horni = fPosuvnik->verticalScrollBar()->value();
    const int dolni = horni + fPosuvnik->viewport()->height();
    int nejvic = -1;
    for (int i = 0; i < PocetStranek(); ++i) {
        const QRect r = fStranky->RamecekStranky(i);
        // The visible height of each page: negative for pages outside the view. On a tie the
        // earlier page stays, because only a strictly larger height replaces it.
        const int vyska = std::min(r.bottom(), dolni) - std::max(r.top(), horni);
        if (vyska > nejvic) {
            nejvic = vyska;
            fStranka = i;
        }
    }
    AktualizujOvladani();
}

void tNahledPasu::AktualizujOvladani() {
    const int n = PocetStranek();
    {
        // The blockers keep these updates from firing page or zoom changes back into the dialog.
        const QSignalBlocker b(eStranka);
        eStranka->setValue(fStranka + 1);
    }
    aPrvni->setEnabled(fStranka > 0);
    aPredchozi->setEnabled(fStranka > 0);
    aDalsi->setEnabled(fStranka < n - 1);
    aPosledni->setEnabled(fStranka < n - 1);
    aPriblizit->setEnabled(fMeritko < kMaxMeritko - 1e-6);
    aOddalit->setEnabled(fMeritko > kMinMeritko + 1e-6);
    const QSignalBlocker b(eMeritko);
    // Index -1 lets the edit text show the real zoom, even when it matches no item, such as 109 %.
    eMeritko->setCurrentIndex(-1);
    eMeritko->setEditText(TextMeritka(fMeritko));
}

bool tNahledPasu::eventFilter(QObject* aObjekt, QEvent* aUdalost) {
    if (aObjekt == fPosuvnik->viewport()) {
        if (aUdalost->type() == QEvent::Resize) {
            // At a fixed zoom a resize only re-lays the page widget. In the fit modes the zoom is
            // recalculated.
            if (fRezim == tRezimMeritka::Pevne)
                fStranky->Rozmer(fPosuvnik->viewport()->width());
            else
                PrizpusobMeritko();
        } else if (aUdalost->type() == QEvent::Wheel) {
            auto* kolecko = static_cast<QWheelEvent*>(aUdalost);
            if (kolecko->modifiers() & Qt::ControlModifier) {
                if (kolecko->angleDelta().y() > 0)
                    Priblizit();
                else if (kolecko->angleDelta().y() < 0)
                    Oddalit();
                // Ctrl+wheel zooms and is consumed. A plain wheel falls through and scrolls.
                return true;
            }
        }
    }
    return QDialog::eventFilter(aObjekt, aUdalost);
}

void tNahledPasu::Tisk() {
    QPrintDialog dialog(fTiskarna.get(), this);
    dialog.setWindowTitle(fTexty("Nahled.TiskTitulek", QStringLiteral("Tisk")));
    // No paper choice: the labels print on A4 at their own size whatever the dialog would set.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintCollateCopies);
    // The page range is limited to the document's pages.
    dialog.setMinMax(1, PocetStranek());
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (fPoVolbeTiskarny)
        fPoVolbeTiskarny(*fTiskarna);
    // "Current page" becomes a one-page range of the page the preview shows, counted from 1.
    if (fTiskarna->printRange() == QPrinter::CurrentPage) {
        fTiskarna->setPrintRange(QPrinter::PageRange);
        fTiskarna->setFromTo(fStranka + 1, fStranka + 1);
    }
    tPresypaciHodiny hodiny;
    Vytiskni(fDokument, *fTiskarna);
}

void tNahledPasu::Export(const QString& aNadpis, const QString& aFiltr, const QString& aPripona,
                         const std::function<QStringList(const QString&)>& aUloz) {
    // The suggested path is the last export folder plus the document's file name and this format's
    // suffix.
    const QString vychozi = QDir(SlozkaExportu()).filePath(fJmenoSouboru + QLatin1Char('.') + aPripona);
    QString soubor =
        QFileDialog::getSaveFileName(this, QString(aNadpis).remove(QStringLiteral("...")), vychozi, aFiltr);
    if (soubor.isEmpty())
        return;
    // A name typed without a suffix gets this format's suffix.
    if (QFileInfo(soubor).suffix().isEmpty())
        soubor += QLatin1Char('.') + aPripona;
    // The folder is remembered before saving, so it stays remembered even if the save then fails.
    SlozkaExportu() = QFileInfo(soubor).absolutePath();
    Proved([&] {
        tPresypaciHodiny hodiny;
        aUloz(soubor);
    });
}

QStringList tNahledPasu::UlozPdf(const QString& aSoubor) const {
    UlozSouborAtomicky(aSoubor, VytvorPdf(fDokument, fVlastnostiPdf));
    // One PDF holds all pages, so the list has one file.
    return {aSoubor};
}

QStringList tNahledPasu::UlozObrazky(const QString& aSoubor, const char* aFormat) const {
    QStringList soubory;
    for (int i = 0; i < PocetStranek(); ++i) {
        const QImage obrazek = VykresliStrankuDoObrazku(fDokument, i, kDpiObrazku);
        QBuffer data;
        data.open(QIODevice::WriteOnly);
        // JPEG is saved at quality 95, other formats at the library default. An encoding failure
        // throws with the page counted from 1, and the pages before it stay saved.
        if (!obrazek.save(&data, aFormat, qstrcmp(aFormat, "JPEG") == 0 ? 95 : -1))
            throw tChyba(QStringLiteral("Obrázek stránky %1 nelze vytvořit.").arg(i + 1));
        // Every page gets a number, even in a one-page document: "obj-7.png" becomes
        // "obj-7-1.png".
        const QString soubor = CislovanySoubor(aSoubor, i + 1);
        UlozSouborAtomicky(soubor, data.data());
        soubory << soubor;
    }
    return soubory;
}

QStringList tNahledPasu::UlozSvg(const QString& aSoubor) const {
    QStringList soubory;
    for (int i = 0; i < PocetStranek(); ++i) {
        // Numbered per page exactly like the image exports.
        const QString soubor = CislovanySoubor(aSoubor, i + 1);
        UlozSouborAtomicky(soubor, VykresliStrankuDoSvg(fDokument, i));
        soubory << soubor;
    }
    return soubory;
}
