// Receipts of goods made against purchase orders on a real company file: the order picked in
// the receipt editor offers its open lines, saving and deleting keep the order's counts, the
// posting completes the order once every line is received, the order's lock rules then hold,
// and two users receiving against one order never take the same open quantity twice.

#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

#include "PurchasingFixture.h"
#include "core/ModalScript.h"
#include "core/OrderLink.h"
#include "core/Session.h"
#include "platform/ui/Messages.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/ReceiptOrderSearchForm.h"
#include "purchasing/ReceiptPosting.h"
#include "purchasing/ReceiptRules.h"
#include "support/TestSupport.h"

using namespace purchasing_test;

namespace {

class ReceiptOrderLinkTest : public PurchasingFixture {
protected:
    void SetUp() override
    {
        PurchasingFixture::SetUp();
        // Order 50 of Sinar (7) into Cabang: line 1 10 kg of Gula (G-1) at 12,000.00; line 2 5
        // packs of Tepung (T-3), marked complete by hand; line 3 6 packs of Tepung. Order 51 is
        // another vendor's, 52 is completed.
        db().exec(
            "INSERT INTO Warehse (WarehouseID, WarehouseName) VALUES (1, 'Pusat'), (2, 'Cabang');"
            "INSERT INTO VendItem (VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem,"
            " Suspended) VALUES (6, 'T-3', 'Tepung pak', 10050, 7, 10000, 3, 0);"
            "INSERT INTO POrder (OrderID, PurchaseOrderNo, VendorID, WarehouseID, FrtPaymentMethod, OrderStatus,"
            " NumberOfReceipts, UpdateNo) VALUES (50, '10050', 7, 2, 3, 2, 0, 1),"
            " (51, '10051', 10007, 1, 1, 2, 0, 1), (52, '10052', 7, 1, 1, 3, 0, 1);"
            "INSERT INTO POrdDet (OrderID, Seq, VItemID, QtyOrdered, QtyReceived, Completed, UnitCost) VALUES"
            " (50, 1, 2, 10, 0, 0, 120000000), (50, 2, 6, 5, 0, 1, 100000), (50, 3, 6, 6, NULL, 0, 100000),"
            " (51, 1, 5, 1, 0, 0, 20000), (52, 1, 2, 1, 0, 0, 10000)");
    }

    std::unique_ptr<TfrmInvReceipt> receiptOf(qint64 orderId, int freight = 3)
    {
        auto w = std::make_unique<TfrmInvReceipt>(db());
        w->openNew();
        db::Query& h = w->header();
        h.setValue("FrtPaymentMethod", freight);
        h.setValue("OrderID", orderId);
        return w;
    }
    static void setQty(TfrmInvReceipt& w, int row, double qty)
    {
        db::Query& l = *w.lines();
        l.moveTo(row);
        l.edit();
        l.setValue("QtyReceived", qty);
        l.post();
    }
    QStringList orderState(int orderId = 50)
    {
        const std::string id = std::to_string(orderId);
        return rows(("SELECT 'order', OrderStatus, NumberOfReceipts FROM POrder WHERE OrderID = " + id +
                     " UNION ALL SELECT CAST(Seq AS TEXT), QtyReceived, Completed FROM (SELECT Seq, QtyReceived, Completed"
                     " FROM POrdDet WHERE OrderID = " +
                     id + " ORDER BY Seq) AS lines")
                        .c_str());
    }
    void postAll()
    {
        purchasing::ReceiptPosting posting(db());
        posting.post(posting.unposted());
    }
};

TEST_F(ReceiptOrderLinkTest, TheOrderOffersItsOpenLinesWithItsVendorWarehouseAndNumber)
{
    auto w = receiptOf(50);
    db::Query& h = w->header();
    EXPECT_EQ(h.asInt("VendorID"), 7);
    EXPECT_EQ(h.asInt("WarehouseID"), 2);
    EXPECT_EQ(h.asString("PurchaseOrderNo"), "10050");
    EXPECT_EQ(w->editPO->text(), "10050");
    // The complete line is left out; each line keeps its order line's Seq and price.
    QStringList offered;
    db::Query& l = *w->lines();
    for (int row = 0; row < l.recordCount(); ++row) {
        l.moveTo(row);
        offered << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(l.asInt("Seq"))
                       .arg(l.asInt("VItemID"))
                       .arg(l.asDouble("QtyReceived"))
                       .arg(QString::fromStdString(l.asMoney("UnitCost").toString()))
                       .arg(l.asInt("OrderID"));
    }
    EXPECT_EQ(offered, (QStringList{"1|2|10|12000.0000|50", "3|6|6|10.0000|50"}));
    // A line added by hand follows the order's lines and belongs to no order line.
    l.append();
    l.setValue("VItemID", 2);
    l.setValue("QtyReceived", 1);
    l.post();
    EXPECT_EQ(l.asInt("Seq"), 4);
    EXPECT_TRUE(l.isNull("OrderID"));
}

TEST_F(ReceiptOrderLinkTest, OnlyAnOpenOrderOfTheReceiptsVendorIsTaken)
{
    const struct {
        qint64 order, vendor;
        const char* refusal;
    } cases[] = {
        {51, 7, "Order '10051' adalah order supplier lain (Karya D'Jaya)."},
        {52, 7,
         "Order '10052' tidak berstatus On Order (sudah komplit, dibatalkan atau masih work sheet) dan tidak bisa "
         "diterima."},
        {99, 0, "Order pembelian tidak ditemukan."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        try {
            purchasing::openPurchaseOrder(db(), c.order, c.vendor);
            ADD_FAILURE() << "taken";
        } catch (const ui::InputError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.refusal));
        }
    }
    // In the editor the refused order is not taken and the receipt stays as it was.
    auto w = std::make_unique<TfrmInvReceipt>(db());
    w->openNew();
    w->header().setValue("VendorID", 7);
    EXPECT_THROW(w->header().setValue("OrderID", 51), ui::InputError);
    EXPECT_TRUE(w->header().isNull("OrderID"));
    EXPECT_TRUE(w->lines()->isEmpty());
    // The picker offers only the vendor's orders on order; the typed number finds the order.
    testing_support::ModalScript script;
    script.then<TfrmPurchaseOrderSearch>("frmPurchaseOrderSearch", [](TfrmPurchaseOrderSearch& p) {
        EXPECT_EQ(p.documents.recordCount(), 1);
        EXPECT_EQ(p.editFind->text(), "1");
        p.btnOK->click();
    });
    auto chosen = purchasing::pickOpenPurchaseOrder(w->editPO, 7, 0, QChar('1'));
    EXPECT_TRUE(script.done());
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, 50);
}

// Order -> two partial receipts -> order completed with its lines marked complete; the lock
// rules of the order hold from the first receipt's save.
TEST_F(ReceiptOrderLinkTest, TwoPartialReceiptsCompleteTheOrderAtTheirPosting)
{
    auto first = receiptOf(50);
    setQty(*first, 0, 6);  // 4 of the 10 kg still to come
    ASSERT_TRUE(first->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|6|0", "2|0|1", "3|6|0"}));

    // The order editor now refuses what receipts fix.
    {
        TfrmPurchaseOrder order(db());
        ASSERT_TRUE(order.openRecord(50));
        db::Query& h = order.header();
        h.edit();
        EXPECT_THROW(h.setValue("OrderStatus", 4), ui::InputError);
        EXPECT_THROW(h.setValue("WarehouseID", 1), ui::InputError);
        EXPECT_THROW(order.lines()->append(), ui::InputError);
        h.cancel();
        EXPECT_FALSE(order.findChild<QTableView*>("DBGrid1")->isColumnHidden(TfrmPurchaseOrder::CompletedColumn));
    }

    postAll();
    // Line 3 is received in full; line 1 still waits for 4 kg.
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|6|0", "2|0|1", "3|6|1"}));

    auto second = receiptOf(50);
    ASSERT_EQ(second->lines()->recordCount(), 1);
    EXPECT_DOUBLE_EQ(second->lines()->asDouble("QtyReceived"), 4);
    ASSERT_TRUE(second->save()) << prompter.lastText().toStdString();
    EXPECT_EQ(orderState(), (QStringList{"order|2|2", "1|10|0", "2|0|1", "3|6|1"}));
    postAll();
    EXPECT_EQ(orderState(), (QStringList{"order|3|2", "1|10|1", "2|0|1", "3|6|1"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IReceipt WHERE OrderID = 50 AND PurchaseOrderNo = '10050'").toInt(), 2);
}

// Saving again, unlinking and deleting give the order back what the stored receipt held; a
// receipt may still be made without an order.
TEST_F(ReceiptOrderLinkTest, SavingAgainUnlinkingAndDeletingGiveTheOrderItsCountsBack)
{
    auto w = receiptOf(50);
    ASSERT_TRUE(w->save()) << prompter.lastText().toStdString();
    const qint64 id = w->header().asInt("ReceiptID");
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|10|0", "2|0|1", "3|6|0"}));
    setQty(*w, 0, 1);
    ASSERT_TRUE(w->save());
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|1|0", "2|0|1", "3|6|0"}));
    // More than the order holds is refused, and nothing of the save is written.
    setQty(*w, 0, 11);
    EXPECT_FALSE(w->save());
    EXPECT_EQ(prompter.lastText(),
              "Tidak bisa menyimpan penerimaan...\rJumlah 11 pada baris 1 melebihi sisa order '10050' (sisa 10).");
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|1|0", "2|0|1", "3|6|0"}));
    setQty(*w, 0, 1);

    w->header().edit();
    w->header().setValue("OrderID", QVariant());
    ASSERT_TRUE(w->save());
    EXPECT_EQ(orderState(), (QStringList{"order|2|0", "1|0|0", "2|0|1", "3|0|0"}));
    EXPECT_EQ(rows(("SELECT COUNT(*), COUNT(OrderID) FROM IRecDet WHERE ReceiptID = " + std::to_string(id)).c_str()),
              QStringList{"2|0"});

    auto again = receiptOf(50);
    ASSERT_TRUE(again->save());
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|10|0", "2|0|1", "3|6|0"}));
    purchasing::deleteReceipt(db(), again->header().asInt("ReceiptID"));
    EXPECT_EQ(orderState(), (QStringList{"order|2|0", "1|0|0", "2|0|1", "3|0|0"}));
    // Deleted once: a second delete (another user's list) gives nothing back again.
    purchasing::deleteReceipt(db(), again->header().asInt("ReceiptID"));
    EXPECT_EQ(orderState(), (QStringList{"order|2|0", "1|0|0", "2|0|1", "3|0|0"}));
}

TEST_F(ReceiptOrderLinkTest, TheVendorStaysWhileTheReceiptNamesTheOrderAndFeesAreKept)
{
    auto w = receiptOf(50);
    EXPECT_THROW(w->header().setValue("VendorID", 10007), ui::InputError);
    w->editVendorFeesByCost->setText("150");
    emit w->editVendorFeesByCost->textEdited("150");
    ASSERT_TRUE(w->save());
    EXPECT_EQ(scalar("SELECT VendorFeesByCost FROM IReceipt WHERE OrderID = 50").toLongLong(), 1500000);
}

// Two users each read the order's 10 open kg and save a receipt of them: the second save is
// refused whole and the order line holds the 10 kg once.
TEST_F(ReceiptOrderLinkTest, TwoUsersNeverTakeTheSameOpenQuantityTwice)
{
    auto other = testing_support::openCompanyFile(core::Session::current().currentDatabasePath.toStdString());
    EXPECT_EQ(purchasing::openPurchaseOrder(db(), 50, 7).lines.front().open, 10);
    EXPECT_EQ(purchasing::openPurchaseOrder(*other, 50, 7).lines.front().open, 10);

    // A new receipt's save, as the editor makes it: what the stored receipt held given back
    // (nothing yet), the receipt written, then the order's quantities taken.
    const auto save = [](db::Database& conn, int receipt) {
        db::Transaction tx(conn);
        core::OrderLink link(conn, core::receiptOrderLink());
        const int64_t previous = link.release(receipt);
        const std::string id = std::to_string(receipt);
        conn.exec("INSERT INTO IReceipt (ReceiptID, ReceiptNo, GLYear, GLPeriod, ReceiptDate, VendorID, WarehouseID,"
                  " OrderID, FrtPaymentMethod, Posted, UpdateNo) VALUES (" +
                  id + ", '" + id + "', 2024, 3, '2024-03-10', 7, 2, 50, 3, 0, 0);"
                       "INSERT INTO IRecDet (ReceiptID, Seq, OrderID, VItemID, QtyReceived, UnitCost) VALUES (" +
                  id + ", 1, 50, 2, 10, 120000000)");
        link.claim(receipt, previous);
        tx.commit();
    };
    save(db(), 70);
    EXPECT_THROW(save(*other, 71), ui::InputError);
    EXPECT_EQ(orderState(), (QStringList{"order|2|1", "1|10|0", "2|0|1", "3||0"}));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM IReceipt WHERE ReceiptID = 71").toInt(), 0);
}

}  // namespace
