// Printing the batch of unprinted outstanding purchase orders: 500 orders of 10 lines each over
// 100 vendors, selected with their UpdateNo as the print dialog opens, then laid out as the
// order document (a section of its own page per order). Reports orders per second. Run on the
// offscreen platform (reports measure their text with the application's fonts).
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "purchasing/PurchaseOrderReport.h"
#include "purchasing/PurchaseOrdersPrintForm.h"

namespace {

constexpr int Orders = 500;
constexpr int LinesPerOrder = 10;

void fillCompany(db::Database& db)
{
    bench::addLetterhead(db);
    bench::addCurrencies(db, 1);
    db.exec("INSERT INTO Warehse (WarehouseID, WarehouseName, WHAddressLine1) VALUES (1, 'Pusat', 'Jl. Gudang 9')");
    bench::insertSeries(db, 100,
                        "INSERT INTO Vendor (VendorID, VendorNo, VendorName, AddressLine1, City, Country, CurrencyID, "
                        "DiscPC, DiscDays, NetDays, Suspended)\n"
                        "SELECT i, printf('V%03d', i), 'Supplier nomor ' || i, 'Jl. Merdeka ' || i, 'Bandung', "
                        "'Indonesia', 1, 2, 10, 30, 0 "
                        "FROM n");
    bench::insertSeries(
        db, 1000,
        "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem, "
        "Suspended)\n"
        "SELECT i, printf('S-%05d', i), 'Barang supplier ' || i, (i % 97) * 10000, 1 + i % 100, i, 1, 0 FROM n");
    bench::insertSeries(
        db, Orders,
        "INSERT INTO POrder (OrderID, PurchaseOrderNo, OrderDate, VendorID, WarehouseID, FrtPaymentMethod, "
        "OrderStatus, Printed, NumberOfReceipts, UpdateNo, OrderAmount)\n"
        "SELECT i, 10000 + i, '2025-01-10', 1 + i % 100, 1, 1 + i % 4, 2, 0, 0, 1, 1000000000 FROM n");
    bench::insertSeries(db, Orders * LinesPerOrder,
                        "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, UnitCost)\n"
                        "SELECT 1 + i / :lines, 1 + i % :lines, 1 + i % 1000, 1 + i % 7, 125000 FROM n",
                        {{":lines", LinesPerOrder}}, 0);
}

db::Database& company() { return bench::openedCompany(fillCompany); }

void BM_PurchaseOrderBatchPrint(benchmark::State& state)
{
    db::Database& db = company();
    bench::measureBatchPrint(state, Orders, [&] {
        TfrmPurchaseOrdersPrint dialog(db, 0);
        TrptPurchaseOrder report(db, 0);
        return bench::batchLacks(dialog.recordCount(), report.render().pages.size(), Orders);
    });
}
BENCHMARK(BM_PurchaseOrderBatchPrint)->Unit(benchmark::kMillisecond);

}  // namespace
