/*
 * Builds and runs the dialog for one product's passport properties. Before showing it, the caller
 * sets the vyb_ fields and calls Nastav with the product's names. On a show the program requests,
 * the edits and radio buttons are loaded from the vyb_ fields; on OK they are read back into them
 * before accept. The layout is laid out against the 601-pixel width passed to the base dialog, and
 * the constants below place the value column and the edits within it.
 */
#include "app/ProduktVlastnosti.h"

#include "passport/TextUtil.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Where the values of the read-only rows and the edits begin (from the dialog's left edge).
constexpr int kOdsazeni = 16;
// Left edge of the read-only values. Their caption column is 160 - 16 = 144 pixels wide, with no
// spacing after it.
constexpr int kHodnoty = 160;
// Left edge of the edits. Their caption column is at least 256 - 16 - 8 = 232 pixels, the 8 being
// the grid's horizontal spacing.
constexpr int kEdity = 256;
// From the value column to the dialog's right margin: 601 - 160 - 16 = 425 pixels.
constexpr int kSirkaHodnot = 601 - kHodnoty - kOdsazeni;

// A read-only value: long texts end with an ellipsis and show whole in the tooltip.
QLabel* Hodnota(QWidget* aRodic, const char* aJmeno) {
    // Shows "-" until Nastav sets the value.
    auto* l = new QLabel(QStringLiteral("-"), aRodic);
    l->setObjectName(QLatin1String(aJmeno));
    l->setTextFormat(Qt::PlainText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setFixedWidth(kSirkaHodnot);
    return l;
}

void NastavHodnotu(QLabel* aLabel, const QString& aText) {
    // The text is elided to the label's width, which Hodnota fixes. The tooltip carries the whole
    // text only when elision cut it, and is cleared otherwise, so an earlier value's tip does not
    // stay.
    QString zkraceny = aLabel->fontMetrics().elidedText(aText, Qt::ElideRight, aLabel->width());
    aLabel->setText(zkraceny);
    aLabel->setToolTip(zkraceny == aText ? QString() : aText);
}

QLineEdit* Edit(QWidget* aRodic, const char* aJmeno, int aSirka, int aDelka) {
    auto* e = new QLineEdit(aRodic);
    e->setObjectName(QLatin1String(aJmeno));
    e->setFixedWidth(aSirka);
    e->setMaxLength(aDelka); // what the store keeps; longer text would be cut off silently
    return e;
}

} // namespace

TProduktVlastnostiForm::TProduktVlastnostiForm(QWidget* aRodic)
    : TZakladniDialog(aRodic, QStringLiteral("Vlastnosti produktu"), QSize(601, 388)) {
    setObjectName(QStringLiteral("TProduktVlastnostiForm"));
    auto* koren = new QVBoxLayout(this);
    koren->setContentsMargins(kOdsazeni, 8, kOdsazeni, 8);
    koren->setSpacing(8);

    auto* info = new QGridLayout();
    info->setHorizontalSpacing(0);
    info->setVerticalSpacing(6);
    // With horizontal spacing 0, the values start exactly at kHodnoty.
    info->setColumnMinimumWidth(0, kHodnoty - kOdsazeni);
    eProduktId = Hodnota(this, "eProduktId");
    eProduktNazev = Hodnota(this, "eProduktNazev");
    eProduktNazev2 = Hodnota(this, "eProduktNazev2");
    eProduktNazevProPas = Hodnota(this, "eProduktNazevProPas");
    QFont tucne = eProduktNazevProPas->font();
    tucne.setBold(true);
    eProduktNazevProPas->setFont(tucne);
    info->addWidget(new QLabel(QStringLiteral("ID:"), this), 0, 0);
    info->addWidget(eProduktId, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("Název:"), this), 1, 0);
    info->addWidget(eProduktNazev, 1, 1);
    // The second name sits under the first, without a caption of its own.
    info->addWidget(eProduktNazev2, 2, 1);
    info->addWidget(new QLabel(QStringLiteral("Název pro pas:"), this), 3, 0);
    info->addWidget(eProduktNazevProPas, 3, 1);
    koren->addLayout(info);

    ePas = new QGroupBox(QStringLiteral("Pas:"), this);
    ePas->setObjectName(QStringLiteral("ePas"));
    ePas->setFixedSize(265, 105);
    ePasVolby = new QButtonGroup(this);
    auto* volby = new QVBoxLayout(ePas);
    const QString texty[] = {QStringLiteral("podle kategorie zboží"), QStringLiteral("NE, pas nevyžaduje"),
                             QStringLiteral("ANO, pas vyžaduje")};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(texty[i], ePas);
        r->setObjectName(QStringLiteral("ePas%1").arg(i));
        ePasVolby->addButton(r, i); // the button's id is the ordinal of its tProduktPas value
        volby->addWidget(r);
    }
    koren->addSpacing(4);
    koren->addWidget(ePas);
    koren->addSpacing(4);

    auto* edity = new QGridLayout();
    edity->setHorizontalSpacing(8);
    edity->setVerticalSpacing(6);
    edity->setColumnMinimumWidth(0, kEdity - kOdsazeni - 8);
    edity->setColumnStretch(2, 1);
    eZemePuvodu = Edit(this, "eZemePuvodu", 121, tProduktVlastnosti::kDelkaZemePuvodu);
    eKodVysledovatelnosti =
        Edit(this, "eKodVysledovatelnosti", 121, tProduktVlastnosti::kDelkaKoduVysledovatelnosti);
    eSkodliveOrganismy = Edit(this, "eSkodliveOrganismy", 329, tProduktVlastnosti::kDelkaSkodlivychOrganismu);
    const std::pair<QString, QLineEdit*> radky[] = {
        {QStringLiteral("Země původu nebo reg. číslo dodavatele:"), eZemePuvodu},
        {QStringLiteral("Kód vysledovatelnosti:"), eKodVysledovatelnosti},
        {QStringLiteral("Škodlivé organismy (pro chráněnou zónu):"), eSkodliveOrganismy}};
    // sirkaPopisku starts at the column minimum and grows to the widest caption's size hint. For
    // example, with no caption wider than 232, the long edit gets min(329, 601 - 32 - 232 - 8) =
    // 329 pixels, its full width.
    int radek = 0, sirkaPopisku = kEdity - kOdsazeni - 8;
    for (const auto& [popisek, edit] : radky) {
        auto* l = new QLabel(popisek, this);
        l->setBuddy(edit);
        sirkaPopisku = std::max(sirkaPopisku, l->sizeHint().width());
        edity->addWidget(l, radek, 0);
        edity->addWidget(edit, radek, 1, Qt::AlignLeft);
        ++radek;
    }
    // A wider font must not push the long edit past the dialog's edge.
    eSkodliveOrganismy->setFixedWidth(
        std::min(eSkodliveOrganismy->maximumWidth(), 601 - 2 * kOdsazeni - sirkaPopisku - 8));
    koren->addLayout(edity);
    koren->addStretch(1);
    koren->addWidget(SpodniPruh());
    btOk->setDefault(true); // Enter confirms

    // Tab visits the three radio buttons in turn, then the three edits, then OK and Cancel.
    setTabOrder(ePasVolby->button(0), ePasVolby->button(1));
    setTabOrder(ePasVolby->button(1), ePasVolby->button(2));
    setTabOrder(ePasVolby->button(2), eZemePuvodu);
    setTabOrder(eZemePuvodu, eKodVysledovatelnosti);
    setTabOrder(eKodVysledovatelnosti, eSkodliveOrganismy);
    setTabOrder(eSkodliveOrganismy, btOk);
    setTabOrder(btOk, btStorno);
}

void TProduktVlastnostiForm::Nastav(const QString& aId, const QString& aNazev, const QString& aNazev2,
                                    const QString& aNazevProPas) {
    NastavHodnotu(eProduktId, aId);
    NastavHodnotu(eProduktNazev, aNazev);
    NastavHodnotu(eProduktNazev2, aNazev2);
    NastavHodnotu(eProduktNazevProPas, aNazevProPas);
}

void TProduktVlastnostiForm::showEvent(QShowEvent* aUdalost) {
    TZakladniDialog::showEvent(aUdalost);
    // Only a show the program requests reloads the fields. A spontaneous one, coming from the
    // window system, keeps what the user has typed.
    if (aUdalost->spontaneous())
        return;
    eZemePuvodu->setText(vyb_ZemePuvodu);
    eKodVysledovatelnosti->setText(vyb_KodVysledovatelnosti);
    eSkodliveOrganismy->setText(vyb_SkodliveOrganismy);
    // A vyb_Pas with no matching button id checks nothing and leaves the radio buttons as they
    // were.
    if (QAbstractButton* b = ePasVolby->button(vyb_Pas))
        b->setChecked(true);
    eZemePuvodu->setFocus();
}

void TProduktVlastnostiForm::aOkExecute() {
    // The country of origin and the traceability code go through OrizniText before they are
    // stored.
    vyb_ZemePuvodu = OrizniText(eZemePuvodu->text());
    vyb_KodVysledovatelnosti = OrizniText(eKodVysledovatelnosti->text());
    // With no radio button checked, checkedId is -1, and vyb_Pas keeps its incoming value.
    if (int i = ePasVolby->checkedId(); i >= 0)
        vyb_Pas = static_cast<tProduktPas>(i);
    vyb_SkodliveOrganismy = eSkodliveOrganismy->text(); // as typed: spaces are part of the text
    accept();
}
