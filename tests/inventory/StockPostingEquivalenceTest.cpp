// The set form of the stock posting against the per-line form: on the same seeded company file
// (balances already there, empty ones among them; transfers, one within a single warehouse;
// opening stock with costs; count variances; empty and fractional quantities; lines kept out of
// order; documents changed, deleted or posted by another user after the count, one counted
// twice; documents whose quantities or balances go out of range) both leave the same history
// with its identifiers, the same balances, flags and UpdateNo, bit for bit, and report the same
// skipped and refused documents, and roll the items' average costs from the opening stock alike.
#include <map>

#include <gtest/gtest.h>

#include "core/DocumentPosting.h"
#include "inventory/AdjustmentPosting.h"
#include "ledger/VoucherSums.h"
#include "support/TestSupport.h"

namespace {

// Every row of `table`, each value quoted with its storage class, in the order written.
std::vector<std::string> dump(db::Database& db, const std::string& table)
{
    const std::map<std::string, std::string> keys{
        {"IHist", "IHistID"}, {"IAdjust", "AdjustmentID"}, {"Item", "ItemID"}, {"sqlite_sequence", "name"}};
    const auto key = keys.find(table);
    return testing_support::tableRows(db, table, key == keys.end() ? "rowid" : key->second);
}

struct Snapshot {
    std::vector<std::string> history, balances, documents, sequence, items;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(db::Database& db)
{
    return {dump(db, "IHist"), dump(db, "IBalance"), dump(db, "IAdjust"), dump(db, "sqlite_sequence"),
            dump(db, "Item")};
}

// Deterministic: two files seeded alike are alike.
std::vector<core::CountedDocument> seed(db::Database& db)
{
    db::Transaction tx(db);
    db.exec(
        "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES "
        "(10000, 1, 7.1, 1), (10001, 2, NULL, NULL), (10002, 3, 12, 0), (10004, 3, 99999999999990, 0), (10003, 1, "
        "-0.3, 2)");
    db.exec("INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang'), (3, 'Toko')");
    // The items, whose average costs the opening stock rolls (one of them costed already).
    db.exec(
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, SalesGLAccountID, WgtAvgCost) VALUES "
        "(10000, '1', 'A', 0, 17000), (10001, '2', 'B', 0, NULL), (10002, '3', 'C', 0, NULL), "
        "(10003, '4', 'D', 0, NULL), (10004, '5', 'E', 0, NULL)");
    // Earlier history keeps the identifiers going from where they are.
    db.exec(
        "INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, Quantity, AdjustmentID) "
        "VALUES (10000, 1, 2023, 12, 1, 7.1, 900)");
    const char* quantities[] = {"1", "0.1", "-2.5",  "0.3333333", "NULL", "1e-7", "-0.1", "12.125",
                                "0", "3",   "-7.77", "0.2",       "5",    "2e-6", "-1",   "0.7"};
    int q = 0;
    for (int id = 1; id <= 90; ++id) {
        const int warehouse = 1 + id % 3;
        const int from = id % 5 == 0 ? 1 + (id + 1) % 3 : id % 17 == 0 ? warehouse : 0;  // transfers
        const bool opening = id % 11 == 0;
        db.exec(
            "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, "
            "FromWarehouseID, Posted, UpdateNo, IsBalance) VALUES (" +
            std::to_string(id) + ", 2024, " + std::to_string(1 + id % 12) + ", '2024-0" + std::to_string(1 + id % 9) +
            "-15', " + (id % 13 == 0 ? std::string("NULL") : "'Penyesuaian " + std::to_string(id) + "'") + ", " +
            std::to_string(warehouse) + ", " + (from ? std::to_string(from) : std::string(id % 2 ? "NULL" : "0")) +
            ", 0, " + (id % 7 == 0 ? "NULL" : std::to_string(id % 4)) + ", " + (opening ? "1" : "0") + ")");
        const int lines = id % 23 == 0 ? 0 : 1 + id % 4;  // some documents have no lines
        for (int l = 0; l < lines; ++l) {
            const int seq = id % 6 == 0 ? lines - l : l + 1;  // lines stored out of order
            db.exec("INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES (" +
                    std::to_string(id) + ", " + std::to_string(seq) + ", " + std::to_string(10000 + (id + l) % 4) +
                    ", " + quantities[q++ % 16] + ", " +
                    (opening ? std::to_string(12500 * (l + 1)) : std::string("NULL")) + ")");
        }
    }
    // Out of range: two lines of 1e308; a line beyond 10^14; a balance carried beyond 10^14 by
    // the second of two documents (the first fits).
    db.exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, WarehouseID, Posted, UpdateNo) VALUES "
        "(91, 2024, 5, '2024-05-01', 1, 0, 0), (92, 2024, 5, '2024-05-01', 2, 0, 0), "
        "(93, 2024, 5, '2024-05-01', 3, 0, 0), (94, 2024, 5, '2024-05-01', 3, 0, 0)");
    db.exec(
        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity) VALUES (91, 1, 10000, 1e308), "
        "(91, 2, 10000, 1e308), (92, 1, 10001, 1e15), (93, 1, 10004, 9), (94, 1, 10003, 1), (94, 2, 10004, 2)");

    std::vector<core::CountedDocument> counted = core::DocumentPosting(db, "IAdjust", "AdjustmentID").unposted();
    counted.insert(counted.begin() + 30, counted[10]);  // handed over twice
    // Since the count: changed, deleted (soft and outright), posted by another user.
    db.exec(
        "UPDATE IAdjust SET AdjDescription = 'Diubah', UpdateNo = COALESCE(UpdateNo, 0) + 1 WHERE AdjustmentID % 19 = "
        "4");
    db.exec("UPDATE IAdjust SET DeletedAt = '2025-02-01 10:00:00' WHERE AdjustmentID % 29 = 8");
    db.exec("DELETE FROM IAdjust WHERE AdjustmentID % 31 = 9");
    db.exec("UPDATE IAdjust SET Posted = 1 WHERE AdjustmentID % 37 = 12");
    tx.commit();
    return counted;
}

std::vector<std::string> refusedOf(const core::DocumentPosting::Result& r)
{
    std::vector<std::string> out;
    for (const core::RefusedDocument& d : r.refused)
        out.push_back(d.key.toString().toStdString() + "|" + d.name.toStdString() + "|" + d.reason.toStdString());
    return out;
}

}  // namespace

TEST(StockPostingEquivalenceTest, TheSetFormLeavesTheStockAsThePerLineFormDoes)
{
    testing_support::TempDir dir;
    auto perLine = testing_support::newCompanyFile(dir.file("per-line.abs"));
    auto set = testing_support::newCompanyFile(dir.file("set.abs"));
    const auto countedThere = seed(*perLine);
    const auto counted = seed(*set);
    ASSERT_EQ(snapshot(*set), snapshot(*perLine)) << "seeded alike";

    inventory::StockLedger stock(*perLine);
    const auto expected = core::DocumentPosting(*perLine, "IAdjust", "AdjustmentID")
                              .post(countedThere, [&](const core::CountedDocument& d) {
                                  inventory::AdjustmentPosting::moveStock(*perLine, stock, d.key);
                              });
    int steps = 0;
    const auto result = inventory::AdjustmentPosting(*set).post(counted, [&] { ++steps; });

    EXPECT_EQ(steps, int(counted.size()));
    EXPECT_GT(result.posted, 60);
    EXPECT_EQ(result.posted, expected.posted);
    EXPECT_GT(result.skipped, 4);
    EXPECT_EQ(result.skipped, expected.skipped);
    EXPECT_EQ(refusedOf(result), refusedOf(expected));
    ASSERT_EQ(result.refused.size(), 3u);
    EXPECT_EQ(result.refused[0].name, "91");
    EXPECT_EQ(result.refused[1].name, "92");
    EXPECT_EQ(result.refused[2].name, "94");
    EXPECT_EQ(core::refusedMessage(result.refused),
              QStringLiteral("Penyesuaian berikut tidak diposting karena jumlah barang atau saldo persediaan yang "
                             "dihasilkannya melebihi batas yang diizinkan (%1): '91', '92', '94'.")
                  .arg(ledger::amountLimitText()));

    const Snapshot got = snapshot(*set), want = snapshot(*perLine);
    EXPECT_GT(got.history.size(), 150u);
    EXPECT_EQ(got.history, want.history);
    EXPECT_EQ(got.balances, want.balances);
    EXPECT_EQ(got.documents, want.documents);
    EXPECT_EQ(got.sequence, want.sequence);
    EXPECT_EQ(got.items, want.items);
    EXPECT_FALSE(testing_support::rowsAsText(*set, {"SELECT ItemID FROM Item WHERE WgtAvgCost > 0"}).isEmpty());
}
