#pragma once
// The perpetual stock reports of one accounting period: per item (and warehouse) the stock at
// the start of the period, the period's movements and the stock at its end. One report class
// serves the six layouts, which differ by grouping only:
//
// | layout            | report                           | master rows             | groups                  |
// |-------------------|----------------------------------|-------------------------|-------------------------|
// | ByItem            | TrptPerpetualByItem              | one per item            | item                    |
// | ByItemWhse        | TrptPerpetualByItemWhse          | one per item, warehouse | item, warehouse         |
// | ByTypeItem        | TrptPerpetualByTypeItem          | one per item            | type, item              |
// | ByTypeItemWhse    | TrptPerpetualByTypeItemWhse      | one per item, warehouse | type, item, warehouse   |
// | SummaryByItem     | TrptPerpetualSummaryByItem       | one per item            | none                    |
// | SummaryByTypeItem | TrptPerpetualSummaryByTypeItem   | one per item            | type                    |
//
// The detailed layouts print a master line with the opening stock ("Stok Awal:") and under it
// the period's movements with their running balance; the summaries one line per item with the
// movements added up by kind, and totals of the closing stock. What the report covers comes
// from an inventory::StockSelection; the warehouse also limits the history that counts.
//
// Item names, for the page model: "title", "lblPeriod", "lblSelection"; type headers
// "TypeName"; master lines "ItemNo", "ItemDescription", "WarehouseName", "lblOpening",
// "Opening"; period lines "TransDate", "TypeText", "TransDescription", "Quantity", "Balance";
// summary lines "OpeningBalance", "Receipts", "Adjustments", "Manufacture", "Sales",
// "ClosingBalance"; "lblSubTotal" and "FSubTotal" in a type's footer, "lblTotal" and "Total" at
// the end.

#include <QString>

#include <memory>

#include "inventory/StockSelection.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}
namespace inventory {
class PeriodMovements;
}

class TrptPerpetual : public report::Report {
public:
    enum Layout { ByItem, ByItemWhse, ByTypeItem, ByTypeItemWhse, SummaryByItem, SummaryByTypeItem };

    TrptPerpetual(db::Database& db, Layout layout, bool quickReportA4);
    ~TrptPerpetual() override;

    int GLYear = 0;
    int GLPeriod = 0;
    // The warehouse whose history counts in the layouts per item, 0 for all; the layouts per
    // warehouse count each line's own warehouse.
    int WarehouseID = 0;
    // While printing, the layouts per warehouse: the item's number and description have printed.
    bool ItemHeadingPrinted = false;

    Layout layout() const { return layout_; }
    bool perWarehouse() const { return layout_ == ByItemWhse || layout_ == ByTypeItemWhse; }
    bool isSummary() const { return layout_ == SummaryByItem || layout_ == SummaryByTypeItem; }

    // The selection line of the master query and the selection label (none in the layout per
    // type, item and warehouse); also `WarehouseID`, so that the history counts the warehouses
    // the stock on hand is taken from.
    void setSelection(const inventory::StockSelection& selection);
    // "Periode: 03/2024".
    void setPeriodCaption(const QString& caption);
    // Reads the master rows (rendering reads them when they were not read).
    void open();
    report::SqlDataSource& masterQuery() const { return *master_; }

private:
    void buildDetailed();
    void buildSummary();
    inventory::PeriodMovements& movements();

    db::Database& db_;
    Layout layout_;
    report::SqlDataSource* master_;
    report::MemoryDataSource* lines_;
    std::unique_ptr<inventory::PeriodMovements> movements_;
    int movementsYear_ = 0, movementsPeriod_ = 0;
};
