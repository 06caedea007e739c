#pragma once
// Generated company files for the benchmarks.

#include <QString>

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

}  // namespace bench
