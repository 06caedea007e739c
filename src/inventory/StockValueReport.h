#pragma once
// The stock value reports: the stock on hand valued at the items' current costs. One report
// class serves the six layouts, which differ by query and grouping:
//
// | layout           | report                     | rows                    | groups, totals            |
// |------------------|----------------------------|-------------------------|---------------------------|
// | ByItem           | TrptValueByItem            | one per item            | "Total:"                  |
// | ByItemWhse       | TrptValueByItemWhse        | one per item, warehouse | item, "Total:"            |
// | ByType           | TrptValueByType            | one per item, not shown | type, "Report Total:"     |
// | ByTypeItem       | TrptValueByTypeItem        | one per item            | type, "Total:"            |
// | ByTypeItemWhse   | TrptValueByTypeItemWhse    | one per item, warehouse | type, item, "Total:"      |
// | ByGLAccountItem  | TrptValueByGLAccountItem   | one per item            | inventory account, "Total:"|
//
// The account report groups by the inventory account the postings take from the item: its
// own, else the company's default. Quantities are on hand; shipped quantities are not taken off.
//
// Item names, for the page model: "title", "lblSelection"; lines "ItemNo", "ItemDescription",
// "WarehouseName", "Quantity", "UnitCost" and "ItemValue" (or "ItemWhseValue" per warehouse);
// group headers "TypeName", "GLAccount", "AccountName"; footers "lblItemTotal",
// "ItemTotalQuantity", "ItemTotalValue", "TypeName" and "TypeTotal" (by type), "lblTypeTotal"
// and "TypeTotal", "lblAccountTotal" and "AccountTotal"; "lblTotal" and "Total" at the end.

#include <QString>
#include <QVariant>

#include <map>

#include "inventory/StockSelection.h"
#include "platform/db/Money.h"
#include "platform/report/Report.h"

namespace db {
class Database;
}
namespace report {
class SqlDataSource;
}

namespace inventory {

// The cost a unit is valued at: the standard cost under costing method 2, else the weighted
// average cost (also when the method is empty or unknown).
db::Money stockUnitCost(const QVariant& costingMethod, db::Money standardCost, db::Money wgtAvgCost);
// Unit cost times quantity, rounded half away from zero to cents once.
db::Money stockValue(db::Money unitCost, double quantity);

}  // namespace inventory

class TrptStockValue : public report::Report {
public:
    enum Layout { ByItem, ByItemWhse, ByType, ByTypeItem, ByTypeItemWhse, ByGLAccountItem };

    TrptStockValue(db::Database& db, Layout layout, bool quickReportA4);

    // While printing, the layouts per warehouse: the lines printed for the current item.
    int ItemLinesPrinted = 0;

    Layout layout() const { return layout_; }
    bool perWarehouse() const { return layout_ == ByItemWhse || layout_ == ByTypeItemWhse; }

    // The selection line of the query and the selection label (none in the layout per type,
    // item and warehouse).
    void setSelection(const inventory::StockSelection& selection);
    void open();
    report::SqlDataSource& query() const { return *query_; }

private:
    QVariant costingMethodOf(const report::Context& c) const;
    db::Money unitCostOf(const report::Context& c) const;
    db::Money valueOf(const report::Context& c) const;
    double quantityOf(const report::Context& c) const;

    db::Database& db_;
    Layout layout_;
    report::SqlDataSource* query_;
    std::map<qint64, QVariant> costingMethods_;  // item type → costing method
};
