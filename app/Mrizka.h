#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

// Rows of every grid of the window: the caption row is the header; an empty list still
// shows one empty data row.
class tMrizkaModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit tMrizkaModel(QStringList aTitulky, QObject* aRodic = nullptr);

    int rowCount(const QModelIndex& aRodic = {}) const override;
    int columnCount(const QModelIndex& aRodic = {}) const override;
    QVariant headerData(int aSekce, Qt::Orientation aSmer, int aRole) const override;
    QVariant data(const QModelIndex& aIndex, int aRole) const override;

    // Number of data rows behind the grid (0 shows one empty row).
    virtual int PocetRadku() const { return 0; }
    // Tells the view that everything may have changed.
    void Obnov();

    const QStringList& Titulky() const { return fTitulky; }
    void NastavTitulky(const QStringList& aTitulky);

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
    // Column widths in pixels at 96 dpi, scaled to the screen.
    void NastavSirky(const QList<int>& aSirky96);
    QList<int> SirkyVPixelech() const;
    int PixeluNaPalec() const;
    int Pixely(int aPixely96) const;
};
