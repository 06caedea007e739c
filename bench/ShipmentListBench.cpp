// The shipment list over a company with 200,000 shipments (a tenth of them deleted, half
// invoiced) of 2,000 customers and 20 carriers: creating the list (every live shipment, newest
// first), and re-opening it under each form of its filter line: the plain form, its outstanding
// form, and the criteria by customer, by carrier with Outstanding, and by shipment number.
// Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "BenchCompany.h"
#include "sales/ShipmentsForm.h"

namespace {

constexpr int Shipments = 200000;
constexpr int Customers = 2000;
constexpr int Carriers = 20;

void fillCompany(db::Database& db)
{
    db.exec(
        "INSERT INTO Company (CompanyNo, CompanyName, FiscalYear, ApplicationVersion, AutoCreateInvoice)"
        " VALUES (1, 'Bench', 2020, '2020.1', 0);"
        "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
        "INSERT INTO Salesman (SalesmanID, FirstName, LastName) VALUES (1, 'Andi', 'Wijaya'), (2, NULL, 'Budi')");
    bench::insertSeries(
        db, Carriers,
        "INSERT INTO Carrier (CarrierID, CarrierName, Description) SELECT i, 'Kurir ' || i, 'B ' || i FROM n");
    bench::insertSeries(
        db, Customers,
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Phone, Email)\n"
        "SELECT i, printf('C%04d', i), 'Toko nomor ' || i, '021-' || i, 'toko' || i || '@contoh.id' FROM n");
    bench::insertSeries(
        db, Shipments,
        "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID, "
        "Salesman2ID, GLPeriod, GLYear, InvoiceNo, Posted, BillOfLadingPrinted, UpdateNo, DeletedAt)\n"
        "SELECT i, printf('%03d%d%d', i % 1000, 1 + i % 12, 2015 + i / 20000), 1 + i % :customers, "
        "printf('%04d-%02d-%02d', 2015 + i / 20000, 1 + i % 12, 1 + i % 28), 1 + i % 2, 1 + i % :carriers, 1 + i % 3, "
        "1 + i % 12, "
        "2015 + i / 20000, CASE WHEN i % 2 = 0 THEN printf('%06d', i) END, i % 2 = 0, 0, 1, CASE WHEN i % 10 = 0 "
        "THEN '2024-01-01 08:00:00' END FROM n",
        {{":customers", Customers}, {":carriers", Carriers}});
}

db::Database& company() { return bench::openedCompany(fillCompany); }

// Creating the list opens it: every live shipment, newest first, with the first screen shown.
void BM_ShipmentListCreate(benchmark::State& state)
{
    db::Database& db = company();
    for (auto _ : state) {
        TfrmShipments list(db);
        list.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.query().recordCount());
    }
}

enum Form { Plain, PlainOutstanding, ByCustomer, ByCarrierOutstanding, ByNumber };

void BM_ShipmentListFilter(benchmark::State& state)
{
    db::Database& db = company();
    TfrmShipments list(db);
    list.show();
    const auto form = static_cast<Form>(state.range(0));
    sales::ShipmentFilter filter;
    if (form == ByCustomer) filter.customerId = 77;
    if (form == ByCarrierOutstanding) filter.carrierId = 8;
    if (form == ByNumber) filter.orderNo = QStringLiteral("12382020");
    list.setOutstandingChecked(form == PlainOutstanding || form == ByCarrierOutstanding);
    int rows = 0;
    for (auto _ : state) {
        list.applyFilter(filter.conditions());
        QApplication::processEvents();
        rows = list.query().recordCount();
    }
    state.counters["rows"] = rows;
}

}  // namespace

BENCHMARK(BM_ShipmentListCreate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShipmentListFilter)
    ->ArgName("form")
    ->DenseRange(Plain, ByNumber)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
