#pragma once
// Generated company files for the benchmarks.

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "platform/db/Database.h"

namespace bench {

constexpr int LinesPerVoucher = 4;

// A new company file with the full schema, every index included.
std::unique_ptr<db::Database> emptyCompany(const QString& path);

// Writes `vouchers` unposted four-line vouchers spread over 12 periods and 40 accounts
// through the voucher writer, in one transaction.
void writeVouchers(db::Database& db, int vouchers);

// A company file holding `vouchers` unposted four-line vouchers spread over 12 periods and
// 40 accounts.
std::unique_ptr<db::Database> companyWithVouchers(const QString& path, int vouchers);

// A company file holding `vouchers` journal vouchers without lines (what the journal list
// shows) over ten years, written by one statement so that a million take seconds.
std::unique_ptr<db::Database> companyWithJournalList(const QString& path, int vouchers);

// A company file holding `lines` ledger history lines over ten years, every fifth of them on
// the bank account 2 and the others on accounts 10 to 49, written by one statement.
constexpr int BankAccount = 2;
std::unique_ptr<db::Database> companyWithLedgerHistory(const QString& path, int lines);

// A company file in a temporary folder, filled by `fill` (inside one transaction) and open
// on the program's connection (the session) until the object goes.
class SessionCompany {
public:
    explicit SessionCompany(const std::function<void(db::Database&)>& fill);
    ~SessionCompany();
    db::Database& db();

private:
    QTemporaryDir dir_;
};

}  // namespace bench
