// Posting bank receipts with account lines into journal vouchers: 2,000 (and 20,000) unposted
// receipts of two lines each, counted and posted in one run as the list's posting dialog does
// it (each claimed with its guarded update, its journal voucher of three lines written through
// the voucher writer). The company file has the full schema, every index included; the second
// run starts from a file already holding a million journal vouchers of earlier years. Runs on
// the posting harness (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "bank/VoucherJournalPosting.h"

namespace {

std::unique_ptr<db::Database> companyWithReceipts(const QString& path, int receipts, int earlierVouchers)
{
    return bench::filled(bench::companyWithEarlierVouchers(path, earlierVouchers), [&](db::Database& db) {
        db.exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (2, '1200', 'Bank', 1), (10, '4100', 'Penjualan', 3), (11, '4200', 'Pendapatan Lain', 3);"
            "INSERT INTO Bank (BankID, BankName, CurrencyID, BankGLAccountID) VALUES (1, 'Bank BCA', 1, 2)");
        bench::insertSeries(
            db, receipts,
            "INSERT INTO BankIn (BankInID, BankInNo, GLYear, GLPeriod, BankInDate, BankID, Description, "
            "BankInAmount, Posted, UpdateNo)\n"
            "SELECT i, CAST(1000 + i AS TEXT), 2025, 1 + i % 12, '2025-01-15', 1, 'Setoran ' || i, 15000000, 0, 1 "
            "FROM n");
        db.exec(
            "INSERT INTO BankInDet (BankInID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT BankInID, 1, 10, NULL, 10000000 FROM BankIn;"
            "INSERT INTO BankInDet (BankInID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT BankInID, 2, 11, NULL, 5000000 FROM BankIn");
    });
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_BankReceiptPosting",
    {companyWithReceipts,
     [](db::Database& db) {
         bank::VoucherJournalPosting posting(db, bank::receiptKind());
         return posting.post(posting.unposted()).posted;
     }},
    {{2000, 0}, {2000, 1000000}}, {"receipts", "earlier_vouchers"});

}  // namespace
