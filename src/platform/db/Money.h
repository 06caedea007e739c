#pragma once
// Money as the file keeps it: a signed 64-bit count of ten-thousandths. Never a double on
// its way to or from the file.

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

namespace db {

// Quantities (and every other number stored as REAL) stay finite and within ±10^14, as amounts
// do, so that no sum of them turns infinite.
constexpr double QuantityLimit = 1e14;
inline bool quantityWithinLimit(double q) { return q >= -QuantityLimit && q <= QuantityLimit; }  // false for NaN

// A sum, difference or conversion of money whose result leaves 64 bits. Money never wraps:
// every operator below checks, so a total is either right or this is thrown.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow() : std::overflow_error("Jumlah terlalu besar untuk dihitung.") {}
};

class Money {
public:
    static constexpr int64_t Scale = 10000;
    // The largest amount the program accepts, in units: an amount beyond ±10^14 is refused where
    // it is typed or written, so sums of accepted amounts stay far inside 64 bits.
    static constexpr int64_t LimitUnits = 100'000'000'000'000;
    static constexpr int64_t LimitRaw = LimitUnits * Scale;
    constexpr bool withinLimit() const { return v_ >= -LimitRaw && v_ <= LimitRaw; }

    constexpr Money() = default;
    static constexpr Money fromRaw(int64_t tenThousandths) { Money m; m.v_ = tenThousandths; return m; }
    static constexpr Money fromUnits(int64_t units)
    {
        int64_t raw = 0;
        if (__builtin_mul_overflow(units, Scale, &raw)) throw MoneyOverflow();
        return fromRaw(raw);
    }
    // Nearest ten-thousandth, half away from zero (a rounded product such as a price times a
    // quantity or a rate); MoneyOverflow when it does not fit.
    static Money fromDouble(double value);
    // "123456789012.3456", "-0.5", "1,234.50" (thousands separators ignored); nullopt when not
    // a number or with more than four decimals.
    static std::optional<Money> parse(const std::string& text);

    constexpr int64_t raw() const { return v_; }
    double toDouble() const { return static_cast<double>(v_) / Scale; }
    // Plain text with four decimals and '.' ("-1234.5000"), as exports and the file use.
    std::string toString() const;
    // Rounded to cents, half away from zero: line amounts are kept in cents.
    Money roundedToCents() const;

    constexpr Money operator-() const { return Money() - *this; }
    constexpr Money operator+(Money o) const
    {
        int64_t raw = 0;
        if (__builtin_add_overflow(v_, o.v_, &raw)) throw MoneyOverflow();
        return fromRaw(raw);
    }
    constexpr Money operator-(Money o) const
    {
        int64_t raw = 0;
        if (__builtin_sub_overflow(v_, o.v_, &raw)) throw MoneyOverflow();
        return fromRaw(raw);
    }
    constexpr Money& operator+=(Money o) { return *this = *this + o; }
    constexpr Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return v_ == 0; }

private:
    int64_t v_ = 0;
};

}  // namespace db
