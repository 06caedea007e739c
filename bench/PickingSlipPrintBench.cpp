// Picking slips of every unprinted order on order: 500 orders of 10 lines each over 100
// customers, selected with their UpdateNo as the print dialog opens, laid out (a page of its
// own per order, with what is left to pick and its weight), then marked printed in one
// transaction. Reports orders per second. Run on the offscreen platform (reports measure their
// text with the application's fonts).
#include <benchmark/benchmark.h>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/SalesOrdersPrintForm.h"

namespace {

constexpr int Orders = 500;
constexpr int LinesPerOrder = 10;

void fillCompany(db::Database& db)
{
    bench::addLetterhead(db);
    db.exec("INSERT INTO Carrier (CarrierID, CarrierName) VALUES (1, 'Truk')");
    bench::insertSeries(
        db, 100,
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, AddressLine1, City, Country, "
        "AllowBackorders, Suspended)\n"
        "SELECT i, printf('C%03d', i), 'Toko nomor ' || i, 'Jl. Merdeka ' || i, 'Bandung', 'Indonesia', i % 2, 0 "
        "FROM n");
    bench::insertSeries(db, 1000,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, UnitWgtGross, Backorderable, Sold, "
                        "SalesGLAccountID)\n"
                        "SELECT i, printf('I-%05d', i), 'Barang ' || i, i % 50, i % 3 = 0, 1, 1 FROM n");
    bench::insertSeries(
        db, Orders,
        "INSERT INTO SOrder (OrderID, OrderNo, OrderDate, RequestedShipDate, CustomerID, CarrierID, "
        "FrtPaymentMethod, OrderStatus, PkSlipPrinted, NumberOfShipments, UpdateNo, OrderAmount)\n"
        "SELECT i, 10000 + i, '2025-01-10', '2025-01-12', 1 + i % 100, 1, 1 + i % 4, 2, 0, i % 5 = 0, 1, "
        "1000000000 FROM n");
    bench::insertSeries(
        db, Orders * LinesPerOrder,
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, UnitPrice, Completed)\n"
        "SELECT 1 + i / :lines, 1 + i % :lines, 1 + i % 1000, 1 + i % 7, i % 3, 125000, i % 11 = 0 FROM n",
        {{":lines", LinesPerOrder}}, 0);
}

db::Database& company() { return bench::openedCompany(fillCompany); }

// The dialog's own selection and marking, without its buttons and questions.
class BatchPrint : public TfrmPickingSlipsPrint {
public:
    using TfrmPickingSlipsPrint::TfrmPickingSlipsPrint;
    bool mark()
    {
        return markDocuments([] {});
    }
};

void BM_PickingSlipBatchPrint(benchmark::State& state)
{
    db::Database& db = company();
    bench::measureBatchPrint(state, Orders, [&] {
        BatchPrint dialog(db, 0);
        TrptPickingSlip report(db, 0);
        const char* lack = bench::batchLacks(dialog.recordCount(), report.render().pages.size(), Orders);
        if (!dialog.mark()) lack = "an order was not marked";
        state.PauseTiming();
        db.exec("UPDATE SOrder SET PkSlipPrinted = 0");
        state.ResumeTiming();
        return lack;
    });
}
BENCHMARK(BM_PickingSlipBatchPrint)->Unit(benchmark::kMillisecond);

}  // namespace
