// Posting payments to vendors: 1,000 (and 10,000) numbered unposted payments of three lines
// each, every line paying a posted invoice of its own inside the invoice's discount period (so
// each line takes its discount and every voucher carries payables, bank and discount lines),
// spread over 200 vendors, counted and posted in one run as the payment posting dialog does it:
// each claimed with its guarded update, its invoices read and written, its journal voucher
// written through the voucher writer, the vendors' balances written once per vendor at the end.
// The company file has the full schema, every index included. In the second case every tenth
// payment pays invoices not yet posted, one account line each: the run posts those first, in its
// own transaction, through the invoice posting. Runs on the posting harness (x_bare_insert,
// x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "payables/PaymentPosting.h"

namespace {

// `unpostedInTen`: of every ten payments, how many pay invoices not yet posted.
std::unique_ptr<db::Database> companyWithPayments(const QString& path, int payments, int unpostedInTen)
{
    return bench::filled(bench::emptyCompany(path), [&](db::Database& db) {
        db.exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1100', 'Bank', 1), (2, "
            "'2100', 'Hutang Dagang', 2), (3, '7100', 'Diskon Pembelian', 4), (4, '5100', 'Pembelian', 4)");
        bench::addBankAndVendors(db);
        bench::insertSeries(
            db, payments * 3,
            "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, DiscountDate, "
            "InvoiceAmount, PaidAmount, DiscountAmount, DiscountTaken, Owing, GLYear, GLPeriod, Posted, "
            "CurrencyID, IsBalance, UpdateNo)\n"
            "SELECT i, 10000 + ((i - 1) / 3) % 200, 'INV' || i, '2025-01-05', '2025-02-05', '2025-01-15', "
            "1000000, 0, 20000, 0, 1000000, 2025, 1, CASE WHEN ((i - 1) / 3) % 10 >= :unposted THEN 1 ELSE 0 END, 1, 0, 1 FROM n",
            {{":unposted", unpostedInTen}});
        db.exec(
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, GLAmount)"
            " SELECT APInvoiceID, 1, 4, InvoiceAmount FROM APInv WHERE Posted = 0");
        bench::insertSeries(
            db, payments,
            "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, "
            "ChequeAmount, Reconciled, Posted, Void, PaidBy, UpdateNo)\n"
            "SELECT i, 'C' || i, 10000 + (i - 1) % 200, 1, 2025, 1, '2025-01-10', 2940000, 0, 0, 0, -1, 1 FROM n");
        // Each payment pays 98.00 on each of its three invoices.
        db.exec(
            "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
            " SELECT (ChequeID - 1) * 3 + 1, ChequeID, 1, 980000 FROM APCheq;"
            "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
            " SELECT (ChequeID - 1) * 3 + 2, ChequeID, 2, 980000 FROM APCheq;"
            "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
            " SELECT (ChequeID - 1) * 3 + 3, ChequeID, 3, 980000 FROM APCheq");
    });
}

[[maybe_unused]] const bool registered =
    bench::registerPosting("BM_APPaymentPosting", {companyWithPayments, bench::postAll<payables::PaymentPosting>},
                           {{1000, 0}, {1000, 1}}, {"payments", "unposted_in_10"});

}  // namespace
