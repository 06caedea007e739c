// Invoice creation from shipments on a real company file: the invoice's figures, taxes and
// counters, the cash sale, the stock and order figures, the company's switch that posts at
// once, which shipments a run takes, other users meanwhile, a failure rolling a run back, and
// the dialog.

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "core/DatabaseBackup.h"
#include "support/PostingEquivalence.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SalesModule.h"
#include "sales/ShipmentForm.h"
#include "sales/ShipmentInvoicing.h"
#include "sales/ShipmentsPostForm.h"
#include "support/PosterRace.h"
#include "support/TestSupport.h"
#include "platform/ui/PostingDialog.h"

using namespace sales_test;

namespace {

struct Line {
    int item;
    double qty;
    double price;
    const char* taxCodes = "";
    int warehouse = 2;
};

struct ShipmentSetup {
    int customer = 10000;
    double shipping = 0;
    double orderAmount = 0;
    const char* orderNo = nullptr;  // "S-<id>" when not given
    int orderId = 0;
    const char* deletedAt = nullptr;
};

class ShipmentInvoicingTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        db().exec("UPDATE Tax SET Rate = 10 WHERE TaxID = 1; UPDATE Company SET AutoCreateAR = 0");
    }

    QStringList rows(const std::string& sql) { return testing_support::rowsAsText(db(), {sql.c_str()}); }
    // What posting a sale needs beside the items: the company's sales, cost and stock accounts.
    void companyAccounts()
    {
        db().exec(
            "INSERT INTO GLAccnt (GLAccountID, GLAccount, AccountName, AccountType, Suspended) VALUES"
            " (7, '5000', 'HPP', 4, 0), (8, '1410', 'Persediaan', 1, 0);"
            "UPDATE Company SET DfltSalesGLAccountID = 4, DfltCOGSGLAccountID = 7, DfltInventoryGLAccountID = 8");
    }

    void shipment(int id, const std::vector<Line>& lines, const ShipmentSetup& s = {})
    {
        auto h = db().prepare(
            "INSERT INTO Shipment (ShipmentID, OrderID, OrderNo, CustomerID, ShippedDate, WarehouseID, CarrierID,"
            " GLPeriod, GLYear, Posted, BillOfLadingPrinted, UpdateNo, OrderAmount, ShippingCost, DeletedAt)"
            " VALUES (:id, :order, :no, :customer, '2024-03-10', 2, 1, 3, 2024, 0, 0, 1, :amount, :shipping, "
            ":deleted)");
        h.bind(":id", id)
            .bind(":order", s.orderId ? QVariant(s.orderId) : QVariant())
            .bind(":no", s.orderNo ? QString::fromUtf8(s.orderNo) : QStringLiteral("S-%1").arg(id))
            .bind(":customer", s.customer ? QVariant(s.customer) : QVariant())
            .bind(":amount", money(s.orderAmount))
            .bind(":shipping", money(s.shipping))
            .bind(":deleted", s.deletedAt ? QVariant(QString::fromUtf8(s.deletedAt)) : QVariant());
        h.exec();
        auto d = db().prepare(
            "INSERT INTO ShipDet (ShipmentID, Seq, ItemID, QtyShipped, UnitPrice, TaxCodes, WarehouseID, UnitCost)"
            " VALUES (:id, :seq, :item, :qty, :price, :codes, :wh, 5 * 10000)");
        int seq = 0;
        for (const Line& l : lines) {
            d.bind(":id", id)
                .bind(":seq", ++seq)
                .bind(":item", l.item)
                .bind(":qty", l.qty)
                .bind(":price", money(l.price))
                .bind(":codes", *l.taxCodes ? QVariant(QString::fromUtf8(l.taxCodes)) : QVariant())
                .bind(":wh", l.warehouse);
            d.exec();
        }
    }

    sales::ShipmentInvoicing::Result batch()
    {
        sales::ShipmentInvoicing invoicing(db());
        return invoicing.postAll(invoicing.unposted());
    }
    QString posted() { return rows("SELECT group_concat(ShipmentID) FROM (SELECT ShipmentID FROM Shipment WHERE Posted = 1 ORDER BY ShipmentID) AS posted").value(0); }
    QStringList stock()
    {
        return rows("SELECT ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd FROM IBalance ORDER BY 1, 2");
    }
    QStringList invoice(int shipmentId)
    {
        return rows(
            "SELECT InvoiceNo, CustomerID, InvoiceAmount / 10000.0, Owing / 10000.0, TaxableAmtCode1,"
            " TaxableAmount1 / 10000.0, TaxableAmtCode2, TaxableAmount2 / 10000.0, Tax1ID, Tax1Code, Tax1Rate, Tax2ID,"
            " Printed, Posted, SOInvoice, PurchaseOrderNo, ShippingCost / 10000.0, ExchangeRate, InvoiceDate,"
            " GLYear, GLPeriod FROM ARInv WHERE ShipmentID = " +
            std::to_string(shipmentId));
    }
};

// The invoice's figures: shipping + each line in whole cents (a price per sack of 50 kg) + the
// taxes on their buckets; the customer's taxes, none where exempt; lines at 0 left out.
TEST_F(ShipmentInvoicingTest, AnInvoiceTakesTheLinesTaxesAndShippingOfItsShipment)
{
    db().exec("INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (0, 10001)");
    const struct {
        int customer;
        std::vector<Line> lines;
        double shipping;
        const char* invoice;
        QStringList invoiceLines;
    } cases[] = {
        // 1,000.00 + 500.00 under P at 10 %, 50.00 shipping.
        {10000,
         {{10001, 10, 100, "P"}, {10001, 5, 100, "P"}},
         50,
         "10001|10000|1700|1700|P|1500||0|1|P|10|2|1|0|1|S-1|50|1|2024-03-10|2024|3",
         {"1|10|100|P", "2|5|100|P"}},
        // Exempt from the first tax: only the second (N at 20 %) is charged.
        {10003,
         {{10001, 10, 100, "P"}, {10003, 1, 200, "N"}},
         0,
         "10002|10003|1240|1240|P|1000|N|200||||2|1|0|1|S-2|0|1|2024-03-10|2024|3",
         {"1|10|100|P", "2|1|200|N"}},
        // 125 kg at 10,000.00 a sack of 50 kg: 25,000.00; the line at 0 is no invoice line.
        {10000,
         {{10000, 125, 10000, "P"}, {10002, 0, 5, "Q"}},
         0,
         "10003|10000|27500|27500|P|25000||0|1|P|10|2|1|0|1|S-3|0|1|2024-03-10|2024|3",
         {"1|125|10000|P"}},
        // Another currency: its rate as the invoice is made.
        {10004, {{10004, 1, 99}}, 0, "10004|10004|99|99||0||0|||||1|0|1|S-4|0|15000|2024-03-10|2024|3", {"1|1|99|"}},
    };
    int id = 0;
    for (const auto& c : cases) shipment(++id, c.lines, {.customer = c.customer, .shipping = c.shipping});
    const auto r = batch();
    EXPECT_EQ(r.posted, 4);
    EXPECT_EQ(sales::ShipmentInvoicing::message(r), "");
    id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++id);
        EXPECT_EQ(invoice(id), QStringList{c.invoice});
        EXPECT_EQ(rows("SELECT D.Seq, D.Quantity, D.UnitPrice / 10000.0, D.TaxCodes FROM ARInvDet D JOIN ARInv I"
                       " ON I.ARInvoiceID = D.ARInvoiceID WHERE I.ShipmentID = " +
                       std::to_string(id) + " ORDER BY D.Seq"),
                  c.invoiceLines);
        EXPECT_EQ(rows("SELECT InvoiceNo FROM Shipment WHERE ShipmentID = " + std::to_string(id)),
                  QStringList{QString::number(10000 + id)});
    }
    EXPECT_EQ(rows("SELECT group_concat(ARInvoiceID) FROM ARInv"), QStringList{"0,1,2,3"});
    EXPECT_EQ(rows("SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl"), QStringList{"4|10005"});
    // Posted once: a second run finds nothing.
    EXPECT_EQ(batch().posted, 0);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv"), QStringList{"4"});
}

// The shipped figure of every stocked line, 0 included (the row made with 0 on hand where
// missing); none for a service. The order lines took their shipped quantities when the
// shipment was saved: invoicing leaves them.
TEST_F(ShipmentInvoicingTest, StockedLinesRaiseTheShippedFigureAndOrderLinesKeepTheirShippedQuantity)
{
    db().exec(
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped) VALUES (7, 1, 10000, 500, 100),"
        " (7, 2, 10002, 10, NULL), (7, 3, 10003, 1, NULL)");
    shipment(1, {{10000, 125, 10000}, {10002, 0, 5}, {10003, 1, 10}, {10001, 2.5, 1, "", 1}}, {.orderId = 7});
    EXPECT_EQ(batch().posted, 1);
    EXPECT_EQ(stock(), (QStringList{"10000|2|100|125", "10001|1|0|2.5", "10001|2|5|", "10002|2|0|0"}));
    EXPECT_EQ(rows("SELECT Seq, QtyShipped FROM SOrdDet ORDER BY Seq"), (QStringList{"1|100", "2|", "3|"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM IHist"), QStringList{"0"});
}

TEST_F(ShipmentInvoicingTest, TheCounterRestartsOutsideItsRangeAndStepsPastTakenNumbers)
{
    const struct {
        const char* counter;  // NextInvoiceID, NextInvoiceNo; none: no counter row
        const char* taken;    // an invoice already holding an identifier or number
        const char* written;  // ARInvoiceID, InvoiceNo
        const char* next;
    } cases[] = {
        {nullptr, nullptr, "0|10001", "1|10002"},       {"7, 500", nullptr, "7|10001", "8|10002"},
        {"7, 10000001", nullptr, "7|10001", "8|10002"}, {"7, 2000", nullptr, "7|2000", "8|2001"},
        {"7, 2000", "7, '9999'", "8|2000", "9|2001"},   {"7, 2000", "99, '2000'", "7|2001", "8|2002"},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(++id);
        db().exec("DELETE FROM ARInvCtl; DELETE FROM ARInv; DELETE FROM ARInvDet");
        if (c.counter)
            db().exec(std::string("INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (") + c.counter + ")");
        if (c.taken) db().exec(std::string("INSERT INTO ARInv (ARInvoiceID, InvoiceNo) VALUES (") + c.taken + ")");
        shipment(id, {{10003, 1, 10}});
        EXPECT_EQ(batch().posted, 1);
        EXPECT_EQ(rows("SELECT ARInvoiceID, InvoiceNo FROM ARInv WHERE ShipmentID = " + std::to_string(id)),
                  QStringList{c.written});
        EXPECT_EQ(rows("SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl"), QStringList{c.next});
    }
}

// Cash on delivery: booked as an invoice whose receivable is the cash account (sales, taxes,
// shipping, cost of sales and inventory in one voucher), the goods leaving the line's
// warehouse, "Cash" on the shipment; no invoice and no order figure.
TEST_F(ShipmentInvoicingTest, ACashOnDeliveryShipmentIsBookedAsAnInvoiceOnTheCashAccount)
{
    companyAccounts();
    db().exec(
        "UPDATE Customer SET COD = 1 WHERE CustomerID = 10000;"
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000);"
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered) VALUES (7, 1, 10001, 10)");
    shipment(1, {{10001, 10, 150, "P"}}, {.shipping = 50, .orderAmount = 1650, .orderNo = "0013", .orderId = 7});
    const sales::ShipmentInvoicing::Result r = batch();
    EXPECT_EQ(r.posted, 1) << sales::ShipmentInvoicing::message(r).toStdString();
    EXPECT_EQ(rows("SELECT JVID, JVNumber, GLYear, GLPeriod, Source, TransType, TransDate, TransDescription,"
                   " CustomerID, ARInvoiceID, JVAmount / 10000.0, Posted FROM JV"),
              QStringList{"20|2000|2024|3|AR|Inv|2024-03-10|Penjualan Tunai 0013|10000||31700|0"});
    // 1,500 of sales, a cost of 10 x 3,000, 10 % tax on the sales, 50 of shipping; the cash
    // account receives what an invoice would have been owed.
    EXPECT_EQ(rows("SELECT GLAccountID, GLAmount / 10000.0 FROM JVDet ORDER BY Seq"),
              (QStringList{"4|-1500", "7|30000", "8|-30000", "3|-150", "4|-50", "1|1700"}));
    EXPECT_EQ(rows("SELECT COUNT(*) FROM GLHist"), QStringList{"0"});
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"21|2001"});
    EXPECT_EQ(rows("SELECT Posted, InvoiceNo FROM Shipment"), QStringList{"1|Cash"});
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM ARInv), (SELECT COUNT(*) FROM ARInvCtl),"
                   " (SELECT QtyShipped FROM SOrdDet), (SELECT COUNT(*) FROM CBalance WHERE CustomerID = 10000"
                   " AND Balance <> 1000000 * 10000)"),
              QStringList{"0|0||0"});
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, TransType, Quantity, UnitCost / 10000.0, TransDescription,"
                   " ShipmentID, ARInvoiceID FROM IHist"),
              QStringList{"10001|2|2|10|3000|Penjualan Tunai 0013|1|"});
    EXPECT_EQ(stock(), (QStringList{"10000|2|100|", "10001|2|-5|"}));

    // One it cannot book (here no default sales account for the item) stays unposted and named.
    db().exec("UPDATE Company SET DfltSalesGLAccountID = NULL");
    shipment(2, {{10001, 1, 150, "P"}}, {.orderNo = "0014"});
    EXPECT_TRUE(batch().refused.size() == 1);
    EXPECT_EQ(rows("SELECT Posted, InvoiceNo FROM Shipment WHERE ShipmentID = 2"), QStringList{"0|"});
}

// The invoice is priced by the lots stored with the shipment line, not by the item's weight
// as it is today, and its posting agrees.
TEST_F(ShipmentInvoicingTest, TheInvoiceTakesTheLotsStoredWithTheShipment)
{
    shipment(1, {{10000, 100, 10000, "P"}});
    db().exec("UPDATE ShipDet SET QtyLot1 = 2; UPDATE Item SET UnitWgtGross = 25 WHERE ItemID = 10000");
    EXPECT_EQ(batch().posted, 1);
    // 2 sacks of 10,000 and 10 % tax, not 4 sacks.
    EXPECT_EQ(rows("SELECT InvoiceAmount / 10000.0 FROM ARInv"), QStringList{"22000"});
}

// With the company's switch, one shipment's invoice is posted at once, whole: its voucher, its
// stock off the shipped figure and the customer's balance (the row made when missing); the
// batch leaves its invoices unposted.
TEST_F(ShipmentInvoicingTest, TheSwitchPostsTheInvoiceOfOneShipmentButNotThoseOfTheBatch)
{
    companyAccounts();
    db().exec("UPDATE Company SET AutoCreateAR = 1");
    shipment(1, {{10001, 10, 100, "P"}, {10001, 5, 100, "P"}}, {.customer = 10003, .shipping = 50});
    shipment(2, {{10001, 10, 100, "P"}}, {.customer = 10003});
    EXPECT_EQ(sales::ShipmentInvoicing(db()).CreateInvoice(1).posted, 1);
    EXPECT_EQ(rows("SELECT ShipmentID, InvoiceAmount / 10000.0, Printed, Posted FROM ARInv"),
              QStringList{"1|1550|1|1"});
    EXPECT_EQ(rows("SELECT CustomerID, Balance / 10000.0 FROM CBalance WHERE CustomerID = 10003"),
              QStringList{"10003|1550"});
    EXPECT_EQ(rows("SELECT TransType, JVAmount / 10000.0 FROM JV"), QStringList{"Inv|46550"});
    EXPECT_EQ(stock(), (QStringList{"10000|2|100|", "10001|2|-10|0"}));
    EXPECT_EQ(batch().posted, 1);
    EXPECT_EQ(rows("SELECT ShipmentID, Posted FROM ARInv ORDER BY ShipmentID"), (QStringList{"1|1", "2|0"}));
    EXPECT_EQ(rows("SELECT Balance / 10000.0 FROM CBalance WHERE CustomerID = 10003"), QStringList{"1550"});
}

// One shipment is taken by its identifier, never by its number, which may repeat; deleted
// shipments and shipments without a customer are never invoiced.
TEST_F(ShipmentInvoicingTest, OnlyLiveUnpostedShipmentsOfACustomerAreInvoiced)
{
    shipment(1, {{10003, 1, 10}}, {.orderNo = "00132024"});
    shipment(2, {{10003, 1, 20}}, {.orderNo = "00132024"});
    shipment(3, {{10003, 1, 30}}, {.deletedAt = "2024-03-11 08:00:00"});
    shipment(4, {{10003, 1, 40}}, {.customer = 0});
    shipment(5, {{10003, 1, 50}}, {.customer = 99999});
    sales::ShipmentInvoicing invoicing(db());
    EXPECT_EQ(invoicing.CreateInvoice(2).posted, 1);
    EXPECT_EQ(posted(), "2");
    for (int id : {2, 3, 4, 5, 77}) EXPECT_EQ(invoicing.CreateInvoice(id).posted, 0) << id;
    EXPECT_EQ(invoicing.unposted().size(), 1u);
    EXPECT_EQ(batch().posted, 1);
    EXPECT_EQ(posted(), "1,2");
    EXPECT_EQ(rows("SELECT ShipmentID, InvoiceAmount / 10000.0 FROM ARInv ORDER BY ShipmentID"),
              (QStringList{"1|10", "2|20"}));
}

// A shipment whose figures cannot be made stays unposted and is named; the others go on.
TEST_F(ShipmentInvoicingTest, AShipmentWithAFourthTaxLetterIsLeftUnpostedAndNamed)
{
    shipment(1, {{10003, 1, 10, "PQ"}, {10003, 1, 10, "RS"}}, {.orderNo = "00132024"});
    shipment(2, {{10003, 1, 10, "P"}});
    db().exec("UPDATE Customer SET COD = 1 WHERE CustomerID = 10003");
    shipment(3, {{10003, 1, 10}}, {.customer = 10003, .orderNo = "00332024"});
    db().exec("UPDATE Shipment SET GLPeriod = 13 WHERE ShipmentID = 3");
    const auto r = batch();
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(posted(), "2");
    EXPECT_EQ(sales::ShipmentInvoicing::message(r),
              "Pengiriman berikut tidak diposting karena memakai lebih dari 3 kode pajak: '00132024'.\r\r"
              "Pengiriman berikut tidak diposting karena periodenya di luar 1 sampai 12: '00332024'.");
    EXPECT_EQ(rows("SELECT ShipmentID, UpdateNo FROM Shipment WHERE Posted = 0 ORDER BY 1"),
              (QStringList{"1|1", "3|1"}));
    EXPECT_EQ(rows("SELECT (SELECT COUNT(*) FROM ARInv), (SELECT COUNT(*) FROM GLHist)"), QStringList{"1|0"});
}

// A shipment whose invoice cannot be made or booked, in the middle of a run, is refused by name
// and left as it was; the others are invoiced exactly as a run without it. It is a cash sale, so
// that its booking runs with the invoicing.
TEST_F(ShipmentInvoicingTest, AShipmentSpoiledMidRunIsRefusedAloneAndTheRestAreInvoicedAsWithoutIt)
{
    companyAccounts();
    db().exec("UPDATE Customer SET COD = 1 WHERE CustomerID = 10003");
    const struct {
        const char* spoil;
        const char* reason;
    } cases[] = {
        // 37 × 50,000,000,000,000.00 once wrapped past 64 bits into a small amount.
        {"UPDATE ShipDet SET QtyShipped = 37, UnitPrice = 500000000000000000 WHERE ShipmentID = 2",
         "jumlahnya melebihi batas"},
        {"UPDATE Item SET SalesGLAccountID = 999 WHERE ItemID = 10001", "akunnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET SalesSubAccount2ID = 99 WHERE ItemID = 10001", "sub-akunnya tidak ada atau sudah dihapus"},
        {"UPDATE Shipment SET WarehouseID = 99 WHERE ShipmentID = 2; UPDATE ShipDet SET WarehouseID = 99"
         " WHERE ShipmentID = 2",
         "gudangnya tidak ada atau sudah dihapus"},
        {"UPDATE Item SET DeletedAt = '2024-01-01 00:00:00' WHERE ItemID = 10001",
         "itemnya tidak ada atau sudah dihapus"},
        // A service item moves no stock, so only the sale itself can refuse it.
        {"INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, DeletedAt)"
         " SELECT 10009, 'JASA-LAMA', 'Jasa lama', ItemTypeID, 4, '2024-01-01 00:00:00' FROM Item WHERE ItemID = 10003;"
         " UPDATE ShipDet SET ItemID = 10009 WHERE ShipmentID = 2",
         "itemnya tidak ada atau sudah dihapus"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoil);
        db().exec(
            "DELETE FROM Shipment; DELETE FROM ShipDet; DELETE FROM ARInv; DELETE FROM ARInvDet;"
            " DELETE FROM IBalance; DELETE FROM IHist; DELETE FROM JV; DELETE FROM JVDet;"
            " DELETE FROM CBalance; UPDATE Item SET SalesGLAccountID = 4, SalesSubAccount2ID = NULL,"
            " DeletedAt = NULL WHERE ItemID = 10001; DELETE FROM Item WHERE ItemID = 10009");
        shipment(1, {{10003, 1, 10}});
        shipment(2, {{10001, 2, 30}}, {.customer = 10003});
        shipment(3, {{10003, 3, 10}});
        testing_support::expectRefusedAlone(
            db(), dir.path() + QStringLiteral("/without%1.abs").arg(++round), c.spoil,
            "UPDATE Shipment SET DeletedAt = '2024-03-20 10:00:00' WHERE ShipmentID = 2",
            [](db::Database& file) {
                sales::ShipmentInvoicing invoicing(file);
                return invoicing.postAll(invoicing.unposted());
            },
            "S-2", QString::fromUtf8(c.reason),
            {{"ARInv", "ARInvoiceID"},
             {"ARInvDet", "ARInvoiceID, Seq"},
             {"IBalance", "ItemID, WarehouseID"},
             {"IHist", "IHistID"},
             {"CBalance", "CustomerID"},
             {"JV", "JVID"},
             {"JVDet", "JVID, Seq"}},
            {"SELECT * FROM Shipment WHERE ShipmentID = 2", "SELECT * FROM ShipDet WHERE ShipmentID = 2"});
    }
}

// One run over many shipments writes what runs of one shipment each write, on two copies of one
// company file: invoices of customers sharing items (one exempt, one in another currency, lines
// at 0, lines priced by lots), cash sales between them, a fourth tax letter and a cash sale
// outside the periods (refused), one shipment changed, one deleted and one whose customer was
// removed after the count, the invoice numbers running past 10,000,000 and into a number and an
// identifier other invoices hold, and enough shipments for several chunks of reads and writes.
TEST_F(ShipmentInvoicingTest, OneRunOverManyShipmentsWritesWhatRunsOfOneShipmentEachWrite)
{
    companyAccounts();
    db().exec(
        "UPDATE Customer SET COD = 1 WHERE CustomerID = 10002;"
        "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, Tax1ID) VALUES (10005, '1006', 'Toko Baru', 1);"
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000);"
        "INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (5, 9999995);"
        "INSERT INTO ARInv (ARInvoiceID, InvoiceNo) VALUES (2000, '10003'), (705, '99999')");
    constexpr int Shipments = 2100;
    {
        db::Transaction tx(db());
        const int customers[] = {10000, 10000, 10002, 10003, 10000, 10004, 10002, 10000, 10003, 10000, 10000};
        for (int id = 1; id <= Shipments; ++id) {
            std::vector<Line> lines;
            for (int k = 0; k <= id % 3; ++k)
                lines.push_back({10000 + (id + k) % 5, (id + k) % 7 == 0 ? 0.0 : 1 + (id * 3 + k) % 9,
                                 double(10 + (id + k) % 23), k % 2 ? "P" : "PN", 1 + (id + k) % 2});
            if (id == 4) lines = {{10003, 1, 10, "PQ"}, {10003, 1, 10, "RS"}};
            shipment(id, lines,
                     {.customer = id == 22 ? 10005 : customers[id % 11],
                      .shipping = double(id % 4 * 5),
                      .orderNo = nullptr,
                      .orderId = 0});
        }
        db().exec(
            "UPDATE Shipment SET GLPeriod = 13 WHERE ShipmentID = 13;"
            "UPDATE ShipDet SET QtyLot1 = 2 WHERE ItemID = 10000 AND ShipmentID % 4 = 0");
        tx.commit();
    }
    ASSERT_EQ(rows("SELECT CustomerID FROM Shipment WHERE ShipmentID = 13"), QStringList{"10002"});

    testing_support::TempDir dir;
    auto perShipment = testing_support::companyCopy(db(), dir.path() + QStringLiteral("/satu-per-satu.zdb"));
    if (!perShipment->isServer()) perShipment->exec("PRAGMA synchronous = OFF");  // thousands of runs, each a commit
    const auto countAndDisturb = [](db::Database& d) {
        std::vector<core::CountedDocument> counted = sales::ShipmentInvoicing(d).unposted();
        auto other = testing_support::openCompanyFile(d.path());
        other->exec(
            "UPDATE Shipment SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ShipmentID = 20;"
            "UPDATE Shipment SET DeletedAt = '2024-03-12 08:00:00' WHERE ShipmentID = 21;"
            "DELETE FROM Customer WHERE CustomerID = 10005");
        return counted;
    };
    const std::vector<core::CountedDocument> countedWhole = countAndDisturb(db());
    const std::vector<core::CountedDocument> countedEach = countAndDisturb(*perShipment);
    ASSERT_EQ(countedWhole.size(), size_t(Shipments));

    const sales::ShipmentInvoicing::Result whole = sales::ShipmentInvoicing(db()).postAll(countedWhole);
    sales::ShipmentInvoicing::Result each;
    sales::ShipmentInvoicing invoicing(*perShipment);
    for (const core::CountedDocument& d : countedEach) {
        const sales::ShipmentInvoicing::Result r = invoicing.postAll({d});
        each.posted += r.posted;
        each.skipped += r.skipped;
        each.refused.insert(each.refused.end(), r.refused.begin(), r.refused.end());
    }
    EXPECT_EQ(whole.posted, Shipments - 5);
    EXPECT_EQ(whole.skipped, 2);
    EXPECT_EQ(whole.posted, each.posted);
    EXPECT_EQ(whole.skipped, each.skipped);
    EXPECT_EQ(sales::ShipmentInvoicing::message(whole), sales::ShipmentInvoicing::message(each));
    EXPECT_EQ(sales::ShipmentInvoicing::message(whole),
              sales::ShipmentInvoicing::skipMessage() +
                  "\r\rPengiriman berikut tidak diposting karena memakai lebih dari 3 kode pajak: 'S-4'.\r\r"
                  "Pengiriman berikut tidak diposting karena periodenya di luar 1 sampai 12: 'S-13'.\r\r"
                  "Pengiriman berikut tidak diposting karena konsumennya tidak ditemukan: '22'.");

    for (const auto& [table, order] :
         {std::pair{"ARInv", "ARInvoiceID"}, std::pair{"ARInvDet", "ARInvoiceID, Seq"}, std::pair{"ARInvCtl", "rowid"},
          std::pair{"Shipment", "ShipmentID"}, std::pair{"JV", "JVID"}, std::pair{"JVDet", "JVID, Seq"},
          std::pair{"JVCtl", "rowid"}, std::pair{"IBalance", "rowid"}, std::pair{"IHist", "IHistID"},
          std::pair{"sqlite_sequence", "name"}}) {
        SCOPED_TRACE(table);
        const std::vector<std::string> a = testing_support::tableRows(db(), table, order);
        const std::vector<std::string> b = testing_support::tableRows(*perShipment, table, order);
        ASSERT_EQ(a.size(), b.size());
        const auto differs = std::mismatch(a.begin(), a.end(), b.begin());
        EXPECT_TRUE(differs.first == a.end()) << *differs.first << "\n" << *differs.second;
    }
    // The numbers ran past 10,000,000 and stepped past those taken, in both.
    EXPECT_EQ(rows("SELECT group_concat(ARInvoiceID || ':' || InvoiceNo, ' ') FROM (SELECT * FROM ARInv"
                   " WHERE ShipmentID IS NOT NULL ORDER BY ARInvoiceID LIMIT 9)"),
              QStringList{"5:9999995 6:9999996 7:9999997 8:9999998 9:9999999 10:10000000 11:10001 12:10002 13:10004"});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ARInv WHERE ARInvoiceID = 705"), QStringList{"1"});
}

TEST_F(ShipmentInvoicingTest, AShipmentAnotherUserChangedAfterTheCountIsSkippedWithOneMessage)
{
    for (int id = 1; id <= 3; ++id) shipment(id, {{10003, 1, 10}});
    TfrmShipmentsPost dialog(db());
    EXPECT_EQ(dialog.lblRecordCount->text(), "3 pengiriman akan diposting");
    auto other = testing_support::openCompanyFile(db().path());
    other->exec("UPDATE Shipment SET Description = 'diubah', UpdateNo = UpdateNo + 1 WHERE ShipmentID = 2");
    other->exec("UPDATE Shipment SET DeletedAt = '2024-03-12 08:00:00' WHERE ShipmentID = 3");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
    EXPECT_EQ(messageTexts(), QStringList{ui::postingEndMessage(1, sales::ShipmentInvoicing::skipMessage())});
    EXPECT_EQ(rows("SELECT ShipmentID FROM ARInv"), QStringList{"1"});
}

TEST_F(ShipmentInvoicingTest, AFailureOnTheThirdOfFiveLeavesEverythingAsItWas)
{
    db().exec(
        "INSERT INTO JVCtl (NextJVID, NextJVNumber) VALUES (20, 2000);"
        "INSERT INTO ARInvCtl (NextInvoiceID, NextInvoiceNo) VALUES (5, 3000);"
        "UPDATE Customer SET COD = 1 WHERE CustomerID = 10003");
    for (int id = 1; id <= 5; ++id)
        shipment(id, {{10001, 2, 10}, {10002, 1, 10}}, {.customer = id == 2 ? 10003 : 10000, .orderAmount = 20});
    testing_support::runScript(db(), 
        "CREATE TEMP TRIGGER failThird BEFORE INSERT ON ARInvDet WHEN NEW.ARInvoiceID = 6"
        " BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    TfrmShipmentsPost dialog(db());
    dialog.btnOK->click();
    EXPECT_EQ(dialog.ProgressBar1->value(), 0);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.lastText().contains("disk penuh")) << prompter.lastText().toStdString();
    EXPECT_EQ(posted(), "");
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Shipment WHERE UpdateNo <> 1 OR InvoiceNo IS NOT NULL"), QStringList{"0"});
    EXPECT_EQ(
        rows("SELECT (SELECT COUNT(*) FROM ARInv), (SELECT COUNT(*) FROM ARInvDet), (SELECT COUNT(*) FROM GLHist),"
             " (SELECT COUNT(*) FROM CBalance)"),
        QStringList{"0|0|0|2"});
    EXPECT_EQ(stock(), (QStringList{"10000|2|100|", "10001|2|5|"}));
    EXPECT_EQ(rows("SELECT NextJVID, NextJVNumber FROM JVCtl"), QStringList{"20|2000"});
    EXPECT_EQ(rows("SELECT NextInvoiceID, NextInvoiceNo FROM ARInvCtl"), QStringList{"5|3000"});
}

// Two programs invoice the same shipments at once, in small batches and opposite orders: every
// shipment becomes exactly one invoice, each with its own identifier and number.
TEST_F(ShipmentInvoicingTest, TwoProgramsInvoicingAtOnceNeverMakeTwoInvoicesOfAShipment)
{
    constexpr int count = 40;
    {
        db::Transaction tx(db());
        for (int id = 1; id <= count; ++id) shipment(id, {{10001, 1, 10}});
        tx.commit();
    }
    EXPECT_EQ(testing_support::postWithTwoPrograms(testing_support::testBinDir() + "/shipment_invoicer",
                                                   QString::fromStdString(db().path()), count),
              count);
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT ShipmentID), COUNT(DISTINCT InvoiceNo) FROM ARInv"),
              QStringList{QStringLiteral("%1|%1|%1").arg(count)});
    EXPECT_EQ(rows("SELECT COUNT(*) FROM Shipment WHERE Posted = 1 AND InvoiceNo IS NOT NULL"),
              QStringList{QString::number(count)});
    EXPECT_EQ(stock(), (QStringList{"10000|2|100|", QStringLiteral("10001|2|5|%1").arg(count)}));
}

TEST_F(ShipmentInvoicingTest, AnOpenShipmentEditorStopsTheBatch)
{
    shipment(1, {{10003, 1, 10}});
    auto* entry = new QWidget;
    ui::WindowRegistry::instance().add(entry, QStringLiteral("frmShipment"));
    entry->show();
    {
        TfrmShipmentsPost dialog(db());
        dialog.btnOK->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(posted(), "");
    }
    delete entry;
    TfrmShipmentsPost dialog(db());
    EXPECT_EQ(dialog.windowTitle(), "Buat Invoice");
    dialog.btnOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(posted(), "1");
}

// The shipment editor's follow-up invoices the new shipment; a failure reaches the editor.
TEST_F(ShipmentInvoicingTest, TheEditorsFollowUpInvoicesTheSavedShipment)
{
    sales::registerSalesWindows();
    ASSERT_TRUE(sales::shipmentFollowUp().createInvoice);
    shipment(1, {{10003, 1, 10}});
    shipment(2, {{10003, 1, 10}});
    sales::shipmentFollowUp().createInvoice(2, nullptr);
    EXPECT_EQ(posted(), "2");
    EXPECT_TRUE(prompter.messages.empty());
    testing_support::runScript(db(), "CREATE TEMP TRIGGER fail BEFORE INSERT ON ARInv BEGIN SELECT RAISE(ABORT, 'disk penuh'); END");
    EXPECT_THROW(sales::shipmentFollowUp().createInvoice(1, nullptr), std::exception);
    EXPECT_EQ(posted(), "2");
    sales::shipmentFollowUp() = {};
}

}  // namespace
