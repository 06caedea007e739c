// The perpetual stock reports on a real company file: the stock at the start of a period
// rebuilt from today's stock and the history, the period's lines with their running balance,
// the summaries, the selections and the warehouses.

#include <gtest/gtest.h>

#include <QDate>

#include <vector>

#include "inventory/AdjustmentPosting.h"
#include "inventory/PerpetualReport.h"
#include "inventory/StockLedger.h"
#include "inventory/StockReportFixture.h"

namespace {

using inventory_test::Cabang;
using inventory_test::Pusat;

using inventory::StockMove;

// ItemIDs of the seeded items Tepung, Gula and Ongkos Kirim, which print as 1001, 1002 and 1004.
constexpr int Tepung = 10000, Gula = 10001, Ongkos = 10003;

// A compact history row for tests: the defaults make a Pusat adjustment of Tepung unless a field
// is given, and the period doubles as the month of the date.
struct Move {
    int year, period, day;
    StockMove type;
    double quantity;
    inventory::StockLink link = inventory::StockLink::Adjustment;
    int warehouse = Pusat;
    int item = Tepung;
};

class PerpetualReportTest : public inventory_test::StockReportFixture {
protected:
    void history(std::initializer_list<Move> moves)
    {
        // Each row gets a description built from its day and a linkId of 1; the rows reach IHist
        // only at writeHistory, after all of them are added.
        inventory::StockLedger stock(db());
        for (const Move& m : moves) {
            inventory::StockHistoryRow r;
            r.itemId = m.item;
            r.warehouseId = m.warehouse;
            r.glYear = m.year;
            r.glPeriod = m.period;
            r.type = m.type;
            r.date = QDate(m.year, m.period, m.day);
            r.quantity = m.quantity;
            r.description = QStringLiteral("Dok %1").arg(m.day);
            r.link = m.link;
            r.linkId = 1;
            stock.addHistory(r);
        }
        stock.writeHistory();
    }

    static report::Document render(TrptPerpetual::Layout layout, int year, int period,
                                   const inventory::StockSelection& selection = {})
    {
        // The caption pads the period to two digits, so period 3 of 2024 prints "Periode:
        // 03/2024", which the selection test checks.
        TrptPerpetual report(db(), layout, false);
        report.setSelection(selection);
        report.GLYear = year;
        report.GLPeriod = period;
        report.setPeriodCaption(QStringLiteral("Periode: %1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year));
        return report.render();
    }
    // The period lines: type text, description, quantity and balance.
    static QStringList lines(const report::Document& doc)
    {
        QStringList out;
        const QStringList type = texts(doc, "TypeText"), quantity = texts(doc, "Quantity"),
                          balance = texts(doc, "Balance"), date = texts(doc, "TransDate");
        // The type list drives the loop; value(i) gives an empty string when another column has
        // fewer entries, so returns with no type text still line up.
        for (int i = 0; i < type.size(); ++i)
            out << date.value(i) + " " + type.value(i) + " " + quantity.value(i) + " " + balance.value(i);
        return out;
    }
    // The summary line of the only item: opening, receipts, +/-, usage, sales, closing.
    static QStringList summary(const report::Document& doc)
    {
        QStringList out;
        // A single item prints one value per column, so the comma join yields that value; several
        // items would show up as a joined string.
        for (const char* name : {"OpeningBalance", "Receipts", "Adjustments", "Manufacture", "Sales", "ClosingBalance"})
            out << texts(doc, name).join(QLatin1Char(','));
        return out;
    }
};

// Stock of 10 today; the period is 3/2024 unless a case says otherwise.
TEST_F(PerpetualReportTest, TheStockAtTheStartOfThePeriodIsRebuiltFromTodaysStockAndTheHistory)
{
    using L = inventory::StockLink;
    struct Case {
        const char* name;
        std::vector<Move> moves;
        int period;
        const char* opening;  // the detailed reports' "Stok Awal:"
        QStringList lines;    // date, type, quantity, balance
        QStringList summary;  // opening, receipts, +/-, usage, sales, closing
    };
    // Openings run back from today's 10. In the first case the later receipt of 5 is taken off and
    // the sale of 3 in the period added back: 10 − 5 + 3 = 8, and the sale leaves 5. Production
    // and returns count in the detailed lines and balances but not in the summary columns, which
    // is why the summary opening in those cases differs from the detailed one (11 against 7 for
    // the production case, 10 against 7 for the returns).
    const std::vector<Case> cases = {
        {"a sale in the period, a receipt later",
         {{2024, 3, 12, StockMove::Sale, 3}, {2024, 5, 2, StockMove::Receipt, 5}},
         3,
         "8.00",
         {"12 Mar 24 Sale 3.00 5.00"},
         {"8.00", "0.00", "0.00", "0.00", "3.00", "5.00"}},
        {"a usage after the period",
         {{2024, 6, 1, StockMove::Usage, 2}},
         3,
         "12.00",
         {},
         {"12.00", "0.00", "0.00", "0.00", "0.00", "12.00"}},
        {"an adjustment of minus 4 alone",
         {{2024, 3, 5, StockMove::Adjustment, -4}},
         3,
         "14.00",
         {"05 Mar 24 Adjust (4.00) 10.00"},
         {"14.00", "0.00", "(4.00)", "0.00", "0.00", "10.00"}},
        {"period 12: next year's rows come after it, earlier years are never read",
         {{2023, 12, 1, StockMove::Adjustment, 100},
          {2024, 11, 3, StockMove::Receipt, 7},
          {2024, 12, 4, StockMove::Receipt, 1},
          {2025, 1, 2, StockMove::Sale, 2}},
         12,
         "11.00",
         {"04 Des 24 PO Receipt 1.00 12.00"},
         {"11.00", "1.00", "0.00", "0.00", "0.00", "12.00"}},
        {"a production receipt in the period counts in the detailed reports only",
         {{2024, 3, 8, StockMove::Production, 4}, {2024, 3, 9, StockMove::Usage, 1}},
         3,
         "7.00",
         {"08 Mar 24 Mfg Receipt 4.00 11.00", "09 Mar 24 Usage 1.00 10.00"},
         {"11.00", "0.00", "0.00", "1.00", "0.00", "10.00"}},
        {"a purchase return after the period was a decrease",
         {{2024, 4, 1, StockMove::Return, 2, L::POReturn}},
         3,
         "12.00",
         {},
         {"12.00", "0.00", "0.00", "0.00", "0.00", "12.00"}},
        {"a sales return after the period was an increase",
         {{2024, 4, 1, StockMove::Return, 2, L::SOReturn}},
         3,
         "8.00",
         {},
         {"8.00", "0.00", "0.00", "0.00", "0.00", "8.00"}},
        {"returns in the period print no type text and move the balance their own way",
         {{2024, 3, 1, StockMove::Return, 2, L::POReturn}, {2024, 3, 2, StockMove::Return, 5, L::SOReturn}},
         3,
         "7.00",
         {"01 Mar 24  2.00 5.00", "02 Mar 24  5.00 10.00"},
         {"10.00", "0.00", "0.00", "0.00", "0.00", "10.00"}},
        {"rows of earlier periods of the year are skipped",
         {{2024, 1, 5, StockMove::Receipt, 6}, {2024, 2, 5, StockMove::Sale, 1}},
         3,
         "10.00",
         {},
         {"10.00", "0.00", "0.00", "0.00", "0.00", "10.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty history and balances, with 10 of Tepung at Pusat.
        db().exec("DELETE FROM IHist; DELETE FROM IBalance;");
        onHand(Tepung, Pusat, 10);
        // Rows are written one call at a time, so each move goes through its own writeHistory.
        for (const Move& m : c.moves) history({m});

        for (TrptPerpetual::Layout layout : {TrptPerpetual::ByItem, TrptPerpetual::ByItemWhse,
                                             TrptPerpetual::ByTypeItem, TrptPerpetual::ByTypeItemWhse}) {
            SCOPED_TRACE(layout);
            const report::Document doc = render(layout, 2024, c.period);
            EXPECT_EQ(texts(doc, "Opening"), QStringList{c.opening});
            EXPECT_EQ(texts(doc, "lblOpening"), QStringList{"Stok Awal:"});
            EXPECT_EQ(lines(doc), c.lines);
        }
        for (TrptPerpetual::Layout layout : {TrptPerpetual::SummaryByItem, TrptPerpetual::SummaryByTypeItem}) {
            SCOPED_TRACE(layout);
            const report::Document doc = render(layout, 2024, c.period);
            EXPECT_EQ(summary(doc), c.summary);
            EXPECT_EQ(texts(doc, "Total"), QStringList{c.summary.last()});
        }
    }
}

// Movements of other warehouses are neither printed nor counted once a warehouse is chosen.
TEST_F(PerpetualReportTest, AChosenWarehouseCountsItsOwnStockAndHistoryOnly)
{
    onHand(Tepung, Pusat, 10);
    onHand(Tepung, Cabang, 20);
    history({{2024, 3, 4, StockMove::Sale, 3, inventory::StockLink::ARInvoice, Pusat},
             {2024, 3, 5, StockMove::Sale, 7, inventory::StockLink::ARInvoice, Cabang},
             {2024, 4, 1, StockMove::Receipt, 1, inventory::StockLink::Receipt, Cabang}});
    inventory::StockSelection pusat{Pusat, QStringLiteral("Pusat"), 0, {}};

    const report::Document one = render(TrptPerpetual::ByItem, 2024, 3, pusat);
    // Pusat alone: 10 today plus its sale of 3 gives 13; Cabang's sale and later receipt are
    // ignored.
    EXPECT_EQ(texts(one, "Opening"), QStringList{"13.00"});
    EXPECT_EQ(lines(one), QStringList{"04 Mar 24 Sale 3.00 10.00"});
    EXPECT_EQ(summary(render(TrptPerpetual::SummaryByItem, 2024, 3, pusat)),
              (QStringList{"13.00", "0.00", "0.00", "0.00", "3.00", "10.00"}));

    const report::Document all = render(TrptPerpetual::ByItem, 2024, 3);
    // All warehouses: 30 today, minus Cabang's later receipt of 1, plus both sales of 3 and 7,
    // gives 39.
    EXPECT_EQ(texts(all, "Opening"), QStringList{"39.00"});
    EXPECT_EQ(lines(all), (QStringList{"04 Mar 24 Sale 3.00 36.00", "05 Mar 24 Sale 7.00 29.00"}));

    // The reports per warehouse: one line per warehouse, the item's heading on the first only.
    const report::Document perWarehouse = render(TrptPerpetual::ByItemWhse, 2024, 3);
    EXPECT_EQ(texts(perWarehouse, "WarehouseName"), (QStringList{"Cabang", "Pusat"}));
    // Cabang 20 − 1 + 7 = 26 and Pusat 13; Cabang sorts first, and each warehouse's balance runs
    // from its own opening.
    EXPECT_EQ(texts(perWarehouse, "Opening"), (QStringList{"26.00", "13.00"}));
    EXPECT_EQ(texts(perWarehouse, "ItemNo"), QStringList{"1001"});
    EXPECT_EQ(lines(perWarehouse), (QStringList{"05 Mar 24 Sale 7.00 19.00", "04 Mar 24 Sale 3.00 10.00"}));
}

// The transfer's posting writes the source warehouse's history too, so both warehouses'
// openings come out right.
TEST_F(PerpetualReportTest, ATransferAfterThePeriodMovesTheOpeningOfBothWarehouses)
{
    onHand(Tepung, Pusat, 10);
    onHand(Tepung, Cabang, 1);
    db().exec(
        "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription, WarehouseID, "
        "FromWarehouseID, Posted, UpdateNo) VALUES (1, 2024, 5, '2024-05-02', 'Mutasi', 2, 1, 0, 0);"
        "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity) VALUES (1, 1, 10000, 5);");
    inventory::AdjustmentPosting posting(db());
    // Posting the single unposted transfer writes history for both warehouses, which the openings
    // below depend on.
    ASSERT_EQ(posting.post(posting.unposted()).posted, 1);

    for (TrptPerpetual::Layout layout : {TrptPerpetual::ByItemWhse, TrptPerpetual::ByTypeItemWhse}) {
        const report::Document doc = render(layout, 2024, 3);
        EXPECT_EQ(texts(doc, "WarehouseName"), (QStringList{"Cabang", "Pusat"}));
        // Running back the transfer of 5 from today's 6 and 5 gives Cabang 1 and Pusat 10; across
        // warehouses the transfer cancels out, so ByItem gives 11.
        EXPECT_EQ(texts(doc, "Opening"), (QStringList{"1.00", "10.00"}));  // today 6 and 5
    }
    EXPECT_EQ(texts(render(TrptPerpetual::ByItem, 2024, 3), "Opening"), QStringList{"11.00"});
}

TEST_F(PerpetualReportTest, TheLayoutsByTypeGroupAndSubtotalPerType)
{
    // The new type's name sorts first, so the type grouping puts Gula ahead of items with lower
    // numbers.
    db().exec(
        "INSERT INTO ItemType (ItemTypeID, TypeName, Inventory, CostingMethod) VALUES (3, 'Aa Bahan', 1, 1);"
        "UPDATE Item SET ItemTypeID = 3 WHERE ItemID = 10001;");
    onHand(Tepung, Pusat, 10);
    onHand(Gula, Pusat, 4);
    onHand(Gula, Cabang, 1.5);
    onHand(Ongkos, Pusat, 2);
    history({{2024, 3, 1, StockMove::Sale, 1, inventory::StockLink::ARInvoice, Pusat, Gula}});

    const report::Document summaryDoc = render(TrptPerpetual::SummaryByTypeItem, 2024, 3);
    EXPECT_EQ(texts(summaryDoc, "TypeName"), (QStringList{"Aa Bahan", "Barang Dagang", "Jasa"}));
    EXPECT_EQ(texts(summaryDoc, "ItemNo"), (QStringList{"1002", "1001", "1004"}));
    // The Aa Bahan subtotal is Gula's 4 + 1.5 = 5.50 at period end; adding 10 and 2 gives the
    // total of 17.50.
    EXPECT_EQ(texts(summaryDoc, "FSubTotal"), (QStringList{"5.50", "10.00", "2.00"}));
    EXPECT_EQ(texts(summaryDoc, "lblSubTotal").value(0), "Subtotal :");
    EXPECT_EQ(texts(summaryDoc, "Total"), QStringList{"17.50"});
    EXPECT_EQ(texts(summaryDoc, "lblTotal"), QStringList{"Total :"});
    for (const report::PageItem& item : summaryDoc.pages[0].items) {
        if (item.name == QLatin1String("TypeName")) {
            EXPECT_TRUE(item.font.bold);
        }
    }
    EXPECT_TRUE(summaryDoc.pages[0].hasText("+ / -"));
    EXPECT_TRUE(render(TrptPerpetual::SummaryByItem, 2024, 3).pages[0].hasText("+/-"));

    const report::Document detailed = render(TrptPerpetual::ByTypeItemWhse, 2024, 3);
    EXPECT_EQ(texts(detailed, "TypeName"), (QStringList{"Aa Bahan", "Barang Dagang", "Jasa"}));
    EXPECT_EQ(texts(detailed, "ItemNo"), (QStringList{"1002", "1001", "1004"}));
    EXPECT_EQ(texts(detailed, "WarehouseName"), (QStringList{"Cabang", "Pusat", "Pusat", "Pusat"}));
    // Gula's Pusat opening is 4 plus the sale of 1 in the period, giving 5.00; Cabang comes before
    // Pusat within the item.
    EXPECT_EQ(texts(detailed, "Opening"), (QStringList{"1.50", "5.00", "10.00", "2.00"}));
}

// Every selection the wizard can hand over runs on every layout, deleted items never show,
// and the labels stand where the title band puts them.
TEST_F(PerpetualReportTest, EverySelectionRunsAndDeletedItemsNeverShow)
{
    for (const Selection& s : offeredSelections()) {
        SCOPED_TRACE(s.label.toStdString());
        // The loop relies on the layouts being numbered without gaps from ByItem to
        // SummaryByTypeItem.
        for (int layout = TrptPerpetual::ByItem; layout <= TrptPerpetual::SummaryByTypeItem; ++layout) {
            SCOPED_TRACE(layout);
            const report::Document doc = render(static_cast<TrptPerpetual::Layout>(layout), 2024, 3, s.selection);
            EXPECT_EQ(texts(doc, "ItemNo"), s.items);
            // ByTypeItemWhse prints an empty selection label whatever the selection is.
            const bool shown = layout != TrptPerpetual::ByTypeItemWhse;
            EXPECT_EQ(texts(doc, "lblSelection"), QStringList{shown ? s.label : QString()});
            EXPECT_EQ(texts(doc, "lblPeriod"), QStringList{"Periode: 03/2024"});
            // The period stands on the selection's line when there is none to show.
            const auto top = [&doc](const char* name) {
                for (const report::PageItem& item : doc.pages[0].items)
                    if (item.name == QLatin1String(name)) return item.rect.top();
                // A missing label gives -1.
                return -1.0;
            };
            // The tops match exactly when no selection text is printed, whether the layout hides
            // it or the selection's label is empty.
            EXPECT_EQ(top("lblPeriod") == top("lblSelection"), !shown || s.label.isEmpty());
        }
    }
    EXPECT_EQ(render(TrptPerpetual::ByItemWhse, 2024, 3).title, "Stok & Transaksi Per-by Item /Gudang");
}

TEST(StockSelectionTest, TheConditionIsQualifiedAndBound)
{
    const struct {
        inventory::StockSelection selection;
        const char* condition;
    } cases[] = {
        {{}, "WHERE I.DeletedAt IS NULL "},
        {{3, "A", 0, {}}, "WHERE (B.WarehouseID = :SelWarehouseID) AND I.DeletedAt IS NULL "},
        {{0, {}, 4, "T"}, "WHERE (I.ItemTypeID = :SelItemTypeID) AND I.DeletedAt IS NULL "},
        {{3, "A", 4, "T"},
         "WHERE (B.WarehouseID = :SelWarehouseID) AND I.DeletedAt IS NULL  AND (I.ItemTypeID = :SelItemTypeID) "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.selection.condition(), c.condition);
        // A parameter that is absent reads back as 0 through toInt on an empty QVariant, matching
        // an unset warehouse or type.
        EXPECT_EQ(c.selection.parameters().value("SelWarehouseID").toInt(), c.selection.warehouseId);
        EXPECT_EQ(c.selection.parameters().value("SelItemTypeID").toInt(), c.selection.itemTypeId);
    }
}

}  // namespace
