#include "app/Mrizka.h"

#include <QHeaderView>
#include <QScrollBar>

tMrizkaModel::tMrizkaModel(QStringList aTitulky, QObject* aRodic)
    : QAbstractTableModel(aRodic), fTitulky(std::move(aTitulky)) {}

int tMrizkaModel::rowCount(const QModelIndex& aRodic) const {
    if (aRodic.isValid())
        return 0;
    return std::max(1, PocetRadku());
}

int tMrizkaModel::columnCount(const QModelIndex& aRodic) const { return aRodic.isValid() ? 0 : fTitulky.size(); }

QVariant tMrizkaModel::headerData(int aSekce, Qt::Orientation aSmer, int aRole) const {
    if (aSmer == Qt::Horizontal && aRole == Qt::DisplayRole && aSekce >= 0 && aSekce < fTitulky.size())
        return fTitulky[aSekce];
    return {};
}

QVariant tMrizkaModel::data(const QModelIndex&, int) const { return {}; }

void tMrizkaModel::Obnov() {
    beginResetModel();
    endResetModel();
}

void tMrizkaModel::NastavTitulky(const QStringList& aTitulky) {
    beginResetModel();
    fTitulky = aTitulky;
    endResetModel();
}

tMrizka::tMrizka(QWidget* aRodic) : QTableView(aRodic) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setTracking(true); // live scrolling with the thumb
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(kVyskaRadku);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setFixedHeight(kVyskaRadku + 2);
}

int tMrizka::PixeluNaPalec() const { return logicalDpiX(); }

int tMrizka::Pixely(int aPixely96) const { return aPixely96 * PixeluNaPalec() / 96; }

void tMrizka::NastavSirky(const QList<int>& aSirky96) {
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
