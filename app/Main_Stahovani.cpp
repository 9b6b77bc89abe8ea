// The main window's downloads: the network part on a worker, a progress row with "Zrušit"
// above the protocol, and what the window does with the outcome.
#include "app/Main.h"

#include "core/Uloha.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

namespace {
// The progress bar's scale when the total is known.
constexpr int kDilkuPrubehu = 1000;
} // namespace

void TMainForm::VytvorPruhStahovani(QWidget* aRodic) {
    pStahovani = new QWidget(aRodic);
    pStahovani->setObjectName(QStringLiteral("pStahovani"));
    auto* l = new QHBoxLayout(pStahovani);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    eStahovaniNazev = new QLabel(pStahovani);
    eStahovaniNazev->setObjectName(QStringLiteral("eStahovaniNazev"));
    // As wide as the column beside the products grid, so the bar starts where the grid does.
    eStahovaniNazev->setFixedWidth(154);
    {
        QFont f = eStahovaniNazev->font();
        f.setBold(true);
        eStahovaniNazev->setFont(f);
    }
    l->addWidget(eStahovaniNazev);
    eStahovaniPrubeh = new QProgressBar(pStahovani);
    eStahovaniPrubeh->setObjectName(QStringLiteral("eStahovaniPrubeh"));
    // The text goes beside the bar: a bar without a known total shows none.
    eStahovaniPrubeh->setTextVisible(false);
    eStahovaniPrubeh->setFixedHeight(16);
    l->addWidget(eStahovaniPrubeh, 1);
    eStahovaniPopis = new QLabel(pStahovani);
    eStahovaniPopis->setObjectName(QStringLiteral("eStahovaniPopis"));
    eStahovaniPopis->setMinimumWidth(
        eStahovaniPopis->fontMetrics().horizontalAdvance(QStringLiteral("objednávka 1 000 z 1 000")));
    l->addWidget(eStahovaniPopis);
    btZrusitStahovani = new QPushButton(QStringLiteral("Zrušit"), pStahovani);
    btZrusitStahovani->setObjectName(QStringLiteral("btZrusitStahovani"));
    btZrusitStahovani->setToolTip(
        QStringLiteral("Zastavit stahování; uložená data zůstanou, jak byla před ním"));
    btZrusitStahovani->setFixedSize(100, 25);
    btZrusitStahovani->setAutoDefault(false);
    l->addWidget(btZrusitStahovani);
    connect(btZrusitStahovani, &QPushButton::clicked, this, [this] { ZrusStahovani(); });
    pStahovani->hide();
}

bool TMainForm::StahovaniBezi() const {
    return fNacteniCeka || (fStahovani && fStahovani->Bezi());
}

void TMainForm::SpustStahovani(const QString& aNazev, tPraceUlohy aPrace, std::function<void()> aPotom) {
    if (StahovaniBezi())
        return;
    fPoStahovani = std::move(aPotom);
    eStahovaniNazev->setText(aNazev);
    eStahovaniPrubeh->setRange(0, 0); // nothing known yet: a busy bar
    eStahovaniPopis->clear();
    btZrusitStahovani->setEnabled(true);
    btZrusitStahovani->setText(QStringLiteral("Zrušit"));
    fStahovani->Spust(std::move(aPrace));
    UkazPruhStahovani(true);
    AktualizujAkce();
}

void TMainForm::UkazPruhStahovani(bool aUkazat) {
    if (pStahovani->isHidden() != aUkazat)
        return;
    // The row takes its room from the orders above, not from the products panel, whose
    // column of buttons has no height to spare.
    QList<int> vysky = Splitter1->sizes();
    if (aUkazat) {
        const int vyska = pStahovani->sizeHint().height() + pSortiment->layout()->spacing();
        fVyskaPruhuStahovani = vysky.size() == 2 && vysky[0] > 2 * vyska ? vyska : 0;
    }
    if (fVyskaPruhuStahovani > 0 && vysky.size() == 2) {
        const int posun = aUkazat ? fVyskaPruhuStahovani : -fVyskaPruhuStahovani;
        vysky[0] -= posun;
        vysky[1] += posun;
        Splitter1->setSizes(vysky);
    }
    pStahovani->setVisible(aUkazat);
}

void TMainForm::UkazPrubehStahovani(const tPrubeh& aPrubeh) {
    if (aPrubeh.fCelkem > 0) {
        eStahovaniPrubeh->setRange(0, kDilkuPrubehu);
        const qint64 dilku = aPrubeh.fHotovo * kDilkuPrubehu / aPrubeh.fCelkem;
        eStahovaniPrubeh->setValue(int(std::clamp<qint64>(dilku, 0, kDilkuPrubehu)));
    } else {
        eStahovaniPrubeh->setRange(0, 0);
    }
    eStahovaniPopis->setText(aPrubeh.Popis());
}

void TMainForm::ZrusStahovani() {
    if (!StahovaniBezi())
        return;
    fStahovani->Zrus();
    btZrusitStahovani->setEnabled(false);
    btZrusitStahovani->setText(QStringLiteral("Ruší se…"));
}

void TMainForm::UkonciStahovani() {
    if (fStahovani)
        fStahovani->ZrusACekej();
}

void TMainForm::StahovaniSkoncilo(const tVysledekUlohy& aVysledek) {
    UkazPruhStahovani(false);
    // Closed meanwhile: the shop objects are gone, there is nothing to show the outcome in.
    if (fUlozeno) {
        fPoStahovani = {};
        return;
    }
    // After a success (what was skipped has its own protocol lines) and after a failure the
    // download reported with its "CHYBA! ..." line, the local copy goes into the grids as it is
    // now: the files a failed Webareal update stored before its failure are shown, and the
    // protocol keeps its usual order (download, then load).
    const bool nahlasenaChyba = aVysledek.fStav == tVysledekUlohy::tStav::Chyba && !aVysledek.fVyjimka;
    if ((aVysledek.JeUspech() || nahlasenaChyba) && fPoStahovani) {
        fNacteniCeka = true;
        NactiPoStahovani();
        return;
    }
    fPoStahovani = {};
    AktualizujAkce();
    // A failure the download threw (a refused login) is shown as any other error of an action.
    // After a cancel (its line is in the protocol) the local copies are as they were and the
    // window keeps the data it holds.
    if (aVysledek.fStav == tVysledekUlohy::tStav::Chyba && aVysledek.fVyjimka)
        ZobrazChybu(this, aVysledek.fChyba);
}

void TMainForm::NactiPoStahovani() {
    if (fUlozeno)
        return;
    // A dialog open over the window may hold views into the objects the load replaces (an
    // order's preview, a batch of passports): the load waits until it is closed, and the
    // download counts as running until then.
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(200, this, [this] { NactiPoStahovani(); });
        return;
    }
    const std::function<void()> nacti = std::exchange(fPoStahovani, {});
    fNacteniCeka = false;
    AktualizujAkce();
    Proved(nacti);
}
