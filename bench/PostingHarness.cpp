#include "PostingHarness.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "core/DatabaseStructure.h"

namespace bench {

namespace {

double cpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

std::string quoted(const std::string& name) { return '"' + name + '"'; }

// Every table's highest rowid, so that what a run adds can be told from what was there.
std::map<std::string, int64_t> highestRows(db::Database& db)
{
    std::vector<std::string> tables;
    auto list = db.prepare("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    while (list.step()) tables.push_back(list.getText(0).toStdString());
    std::map<std::string, int64_t> highest;
    for (const std::string& t : tables) {
        auto max = db.prepare("SELECT COALESCE(MAX(rowid), 0) FROM " + quoted(t));
        max.step();
        highest[t] = max.getInt64(0);
    }
    return highest;
}

struct Timing {
    double postingNs = 0;
    double referenceNs = 0;
};

// Each posting and each reference is timed this many times, on fresh copies of one file, and
// the median taken: one run on a shared machine moves by up to 2x.
constexpr int Repeats = 3;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Timing runOnce(benchmark::State& state, const PostingCase& c, int documents, int existing)
{
    QTemporaryDir dir;
    const QString basePath = dir.filePath(QStringLiteral("base.abs"));
    std::map<std::string, int64_t> before;
    {
        auto db = c.company(basePath, documents, existing);
        db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
        before = highestRows(*db);
    }
    const auto copyOfBase = [&](const QString& name) {
        const QString path = dir.filePath(name);
        QFile::copy(basePath, path);
        auto db = db::Database::open(path.toStdString());
        db->setSchema(&core::schema());
        return db;
    };

    std::vector<double> postings;
    const QString path = dir.filePath(QStringLiteral("bench0.abs"));
    for (int k = 0; k < Repeats; ++k) {
        auto db = copyOfBase(QStringLiteral("bench%1.abs").arg(k));
        state.ResumeTiming();
        const double start = cpuNs();
        const int posted = c.post(*db);
        postings.push_back(cpuNs() - start);
        state.PauseTiming();
        if (posted != documents) state.SkipWithError("not every document was posted");
    }

    // The rows the first run added, staged in memory beside the file as it stood before the run.
    std::vector<double> references;
    for (int k = 0; k < Repeats; ++k) {
        auto reference = copyOfBase(QStringLiteral("reference%1.abs").arg(k));
        reference->prepare("ATTACH DATABASE :path AS run").bind(":path", path.toStdString()).exec();
        std::vector<std::string> staged;
        for (const auto& [table, highest] : before) {
            const std::string stage = "temp." + quoted("added_" + table);
            reference->exec("CREATE TABLE " + stage + " AS SELECT * FROM run." + quoted(table) + " WHERE 0");
            reference
                ->prepare("INSERT INTO " + stage + " SELECT * FROM run." + quoted(table) +
                          " WHERE rowid > :highest ORDER BY rowid")
                .bind(":highest", highest)
                .exec();
            auto count = reference->prepare("SELECT COUNT(*) FROM " + stage);
            count.step();
            if (count.getInt64(0) > 0) staged.push_back(table);
        }
        reference->exec("DETACH DATABASE run");

        const double referenceStart = cpuNs();
        {
            db::CheckpointAfterRun checkpoint(*reference);
            db::Transaction tx(*reference);
            for (const std::string& table : staged)
                reference->exec("INSERT INTO main." + quoted(table) + " SELECT * FROM temp." +
                                quoted("added_" + table) + " ORDER BY rowid");
            tx.commit();
        }
        references.push_back(cpuNs() - referenceStart);
    }
    return {median(postings), median(references)};
}

}  // namespace

void measurePosting(benchmark::State& state, const PostingCase& c)
{
    const int documents = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    Timing base, large;
    for (auto _ : state) {
        state.PauseTiming();
        const Timing b = runOnce(state, c, documents, existing);
        const Timing l = runOnce(state, c, documents * 10, existing);
        base.postingNs += b.postingNs;
        base.referenceNs += b.referenceNs;
        large.postingNs += l.postingNs;
        large.referenceNs += l.referenceNs;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["x_bare_insert"] = large.referenceNs > 0 ? large.postingNs / large.referenceNs : 0;
    state.counters["x_bare_insert_base"] = base.referenceNs > 0 ? base.postingNs / base.referenceNs : 0;
    state.counters["x_growth"] = base.postingNs > 0 ? large.postingNs / base.postingNs : 0;
    state.counters["ms"] = base.postingNs / 1e6 / n;
    state.counters["ms_10x"] = large.postingNs / 1e6 / n;
}

void postingSettings(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

bool registerPosting(const char* name, const PostingCase& c, const std::vector<std::vector<int64_t>>& sizes,
                     const std::vector<std::string>& argNames)
{
    auto* b = benchmark::RegisterBenchmark(name, [c](benchmark::State& state) { measurePosting(state, c); });
    for (const auto& size : sizes) b->Args(size);
    b->ArgNames(argNames)->Apply(postingSettings);
    return true;
}

}  // namespace bench
