// A whole production run on a real company file, as a new user makes it through the windows:
// the bill entered on the item editor's "Material" tab, opening stock posted at its costs, a
// production order, its receipt saved and posted, then the receipt's total, the production
// receipts report, the voucher and the usage by receipt agree on the run's cost.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ManufacturingFixture.h"
#include "inventory/AdjustmentPosting.h"
#include "inventory/ItemForm.h"
#include "inventory/StockValueReport.h"
#include "manufacturing/MaterialUsage.h"
#include "manufacturing/MfgOrderForm.h"
#include "manufacturing/MfgReceiptForm.h"
#include "manufacturing/ProductionReceiptPosting.h"
#include "manufacturing/ProductionReports.h"
#include "support/TestDoubles.h"

using namespace manufacturing_test;

namespace {

class ProductionRunTest : public ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        // Kue: a batch of 10, no bill yet; the Oven (50.00 an hour) has no account of its own, the
        // company has one for resources; the stock on account 1.
        db().exec(
            "DELETE FROM ItemMtl WHERE ItemID = 10004; DELETE FROM ItemRes WHERE ItemID = 10004;"
            "UPDATE Item SET QtyProducedPerBatch = 10 WHERE ItemID = 10004;"
            "UPDATE Resource SET GLAccountID = NULL WHERE ResourceID = 2;"
            "UPDATE Company SET DfltResourceGLAccntID = 4, DfltInventoryGLAccountID = 1");
        testing_support::addAccounts(db(), {1, 2, 4});
    }
    static void addLine(db::Dataset& lines, const char* key, const QVariant& id, const char* qtyField, double qty)
    {
        lines.append();
        lines.setValue(QString::fromLatin1(key), id);
        lines.setValue(QString::fromLatin1(qtyField), qty);
        lines.post();
    }
    // 300 Tepung at 1.0001 and 10 hours of Mixer at 33.3333 a batch of 300 Kue.
    void centFractionsBill()
    {
        db().exec(
            "UPDATE Item SET QtyProducedPerBatch = 300 WHERE ItemID = 10004;"
            "UPDATE Item SET WgtAvgCost = 10001 WHERE ItemID = 10000;"
            "INSERT INTO ItemMtl (ItemID, Seq, MaterialItemID, UtopianQty, WastePC) VALUES (10004, 1, 10000, 100, 0);"
            "INSERT INTO ItemRes (ItemID, Seq, ResourceID, Hours, Task) VALUES (10004, 1, 1, 10, 'Aduk');"
            "UPDATE Resource SET StandardCostHr = 333333, GLAccountID = 4 WHERE ResourceID = 1");
    }
    // A new receipt of one batch of Kue into warehouse 1, its materials from warehouse 2, shown.
    TfrmMfgReceipt* newReceiptOfOneBatch()
    {
        auto* receipt = new TfrmMfgReceipt(db());
        receipt->openNew();
        receipt->show();
        receipt->header().edit();
        receipt->header().setValue("ItemID", 10004);
        receipt->header().setValue("WarehouseID", 1);
        receipt->header().setValue("MtlWarehouseID", 2);
        receipt->header().setValue("QtyReceived", 1);
        return receipt;
    }
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }
    services::ScriptedPrompter prompter;
};

TEST_F(ProductionRunTest, TheBillOfTheMaterialTabIsProducedAndEveryCostAgrees)
{
    // 1. The bill on the item editor's "Material" tab: 4 Tepung and 1 Gula a batch, half an
    //    hour of Oven a batch.
    {
        auto* item = new TfrmItem(db());
        ASSERT_TRUE(item->openRecord(10004));
        item->show();
        addLine(item->materialLines(), "MaterialItemID", 10000, "UtopianQty", 4);
        addLine(item->materialLines(), "MaterialItemID", 10001, "UtopianQty", 1);
        addLine(item->resourceLines(), "ResourceID", 2, "Hours", 0.5);
        ASSERT_TRUE(item->save()) << prompter.lastText().toStdString();
    }

    // 2. Opening stock: 1000 Tepung at 2.50 and 1000 Gula at 1.00 in Cabang; the value report
    //    values it at those costs.
    db().exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, Posted, UpdateNo,"
        " IsBalance) VALUES (1, 2024, 2, '2024-02-29', 'Saldo Awal Persediaan', 2, 0, 0, 1);"
        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity, UnitCost) VALUES (1, 1, 10000, 1000, 25000),"
        " (1, 2, 10001, 1000, 10000)");
    {
        TfrmInvAdjustmentsPost dialog(db(), inventory::AdjustmentScope::OpeningStock);
        dialog.btnOK->click();
    }
    TrptStockValue value(db(), TrptStockValue::ByItem, false);
    value.setSelection({});
    EXPECT_EQ(texts(value.render(), "Total"), QStringList{"3,500.00"});

    // 3. An order of 100 Kue plans 10 batches of the bill.
    qint64 orderId = 0;
    {
        auto* order = new TfrmMfgOrder(db());
        order->openNew();
        order->show();
        order->header().edit();
        order->header().setValue("ItemID", 10004);
        order->header().setValue("QtyOrdered", 100);
        EXPECT_EQ(ManufacturingFixture::lines(order->materials(), {"MaterialItemID", "QtyOrdered"}),
                  QStringList({"10000|40", "10001|10"}));
        orderId = order->header().asInt("OrderID");
        ASSERT_TRUE(order->save()) << prompter.lastText().toStdString();
    }

    // 4. The receipt from the order: 10 batches, its whole cost 110.00 of materials and 5 hours
    //    of Oven (250.00).
    {
        auto* receipt = new TfrmMfgReceipt(db());
        receipt->openNew();
        receipt->show();
        receipt->header().edit();
        receipt->header().setValue("WarehouseID", 1);
        receipt->header().setValue("MtlWarehouseID", 2);
        receipt->takeOrder(orderId);
        EXPECT_DOUBLE_EQ(receipt->header().asDouble("QtyReceived"), 10);
        EXPECT_EQ(receipt->editTotalAmount->text(), "360.00");
        EXPECT_EQ(receipt->lblCostSplit->text(), "Material 110.00  Sumber Daya 250.00");
        ASSERT_TRUE(receipt->save()) << prompter.lastText().toStdString();
    }

    // 5. Posted: the stock, the product's cost, the voucher.
    manufacturing::ProductionReceiptPosting posting(db());
    EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    EXPECT_EQ(rows("SELECT ItemID, WarehouseID, QtyOnHand FROM IBalance ORDER BY 1, 2"),
              QStringList({"10000|2|960", "10001|2|990", "10004|1|100"}));
    EXPECT_EQ(rows("SELECT WgtAvgCost FROM Item WHERE ItemID = 10004"), QStringList{"36000"});
    EXPECT_EQ(rows("SELECT JVAmount FROM JV"), QStringList{"3600000"});
    EXPECT_EQ(rows("SELECT GLAccountID, GLAmount FROM JVDet ORDER BY Seq"),
              QStringList({"1|-1000000", "1|-100000", "4|-2500000", "1|3600000"}));
    EXPECT_EQ(rows("SELECT OrderStatus, NumberOfReceipts FROM MOrder"), QStringList{"3|1"});

    // 6. The production receipts report shows the same cost, materials and resources apart.
    TrptManufactureOrderStatus list(db(), {}, false);
    const report::Document listed = list.render();
    EXPECT_EQ(texts(listed, "MaterialAmount"), QStringList{"110.00"});
    EXPECT_EQ(texts(listed, "ResourceAmount"), QStringList{"250.00"});
    EXPECT_EQ(texts(listed, "TotalAmount"), QStringList{"360.00"});

    // 7. The usage by receipt: one line per material, each beside its bill line.
    const std::vector<manufacturing::UsageSection> usage = manufacturing::usageByReceipt(db(), {});
    ASSERT_EQ(usage.size(), 1u);
    QStringList materials;
    for (const manufacturing::MaterialUsageLine& m : usage[0].materials)
        materials << QStringList{m.itemNo, QString::number(m.standardQty), QString::number(m.actualQty),
                                 QString::number(m.subtotal.variance.raw())}
                         .join('|');
    EXPECT_EQ(materials, QStringList({"1001|40|40|0", "1002|10|10|0"}));
    EXPECT_EQ(usage[0].itemTotal.actual, db::Money::fromUnits(360));
}

// Costs with fractions of a cent: 300 Tepung at 1.0001 and 10 hours of Mixer at 33.3333. Each
// line costs its amount at cents, so the receipt's total, the voucher, the receipts report and
// the usage by receipt all say 633.36 (300.03 and 333.33), never 633.363.
TEST_F(ProductionRunTest, WhatTheReceiptTotalsIsWhatItsVoucherBooksAndTheReportsPrint)
{
    centFractionsBill();
    {
        TfrmMfgReceipt* receipt = newReceiptOfOneBatch();
        EXPECT_EQ(receipt->editTotalAmount->text(), "633.36");
        EXPECT_EQ(receipt->lblCostSplit->text(), "Material 300.03  Sumber Daya 333.33");
        ASSERT_TRUE(receipt->save()) << prompter.lastText().toStdString();
    }
    manufacturing::ProductionReceiptPosting posting(db());
    EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    EXPECT_EQ(rows("SELECT GLAccountID, GLAmount FROM JVDet ORDER BY Seq"),
              QStringList({"1|-3000300", "4|-3333300", "1|6333600"}));
    EXPECT_EQ(rows("SELECT TotalAmount FROM MReceipt"), QStringList{"6333600"});

    TrptManufactureOrderStatus list(db(), {}, false);
    const report::Document listed = list.render();
    EXPECT_EQ(texts(listed, "MaterialAmount"), QStringList{"300.03"});
    EXPECT_EQ(texts(listed, "ResourceAmount"), QStringList{"333.33"});
    EXPECT_EQ(texts(listed, "TotalAmount"), QStringList{"633.36"});
    const std::vector<manufacturing::UsageSection> usage = manufacturing::usageByReceipt(db(), {});
    ASSERT_EQ(usage.size(), 1u);
    EXPECT_EQ(usage[0].itemTotal.actual, db::Money::fromRaw(6333600));
    const std::vector<manufacturing::StoredUsage> stored = manufacturing::storedUsageByReceipt(db(), {});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].itemTotal, db::Money::fromRaw(6333600));
}

// The Mixer's hourly cost raised from 33.3333 to 40 after the receipt was saved at 633.36: the
// posting refuses it by name rather than book 700.03 under a receipt that shows 633.36, as it
// refuses a stored Total its lines do not come to. Opened and saved again, it shows 700.03 and
// posts that.
TEST_F(ProductionRunTest, AReceiptWhoseCostsMovedSinceItsSavePostsOnlyOnceSavedAgain)
{
    centFractionsBill();
    QVariant id;
    {
        TfrmMfgReceipt* receipt = newReceiptOfOneBatch();
        ASSERT_TRUE(receipt->save()) << prompter.lastText().toStdString();
        id = receipt->header().value("ReceiptID");
        receipt->close();
    }
    const QString refusal = QStringLiteral(
                                "Penerimaan produksi berikut tidak diposting karena biayanya berubah sejak disimpan; "
                                "buka dan simpan lagi: '") +
                            scalar("SELECT ReceiptNo FROM MReceipt").toString() + QStringLiteral("'.");
    manufacturing::ProductionReceiptPosting posting(db());
    const struct {
        const char* spoil;
    } spoils[] = {{"UPDATE MReceipt SET TotalAmount = 9999999"}, {"UPDATE Resource SET StandardCostHr = 400000"}};
    for (const auto& s : spoils) {
        SCOPED_TRACE(s.spoil);
        db().exec(s.spoil);
        const auto r = posting.post(posting.unposted());
        EXPECT_EQ(r.posted, 0);
        EXPECT_EQ(r.message(), refusal);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM JV"), QStringList{"0"});
        EXPECT_EQ(rows("SELECT COUNT(*) FROM IHist"), QStringList{"0"});
    }
    {
        auto* receipt = new TfrmMfgReceipt(db());
        ASSERT_TRUE(receipt->openRecord(id));
        receipt->show();
        EXPECT_EQ(receipt->editTotalAmount->text(), "700.03");
        ASSERT_TRUE(receipt->save()) << prompter.lastText().toStdString();
        receipt->close();
    }
    EXPECT_EQ(posting.post(posting.unposted()).posted, 1);
    EXPECT_EQ(rows("SELECT GLAccountID, GLAmount FROM JVDet ORDER BY Seq"),
              QStringList({"1|-3000300", "4|-4000000", "1|7000300"}));
    EXPECT_EQ(rows("SELECT TotalAmount FROM MReceipt"), QStringList{"7000300"});
}

}  // namespace
