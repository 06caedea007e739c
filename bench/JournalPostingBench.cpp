// Journal posting: unposted four-line vouchers (10,000, and 100,000 for the growth) posted in one
// run, as the posting dialog does it, into an empty history and into one already holding
// 1,000,000 lines of the same year and accounts, on the posting harness (x_bare_insert,
// x_growth); and 100,000 written through the voucher writer in one transaction, as a
// sub-ledger's posting does (ledger lines per second). The company file has the full schema,
// every index included.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(BM_JVWriter)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
