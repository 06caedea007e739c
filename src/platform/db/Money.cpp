/*
 * Converts money between doubles, text and the raw count of ten-thousandths, and rounds it to
 * cents. A result beyond 64 bits is refused rather than wrapped.
 */
#include "platform/db/Money.h"

#include <cmath>
#include <cstdlib>

namespace db {

Money Money::fromDouble(double value)
{
    // Decimal amounts such as 0.1 are not exact in binary; round at the ninth decimal first
    // so that 1.00005 stays 1.0001 rather than drifting below the half.
    const long double scaled = static_cast<long double>(value) * Scale;
    // For 1.00005, scaled is about 10000.49999; times 10^5 and rounded it is 1000050000, which is
    // 10000.5 again, and std::round takes that half away from zero to 10001.
    const long double cleaned = std::round(std::round(scaled * 100000.0L) / 100000.0L);
    // A product beyond 64 bits (or not a number) is refused, never cast into a wrapped value.
    if (!(cleaned >= -9223372036854775807.0L && cleaned <= 9223372036854775807.0L)) throw MoneyOverflow();
    return fromRaw(static_cast<int64_t>(cleaned));
}

std::optional<Money> Money::parse(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    int64_t units = 0;
    int64_t frac = 0;
    int fracDigits = 0;
    bool digits = false;
    bool inFrac = false;
    // Commas are skipped only before the point. A second point, a comma after it or any other
    // character makes the text invalid. A space ends the number, and only spaces may follow it.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            if (inFrac) {
                if (++fracDigits > 4) return std::nullopt;
                frac = frac * 10 + (c - '0');
            } else {
                units = units * 10 + (c - '0');
                // This early stop keeps units * 10 from overflowing; the exact bound is checked on
                // the 128-bit value below.
                if (units > INT64_MAX / Scale + 1) return std::nullopt;
            }
        } else if (c == '.' && !inFrac) {
            inFrac = true;
        } else if (c == ',' && !inFrac) {
            continue;
        } else if (c == ' ') {
            break;
        } else {
            return std::nullopt;
        }
    }
    for (; i < text.size(); ++i)
        if (text[i] != ' ') return std::nullopt;
    if (!digits) return std::nullopt;
    // Pads the fraction to four digits: "0.5" reads frac 5, which becomes 5000.
    while (fracDigits < 4) { frac *= 10; ++fracDigits; }
    const __int128 raw = static_cast<__int128>(units) * Scale + frac;
    if (raw > static_cast<__int128>(INT64_MAX)) return std::nullopt;
    return fromRaw(neg ? -static_cast<int64_t>(raw) : static_cast<int64_t>(raw));
}

std::string Money::toString() const
{
    // The magnitude is taken as -(v_+1)+1 in unsigned arithmetic, so the most negative value has
    // one too.
    const uint64_t a = v_ < 0 ? static_cast<uint64_t>(-(v_ + 1)) + 1 : static_cast<uint64_t>(v_);
    std::string frac = std::to_string(a % Scale);
    frac.insert(0, 4 - frac.size(), '0');
    std::string out = v_ < 0 ? std::string(1, '-') : std::string();
    out.append(std::to_string(a / Scale)).push_back('.');
    return out.append(frac);
}

Money Money::roundedToCents() const
{
    // Both % and / truncate toward zero: for -150, rest is -50 and cents is -1, which becomes -2,
    // giving -200.
    const int64_t rest = v_ % 100;
    int64_t cents = v_ / 100;
    if (rest >= 50) ++cents;
    else if (rest <= -50) --cents;
    return fromRaw(cents * 100);
}

}  // namespace db
