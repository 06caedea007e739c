#include "platform/db/StoredRound.h"

#include <cmath>

namespace db {

double StoredRound::operator()(double q)
{
    // A whole number of up to twelve digits has no decimals to round: SQLite prints it and reads
    // the same number back. Most quantities are such, and a statement stepped for each was most
    // of a run's stock work. Larger ones are not always read back alike (2^52 - 1 comes back one
    // less), and zero keeps SQLite's own treatment of its sign.
    if (q != 0.0 && std::fabs(q) < 1e12 && std::trunc(q) == q) return q;
    if (!round_) round_.emplace(db_, "SELECT round(:q, 6)");
    round_->bind(":q", q);
    round_->step();
    const double rounded = round_->getDouble(0);
    round_->reset();
    return rounded;
}

}  // namespace db
