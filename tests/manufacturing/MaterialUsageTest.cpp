// The material and resource usage reports on a real company file: the standard side from the
// bill at today's costs, the actual side from the receipts' stored lines, their pairing, the
// variance and totals, a section per item over several receipts, and a receipt of no batches.

#include <gtest/gtest.h>

#include "manufacturing/ManufacturingFixture.h"
#include "manufacturing/MaterialUsageReports.h"
#include "manufacturing/ProductionReports.h"

namespace {

using manufacturing::ProductionReceiptSelection;

class MaterialUsageTest : public manufacturing_test::ManufacturingFixture {
protected:
    void SetUp() override
    {
        ManufacturingFixture::SetUp();
        // Kue's bill: 20 % Tepung at 2.50 and 10 % Gula at 3.00; 3 hours of Mixer (25.00 an
        // hour) and 1 of Oven (50.00) a batch. Receipt 1 made 150 in 3 batches and used 30
        // Tepung at 0.55 a unit of product, 9 Mixer hours and a little Gula beside the formula;
        // receipt 2 made nothing, receipt 3 made 50 in one batch, receipt 4 is deleted.
        db().exec(
            "UPDATE ItemMtl SET UtopianQty = 20 WHERE ItemID = 10004 AND Seq = 1;"
            "UPDATE Item SET WgtAvgCost = 25000 WHERE ItemID = 10000;"
            "UPDATE Item SET WgtAvgCost = 30000 WHERE ItemID = 10001;"
            "INSERT INTO MReceipt (ReceiptID, ReceiptNo, ReceiptDate, MfgOrderNo, ItemID, QtyReceived, QtyMixing,"
            " DeletedAt) VALUES"
            " (1, 'P-1', '2024-05-02', 'MO-7', 10004, 3, 150, NULL), (2, 'P-2', '2024-05-03', NULL, 10004, 0, 0, NULL),"
            " (3, 'P-3', '2024-05-05', NULL, 10004, 1, 50, NULL), (4, 'P-4', '2024-05-04', NULL, 10004, 1, 50,"
            " '2024-05-06 08:00:00');"
            "INSERT INTO MRecMtl (ReceiptID, Seq, MaterialItemID, QtyFormula, UnitFormulaPrice, QtyUsed, UnitPrice,"
            " UnitCost) VALUES (1, 1, 10000, 20, 5500, 30, 825000, 27500), (3, 1, 10000, 20, 5000, 10, 250000, 25000),"
            " (4, 1, 10000, 20, 5000, 99, 250000, 25000);"
            "INSERT INTO MRecMtl2 (ReceiptID, Seq, MaterialItemID, QtyFormula, UnitFormulaPrice, QtyUsed, UnitPrice,"
            " UnitCost) VALUES (1, 1, 10001, 0, 0, 2, 60000, 30000);"
            "INSERT INTO MRecRes (ReceiptID, Seq, ResourceID, HoursUsed, Task) VALUES (1, 1, 1, 9, 'Mixing'),"
            " (3, 1, 1, 3, 'Mixing')");
    }
    static QStringList texts(const report::Document& doc, const char* item)
    {
        QStringList out;
        for (const report::Page& page : doc.pages) out << page.texts(QString::fromLatin1(item));
        return out;
    }
    static ProductionReceiptSelection upTo(const QDate& to)
    {
        ProductionReceiptSelection s;
        s.dateTo = to;
        s.dateToText = to.toString("dd/MM/yy");
        return s;
    }
};

TEST_F(MaterialUsageTest, EachReceiptSetsItsUsageAgainstTheBillAtTodaysCosts)
{
    ProductionReceiptSelection first;
    first.dateFrom = first.dateTo = QDate(2024, 5, 2);
    first.dateFromText = first.dateToText = "02 Mei 24";
    const report::Document doc = TrptMtlResUsageByReceipt(db(), first, false).render();
    EXPECT_EQ(texts(doc, "title"), QStringList{"Penerimaan Produksi Rinci"});
    EXPECT_EQ(texts(doc, "lblDateSelection"), QStringList{"02 Mei 24 s/d 02 Mei 24"});
    EXPECT_EQ(texts(doc, "ReceiptNo"), QStringList{"P-1"});
    EXPECT_EQ(texts(doc, "MfgOrderNo"), QStringList{"MO-7"});
    EXPECT_EQ(texts(doc, "Batches"), QStringList{"3.00"});

    // Tepung: 20 % of 2.50 a unit; 30 and 75.00 standard, 30 and 82.50 used. Gula's formula
    // line stands in the bill only: its standard counts, its actual side is empty. The receipt's
    // further Gula (2 at 3.00), which no bill line calls for, is actual only.
    EXPECT_EQ(texts(doc, "MtlItemNo"), (QStringList{"1001", "1002", "1002"}));
    EXPECT_EQ(texts(doc, "UnitCost"), (QStringList{"0.50", "0.30", ""}));
    EXPECT_EQ(texts(doc, "StdQty"), (QStringList{"30.00", "15.00", ""}));
    EXPECT_EQ(texts(doc, "StdSubtotal"), (QStringList{"75.00", "45.00", ""}));
    EXPECT_EQ(texts(doc, "ActQty"), (QStringList{"30.00", "", "2.00"}));
    EXPECT_EQ(texts(doc, "ActSubtotal"), (QStringList{"82.50", "", "6.00"}));
    EXPECT_EQ(texts(doc, "VarSubtotal"), (QStringList{"(7.50)", "45.00", "(6.00)"}));
    EXPECT_EQ(texts(doc, "MtlStd"), QStringList{"120.00"});
    EXPECT_EQ(texts(doc, "MtlVar"), QStringList{"31.50"});

    // Hours are per batch: Mixer 3 x 3 batches at 25.00, as used; Oven's 3 hours not used.
    EXPECT_EQ(texts(doc, "ResourceName"), (QStringList{"Mixer", "Oven"}));
    EXPECT_EQ(texts(doc, "StdHours"), (QStringList{"9.00", "3.00"}));
    EXPECT_EQ(texts(doc, "StdCost"), (QStringList{"225.00", "150.00"}));
    EXPECT_EQ(texts(doc, "ActHours"), (QStringList{"9.00", ""}));
    EXPECT_EQ(texts(doc, "ActCost"), (QStringList{"225.00", ""}));
    EXPECT_EQ(texts(doc, "VarCost"), (QStringList{"0.00", "150.00"}));
    EXPECT_EQ(texts(doc, "ItemStd"), QStringList{"495.00"});
    EXPECT_EQ(texts(doc, "ItemAct"), QStringList{"313.50"});
    EXPECT_EQ(texts(doc, "UnitStd"), QStringList{"3.30"});
    EXPECT_EQ(texts(doc, "UnitAct"), QStringList{"2.09"});
    EXPECT_EQ(texts(doc, "totItemVar"), QStringList{"181.50"});
}

TEST_F(MaterialUsageTest, AReceiptOfNoBatchesHasNoStandardHoursAndNothingPerUnit)
{
    ProductionReceiptSelection second;
    second.dateFrom = QDate(2024, 5, 3);
    second.dateFromText = "03 Mei 24";
    second.dateTo = QDate(2024, 5, 3);
    const report::Document doc = TrptMtlResUsageByReceipt(db(), second, false).render();
    EXPECT_EQ(texts(doc, "ReceiptNo"), QStringList{"P-2"});
    EXPECT_EQ(texts(doc, "StdHoursPerBatch"), (QStringList{"3.00", "1.00"}));
    EXPECT_EQ(texts(doc, "StdHours"), (QStringList{"", ""}));
    EXPECT_EQ(texts(doc, "StdCost"), (QStringList{"", ""}));
    EXPECT_EQ(texts(doc, "StdSubtotal"), (QStringList{"0.00", "0.00"}));
    EXPECT_EQ(texts(doc, "UnitStd"), QStringList{""});
}

TEST_F(MaterialUsageTest, ByItemOneSectionAddsUpTheChosenReceiptsOfTheItem)
{
    const report::Document doc = TrptMtlResUsageByItem(db(), upTo(QDate(2024, 5, 31)), false).render();
    EXPECT_EQ(texts(doc, "title"), QStringList{"Bahan baku dan Sumber daya Per-Item"});
    EXPECT_EQ(texts(doc, "ItemNo"), QStringList{"1005"});
    EXPECT_EQ(texts(doc, "Batches"), QStringList{"4.00"});
    EXPECT_EQ(texts(doc, "QtyMixing"), QStringList{"200.00"});
    // Tepung over 200 units; the deleted receipt's 99 does not count.
    EXPECT_EQ(texts(doc, "StdQty"), (QStringList{"40.00", "20.00", ""}));
    EXPECT_EQ(texts(doc, "StdSubtotal"), (QStringList{"100.00", "60.00", ""}));
    EXPECT_EQ(texts(doc, "ActQty"), (QStringList{"40.00", "", "2.00"}));
    EXPECT_EQ(texts(doc, "ActSubtotal"), (QStringList{"107.50", "", "6.00"}));
    EXPECT_EQ(texts(doc, "ActHours"), (QStringList{"12.00", ""}));
    EXPECT_EQ(texts(doc, "StdHours"), (QStringList{"12.00", "4.00"}));
    EXPECT_EQ(texts(doc, "hdrStdHours"), QStringList{"Hours"});

    // Narrowed to an item no receipt made: nothing.
    ProductionReceiptSelection donat;
    donat.itemId = 10005;
    donat.itemText = "Donat";
    const report::Document none = TrptMtlResUsageByItem(db(), donat, false).render();
    EXPECT_TRUE(texts(none, "ItemNo").isEmpty());
    EXPECT_EQ(texts(none, "lblSelection"), QStringList{"Item: Donat"});
}

TEST_F(MaterialUsageTest, TheDetailReportPrintsWhatEachReceiptStoredWithItsTotals)
{
    const report::Document doc = TrptMtlResUsageByReceiptDetail(db(), upTo(QDate(2024, 5, 2)), false).render();
    EXPECT_EQ(texts(doc, "title"), QStringList{"Bahan baku dan Sumber daya per-Penerimaan Detail"});
    EXPECT_EQ(texts(doc, "lblDateSelection"), QStringList{"02/05/24"});
    EXPECT_EQ(texts(doc, "ReceiptNo"), QStringList{"P-1"});
    EXPECT_EQ(texts(doc, "MtlItemNo"), (QStringList{"1001", "1002"}));
    EXPECT_EQ(texts(doc, "QtyFormula"), (QStringList{"20.00", "0.00"}));
    EXPECT_EQ(texts(doc, "UnitCost"), (QStringList{"2.75", "3.00"}));
    EXPECT_EQ(texts(doc, "UnitFormulaPrice"), (QStringList{"0.55", "0.00"}));
    EXPECT_EQ(texts(doc, "Amount"), (QStringList{"82.50", "6.00", "225.00"}));
    EXPECT_EQ(texts(doc, "MtlTotal"), QStringList{"88.50"});
    EXPECT_EQ(texts(doc, "ResTotal"), QStringList{"225.00"});
    EXPECT_EQ(texts(doc, "ItemTotal"), QStringList{"313.50"});
    EXPECT_EQ(texts(doc, "UnitTotal"), QStringList{"2.09"});
    EXPECT_EQ(texts(doc, "totItemTotal"), QStringList{"313.50"});
}

}  // namespace
