/*
 * A settings dialog that lays out four tab pages of edits and check boxes and moves their values
 * to and from a tConfig. It does so through tables that pair each widget with a tConfig member
 * pointer, so that loading on show (NactiZKonfigurace) and saving on OK (UlozDo) walk the same
 * lists. The chosen shop type decides which shop fields are enabled. A background connection test
 * runs on a copy of the typed values: its lines, each prefixed '1' for a pass or '0' for a
 * failure, collect in fRadkyTestu and are shown as an HTML table. Editing a shop field or changing
 * the type discards a running test and its lines through fZahoditTest.
 */
#include "app/Nastaveni.h"

#include "app/DM_Main.h"
#include "config/ConfigUtil.h"
#include "connectors/TestSpojeni.h"
#include "core/Chyba.h"
#include "core/Lokalizace.h"
#include "core/Uloha.h"
#include "passport/TextUtil.h"
#include "shop/UNI.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {

// The same text serves as the folder picker's caption and as the action's text and tooltip.
const QString kVybratSlozku = QStringLiteral("Vybrat složku pro ukládání PDF");

// The eye of the secret fields: open shows the text, crossed hides it again.
const char kOko[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
    R"(<path d="M0.8 8C2.6 4.8 5.1 3.3 8 3.3s5.4 1.5 7.2 4.7C13.4 11.2 10.9 12.7 8 12.7S2.6 11.2 0.8 8z")"
    R"( fill="#ffffff" stroke="#3c4a5a" stroke-width="1.1" stroke-linejoin="round"/>)"
    R"(<circle cx="8" cy="8" r="2.6" fill="#2f6fb5"/><circle cx="8" cy="8" r="1.1" fill="#10243a"/>%1</svg>)";
const char kPreskrtnuti[] =
    R"(<path d="M2.2 14.2L13.8 1.8" stroke="#c0282d" stroke-width="1.6" stroke-linecap="round"/>)";

// Puts the strike path, or nothing, in place of "%1" in the template, then renders the result onto
// transparent 16 and 32 px pixmaps, so the icon has a size to choose for either icon size.
QIcon IkonaOka(bool aPreskrtnute) {
    QByteArray svg = QByteArray(kOko).replace("%1", aPreskrtnute ? QByteArray(kPreskrtnuti) : QByteArray());
    QSvgRenderer kresba(svg);
    QIcon ikona;
    for (int velikost : {16, 32}) {
        QPixmap p(velikost, velikost);
        p.fill(Qt::transparent);
        QPainter malir(&p);
        kresba.render(&malir);
        // The painter must be ended before the pixmap is copied into the icon, so that the drawing
        // is finished.
        malir.end();
        ikona.addPixmap(p);
    }
    return ikona;
}

// A secret stays masked on screen until the user asks to see it with the eye at the field's end.
void SkryvatText(QLineEdit* aEdit) {
    // The eye is a checkable action, and its toggled state alone drives the echo mode, the icon
    // and the tooltip. Its object name is built from the edit's name (eApiKey gives
    // eApiKeyZobrazit), so the edit must already be named when this is called.
    aEdit->setEchoMode(QLineEdit::Password);
    QAction* oko = aEdit->addAction(IkonaOka(false), QLineEdit::TrailingPosition);
    oko->setObjectName(aEdit->objectName() + QStringLiteral("Zobrazit"));
    oko->setToolTip(QStringLiteral("Zobrazit text"));
    oko->setCheckable(true);
    // The edit is the context object, so the connection ends when the edit is destroyed.
    QObject::connect(oko, &QAction::toggled, aEdit, [aEdit, oko](bool aZobrazit) {
        aEdit->setEchoMode(aZobrazit ? QLineEdit::Normal : QLineEdit::Password);
        oko->setIcon(IkonaOka(aZobrazit));
        oko->setToolTip(aZobrazit ? QStringLiteral("Skrýt text") : QStringLiteral("Zobrazit text"));
    });
}

QLineEdit* Pole(QWidget* aRodic, const char* aJmeno, int aSirka) {
    auto* e = new QLineEdit(aRodic);
    e->setObjectName(QLatin1String(aJmeno));
    e->setFixedWidth(aSirka);
    return e;
}

// Width of a page's contents: the dialog less its margins, the pager's frame and the page's margins.
constexpr int kSirkaStranky = 618 - 2 * 8 - 2 * 2 - 2 * 12;

// Breaks a text that is wider than aSirka onto more lines between words.
QString Zalomit(const QString& aText, const QFontMetrics& aMetriky, int aSirka) {
    // A text that already fits is returned unchanged.
    if (aMetriky.horizontalAdvance(aText) <= aSirka)
        return aText;
    // The last space that fits; before a bracket when there is one, so the bracket stays whole.
    qsizetype zlom = -1, predZavorkou = -1;
    // Walks the spaces from left to right and stops at the first one whose preceding text is too
    // wide. Example: for "A B (C D)" where "A B" fits but "A B (C" does not, zlom and predZavorkou
    // are both 3, which gives "A B\n(C D)".
    for (qsizetype i = aText.indexOf(QLatin1Char(' ')); i >= 0; i = aText.indexOf(QLatin1Char(' '), i + 1)) {
        if (aMetriky.horizontalAdvance(aText.left(i)) > aSirka)
            break;
        zlom = i;
        if (aText.mid(i + 1, 1) == QLatin1String("("))
            predZavorkou = i;
    }
    // When a fitting space stands before "(", the last such space wins, even if a later space
    // would also fit.
    if (predZavorkou > 0)
        zlom = predZavorkou;
    // If no space fits (the first word alone is too wide), or the only break is a leading space,
    // the text stays on one line. Because of this, each recursion gets a strictly shorter
    // remainder.
    if (zlom <= 0)
        return aText;
    // The space at the break is dropped, and the rest is wrapped again with the same width.
    return aText.left(zlom) + QLatin1Char('\n') + Zalomit(aText.mid(zlom + 1), aMetriky, aSirka);
}

// A check box does not wrap its text by itself; a long one gets line breaks so nothing is cut off
// on a narrow font.
QCheckBox* Zaskrtavatko(QWidget* aRodic, const char* aJmeno, const QString& aText) {
    // The width left for the text is the page content width (618 − 16 − 4 − 24 = 574) less the
    // indicator, the label spacing and 8 px of slack. For example, with an indicator of 13 and
    // spacing of 6, that is 547. The wrapping is done once, with the font the box has at creation.
    auto* c = new QCheckBox(aRodic);
    c->setObjectName(QLatin1String(aJmeno));
    const QStyle* styl = c->style();
    int sirka = kSirkaStranky - styl->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, c) -
                styl->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, c) - 8;
    c->setText(Zalomit(aText, c->fontMetrics(), sirka));
    return c;
}

QLabel* Poznamka(QWidget* aRodic, const QString& aText) {
    auto* l = new QLabel(aText, aRodic);
    l->setWordWrap(true);
    return l;
}

// Rows of "label: field" with the fields in one column.
class tRadky {
public:
    // The layout joins the page at once, so parentWidget() is the page for the Pole helper below.
    // The stretch on the empty column 2 keeps columns 0 and 1 at their natural width, with the
    // fields on the left.
    explicit tRadky(QVBoxLayout* aStranka) : fMrizka(new QGridLayout()) {
        fMrizka->setHorizontalSpacing(8);
        fMrizka->setVerticalSpacing(6);
        fMrizka->setColumnStretch(2, 1);
        aStranka->addLayout(fMrizka);
    }
    // The label becomes the field's buddy; NastavPovolenaPole relies on this to enable or disable
    // the label together with its field. An extra widget (aVedle) shares column 1 with the field
    // in a horizontal box.
    void Pridej(const QString& aPopisek, QWidget* aPole, QWidget* aVedle = nullptr) {
        auto* l = new QLabel(aPopisek, aPole->parentWidget());
        l->setBuddy(aPole);
        fMrizka->addWidget(l, fRadek, 0);
        if (aVedle) {
            auto* h = new QHBoxLayout();
            h->setSpacing(4);
            h->addWidget(aPole);
            h->addWidget(aVedle);
            fMrizka->addLayout(h, fRadek, 1, Qt::AlignLeft);
        } else {
            fMrizka->addWidget(aPole, fRadek, 1, Qt::AlignLeft);
        }
        ++fRadek;
    }
    // A new edit of the given width on its own row.
    QLineEdit* Pole(const QString& aPopisek, const char* aJmeno, int aSirka) {
        // The explicit :: reaches the free helper, which this member's name hides.
        QLineEdit* e = ::Pole(fMrizka->parentWidget(), aJmeno, aSirka);
        Pridej(aPopisek, e);
        return e;
    }

private:
    QGridLayout* fMrizka;
    // The next free grid row; each call of Pridej uses one row.
    int fRadek = 0;
};

QVBoxLayout* RozlozeniStranky(QWidget* aStranka) {
    auto* l = new QVBoxLayout(aStranka);
    l->setContentsMargins(12, 12, 12, 12);
    l->setSpacing(10);
    return l;
}

// The reason of a failed job: its text, or the message of what it threw.
QString TextVysledku(const tVysledekUlohy& aVysledek) {
    // A non-empty text, or the absence of an exception, returns the text as it is, which may be
    // empty. Otherwise the stored exception is rethrown to read its message. An exception that is
    // not derived from std::exception gives an empty text.
    if (!aVysledek.fChyba.isEmpty() || !aVysledek.fVyjimka)
        return aVysledek.fChyba;
    try {
        std::rethrow_exception(aVysledek.fVyjimka);
    } catch (const std::exception& e) {
        return TextChyby(e);
    } catch (...) {
        return {};
    }
}

} // namespace

// Skips leading spaces and tabs, takes an optional sign, then reads digits up to the first
// non-digit and ignores what follows. Examples: " -12abc" gives −12; "", "+" and "abc" give 0.
int PrevedNaCeleCislo(const QString& aText) {
    qsizetype i = 0;
    const qsizetype n = aText.size();
    while (i < n && (aText[i] == QLatin1Char(' ') || aText[i] == QLatin1Char('\t')))
        ++i;
    bool zaporne = false;
    if (i < n && (aText[i] == QLatin1Char('+') || aText[i] == QLatin1Char('-'))) {
        zaporne = aText[i] == QLatin1Char('-');
        ++i;
    }
    // Saturates instead of overflowing; the read-back bounds take it from there.
    const qint64 strop = qint64(INT_MAX) + 1;
    qint64 hodnota = 0;
    bool cislice = false;
    for (; i < n && aText[i] >= QLatin1Char('0') && aText[i] <= QLatin1Char('9'); ++i) {
        // Applying the cap at each step keeps hodnota at most 2^31, so multiplying by 10 cannot
        // overflow a qint64.
        hodnota = std::min(strop, hodnota * 10 + (aText[i].unicode() - '0'));
        cislice = true;
    }
    if (!cislice)
        return 0;
    return static_cast<int>(std::clamp<qint64>(zaporne ? -hodnota : hodnota, INT_MIN, INT_MAX));
}

TNastaveniForm::TNastaveniForm(tConfig& aConfig, const tRegistrovaneEshopy& aRegistr, QWidget* aRodic)
    : TZakladniDialog(aRodic, QStringLiteral("Nastavení aplikace"), QSize(618, 496)), fConfig(aConfig),
      fRegistr(aRegistr) {
    setObjectName(QStringLiteral("TNastaveniForm"));
    // aVybratSlozkuExecute opens the folder picker only through this stored function.
    fVyberSlozky = [](QWidget* aRodic, const QString& aStart) {
        return QFileDialog::getExistingDirectory(aRodic, kVybratSlozku, aStart, QFileDialog::ShowDirsOnly);
    };

    auto* koren = new QVBoxLayout(this);
    koren->setContentsMargins(8, 8, 8, 8);
    koren->setSpacing(8);
    eInfo = new QLabel(
        QStringLiteral("Nastavení se ukládá do souboru Config.ini do stejné složky, jako je aplikace. "),
        this);
    eInfo->setObjectName(QStringLiteral("eInfo"));
    koren->addWidget(eInfo);
    pgStranky = new QTabWidget(this);
    pgStranky->setObjectName(QStringLiteral("pgStranky"));
    pgStranky->setDocumentMode(false);
    koren->addWidget(pgStranky, 1);
    // The pages are built first because the connections below take their widgets from PoleEshopu.
    VytvorStranky();
    koren->addWidget(SpodniPruh());
    btOk->setDefault(true); // Enter confirms, as in any settings dialog
    fTestSpojeni = new tUlohaNaPozadi(this);
    // Only lines starting with the '1' or '0' mark set in btVyzkousetSpojeniClick are kept. While
    // fZahoditTest is set, the lines of the cancelled test are dropped.
    connect(fTestSpojeni, &tUlohaNaPozadi::Protokol, this, [this](const QString& aRadek) {
        // Only the check lines; the job's own note of a cancel is said in Czech words of the test.
        if (!fZahoditTest && (aRadek.startsWith(u'0') || aRadek.startsWith(u'1'))) {
            fRadkyTestu.append(aRadek);
            ZobrazVysledekTestu();
        }
    });
    connect(fTestSpojeni, &tUlohaNaPozadi::Hotovo, this,
            [this](const tVysledekUlohy& aVysledek) { TestSpojeniSkoncil(aVysledek); });
    // textEdited fires only on user edits, not on the setText calls in NactiZKonfigurace, so
    // loading does not discard a result. The check boxes fail the cast, so toggling them never
    // discards a result.
    for (auto [pole, udaj] : PoleEshopu()) {
        Q_UNUSED(udaj)
        if (auto* edit = qobject_cast<QLineEdit*>(pole))
            connect(edit, &QLineEdit::textEdited, this, [this] { ZahodVysledekTestu(); });
    }
    // The combo box is filled before its change signal is connected (in FormCreate), so filling it
    // triggers no reaction.
    FormCreate();
}

void TNastaveniForm::VytvorStranky() {
    pgEshop = new QWidget();
    pgEshop->setObjectName(QStringLiteral("pgEshop"));
    {
        QVBoxLayout* s = RozlozeniStranky(pgEshop);
        tRadky typ(s);
        eTypEshopu = new QComboBox(pgEshop);
        eTypEshopu->setObjectName(QStringLiteral("eTypEshopu"));
        eTypEshopu->setEditable(false);
        eTypEshopu->setFixedWidth(273);
        btVyzkousetSpojeni = new QPushButton(QStringLiteral("Vyzkoušet spojení"), pgEshop);
        btVyzkousetSpojeni->setObjectName(QStringLiteral("btVyzkousetSpojeni"));
        btVyzkousetSpojeni->setToolTip(
            QStringLiteral("Vyzkoušet vyplněné údaje (ještě neuložené): zda e-shop odpovídá a co posílá"));
        // Without this, Enter in a field could press this button instead of the default OK.
        btVyzkousetSpojeni->setAutoDefault(false);
        btVyzkousetSpojeni->setMinimumWidth(btVyzkousetSpojeni->sizeHint().width() + 16);
        connect(btVyzkousetSpojeni, &QPushButton::clicked, this, [this] { btVyzkousetSpojeniClick(); });
        typ.Pridej(QStringLiteral("Druh e-shopu:"), eTypEshopu, btVyzkousetSpojeni);
        s->addWidget(
            Poznamka(pgEshop, QStringLiteral("Stačí vyplnit jen ty údaje, které používá Váš e-shop.")));
        tRadky pristup(s);
        eApiServer = pristup.Pole(QStringLiteral("API server:"), "eApiServer", 425);
        eApiKey = pristup.Pole(QStringLiteral("API klíč (key):"), "eApiKey", 425);
        eUsername = pristup.Pole(QStringLiteral("Přihlašovací jméno:"), "eUsername", 281);
        ePassword = pristup.Pole(QStringLiteral("Heslo:"), "ePassword", 281);
        eProduktyUrl = pristup.Pole(QStringLiteral("URL produktů:"), "eProduktyUrl", 425);
        eObjednavkyUrl = pristup.Pole(QStringLiteral("URL objednávek:"), "eObjednavkyUrl", 425);
        // This runs after the fields are created, because the eye's object name is taken from the
        // edit's name.
        SkryvatText(eApiKey);
        SkryvatText(ePassword);
        tRadky pocty(s);
        ePocetObjednavek = pocty.Pole(QStringLiteral("Počet objednávek, které se stahují z e-shopu:"),
                                      "ePocetObjednavek", 73);
        eStahovatPocetDni =
            pocty.Pole(QStringLiteral("Za kolik dní zpětně stahovat změny:"), "eStahovatPocetDni", 73);
        ePriAktualizaciObjednavekMazatCache = Zaskrtavatko(
            pgEshop, "ePriAktualizaciObjednavekMazatCache",
            QStringLiteral(
                "Při aktualizaci objednávek stahovat všechny detaily o objednávkách (nevyužívat již "
                "dříve stažená data)"));
        s->addWidget(ePriAktualizaciObjednavekMazatCache);
        // Hidden until there is a line to show. It uses rich text for the table of marks, and the
        // text can be selected for copying.
        eVysledekTestu = new QLabel(pgEshop);
        eVysledekTestu->setObjectName(QStringLiteral("eVysledekTestu"));
        eVysledekTestu->setTextFormat(Qt::RichText);
        eVysledekTestu->setWordWrap(true);
        eVysledekTestu->setTextInteractionFlags(Qt::TextSelectableByMouse);
        eVysledekTestu->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        eVysledekTestu->setVisible(false);
        s->addWidget(eVysledekTestu);
        s->addStretch(1);
    }
    pgStranky->addTab(pgEshop, QStringLiteral("E-shop"));

    pgFirma = new QWidget();
    pgFirma->setObjectName(QStringLiteral("pgFirma"));
    {
        QVBoxLayout* s = RozlozeniStranky(pgFirma);
        tRadky r(s);
        eFirmaJmeno = r.Pole(QStringLiteral("Název firmy:"), "eFirmaJmeno", 425);
        eFirmaUlice = r.Pole(QStringLiteral("Ulice:"), "eFirmaUlice", 281);
        eFirmaPsc = r.Pole(QStringLiteral("PSČ:"), "eFirmaPsc", 97);
        eFirmaMesto = r.Pole(QStringLiteral("Město:"), "eFirmaMesto", 281);
        eFirmaIco = r.Pole(QStringLiteral("IČO:"), "eFirmaIco", 97);
        eFirmaDic = r.Pole(QStringLiteral("DIČ:"), "eFirmaDic", 97);
        eFirmaRegCislo = r.Pole(QStringLiteral("Registrační číslo:"), "eFirmaRegCislo", 97);
        s->addStretch(1);
    }
    pgStranky->addTab(pgFirma, QStringLiteral("Údaje o firmě"));

    pgPasy = new QWidget();
    pgPasy->setObjectName(QStringLiteral("pgPasy"));
    {
        QVBoxLayout* s = RozlozeniStranky(pgPasy);
        eBarevneLogoEu =
            Zaskrtavatko(pgPasy, "eBarevneLogoEu", QStringLiteral("Logo na pasech tisknout barevně"));
        eJenRody = Zaskrtavatko(pgPasy, "eJenRody", QStringLiteral("Tisknout jen rodové názvy"));
        s->addWidget(eBarevneLogoEu);
        s->addWidget(eJenRody);
        s->addWidget(
            Poznamka(pgPasy, QStringLiteral("Standardní země původu a kód vysledovatelnosti se použijí u "
                                            "produktů, které nemají tyto údaje zadané:")));
        tRadky r(s);
        eStdZemePuvodu = r.Pole(QStringLiteral("Standardní země původu:"), "eStdZemePuvodu", 89);
        eStdKodVysledovatelnosti =
            r.Pole(QStringLiteral("Standardní kód vysledovatelnosti:"), "eStdKodVysledovatelnosti", 89);
        // Created with the free helper instead of tRadky::Pole because the row also needs the
        // folder button beside the field.
        eArchivPasuSlozka = Pole(pgPasy, "eArchivPasuSlozka", 345);
        aVybratSlozku = new QAction(TdmMain::Instance().Ikona(TdmMain::icSlozka), kVybratSlozku, this);
        aVybratSlozku->setObjectName(QStringLiteral("aVybratSlozku"));
        aVybratSlozku->setToolTip(kVybratSlozku);
        connect(aVybratSlozku, &QAction::triggered, this, [this] { aVybratSlozkuExecute(); });
        auto* btSlozka = new QToolButton(pgPasy);
        btSlozka->setObjectName(QStringLiteral("btVybratSlozku"));
        btSlozka->setDefaultAction(aVybratSlozku);
        btSlozka->setToolButtonStyle(Qt::ToolButtonIconOnly);
        btSlozka->setIconSize(QSize(TdmMain::kVelikost, TdmMain::kVelikost));
        // Makes the button a square as tall as the edit.
        int strana = eArchivPasuSlozka->sizeHint().height();
        btSlozka->setFixedSize(strana, strana);
        r.Pridej(QStringLiteral("Pasy v PDF ukládat do složky:"), eArchivPasuSlozka, btSlozka);
        s->addStretch(1);
    }
    pgStranky->addTab(pgPasy, QStringLiteral("Nastavení pasů"));

    pgDalsi = new QWidget();
    pgDalsi->setObjectName(QStringLiteral("pgDalsi"));
    {
        QVBoxLayout* s = RozlozeniStranky(pgDalsi);
        ePoSpusteniMaximalizovat = Zaskrtavatko(
            pgDalsi, "ePoSpusteniMaximalizovat",
            QStringLiteral("Po spuštění zobrazit aplikaci přes celou obrazovku (maximalizovat)"));
        s->addWidget(ePoSpusteniMaximalizovat);
        s->addWidget(Poznamka(
            pgDalsi,
            QStringLiteral(
                "Pokud máte vědecké názvy rostlin, které se mají použít pro tisk rostlinolékařských pasů, "
                "v e-shopu uložené v některém z uživatelských parametrů zboží, napište sem název tohoto "
                "parametru, např. \"Latinský název\". Pokud máte vědecké názvy rostlin přímo v názvu "
                "zboží, údaj nevyplňujte.")));
        tRadky r(s);
        eParametrLatinskyNazev =
            r.Pole(QStringLiteral("Parametr s vědeckým názvem rostlin:"), "eParametrLatinskyNazev", 345);
        eUpravitKodyZboziDleHeureky = Zaskrtavatko(
            pgDalsi, "eUpravitKodyZboziDleHeureky",
            QStringLiteral(
                "Upravovat kódy produktů podle pravidel Heureky (nahrazení nepovolených znaků znakem _)"));
        s->addWidget(eUpravitKodyZboziDleHeureky);
        s->addStretch(1);
    }
    pgStranky->addTab(pgDalsi, QStringLiteral("Další nastavení"));
}

// Shop types without a class are dropped. The rest are sorted by a locale-aware name comparison,
// and stable_sort keeps the registry order for equal names. The item data is the type id, which
// NactiZKonfigurace finds with findData and UlozDo reads back with currentData.
void TNastaveniForm::FormCreate() {
    eTypEshopu->clear();
    auto typy = fRegistr.Vsechny();
    std::erase_if(typy, [](const auto& aTyp) { return aTyp.second == nullptr; });
    std::vector<std::pair<QString, int>> polozky;
    for (const auto& [id, eshop] : typy)
        polozky.emplace_back(eshop->NazevEshopu(), id);
    std::stable_sort(polozky.begin(), polozky.end(), [](const auto& a, const auto& b) {
        return Lokalizace::PorovnejText(a.first, b.first) < 0;
    });
    for (const auto& [nazev, id] : polozky)
        eTypEshopu->addItem(nazev, id);
    connect(eTypEshopu, &QComboBox::currentIndexChanged, this, [this] {
        NastavPovolenaPole();
        ZahodVysledekTestu();
    });
}

// Gives the tUdajEshopu bit that governs each shop widget. NastavPovolenaPole uses it for
// enabling, and the constructor uses it for the discard connections.
std::vector<std::pair<QWidget*, tUdajEshopu>> TNastaveniForm::PoleEshopu() const {
    return {{eApiServer, udApiServer},
            {eApiKey, udApiKey},
            {eUsername, udUsername},
            {ePassword, udPassword},
            {eProduktyUrl, udProduktyUrl},
            {eObjednavkyUrl, udObjednavkyUrl},
            {ePocetObjednavek, udPocetObjednavek},
            {eStahovatPocetDni, udStahovatPocetDni},
            {ePriAktualizaciObjednavekMazatCache, udMazatCacheObjednavek},
            {eParametrLatinskyNazev, udParametrLatinskyNazev},
            {eUpravitKodyZboziDleHeureky, udUpravitKodyZbozi}};
}

void TNastaveniForm::NastavPovolenaPole() {
    // With no selection, or an id that is no longer registered, every field stays enabled.
    tUdajeEshopu pouzivane = kVsechnyUdajeEshopu;
    if (eTypEshopu->currentIndex() >= 0)
        if (tRegistrovanyEshopClass eshop = fRegistr.Najdi(eTypEshopu->currentData().toInt()))
            pouzivane = eshop->PouzivaneUdaje();
    // Labels are found by their buddy across the whole dialog, so each label set up by
    // tRadky::Pridej follows its field.
    const QList<QLabel*> popisky = findChildren<QLabel*>();
    for (auto [pole, udaj] : PoleEshopu()) {
        const bool povolit = (pouzivane & udaj) != 0;
        pole->setEnabled(povolit);
        for (QLabel* popisek : popisky)
            if (popisek->buddy() == pole)
                popisek->setEnabled(povolit);
    }
}

// One table serves both loading and saving, so each text field is read from and written to the
// same member.
std::vector<std::pair<QLineEdit*, QString tConfig::*>> TNastaveniForm::TextovaPole() const {
    return {{eApiServer, &tConfig::ApiServer},
            {eApiKey, &tConfig::ApiKey},
            {eUsername, &tConfig::Username},
            {ePassword, &tConfig::Password},
            {eProduktyUrl, &tConfig::ProduktyUrl},
            {eObjednavkyUrl, &tConfig::ObjednavkyUrl},
            {eFirmaJmeno, &tConfig::FirmaJmeno},
            {eFirmaUlice, &tConfig::FirmaUlice},
            {eFirmaPsc, &tConfig::FirmaPsc},
            {eFirmaMesto, &tConfig::FirmaMesto},
            {eFirmaIco, &tConfig::FirmaIco},
            {eFirmaDic, &tConfig::FirmaDic},
            {eFirmaRegCislo, &tConfig::FirmaRegCislo},
            {eStdZemePuvodu, &tConfig::StdZemePuvodu},
            {eStdKodVysledovatelnosti, &tConfig::StdKodVysledovatelnosti},
            {eArchivPasuSlozka, &tConfig::ArchivPasuSlozka},
            {eParametrLatinskyNazev, &tConfig::ParametrLatinskyNazev}};
}

std::vector<std::pair<QLineEdit*, std::int32_t tConfig::*>> TNastaveniForm::CiselnaPole() const {
    return {{ePocetObjednavek, &tConfig::PocetObjednavek}, {eStahovatPocetDni, &tConfig::StahovatPocetDni}};
}

std::vector<std::pair<QCheckBox*, bool tConfig::*>> TNastaveniForm::Prepinace() const {
    return {{ePriAktualizaciObjednavekMazatCache, &tConfig::PriAktualizaciObjednavekMazatCache},
            {eBarevneLogoEu, &tConfig::BarevneLogoEu},
            {eJenRody, &tConfig::JenRody},
            {ePoSpusteniMaximalizovat, &tConfig::PoSpusteniMaximalizovat},
            {eUpravitKodyZboziDleHeureky, &tConfig::UpravitKodyZboziDleHeureky}};
}

void TNastaveniForm::NactiZKonfigurace() {
    // findData gives −1 for a stored type that is not in the list, which leaves no selection.
    eTypEshopu->setCurrentIndex(eTypEshopu->findData(fConfig.TypEshopu));
    // Setting the same index emits no change signal, so the field states are refreshed here
    // directly.
    NastavPovolenaPole(); // also when the index stayed as it was
    for (auto [edit, pole] : TextovaPole())
        edit->setText(fConfig.*pole);
    for (auto [edit, pole] : CiselnaPole())
        edit->setText(QString::number(fConfig.*pole));
    for (auto [prepinac, pole] : Prepinace())
        prepinac->setChecked(fConfig.*pole);
}

void TNastaveniForm::UlozDoKonfigurace() {
    UlozDo(fConfig);
}

void TNastaveniForm::UlozDo(tConfig& aCil) const {
    // With no selection, the stored TypEshopu is kept rather than overwritten.
    if (eTypEshopu->currentIndex() >= 0)
        aCil.TypEshopu = eTypEshopu->currentData().toInt();
    for (auto [edit, pole] : TextovaPole())
        aCil.*pole = edit->text();
    // The parameter name is looked up in the shop's data: stray blanks would never match.
    aCil.ParametrLatinskyNazev = OrizniText(aCil.ParametrLatinskyNazev);
    for (auto [edit, pole] : CiselnaPole())
        aCil.*pole = PrevedNaCeleCislo(edit->text());
    for (auto [prepinac, pole] : Prepinace())
        aCil.*pole = prepinac->isChecked();
}

bool TNastaveniForm::TestSpojeniBezi() const {
    return fTestSpojeni->Bezi();
}

void TNastaveniForm::btVyzkousetSpojeniClick() {
    // While a test is running, the same button cancels it.
    if (fTestSpojeni->Bezi()) {
        fTestSpojeni->Zrus();
        return;
    }
    // The values as typed, bounded as reading them back from the file would bound them.
    tConfig nastaveni = fConfig;
    UlozDo(nastaveni);
    nastaveni.PocetObjednavek = std::clamp(nastaveni.PocetObjednavek, 1, 100000);
    nastaveni.StahovatPocetDni = std::clamp(nastaveni.StahovatPocetDni, 1, 10000);
    fRadkyTestu.clear();
    btVyzkousetSpojeni->setText(QStringLiteral("Zrušit zkoušku"));
    const tRegistrovaneEshopy* registr = &fRegistr;
    // The job captures the copy by value and the registry by pointer, because it runs in the
    // background while the form may change.
    fTestSpojeni->Spust([nastaveni, registr](const tProtokolProc& aProtokol) {
        const tVysledekTestuSpojeni v =
            TestSpojeni::VyzkousejSpojeni(nastaveni, *registr, [&](const tKontrolaSpojeni& aKontrola) {
                // Each check becomes one line, marked '1' or '0' for the Protokol handler to pick
                // up.
                aProtokol((aKontrola.fOk ? u'1' : u'0') + aKontrola.Radek());
            });
        // The final note, if there is one, is marked as a failure or a pass by fPoznamkaJeChyba.
        if (!v.fPoznamka.isEmpty())
            aProtokol((v.fPoznamkaJeChyba ? u'0' : u'1') + v.fPoznamka);
        // The job always reports success; the failures of checks travel only as '0' lines.
        return tVysledekUlohy();
    });
    // Shows the in-progress row at once, even before any line arrives.
    ZobrazVysledekTestu();
}

void TNastaveniForm::TestSpojeniSkoncil(const tVysledekUlohy& aVysledek) {
    btVyzkousetSpojeni->setText(QStringLiteral("Vyzkoušet spojení"));
    // exchange also clears the flag, so the next test reports normally. A discarded test leaves no
    // lines; a cancelled or failed one adds a '0' line.
    if (std::exchange(fZahoditTest, false))
        fRadkyTestu.clear();
    else if (aVysledek.fStav == tVysledekUlohy::tStav::Zruseno)
        fRadkyTestu.append(QStringLiteral("0Zkouška spojení byla zrušena."));
    else if (aVysledek.fStav == tVysledekUlohy::tStav::Chyba)
        fRadkyTestu.append(QLatin1Char('0') + QStringLiteral("Zkoušku spojení se nepodařilo dokončit: ") +
                           TextVysledku(aVysledek));
    ZobrazVysledekTestu();
}

void TNastaveniForm::ZobrazVysledekTestu() {
    // One row a line: the mark, and the text wrapping beside it rather than under it.
    QString radky;
    // Each line's text is HTML-escaped, because it can carry text received from the shop into a
    // rich-text label.
    for (const QString& r : std::as_const(fRadkyTestu)) {
        const bool ok = r.startsWith(u'1');
        radky += QStringLiteral("<tr><td style=\"color:%1; font-weight:bold; padding-right:4px\">%2</td>"
                                "<td>%3</td></tr>")
                     .arg(ok ? QStringLiteral("#1a7f37") : QStringLiteral("#c0282d"),
                          ok ? QStringLiteral("\u2713") : QStringLiteral("\u2717"), r.mid(1).toHtmlEscaped());
    }
    // The progress row is present only while the job runs, so TestSpojeniSkoncil removes it by
    // redrawing.
    if (fTestSpojeni->Bezi())
        radky +=
            QStringLiteral("<tr><td></td><td style=\"color:#555555\">Zkouším spojení s e-shopem…</td></tr>");
    // An empty result sets no text and hides the label.
    eVysledekTestu->setText(radky.isEmpty() ? QString()
                                            : QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">") +
                                                  radky + QStringLiteral("</table>"));
    eVysledekTestu->setVisible(!radky.isEmpty());
}

void TNastaveniForm::ZahodVysledekTestu() {
    // Setting fZahoditTest before cancelling makes the Protokol handler and TestSpojeniSkoncil
    // drop whatever the old test still reports.
    if (fTestSpojeni->Bezi()) {
        fZahoditTest = true; // its lines would speak of other values
        fTestSpojeni->Zrus();
    }
    fRadkyTestu.clear();
    ZobrazVysledekTestu();
}

// A running test is cancelled whichever way the dialog closes, whether by OK, by Cancel or by
// closing the window.
void TNastaveniForm::done(int aVysledek) {
    if (fTestSpojeni->Bezi())
        fTestSpojeni->Zrus();
    TZakladniDialog::done(aVysledek);
}

void TNastaveniForm::aVybratSlozkuExecute() {
    // The start folder is the trimmed field text. An empty answer (the picker was cancelled)
    // leaves the field as it was.
    QString slozka = fVyberSlozky(this, OrizniText(eArchivPasuSlozka->text()));
    if (!slozka.isEmpty())
        eArchivPasuSlozka->setText(QDir::toNativeSeparators(slozka));
}

void TNastaveniForm::aOkExecute() {
    // Values are written into fConfig only on OK; closing the dialog any other way leaves fConfig
    // untouched.
    UlozDoKonfigurace();
    accept();
}

void TNastaveniForm::showEvent(QShowEvent* aUdalost) {
    TZakladniDialog::showEvent(aUdalost);
    // Shows from the window system, such as restoring a minimised window, keep the typed values.
    // Each show the program asks for reloads from fConfig, drops any unsaved edits and returns to
    // the first page.
    if (aUdalost->spontaneous())
        return;
    NactiZKonfigurace();
    pgStranky->setCurrentIndex(0);
    eTypEshopu->setFocus();
}
