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

// A company file in a temporary folder, filled by `fill` in one transaction and then opened as
// the program's company for the run; its windows, lookups and connection go with it.
class OpenCompany {
public:
    explicit OpenCompany(const std::function<void(db::Database&)>& fill);
    ~OpenCompany();
    OpenCompany(const OpenCompany&) = delete;
    OpenCompany& operator=(const OpenCompany&) = delete;
    db::Database& db();

private:
    QTemporaryDir dir_;
};

// `lines` more ledger history lines of the years, periods and accounts writeVouchers() writes
// (2025, accounts 100 to 139, 500 and 510), written by one statement.
void addLedgerHistory(db::Database& db, int lines);

// `lines` more stock history lines over 1,000 items and three warehouses in 2023 and 2024,
// written by one statement.
void addStockHistory(db::Database& db, int lines);

// A copy of the file `build` makes, made once per program run for each `name` and copied for
// every call (a generated million rows takes long; a file copy does not); opened with the schema.
std::unique_ptr<db::Database> copyOfTemplate(const QString& name, const QString& path,
                                             const std::function<void(db::Database&)>& build);

// An empty company (lines == 0) or a copy of one holding `lines` ledger history lines as
// addLedgerHistory() writes them, or stock history lines as addStockHistory() writes them.
std::unique_ptr<db::Database> companyWithLedgerLines(const QString& path, int lines);
std::unique_ptr<db::Database> companyWithStockLines(const QString& path, int lines);

// The lines of a text file (an export's check that every row was written).
qint64 linesInFile(const QString& path);

}  // namespace bench
