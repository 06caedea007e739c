// Posting payments to vendors: 1,000 (and 10,000) numbered unposted payments of three lines
// each, every line paying a posted invoice of its own inside the invoice's discount period (so
// each line takes its discount and every voucher carries payables, bank and discount lines),
// spread over 200 vendors, counted and posted in one run as the payment posting dialog does it:
// each claimed with its guarded update, its invoices read and written, its journal voucher
// written through the voucher writer, the vendors' balances written once per vendor at the end.
// The company file has the full schema, every index included. Runs on the posting harness
// (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "payables/PaymentPosting.h"

namespace {

std::unique_ptr<db::Database> companyWithPayments(const QString& path, int payments)
{
    auto db = bench::emptyCompany(path);
    db::Transaction tx(*db);
    db->exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
        " (1, '1100', 'Bank', 1), (2, '2100', 'Hutang Dagang', 2), (3, '7100', 'Diskon Pembelian', 4);"
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
        " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
        " VALUES (1, 'Rupiah', 1, 2, 2, 3, 3, 3);"
        "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 1, 1)");
    db->exec(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)\n"
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, CurrencyID, Suspended)\n"
        "SELECT 10000 + i, 'V' || i, 'Vendor ' || i, 1, 0 FROM n");
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, DiscountDate, InvoiceAmount,"
          " PaidAmount, DiscountAmount, DiscountTaken, Owing, GLYear, GLPeriod, Posted, CurrencyID, IsBalance,"
          " UpdateNo)\n"
          "SELECT i, 10000 + ((i - 1) / 3) % 200, 'INV' || i, '2025-01-05', '2025-02-05', '2025-01-15', 1000000,"
          " 0, 20000, 0, 1000000, 2025, 1, 1, 1, 0, 1 FROM n")
        .bind(":count", payments * 3)
        .exec();
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, ChequeAmount,"
          " Reconciled, Posted, Void, PaidBy, UpdateNo)\n"
          "SELECT i, 'C' || i, 10000 + (i - 1) % 200, 1, 2025, 1, '2025-01-10', 2940000, 0, 0, 0, -1, 1 FROM n")
        .bind(":count", payments)
        .exec();
    // Each payment pays 98.00 on each of its three invoices.
    db->exec(
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
        " SELECT (ChequeID - 1) * 3 + 1, ChequeID, 1, 980000 FROM APCheq;"
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
        " SELECT (ChequeID - 1) * 3 + 2, ChequeID, 2, 980000 FROM APCheq;"
        "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
        " SELECT (ChequeID - 1) * 3 + 3, ChequeID, 3, 980000 FROM APCheq");
    tx.commit();
    return db;
}

void BM_APPaymentPosting(benchmark::State& state)
{
    bench::measurePosting(state,
                          {[](const QString& path, int documents, int) { return companyWithPayments(path, documents); },
                           bench::postAll<payables::PaymentPosting>});
}

}  // namespace

BENCHMARK(BM_APPaymentPosting)->Args({1000, 0})->ArgNames({"payments", "existing"})->Apply(bench::postingSettings);

BENCHMARK_MAIN();
