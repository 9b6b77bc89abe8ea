// The main window's panels: products, orders and the items of the shown order.
#include "app/Main.h"

#include "app/Mrizka.h"
#include "app/Panely.h"
#include "config/ConfigUtil.h"
#include "passport/VyberProduktu.h"
#include "shop/ObjednavkyVybrane.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

// Sort key of each orders column; "F" has none.
constexpr tObjednavkyRazeni kRazeniSloupcu[] = {orId,     orZadne,     orFaktura, orCisloObjednavky,
                                                orStatus, orJmeno,     orUlice,   orPsc,
                                                orMesto,  orVytvoreno, orFirma,   orEmail};
// Column value meaning the current sort has no column, so the grid shows no arrow.
constexpr int kBezRazeni = -1;

// Linear search of kRazeniSloupcu in which orZadne never maps to a column. Example: orFaktura
// gives 2, and orZadne gives kBezRazeni.
int SloupecRazeni(tObjednavkyRazeni aRazeni) {
    for (int i = 0; i < int(std::size(kRazeniSloupcu)); ++i)
        if (kRazeniSloupcu[i] == aRazeni && aRazeni != orZadne)
            return i;
    return kBezRazeni;
}

} // namespace

void TMainForm::PripojPanely() {
    // Handlers that change data go through Proved; a row change in the products grid only
    // refreshes the actions.
    connect(eProduktyFiltr, &QLineEdit::textChanged, this,
            [this] { Proved([this] { eProduktyFiltrChange(); }); });
    connect(eFiltrVyzadujePas, &QCheckBox::stateChanged, this,
            [this] { Proved([this] { eProduktyFiltrChange(); }); });
    // Enter in a filter box moves the focus to the grid it filters.
    connect(eProduktyFiltr, &QLineEdit::returnPressed, grProdukty, [this] { grProdukty->setFocus(); });
    connect(eObjednavkyFiltr, &QLineEdit::textChanged, this, [this] {
        Proved([this] {
            FiltrujObjednavky();
            AktualizujAkce();
        });
    });
    connect(eObjednavkyFiltr, &QLineEdit::returnPressed, grObjednavky, [this] { grObjednavky->setFocus(); });
    connect(grProdukty, &tMrizka::ZmenaRadku, this, [this] { AktualizujAkce(); });
    connect(grObjednavky, &tMrizka::ZmenaRadku, this, [this] { Proved([this] { grObjednavkyClick(); }); });
    connect(grObjednavky, &tMrizka::KlikNaTitulek, this,
            [this](int aSloupec) { Proved([this, aSloupec] { grObjednavkyFixedCellClick(aSloupec); }); });
    connect(grPolozky, &QAbstractItemView::doubleClicked, this,
            [this] { Proved([this] { NajdiPolozkuVProduktech(); }); });
    connect(grProdukty, &QAbstractItemView::doubleClicked, this,
            [this] { Proved([this] { aProduktyVlastnostiExecute(); }); });
    connect(aStahnoutProdukty, &QAction::triggered, this,
            [this] { Proved([this] { aStahnoutProduktyExecute(); }); });
    // true downloads first and then loads; false only loads the local copy.
    connect(aObjednavkyAktualizovat, &QAction::triggered, this,
            [this] { Proved([this] { AktualizujObjednavky(true); }); });
    connect(aObjednavkyNacistZeZalohy, &QAction::triggered, this,
            [this] { Proved([this] { AktualizujObjednavky(false); }); });
    connect(aNajdiPolozkuObjednavkyVProduktech, &QAction::triggered, this,
            [this] { Proved([this] { NajdiPolozkuVProduktech(); }); });
    // Where the last left press on the products grid was: column widths are stored only
    // after a press on the caption row.
    grProdukty->viewport()->installEventFilter(this);
    // The header has its own viewport, so it needs its own filter to see presses on the caption
    // row.
    grProdukty->horizontalHeader()->viewport()->installEventFilter(this);
}

// Always returns false, so the grid still gets every press and release. grProduktyRow records
// where the last left press was: 0 for the caption row, data row + 1 for a cell, and -1 for
// neither.
bool TMainForm::MysNadProdukty(QObject* aObjekt, QEvent* aUdalost) {
    if (aUdalost->type() != QEvent::MouseButtonPress && aUdalost->type() != QEvent::MouseButtonRelease)
        return false;
    bool hlavicka = aObjekt == grProdukty->horizontalHeader()->viewport();
    if (!hlavicka && aObjekt != grProdukty->viewport())
        return false;
    if (aUdalost->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(aUdalost);
        if (m->button() != Qt::LeftButton)
            return false;
        QPoint pos = m->position().toPoint();
        if (hlavicka) {
            int c = grProdukty->horizontalHeader()->logicalIndexAt(pos);
            grProduktyCol = c;
            // Example: a press on caption column 2 gives col 2, row 0. A press on the cell in data
            // row 4, column 1 gives col 1, row 5.
            grProduktyRow = c >= 0 ? 0 : -1;
        } else {
            QModelIndex i = grProdukty->indexAt(pos);
            grProduktyCol = i.isValid() ? i.column() : -1;
            grProduktyRow = i.isValid() ? i.row() + 1 : -1;
        }
    } else if (aUdalost->type() == QEvent::MouseButtonRelease) {
        auto* m = static_cast<QMouseEvent*>(aUdalost);
        // A left release after a caption-row press stores the widths, which covers dragging a
        // column border. The row value is kept until the next press.
        if (m->button() == Qt::LeftButton && grProduktyRow == 0)
            Proved([this] { UlozSirkySloupcuProduktu(); });
    }
    return false;
}

void TMainForm::UlozSirkySloupcuProduktu() {
    QList<int> sirky = grProdukty->SirkyVPixelech();
    bool zmena = false;
    // Converts the pixel widths using the grid's dpi and reports through zmena whether any stored
    // width changed; the ini file is written only in that case.
    fConfig.NastavSirkySloupcuPodleGridu(&sirky, grProdukty->PixeluNaPalec(), zmena);
    if (zmena)
        fConfig.ZapisSirkySloupcuDoIni();
}

// Products panel.

QString TMainForm::DejIdOznacenehoProduktu() const {
    int i = grProdukty->AktualniRadek();
    // Empty string when there is no current row or the row is past the end of the filtered list.
    return (i >= 0 && i < fProduktyVybrane.size()) ? fProduktyVybrane[i] : QString();
}

void TMainForm::OznacProdukt(const QString& aProduktId) {
    qsizetype i = fProduktyVybrane.indexOf(aProduktId);
    // An id missing from the filtered list leaves the current row where it is.
    if (i >= 0)
        grProdukty->NastavAktualniRadek(static_cast<int>(i));
}

void TMainForm::FiltrujProdukty() {
    // The tri-state box maps partly checked to all products, checked to those needing a passport,
    // and unchecked to those without one.
    const Qt::CheckState stav = eFiltrVyzadujePas->checkState();
    const tFiltrPasu filtrPasu = stav == Qt::PartiallyChecked ? tFiltrPasu::Vse
                                 : stav == Qt::Checked        ? tFiltrPasu::VyzadujePas
                                                              : tFiltrPasu::BezPasu;
    // Rebuilds fProduktyVybrane, the product ids behind the grid's rows, from the filter text and
    // the passport settings.
    VyberProdukty(fProduktyIface, eProduktyFiltr->text(), filtrPasu, fProduktyVlastnosti, fKategorieBezPasu,
                  fProduktyVybrane);
    AktualizujAkce();
}

void TMainForm::NastavGridProduktu() {
    int radek = grProdukty->currentIndex().isValid() ? grProdukty->currentIndex().row() : 0;
    if (fProduktyIface) {
        tConfigSirkySloupcu vychozi;
        fProduktyIface->DejSirkuSloupcu(vychozi);
        // The catalogue's default widths replace the stored ones whenever the counts differ. For
        // example, 5 stored widths against 7 columns gives the 7 defaults.
        if (vychozi.size() != fConfig.SirkySloupcu.size())
            fConfig.SirkySloupcu = vychozi;
        // Keeps at least one column, even with no widths.
        fModelProdukty->NastavPocetSloupcu(std::max<int>(fConfig.SirkySloupcu.size(), 1));
    } else {
        fModelProdukty->NastavPocetSloupcu(1);
    }
    fModelProdukty->Obnov();
    if (fProduktyIface)
        grProdukty->NastavSirky(fConfig.SirkySloupcu);
    // The current row keeps its position as far as the new row count allows.
    grProdukty->NastavAktualniRadek(std::min(radek, fModelProdukty->rowCount() - 1));
}

// Keeps the selected product across the refilter: it is marked again by id on success, and also on
// an exception before the error goes on.
void TMainForm::eProduktyFiltrChange() {
    QString p = DejIdOznacenehoProduktu();
    try {
        FiltrujProdukty();
        NastavGridProduktu();
    } catch (...) {
        OznacProdukt(p);
        AktualizujAkce();
        throw;
    }
    OznacProdukt(p);
    AktualizujAkce();
}

void TMainForm::aStahnoutProduktyExecute() {
    if (!fProduktyIface || StahovaniBezi())
        return;
    // The work lambda captures the interface pointer, not the window; the grid is filled by the
    // callback that runs after the download.
    IProdukty* produkty = fProduktyIface;
    SpustStahovani(
        QStringLiteral("Stahování produktů"),
        [produkty](const tProtokolProc& aProtokol) {
            return produkty->StahniProdukty(aProtokol);
        },
        [this] { NactiProduktyDoGridu(); });
}

void TMainForm::NactiProduktyDoGridu() {
    tPresypaciHodiny hodiny;
    QString p = DejIdOznacenehoProduktu();
    // Re-marks the remembered product after both success and failure.
    auto nakonec = [&] { OznacProdukt(p); };
    try {
        if (fProduktyIface)
            fProduktyIface->NactiProdukty(Protokol());
        FiltrujProdukty();
        NastavGridProduktu();
        AktualizujAkce();
    } catch (...) {
        nakonec();
        throw;
    }
    nakonec();
}

// Orders panel.

int TMainForm::DejIdOznaceneObjednavky() const {
    int i = grObjednavky->AktualniRadek();
    return (i >= 0 && i < fObjednavkyVybrane.size()) ? fObjednavkyVybrane[i] : -1;
}

void TMainForm::OznacObjednavku(int aObjednavkaId) {
    qsizetype i = fObjednavkyVybrane.indexOf(aObjednavkaId);
    if (i >= 0)
        grObjednavky->NastavAktualniRadek(static_cast<int>(i));
}

void TMainForm::NastavRadkyObjednavek() {
    fModelObjednavky->Obnov();
    // kBezRazeni when the sort has no column. Only column 0 passes the vertical header's default
    // row height as the third argument.
    int sloupec = SloupecRazeni(fObjednavkyVybrane.DejRazeni());
    grObjednavky->NastavSipku(sloupec, fObjednavkyVybrane.DejSestupne(),
                              sloupec == 0 ? grObjednavky->verticalHeader()->defaultSectionSize() : 0);
}

void TMainForm::FiltrujObjednavky() {
    // The order whose items are shown and the current row, both taken before the filter rebuilds
    // the list.
    int s = fObjednavkaOznacenaIface ? fObjednavkaOznacenaIface->DejIdObjednavky() : -1;
    int radek = grObjednavky->currentIndex().isValid() ? grObjednavky->currentIndex().row() : 0;
    VyberObjednavky(fObjednavkyIface, eObjednavkyFiltr->text(), fObjednavkyVybrane);
    // Repainting is off and the grid's signals are blocked during the rebuild, so setting the row
    // does not fire ZmenaRadku and grObjednavkyClick. The items are refreshed explicitly
    // afterwards.
    grObjednavky->setUpdatesEnabled(false);
    {
        const QSignalBlocker blokovat(grObjednavky);
        NastavRadkyObjednavek();
        // Example: if shown order 17 is now at index 3, row 3 is current. If it was filtered out,
        // the row was 10 and 5 rows remain, row 4 is current. With no rows, -1.
        qsizetype i = s >= 0 ? fObjednavkyVybrane.indexOf(s) : -1;
        // The shown order stays current; otherwise the row keeps its position as far as it can.
        grObjednavky->NastavAktualniRadek(i >= 0 ? int(i)
                                                 : std::min(radek, fModelObjednavky->rowCount() - 1));
    }
    grObjednavky->setUpdatesEnabled(true);
    // The items grid follows the order under the current row.
    ZobrazPolozkyObjednavky();
    AktualizujAkce();
}

void TMainForm::ZobrazPolozkyObjednavky() {
    int i = grObjednavky->AktualniRadek();
    // Sets the shown order from the current row, or null without a valid row or orders source. The
    // items grid then goes back to its first row.
    fObjednavkaOznacenaIface = (fObjednavkyIface && i >= 0 && i < fObjednavkyVybrane.size())
                                   ? fObjednavkyIface->DejObjednavkaIface(fObjednavkyVybrane[i])
                                   : nullptr;
    fModelPolozek->Obnov();
    grPolozky->NastavAktualniRadek(0);
}

void TMainForm::grObjednavkyClick() {
    ZobrazPolozkyObjednavky();
    AktualizujAkce();
}

void TMainForm::grObjednavkyFixedCellClick(int aSloupec) {
    // A click on a column without a sort key (out of range or orZadne) keeps the sort but still
    // refilters.
    if (aSloupec >= 0 && aSloupec < int(std::size(kRazeniSloupcu)) && kRazeniSloupcu[aSloupec] != orZadne)
        fObjednavkyVybrane.NastavNoveRazeni(kRazeniSloupcu[aSloupec]);
    FiltrujObjednavky();
    ZobrazPolozkyObjednavky();
    AktualizujAkce();
}

void TMainForm::AktualizujObjednavky(bool aStahnout) {
    // With a download, the load runs later through the callback, which calls this again with
    // false.
    if (aStahnout) {
        // The orders held stay in the grids until the new copy is loaded after the download.
        if (!fObjednavkyIface || StahovaniBezi())
            return;
        IObjednavky* objednavky = fObjednavkyIface;
        SpustStahovani(
            QStringLiteral("Stahování objednávek"),
            [objednavky](const tProtokolProc& aProtokol) {
                return objednavky->StahniObjednavky(aProtokol);
            },
            [this] { AktualizujObjednavky(false); });
        return;
    }
    tPresypaciHodiny hodiny;
    int p = DejIdOznaceneObjednavky();
    // The shown order is dropped before the reload, because the reload replaces the order objects.
    fObjednavkaOznacenaIface = nullptr;
    // Restores the order by its remembered id, along with its items and the actions, on both
    // paths.
    auto nakonec = [&] {
        OznacObjednavku(p);
        ZobrazPolozkyObjednavky();
        AktualizujAkce();
    };
    try {
        if (fObjednavkyIface) {
            // The reload replaces the order objects: nothing may point into the old ones.
            fModelPolozek->Obnov();
            fObjednavkyIface->NactiObjednavky(Protokol());
        }
        FiltrujObjednavky();
        ZobrazPolozkyObjednavky();
    } catch (...) {
        // The grid keeps the ids it showed; rows whose orders are gone paint empty.
        nakonec();
        throw;
    }
    nakonec();
}

void TMainForm::NajdiPolozkuVProduktech() {
    IObjednavka* o = fObjednavkaOznacenaIface;
    int i = grPolozky->AktualniRadek();
    // Does nothing without a shown order, or with a row outside its items.
    if (!o || i < 0 || i >= o->DejPocetRadku())
        return;
    // Setting the filter text fires textChanged, which refilters the products by the item's
    // product id.
    if (IRadekObjednavky* r = o->DejRadek(i))
        eProduktyFiltr->setText(r->DejIdProduktu());
}
