// Lists read by page: the keys on open, the rows as they are asked for, locate through the
// key map or the file, refresh after another user's changes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <set>

#include "support/TestSupport.h"
#include "platform/db/Query.h"
#include "platform/db/DatasetFixture.h"

using namespace dataset_testing;

namespace {

constexpr int Vouchers = 1000;   // many more rows than the pages kept in memory

class WindowedDatasetTest : public CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Vouchers 11..1010 over four periods; every seventh one deleted (out of the list).
        db->exec("WITH RECURSIVE n(i) AS (SELECT 11 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(Vouchers + 10) +
                 ")\n"
                 "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, TransDate, TransDescription,"
                 " JVAmount, Posted, UpdateNo, DeletedAt)\n"
                 "SELECT i, 2024, 1 + i % 4, 5000 + i, 'GL', 'JV', '2024-01-01', 'Jurnal ' || i, i * 10000, i % 2, 0,"
                 " CASE WHEN i % 7 = 0 THEN '2024-02-01 10:00:00' END FROM n");
    }

    static QStringList listSql()
    {
        return {"SELECT J.JVID, J.GLPeriod, J.JVNumber, J.TransDescription, J.JVAmount, J.Posted, C.CustomerName",
                "FROM JV J LEFT JOIN Customer C ON C.CustomerID = J.CustomerID", "WHERE J.DeletedAt IS NULL",
                "ORDER BY J.GLPeriod DESC, J.JVNumber"};
    }

    // A windowed query keyed by JVID over other lines.
    std::unique_ptr<db::Query> keyedByJVID(const QStringList& sql)
    {
        auto q = std::make_unique<db::Query>(*db, sql);
        q->setKeyFields("JVID");
        q->setWindowed(true);
        q->open();
        return q;
    }

    std::unique_ptr<db::Query> list(bool windowed)
    {
        auto q = std::make_unique<db::Query>(*db, listSql());
        q->setUpdateTable("JV");
        q->setKeyFields("JVID");
        q->setWindowed(windowed);
        q->addCalculatedField("Label", db::ColType::String,
                              [](const db::Record& r) { return QVariant("JV-" + r.asString("JVNumber")); });
        q->open();
        return q;
    }

    // No statement of the connection is still stepping: no snapshot is held between reads.
    bool noReadOpen() const { return !testing_support::readOpen(*db); }

    static std::vector<QString> rowText(db::Dataset& q, int row)
    {
        const db::Record r = q.record(row);
        std::vector<QString> out;
        for (const char* f : {"JVID", "GLPeriod", "JVNumber", "TransDescription", "JVAmount", "Posted", "Label"})
            out.push_back(r.asString(f));
        return out;
    }
};

TEST_F(WindowedDatasetTest, RowsAreFetchedByPageAndReadAsTheFullReadReadsThem)
{
    auto full = list(false);
    auto paged = list(true);
    ASSERT_TRUE(paged->readsByPage());
    EXPECT_FALSE(full->readsByPage());
    ASSERT_EQ(paged->recordCount(), full->recordCount());
    EXPECT_GT(paged->recordCount(), 5 * db::Dataset::PagesKept * db::Dataset::PageRows / 4);
    EXPECT_LE(paged->rowsInMemory(), db::Dataset::PageRows);   // the first page, for the current row

    // Down to the end and back, as a grid scrolls: every row as the full read has it, and
    // never more than a few pages in memory.
    const int n = paged->recordCount();
    for (int row = 0; row < n; ++row) {
        ASSERT_EQ(rowText(*paged, row), rowText(*full, row)) << "row " << row;
        ASSERT_LE(paged->rowsInMemory(), (db::Dataset::PagesKept + 1) * db::Dataset::PageRows);
    }
    EXPECT_TRUE(noReadOpen());
    paged->last();
    EXPECT_EQ(paged->asInt("JVID"), full->record(n - 1).asInt("JVID"));
    for (int row = n - 1; row >= 0; row -= 37) ASSERT_EQ(rowText(*paged, row), rowText(*full, row)) << "row " << row;
    // The types of the fields come from the file as in a full read.
    EXPECT_EQ(paged->field("JVAmount").type(), db::ColType::Currency);
    EXPECT_EQ(paged->asMoney("JVAmount"), full->record(n - 1).asMoney("JVAmount"));
}

// An export goes through every row once: from one run of the statement, in the list's order,
// calculated fields included, without filling memory with the rows; with the same lines
// whether the rows are read by page or held.
TEST_F(WindowedDatasetTest, EveryRowIsHandedOverOnceInOrderFromOneRead)
{
    auto full = list(false);
    auto paged = list(true);
    ASSERT_TRUE(paged->readsByPage());
    paged->setRecNo(700);
    const int inMemory = paged->rowsInMemory();
    for (db::Dataset* q : {static_cast<db::Dataset*>(full.get()), static_cast<db::Dataset*>(paged.get())}) {
        SCOPED_TRACE(q->readsByPage() ? "by page" : "in memory");
        int row = 0;
        q->forEachRow([&](const db::Record& r) {
            ASSERT_LT(row, full->recordCount());
            std::vector<QString> texts;
            for (const char* f : {"JVID", "GLPeriod", "JVNumber", "TransDescription", "JVAmount", "Posted", "Label"})
                texts.push_back(r.asString(f));
            ASSERT_EQ(texts, rowText(*full, row)) << "row " << row;
            ++row;
        });
        EXPECT_EQ(row, full->recordCount());
        EXPECT_TRUE(noReadOpen());
    }
    // The list stays where it was, with the rows it held.
    EXPECT_EQ(paged->recNo(), 700);
    EXPECT_EQ(paged->rowsInMemory(), inMemory);
}

// A list of one table over thousands of rows: the rows far down, a key's row and a refresh as
// a full read has them.
TEST_F(WindowedDatasetTest, AListOfOneTableOverThousandsOfRowsReadsAsTheFullRead)
{
    db->exec("WITH RECURSIVE n(i) AS (SELECT 2000 UNION ALL SELECT i + 1 FROM n WHERE i < 7999)\n"
             "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, Posted, UpdateNo)\n"
             "SELECT i, 2025, 1 + i % 12, 9000 + i, 'GL', 'JV', 0, 0 FROM n");
    const auto open = [&](bool windowed) {
        auto q = std::make_unique<db::Query>(
            *db, QStringList{"SELECT *", "FROM JV", "WHERE DeletedAt IS NULL",
                             "ORDER BY GLYear DESC, GLPeriod DESC, JVNumber DESC"});
        q->setUpdateTable("JV");
        q->setKeyFields("JVID");
        q->setWindowed(windowed);
        q->open();
        return q;
    };
    auto full = open(false);
    const int n = full->recordCount();
    ASSERT_GT(n, 6000);
    auto paged = open(true);
    ASSERT_TRUE(paged->readsByPage());
    ASSERT_EQ(paged->recordCount(), n);
    for (int row : {0, 4095, 4096, 5000, n - 1}) {
        EXPECT_EQ(paged->record(row).asInt("JVID"), full->record(row).asInt("JVID")) << "row " << row;
        EXPECT_EQ(paged->record(row).asString("JVNumber"), full->record(row).asString("JVNumber")) << "row " << row;
    }
    EXPECT_TRUE(noReadOpen());

    // A key's row, and a refresh that keeps the current row.
    const qint64 last = full->record(n - 1).asInt("JVID");
    auto located = open(true);
    ASSERT_TRUE(located->locate("JVID", last));
    EXPECT_EQ(located->recNo(), n);
    auto refreshed = open(true);
    refreshed->setRecNo(10);
    const qint64 tenth = refreshed->asInt("JVID");
    otherUser()->exec("DELETE FROM JV WHERE JVID = " + std::to_string(full->record(0).asInt("JVID")));
    refreshed->refresh();
    EXPECT_EQ(refreshed->asInt("JVID"), tenth);
    EXPECT_EQ(refreshed->recNo(), 9);
    EXPECT_TRUE(noReadOpen());
}

TEST_F(WindowedDatasetTest, LocateByKeyAndByOtherFieldsFindsTheSameRowsAsInMemory)
{
    auto full = list(false);
    auto paged = list(true);
    struct Case {
        QString fields;
        QVariantList values;
        db::LocateOptions options;
    };
    const std::vector<Case> cases = {
        {"JVID", {qlonglong(12)}, {}},                               // the key: through the map
        {"JVID", {qlonglong(1009)}, {}},
        {"JVID", {QString("873")}, {}},                              // typed as text
        {"JVID", {qlonglong(14)}, {}},                               // deleted: not in the list
        {"JVNumber", {qlonglong(5900)}, {}},                         // another stored field: asks the file
        {"GLPeriod;Posted", {qlonglong(2), true}, {}},               // the first of several, in the list's order
        {"TransDescription", {QString("jurnal 51")}, {true, true}},  // prefix without case
        {"TransDescription", {QString("jurnal 51")}, {}},            // case counts: none
        {"Label", {QString("JV-5123")}, {}},                         // a calculated field
        {"JVAmount", {QVariant::fromValue(db::Money::fromUnits(300))}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.toStdString() + " = " + c.values.first().toString().toStdString());
        const int expected = full->findRow(c.fields, c.values, c.options);
        EXPECT_EQ(paged->findRow(c.fields, c.values, c.options), expected);
        EXPECT_EQ(paged->locate(c.fields, c.values, c.options), expected >= 0);
        if (expected >= 0) {
            EXPECT_EQ(paged->currentRow(), expected);
        }
        EXPECT_TRUE(noReadOpen());   // a find that stops at its first match ends its read too
    }
    EXPECT_EQ(paged->lookup("JVID", qlonglong(500), "JVNumber").toLongLong(), 5500);

    // A column the statement repeats is named with a suffix the file does not know: every
    // row is checked instead.
    auto twice = keyedByJVID(
        {"SELECT J.JVID, J.JVNumber, C.JVNumber", "FROM JV J JOIN JV C ON C.JVID = J.JVID - 1", "", "ORDER BY J.JVID"});
    ASSERT_TRUE(twice->readsByPage());
    EXPECT_TRUE(twice->locate("JVNumber_1", qlonglong(5600)));
    EXPECT_EQ(twice->asInt("JVID"), 601);

    // After a deletion the rows below move up: the map follows.
    ASSERT_TRUE(paged->locate("JVID", qlonglong(12)));
    const int row = paged->currentRow();
    paged->remove();
    EXPECT_FALSE(paged->locate("JVID", qlonglong(12)));
    ASSERT_TRUE(paged->locate("JVID", qlonglong(1010)));
    full->refresh();
    EXPECT_EQ(paged->currentRow(), full->findRow("JVID", {qlonglong(1010)}));
    EXPECT_EQ(rowText(*paged, row), rowText(*full, row));
}

TEST_F(WindowedDatasetTest, RefreshKeepsTheCurrentRowWhenAnotherUserAddedAndDeletedRows)
{
    auto paged = list(true);
    ASSERT_TRUE(paged->locate("JVID", qlonglong(701)));
    auto other = otherUser();
    // New vouchers sort before it; rows above it and one below it go.
    other->exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, JVAmount, Posted, UpdateNo)"
                " SELECT 2000 + i, 2024, 4, 100 + i, 'GL', 'JV', 0, 0, 0 FROM"
                " (SELECT 1 AS i UNION ALL SELECT 2 UNION ALL SELECT 3);"
                "UPDATE JV SET DeletedAt = '2024-03-01 09:00:00' WHERE JVID IN (13, 17, 704);"
                "DELETE FROM JV WHERE JVID = 22");
    const int before = paged->recordCount();
    paged->refresh();
    EXPECT_TRUE(paged->readsByPage());
    EXPECT_EQ(paged->recordCount(), before + 3 - 4);
    EXPECT_EQ(paged->asInt("JVID"), 701);
    EXPECT_EQ(paged->asString("TransDescription"), "Jurnal 701");

    auto full = list(false);
    EXPECT_EQ(paged->currentRow(), full->findRow("JVID", {qlonglong(701)}));
    for (int row : {0, 1, 2, 3, paged->recordCount() - 1}) EXPECT_EQ(rowText(*paged, row), rowText(*full, row));

    // The current row itself gone: the position stays.
    const int at = paged->currentRow();
    other->exec("UPDATE JV SET DeletedAt = '2024-03-01 09:00:00' WHERE JVID = 701");
    paged->refresh();
    EXPECT_EQ(paged->currentRow(), at);
    EXPECT_NE(paged->asInt("JVID"), 701);
}

TEST_F(WindowedDatasetTest, EditingWorksOnTheCurrentRowAndARowGoneSinceTheOpenShowsItsKeyAlone)
{
    auto paged = list(true);
    ASSERT_TRUE(paged->locate("JVID", qlonglong(900)));
    paged->edit();
    paged->setValue("TransDescription", "Diubah");
    paged->post();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM JV WHERE JVID = 900 AND TransDescription = 'Diubah' AND UpdateNo = 1"), 1);
    // Reading every other row leaves the edited one as written.
    for (int row = 0; row < paged->recordCount(); ++row) paged->record(row);
    EXPECT_EQ(paged->asString("TransDescription"), "Diubah");
    paged->edit();
    paged->setValue("TransDescription", "Lagi");
    paged->post();   // the guard matches the number kept in memory
    EXPECT_EQ(scalar("SELECT UpdateNo FROM JV WHERE JVID = 900"), 2);

    // A row whose key was read before another user deleted it.
    auto fresh = list(true);
    const int gone = fresh->findRow("JVID", {qlonglong(1010)});
    auto other = otherUser();
    other->exec("DELETE FROM JV WHERE JVID = 1010");
    paged = std::move(fresh);
    ASSERT_GE(gone, 0);
    EXPECT_EQ(paged->record(gone).asInt("JVID"), 1010);
    EXPECT_TRUE(paged->record(gone).isNull("TransDescription"));
}

// A long list opens on its count and its first rows: reading every key would hand over
// a row per voucher. Its end and its middle hand over the rows around them only.
TEST_F(WindowedDatasetTest, OpeningALongListReadsItsFirstRowsNotEveryKey)
{
    if (testing_support::onServer()) GTEST_SKIP() << "counts the file engine's own reads";
    db->exec("WITH RECURSIVE n(i) AS (SELECT 2000 UNION ALL SELECT i + 1 FROM n WHERE i < 11999)\n"
             "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, Posted, UpdateNo)\n"
             "SELECT i, 2025, 1 + i % 12, 9000 + i, 'GL', 'JV', 0, 0 FROM n");
    int rows = 0;
    sqlite3_trace_v2(
        db->handle(), SQLITE_TRACE_ROW,
        [](unsigned, void* counter, void*, void*) {
            ++*static_cast<int*>(counter);
            return 0;
        },
        &rows);
    auto paged = list(true);
    const int n = paged->recordCount();
    ASSERT_GT(n, 10000);
    ASSERT_TRUE(paged->readsByPage());
    EXPECT_LT(rows, n / 20) << "opening";
    for (int row : {n - 1, n / 2}) {
        rows = 0;
        paged->setRecNo(row + 1);
        EXPECT_LT(rows, n / 20) << "row " << row;
    }
    sqlite3_trace_v2(db->handle(), 0, nullptr, nullptr);
    auto full = list(false);
    EXPECT_EQ(paged->recordCount(), full->recordCount());
    for (int row : {n - 1, n / 2, 0}) EXPECT_EQ(rowText(*paged, row), rowText(*full, row)) << "row " << row;
}

// Whatever the order (descending, ascending, mixed, without case, with empty values and
// ties), the rows asked for in any sequence are the full read's, across every page and
// block boundary; an order with ties keeps every row once, in order.
TEST_F(WindowedDatasetTest, EveryOrderReadsAsTheFullReadWhereverTheRowsAreAskedFor)
{
    // Empty periods and descriptions, descriptions that differ only in case, and many ties.
    db->exec("UPDATE JV SET GLPeriod = NULL WHERE JVID % 11 = 0;"
             "UPDATE JV SET TransDescription = CASE WHEN JVID % 5 = 0 THEN NULL WHEN JVID % 3 = 0 THEN 'SAMA'"
             " WHEN JVID % 3 = 1 THEN 'sama ' || (JVID % 4) ELSE 'Sama' END");
    const QStringList orders = {
        "ORDER BY J.GLPeriod DESC, J.JVNumber",
        "ORDER BY J.GLPeriod, J.JVNumber DESC",
        "ORDER BY TransDescription COLLATE NOCASE DESC, GLPeriod, JVID DESC",
        "ORDER BY \"TransDescription\", J.GLPeriod DESC, JVID",
        "ORDER BY GLPeriod DESC",   // ties: the key orders them
    };
    for (const QString& order : orders) {
        SCOPED_TRACE(order.toStdString());
        QStringList sql = listSql();
        sql.last() = order;
        db::Query full(*db, sql);
        full.setKeyFields("JVID");
        full.open();
        auto paged = keyedByJVID(sql);
        ASSERT_TRUE(paged->readsByPage());
        const int n = full.recordCount();
        ASSERT_EQ(paged->recordCount(), n);
        const bool total = order.contains("JVID") || order.contains("JVNumber");
        const int page = db::Dataset::PageRows;
        // Jumps first (the end, the middle, both sides of page and block edges), then all.
        std::vector<int> asked = {n - 1, 0, n / 2, 4 * page, 4 * page - 1, page, page - 1, n - 4 * page,
                                  n - 4 * page - 1, n / 2 + 1, n / 2 - 1, 1, n - 2};
        for (int row = 0; row < n; ++row) asked.push_back(row);
        for (int row : asked) {
            if (total) {
                ASSERT_EQ(paged->record(row).asInt("JVID"), full.record(row).asInt("JVID")) << "row " << row;
            } else {
                ASSERT_FALSE(paged->record(row).isNull("JVID")) << "row " << row;
            }
        }
        if (!total) {
            std::set<qint64> keys;
            for (int row = 0; row < n; ++row) {
                keys.insert(paged->record(row).asInt("JVID"));
                if (row > 0 && !paged->record(row).isNull("GLPeriod")) {
                    ASSERT_GE(paged->record(row - 1).asInt("GLPeriod"), paged->record(row).asInt("GLPeriod"));
                }
            }
            EXPECT_EQ(keys.size(), size_t(n));
        }
        EXPECT_TRUE(noReadOpen());
    }
}

// Another user adds and removes rows after the list opened: reading on, every row shows
// once and in the list's order, the count holds until the refresh, and the refresh shows
// the file as it is and keeps the current row, however far down.
TEST_F(WindowedDatasetTest, ReadingOnAfterAnotherUserAddedAndRemovedRows)
{
    auto paged = list(true);
    const int n = paged->recordCount();
    ASSERT_GT(n, 4 * db::Dataset::PageRows);
    paged->record(0);
    auto other = otherUser();
    // Gone from beyond the first rows, and new ones in between.
    other->exec("UPDATE JV SET DeletedAt = '2024-03-01 09:00:00' WHERE JVID IN (400, 401, 650, 1001);"
                "DELETE FROM JV WHERE JVID = 800;"
                "INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, JVAmount, Posted, UpdateNo)"
                " SELECT 3000 + i, 2024, 1 + i % 4, 7000 + i, 'GL', 'JV', 0, 0, 0 FROM"
                " (SELECT 1 AS i UNION ALL SELECT 2 UNION ALL SELECT 3)");
    auto after = list(false);
    std::map<qint64, int> position;
    for (int row = 0; row < after->recordCount(); ++row) position[after->record(row).asInt("JVID")] = row;
    std::set<qint64> seen;
    int last = -1;
    for (int row = 0; row < n; ++row) {
        const db::Record r = paged->record(row);
        if (r.isNull("JVID")) continue;   // a place left by a row gone
        const qint64 key = r.asInt("JVID");
        ASSERT_TRUE(seen.insert(key).second) << "row " << row << " shows " << key << " again";
        ASSERT_TRUE(position.contains(key)) << "row " << row << " shows " << key << ", deleted";
        ASSERT_GT(position[key], last) << "row " << row;
        last = position[key];
    }
    EXPECT_EQ(paged->recordCount(), n);

    paged->refresh();
    ASSERT_EQ(paged->recordCount(), after->recordCount());
    for (int row = 0; row < after->recordCount(); row += 7) ASSERT_EQ(rowText(*paged, row), rowText(*after, row));

    // Far down the list: rows added above it move it, the refresh follows it there.
    paged->setRecNo(paged->recordCount() - 5);
    const qint64 current = paged->asInt("JVID");
    other->exec("INSERT INTO JV (JVID, GLYear, GLPeriod, JVNumber, Source, TransType, JVAmount, Posted, UpdateNo)"
                " SELECT 4000 + i, 2024, 4, 100 + i, 'GL', 'JV', 0, 0, 0 FROM"
                " (SELECT 1 AS i UNION ALL SELECT 2)");
    paged->refresh();
    EXPECT_EQ(paged->asInt("JVID"), current);
    EXPECT_EQ(paged->currentRow(), list(false)->findRow("JVID", {current}));
    EXPECT_TRUE(noReadOpen());
}

TEST_F(WindowedDatasetTest, WithoutOneRowPerKeyOrWithAFilterEveryRowIsRead)
{
    auto lines = keyedByJVID(
        {"SELECT J.JVID, D.Seq, D.GLAmount", "FROM JV J JOIN JVDet D ON D.JVID = J.JVID", "", "ORDER BY J.JVID, D.Seq"});
    EXPECT_FALSE(lines->readsByPage());
    EXPECT_EQ(lines->recordCount(), 4);

    auto paged = list(true);
    paged->setFilter([](const db::Record& r) { return r.asInt("GLPeriod") == 1; });
    EXPECT_FALSE(paged->readsByPage());
    EXPECT_EQ(paged->asInt("GLPeriod"), 1);
    paged->clearFilter();
    EXPECT_TRUE(paged->readsByPage());
    EXPECT_EQ(paged->recordCount(), list(false)->recordCount());
}

}  // namespace
