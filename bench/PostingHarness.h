#pragma once
// The one harness every posting benchmark runs on. A run posts the documents of a new company
// file as the posting dialog does, at the base size and at ten times the documents, and times
// each against its reference: the bare INSERT … SELECT of exactly the rows the run added (every
// table, read back after the run) into a copy of the file as it stood before the run, with the
// same commit and checkpoint. Three rounds each time a posting and its references back to back,
// on fresh copies of the file; the ratios are the median of the rounds' ratios, the times the
// median of the rounds' times. Times are the process's CPU time, so that other work on the
// machine moves them little. It prints
//   x_bare_insert       the posting's time over its reference's, at ten times the documents
//   x_bare_insert_base  the same at the base size
//   x_bare_write        the posting's time over the bare insert of its added rows plus one bare
//                       UPDATE … FROM per table of the rows there were that it changed (claims,
//                       settled invoices, balances), at ten times the documents
//   x_growth            the time at ten times the documents over the time at the base size
//   x_growth_bare       the same of the bare insert: how much of the growth SQLite's own
//                       inserts into larger tables account for
//   ms, ms_10x          CPU milliseconds of the posting at each size
// With ZUVO_TEST_SERVER naming a server it times the posting by the wall clock at the base size,
// on a server company and on a company file with the same documents, and prints
//   ms_server, ms_file  milliseconds of the posting on each engine
//   x_file              the server's time over the file's
// BENCH_DEBUG=1 in the environment prints every timing the medians are taken from.
#include <benchmark/benchmark.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchCompany.h"
#include "platform/db/Database.h"

namespace bench {

struct PostingCase {
    // A company file at `path` holding `documents` unposted documents beside `existing` earlier
    // rows of the kind the benchmark names (0: none). Not timed.
    std::function<std::unique_ptr<db::Database>(const QString& path, int documents, int existing)> company;
    // Posts every unposted document in one run; returns how many were posted.
    std::function<int(db::Database&)> post;
};

// Runs `c` at state.range(0) documents and at ten times as many, with state.range(1) earlier
// rows (every posting benchmark passes both, 0 for none). The benchmark's own time is the real time
// of both postings.
void measurePosting(benchmark::State& state, const PostingCase& c);

// The run of a posting that counts the unposted documents and posts them, as its dialog does.
template <class Posting> int postAll(db::Database& db)
{
    Posting posting(db);
    return posting.post(posting.unposted()).posted;
}

// A company file made by `fill` (documents) in a new empty company, in one transaction.
inline auto emptyCompanyWith(void (*fill)(db::Database&, int))
{
    return [fill](const QString& path, int documents, int) {
        return filledCompany(path, [&](db::Database& db) { fill(db, documents); });
    };
}

// The settings every posting benchmark registers with: milliseconds, real time, one iteration
// (each runs two postings and two references; run the program again for a range).
void postingSettings(benchmark::internal::Benchmark* b);

// Registers the posting benchmark `name` over `c` with the posting settings, run at each of
// `sizes` ({documents, earlier rows}) named by `argNames`. Returns true, for a registration at
// namespace scope.
bool registerPosting(const char* name, const PostingCase& c, const std::vector<std::vector<int64_t>>& sizes,
                     const std::vector<std::string>& argNames);

}  // namespace bench
