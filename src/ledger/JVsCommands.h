#pragma once
// What the journal lists do to stored vouchers, without windows: delete one (marked deleted
// in the journal list, removed with its lines in the opening-balance list) in one transaction
// that first re-reads the voucher, so a voucher another user posted or deleted a moment ago is
// refused, never half changed; and read one to copy it into a new voucher.

#include <QDate>
#include <QString>

#include <cstdint>
#include <vector>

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

// What a copy of a "GL" voucher takes into a new one: the description, the automatic
// reversal and every line with its sequence number. It is only read: the journal editor holds
// the copy in memory and writes it, as a new voucher, when the user saves. Refuses a voucher
// of another source with the user's message; a voucher that is gone or deleted gives a
// DbError of kind Deleted.
struct VoucherCopy {
    QString TransDescription;
    bool AutoReverse = false;
    std::vector<JVLine> lines;
};
VoucherCopy readVoucherCopy(db::Database& db, int64_t sourceJVID);

}  // namespace ledger
