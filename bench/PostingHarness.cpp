#include "PostingHarness.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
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
    double referenceNs = 0;  // the added rows inserted bare
    double writeNs = 0;      // and the changed rows updated bare
    double xInsert = 0, xWrite = 0;  // the posting over each, per round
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

    // Each round times a posting, then the bare insert and the bare write of its rows, back to
    // back: a machine whose speed drifts over the run moves the three alike, and the ratios are
    // taken per round.
    std::vector<double> postings;
    const QString path = dir.filePath(QStringLiteral("bench0.abs"));
    const auto postOnce = [&](int k) {
        auto db = copyOfBase(QStringLiteral("bench%1.abs").arg(k));
        state.ResumeTiming();
        const double start = cpuNs();
        const int posted = c.post(*db);
        postings.push_back(cpuNs() - start);
        if (getenv("BENCH_DEBUG")) fprintf(stderr, "posting %d: %.1f ms\n", documents, postings.back() / 1e6);
        state.PauseTiming();
        if (posted != documents) state.SkipWithError("not every document was posted");
    };
    postOnce(0);

    // What the first run wrote, staged once beside its tables in its own file: the rows it
    // added, and the rows there were that it changed (by rowid), with their new values.
    const QString& stagePath = path;
    std::vector<std::string> added, changed;
    std::map<std::string, std::vector<std::string>> columnsOf;
    {
        auto stage = db::Database::open(stagePath.toStdString());
        stage->prepare("ATTACH DATABASE :path AS base").bind(":path", basePath.toStdString()).exec();
        db::Transaction tx(*stage);
        for (const auto& [table, highest] : before) {
            const std::string t = quoted(table);
            stage->exec("CREATE TABLE main." + quoted("added_" + table) + " AS SELECT * FROM main." + t + " WHERE 0");
            stage->prepare("INSERT INTO main." + quoted("added_" + table) + " SELECT * FROM main." + t +
                           " WHERE rowid > :highest ORDER BY rowid")
                .bind(":highest", highest)
                .exec();
            auto count = stage->prepare("SELECT COUNT(*) FROM main." + quoted("added_" + table));
            count.step();
            if (count.getInt64(0) > 0) added.push_back(table);
            stage->exec("CREATE TABLE main." + quoted("changed_" + table) + " AS SELECT rowid AS Row_, * FROM main." +
                        t + " WHERE 0");
            stage->prepare("INSERT INTO main." + quoted("changed_" + table) + " SELECT rowid, * FROM main." + t +
                           " WHERE rowid <= :highest EXCEPT SELECT rowid, * FROM base." + t)
                .bind(":highest", highest)
                .exec();
            auto changes = stage->prepare("SELECT COUNT(*) FROM main." + quoted("changed_" + table));
            changes.step();
            if (changes.getInt64(0) == 0) continue;
            changed.push_back(table);
            // Only the columns the run changed: setting a column to the value it holds still
            // rewrites every index that holds it.
            auto info = stage->prepare("SELECT name FROM pragma_table_info(:t, 'main')");
            info.bind(":t", table);
            while (info.step()) {
                const std::string column = info.getText(0).toStdString();
                auto differs = stage->prepare("SELECT 1 FROM main." + quoted("changed_" + table) + " x JOIN base." +
                                              t + " b ON b.rowid = x.Row_ WHERE x." + quoted(column) + " IS NOT b." +
                                              quoted(column) + " LIMIT 1");
                if (differs.step()) columnsOf[table].push_back(column);
            }
        }
        tx.commit();
    }

    // The reference writes the same rows bare: one INSERT … SELECT per table of added rows, and,
    // for the write reference, one UPDATE … FROM per table of changed rows on top.
    std::vector<double> references, writes;
    const auto referenceOnce = [&](int k, bool withUpdates) {
        auto reference = copyOfBase(QStringLiteral("reference%1%2.abs").arg(k).arg(withUpdates ? "w" : ""));
        // Read from memory in the timed part, as the posting reads its staged rows.
        reference->prepare("ATTACH DATABASE :path AS stage").bind(":path", stagePath.toStdString()).exec();
        for (const std::string& table : added)
            reference->exec("CREATE TABLE temp." + quoted("added_" + table) + " AS SELECT * FROM stage." +
                            quoted("added_" + table) + " ORDER BY rowid");
        if (withUpdates)
            for (const std::string& table : changed)
                reference->exec("CREATE TABLE temp." + quoted("changed_" + table) + " AS SELECT * FROM stage." +
                                quoted("changed_" + table));
        reference->exec("DETACH DATABASE stage");
        const double referenceStart = cpuNs();
        {
            db::CheckpointAfterRun checkpoint(*reference);
            db::Transaction tx(*reference);
            for (const std::string& table : added)
                reference->exec("INSERT INTO main." + quoted(table) + " SELECT * FROM temp." +
                                quoted("added_" + table) + " ORDER BY rowid");
            if (withUpdates)
                for (const std::string& table : changed) {
                    std::string set;
                    for (const std::string& c : columnsOf[table])
                        set += (set.empty() ? "" : ", ") + quoted(c) + " = x." + quoted(c);
                    reference->exec("UPDATE main." + quoted(table) + " SET " + set + " FROM temp." +
                                    quoted("changed_" + table) + " x WHERE " + quoted(table) + ".rowid = x.Row_");
                }
            tx.commit();
        }
        (withUpdates ? writes : references).push_back(cpuNs() - referenceStart);
        if (getenv("BENCH_DEBUG")) fprintf(stderr, "%s %d: %.1f ms\n", withUpdates ? "write" : "insert", documents, (cpuNs() - referenceStart) / 1e6);
    };
    std::vector<double> xInsert, xWrite;
    for (int k = 0; k < Repeats; ++k) {
        if (k > 0) postOnce(k);
        referenceOnce(k, false);
        referenceOnce(k, true);
        xInsert.push_back(postings.back() / references.back());
        xWrite.push_back(postings.back() / writes.back());
    }
    return {median(postings), median(references), median(writes), median(xInsert), median(xWrite)};
}

// On a server the references (copies of company files) do not apply: the posting is timed by
// the wall clock, as much of its work is the server's, on a server company and on a company
// file holding the same documents, in the same run.
void measureOnServer(benchmark::State& state, const PostingCase& c)
{
    const int documents = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    std::vector<double> server, file;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const auto timed = [&](const QString& name) {
            const QString path = dir.filePath(name);
            auto db = c.company(path, documents, existing);
            const auto start = std::chrono::steady_clock::now();
            const double cpu0 = cpuNs();
            const int posted = c.post(*db);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            if (getenv("BENCH_DEBUG")) fprintf(stderr, "posting %d on %s: %.1f ms (cpu %.1f)\n", documents, onServer() ? "server" : "file", ms, (cpuNs() - cpu0) / 1e6);
            if (posted != documents) state.SkipWithError("not every document was posted");
            db.reset();
            dropCompany(path);
            return ms;
        };
        server.push_back(timed(QStringLiteral("server.abs")));
        {
            FileEngineOnly files;
            file.push_back(timed(QStringLiteral("file.abs")));
        }
        state.ResumeTiming();
    }
    state.SetLabel("server");
    state.counters["ms_server"] = median(server);
    state.counters["ms_file"] = median(file);
    state.counters["x_file"] = median(file) > 0 ? median(server) / median(file) : 0;
}

}  // namespace

void measurePosting(benchmark::State& state, const PostingCase& c)
{
    if (onServer()) return measureOnServer(state, c);
    const int documents = static_cast<int>(state.range(0));
    const int existing = static_cast<int>(state.range(1));
    Timing base, large;
    for (auto _ : state) {
        state.PauseTiming();
        const Timing b = runOnce(state, c, documents, existing);
        const Timing l = runOnce(state, c, documents * 10, existing);
        base.postingNs += b.postingNs;
        base.referenceNs += b.referenceNs;
        base.writeNs += b.writeNs;
        large.postingNs += l.postingNs;
        large.referenceNs += l.referenceNs;
        large.writeNs += l.writeNs;
        base.xInsert += b.xInsert;
        large.xInsert += l.xInsert;
        large.xWrite += l.xWrite;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["x_bare_insert"] = large.xInsert / n;
    state.counters["x_bare_insert_base"] = base.xInsert / n;
    state.counters["x_bare_write"] = large.xWrite / n;
    state.counters["x_growth"] = base.postingNs > 0 ? large.postingNs / base.postingNs : 0;
    state.counters["x_growth_bare"] = base.referenceNs > 0 ? large.referenceNs / base.referenceNs : 0;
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
