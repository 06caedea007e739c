// The quantity-available projection and its report on a real company file: the stock to start
// from, what open sales and purchase lines do to it, the below-minimum marks and the
// below-minimum-only choice.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "manufacturing/ManufacturingFixture.h"
#include "manufacturing/QuantityAvailable.h"
#include "manufacturing/QuantityAvailableReport.h"
#include "platform/report/ReportTestSupport.h"

namespace {

using manufacturing::ItemAvailability;
using manufacturing::OpenOrderLine;
using manufacturing::QuantityAvailableSelection;

TEST(OpenQuantityTest, ALineCountsWhollyUntilItsOrderIsUnderwayThenOnlyWhatIsStillOpen)
{
    using K = OpenOrderLine::Kind;
    const struct {
        const char* name;
        OpenOrderLine line;
        double quantity;
    } cases[] = {
        {"sale, nothing shipped", {K::Sales, 5, 0, false, false, false, false}, -5},
        {"sale, completed but nothing shipped", {K::Sales, 5, 0, true, false, false, false}, -5},
        {"sale underway, back order allowed", {K::Sales, 5, 2, false, true, true, true}, -3},
        {"sale underway, customer refuses back orders", {K::Sales, 5, 2, false, true, true, false}, 0},
        {"sale underway, item not backorderable", {K::Sales, 5, 2, false, true, false, true}, 0},
        {"sale underway, completed", {K::Sales, 5, 2, true, true, true, true}, 0},
        {"sale underway, shipped more than ordered", {K::Sales, 5, 7, false, true, true, true}, 0},
        {"purchase, nothing received", {K::Purchase, 24, 12, false, false, false, false}, 24},
        {"purchase underway", {K::Purchase, 24, 12, false, true, false, false}, 12},
        {"purchase underway, completed", {K::Purchase, 24, 12, true, true, false, false}, 0},
        {"purchase underway, received more", {K::Purchase, 24, 30, false, true, false, false}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(manufacturing::openQuantity(c.line), c.quantity);
    }
}

class QuantityAvailableTest : public manufacturing_test::ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        // Tepung: 10 + 4 on hand, 3 shipped not yet taken off. Gula: no balance, an open sale of
        // 5 twice on one order. Roti: minimum 10 from 12, a sale of 5 then a purchase of 2 x 10.
        // Kue: a purchase of 2 x 12. Donat (backorderable): order 3 has a posted shipment.
        db().exec(
            "UPDATE Item SET MinimumQty = 10 WHERE ItemID = 10002;"
            "UPDATE Item SET Backorderable = 1 WHERE ItemID = 10005;"
            "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd) VALUES"
            " (10000, 1, 10, 3), (10000, 2, 4, NULL), (10002, 1, 12, 0);"
            "INSERT INTO Customer (CustomerID, CustomerNo, CustomerName, AllowBackorders) VALUES"
            " (1, 'C-1', 'Toko Satu', 1), (2, 'C-2', 'Toko Dua', 0);"
            "INSERT INTO Vendor (VendorID, VendorNo, VendorName) VALUES (1, 'V-1', 'Sinar Jaya');"
            "INSERT INTO VendItem (VItemID, VItemNo, VendorID, ItemID, QtyPerVItem) VALUES"
            " (1, 'R-10', 1, 10002, 10), (2, 'K-12', 1, 10004, 12);"
            "INSERT INTO SOrder (OrderID, OrderNo, RequestedShipDate, CustomerID, OrderStatus, DeletedAt) VALUES"
            " (1, 'SO-1', '2024-05-03', 2, 2, NULL), (2, 'SO-2', '2024-05-01', 1, 2, NULL),"
            " (3, 'SO-3', '2024-05-02', 1, 2, NULL), (4, 'SO-4', '2024-05-02', 1, 1, NULL),"
            " (5, 'SO-5', '2024-05-02', 1, 2, '2024-04-30 10:00:00');"
            "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed) VALUES"
            " (1, 1, 10001, 5, 0, 0), (1, 2, 10001, 5, 0, 0), (2, 1, 10002, 5, 0, 0),"
            " (3, 1, 10005, 8, 3, 0), (3, 2, 10005, 4, 0, 1), (4, 1, 10002, 50, 0, 0), (5, 1, 10002, 50, 0, 0);"
            "INSERT INTO Shipment (ShipmentID, OrderID, Posted) VALUES (1, 3, 1), (2, 1, 0);"
            "INSERT INTO ShipDet (ShipmentID, Seq, OrderID, ItemID, QtyShipped) VALUES (1, 1, 3, 10005, 3);"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, RequestedReceiptDate, VendorID, OrderStatus) VALUES"
            " (1, 'PO-1', '2024-05-10', 1, 2), (2, 'PO-2', '2024-05-11', 1, 2), (3, 'PO-3', '2024-05-11', 1, 3);"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, QtyReceived, Completed) VALUES"
            " (1, 1, 1, 2, 0, 0), (2, 1, 2, 2, 0, 0), (3, 1, 2, 9, 0, 0);");
    }

    // "1003 12 min 10 ***": number, start, minimum and mark; then per line "SO-2 -5 7 ***".
    static QStringList summary(const std::vector<ItemAvailability>& items)
    {
        QStringList out;
        for (const ItemAvailability& i : items) {
            out << QStringLiteral("%1 %2 min %3%4")
                       .arg(i.itemNo)
                       .arg(i.startBalance)
                       .arg(i.minimumQty)
                       .arg(i.startsBelowMinimum() ? " ***" : "");
            for (const auto& l : i.lines)
                out << QStringLiteral("  %1 %2 %3 %4%5")
                           .arg(l.orderNo, l.name)
                           .arg(l.quantity)
                           .arg(l.balance)
                           .arg(l.belowMinimum ? " ***" : "");
        }
        return out;
    }
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }
};

TEST_F(QuantityAvailableTest, EachStockItemStartsFromWhatIsAvailableAndFollowsItsOpenLinesByDate)
{
    const QStringList expected{
        "1001 11 min 0",              // 10 + 4 - 3
        "1002 0 min 0",               // no balance row
        "  SO-1 Toko Dua -5 -5 ***",  // shipment not posted: the whole line, twice
        "  SO-1 Toko Dua -5 -10 ***",
        "1003 12 min 10",
        "  SO-2 Toko Satu -5 7 ***",
        "  PO-1 Sinar Jaya 20 27",  // 2 vendor units of 10
        "1005 0 min 0",
        "  PO-2 Sinar Jaya 24 24",  // completed order PO-3 left out
        "1006 0 min 0",
        "  SO-3 Toko Satu -5 -5 ***",  // underway: 8 - 3; the completed line prints nothing
    };
    EXPECT_EQ(summary(manufacturing::projectQuantityAvailable(db(), {})), expected);
}

TEST_F(QuantityAvailableTest, BelowMinimumOnlyKeepsTheItemsThatDipAndTheSelectionNarrowsTheItems)
{
    db().exec("UPDATE Item SET MinimumQty = 1 WHERE ItemID = 10004");
    QuantityAvailableSelection below;
    below.belowMinOnly = true;
    QStringList numbers;
    for (const ItemAvailability& i : manufacturing::projectQuantityAvailable(db(), below)) numbers << i.itemNo;
    // Gula and Donat go below their minimum of 0 with their sales, Roti dips to 7, Kue
    // (minimum 1) starts below it; Tepung never dips.
    EXPECT_EQ(numbers, (QStringList{"1002", "1003", "1005", "1006"}));

    QuantityAvailableSelection roti;
    roti.itemTypeId = 1;
    roti.typeName = "Barang Dagang";
    roti.itemId = 10002;
    roti.itemText = "Roti";
    roti.belowMinOnly = true;
    ASSERT_EQ(manufacturing::projectQuantityAvailable(db(), roti).size(), 1u);
    EXPECT_EQ(roti.label("Dibawah stok min"), "Tipe: Barang Dagang     Item: Roti     Dibawah stok min");
    roti.itemTypeId = 0;
    EXPECT_EQ(roti.label("Below Minimum"), "Item: Roti     Below Minimum");
    roti.itemTypeId = 2;
    EXPECT_TRUE(manufacturing::projectQuantityAvailable(db(), roti).empty());
}

TEST_F(QuantityAvailableTest, TheReportGroupsByTypeAndItemAndMarksThePointsBelowTheMinimum)
{
    // Tepung starts below its minimum; Kue never dips.
    db().exec(
        "UPDATE Item SET MinimumQty = 15 WHERE ItemID = 10000;"
        "DELETE FROM SOrdDet WHERE ItemID IN (10001, 10005)");
    QuantityAvailableSelection selection;
    selection.belowMinOnly = true;
    const report::Document doc = TrptQuantityAvailable(db(), selection, "Dibawah stok min", false).render();
    EXPECT_EQ(texts(doc, "title"), QStringList{"Stok Item"});
    EXPECT_EQ(texts(doc, "lblSelection"), QStringList{"Dibawah stok min"});
    EXPECT_EQ(texts(doc, "TypeName"), QStringList{"Barang Dagang"});
    EXPECT_EQ(texts(doc, "ItemNo"), (QStringList{"1001", "1003"}));
    EXPECT_EQ(texts(doc, "MinimumQty"), (QStringList{"15", "10"}));
    EXPECT_EQ(texts(doc, "StartBalance"), (QStringList{"11", "12"}));
    EXPECT_EQ(texts(doc, "StartMark"), (QStringList{"***", ""}));
    EXPECT_EQ(texts(doc, "OrderNo"), (QStringList{"SO-2", "PO-1"}));
    EXPECT_EQ(texts(doc, "RequestedDate"), (QStringList{"01 Mei 24", "10 Mei 24"}));
    EXPECT_EQ(texts(doc, "Qty"), (QStringList{"-5", "20"}));
    EXPECT_EQ(texts(doc, "Balance"), (QStringList{"7", "27"}));
    EXPECT_EQ(texts(doc, "Mark"), (QStringList{"***", ""}));
    EXPECT_EQ(texts(doc, "Name"), (QStringList{"Toko Satu", "Sinar Jaya"}));
}

// Stock plus what is still open: a receipt saved but not posted has moved no stock, so the
// order line still counts it; once posted, the stock holds it and the line only the rest.
TEST_F(QuantityAvailableTest, OpenQuantitiesAreWhatThePostedReceiptsAndShipmentsHaveNotMoved)
{
    db().exec(
        "UPDATE POrdDet SET QtyReceived = 1.5 WHERE OrderID = 1;"
        "INSERT INTO IReceipt (ReceiptID, ReceiptNo, OrderID, VendorID, WarehouseID, Posted) VALUES"
        " (1, '1001', 1, 1, 1, 1), (2, '1002', 1, 1, 1, 0);"
        "INSERT INTO IRecDet (ReceiptID, Seq, OrderID, VItemID, QtyReceived) VALUES (1, 1, 1, 1, 0.5), (2, 1, 1, 1, 1)");
    QuantityAvailableSelection roti;
    roti.itemId = 10002;
    const std::vector<ItemAvailability> items = manufacturing::projectQuantityAvailable(db(), roti);
    // 12 on hand, the sale of 5, then 2 ordered less the 0.5 posted, in units of 10.
    EXPECT_EQ(summary(items), (QStringList{"1003 12 min 10", "  SO-2 Toko Satu -5 7 ***", "  PO-1 Sinar Jaya 15 22"}));
}

}  // namespace

// The report projects its items as its pages need them: the first page shows while the rest
// are still to be read, and the whole run is the same report, each item in its place.
TEST_F(QuantityAvailableTest, TheFirstPageShowsBeforeTheLaterItemsAreProjected)
{
    if (testing_support::onServer()) GTEST_SKIP() << "counts the file engine's own reads";
    db().exec(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)\n"
        "INSERT INTO Item (ItemID, ItemNo, ItemDescription, ItemTypeID, SalesGLAccountID, MinimumQty)"
        " SELECT 20000 + i, printf('Z%03d', i), 'Barang ' || i, 1, 0, 1 FROM n;"
        "INSERT INTO SOrder (OrderID, OrderNo, RequestedShipDate, CustomerID, OrderStatus) VALUES"
        " (6, 'SO-6', '2024-06-01', 1, 2);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)\n"
        "INSERT INTO SOrdDet (OrderID, Seq, ItemID, QtyOrdered, QtyShipped, Completed)"
        " SELECT 6, i, 20000 + i, i, 0, 0 FROM n");
    const report::Document whole = TrptQuantityAvailable(db(), {}, "Dibawah stok min", false).render();
    ASSERT_GT(whole.pageCount(), 3);
    const QStringList items = texts(whole, "ItemNo");
    ASSERT_EQ(items.size(), 155);
    EXPECT_EQ(items.mid(4, 2), (QStringList{"1006", "Z001"}));
    EXPECT_EQ(items.back(), "Z150");
    EXPECT_EQ(texts(whole, "Balance").back(), "-150");

    TrptQuantityAvailable report(db(), {}, "Dibawah stok min", false);
    const std::unique_ptr<report::PageLayout> layout = report.layOut();
    ASSERT_NE(layout->page(0), nullptr);
    auto readOpen = [&] {
        for (sqlite3_stmt* st = sqlite3_next_stmt(db().handle(), nullptr); st; st = sqlite3_next_stmt(db().handle(), st))
            if (sqlite3_stmt_busy(st)) return true;
        return false;
    };
    EXPECT_TRUE(readOpen());
    report_test::expectSameDocument(layout->document(), whole);
    EXPECT_FALSE(readOpen());
}
