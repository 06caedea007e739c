// Bills of lading over a company with 50,000 shipments of ten lines each, 200 of them not
// printed yet: the bill of lading of one shipment through the shipped report file (header,
// lines, file load and layout) and the batch of the 200 unprinted ones selected as the print
// dialog opens and laid out (a page of its own per shipment). The pages go to a printer that
// drops them. Reports shipments per second. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "BenchCompany.h"
#include "ReportHarness.h"
#include "platform/report/PagePrinter.h"
#include "platform/services/AppPaths.h"
#include "sales/BillOfLading.h"
#include "sales/BillOfLadingWQReport.h"
#include "sales/BillsOfLadingPrintForm.h"

namespace {

constexpr int Shipments = 50000;
constexpr int LinesPerShipment = 10;
constexpr int Unprinted = 200;

class DroppingPrinter : public report::PagePrinter {
public:
    bool print(const report::Document& document, const services::PrintRequest&) override
    {
        pages += document.pages.size();
        return true;
    }
    size_t pages = 0;
};

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, AddressLine1, AddressLine2, AddressLine3, Phone, "
        "FiscalYear, ApplicationVersion) VALUES (1, 'Bench', 'Jl. Asia 5', 'Bandung', 'Jawa Barat', '022-1', "
        "2020, '2020.1');"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat');"
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1);"
        "INSERT INTO Carrier (CarrierID, CarrierName, Description) VALUES (1, 'Truk', 'D 1234 AB');"
        "INSERT INTO Salesman (SalesmanID, FirstName, LastName) VALUES (1, 'Andi', 'Wijaya'), (2, 'Budi', "
        "'Santoso')");
    bench::insertSeries(db, 2000,
                        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, Sold, "
                        "UnitWgtGross)\n"
                        "SELECT i, printf('%05d', i), 'Barang nomor ' || i, 1, 0, 1, 25 FROM n");
    bench::insertSeries(db, 500,
                        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, AddressLine1, City)\n"
                        "SELECT i, printf('C%04d', i), 'Toko nomor ' || i, 'Jl. Pasar ' || i, 'Bogor' FROM n");
    bench::insertSeries(
        db, Shipments,
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID, "
        "Salesman1ID, Salesman2ID, Posted, BillOfLadingPrinted, UpdateNo)\n"
        "SELECT i, printf('%08d', i), 1 + i % 500, '2024-03-05', 1, 1, 1, 2, 0, i > :unprinted, 1 FROM n",
        {{":unprinted", Unprinted}});
    bench::insertSeries(db, Shipments * LinesPerShipment,
                        "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, QtyLot1, Notes)\n"
                        "SELECT 1 + i / :lines, 1 + i % :lines, 1 + i % 2000, 250, 10, 'baik' FROM n",
                        {{":lines", LinesPerShipment}}, 0);
}

db::Database& company() { return bench::openedCompany(fillCompany); }

// The shipped report file in a folder standing in for the program's.
struct ShippedReports {
    ShippedReports()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Reports"));
        QFile::copy(QStringLiteral(ZUVO_REPORTS_DIR "/BillsOfLanding.fr3"),
                    dir.path() + QStringLiteral("/Reports/BillsOfLanding.fr3"));
        services::AppPaths::setBaseFolder(dir.path());
    }
    ~ShippedReports() { services::AppPaths::setBaseFolder({}); }
    QTemporaryDir dir;
};

void BM_BillOfLadingFilePrint(benchmark::State& state)
{
    db::Database& db = company();
    ShippedReports reports;
    DroppingPrinter printer;
    report::PagePrinter::setInstance(&printer);
    qint64 id = 0;
    for (auto _ : state) {
        id = (id + 7919) % Shipments;
        if (!sales::BillOfLading(db).print(id + 1)) state.SkipWithError("not printed");
    }
    report::PagePrinter::setInstance(nullptr);
    if (printer.pages < size_t(state.iterations())) state.SkipWithError("a bill of lading lacks its page");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BillOfLadingFilePrint)->Unit(benchmark::kMillisecond);

void BM_BillsOfLadingBatch(benchmark::State& state)
{
    db::Database& db = company();
    bench::measureBatchPrint(state, Unprinted, [&] {
        TfrmBillsOfLadingPrint dialog(db);
        TrptBillOfLadingWQ report(db);
        return bench::batchLacks(dialog.recordCount(), report.render().pages.size(), Unprinted);
    });
}
BENCHMARK(BM_BillsOfLadingBatch)->Unit(benchmark::kMillisecond);

}  // namespace
