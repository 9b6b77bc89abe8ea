#pragma once

#include "shop/UNI.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

// What one cell shows; every grid of the window is painted from these by one path.
using tBunka = tBunkaProduktu;

// Rows of a grid: the caption row is the header; an empty list still shows one empty data row.
// Painting asks Bunka() for each visible cell; models answer from look-ups, not from copies.
class tMrizkaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit tMrizkaModel(QObject* aRodic = nullptr) : QAbstractTableModel(aRodic) {}

    int rowCount(const QModelIndex& aRodic = {}) const override;
    int columnCount(const QModelIndex& aRodic = {}) const override;
    QVariant headerData(int aSekce, Qt::Orientation aSmer, int aRole) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;

    // Number of data rows (0 shows one empty row) and columns.
    virtual int PocetRadku() const = 0;
    virtual int PocetSloupcu() const = 0;
    // Caption cell of a column and the cell of data row aRadek (from 0).
    virtual tBunka Titulek(int aSloupec) const = 0;
    virtual tBunka Bunka(int aRadek, int aSloupec) const = 0;
    // The tooltip of a data cell; none by default.
    virtual QString Tip(int /*aRadek*/, int /*aSloupec*/) const { return {}; }

    // Tells the view that rows, columns or contents may all have changed.
    void Obnov();
    // Only the contents changed (same rows and columns): a repaint.
    void Prekresli();
};

// A model with fixed captions and no rows (a grid before its data exists).
class tPrazdnyModel : public tMrizkaModel {
    Q_OBJECT
public:
    explicit tPrazdnyModel(QStringList aTitulky, QObject* aRodic = nullptr)
        : tMrizkaModel(aRodic), fTitulky(std::move(aTitulky)) {}
    int PocetRadku() const override { return 0; }
    int PocetSloupcu() const override { return static_cast<int>(fTitulky.size()); }
    tBunka Titulek(int aSloupec) const override;
    tBunka Bunka(int, int) const override { return {}; }

private:
    QStringList fTitulky;
};

// The window's owner-drawn grid: one caption row, rows 20 pixels high, grid lines,
// user-resizable columns, whole-row selection, live scrolling.
class tMrizka : public QTableView {
    Q_OBJECT
public:
    static constexpr int kVyskaRadku = 20;

    explicit tMrizka(QWidget* aRodic = nullptr);
    void setModel(QAbstractItemModel* aModel) override;
    tMrizkaModel* Model() const { return fModel; }

    // Column widths in pixels at 96 dpi, scaled to the screen.
    void NastavSirky(const QList<int>& aSirky96);
    QList<int> SirkyVPixelech() const;
    int PixeluNaPalec() const;
    // aPixely96 scaled by the grid's scale as a whole percentage, rounded.
    int Pixely(int aPixely96) const;
    static int Pixely(int aPixely96, int aPixeluNaPalec);

    // Current data row (from 0), -1 for none.
    int AktualniRadek() const;
    void NastavAktualniRadek(int aRadek);

    // An arrow painted at the right end of a caption cell ("▼"/"▲"), and how far the
    // caption text of that column moves left; -1 = no arrow.
    void NastavSipku(int aSloupec, bool aSestupne, int aPosunTextu = 0);
    int SloupecSipky() const { return fSloupecSipky; }
    bool SipkaSestupne() const { return fSipkaSestupne; }
    int PosunTextuSipky() const { return fPosunTextu; }

signals:
    // The current data row changed (mouse, keyboard or program).
    void ZmenaRadku();
    // A click on the caption cell of a column.
    void KlikNaTitulek(int aSloupec);

private:
    tMrizkaModel* fModel = nullptr;
    int fSloupecSipky = -1;
    bool fSipkaSestupne = true;
    int fPosunTextu = 0;
};

// Paints a cell description into a rectangle: margins, alignment, icon squares, clipping.
void NakresliBunku(QPainter& aCanvas, const QRect& aRect, const tBunka& aBunka, const QBrush& aPozadi,
                   const QColor& aBarvaTextu, int aPosunTextu = 0);
