// A cheque run: 2,000 unnumbered payments of one bank with three stub lines each, spread over
// 200 vendors, read, numbered, laid out as cheques (one page each) and their numbers written in
// one guarded transaction, as the cheque print dialog does it around the printing. Reports
// cheques per second. The company file has the full schema, every index included.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "payables/APChequeReport.h"
#include "payables/ChequeNumbering.h"

namespace {

constexpr int Payments = 2000;

std::unique_ptr<db::Database> companyWithUnnumberedPayments(const QString& path, int payments)
{
    auto db = bench::emptyCompany(path);
    db::Transaction tx(*db);
    db->exec(
        "INSERT INTO Currency (CurrencyID, CurrencyName, ExchangeRate, APGLAccountID, ARGLAccountID, APDiscGLAccountID,"
        " ARDiscGLAccountID, GainLossExchangeGLAccntID)"
        " VALUES (1, 'Rupiah', 1, 2, 2, 3, 3, 3);"
        "INSERT INTO Bank (BankID, BankName, BankGLAccountID, CurrencyID) VALUES (1, 'BCA', 1, 1);"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199)\n"
        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, AddressLine1, City, CurrencyID, Suspended)\n"
        "SELECT 10000 + i, 'V' || i, 'Vendor ' || i, 'Jl. Merdeka ' || i, 'Bandung', 1, 0 FROM n");
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO APInv (APInvoiceID, VendorID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear, GLPeriod,"
          " Posted, CurrencyID, IsBalance, UpdateNo)\n"
          "SELECT i, 10000 + ((i - 1) / 3) % 200, 'INV' || i, '2025-01-05', 1000000, 1000000, 2025, 1, 1, 1, 0, 1"
          " FROM n")
        .bind(":count", payments * 3)
        .exec();
    db->prepare(
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :count)\n"
          "INSERT INTO APCheq (ChequeID, ChequeNo, VendorID, BankID, GLYear, GLPeriod, ChequeDate, ChequeAmount,"
          " Reconciled, Posted, Void, PaidBy, UpdateNo)\n"
          "SELECT i, NULL, 10000 + (i - 1) % 200, 1, 2025, 1, '2025-01-10', 12345678900, 0, 0, 0, -1, 1 FROM n")
        .bind(":count", payments)
        .exec();
    for (int seq = 1; seq <= 3; ++seq)
        db->prepare(
              "INSERT INTO APInvChq (APInvoiceID, ChequeID, Seq, PaymentAmount)"
              " SELECT (ChequeID - 1) * 3 + :seq, ChequeID, :seq, 4115226300 FROM APCheq")
            .bind(":seq", seq)
            .exec();
    tx.commit();
    return db;
}

void BM_ChequeRun(benchmark::State& state)
{
    const int payments = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        auto db = companyWithUnnumberedPayments(dir.filePath(QStringLiteral("bench.abs")), payments);
        state.ResumeTiming();

        payables::ChequeNumbering run(*db, 1);
        run.load();
        TrptAPCheque cheque(run);
        if (!run.number(1001, cheque.stubLinesPerPage()).isEmpty()) state.SkipWithError("run refused");
        const report::Document document = cheque.render();
        if (document.pageCount() != payments) state.SkipWithError("not one page per cheque");
        if (!run.write().isEmpty()) state.SkipWithError("numbers not written");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["cheques/s"] =
        benchmark::Counter(double(payments) * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ChequeRun)->Arg(Payments)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
