#pragma once
// What a posting's equivalence test needs: a second company file seeded alike (a copy of the
// first), the counted documents posted one document per run with the runs' results summed, and
// the tables the posting writes compared row by row between the two files.

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/CompanyFile.h"
#include "core/DatabaseBackup.h"
#include "platform/db/ServerConnection.h"
#include "core/DocumentPosting.h"
#include "support/TestSupport.h"

namespace testing_support {

// The company file as it stands, copied to `path` and opened (on the server, a database of its
// own named after `path`).
inline std::unique_ptr<db::Database> companyCopy(db::Database& db, const QString& path)
{
    if (db.isServer()) {
        newDatabase(path.toStdString()).reset();   // removed with the others when the test ends
        const std::string at = companyLocation(path.toStdString());
        db::ServerConnection::dropDatabase(db::ServerLocation::parse(at));
        core::copyCompany(db, QString::fromStdString(at));
    } else {
        core::backupDatabase(db, path);
    }
    return openCompanyFile(path.toStdString());
}

// On the server a copy's counters restart after the highest key it holds, where the original's go
// on past keys deleted since: restarts the original's the same way, so that both hand out the
// same keys (the file engine's copy keeps its counters as they are).
inline void restartServerCounters(db::Database& db)
{
    if (!db.isServer()) return;
    std::vector<std::pair<std::string, std::string>> serials;
    {
        auto st = db.prepare(
            "SELECT c.relname, a.attname FROM pg_class s\n"
            " JOIN pg_depend d ON d.objid = s.oid AND d.deptype IN ('a', 'i')\n"
            " JOIN pg_class c ON c.oid = d.refobjid\n"
            " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = d.refobjsubid\n"
            "WHERE s.relkind = 'S'");
        while (st.step()) serials.emplace_back(st.getText(0).toStdString(), st.getText(1).toStdString());
    }
    for (const auto& [table, column] : serials)
        db.exec("SELECT setval(pg_get_serial_sequence('" + table + "', '" + column + "'), COALESCE(MAX(" + column +
                "), 0) + 1, false) FROM " + table);
}

// Each counted document posted by a run of its own (`post` takes the one-document list), the
// runs' counts and refusals summed as one run gives them.
template <class Result, class Post>
Result postOneByOne(const std::vector<core::CountedDocument>& counted, const Post& post)
{
    Result all;
    for (const core::CountedDocument& d : counted) {
        const Result r = post(std::vector<core::CountedDocument>{d});
        all.posted += r.posted;
        all.skipped += r.skipped;
        all.refused.insert(all.refused.end(), r.refused.begin(), r.refused.end());
    }
    return all;
}

// What `posting` counts on `file` posted after `changedMeanwhile` ran there (another user's change
// after the count): in one run, or one document per run.
template <class Posting>
auto postCounted(Posting& posting, db::Database& file, const std::string& changedMeanwhile, bool inOneRun)
{
    const std::vector<core::CountedDocument> counted = posting.unposted();
    file.exec(changedMeanwhile);
    using Result = decltype(posting.post(counted));
    if (inOneRun) return posting.post(counted);
    return postOneByOne<Result>(counted, [&](const auto& one) { return posting.post(one); });
}

// The documents `inOneRun` counts on `file` posted in one run, and those `oneByOne` counts on
// `otherFile` one document per run, each after `changedMeanwhile` ran on its file: both post
// `posted` and skip `skipped`, and refuse the same documents for the same reasons.
template <class Posting> void expectSamePosting(Posting& inOneRun, db::Database& file, Posting& oneByOne,
                                                db::Database& otherFile, const std::string& changedMeanwhile,
                                                int posted, int skipped)
{
    const auto all = postCounted(inOneRun, file, changedMeanwhile, true);
    const auto each = postCounted(oneByOne, otherFile, changedMeanwhile, false);
    EXPECT_EQ(all.posted, posted);
    EXPECT_EQ(all.skipped, skipped);
    EXPECT_EQ(each.posted, posted);
    EXPECT_EQ(each.skipped, skipped);
    EXPECT_EQ(core::refusedMessage(each.refused), core::refusedMessage(all.refused));
}

// Every table named with its order holds the same rows in both files.
inline void expectSameTables(db::Database& expected, db::Database& actual,
                             const std::vector<std::pair<std::string, std::string>>& tablesInOrder)
{
    for (const auto& [table, order] : tablesInOrder) {
        SCOPED_TRACE(table);
        EXPECT_EQ(tableRows(actual, table, order), tableRows(expected, table, order));
    }
}

// One document of a run spoiled on purpose: `spoil` spoils it on `db`; a copy of the file made
// then (at `copyPath`) runs `leaveOut`, which takes it out of the run (soft-deletes it). `post`
// posts each file in one run. The file's run refuses that document alone, named `name` for a
// reason holding `reason`, leaves its rows (`own`, statements selecting them) as they were, and
// posts the rest exactly as the copy's run without it: every table of `tables` row by row.
template <class Post>
void expectRefusedAlone(db::Database& db, const QString& copyPath, const std::string& spoil,
                        const std::string& leaveOut, const Post& post, const QString& name, const QString& reason,
                        const std::vector<std::pair<std::string, std::string>>& tables,
                        std::initializer_list<const char*> own)
{
    runScript(db, spoil);
    restartServerCounters(db);
    const auto without = companyCopy(db, copyPath);
    runScript(*without, leaveOut);
    const QStringList ownBefore = rowsAsText(db, own);
    const auto spoiled = post(db);
    const auto reference = post(*without);
    ASSERT_EQ(spoiled.refused.size(), 1u) << core::refusedMessage(spoiled.refused).toStdString();
    EXPECT_EQ(spoiled.refused[0].name, name);
    EXPECT_TRUE(spoiled.refused[0].reason.contains(reason)) << spoiled.refused[0].reason.toStdString();
    EXPECT_TRUE(reference.refused.empty()) << core::refusedMessage(reference.refused).toStdString();
    EXPECT_EQ(spoiled.posted, reference.posted);
    EXPECT_GT(reference.posted, 0);
    EXPECT_EQ(rowsAsText(db, own), ownBefore);
    expectSameTables(*without, db, tables);
}

}  // namespace testing_support
