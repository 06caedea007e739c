// Invoice creation from shipments: 1,000 (and 10,000) unposted shipments of five lines each
// (three stocked items, a service, one line at 0), spread over 500 customers, counted and made
// into their invoices in one run as the batch does it. The second run starts from a file
// already holding 200,000 invoiced shipments with their invoices. Runs on the posting harness
// (x_bare_insert, x_growth).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchCompany.h"
#include "PostingHarness.h"
#include "sales/ShipmentInvoicing.h"

namespace {

// Shipments 1 to earlier are posted and already invoiced; the next `shipments` ids are unposted
// and have no invoice number, and these are the ones the timed run invoices.
std::unique_ptr<db::Database> companyWithShipments(const QString& path, int shipments, int earlier)
{
    return bench::filled(bench::emptyCompany(path), [&](db::Database& db) {
        db.exec(
            "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (1, 'Barang', 1, 1), (2, "
            "'Jasa', 0, 1);"
            "INSERT INTO Tax (TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID) VALUES (1, 'PPN', 11, "
            "'P', 'PPN', 3);"
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat')");
        // Customer ids 10000 + i match the 10000 + i % 500 written on the shipments, so every
        // shipment has an existing customer.
        bench::insertSeries(
            db, 500,
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Tax1ID) SELECT 10000 + i, 'C' || i, "
            "'Toko ' || i, 1 FROM n",
            {}, 0);
        // Every fifth item (i % 5 = 4) is of type 2, the non-inventory 'Jasa' type; odd items
        // weigh 50 and even ones 0.
        bench::insertSeries(
            db, 100,
            "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, UnitWgtGross, Sold, "
            "SalesGLAccountID) SELECT 20000 + i, 'I' || i, 'Barang ' || i, CASE WHEN i % 5 = 4 THEN 2 ELSE 1 END, 50 * (i % 2), 1, 4 "
            "FROM n",
            {}, 0);
        bench::insertSeries(
            db, shipments + earlier,
            "INSERT INTO Shipment (ShipmentID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID, "
            "GLPeriod, GLYear, Posted, BillOfLadingPrinted, UpdateNo, OrderAmount, ShippingCost, InvoiceNo)\n"
            "SELECT i, substr(CAST(100000000 + i AS TEXT), 2), 10000 + i % 500, '2025-01-15', 1, 1, 1 + i % 12, 2025, "
            "CASE WHEN i <= :earlier THEN 1 ELSE 0 END, 0, 1, "
            "1234567, 50000, CASE WHEN i <= :earlier THEN i END FROM n",
            {{":earlier", earlier}});
        // The text begins with a comma, so s is added as a second CTE after n; the cross join
        // gives five lines per shipment, with quantities 25, 50, 75 and 100 and 0 on line five.
        bench::insertSeries(
            db, shipments + earlier,
            ",\n"
            "s(seq) AS (VALUES (1), (2), (3), (4), (5))\n"
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice, UnitCost, TaxCodes, "
            "WarehouseID)\n"
            "SELECT i, seq, 20000 + (i * 5 + seq) % 100, CASE seq WHEN 5 THEN 0 ELSE 25 * seq END, 1000000, "
            "700000, 'P', 1 FROM n, s");
        // Each earlier shipment i gets invoice i, with ARInvoiceID, InvoiceNo and ShipmentID all
        // equal to i.
        bench::insertSeries(
            db, earlier,
            "INSERT INTO ARInv (ARInvoiceID, CustomerID, InvoiceNo, InvoiceDate, InvoiceAmount, Owing, GLYear, "
            "GLPeriod, Printed, Posted, SOInvoice, ShipmentID, IsBalance, UpdateNo)\n"
            "SELECT i, 10000 + i % 500, i, '2025-01-15', 1234567, 1234567, 2025, 1 + i % 12, 1, 1, 1, i, 0, 1 "
            "FROM n");
        // Both counters start at earlier + 1, so for example after 200,000 earlier invoices the
        // first new one is 200,001 and does not collide with any existing invoice.
        db.prepare("INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (:next, :next)")
            .bind(":next", earlier + 1)
            .exec();
    });
}

// The two runs are {shipments, earlier} = {1000, 0} and {1000, 200000}, passed to
// companyWithShipments in that order.
[[maybe_unused]] const bool registered =
    bench::registerPosting("BM_ShipmentInvoicing",
                           {companyWithShipments,
                            [](db::Database& db) {
                                sales::ShipmentInvoicing invoicing(db);
                                // The run counts the unposted shipments and invoices them in one
                                // call, then returns how many were posted.
                                return invoicing.postAll(invoicing.unposted()).posted;
                            }},
                           {{1000, 0}, {1000, 200000}}, {"shipments", "earlier"});

}  // namespace
