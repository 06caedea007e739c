// Posting the opening receivables: 2,000 (and 20,000) unposted opening invoices in a foreign
// currency (so each is converted and its voucher carries an exchange line) spread over 200
// customers, with 20,000 ordinary invoices beside them that the run must leave alone, counted
// and posted in one run as the opening posting dialog does it: each claimed with its guarded
// update, its rate stamped, its voucher of three lines written through the voucher writer, the
// customers' balances written once per customer at the end. Runs on the posting harness
// (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "receivables/OpeningInvoicePosting.h"

namespace {

std::unique_ptr<db::Database> companyWithOpenings(const QString& path, int invoices)
{
    return bench::filled(bench::emptyCompany(path), [&](db::Database& db) {
        db.exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (2, '1300', 'Piutang Dagang', 1), (3, '7100', 'Selisih Kurs', 4), (10, '4100', 'Penjualan', 3);"
            "UPDATE Company SET DfltSalesGLAccountID = 10;"
            "INSERT INTO Company (DfltSalesGLAccountID) SELECT 10 WHERE NOT EXISTS (SELECT 1 FROM Company);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (3, 'USD', 15000.5, 2, 2, 2, 2, 2, 3)");
        // Odd identifiers are opening invoices, even ones ordinary invoices.
        bench::insertSeries(
            db, 2 * invoices,
            "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear, "
            "GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo, WarehouseID, Printed, SOInvoice)\n"
            "SELECT i, 10000 + i % 200, 'S' || i, '2024-12-31', 1234567, 1234567, 2024, 12, 0, 3, i % 2, 1, 1, 0, 0 "
            "FROM n");
    });
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_OpeningReceivablesPosting",
    {[](const QString& path, int documents, int) { return companyWithOpenings(path, documents); },
     bench::postAll<receivables::OpeningInvoicePosting>},
    {{2000, 0}}, {"invoices", "existing"});

}  // namespace
