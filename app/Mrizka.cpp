/*
 * Implements the window's owner-drawn grid. Model subclasses describe each cell as a tBunka, and a
 * delegate and a header draw those descriptions through the shared NakresliBunku. The view paints
 * body cells by asking the delegate, which reads Bunka() from the model. The header reads
 * Titulek() and the view's arrow state. setModel keeps a typed pointer to the model, and both the
 * delegate and the header read that pointer, so a model that is not a tMrizkaModel gets only
 * background painting. Column widths are given at 96 dpi and scaled by the screen's logical dpi.
 */
#include "app/Mrizka.h"

#include "app/DM_Main.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

int tMrizkaModel::rowCount(const QModelIndex& aRodic) const {
    // An empty list still reports one row, so the grid shows a blank row. Child indexes report no
    // rows, because the table is flat.
    return aRodic.isValid() ? 0 : std::max(1, PocetRadku());
}

int tMrizkaModel::columnCount(const QModelIndex& aRodic) const {
    return aRodic.isValid() ? 0 : PocetSloupcu();
}

QVariant tMrizkaModel::headerData(int aSekce, Qt::Orientation aSmer, int aRole) const {
    if (aSmer != Qt::Horizontal || aSekce < 0 || aSekce >= PocetSloupcu())
        return {};
    if (aRole == Qt::DisplayRole)
        return Titulek(aSekce).fText;
    return {};
}

QVariant tMrizkaModel::data(const QModelIndex& aIndex, int aRole) const {
    // For accessibility and tests; painting goes through Bunka().
    if (!aIndex.isValid() || aIndex.row() >= PocetRadku())
        return {};
    if (aRole == Qt::ToolTipRole) {
        const QString tip = Tip(aIndex.row(), aIndex.column());
        // An empty tip becomes an invalid QVariant, so the view shows no tooltip.
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    if (aRole != Qt::DisplayRole)
        return {};
    return Bunka(aIndex.row(), aIndex.column()).fText;
}

void tMrizkaModel::Obnov() {
    // Nothing happens between the two calls: views drop every index and ask again for the counts
    // and cells. Use this after the subclass's data source has been replaced.
    beginResetModel();
    endResetModel();
}

void tMrizkaModel::Prekresli() {
    // dataChanged needs a valid range, so it is sent only when there is at least one cell. The
    // header signal is sent even with no columns, with the last section clamped to 0.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

tBunka tPrazdnyModel::Titulek(int aSloupec) const {
    tBunka b;
    // QStringList::value gives an empty caption for a column past the list instead of failing.
    b.fText = fTitulky.value(aSloupec);
    b.fPevna = true;
    return b;
}

namespace {

// No cell is wider than this many characters can fill; laying out a longer text (a shop's
// 50 MB product name) would stall the window for a long time.
constexpr qsizetype kNejviceZnakuVBunce = 2000;

// The part of the text a cell can show: its start, or its end when it is aligned right.
QString ViditelnyText(const QString& aText, bool aVpravo) {
    // Example: a 5000-character left-aligned text keeps its first 2000 characters. If character
    // 2000 is a high surrogate it is chopped, leaving 1999, so no half surrogate pair is ever laid
    // out.
    if (aText.size() <= kNejviceZnakuVBunce)
        return aText;
    QString cast = aVpravo ? aText.right(kNejviceZnakuVBunce) : aText.left(kNejviceZnakuVBunce);
    if (!aVpravo && cast.back().isHighSurrogate())
        cast.chop(1);
    if (aVpravo && cast.front().isLowSurrogate())
        cast.remove(0, 1);
    return cast;
}

} // namespace

void NakresliBunku(QPainter& aCanvas, const QRect& aRect, const tBunka& aBunka, const QBrush& aPozadi,
                   const QColor& aBarvaTextu, int aPosunTextu) {
    aCanvas.save();
    aCanvas.setBrush(aPozadi);
    aCanvas.setPen(Qt::NoPen);
    const TdmMain* ikony = &TdmMain::Instance();
    using M = tBunka::tMistoIkony;
    QRect text = aRect;
    const int h = aRect.height();
    // A centred icon takes the whole cell, and any text is not drawn.
    if (aBunka.fMistoIkony == M::Stred) {
        NakresliObrazekVBunce(aCanvas, aRect, ikony, true, aBunka.fIkona);
        aCanvas.restore();
        return;
    }
    if (aBunka.fMistoIkony == M::Vpravo && aBunka.fIkona >= 0) {
        // The icon square's side is the row height h. Example: in a 100×20 cell the right icon
        // covers x 80–99 and the text keeps 80 pixels; the width never drops below 0.
        QRect ctverec(aRect.left() + aRect.width() - h, aRect.top(), h, h);
        NakresliObrazekVBunce(aCanvas, ctverec, ikony, true, aBunka.fIkona);
        text.setWidth(std::max(0, aRect.width() - h));
    } else if (aBunka.fMistoIkony == M::Vlevo && aBunka.fIkona >= 0) {
        QRect ctverec(aRect.left(), aRect.top(), h, h);
        NakresliObrazekVBunce(aCanvas, ctverec, ikony, true, aBunka.fIkona);
        text.setLeft(aRect.left() + h);
    }
    if (!aBunka.fText.isEmpty() && text.width() > 0) {
        QFontMetrics fm = aCanvas.fontMetrics();
        int vyskaTextu = fm.height();
        // The vertical gap m also serves as the horizontal padding. Example: a 20-pixel row with a
        // 14-pixel font gives m = 3, so left-aligned text starts 3 pixels in.
        int m = (text.height() - vyskaTextu) / 2;
        const QString viditelny = ViditelnyText(aBunka.fText, aBunka.fZarovnatVpravo);
        int sirkaTextu = fm.horizontalAdvance(viditelny);
        int x = aBunka.fZarovnatVpravo ? text.left() + text.width() - m - sirkaTextu : text.left() + m;
        // A positive shift moves the text left; the header uses it to keep the caption clear of
        // the sort arrow.
        x -= aPosunTextu;
        // The clip keeps long text out of the icon square and the neighbouring cells; restore()
        // removes it again.
        aCanvas.setClipRect(text);
        aCanvas.setPen(aBarvaTextu);
        aCanvas.drawText(QPoint(x, text.top() + m + fm.ascent()), viditelny);
    }
    aCanvas.restore();
}

namespace {

class tDelegat : public QStyledItemDelegate {
public:
    tDelegat(tMrizka* aMrizka) : QStyledItemDelegate(aMrizka), fMrizka(aMrizka) {}

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        tMrizkaModel* model = fMrizka->Model();
        if (!model)
            return;
        // The empty row of an empty list is never shown as selected.
        bool vybrany = (o.state & QStyle::State_Selected) && i.row() < model->PocetRadku();
        const QPalette& pal = o.palette;
        // Selected rows use the active highlight only while the grid has focus, otherwise the
        // paler inactive one.
        QBrush pozadi = vybrany ? pal.brush(fMrizka->hasFocus() ? QPalette::Active : QPalette::Inactive,
                                            QPalette::Highlight)
                                : pal.brush(QPalette::Base);
        QColor text = vybrany ? pal.color(fMrizka->hasFocus() ? QPalette::Active : QPalette::Inactive,
                                          QPalette::HighlightedText)
                              : pal.color(QPalette::Text);
        // The background is filled for every cell, including the blank row, before the row check
        // returns.
        p->fillRect(o.rect, pozadi);
        if (i.row() >= model->PocetRadku())
            return;
        NakresliBunku(*p, o.rect, model->Bunka(i.row(), i.column()), pozadi, text);
    }

private:
    tMrizka* fMrizka;
};

// Caption row: native section background, then the caption placed like any cell,
// and the sort arrow in the square at the right end.
class tHlavicka : public QHeaderView {
public:
    explicit tHlavicka(tMrizka* aMrizka) : QHeaderView(Qt::Horizontal, aMrizka), fMrizka(aMrizka) {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int sekce) const override {
        if (!r.isValid())
            return;
        p->save();
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = r;
        opt.section = sekce;
        // Text and sort indicator are cleared so the style draws only the native section
        // background; the caption and arrow are drawn below.
        opt.text.clear();
        opt.sortIndicator = QStyleOptionHeader::None;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        p->restore();
        tMrizkaModel* model = fMrizka->Model();
        if (!model || sekce >= model->PocetSloupcu())
            return;
        tBunka b = model->Titulek(sekce);
        bool sipka = sekce == fMrizka->SloupecSipky();
        p->save();
        p->setFont(font());
        NakresliBunku(*p, r, b, Qt::NoBrush, palette().color(QPalette::ButtonText),
                      sipka ? fMrizka->PosunTextuSipky() : 0);
        if (sipka) {
            QString s = fMrizka->SipkaSestupne() ? QStringLiteral("▼") : QStringLiteral("▲");
            QFontMetrics fm(font());
            int w = fm.horizontalAdvance(s), h = fm.height();
            int right = r.left() + r.width(), bottom = r.top() + r.height();
            // The arrow is centred in the square of side r.height() at the right end. Example:
            // right 200, height 21 and glyph width 9 give x = (179 + 191) / 2 = 185.
            int x = (right - r.height() + right - w) / 2;
            int y = (r.top() + bottom - h) / 2;
            p->setPen(QColor(0, 0, 255));
            p->drawText(QPoint(x, y + fm.ascent()), s);
        }
        p->restore();
    }

private:
    tMrizka* fMrizka;
};

} // namespace

tMrizka::tMrizka(QWidget* aRodic) : QTableView(aRodic) {
    // The custom header and delegate are installed before any model is set. The header is one
    // pixel taller than a row.
    setHorizontalHeader(new tHlavicka(this));
    setItemDelegate(new tDelegat(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    verticalScrollBar()->setTracking(true); // live scrolling with the thumb
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kVyskaRadku);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setFixedHeight(kVyskaRadku + 1);
    // A click on a caption is only forwarded as KlikNaTitulek; sorting is left to whoever listens.
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &tMrizka::KlikNaTitulek);
}

void tMrizka::setModel(QAbstractItemModel* aModel) {
    QTableView::setModel(aModel);
    // fModel stays null for any other model type, and the delegate and header then skip cell
    // contents.
    fModel = qobject_cast<tMrizkaModel*>(aModel);
    // setModel creates a new selection model, so the row-change connection is made again for each
    // model.
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { emit ZmenaRadku(); });
}

int tMrizka::PixeluNaPalec() const {
    return logicalDpiX();
}

int tMrizka::Pixely(int aPixely96, int aPixeluNaPalec) {
    // The scale is rounded to a whole percentage first. Example: 120 dpi gives 125 %, so 100
    // becomes 125; 144 dpi gives 150 %.
    int procenta = static_cast<int>(std::lround(aPixeluNaPalec * 100.0 / 96.0));
    return static_cast<int>(std::lround(aPixely96 * procenta / 100.0));
}

int tMrizka::Pixely(int aPixely96) const {
    return Pixely(aPixely96, PixeluNaPalec());
}

void tMrizka::NastavSirky(const QList<int>& aSirky96) {
    // Extra widths beyond the column count are ignored, and columns without a width keep theirs.
    for (int i = 0; i < aSirky96.size() && model() && i < model()->columnCount(); ++i)
        setColumnWidth(i, Pixely(aSirky96[i]));
}

QList<int> tMrizka::SirkyVPixelech() const {
    QList<int> sirky;
    if (!model())
        return sirky;
    for (int i = 0; i < model()->columnCount(); ++i)
        sirky.append(columnWidth(i));
    return sirky;
}

int tMrizka::AktualniRadek() const {
    QModelIndex i = currentIndex();
    // The blank row of an empty list counts as no current row.
    if (!i.isValid() || !fModel || i.row() >= fModel->PocetRadku())
        return -1;
    return i.row();
}

void tMrizka::NastavAktualniRadek(int aRadek) {
    // rowCount() includes the blank row, so row 0 can be made current in an empty list, though
    // AktualniRadek() still returns -1.
    if (!model() || aRadek < 0 || aRadek >= model()->rowCount())
        return;
    int sloupec = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model()->index(aRadek, std::max(0, sloupec)));
}

void tMrizka::NastavSipku(int aSloupec, bool aSestupne, int aPosunTextu) {
    fSloupecSipky = aSloupec;
    fSipkaSestupne = aSestupne;
    fPosunTextu = aPosunTextu;
    // Only the header viewport is repainted, since the arrow lives in the caption row.
    horizontalHeader()->viewport()->update();
}
