#pragma once

#include <QIcon>
#include <QPixmap>
#include <QRect>
#include <vector>

class QPainter;

// The shared image list: every icon of the program is an index into it.
class TdmMain {
public:
    enum : int {
        icStahnout = 0,
        icAktualizovat = 1,
        icObnovit = 2,
        icPas = 3,
        icUpravit = 4,
        icTisk = 5,
        icNeznamyProdukt = 6,
        icPasCHZ = 7,
        icSmazat = 8,
        icPotlaceny = 9,
        icPdf = 10,
        icFaktura = 11,
        icKategorie = 12,
        icNastaveni = 13,
        icSlozka = 14,
        icEmail = 15,
        icNajit = 16,
        icVlastniNazev = 17,
        icPasUpozorneni = 18,    // a passport whose check found something
        icPasCHZUpozorneni = 19, // the same for a protected-zone passport
        kPocet = 20
    };
    static constexpr int kVelikost = 16;

    TdmMain();
    static TdmMain&
    Instance(); // the data module exists before the main window and lives as long as the program

    int Pocet() const { return static_cast<int>(fIkony.size()); }
    const QIcon& Ikona(int aIndex) const;
    // The 16 x 16 picture for the painter's device pixel ratio (crisp on high-dpi screens).
    QPixmap Obrazek(int aIndex, qreal aPomerPixelu = 1.0) const;

private:
    std::vector<QIcon> fIkony;
};

// Fills aRect with the painter's current brush and, when asked, draws image aIndex of
// the shared list centred in it (integer division as in the grid geometry).
void NakresliObrazekVBunce(QPainter& aCanvas, const QRect& aRect, const TdmMain* aObrazky, bool aZobrazit,
                           int aIndex);
// Where NakresliObrazekVBunce puts the image's top-left corner.
QPoint PoziceObrazkuVBunce(const QRect& aRect, int aSirka, int aVyska);
