// The bank reconciliation over one account with 20,000 unreconciled ledger lines: reading the
// lines and the balance, "Pilih Semua" (every line ticked, one transaction) and "Rekonsil"
// (every ticked line reconciled, one transaction, then the lines read again).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "bank/BankReconciliation.h"

namespace {

// The count every benchmark checks against: refresh must list all of these lines, tickAll and
// reconcile must report all of them.
constexpr int Lines = 20000;

std::unique_ptr<db::Database> companyWithBankLines(const QString& path)
{
    auto db = bench::emptyCompany(path);
    bench::insertSeries(
        *db, Lines,
        "INSERT INTO GLHist (GLAccountID, GLYear, GLPeriod, Source, TransType, JVNumber, TransDate, Amount, "
        "TransDescription, Reconciled, Reconciling)\n"
        "SELECT :account, 2024, 1 + i % 12, 'GL', 'JV', i, date('2024-01-01', '+' || (i % 365) || ' days'), i * "
        "100, 'Baris ' || i, 0, 0 FROM n",
        {{":account", bench::BankAccount}});
    return db;
}

void BM_BankRecRefresh(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = companyWithBankLines(dir.filePath(QStringLiteral("bench.abs")));
    bank::BankReconciliation rec(*db);
    for (auto _ : state) {
        rec.refresh(bench::BankAccount);
        if (rec.lines().size() != Lines) state.SkipWithError("not every line listed");
    }
}

void BM_BankRecTickAll(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = companyWithBankLines(dir.filePath(QStringLiteral("bench.abs")));
    bank::BankReconciliation rec(*db);
    rec.refresh(bench::BankAccount);
    for (auto _ : state) {
        if (rec.tickAll() != Lines) state.SkipWithError("not every line ticked");
        // untickAll runs untimed, so each iteration starts with no line ticked and only tickAll is
        // measured.
        state.PauseTiming();
        rec.untickAll();
        state.ResumeTiming();
    }
}

void BM_BankRecReconcile(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db = companyWithBankLines(dir.filePath(QStringLiteral("bench.abs")));
    bank::BankReconciliation rec(*db);
    rec.refresh(bench::BankAccount);
    // Every line is ticked once, outside the timing; reconcile must report all 20,000 on every
    // iteration.
    rec.tickAll();
    for (auto _ : state) {
        if (rec.reconcile() != Lines) state.SkipWithError("not every line reconciled");
        state.PauseTiming();
        // Untimed, so the next iteration's reconcile is measured alone.
        rec.unreconcileAll();
        state.ResumeTiming();
    }
}

}  // namespace

// Ten iterations each, in wall-clock milliseconds.
BENCHMARK(BM_BankRecRefresh)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_BankRecTickAll)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_BankRecReconcile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
