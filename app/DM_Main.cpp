/*
 * Builds the shared image list once. The singleton's constructor registers the compiled-in icon
 * resources and loads one QIcon per entry of the file-name table, in table order, so each index
 * constant of the header picks the file at the same position. Lookups by an index outside the list
 * return an empty icon or a null pixmap. The free cell-painting function uses the list to draw a
 * 16 x 16 image centred in a grid cell at the painter's pixel ratio.
 */
#include "app/DM_Main.h"

#include <QDir>
#include <QPainter>
#include <QStringList>

namespace {
// Entry i is loaded as icon i, so each name must sit at the position of the header constant whose
// value is i; the numeric prefixes of the names follow that order.
const char* const kSoubory[TdmMain::kPocet] = {"00-stahnout.svg",
                                               "01-aktualizovat.svg",
                                               "02-obnovit.svg",
                                               "03-pas.svg",
                                               "04-upravit.svg",
                                               "05-tisk.svg",
                                               "06-neznamy.svg",
                                               "07-pas-chz.svg",
                                               "08-smazat.svg",
                                               "09-potlaceny.svg",
                                               "10-pdf.svg",
                                               "11-faktura.svg",
                                               "12-kategorie.svg",
                                               "13-nastaveni.svg",
                                               "14-slozka.svg",
                                               "15-email.svg",
                                               "16-najit.svg",
                                               "17-vlastni-nazev.svg",
                                               "18-pas-upozorneni.svg",
                                               "19-pas-chz-upozorneni.svg"};
} // namespace

TdmMain::TdmMain() {
    // Registers the icon resources before any ':/icons/' path is read; without it the QIcons would
    // find no files and stay empty.
    Q_INIT_RESOURCE(icons);
    fIkony.reserve(kPocet);
    for (const char* soubor : kSoubory)
        fIkony.emplace_back(QStringLiteral(":/icons/") + QLatin1String(soubor));
}

TdmMain& TdmMain::Instance() {
    // Function-local static: built on the first call, with thread-safe initialisation in C++11,
    // and destroyed at program exit.
    static TdmMain dm;
    return dm;
}

const QIcon& TdmMain::Ikona(int aIndex) const {
    // The result is returned by reference, so the out-of-range fallback must outlive the call; a
    // static default-constructed QIcon does.
    static const QIcon prazdna;
    if (aIndex < 0 || aIndex >= Pocet())
        return prazdna;
    return fIkony[static_cast<size_t>(aIndex)];
}

QPixmap TdmMain::Obrazek(int aIndex, qreal aPomerPixelu) const {
    if (aIndex < 0 || aIndex >= Pocet())
        return {};
    // Asks for the logical 16 x 16 size at the given ratio; at ratio 2 the pixmap carries 32 x 32
    // device pixels.
    QPixmap p = fIkony[static_cast<size_t>(aIndex)].pixmap(QSize(kVelikost, kVelikost), aPomerPixelu);
    return p;
}

QPoint PoziceObrazkuVBunce(const QRect& aRect, int aSirka, int aVyska) {
    // Right and bottom are exclusive here: a cell from (0,0) to (41,20) puts a 16 x 16 image at (12,2).
    int left = aRect.left(), top = aRect.top();
    // Right and bottom come from left + width and top + height, not QRect::right()/bottom(), which
    // are one less and would shift the centring by a pixel.
    int right = left + aRect.width(), bottom = top + aRect.height();
    return {(left + right - aSirka) / 2, (top + bottom - aVyska) / 2};
}

void NakresliObrazekVBunce(QPainter& aCanvas, const QRect& aRect, const TdmMain* aObrazky, bool aZobrazit,
                           int aIndex) {
    // Filled before any early return, so a hidden or invalid image still leaves the cell painted
    // with the brush.
    aCanvas.fillRect(aRect, aCanvas.brush());
    if (!aZobrazit || !aObrazky || aIndex < 0 || aIndex >= aObrazky->Pocet())
        return;
    // A painter without a device falls back to ratio 1.
    qreal pomer = aCanvas.device() ? aCanvas.device()->devicePixelRatioF() : 1.0;
    QPixmap p = aObrazky->Obrazek(aIndex, pomer);
    aCanvas.drawPixmap(PoziceObrazkuVBunce(aRect, TdmMain::kVelikost, TdmMain::kVelikost), p);
}
