#pragma once

// Small text helpers of the passport data files.

#include "core/Soubory.h"
#include "core/Text.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// Lines ended by CR LF, LF or CR; a line break at the very end starts no further line.
QStringList RozdelNaRadky(const QString& aText);

// The lines of a text file in its encoding (byte-order mark, else windows-1250).
// Throws tChyba when the file cannot be read.
QStringList NactiRadkySouboru(const QString& aSoubor, tKodovani* aKodovani = nullptr);

// Writes every line ended by CR LF, atomically, in aKodovani; windows-1250 falls back
// to UTF-8 with a byte-order mark when a character has no code there. Throws tChyba.
void UlozRadkySouboru(const QString& aSoubor, const QStringList& aRadky, tKodovani aKodovani,
                      tKodovani* aPouzito = nullptr);
