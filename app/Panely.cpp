/*
 * Supplies the cells of the main window's three grids: orders, the lines of the shown order, and
 * products. Each model keeps only a reference to the main form and reads its selections, shop
 * interfaces and product properties on every call, so each cell is built from the form's current
 * state. The orders and items models take captions from fixed lists and build each cell in a
 * switch over the column. The products model hands both captions and cells to the catalogue's own
 * display call. The items model also marks each line's passport state, using a passport check it
 * computes once and shares across one paint.
 */
#include "app/Panely.h"

#include "app/DM_Main.h"
#include "app/Main.h"
#include "core/Lokalizace.h"
#include "passport/KontrolaPasu.h"
#include "passport/PasyUtil.h"
#include "printing/ExportPasu.h"
#include "shop/ObjednavkyVybrane.h"

#include <QTimer>

namespace {

using M = tBunka::tMistoIkony;

// Captions of the orders grid. Their count is the grid's column count, and their order must match
// the cases of tModelObjednavek::Bunka: for example, index 1 "F" is the icon column.
const QStringList kTitulkyObjednavek = {
    QStringLiteral("ID"),         QStringLiteral("F"),      QStringLiteral("Faktura"),
    QStringLiteral("Číslo obj."), QStringLiteral("Status"), QStringLiteral("Jméno odběratele"),
    QStringLiteral("Ulice"),      QStringLiteral("PSČ"),    QStringLiteral("Město"),
    QStringLiteral("Vytvořeno"),  QStringLiteral("Firma"),  QStringLiteral("E-mail")};

// Captions of the items grid, indexed like the cases of tModelPolozek::Bunka. Column 3 "Pas"
// carries the passport icon and is the only column tModelPolozek::Tip answers for.
const QStringList kTitulkyPolozek = {QStringLiteral("Množství"),
                                     QStringLiteral("Název 1 produktu"),
                                     QStringLiteral("Název 2 produktu"),
                                     QStringLiteral("Pas"),
                                     QStringLiteral("ID"),
                                     QStringLiteral("Cena malo"),
                                     QStringLiteral("Cena velko"),
                                     QStringLiteral("Země"),
                                     QStringLiteral("Kód"),
                                     QStringLiteral("Název pro pas"),
                                     QStringLiteral("Kategorie")};

// aVpravo right-aligns the cell; the grids use it for ids, quantities and prices.
tBunka Text(QString aText, bool aVpravo = false) {
    tBunka b;
    b.fText = std::move(aText);
    b.fZarovnatVpravo = aVpravo;
    return b;
}

// A cell with an icon only, centred, and no text.
tBunka Ikona(int aIkona) {
    tBunka b;
    b.fIkona = aIkona;
    b.fMistoIkony = M::Stred;
    return b;
}

// The passport check of the order the items grid shows (none without an order or a catalogue).
tKontrolaPasu KontrolaZobrazene(TMainForm& aOkno) {
    if (!aOkno.fObjednavkaOznacenaIface || !aOkno.fProduktyIface)
        return {};
    return ZkontrolujPasyObjednavky(*aOkno.fObjednavkaOznacenaIface, aOkno.PodkladyPasu());
}

} // namespace

tModelObjednavek::tModelObjednavek(TMainForm& aOkno) : tMrizkaModel(&aOkno), fOkno(aOkno) {}

int tModelObjednavek::PocetRadku() const {
    return static_cast<int>(fOkno.fObjednavkyVybrane.size());
}

int tModelObjednavek::PocetSloupcu() const {
    return static_cast<int>(kTitulkyObjednavek.size());
}

tBunka tModelObjednavek::Titulek(int aSloupec) const {
    // Only the id column (0) is right-aligned, as its cells are.
    tBunka b = Text(kTitulkyObjednavek.value(aSloupec), aSloupec == 0);
    b.fPevna = true;
    return b;
}

tBunka tModelObjednavek::Bunka(int aRadek, int aSloupec) const {
    const auto& vybrane = fOkno.fObjednavkyVybrane;
    // A missing orders interface, or a row outside the selection, gives an empty cell.
    if (!fOkno.fObjednavkyIface || aRadek < 0 || aRadek >= vybrane.size())
        return {};
    // The selection holds order ids, and each order is looked up anew for every cell. An id whose
    // order is gone gives an empty cell.
    IObjednavka* o = fOkno.fObjednavkyIface->DejObjednavkaIface(vybrane[aRadek]);
    if (!o)
        return {};
    switch (aSloupec) {
    case 0:
        return Text(QString::number(o->DejIdObjednavky()), true);
    case 1:
        // A deleted order shows the delete icon even if it was also invoiced; the column holds one
        // icon.
        if (o->DejJeSmazana())
            return Ikona(TdmMain::icSmazat);
        if (o->DejJeFakturovana())
            return Ikona(TdmMain::icFaktura);
        return {};
    case 2:
        return Text(o->DejCisloFaktury());
    case 3:
        return Text(o->DejCisloObjednavky());
    case 4:
        return Text(o->DejStatus());
    case 5:
        return Text(o->DejJmenoOdberatele());
    case 6:
        return Text(o->DejUlici());
    case 7:
        return Text(o->DejPsc());
    case 8:
        return Text(o->DejMesto());
    case 9:
        return Text(Lokalizace::DatumACas(o->DejDatumACasVytvoreni()));
    case 10:
        return Text(o->DejFirmu());
    case 11:
        return Text(o->DejEmail());
    default:
        return {};
    }
}

tModelPolozek::tModelPolozek(TMainForm& aOkno) : tMrizkaModel(&aOkno), fOkno(aOkno) {
    // A reset or a change of data drops the cached check, so the next cell recomputes it from the
    // order shown then.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this] { fKontrola.reset(); });
    connect(this, &QAbstractItemModel::dataChanged, this, [this] { fKontrola.reset(); });
}

const tKontrolaPasu& tModelPolozek::Kontrola() const {
    if (!fKontrola) {
        // The check is built on the first call after it was dropped. The zero-delay timer drops it
        // again once control returns to the event loop, so all cells of one paint share one check,
        // and a later paint never reuses it, even without a model signal.
        fKontrola = KontrolaZobrazene(fOkno);
        QTimer::singleShot(0, this, [this] { fKontrola.reset(); });
    }
    return *fKontrola;
}

int tModelPolozek::PocetRadku() const {
    // With no order shown, the grid is empty.
    return fOkno.fObjednavkaOznacenaIface ? fOkno.fObjednavkaOznacenaIface->DejPocetRadku() : 0;
}

int tModelPolozek::PocetSloupcu() const {
    return static_cast<int>(kTitulkyPolozek.size());
}

tBunka tModelPolozek::Titulek(int aSloupec) const {
    // Quantity, id and both prices (columns 0, 4, 5 and 6) are right-aligned, matching their
    // cells.
    tBunka b = Text(kTitulkyPolozek.value(aSloupec),
                    aSloupec == 0 || aSloupec == 4 || aSloupec == 5 || aSloupec == 6);
    b.fPevna = true;
    return b;
}

tBunka tModelPolozek::Bunka(int aRadek, int aSloupec) const {
    IObjednavka* o = fOkno.fObjednavkaOznacenaIface;
    if (!o || aRadek < 0 || aRadek >= o->DejPocetRadku())
        return {};
    IRadekObjednavky* r = o->DejRadek(aRadek);
    if (!r)
        return {};
    // The catalogue is searched by the line's product id and first name. Without a catalogue, p
    // stays null, and the columns that need it show empty text or the unknown-product icon.
    IProdukt* p = fOkno.fProduktyIface
                      ? fOkno.fProduktyIface->DejProduktIface(r->DejIdProduktu(), r->DejNazev1())
                      : nullptr;
    // May be null; columns 7 and 8 are then empty.
    const tProduktVlastnosti* v = fOkno.fProduktyVlastnosti.DejVlastnosti(r->DejIdProduktu());
    switch (aSloupec) {
    case 0:
        return Text(Lokalizace::FormatMnozstvi(r->DejMnozstvi()), true);
    case 1:
        return Text(r->DejNazev1());
    case 2: {
        QString n2 = r->DejNazev2();
        // The line's own second name wins; the catalogue's is used only when the line has none.
        if (n2.isEmpty() && p)
            n2 = p->DejNazev2Produktu();
        return Text(n2);
    }
    case 3: {
        // A line whose product is not in the catalogue gets the unknown-product icon, before any
        // passport evaluation.
        if (!p)
            return Ikona(TdmMain::icNeznamyProdukt);
        tVyhodnoceniPasu pas = VyhodnotPas(v, p, fOkno.fKategorieBezPasu);
        // A product that needs no passport shows no icon.
        if (pas.fBezPasu)
            return {};
        // Any finding of the check for this line, error or warning alike, switches to the warning
        // variant. fPasCHZ chooses between the two icon pairs.
        if (!Kontrola().NalezyRadku(aRadek).empty())
            return Ikona(pas.fPasCHZ ? TdmMain::icPasCHZUpozorneni : TdmMain::icPasUpozorneni);
        return Ikona(pas.fPasCHZ ? TdmMain::icPasCHZ : TdmMain::icPas);
    }
    case 4:
        return Text(r->DejIdProduktu(), true);
    case 5:
        return Text(Lokalizace::FormatCena(r->DejCenuMalo()), true);
    case 6:
        return Text(Lokalizace::FormatCena(r->DejCenuVelko()), true);
    case 7:
        return Text(v ? v->ZemePuvodu() : QString());
    case 8:
        return Text(v ? v->KodVysledovatelnosti() : QString());
    case 9:
        return Text(p ? p->DejNazevProPas() : QString());
    case 10:
        return Text(p ? p->DejNazevKategorie() : QString());
    default:
        return {};
    }
}

QString tModelPolozek::Tip(int aRadek, int aSloupec) const {
    // Only the "Pas" column has a tooltip. Each finding becomes one paragraph, with its message
    // HTML-escaped so the text cannot break the markup.
    if (aSloupec != 3)
        return {};
    QString tip;
    for (const tNalezKontroly* n : Kontrola().NalezyRadku(aRadek))
        tip += QStringLiteral("<p><b>%1:</b> %2</p>")
                   .arg(n->JeChyba() ? QStringLiteral("Chyba") : QStringLiteral("Upozornění"),
                        n->fZprava.toHtmlEscaped());
    // A tooltip of rich text wraps very narrow on its own; the table gives it a readable width.
    return tip.isEmpty()
               ? tip
               : QStringLiteral("<table width=\"380\"><tr><td>") + tip + QStringLiteral("</td></tr></table>");
}

tModelProduktu::tModelProduktu(TMainForm& aOkno) : tMrizkaModel(&aOkno), fOkno(aOkno) {}

int tModelProduktu::PocetRadku() const {
    return static_cast<int>(fOkno.fProduktyVybrane.size());
}

int tModelProduktu::PocetSloupcu() const {
    return fPocetSloupcu;
}

tBunka tModelProduktu::Titulek(int aSloupec) const {
    if (!fOkno.fProduktyIface)
        return {};
    // Row 0 asks the catalogue for the column's caption, while cells ask for row aRadek + 1.
    tBunka b = fOkno.fProduktyIface->ZobrazeniVProduktech(aSloupec, 0, QString(), nullptr, false, false);
    b.fIkona = -1; // the caption row shows text only
    return b;
}

tBunka tModelProduktu::Bunka(int aRadek, int aSloupec) const {
    if (!fOkno.fProduktyIface || aRadek < 0 || aRadek >= fOkno.fProduktyVybrane.size())
        return {};
    const QString& id = fOkno.fProduktyVybrane[aRadek];
    // Products are looked up by id alone. The empty second argument differs from the items grid,
    // which also passes the line's name.
    IProdukt* p = fOkno.fProduktyIface->DejProduktIface(id, QString());
    const tProduktVlastnosti* v = fOkno.fProduktyVlastnosti.DejVlastnosti(id);
    tVyhodnoceniPasu pas = VyhodnotPas(v, p, fOkno.fKategorieBezPasu);
    // The catalogue builds the cell; this model adds only the properties and the passport
    // evaluation. For example, the first selected product is asked for as row 1.
    return fOkno.fProduktyIface->ZobrazeniVProduktech(aSloupec, aRadek + 1, id, v, pas.fBezPasu, pas.fPasCHZ);
}
