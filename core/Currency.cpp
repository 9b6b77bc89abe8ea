/*
 * Converts tCurrency values to and from doubles and decimal text, and multiplies them, always
 * ending on four decimals with ties rounded half to even. FromDouble prints the double as fixed
 * text and parses that with FromString, so numbers read either way round alike.
 */
#include "core/Currency.h"

#include <charconv>
#include <cmath>
#include <limits>

tCurrency tCurrency::FromDouble(double aHodnota) {
    // 9.0e14 times kMeritko is 9.0e18, still below the int64 maximum of about 9.22e18; NaN,
    // infinities and larger values give zero.
    if (!std::isfinite(aHodnota) || std::fabs(aHodnota) > 9.0e14)
        return tCurrency();
    // Round the shortest decimal text of the double, not its binary value: 0.00005 must
    // behave as the decimal the shop wrote (half to even gives 0.0000, not 0.0001).
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, aHodnota, std::chars_format::fixed);
    // Fallback when the text does not fit: scale the binary value and round it with the current
    // rounding mode.
    if (res.ec != std::errc())
        return FromRaw(static_cast<std::int64_t>(std::nearbyint(aHodnota * kMeritko)));
    return FromString(QString::fromLatin1(buf, static_cast<int>(res.ptr - buf))).value_or(tCurrency());
}

std::optional<tCurrency> tCurrency::FromString(const QString& aText) {
    const QStringView t = QStringView(aText).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        ++i;
    }
    std::int64_t whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool inFrac = false;
    bool roundUp = false;
    bool sticky = false;
    int firstDropped = -1;
    std::int64_t lastKeptParity = 0;
    // Only four fraction digits are kept; firstDropped is the fifth and sticky records any
    // non-zero digit after it, which is enough to decide a half-to-even tie.
    for (; i < t.size(); ++i) {
        QChar c = t[i];
        if (c == '.' || c == ',') {
            if (inFrac)
                return std::nullopt;
            inFrac = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        int d = c.unicode() - '0';
        if (!inFrac) {
            // Keeps whole * kMeritko + frac + 1 within int64, so a longer integer part is rejected
            // rather than wrapped.
            if (whole > (std::numeric_limits<std::int64_t>::max() / kMeritko - 9) / 10)
                return std::nullopt;
            whole = whole * 10 + d;
        } else if (fracDigits < 4) {
            frac = frac * 10 + d;
            ++fracDigits;
        } else {
            if (firstDropped < 0)
                firstDropped = d;
            else if (d != 0)
                sticky = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    std::int64_t raw = whole * kMeritko + frac;
    // raw is still unsigned in effect (the sign is applied last), so rounding is symmetric:
    // "1.23455" gives 12345, odd, rounded up to 1.2346; "-0.00005" gives 0.
    lastKeptParity = raw % 2;
    if (firstDropped > 5 || (firstDropped == 5 && (sticky || lastKeptParity == 1)))
        roundUp = true;
    if (roundUp)
        ++raw;
    return FromRaw(negative ? -raw : raw);
}

QString tCurrency::ToPlainString() const {
    std::int64_t a = fRaw < 0 ? -fRaw : fRaw;
    QString s = QString::number(a / kMeritko);
    std::int64_t frac = a % kMeritko;
    if (frac != 0) {
        // Example: raw 10500 gives frac 500, padded to "0500", trimmed to "05", so the result is
        // "1.05".
        QString f = QString::number(frac).rightJustified(4, '0');
        while (f.endsWith('0'))
            f.chop(1);
        s += '.' + f;
    }
    return fRaw < 0 ? '-' + s : s;
}

tCurrency tCurrency::operator*(tCurrency o) const {
    // 128-bit intermediate keeps the product exact before rounding.
    __int128 p = static_cast<__int128>(fRaw) * o.fRaw;
    __int128 q = p / kMeritko;
    __int128 r = p % kMeritko;
    __int128 absR = r < 0 ? -r : r;
    // Example: raw 1 times raw 5000 (0.0001 * 0.5) gives p 5000, q 0, an exact tie with even q, so
    // the result stays 0.
    if (absR * 2 > kMeritko || (absR * 2 == kMeritko && (q % 2 != 0)))
        q += (p < 0) ? -1 : 1;
    return FromRaw(static_cast<std::int64_t>(q));
}
