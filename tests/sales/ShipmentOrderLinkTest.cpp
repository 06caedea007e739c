// Shipments made against sales orders on a real company file: the order picked in the
// shipment editor offers what is still to ship, saving keeps the order's shipments and
// shipped quantities (so its guards, back orders and picking slip follow), the order completes
// when its goods have moved (its shipments invoiced) and nothing is left to ship, and deleting
// an unposted shipment, or the invoice of an invoiced one, gives the order back.

#include <QLineEdit>

#include <gtest/gtest.h>

#include "SalesFixture.h"
#include "platform/ui/Messages.h"
#include "receivables/InvoiceDeletion.h"
#include "sales/OrderLines.h"
#include "sales/SalesOrderDocuments.h"
#include "sales/SalesOrderForm.h"
#include "sales/ShipmentForm.h"
#include "sales/ShipmentInvoicing.h"
#include "support/TestSupport.h"

using namespace sales_test;

namespace {

class ShipmentOrderLinkTest : public SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        db().exec("UPDATE Company SET DefaultPeriodPP = 0, DefaultPeriodYYYY = 0, AutoCreateInvoice = 0");
        // Order 60 of Toko Makmur (10000, takes backorders): 10 of Gula at 3,500.00 and 100 kg of
        // Tepung; both items may be backordered. Order 61 is Toko Jaya's.
        db().exec(
            "INSERT INTO ARInvCtl (NextShipmentID, NextShipmentNo) VALUES (40, 7);"
            "UPDATE Customer SET AllowBackorders = 1 WHERE CustomerID = 10000;"
            "UPDATE Item SET Backorderable = 1 WHERE ItemID IN (10000, 10001);"
            "INSERT INTO SOrder (OrderID, OrderNo, CustomerID, ShiptoID, OrderStatus, NumberOfShipments, UpdateNo)"
            " VALUES (60, '0060', 10000, 1, 2, 0, 1), (61, '0061', 10002, NULL, 2, 0, 1);"
            "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed, UnitPrice, TaxCodes)"
            " VALUES (60, 1, 10001, 10, NULL, 0, 35000000, 'P'), (60, 2, 10000, 100, NULL, 0, 100000000, 'P'),"
            " (61, 1, 10001, 1, NULL, 0, 35000000, NULL)");
        sales::shipmentFollowUp() = {[](qint64) {}, [](qint64, QWidget*) {}};
    }
    void TearDown() override
    {
        sales::shipmentFollowUp() = {};
        SalesFixture::TearDown();
    }

    QStringList rows(const char* sql) { return testing_support::rowsAsText(db(), {sql}); }
    // The saved shipments made invoices: their goods move.
    void invoiceShipments()
    {
        sales::ShipmentInvoicing invoicing(db());
        const sales::ShipmentInvoicing::Result r = invoicing.postAll(invoicing.unposted());
        EXPECT_EQ(sales::ShipmentInvoicing::message(r), "");
    }

    std::unique_ptr<TfrmShipment> shipmentOf(qint64 orderId)
    {
        auto w = std::make_unique<TfrmShipment>(db());
        w->openNew();
        db::Query& h = w->header();
        h.setValue("CustomerID", 10000);
        h.setValue("CarrierID", 1);
        h.setValue("OrderID", orderId);
        return w;
    }
    static QStringList offered(TfrmShipment& w)
    {
        QStringList out;
        db::Query& l = *w.lines();
        for (int row = 0; row < l.recordCount(); ++row) {
            l.moveTo(row);
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(l.asInt("Seq"))
                       .arg(l.asInt("ItemID"))
                       .arg(l.asDouble("QtyShipped"))
                       .arg(QString::fromStdString(l.asMoney("UnitPrice").toString()));
        }
        return out;
    }
    static void setQty(TfrmShipment& w, int row, double qty)
    {
        db::Query& l = *w.lines();
        l.moveTo(row);
        l.edit();
        l.setValue("QtyShipped", qty);
        l.post();
    }
    QStringList orderState()
    {
        return rows(
            "SELECT 'order', OrderStatus, NumberOfShipments FROM SOrder WHERE OrderID = 60"
            " UNION ALL SELECT CAST(Seq AS TEXT), QtyShipped, Completed"
            " FROM (SELECT Seq, QtyShipped, Completed FROM SOrdDet WHERE OrderID = 60 ORDER BY Seq) AS lines");
    }
    // What the picking slip asks to pick of order 60's line `seq`.
    double toPick(int seq)
    {
        const QStringList r = rows(
            ("SELECT O.OrderStatus, O.NumberOfShipments, C.AllowBackorders, D.QtyOrdered, COALESCE(D.QtyShipped, 0),"
             " D.Completed, I.Backorderable FROM SOrdDet D JOIN SOrder O ON O.OrderID = D.OrderID JOIN Customer C ON"
             " C.CustomerID = O.CustomerID JOIN Item I ON I.ItemID = D.ItemID WHERE D.OrderID = 60 AND D.Seq = " +
             std::to_string(seq))
                .c_str());
        const QStringList v = r.front().split('|');
        return sales::qtyToPick({v[0].toInt(), v[1].toInt(), v[2] == "1"}, v[3].toDouble(), v[4].toDouble(),
                                v[5] == "1", v[6] == "1");
    }
};

// Order -> shipment with a back order -> second shipment -> order complete, its guards active.
TEST_F(ShipmentOrderLinkTest, ABackOrderShipsSecondAndTheOrderCompletes)
{
    auto first = shipmentOf(60);
    EXPECT_EQ(first->editSOrderNo->text(), "0060");
    EXPECT_EQ(first->header().asInt("ShiptoID"), 1);
    EXPECT_EQ(offered(*first), (QStringList{"1|10001|10|3500.0000", "2|10000|100|10000.0000"}));
    setQty(*first, 0, 6);
    ASSERT_TRUE(first->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|6|0", "2|100|0"}));
    EXPECT_DOUBLE_EQ(toPick(1), 4);  // the picking slip asks for the back order only
    EXPECT_DOUBLE_EQ(toPick(2), 0);
    EXPECT_FALSE(sales::hasPostedShipment(db(), 60));
    // Invoiced: the Tepung line is shipped in full, the Gula line waits for its back order.
    invoiceShipments();
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|6|0", "2|100|1"}));
    const sales::BackorderTerms terms{1, 2, true, sales::hasPostedShipment(db(), 60)};
    EXPECT_EQ(sales::qtyOnBackorder(terms, 10, 6, false, true), std::optional<double>(4));

    // The order's guards now hold.
    {
        TfrmSalesOrder order(db());
        ASSERT_TRUE(order.openRecord(60));
        db::Query& h = order.header();
        h.edit();
        EXPECT_THROW(h.setValue("OrderNo", "0099"), ui::InputError);
        EXPECT_THROW(order.lines()->append(), ui::InputError);
        h.cancel();
    }

    auto second = shipmentOf(60);
    EXPECT_EQ(offered(*second), QStringList{"1|10001|4|3500.0000"});
    ASSERT_TRUE(second->save()) << prompter.lastText().toStdString();
    // Saved, nothing is left to ship, but the goods have not moved: still on order.
    EXPECT_EQ(orderState(), (QStringList{"order|2|2", "1|10|0", "2|100|1"}));
    EXPECT_DOUBLE_EQ(toPick(1), 0);
    invoiceShipments();
    EXPECT_EQ(orderState(), (QStringList{"order|3|2", "1|10|1", "2|100|1"}));

    // A completed order is no longer offered.
    auto third = std::make_unique<TfrmShipment>(db());
    third->openNew();
    third->header().setValue("CustomerID", 10000);
    EXPECT_THROW(third->header().setValue("OrderID", 60), ui::InputError);
}

// Without back orders the first shipment settles the order once invoiced; deleting an unposted
// shipment gives the order its counts back; deleting the invoice of an invoiced one opens the
// order again, an invoiced shipment keeps its counts.
TEST_F(ShipmentOrderLinkTest, DeletingAnUnpostedShipmentGivesTheOrderBack)
{
    db().exec("UPDATE Customer SET AllowBackorders = 0 WHERE CustomerID = 10000");
    auto first = shipmentOf(60);
    setQty(*first, 0, 6);
    ASSERT_TRUE(first->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|6|0", "2|100|0"}));

    sales::deleteShipment(db(), 40);
    EXPECT_EQ(orderState(), (QStringList{"order|2|0", "1|0|0", "2|0|0"}));
    EXPECT_EQ(rows("SELECT DeletedAt IS NOT NULL FROM Shipment WHERE ShipmentID = 40"), QStringList{"1"});

    auto again = shipmentOf(60);
    ASSERT_TRUE(again->save()) << prompter.lastText().toStdString();
    invoiceShipments();
    EXPECT_EQ(orderState(), (QStringList{"order|3|1", "1|10|1", "2|100|1"}));
    const qint64 invoice = rows("SELECT ARInvoiceID FROM ARInv WHERE ShipmentID = 41").value(0).toLongLong();
    receivables::deleteInvoice(db(), invoice, QStringLiteral("F"));
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|10|0", "2|100|0"}));
    EXPECT_EQ(rows("SELECT Posted, InvoiceNo IS NULL FROM Shipment WHERE ShipmentID = 41"), QStringList{"0|1"});
    invoiceShipments();
    sales::deleteShipment(db(), 41);
    EXPECT_EQ(orderState(), (QStringList{"order|3|1", "1|10|1", "2|100|1"}));
}

TEST_F(ShipmentOrderLinkTest, OnlyAnOpenOrderOfTheCustomerIsTakenAndTheCustomerStays)
{
    auto w = std::make_unique<TfrmShipment>(db());
    w->openNew();
    w->header().setValue("CustomerID", 10000);
    try {
        w->header().setValue("OrderID", 61);
        ADD_FAILURE() << "taken";
    } catch (const ui::InputError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), "Order '0061' adalah order konsumen lain (Toko Jaya).");
    }
    EXPECT_TRUE(w->header().isNull("OrderID"));
    w->header().setValue("OrderID", 60);
    EXPECT_THROW(w->header().setValue("CustomerID", 10002), ui::InputError);
    EXPECT_EQ(w->header().asInt("CustomerID"), 10000);
    // Another item on a line ends its tie to the order line; a shipment without an order stays
    // possible.
    db::Query& l = *w->lines();
    l.first();
    l.edit();
    l.setValue("ItemID", 10000);
    l.post();
    EXPECT_TRUE(l.isNull("OrderID"));
    w->header().setValue("OrderID", QVariant());
    w->header().setValue("CarrierID", 1);
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(orderState(), (QStringList{"order|2|0", "1||0", "2||0"}));
}

}  // namespace
