// Posting customers' payments: 2,000 (and 20,000) unposted payments applied to one, two or
// three posted invoices each (a third of each, with a discount and a write-off on every line),
// spread over 200 customers, counted and posted in one run as the payment posting dialog does it:
// each claimed with its guarded update, its invoices read and written as they stand, one balanced
// journal voucher written through the journal-voucher writer, the customers' balances written
// once per customer at the end. Run into a file without ledger history and into one already
// holding a million history lines. The company file has the full schema, every index included.
// BM_ARPaymentPostingUnpostedInvoices: every tenth payment pays invoices not yet posted, one
// service line each: the run posts those first, in its own transaction, through the invoice
// posting. Runs on the posting harness (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "receivables/PaymentPosting.h"

namespace {

// `unpostedInTen`: of every ten payments, how many pay invoices not yet posted.
std::unique_ptr<db::Database> companyWithPayments(const QString& path, int payments, int historyRows,
                                                  int unpostedInTen = 0)
{
    return bench::filled(bench::emptyCompany(path), [&](db::Database& db) {
        db.exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (1, '1100', 'Bank', 1), (2, '1300', 'Piutang', 1), (3, '4200', 'Diskon', 3), (4, '6900', 'Penghapusan', "
            "4),"
            " (5, '7100', 'Selisih kurs', 4);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, "
            "APDiscGLAccountID,"
            " ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID) VALUES (1, 'Rupiah', 1, 2, 2, 3, "
            "3, 4,"
            " 5);"
            "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 1, 1);"
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (6, '4100', 'Penjualan', 3);"
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Jasa', 0, 1);"
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold)"
            " VALUES (1, 'JSA', 'Jasa', 1, 6, 1);"
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat')");
        bench::insertSeries(db, 200,
                            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, CurrencyID, Suspended)\n"
                            "SELECT 10000 + i, 'C' || i, 'Konsumen ' || i, 1, 0 FROM n",
                            {}, 0);
        // Payment i pays (i % 3) + 1 invoices, numbered 3 (i - 1) + 1 onwards.
        bench::insertSeries(
            db, payments * 3,
            "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, PaidAmount, "
            "DiscTakenAmount, WriteOffAmount, Owing, GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)\n"
            "SELECT i, 10000 + ((i - 1) / 3) % 200, 'INV' || i, '2025-01-05', 1000000, 0, 0, 0, 1000000, 2025, 1, "
            "CASE WHEN ((i - 1) / 3) % 10 >= :unposted THEN 1 ELSE 0 END, 1, 0, 1 FROM n",
            {{":unposted", unpostedInTen}});
        db.exec(
            "UPDATE ARInv SET Printed = 1, WarehouseID = 1 WHERE Posted = 0;"
            "INSERT INTO ARInvDet (ARInvoiceID, Seq, ItemID, Quantity, UnitPrice, WarehouseID)"
            " SELECT ARInvoiceID, 1, 1, 1, InvoiceAmount, 1 FROM ARInv WHERE Posted = 0");
        bench::insertSeries(
            db, payments,
            "INSERT INTO ARPmt (PaymentID, ChequeNo, CustomerID, BankID, GLYear, GLPeriod, PaymentDate, "
            "ChequeAmount, Reconciled, Posted, UpdateNo)\n"
            "SELECT i, 'R' || i, 10000 + (i - 1) % 200, 1, 2025, 1, '2025-01-10', (i % 3 + 1) * 900000, 0, 0, 1 "
            "FROM n");
        // Each line pays 90.00, grants 5.00 discount and writes off 5.00.
        for (int seq = 1; seq <= 3; ++seq)
            db.prepare(
                  "INSERT INTO ARInvPmt (ARInvoiceID, PaymentID, Seq, PaymentAmount, DiscTakenAmount, WriteOffAmount,"
                  " WriteOffGLAccountID)\n"
                  "SELECT (PaymentID - 1) * 3 + :seq, PaymentID, :seq, 900000, 50000, 50000, 4 FROM ARPmt"
                  " WHERE PaymentID % 3 + 1 >= :seq")
                .bind(":seq", seq)
                .exec();
        bench::insertSeries(
            db, historyRows,
            "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
            "TransDescription, JVID, Reconciled, Reconciling)\n"
            "SELECT 1 + i % 2, 2024, 1 + i % 12, 'GL', 'Trx', 1001 + i, '2024-01-01', 10000, 'Lama', i, 0, 0 "
            "FROM n");
    });
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_ARPaymentPosting",
    {[](const QString& path, int payments, int history) { return companyWithPayments(path, payments, history); },
     bench::postAll<receivables::PaymentPosting>},
    {{2000, 0}, {2000, 1000000}}, {"payments", "history"});

[[maybe_unused]] const bool registeredUnposted =
    bench::registerPosting("BM_ARPaymentPostingUnpostedInvoices",
                           {[](const QString& path, int payments, int unpostedInTen) {
                                return companyWithPayments(path, payments, 0, unpostedInTen);
                            },
                            bench::postAll<receivables::PaymentPosting>},
                           {{2000, 1}}, {"payments", "unposted_in_10"});

}  // namespace
