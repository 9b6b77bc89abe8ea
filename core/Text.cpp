/*
 * Trims characters with codes up to U+0020 from both ends by moving two indices inward, then
 * copies the middle slice.
 */
#include "core/Text.h"

QString OrizniText(QStringView aText) {
    qsizetype zacatek = 0, konec = aText.size();
    while (zacatek < konec && aText[zacatek].unicode() <= 0x20)
        ++zacatek;
    // The bound konec > zacatek makes an all-blank text give an empty slice: for "  " the first
    // loop ends at zacatek = 2, so this loop never runs.
    while (konec > zacatek && aText[konec - 1].unicode() <= 0x20)
        --konec;
    return aText.sliced(zacatek, konec - zacatek).toString();
}
