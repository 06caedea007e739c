#include "platform/db/StoredRound.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace db {

namespace {

// The server's round(x, 6) of a real: x as its decimal of fifteen significant digits (the
// server's own conversion of a real to a decimal), rounded at six decimals half away from zero
// in decimal, read back as the nearest real. Worked out here, so a run asks the server nothing
// for a rounding.
double serverRound(double q)
{
    if (!std::isfinite(q)) return q;
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", DBL_DIG - 1, q);  // d.dddddddddddddde±x
    const bool negative = text[0] == '-';
    const char* at = text + (negative ? 1 : 0);
    std::string digits;
    for (; *at && *at != 'e'; ++at)
        if (*at != '.') digits += *at;
    const int exponent = std::atoi(at + 1);
    // digits[0] stands at 10^exponent; the last kept one at 10^-6.
    const int kept = exponent + 1 + 6;
    if (kept < 0) return 0.0;
    std::string whole(digits.substr(0, std::min<size_t>(size_t(kept), digits.size())));
    const bool up = size_t(kept) < digits.size() && digits[size_t(kept)] >= '5';
    if (whole.size() < size_t(kept)) whole.append(size_t(kept) - whole.size(), '0');
    if (up) {
        int i = int(whole.size()) - 1;
        for (; i >= 0 && whole[size_t(i)] == '9'; --i) whole[size_t(i)] = '0';
        if (i >= 0) ++whole[size_t(i)];
        else whole.insert(whole.begin(), '1');
    }
    if (whole.find_first_not_of('0') == std::string::npos) return 0.0;  // the server has no -0
    // The kept digits are the value in millionths.
    const std::string number = (negative ? "-" : "") + whole + "e-6";
    return std::strtod(number.c_str(), nullptr);
}

}  // namespace

double StoredRound::operator()(double q)
{
    // A whole number of up to twelve digits has no decimals to round: SQLite prints it and reads
    // the same number back. Most quantities are such, and a statement stepped for each was most
    // of a run's stock work. Larger ones are not always read back alike (2^52 - 1 comes back one
    // less), and zero keeps SQLite's own treatment of its sign.
    if (q != 0.0 && std::fabs(q) < 1e12 && std::trunc(q) == q) return q;
    if (db_.isServer()) return serverRound(q);
    if (!round_) round_.emplace(db_, "SELECT round(:q, 6)");
    round_->bind(":q", q);
    round_->step();
    const double rounded = round_->getDouble(0);
    round_->reset();
    return rounded;
}

}  // namespace db
