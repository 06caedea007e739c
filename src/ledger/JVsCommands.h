#pragma once
// What the journal lists do to stored vouchers, without windows: delete one (marked deleted
// in the journal list, removed with its lines in the opening-balance list) and copy one into
// a new voucher. Each runs in one transaction that first re-reads the voucher, so a voucher
// another user posted or deleted a moment ago is refused, never half changed.

#include <QDate>
#include <QString>

#include <cstdint>

#include "ledger/JVWriter.h"
#include "platform/db/Database.h"

namespace ledger {

enum class VoucherDeletion {
    Soft,       // `DeletedAt` := now; the voucher and its lines stay in the tables
    Outright,   // the voucher and its lines are removed
};

// Deletes an unposted "GL" voucher. Refuses (std::runtime_error with the user's message) a
// voucher of another source and a posted one; a voucher that is gone or already deleted
// gives a DbError of kind Deleted.
void deleteVoucher(db::Database& db, int64_t jvid, VoucherDeletion how);

// Where a new voucher starts.
struct NewVoucherDefaults {
    int GLYear = 0;
    int GLPeriod = 0;
    QDate TransDate;
    bool IsBalance = false;
};

// A new journal voucher: the company's default period (0 when not set), else today's month
// and year, dated today.
NewVoucherDefaults journalVoucherDefaults(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today);
// A new opening-balance voucher (IsBalance): with a default period, the period before it,
// dated at the end of the month before that one; without, the month before today, dated at
// its own last day in the default year (when set), never a day that month lacks.
NewVoucherDefaults openingVoucherDefaults(int defaultPeriodYYYY, int defaultPeriodPP, const QDate& today);

// Copies a "GL" voucher into a new, unposted one: header (description, automatic reversal,
// the defaults given) and every line with its sequence number, numbered from `JVCtl`, all in
// one transaction. Refuses a voucher of another source with the user's message; a voucher
// that is gone or deleted gives a DbError of kind Deleted. Nothing is written on failure.
WrittenJV copyVoucher(db::Database& db, int64_t sourceJVID, const NewVoucherDefaults& target);

}  // namespace ledger
