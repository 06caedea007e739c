#pragma once
// Rules of the company record that do not depend on its window: years typed with two
// digits, and the test that keeps the fiscal year from being moved forward by hand once
// documents exist.

#include <QString>
#include <QVariant>

namespace db { class Database; }

namespace core {

// A year typed as two digits: empty gives an empty value, 0 to 49 the years 2000 to 2049,
// 50 to 99 the years 1950 to 1999. Any other number throws ui::InputError with
// `outOfRange`; text that is no number throws the usual conversion message for `label`.
QVariant yearFromTwoDigits(const QString& typed, const QString& outOfRange, const QString& label);

// Why the fiscal year may not move forward by typing (the first kind of document the file
// holds: journal vouchers, payables invoices, receivables invoices, ledger history), or
// empty when none exists yet.
QString fiscalYearForwardRefusal(db::Database& db);

}  // namespace core
