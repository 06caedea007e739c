// Posting payables invoices: 1,000 (and 10,000) unposted invoices of five lines each in a
// foreign currency (so every line is converted and each voucher carries an exchange line),
// spread over 200 vendors, counted and posted in one run as the invoice posting dialog does it:
// each claimed with its guarded update, judged, its journal voucher of seven lines written
// through the voucher writer, the vendors' balances written once per vendor at the end. The
// company file has the full schema, every index included; the second run starts from a file
// already holding a million journal vouchers of earlier years. Runs on the posting harness
// (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "payables/InvoicePosting.h"

namespace {

std::unique_ptr<db::Database> companyWithInvoices(const QString& path, int invoices, int earlierVouchers)
{
    return bench::filled(bench::companyWithEarlierVouchers(path, earlierVouchers), [&](db::Database& db) {
        db.exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES"
            " (2, '2100', 'Hutang Dagang', 2), (3, '7100', 'Selisih Kurs', 4),"
            " (10, '5100', 'Pembelian', 4), (11, '5200', 'Ongkos Angkut', 4), (12, '6100', 'Biaya Kantor', 4);"
            "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID,"
            " APDiscGLAccountID, ARDiscGLAccountID, GainLossExchangeGLAccntID)"
            " VALUES (3, 'USD', 15000.5, 2, 2, 2, 2, 3)");
        bench::insertSeries(
            db, invoices,
            "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, DueDate, InvoiceAmount, Owing, "
            "GLYear, GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)\n"
            "SELECT i, 10000 + i % 200, 'INV' || i, '2025-01-15', '2025-02-15', 1234567, 1234567, 2025, 1 + i % 12, 0, "
            "3, "
            "0, 1 "
            "FROM n");
        // Five lines adding up to 123.4567.
        db.exec(
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT APInvoiceID, 1, 10, NULL, 500000 FROM APInv;"
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT APInvoiceID, 2, 10, NULL, 300000 FROM APInv;"
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT APInvoiceID, 3, 11, NULL, 200000 FROM APInv;"
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT APInvoiceID, 4, 12, NULL, 200000 FROM APInv;"
            "INSERT INTO APInvDet (APInvoiceID, Seq, GLAccountID, SubAccount1ID, GLAmount)"
            " SELECT APInvoiceID, 5, 12, NULL, 34567 FROM APInv");
    });
}

[[maybe_unused]] const bool registered =
    bench::registerPosting("BM_APInvoicePosting", {companyWithInvoices, bench::postAll<payables::InvoicePosting>},
                           {{1000, 0}, {1000, 1000000}}, {"invoices", "earlier_vouchers"});

}  // namespace
