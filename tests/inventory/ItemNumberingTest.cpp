/*
 * Tests that takeItemNumbers hands out an item number and an identifier from the ItemCtl counter
 * row. The first test traces two calls from several starting rows. The second alternates fifty
 * rounds between two connections to one file and requires every result to be new. The third checks
 * that a counter locked by another connection gives an empty result. SetUp gives each test a new
 * company file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <set>

#include "inventory/ItemNumbering.h"
#include "support/TestSupport.h"

namespace {

class ItemNumberingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path is kept so a second connection can open the same file.
        path = dir.file("company.abs");
        db = testing_support::newCompanyFile(path);
    }
    testing_support::TempDir dir;
    std::string path;
    std::unique_ptr<db::Database> db;
};

TEST_F(ItemNumberingTest, NumbersFollowTheCounterAndItsRestartRules)
{
    struct Case {
        const char* counter;   // the ItemCtl row before; null: a new file without the row
        const char* firstNo;
        int64_t firstId;
        const char* secondNo;
        int64_t secondId;
    };
    // Expected results: from "10000000, 10500" the first call gives number 10000000 and identifier
    // 10500, and the second restarts at 1001 while the identifier goes on to 10501. "10000001,
    // 20000" restarts at 1001 at once but keeps identifier 20000. "500, 0" and "1000, NULL" give
    // the same as a file with no row.
    const Case cases[] = {
        {nullptr, "1001", 10000, "1002", 10001},
        {"10000000, 10500", "10000000", 10500, "1001", 10501},
        {"500, 0", "1001", 10000, "1002", 10001},
        {"1000, NULL", "1001", 10000, "1002", 10001},
        {"10000001, 20000", "1001", 20000, "1002", 20001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter ? c.counter : "new file");
        // Emptying the table lets each case start from its own row, or from none.
        db->exec("DELETE FROM ItemCtl");
        if (c.counter) db->exec(std::string("INSERT INTO ItemCtl (NextItemNo, NextItemID) VALUES (") + c.counter + ")");
        const inventory::ItemNumbers first = inventory::takeItemNumbers(*db);
        const inventory::ItemNumbers second = inventory::takeItemNumbers(*db);
        EXPECT_EQ(first.itemNo, c.firstNo);
        EXPECT_EQ(first.itemId, c.firstId);
        EXPECT_EQ(second.itemNo, c.secondNo);
        EXPECT_EQ(second.itemId, c.secondId);
    }
}

TEST_F(ItemNumberingTest, TwoConnectionsNeverShareANumberOrAnIdentifier)
{
    auto other = testing_support::openCompanyFile(path);
    std::set<QString> numbers;
    std::set<int64_t> ids;
    for (int i = 0; i < 50; ++i) {
        for (db::Database* d : {db.get(), other.get()}) {
            const inventory::ItemNumbers n = inventory::takeItemNumbers(*d);
            // The identifier is dereferenced below, so a missing one stops the test here.
            ASSERT_TRUE(n.itemId.has_value());
            EXPECT_TRUE(numbers.insert(n.itemNo).second) << n.itemNo.toStdString();
            EXPECT_TRUE(ids.insert(*n.itemId).second) << *n.itemId;
        }
    }
}

TEST_F(ItemNumberingTest, ACounterHeldByAnotherUserGivesEmptyNumbers)
{
    auto other = testing_support::openCompanyFile(path);
    // A timeout of zero makes the blocked call give up at once instead of waiting for the lock.
    testing_support::setBusyTimeout(*other, 0);
    // The first connection takes the write lock; the rollback afterwards leaves the file as it
    // was.
    db->exec("BEGIN IMMEDIATE");
    const inventory::ItemNumbers n = inventory::takeItemNumbers(*other);
    db->exec("ROLLBACK");
    EXPECT_TRUE(n.itemNo.isEmpty());
    EXPECT_FALSE(n.itemId.has_value());
}

}  // namespace
