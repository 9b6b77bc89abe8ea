#pragma once

// windows-1250, the ANSI code page of Czech Windows, from a table of the program's own. Qt
// converts it only when built with ICU, which many Windows builds of Qt are not; there its
// converter is invalid and quietly turns any text into nothing.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Cp1250 {

// Whether a charset label (e.g. an XML declaration's encoding) names windows-1250.
bool JeNazev(QByteArrayView aNazev);

// Every byte has a character: the five bytes the code page leaves out (0x81, 0x83, 0x88,
// 0x90, 0x98) become the control characters of the same number, as ICU reads them.
QString Dekoduj(QByteArrayView aData);

// aText in windows-1250 into aVysledek; false when some character has no code there (it is
// written as 0x1A, the substitute control, and the result is no faithful copy of the text).
bool Zakoduj(QStringView aText, QByteArray& aVysledek);

} // namespace Cp1250
