/*
 * Prints the stock valuation report in one of six layouts over IBalance joined to Item. Each
 * printed quantity is priced at the standard cost when the item type's costing method is 2,
 * otherwise at the weighted average cost, and each value is rounded to whole cents. The
 * constructor builds the query from queryLines(), then the columns, the group bands and their
 * running sums. setSelection() may then replace the query's selection line, and open() runs the
 * query. Details, group footers and the summary all take their figures from valueOf() and
 * quantityOf() for each row, so they add up the same way.
 */
#include "inventory/StockValueReport.h"

#include <QStringList>

#include <cmath>

#include "core/SharedRoutines.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockReportFrame.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/report/PlacedColumns.h"
#include "platform/report/ListReport.h"

namespace inventory {

// Only a costing method that is present and equals 2 picks the standard cost. A null or missing
// method, or any other number, falls back to the weighted average cost.
db::Money stockUnitCost(const QVariant& costingMethod, db::Money standardCost, db::Money wgtAvgCost)
{
    const bool standard = costingMethod.isValid() && !costingMethod.isNull() && costingMethod.toInt() == 2;
    return standard ? standardCost : wgtAvgCost;
}

db::Money stockValue(db::Money unitCost, double quantity)
{
    // The product is scaled to cents and rounded by core::RoundIt before the cast, and the raw
    // amount is those cents times 100. Example: a unit cost of 1.25 on 3 units gives 375 cents and
    // a raw amount of 37500.
    const long double cents = core::RoundIt(static_cast<long double>(unitCost.toDouble()) * quantity * 100);
    return db::Money::fromRaw(static_cast<int64_t>(cents) * 100);
}

}  // namespace inventory

namespace {

using report::Context;

// Values and totals print with two or three decimals, unit costs with two to five; negatives print
// in parentheses.
const QString ValueFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString UnitCostFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

constexpr double Line = inventory::StockReportLine;
constexpr double HeaderHeight = 22;

const QString ByTypeItemSelect = QStringLiteral(
    "SELECT B.ItemID, Sum(B.QtyOnHand) ItemQtyOnHand, I.ItemTypeID, I.StandardCost, I.WgtAvgCost, T.TypeName, "
    "I.ItemNo, I.ItemDescription");
// Used by ByType and ByTypeItem. The outer joins keep balance rows whose item or type is missing,
// with those columns left null.
const QString TypeJoin = QStringLiteral(
    "FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID LEFT OUTER JOIN ItemType T ON I.ItemTypeID = "
    "T.ItemTypeID");

// The query's lines; `selectionLine` is where the selection goes.
QStringList queryLines(TrptStockValue::Layout layout, int& selectionLine)
{
    // This default line keeps deleted items out. Every list puts it at index 2, after SELECT and
    // FROM. ByGLAccountItem is the exception: its SELECT and joins take eight lines, so its
    // selection sits at index 8. setSelection() replaces that one line by its index.
    const QString selection = QStringLiteral("WHERE I.DeletedAt IS NULL ");
    selectionLine = 2;
    switch (layout) {
        case TrptStockValue::ByItem:
            // Item layouts sum the balance rows of every warehouse into ItemQtyOnHand, grouped by
            // every item column selected.
            return {QStringLiteral("SELECT B.ItemID, Sum(B.QtyOnHand) ItemQtyOnHand, I.ItemNo, I.ItemDescription, "
                                   "I.ItemTypeID, I.StandardCost, I.WgtAvgCost"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID "), selection,
                    QStringLiteral("GROUP BY B.ItemID, I.ItemNo, I.ItemDescription, I.ItemTypeID, I.StandardCost, "
                                   "I.WgtAvgCost"),
                    QStringLiteral("ORDER BY I.ItemNo")};
        case TrptStockValue::ByItemWhse:
            // Per-warehouse layouts take each balance row as it is, without grouping, so an item
            // prints once for each warehouse row it has.
            return {QStringLiteral("SELECT B.ItemID, B.WarehouseID, B.QtyOnHand, I.ItemNo, I.ItemDescription, "
                                   "I.ItemTypeID, I.StandardCost, I.WgtAvgCost, W.WarehouseName"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID LEFT OUTER JOIN "
                                   "Warehse W ON B.WarehouseID = W.WarehouseID"),
                    selection, QStringLiteral("ORDER BY I.ItemNo, W.WarehouseName")};
        case TrptStockValue::ByType:
            return {QStringLiteral("SELECT B.ItemID, Sum(B.QtyOnHand) ItemQtyOnHand, I.ItemTypeID, I.StandardCost, "
                                   "I.WgtAvgCost, T.TypeName"),
                    TypeJoin, selection,
                    QStringLiteral("GROUP BY B.ItemID, I.ItemTypeID, I.StandardCost, I.WgtAvgCost, T.TypeName"),
                    QStringLiteral("ORDER BY T.TypeName")};
        case TrptStockValue::ByTypeItem:
            return {
                ByTypeItemSelect, TypeJoin, selection,
                QStringLiteral("GROUP BY B.ItemID, I.ItemTypeID, I.StandardCost, I.WgtAvgCost, T.TypeName, I.ItemNo, "
                               "I.ItemDescription"),
                QStringLiteral("ORDER BY T.TypeName, I.ItemNo")};
        case TrptStockValue::ByTypeItemWhse:
            return {QStringLiteral("SELECT B.ItemID, B.WarehouseID, B.QtyOnHand, I.ItemNo, I.ItemDescription, "
                                   "I.ItemTypeID, I.StandardCost, I.WgtAvgCost, W.WarehouseName, T.TypeName"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID LEFT OUTER JOIN "
                                   "Warehse W ON B.WarehouseID = W.WarehouseID LEFT OUTER JOIN ItemType T ON "
                                   "I.ItemTypeID = T.ItemTypeID"),
                    selection, QStringLiteral("ORDER BY T.TypeName, I.ItemNo, W.WarehouseName")};
        case TrptStockValue::ByGLAccountItem:
            // The inventory account the postings take: the item's own, else the company's default.
            selectionLine = 8;
            // An account of 0 or null becomes :DfltInventoryGLAccountID. The coalesced id is
            // selected as InventoryGLAccountID, so the account group breaks on the account
            // actually used. CostingMethod is selected here, so costingMethodOf() reads it from
            // the row.
            return {
                QStringLiteral("SELECT B.ItemID, Sum(B.QtyOnHand) ItemQtyOnHand,"),
                QStringLiteral("I.ItemNo, I.ItemDescription, COALESCE(NULLIF(I.InventoryGLAccountID, 0), "
                               ":DfltInventoryGLAccountID) InventoryGLAccountID, I.StandardCost, I.WgtAvgCost,"),
                QStringLiteral("T.CostingMethod,"),
                QStringLiteral("G.GLAccount, G.AccountName"),
                QStringLiteral("FROM IBalance B"),
                QStringLiteral("LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID"),
                QStringLiteral("LEFT OUTER JOIN ItemType T ON I.ItemTypeID = T.ItemTypeID"),
                QStringLiteral("LEFT OUTER JOIN GLAccnt G ON G.GLAccountID = COALESCE(NULLIF(I.InventoryGLAccountID, "
                               "0), :DfltInventoryGLAccountID)"),
                selection,
                QStringLiteral("GROUP BY B.ItemID, I.ItemNo, I.ItemDescription, I.InventoryGLAccountID, "
                               "I.StandardCost, I.WgtAvgCost, T.CostingMethod, G.GLAccount, G.AccountName"),
                QStringLiteral("ORDER BY G.GLAccount, G.AccountName, I.ItemNo")};
    }
    // A layout outside the enum gives an empty list, and selectionLine stays 2.
    return {};
}

QString titleOf(TrptStockValue::Layout layout)
{
    switch (layout) {
        case TrptStockValue::ByItem:
            return QStringLiteral("Stok Per-Item");
        case TrptStockValue::ByItemWhse:
            return QStringLiteral("Stok Per-Item/Gudang");
        case TrptStockValue::ByType:
            return QStringLiteral("Stok Per-Tipe");
        case TrptStockValue::ByTypeItem:
            return QStringLiteral("Stok Per-Tipe/Item");
        case TrptStockValue::ByTypeItemWhse:
            return QStringLiteral("Stok Per-Tipe /Item /Gudang");
        case TrptStockValue::ByGLAccountItem:
            return QStringLiteral("Stok Per-Kode Akun /Item");
    }
    return {};
}

// x and width are measured from the body's left edge; at() gives the column's rectangle, Line
// high, starting at y.
struct Column {
    QString caption;
    double x, width;
    bool right = false;
    QRectF at(double y = 0) const { return {x, y, width, Line}; }
};

QVariant moneyVariant(db::Money m) { return QVariant::fromValue(m); }

// A null or missing cost field is read as a default-constructed Money.
db::Money moneyOf(const QVariant& v) { return v.isValid() && !v.isNull() ? db::variantToMoney(v) : db::Money(); }

}  // namespace

TrptStockValue::TrptStockValue(db::Database& db, Layout layout, bool quickReportA4) : db_(db), layout_(layout)
{
    title = titleOf(layout);
    page.switchToA4(quickReportA4);
    int selectionLine = 0;
    // The default selection is in place from the start, so the report leaves deleted items out
    // even when setSelection() is never called. query_ keeps a plain pointer to the source the
    // report now owns.
    auto rows = std::make_unique<report::SqlDataSource>(db, queryLines(layout, selectionLine).join(QLatin1Char('\n')));
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");
    // Only this layout names :DfltInventoryGLAccountID. With no company default it is bound to
    // null, so an item without its own account gets a null InventoryGLAccountID and no GLAccnt
    // columns.
    if (layout == ByGLAccountItem) {
        const std::optional<int64_t> account =
            inventory::companyDefaultAccount(db, inventory::ItemAccountPurpose::Inventory);
        query_->setParameter(QStringLiteral("DfltInventoryGLAccountID"),
                             account ? QVariant(qlonglong(*account)) : QVariant());
    } else {
        // The other layouts do not select CostingMethod, so every item type's method is read once,
        // keyed by ItemTypeID, for costingMethodOf() to look up.
        auto st = db.prepare("SELECT ItemTypeID, CostingMethod FROM ItemType");
        while (st.step()) costingMethods_[st.getInt64(0)] = st.getValue(1);
    }
    // Columns: what the layout shows, left to right; the figures as wide as the bound needs.
    const bool whse = perWarehouse();
    const bool byType = layout == ByType;
    std::vector<Column> columns;
    if (byType) {
        // ByType shows only the type name and its value, so Jumlah here is the value column,
        // columns.back().
        columns = {{QStringLiteral("Tipe"), 0, 400}, {QStringLiteral("Jumlah"), 560, 158, true}};
    } else {
        double x = 0;
        // A 70-wide type or account column in front moves the item columns right by 72, the width
        // plus a gap of 2.
        if (layout == ByTypeItem || layout == ByGLAccountItem) {
            columns.push_back({layout == ByTypeItem ? QStringLiteral("Tipe") : QStringLiteral("Kode Akun"), 0, 70});
            x = 72;
        }
        columns.push_back({QStringLiteral("No. Item"), x, 80});
        // The description fills the space up to 392, or up to 300 when Gudang takes 302 to 392.
        // Example: with x 0 and no warehouse it is 392 − 0 − 82 = 310 wide; with x 72 and a
        // warehouse it is 392 − 72 − 82 − 92 = 146.
        const double descriptionWidth = 392 - x - 82 - (whse ? 92 : 0);
        columns.push_back({QStringLiteral("Deskripsi"), x + 82, descriptionWidth});
        if (whse) columns.push_back({QStringLiteral("Gudang"), 302, 90});
        // The three figures sit at fixed places, the last one ending at 608 + 110 = 718.
        columns.push_back({QStringLiteral("Jumlah"), 394, 100, true});
        columns.push_back({QStringLiteral("Harga Satuan"), 496, 110, true});
        columns.push_back({QStringLiteral("Total"), 608, 110, true});
    }
    report::placeAcross(page, columns, 2, [](const Column& c) { return c.right ? ValueFormat : QString(); });
    // Read after placeAcross() has been given the page, so the bands span the body width that call
    // leaves.
    const double Width = report::bodyWidth(page);
    inventory::setStockTitleBand(*this, title);
    report::setPrintedAtFooter(*this, Width);
    report::Band& header = report::setRuledColumnHeader(*this, Width, HeaderHeight, 2);
    for (const Column& c : columns) {
        report::Item& h = header.label(c.caption, c.at(3));
        h.setBold();
        if (c.right) h.alignRight();
    }
    const Column& valueColumn = columns.back();
    // No. Item is followed by Deskripsi, Gudang in the per-warehouse layouts, Jumlah, Harga Satuan
    // and Total. So with the seven columns of ByTypeItemWhse, No. Item sits at 7 − 6 = 1.
    const size_t first = byType ? 0 : columns.size() - (whse ? 6 : 5);  // No. Item
    const QString valueName = whse ? QStringLiteral("ItemWhseValue") : QStringLiteral("ItemValue");
    // Both are worked out from the current row whenever a band asks, so every detail and every sum
    // uses the same cost choice and rounding.
    const report::ValueFn value = [this](const Context& c) { return moneyVariant(valueOf(c)); };
    const report::ValueFn quantity = [this](const Context& c) { return QVariant(quantityOf(c)); };

    // A total line: caption right-aligned before the value column, the sum in bold.
    const auto totalLine = [&](report::Band& band, const QString& caption, const QString& labelName, const QString& sum,
                               double y) {
        // The rule runs 2 above the sum, from the value column to the body's right edge. The
        // 200-wide caption ends 10 before the value column.
        band.line({valueColumn.x, y - 2}, {Width, y - 2});
        band.label(caption, {valueColumn.x - 210, y, 200, Line}, labelName).setBold().alignRight();
        band.computed(
                sum, [sum](const Context& c) { return c.sum(sum); }, valueColumn.at(y), ValueFormat)
            .setBold()
            .alignRight();
    };

    // Groups, outermost first.
    if (layout == ByType || layout == ByTypeItem || layout == ByTypeItemWhse) {
        report::Group& types = master().addGroup(QStringLiteral("ItemTypeID"));
        if (byType) {
            // One line per type: its name and its value.
            report::Band& footer = types.setFooter(Line);
            // Each row's value adds into TypeTotal, which this one-line footer prints beside the
            // type name.
            addSum(QStringLiteral("TypeTotal"), value, master(), &footer);
            footer.fieldOf(QStringLiteral("rows"), QStringLiteral("TypeName"), columns[0].at(), {},
                           QStringLiteral("TypeName"));
            footer
                .computed(
                    QStringLiteral("TypeTotal"), [](const Context& c) { return c.sum(QStringLiteral("TypeTotal")); },
                    valueColumn.at(), ValueFormat)
                .alignRight();
        } else {
            // Layouts that list items print the type name as a bold header, and the type's total
            // under a rule in the footer.
            types.setHeader(Line + 4)
                .fieldOf(QStringLiteral("rows"), QStringLiteral("TypeName"), {0, 2, 400, Line}, {},
                         QStringLiteral("TypeName"))
                .setBold();
            report::Band& footer = types.setFooter(Line + 8);
            addSum(QStringLiteral("TypeTotal"), value, master(), &footer);
            totalLine(footer, QStringLiteral("Total Tipe:"), QStringLiteral("lblTypeTotal"),
                      QStringLiteral("TypeTotal"), 3);
        }
    }
    if (layout == ByGLAccountItem) {
        // Breaks on the coalesced id, so items that fall back to the company default group
        // together with items that name that account themselves.
        report::Group& accounts = master().addGroup(QStringLiteral("InventoryGLAccountID"));
        report::Band& accountHeader = accounts.setHeader(Line + 4);
        accountHeader
            .fieldOf(QStringLiteral("rows"), QStringLiteral("GLAccount"), columns[0].at(2), {},
                     QStringLiteral("GLAccount"))
            .setBold();
        accountHeader
            .fieldOf(QStringLiteral("rows"), QStringLiteral("AccountName"), {72, 2, 400, Line}, {},
                     QStringLiteral("AccountName"))
            .setBold();
        report::Band& footer = accounts.setFooter(Line + 8);
        addSum(QStringLiteral("AccountTotal"), value, master(), &footer);
        totalLine(footer, QStringLiteral("Total Akun:"), QStringLiteral("lblAccountTotal"),
                  QStringLiteral("AccountTotal"), 3);
    }
    if (whse) {
        // The item's total, only when more than one line printed for it.
        report::Group& items = master().addGroup(QStringLiteral("ItemID"));
        // A zero-height header only resets ItemLinesPrinted as each item starts, so the detail and
        // footer hooks count that item's lines alone.
        items.setHeader(0).beforePrint = [this](Context&) { ItemLinesPrinted = 0; };
        report::Band& footer = items.setFooter(30);
        addSum(QStringLiteral("ItemTotalQuantity"), quantity, master(), &footer);
        addSum(QStringLiteral("ItemTotalValue"), value, master(), &footer);
        // Jumlah is third from the end in every layout that reaches here.
        const Column& quantityColumn = columns[columns.size() - 3];
        footer.line({quantityColumn.x + 40, 1}, {quantityColumn.x + quantityColumn.width, 1}, 1,
                    QStringLiteral("ruleQuantity"));
        footer.line({valueColumn.x + 40, 1}, {Width, 1}, 1, QStringLiteral("ruleValue"));
        // Placed at the description column's x.
        footer.label(QStringLiteral("Total Item:"), {columns[first + 1].x, 3, 200, Line},
                     QStringLiteral("lblItemTotal"));
        footer
            .computed(
                QStringLiteral("ItemTotalQuantity"),
                [](const Context& c) { return c.sum(QStringLiteral("ItemTotalQuantity")); }, quantityColumn.at(3),
                inventory::StockQuantityFormat)
            .alignRight();
        footer
            .computed(
                QStringLiteral("ItemTotalValue"),
                [](const Context& c) { return c.sum(QStringLiteral("ItemTotalValue")); }, valueColumn.at(3),
                ValueFormat)
            .alignRight();
        // An item with a single warehouse line prints no total: every footer item is hidden and
        // the band shrinks to 5. With two or more lines the footer shows at its full 30.
        footer.beforePrint = [this](Context& c) {
            report::Band& b = c.band();
            const bool shown = ItemLinesPrinted > 1;
            for (report::Item& item : b.items()) item.visible = shown;
            b.height = shown ? 30 : 5;
        };
    }

    // The line.
    report::Band& line = master().detail();
    line.height = Line;
    if (byType) {
        line.visible = false;  // the rows still count into the type's total
    } else {
        line.field(QStringLiteral("ItemNo"), columns[first].at(), {}, QStringLiteral("ItemNo"));
        line.field(QStringLiteral("ItemDescription"), columns[first + 1].at(), {}, QStringLiteral("ItemDescription"));
        if (whse) {
            line.field(QStringLiteral("WarehouseName"), columns[first + 2].at(), {}, QStringLiteral("WarehouseName"));
            // The item number and description print only on an item's first warehouse line.
            // afterPrint counts the lines, for the next line and for the item footer.
            line.beforePrint = [this](Context& c) {
                for (const char* name : {"ItemNo", "ItemDescription"})
                    c.band().item(QString::fromLatin1(name))->visible = ItemLinesPrinted == 0;
            };
            line.afterPrint = [this](Context&) { ++ItemLinesPrinted; };
        }
        const size_t q = columns.size() - 3;
        line.computed(QStringLiteral("Quantity"), quantity, columns[q].at(), inventory::StockQuantityFormat).alignRight();
        line.computed(
                QStringLiteral("UnitCost"), [this](const Context& c) { return moneyVariant(unitCostOf(c)); },
                columns[q + 1].at(), UnitCostFormat)
            .alignRight();
        line.computed(valueName, value, valueColumn.at(), ValueFormat).alignRight();
    }

    // Total is given no band; the summary's total line prints it, summed over every row.
    addSum(QStringLiteral("Total"), value, master());
    totalLine(setBand(report::BandKind::Summary, Line + 8),
              byType ? QStringLiteral("Report Total:") : QStringLiteral("Total:"), QStringLiteral("lblTotal"),
              QStringLiteral("Total"), 4);
}

void TrptStockValue::setSelection(const inventory::StockSelection& selection)
{
    int selectionLine = 0;
    // The lines are rebuilt on each call, so the selection always replaces the default line at
    // selectionLine, never an earlier selection.
    const QStringList lines = queryLines(layout_, selectionLine);
    inventory::selectStock(*query_, lines, selectionLine, selection);
    // ByTypeItemWhse always leaves the selection label empty. The others show label(), which is
    // empty when nothing is chosen. With an empty label the title band moves the period label down
    // to the selection's line.
    inventory::setStockSelectionCaption(*this, layout_ == ByTypeItemWhse ? QString() : selection.label());
}

void TrptStockValue::open() { query_->open(); }

QVariant TrptStockValue::costingMethodOf(const Context& c) const
{
    // This layout reads T.CostingMethod from the row. A null type, or a type missing from
    // costingMethods_, gives an empty method, which prices at the weighted average.
    if (layout_ == ByGLAccountItem) return c.value(QStringLiteral("CostingMethod"));
    const QVariant type = c.value(QStringLiteral("ItemTypeID"));
    if (!type.isValid() || type.isNull()) return {};
    const auto found = costingMethods_.find(type.toLongLong());
    return found == costingMethods_.end() ? QVariant() : found->second;
}

db::Money TrptStockValue::unitCostOf(const Context& c) const
{
    return inventory::stockUnitCost(costingMethodOf(c), moneyOf(c.value(QStringLiteral("StandardCost"))),
                                    moneyOf(c.value(QStringLiteral("WgtAvgCost"))));
}

double TrptStockValue::quantityOf(const Context& c) const
{
    // Per-warehouse layouts read the row's own QtyOnHand, the others the summed ItemQtyOnHand. A
    // null quantity counts as 0, so the row is valued at 0.
    const QVariant q = c.value(perWarehouse() ? QStringLiteral("QtyOnHand") : QStringLiteral("ItemQtyOnHand"));
    return q.isValid() && !q.isNull() ? q.toDouble() : 0;
}

db::Money TrptStockValue::valueOf(const Context& c) const
{
    // A negative quantity gives a negative value, which ValueFormat prints in parentheses.
    return inventory::stockValue(unitCostOf(c), quantityOf(c));
}
