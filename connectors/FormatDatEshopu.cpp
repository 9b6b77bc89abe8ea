/*
 * Reads and writes the date-times of shop data with fixed separators. A small cursor, tCtenar,
 * walks the text: the date is read first, then CtiCas tries a 12- or 24-hour time, and if that
 * fails CtiKratkyCas tries the pattern with a fraction of a second. Both time readers take the
 * cursor by value, so a failed attempt leaves the position for the next one unchanged. Writing
 * gives the date and, unless the time is midnight, a 12-hour time with an AM or PM marker.
 */
#include "connectors/FormatDatEshopu.h"

namespace {

// A small cursor over the text being read.
struct tCtenar {
    QStringView fText;
    qsizetype fPozice = 0;

    bool Konec() const { return fPozice >= fText.size(); }
    // At the end it returns a null character, so Znak and the digit tests fail without reading
    // past the text.
    QChar Aktualni() const { return Konec() ? QChar() : fText[fPozice]; }
    bool JeCislice() const { return !Konec() && fText[fPozice] >= '0' && fText[fPozice] <= '9'; }
    bool PreskocMezery() {
        qsizetype zacatek = fPozice;
        while (!Konec() && fText[fPozice].isSpace())
            ++fPozice;
        return fPozice > zacatek;
    }
    bool Znak(QChar aZnak) {
        if (Aktualni() != aZnak)
            return false;
        ++fPozice;
        return true;
    }
    // 1 to aMaxCifer digits (any number when aMaxCifer is 0); aPocetCifer gets how many were read.
    bool Cislo(int aMaxCifer, qint64& aHodnota, int* aPocetCifer = nullptr) {
        int pocet = 0;
        aHodnota = 0;
        while (JeCislice() && (aMaxCifer == 0 || pocet < aMaxCifer)) {
            // It stops adding digits once the value reaches 10^9, so nothing overflows.
            // "12345678901" holds 1234567890, which every later range test refuses.
            if (aHodnota < 1000000000) // longer runs only matter as "too big"
                aHodnota = aHodnota * 10 + (fText[fPozice].unicode() - '0');
            ++fPozice;
            ++pocet;
        }
        if (aPocetCifer)
            *aPocetCifer = pocet;
        return pocet > 0;
    }
    bool Oznaceni(const QString& aText) {
        // The marker is compared ignoring case, so "pm" is read like "PM".
        if (fText.mid(fPozice).startsWith(aText, Qt::CaseInsensitive)) {
            fPozice += aText.size();
            return true;
        }
        return false;
    }
};

// The time as the regional rules read it: h:mm[:ss[.fff]] with an optional AM/PM marker,
// the fraction taken as whole milliseconds below 1000.
std::optional<QTime> CtiCas(tCtenar c, const tFormatDatEshopu& f) {
    // Seconds and milliseconds default to 0, so "9:05" gives 09:05:00.000.
    qint64 h, m, s = 0, ms = 0;
    if (!c.Cislo(2, h) || !c.Znak(f.fOddelovacCasu) || !c.Cislo(2, m))
        return std::nullopt;
    if (c.Znak(f.fOddelovacCasu)) {
        if (!c.Cislo(2, s))
            return std::nullopt;
        // Either '.' or ',' starts the fraction, and its digits are whole milliseconds: ".5" is 5
        // ms. ".123456" fails here and is left to CtiKratkyCas.
        if (c.Znak('.') || c.Znak(',')) {
            if (!c.Cislo(0, ms) || ms >= 1000)
                return std::nullopt;
        }
    }
    c.PreskocMezery();
    bool am = c.Oznaceni(f.fOznaceniAm);
    bool pm = !am && c.Oznaceni(f.fOznaceniPm);
    if (am || pm) {
        // With a marker the hour must be 1 to 12: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
        if (h < 1 || h > 12)
            return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
        c.PreskocMezery();
    }
    // Cislo(2) allows values up to 99, so the ranges are checked here. The whole text must also
    // have been read.
    if (!c.Konec() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(ms));
}

// The short time pattern hh:nn:ss.zzzz: the digits after '.' are a fraction of a second.
// Digits beyond the millisecond (PHP writes microseconds) are accepted and dropped.
std::optional<QTime> CtiKratkyCas(tCtenar c, const tFormatDatEshopu& f) {
    qint64 h, m, s, zlomek;
    int cifer = 0;
    if (!c.Cislo(2, h) || !c.Znak(f.fOddelovacCasu) || !c.Cislo(2, m) || !c.Znak(f.fOddelovacCasu) ||
        !c.Cislo(2, s) || !c.Znak(f.fDesetinnyOddelovac) || !c.Cislo(3, zlomek, &cifer))
        return std::nullopt;
    // Any digits past the third are skipped: "07.123456" keeps 123 ms.
    while (c.JeCislice())
        c.fPozice++;
    // The digits are scaled up to milliseconds: "7" gives 700 and "12" gives 120.
    for (; cifer < 3; ++cifer)
        zlomek *= 10;
    c.PreskocMezery();
    if (!c.Konec() || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(zlomek));
}

} // namespace

std::optional<tDateTime> tFormatDatEshopu::PrevedNaDatumCas(const QString& aText) const {
    tCtenar c{aText};
    c.PreskocMezery();
    qint64 rok, mesic, den;
    // Month and day may have a single digit, so "2025-3-4" is read.
    if (!c.Cislo(4, rok) || !c.Znak(fOddelovacData) || !c.Cislo(2, mesic) || !c.Znak(fOddelovacData) ||
        !c.Cislo(2, den))
        return std::nullopt;
    QDate datum(static_cast<int>(rok), static_cast<int>(mesic), static_cast<int>(den));
    // QDate refuses impossible days such as 2025-02-30, and years below 1 are refused as well.
    if (!datum.isValid() || rok < 1)
        return std::nullopt;
    bool oddeleno = c.PreskocMezery();
    // A date alone, even with trailing blanks, is read as midnight of that day.
    if (c.Konec())
        return tDateTime::FromDate(datum);
    // Date and time are parted by blanks, or by the ISO 'T'.
    if (!oddeleno && !c.Znak('T'))
        return std::nullopt;
    std::optional<QTime> cas = CtiCas(c, *this);
    if (!cas)
        cas = CtiKratkyCas(c, *this);
    if (!cas)
        return std::nullopt;
    return tDateTime::FromDateTime(datum, *cas);
}

QString tFormatDatEshopu::PrevedNaText(const tDateTime& aDatumCas) const {
    QDate d = aDatumCas.Datum();
    QString text = QStringLiteral("%1%2%3%4%5")
                       .arg(d.year(), 4, 10, QChar('0'))
                       .arg(fOddelovacData)
                       .arg(d.month(), 2, 10, QChar('0'))
                       .arg(fOddelovacData)
                       .arg(d.day(), 2, 10, QChar('0'));
    if (aDatumCas.JePulnoc())
        return text;
    QTime t = aDatumCas.Cas();
    // The hour is written in 12-hour form: 0 gives 12 AM and 15 gives 3 PM. Milliseconds are
    // dropped, and CtiCas reads this text back.
    int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return text + QStringLiteral(" %1%2%3%4%5 %6")
                      .arg(h12)
                      .arg(fOddelovacCasu)
                      .arg(t.minute(), 2, 10, QChar('0'))
                      .arg(fOddelovacCasu)
                      .arg(t.second(), 2, 10, QChar('0'))
                      .arg(t.hour() < 12 ? fOznaceniAm : fOznaceniPm);
}

const tFormatDatEshopu& FormatDatEshopu() {
    static const tFormatDatEshopu format;
    return format;
}
