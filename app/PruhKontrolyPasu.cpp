/*
 * Builds the strip that reports the passport check: a bold header button with the check's counts,
 * and a second button that shows or hides a scrolling list of all findings. The colours and icon
 * are chosen once, in the constructor: the red set when the check has errors, the amber one
 * otherwise. Both buttons are checkable and kept in step by Rozbal. The list's height is
 * recomputed whenever the list is toggled or the strip is resized, and the button texts and tips
 * follow the list's visibility.
 */
#include "app/PruhKontrolyPasu.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Light background, a line under it and dark text in the colour of the worst finding.
struct tBarvy {
    const char* fPozadi;
    const char* fOkraj;
    const char* fText;
};
// Both sets colour the whole strip. In the list, an error's severity word takes kChyba's line
// colour, and a warning's takes kUpozorneni's text colour.
constexpr tBarvy kChyba{"#fde8e6", "#d0392e", "#8c1a12"};
constexpr tBarvy kUpozorneni{"#fff5d6", "#e0a800", "#5e4700"};

// The most lines of findings the list shows before it scrolls; see UpravVyskuSeznamu.
constexpr int kNejviceRadkuSeznamu = 8;

} // namespace

tPruhKontrolyPasu::tPruhKontrolyPasu(const tKontrolaPasu& aKontrola, QWidget* aRodic) : QFrame(aRodic) {
    setObjectName(QStringLiteral("pruhKontrolyPasu"));
    const bool chyba = aKontrola.MaChyby();
    const tBarvy& b = chyba ? kChyba : kUpozorneni;
    // Each rule is scoped by the strip's object name, so it reaches only this strip and its
    // children.
    setStyleSheet(
        QStringLiteral("#pruhKontrolyPasu { background: %1; border-bottom: 1px solid %2; }"
                       "#pruhKontrolyPasu QToolButton { border: none; color: %3; padding: 4px 6px; }"
                       "#pruhKontrolyPasu QToolButton:hover { text-decoration: underline; }"
                       "#pruhKontrolyPasu QScrollArea, #pruhKontrolyPasu QLabel { background: %1; "
                       "border: none; color: %3; }")
            .arg(QLatin1String(b.fPozadi), QLatin1String(b.fOkraj), QLatin1String(b.fText)));

    btKontrola = new QToolButton(this);
    btKontrola->setObjectName(QStringLiteral("btKontrolaPasu"));
    btKontrola->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btKontrola->setIcon(
        style()->standardIcon(chyba ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning));
    btKontrola->setIconSize(QSize(18, 18));
    // The header is checkable too, so clicking it toggles the list just like the second button.
    btKontrola->setCheckable(true);
    btKontrola->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont tucne = btKontrola->font();
    tucne.setBold(true);
    btKontrola->setFont(tucne);
    btKontrola->setText(QStringLiteral("Kontrola pasů: ") + aKontrola.Pocty());
    btRozbalit = new QToolButton(this);
    btRozbalit->setObjectName(QStringLiteral("btRozbalitKontrolu"));
    btRozbalit->setCheckable(true);
    // Either button's toggle goes through Rozbal, which sets both buttons.
    for (QToolButton* t : {btKontrola, btRozbalit})
        connect(t, &QToolButton::toggled, this, [this](bool aRozbalit) { Rozbal(aRozbalit); });

    // A table, so that a long message wraps under itself and not under its severity.
    QString text = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const tNalezKontroly& n : aKontrola.fNalezy)
        text +=
            QStringLiteral("<tr><td style=\"color: %1; padding-right: 6px\"><b>%2:</b></td><td>%3</td></tr>")
                .arg(QLatin1String(n.JeChyba() ? kChyba.fOkraj : kUpozorneni.fText),
                     n.JeChyba() ? QStringLiteral("Chyba") : QStringLiteral("Upozornění"),
                     n.fZprava.toHtmlEscaped());
    text += QStringLiteral("</table>");
    // Created without a parent; setWidget below gives it to the scroll area.
    eNalezy = new QLabel(text);
    eNalezy->setObjectName(QStringLiteral("eNalezyKontroly"));
    eNalezy->setTextFormat(Qt::RichText);
    eNalezy->setWordWrap(true);
    eNalezy->setTextInteractionFlags(Qt::TextSelectableByMouse);
    eNalezy->setContentsMargins(26, 0, 10, 4);
    eNalezy->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    fSeznam = new QScrollArea(this);
    fSeznam->setObjectName(QStringLiteral("fSeznamNalezu"));
    fSeznam->setWidgetResizable(true);
    // There is no horizontal scrolling; the label wraps to the area's width instead.
    fSeznam->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fSeznam->setWidget(eNalezy);
    // The strip starts collapsed.
    fSeznam->setVisible(false);

    auto* hlavicka = new QHBoxLayout;
    hlavicka->setContentsMargins(0, 0, 0, 0);
    hlavicka->addWidget(btKontrola, 1);
    hlavicka->addWidget(btRozbalit);
    auto* rozlozeni = new QVBoxLayout(this);
    rozlozeni->setContentsMargins(4, 2, 8, 2);
    rozlozeni->setSpacing(0);
    rozlozeni->addLayout(hlavicka);
    rozlozeni->addWidget(fSeznam);
    AktualizujText();
}

bool tPruhKontrolyPasu::JeRozbaleny() const {
    // isVisibleTo, not isVisible, so the answer holds even while the strip itself is hidden.
    return fSeznam->isVisibleTo(this);
}

void tPruhKontrolyPasu::Rozbal(bool aRozbalit) {
    for (QToolButton* t : {btKontrola, btRozbalit}) {
        // Signals are blocked, so syncing the other button does not emit toggled and re-enter
        // Rozbal.
        const QSignalBlocker b(t);
        t->setChecked(aRozbalit);
    }
    fSeznam->setVisible(aRozbalit);
    AktualizujText();
    UpravVyskuSeznamu();
}

void tPruhKontrolyPasu::resizeEvent(QResizeEvent* aUdalost) {
    QFrame::resizeEvent(aUdalost);
    UpravVyskuSeznamu();
}

void tPruhKontrolyPasu::UpravVyskuSeznamu() {
    // As high as the findings need, up to a few lines; the rest scrolls.
    const int nejvic = kNejviceRadkuSeznamu * (fontMetrics().lineSpacing() + 2);
    // The width the label will wrap to, never below 100 pixels, for example before the area has
    // been laid out.
    const int sirka = std::max(100, fSeznam->width() - 2 * fSeznam->frameWidth());
    // For example, with a line spacing of 16 the cap is 8 * 18 = 144 pixels; a shorter list takes
    // only the label's wrapped height. The frame is added on both sides.
    fSeznam->setFixedHeight(std::min(nejvic, eNalezy->heightForWidth(sirka)) + 2 * fSeznam->frameWidth());
}

void tPruhKontrolyPasu::AktualizujText() {
    // The texts and tooltips follow the list's visibility, not the buttons' checked state.
    const bool rozbaleny = fSeznam->isVisibleTo(this);
    btRozbalit->setText(rozbaleny ? QStringLiteral("Skrýt ▲") : QStringLiteral("Zobrazit ▼"));
    const QString tip =
        rozbaleny ? QStringLiteral("Skrýt seznam zjištění") : QStringLiteral("Zobrazit seznam zjištění");
    btKontrola->setToolTip(tip);
    btRozbalit->setToolTip(tip);
}
