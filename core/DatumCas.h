#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <compare>

// A local date and time counted in days (with a fraction for the time of day)
// since 30 December 1899; 0 means "unknown". Negative values are dates before
// the epoch, where the fraction still counts forward from midnight.
class tDateTime {
public:
    constexpr tDateTime() = default;
    constexpr explicit tDateTime(double aDny) : fDny(aDny) {}

    static tDateTime FromDate(const QDate& aDatum);
    static tDateTime FromDateTime(const QDate& aDatum, const QTime& aCas);
    static tDateTime FromQDateTime(const QDateTime& aDatumCas);

    constexpr double Dny() const { return fDny; }
    constexpr bool JeNeznamy() const { return fDny == 0.0; }

    QDate Datum() const;
    // Time of day rounded to the nearest millisecond.
    QTime Cas() const;
    QDateTime ToQDateTime() const { return QDateTime(Datum(), Cas()); }
    bool JePulnoc() const { return Cas() == QTime(0, 0); }

    constexpr auto operator<=>(const tDateTime&) const = default;

private:
    double fDny = 0.0;
};
