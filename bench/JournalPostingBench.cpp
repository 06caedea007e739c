// Journal posting: unposted four-line vouchers (10,000, and 100,000 for the growth) posted in one
// run, as the posting dialog does it, into an empty history and into one already holding
// 1,000,000 lines of the same year and accounts, on the posting harness (x_bare_insert,
// x_growth); and 100,000 written through the voucher writer in one transaction, as a
// sub-ledger's posting does (ledger lines per second). The company file has the full schema,
// every index included.
//
// BM_JournalPostingWallClock times the same posting by the wall clock, on either engine: on a
// server much of the work is the server's, which the process's CPU time leaves out. Run once
// as it is and once with ZUVO_TEST_SERVER naming a server for the two engines side by side.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchCompany.h"
#include "Harness.h"
#include "PostingHarness.h"
#include "ledger/JournalPosting.h"

namespace {

using bench::LinesPerVoucher;
using bench::writeVouchers;

[[maybe_unused]] const bool registered =
    bench::registerPosting("BM_JournalPosting",
                           {[](const QString& path, int vouchers, int existing) {
                                auto db = bench::companyWithLedgerLines(path, existing);
                                writeVouchers(*db, vouchers);
                                return db;
                            },
                            bench::postAll<ledger::JournalPosting>},
                           {{10000, 0}, {10000, 1000000}}, {"vouchers", "history"});

void BM_JVWriter(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    bench::measureOnNewFile(state, bench::emptyCompany, [&](db::Database& db) -> const char* {
        writeVouchers(db, vouchers);
        return nullptr;
    });
    bench::perSecond(state, "lines/s", double(vouchers) * LinesPerVoucher);
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Each round posts the vouchers of a new company, then takes the ledger lines the posting added
// out again and writes them back bare, in one transaction: the reference the posting is
// measured against (x_bare_insert_lines), in the same table as it stood before the posting.
void BM_JournalPostingWallClock(benchmark::State& state)
{
    const int vouchers = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    std::vector<double> postings, inserts, ratios;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bench.abs"));
        {
            auto db = bench::companyWithLedgerLines(path, existing);
            writeVouchers(*db, vouchers);
            auto highest = db->prepare("SELECT COALESCE(MAX(GLHistID), 0) FROM GLHist");
            highest.step();
            const int64_t before = highest.getInt64(0);
            highest.reset();

            state.ResumeTiming();
            auto start = std::chrono::steady_clock::now();
            const int posted = bench::postAll<ledger::JournalPosting>(*db);
            postings.push_back(millisecondsSince(start));
            state.PauseTiming();
            if (posted != vouchers) state.SkipWithError("not every voucher was posted");

            db->prepare("CREATE TEMP TABLE AddedLines AS SELECT * FROM GLHist WHERE GLHistID > :before")
                .bind(":before", before)
                .exec();
            db->prepare("DELETE FROM GLHist WHERE GLHistID > :before").bind(":before", before).exec();
            start = std::chrono::steady_clock::now();
            {
                db::CheckpointAfterRun checkpoint(*db);
                db::Transaction tx(*db);
                db->exec("INSERT INTO GLHist SELECT * FROM AddedLines ORDER BY GLHistID");
                tx.commit();
            }
            inserts.push_back(millisecondsSince(start));
            ratios.push_back(postings.back() / inserts.back());
        }
        bench::dropCompany(path);
        state.ResumeTiming();
    }
    state.SetLabel(bench::onServer() ? "server" : "file");
    state.counters["ms"] = median(postings);
    state.counters["ms_bare_insert_lines"] = median(inserts);
    state.counters["x_bare_insert_lines"] = median(ratios);
}

}  // namespace

BENCHMARK(BM_JournalPostingWallClock)
    ->Args({10000, 0})
    ->Args({10000, 1000000})
    ->ArgNames({"vouchers", "history"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_JVWriter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
