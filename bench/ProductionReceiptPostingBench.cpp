// Production receipt posting throughput: 1,000 (and 10,000) unposted receipts of 10 material
// lines (7 in the formula, 3 further materials) and 3 resource lines, over 100 made items and
// 1,000 materials in two warehouses, posted in one run as the posting dialog does it: usage and
// production history, balances, the product's running average, one voucher per receipt and the
// orders completed. The company file has the full schema, every index included. Runs on the
// posting harness (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "manufacturing/ProductionReceiptPosting.h"

namespace {

constexpr int Products = 100;
constexpr int Materials = 1000;

void writeReceipts(db::Database& db, int receipts)
{
    db.exec(
        "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType) VALUES (1, '1400', 'Persediaan', 1);"
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
        "INSERT INTO Resource (ResourceID, ResourceName, StandardCostHr, GLAccountID) VALUES"
        " (1, 'Mixer', 250000, 1), (2, 'Oven', 500000, 1), (3, 'Operator', 150000, 1)");
    // Items 1 … 100 are made, 101 … 1,100 their materials.
    bench::insertSeries(db, Products + Materials,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, "
                        "InventoryGLAccountID, WgtAvgCost, Manufactured)\n"
                        "SELECT i, 'I-' || i, 'Barang ' || i, 1, 1, 1, 10000 * (i % 50 + 1), CASE WHEN i <= :products THEN 1 ELSE 0 END FROM n",
                        {{":products", Products}});
    bench::insertSeries(db, receipts / 2,
                        "INSERT INTO MOrder (OrderID, MfgOrderNo, ItemID, OrderStatus)\n"
                        "SELECT i, 'MO-' || i, 1 + i % :products, 2 FROM n",
                        {{":products", Products}});
    bench::insertSeries(
        db, receipts,
        "INSERT INTO MReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, OrderID, ItemID, "
        "WarehouseID, MtlWarehouseID, QtyReceived, QtyMixing, Posted)\n"
        "SELECT i, CAST(1000 + i AS TEXT), 2024, 1 + i % 12, " + bench::SeriesDate2024 + ", CASE WHEN i % 2 = 0 THEN i / 2 END, 1 + i % :products, 1 + i % 2, 2 - i % 2, 2, 100 + i % 7, 0 "
        "FROM n",
        {{":products", Products}});
    for (const auto& [table, first, lines] : {std::tuple{"MRecMtl", 0, 7}, std::tuple{"MRecMtl2", 7, 3}})
        bench::insertSeries(
            db, receipts * lines,
            std::string("INSERT INTO ") + table +
                " (ReceiptID, Seq, MaterialItemID, WarehouseID, QtyUsed, UnitCost, UnitPrice)\n"
                "SELECT 1 + i / :per, 1 + :first + i % :per, :products + 1 + (i * 7) % :materials, 1 + i % 2,"
                " 1 + i % 9, 25000, 25000 * (1 + i % 9) FROM n",
            {{":per", lines}, {":first", first}, {":products", Products}, {":materials", Materials}}, 0);
    bench::insertSeries(db, receipts * 3,
                        "INSERT INTO MRecRes (ReceiptID, Seq, ResourceID, HoursUsed, Task)\n"
                        "SELECT 1 + i / 3, 1 + i % 3, 1 + i % 3, 0.5 + i % 4, 'Kerja' FROM n",
                        {}, 0);
    // The Total each receipt's save stored: its materials and its resources' hours at their
    // hourly costs (whole cents here).
    db.exec(
        "UPDATE MReceipt SET TotalAmount =\n"
        " (SELECT COALESCE(SUM(UnitPrice), 0) FROM MRecMtl M WHERE M.ReceiptID = MReceipt.ReceiptID)\n"
        " + (SELECT COALESCE(SUM(UnitPrice), 0) FROM MRecMtl2 M WHERE M.ReceiptID = MReceipt.ReceiptID)\n"
        " + (SELECT COALESCE(SUM(CAST(RR.HoursUsed * R.StandardCostHr AS INT)), 0) FROM MRecRes RR\n"
        "    JOIN Resource R ON R.ResourceID = RR.ResourceID WHERE RR.ReceiptID = MReceipt.ReceiptID)");
}

[[maybe_unused]] const bool registered = bench::registerPosting(
    "BM_ProductionReceiptPosting",
    {bench::emptyCompanyWith(writeReceipts), bench::postAll<manufacturing::ProductionReceiptPosting>}, {{1000, 0}},
    {"receipts", "existing"});

}  // namespace
