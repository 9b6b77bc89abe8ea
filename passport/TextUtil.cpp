/*
 * Splits text into lines on any of the three line-break conventions and writes lines back, each
 * ending in CR LF, through the encoding and atomic-save helpers.
 */
#include "passport/TextUtil.h"

QStringList RozdelNaRadky(const QString& aText) {
    QStringList radky;
    qsizetype zacatek = 0;
    const qsizetype n = aText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = aText[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        radky.append(aText.mid(zacatek, i - zacatek));
        // A CR followed by LF is one break. "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives
        // "a", "", "b".
        if (c == u'\r' && i + 1 < n && aText[i + 1] == u'\n')
            ++i;
        zacatek = i + 1;
    }
    // Text after the last break is a line too, and a trailing break adds none.
    if (zacatek < n)
        radky.append(aText.mid(zacatek));
    return radky;
}

QStringList NactiRadkySouboru(const QString& aSoubor, tKodovani* aKodovani) {
    return RozdelNaRadky(DekodujText(NactiSoubor(aSoubor), aKodovani));
}

void UlozRadkySouboru(const QString& aSoubor, const QStringList& aRadky, tKodovani aKodovani,
                      tKodovani* aPouzito) {
    QString text;
    qsizetype delka = 0;
    for (const QString& r : aRadky)
        delka += r.size() + 2;
    text.reserve(delka);
    for (const QString& r : aRadky) {
        text += r;
        text += QLatin1String("\r\n");
    }
    UlozSouborAtomicky(aSoubor, ZakodujText(text, aKodovani, aPouzito));
}
