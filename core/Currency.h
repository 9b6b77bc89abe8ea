#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

// Money and quantities: fixed point with four decimals (value * 10000 in 64 bits),
// so sums and comparisons are exact and prices never pick up binary fractions.
class tCurrency {
public:
    static constexpr std::int64_t kMeritko = 10000;

    constexpr tCurrency() = default;
    static constexpr tCurrency FromRaw(std::int64_t aRaw) {
        tCurrency c;
        c.fRaw = aRaw;
        return c;
    }
    static constexpr tCurrency FromInt(std::int64_t aCele) { return FromRaw(aCele * kMeritko); }
    // Rounds to 0.0001, half to even (the rule for reading numbers from the shops).
    static tCurrency FromDouble(double aHodnota);
    // Plain decimal text with '.' or ',' as the decimal separator and optional sign;
    // no grouping. None when the text is not such a number or is out of range.
    static std::optional<tCurrency> FromString(const QString& aText);

    constexpr std::int64_t Raw() const { return fRaw; }
    double ToDouble() const { return static_cast<double>(fRaw) / kMeritko; }
    constexpr bool IsZero() const { return fRaw == 0; }

    // "1234.5" style: the shortest form, '.' as separator (files, JSON).
    QString ToPlainString() const;

    constexpr auto operator<=>(const tCurrency&) const = default;
    constexpr tCurrency operator+(tCurrency o) const { return FromRaw(fRaw + o.fRaw); }
    constexpr tCurrency operator-(tCurrency o) const { return FromRaw(fRaw - o.fRaw); }
    constexpr tCurrency operator-() const { return FromRaw(-fRaw); }
    tCurrency& operator+=(tCurrency o) {
        fRaw += o.fRaw;
        return *this;
    }
    tCurrency& operator-=(tCurrency o) {
        fRaw -= o.fRaw;
        return *this;
    }
    // Product rounded half to even to four decimals.
    tCurrency operator*(tCurrency o) const;

private:
    std::int64_t fRaw = 0;
};
