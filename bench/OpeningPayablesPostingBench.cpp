// Posting the opening payables: 1,000 (and 10,000) unposted opening invoices in a foreign
// currency (so each is converted and its voucher carries an exchange line) spread over 200
// vendors, with 10,000 ordinary invoices beside them that the run must leave alone, counted and
// posted in one run as the opening posting dialog does it: each claimed with its guarded
// update, its voucher of three lines written through the voucher writer, the vendors' balances
// written once per vendor at the end. The second run starts from a file already holding a
// million journal vouchers of earlier years. Runs on the posting harness (x_bare_insert,
// x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "payables/OpeningPosting.h"

namespace {

std::unique_ptr<db::Database> companyWithOpenings(const QString& path, int invoices, int earlierVouchers)
{
    return bench::filled(bench::companyWithEarlierVouchers(path, earlierVouchers), [&](db::Database& db) {
        db.exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (2, '2100', 'Hutang Dagang', 2), (3, '7100', 'Selisih Kurs', 4), (10, '1400', 'Persediaan', 1);"
            "UPDATE Company SET DfltInventoryGLAccountID = 10;"
            "INSERT INTO Company (DfltInventoryGLAccountID) SELECT 10 WHERE NOT EXISTS (SELECT 1 FROM Company);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (3, 'USD', 15000.5, 2, 2, 2, 2, 3)");
        // Odd identifiers are opening invoices, even ones ordinary invoices.
        bench::insertSeries(
            db, 2 * invoices,
            "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing, "
            "GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)\n"
            "SELECT i, 10000 + i % 200, 'S' || i, '2024-12-31', '2025-01-30', 1234567, 1234567, 2024, 12, 0, 3, i % 2, "
            "1 "
            "FROM n");
    });
}

[[maybe_unused]] const bool registered =
    bench::registerPosting("BM_OpeningPayablesPosting", {companyWithOpenings, bench::postAll<payables::OpeningPosting>},
                           {{1000, 0}, {1000, 1000000}}, {"invoices", "earlier_vouchers"});

}  // namespace
