#pragma once

// The fixed date-time format of the shops' data: en-US rules with ISO-like dates.
// Every connector reads the shops' date-times with it, and the demo shop writes its own.

#include "core/DatumCas.h"

#include <QString>
#include <optional>

class tFormatDatEshopu {
public:
    QChar fDesetinnyOddelovac = '.';
    QChar fOddelovacTisicu = ' ';
    QChar fOddelovacData = '-';
    QChar fOddelovacCasu = ':';
    QString fKratkyFormatData = QStringLiteral("yyyy-mm-dd");
    QString fKratkyFormatCasu = QStringLiteral("hh:nn:ss.zzzz");
    QString fDlouhyFormatCasu = QStringLiteral("h:nn:ss AMPM"); // en-US
    QString fOznaceniAm = QStringLiteral("AM");
    QString fOznaceniPm = QStringLiteral("PM");

    // A date (year-month-day), optionally followed by a time (h:mm[:ss[.fraction]] [AM|PM],
    // 12- or 24-hour); without a time the value is midnight. None when the text is no such date-time.
    std::optional<tDateTime> PrevedNaDatumCas(const QString& aText) const;

    // "2025-03-14", and unless the time is exactly midnight " 3:25:07 PM".
    QString PrevedNaText(const tDateTime& aDatumCas) const;
};

// The one constant set, the same in every connector.
const tFormatDatEshopu& FormatDatEshopu();
