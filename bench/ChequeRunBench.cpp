// A cheque run: 2,000 unnumbered payments of one bank with three stub lines each, spread over
// 200 vendors, read, numbered, laid out as cheques (one page each) and their numbers written in
// one guarded transaction, as the cheque print dialog does it around the printing. Reports
// cheques per second. The company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "Harness.h"
#include "payables/APChequeReport.h"
#include "payables/ChequeNumbering.h"

namespace {

constexpr int Payments = 2000;

std::unique_ptr<db::Database> companyWithUnnumberedPayments(const QString& path, int payments)
{
    return bench::filled(bench::emptyCompany(path), [&](db::Database& db) {
        bench::addBankAndVendors(db);
        bench::insertSeries(
            db, payments * 3,
            "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear, "
            "GLPeriod, Posted, CurrencyID, IsBalance, UpdateNo)\n"
            "SELECT i, 10000 + ((i - 1) / 3) % 200, 'INV' || i, '2025-01-05', 1000000, 1000000, 2025, 1, 1, 1, 0, 1 "
            "FROM n");
        bench::insertSeries(
            db, payments,
            "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, "
            "ChequeAmount, Reconciled, Posted, Void, PaidBy, UpdateNo)\n"
            "SELECT i, NULL, 10000 + (i - 1) % 200, 1, 2025, 1, '2025-01-10', 12345678900, 0, 0, 0, -1, 1 FROM n");
        for (int seq = 1; seq <= 3; ++seq)
            db.prepare(
                  "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
                  " SELECT (ChequeID - 1) * 3 + :seq, ChequeID, :seq, 4115226300 FROM APCheq")
                .bind(":seq", seq)
                .exec();
    });
}

void BM_ChequeRun(benchmark::State& state)
{
    const int payments = static_cast<int>(state.range(0));
    bench::measureOnNewFile(
        state, [&](const QString& path) { return companyWithUnnumberedPayments(path, payments); },
        [&](db::Database& db) -> const char* {
            payables::ChequeNumbering run(db, 1);
            run.load();
            TrptAPCheque cheque(run);
            if (!run.number(1001, cheque.stubLinesPerPage()).isEmpty()) return "run refused";
            if (cheque.render().pageCount() != payments) return "not one page per cheque";
            if (!run.write().isEmpty()) return "numbers not written";
            return nullptr;
        });
    bench::perSecond(state, "cheques/s", payments);
}

}  // namespace

BENCHMARK(BM_ChequeRun)->Arg(Payments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
