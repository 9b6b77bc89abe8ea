#pragma once

#include <QByteArray>
#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

class tCurrency;
class tDateTime;

// Every use of the user's regional settings goes through here, so tests can pin
// Czech rules whatever the machine says. The default is the system locale; a bare
// "C"/POSIX system (no regional settings at all) gets Czech, the language of the program.
namespace Lokalizace {
QLocale Locale();
void NastavLocale(const QLocale& aLocale);

// Locale-aware, case-insensitive comparison (<0, 0, >0) for sorting names.
int PorovnejText(const QString& a, const QString& b);
// The collator behind PorovnejText (sort keys for sorting many names at once).
const QCollator& Collator();
// Upper case by the locale's rules. May be called from any thread (not while the locale changes).
QString NaVelka(const QString& aText);
// The same appended to aCil as UTF-8, for texts whose every character has a one-character upper
// case of its own; false (aCil as it was) for those that need the locale's rules for the whole text.
bool PridejVelkaUtf8(QStringView aText, QByteArray& aCil);

// Two decimals with digit grouping: 1 234,50 in Czech.
QString FormatCena(const tCurrency& aHodnota);
// The shortest form with the regional decimal separator: 1,5 / 2 / 0,25.
QString FormatMnozstvi(const tCurrency& aHodnota);
QString KratkeDatum(const QDate& aDatum);
QString DlouhyCas(const QTime& aCas);
// Short date and long time, the time left out at exactly midnight; empty when unknown.
QString DatumACas(const tDateTime& aKdy);
} // namespace Lokalizace
