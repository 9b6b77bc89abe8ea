#include "core/DatumCas.h"

#include <cmath>

namespace {
const QDate kEpocha(1899, 12, 30);
constexpr double kMsZaDen = 86400000.0;

// Whole days and milliseconds of the day, normalised so that rounding up to
// a full day moves to the next date.
void Rozloz(double aDny, qint64& aDen, qint64& aMs) {
    double den = std::floor(aDny);
    if (aDny < 0) {
        // Before the epoch the integer part counts back, the fraction forward: -1.25 is 29.12.1899 6:00.
        den = std::ceil(aDny);
        double frac = std::fabs(aDny - den);
        aDen = static_cast<qint64>(den);
        aMs = std::llround(frac * kMsZaDen);
    } else {
        aDen = static_cast<qint64>(den);
        aMs = std::llround((aDny - den) * kMsZaDen);
    }
    if (aMs >= static_cast<qint64>(kMsZaDen)) {
        aMs -= static_cast<qint64>(kMsZaDen);
        aDen += aDny < 0 ? -1 : 1;
    }
}
} // namespace

tDateTime tDateTime::FromDate(const QDate& aDatum) {
    if (!aDatum.isValid())
        return tDateTime();
    return tDateTime(static_cast<double>(kEpocha.daysTo(aDatum)));
}

tDateTime tDateTime::FromDateTime(const QDate& aDatum, const QTime& aCas) {
    if (!aDatum.isValid())
        return tDateTime();
    double den = static_cast<double>(kEpocha.daysTo(aDatum));
    double frac = aCas.isValid() ? aCas.msecsSinceStartOfDay() / kMsZaDen : 0.0;
    return tDateTime(den >= 0 ? den + frac : den - frac);
}

tDateTime tDateTime::FromQDateTime(const QDateTime& aDatumCas) {
    if (!aDatumCas.isValid())
        return tDateTime();
    QDateTime local = aDatumCas.toLocalTime();
    return FromDateTime(local.date(), local.time());
}

QDate tDateTime::Datum() const {
    qint64 den, ms;
    Rozloz(fDny, den, ms);
    return kEpocha.addDays(den);
}

QTime tDateTime::Cas() const {
    qint64 den, ms;
    Rozloz(fDny, den, ms);
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}
