// Rebuilding the bank book of an account with 200,000 ledger lines in a file of 1,000,000:
// the balances over every line and the last 300 rows, as the bank book window asks for them.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "bank/BankBook.h"

namespace {

void BM_BankBookRebuild(benchmark::State& state)
{
    QTemporaryDir dir;
    auto db =
        bench::companyWithLedgerHistory(dir.filePath(QStringLiteral("bench.abs")), static_cast<int>(state.range(0)));
    // The lines name no vendor or customer, so the description is the line's own.
    bank::BankBook book(*db, [](const QString&, qint64, qint64, const QString& description) { return description; });
    for (auto _ : state) {
        const auto rows = book.rows(bench::BankAccount);
        if (rows.size() != bank::BankBook::RowsListed) state.SkipWithError("the book is not 300 rows long");
        benchmark::DoNotOptimize(rows.back().balance);
    }
}

}  // namespace

BENCHMARK(BM_BankBookRebuild)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
