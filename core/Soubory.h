#pragma once

#include <QByteArray>
#include <QString>

// Text encodings of the program's own text files. Files without a byte-order
// mark are in windows-1250 (the ANSI code page of the users' systems).
enum class tKodovani { Cp1250, Utf8Bom, Utf16LE, Utf16BE };

// Decodes by the byte-order mark (UTF-8, UTF-16 LE/BE), else as windows-1250.
QString DekodujText(const QByteArray& aData, tKodovani* aZjisteno = nullptr);

// Encodes in aPreferovane; windows-1250 falls back to UTF-8 with a mark when some
// character has no windows-1250 code, so nothing is ever lost. aPouzito says what was written.
QByteArray ZakodujText(const QString& aText, tKodovani aPreferovane, tKodovani* aPouzito = nullptr);

// Whole file into memory; throws tChyba with a Czech message when it cannot be read.
QByteArray NactiSoubor(const QString& aCesta);

// Writes the whole file through a temporary file renamed into place, so the old
// content stays intact until the new one is complete. Creates missing folders.
// An existing file keeps its permissions; JenVlastnik makes the file readable and writable by
// its owner only, from the moment it appears under its name (for files holding secrets).
// Throws tChyba with a Czech message on failure.
enum class tPristupSouboru { Vychozi, JenVlastnik };
void UlozSouborAtomicky(const QString& aCesta, const QByteArray& aData,
                        tPristupSouboru aPristup = tPristupSouboru::Vychozi);
