/*
 * Builds two printed reports over the item table and holds the cost formulas they share. The item
 * list is one query, made from fixed select lines plus the caller's condition and order, laid out
 * as a flat list in which the four flag columns print "Ya" or nothing. The materials and resources
 * report runs over manufactured items only. Each item row opens two sub-levels, re-querying
 * `ItemMtl` and `ItemRes` with that item's ID, and then a third level with no source, which acts
 * as the item's footer. Sums of the line subtotals collect over the two sub-levels and are
 * printed, per batch and per unit, in the level footers and the item footer.
 */
#include "inventory/ItemsReport.h"

#include "platform/report/ListReport.h"

#include <QStringList>

#include <cmath>

#include "inventory/BillOfMaterials.h"
#include "platform/db/DatasetField.h"
#include "platform/db/Money.h"
#include "platform/report/DataSource.h"

namespace {

using report::Context;

// Each format has a positive section and a negative section, and negatives print in parentheses.
// Line subtotals keep four decimals, totals two plus an optional third, and unit costs two plus up
// to three more.
const QString SubtotalFormat = QStringLiteral("#,###,##0.0000;(#,###,##0.0000)");
const QString TotalFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString UnitCostFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");
const QString HourCostFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// A true flag prints "Ya" and a false or null one prints an empty string, so unset flags leave the
// cell blank.
QVariant yes(const Context& c, const char* field)
{
    return c.value(QString::fromLatin1(field)).toBool() ? QStringLiteral("Ya") : QString();
}

// Five data columns come first, then four computed flag columns, and the query in `TrptItems` must
// select `Sold`, `Purchased`, `Manufactured` and `Material` for those flags to read.
report::ListLayout itemsLayout()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Item");
    l.columns = {
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 70),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 200),
        ListColumn(QStringLiteral("TaxCodes"), QStringLiteral("Pajak"), 40),
        ListColumn(QStringLiteral("WgtAvgCost"), QStringLiteral("Harga Rata-rata"), 85, Qt::AlignRight, UnitCostFormat),
        ListColumn(QStringLiteral("StandardCost"), QStringLiteral("Harga Standar"), 85, Qt::AlignRight, UnitCostFormat),
    };
    // Each tuple gives the column name, its caption and the boolean field it shows. The lambda
    // copies `field`, a pointer to a string literal, so it stays valid after the loop.
    for (const auto& [name, caption, field] : {std::tuple{"SoldText", "Jual", "Sold"},
                                               {"PurchasedText", "Beli", "Purchased"},
                                               {"ManufacturedText", "Produksi", "Manufactured"},
                                               {"MaterialText", "Material", "Material"}})
        l.columns.push_back(ListColumn(QString::fromLatin1(name), QString::fromLatin1(caption), 45)
                                .computedBy([field](const Context& c) { return yes(c, field); }));
    return l;
}

double number(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    return db::isMoney(v) ? db::variantToMoney(v).toDouble() : v.toDouble();
}

// Reads `field` of the named data source's current row, with nulls as 0.
double of(const Context& c, const char* dataset, const char* field)
{
    return number(c.value(QString::fromLatin1(dataset), QString::fromLatin1(field)));
}

// An empty optional becomes an invalid `QVariant` rather than 0, so a cost that cannot be stated
// is not shown as a number.
QVariant optionalValue(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// The unit cost comes from the material's own item row, joined into the `materials` query.
double unitCostOf(const Context& c)
{
    return inventory::materialUnitCost(of(c, "materials", "StandardCost"), of(c, "materials", "WgtAvgCost"));
}

// Reads from `items`, the master row of the item currently printing, so material and resource
// lines see their parent's batch size.
double batchOf(const Context& c) { return of(c, "items", "QtyProducedPerBatch"); }

// A formula line's percent of the batch's output, as a quantity per batch.
double materialPerBatchOf(const Context& c)
{
    return inventory::formulaQuantity(of(c, "materials", "UtopianQty"), batchOf(c));
}

QVariant materialSubtotalOf(const Context& c)
{
    return optionalValue(
        inventory::materialSubtotal(unitCostOf(c), materialPerBatchOf(c), of(c, "materials", "WastePC")));
}

// A negative hourly cost is treated as 0, and a null one already reads as 0.
double costPerHourOf(const Context& c) { return std::max(0.0, of(c, "resources", "StandardCostHr")); }

// Hours times hourly cost, for example 2.5 h at 40 gives 100.
QVariant resourceSubtotalOf(const Context& c) { return of(c, "resources", "Hours") * costPerHourOf(c); }

// Reads an accumulated sum by name from the report context, 0 when it is null.
double sumOf(const Context& c, const char* name) { return number(c.sum(QString::fromLatin1(name))); }

// The height of one printed line, and the unit that every band height and row offset below is
// built from.
constexpr double Line = 16;

}  // namespace

namespace inventory {

// When `standardCost` is 0 or below, the average cost is used. For example, (0, 12.345678) gives
// 12.3457 and (5, 9) gives 5.
double materialUnitCost(double standardCost, double wgtAvgCost)
{
    const double cost = standardCost > 0 ? standardCost : wgtAvgCost;
    return std::round(cost * 10000) / 10000;
}

// A negative waste counts as none, so the division below never drops under 1. For example, unit
// cost 10, quantity 3 and waste 25 give 30 / 0.75 = 40. At 100 % the divisor would be 0, so no
// value is returned.
std::optional<double> materialSubtotal(double unitCost, double quantity, double wastePercent)
{
    const double waste = wastePercent > 0 ? wastePercent : 0;
    if (waste >= 100) return std::nullopt;
    return unitCost * quantity / (1 - waste / 100);
}

std::optional<double> perUnit(double perBatch, double qtyProducedPerBatch)
{
    // The negated test also refuses NaN as well as 0 and negatives. For example, 120 per batch
    // with 40 per batch produced gives 3 per unit.
    if (!(qtyProducedPerBatch > 0)) return std::nullopt;
    return perBatch / qtyProducedPerBatch;
}

}  // namespace inventory

// The select, the `FROM` line, the condition and the order are joined with newlines into one
// statement, and `params` supplies the values the condition names.
TrptItems::TrptItems(db::Database& db, const QString& condition, const QString& order, const QVariantMap& params,
                     bool quickReportA4)
    : report::ListReport(itemsLayout(),
                         sqlRows(db,
                                 QStringList{QStringLiteral("SELECT ItemNo, ItemDescription, TaxCodes, WgtAvgCost, "
                                                            "StandardCost,Purchased, Sold, Manufactured,Material "),
                                             QStringLiteral("FROM Item"), condition, order}
                                     .join(QLatin1Char('\n')),
                                 params),
                         quickReportA4)
{}

TrptItemsMtlRes::TrptItemsMtlRes(db::Database& db, bool quickReportA4)
{
    title = QStringLiteral("Item - Material dan Sumber Daya");
    page.switchToA4(quickReportA4);

    // Only items flagged as manufactured are listed, in item-number order, and these rows drive
    // the whole report.
    auto items = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT ItemID, ItemNo, ItemDescription, QtyProducedPerBatch\nFROM Item\n"
                           "WHERE Manufactured = 1\nORDER BY ItemNo"));
    // The outer join keeps formula lines whose material has no item row; those lines then read
    // null costs, which `number` turns into 0.
    auto materialSource = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT M.Seq, M.UtopianQty, M.WastePC, I.ItemNo, I.ItemDescription, I.StandardCost, "
                           "I.WgtAvgCost\nFROM ItemMtl M LEFT OUTER JOIN Item I ON I.ItemID = M.MaterialItemID\n"
                           "WHERE M.ItemID = :ItemID\nORDER BY M.Seq"));
    auto resourceSource = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT R.Seq, R.Task, R.Hours, S.ResourceName, S.StandardCostHr\n"
                           "FROM ItemRes R LEFT OUTER JOIN Resource S ON S.ResourceID = R.ResourceID\n"
                           "WHERE R.ItemID = :ItemID\nORDER BY R.Seq"));
    // The raw pointers are taken before ownership moves into the report, because the `beforeOpen`
    // lambdas need them to rebind and reopen each query per item.
    report::SqlDataSource* materialRows = materialSource.get();
    report::SqlDataSource* resourceRows = resourceSource.get();
    addDataSource(QStringLiteral("items"), std::move(items));
    addDataSource(QStringLiteral("materials"), std::move(materialSource));
    addDataSource(QStringLiteral("resources"), std::move(resourceSource));
    master().source = QStringLiteral("items");

    // Columns of the lines: code, description, quantity, waste, cost, subtotal; the figures as
    // wide as the money bound needs, the description giving up room for them.
    const report::ColumnRow row(page,
                                {{105, QString()}, {215, QString(), true}, {85, TotalFormat}, {75, TotalFormat},
                                 {95, UnitCostFormat}, {118, SubtotalFormat, false, {.bold = true}}},
                                5);
    // The full width of the six columns. It sets the rules, the title and the batch field's reach.
    const double Width = row.total();
    // The first column keeps 10 off the left edge.
    double X[6], W[6];
    // The first column moves 10 right and loses 10 of width, so its right edge and every other
    // column stay where the row placed them.
    for (size_t i = 0; i < 6; ++i) {
        X[i] = row.x(i) + (i == 0 ? 10 : 0);
        W[i] = row.width(i) - (i == 0 ? 10 : 0);
    }

    report::Band& titleBand = setBand(report::BandKind::Title, 30);
    titleBand.label(title, {0, 0, Width, 24}, QStringLiteral("title")).setBold().setSize(14);

    // 1. The item.
    report::Band& item = master().detail();
    // Two lines high, labels then values, with a rule across the top at y = 1.
    item.height = 2 * Line + 4;
    item.line({0, 1}, {Width, 1});
    const double labelY = 3, valueY = 3 + Line;
    item.label(QStringLiteral("No. Item"), {0, labelY, 90, Line}).setBold();
    item.label(QStringLiteral("Deskripsi"), {95, labelY, 300, Line}).setBold();
    // Spans from the cost column to the right edge, so the batch label and value sit over the last
    // two columns.
    const QRectF batch(X[4], 0, Width - X[4], Line);
    item.label(QStringLiteral("Jumlah per Batch"), batch.translated(0, labelY)).setBold().alignRight();
    item.fieldOf(QStringLiteral("items"), QStringLiteral("ItemNo"), {0, valueY, 90, Line}, {},
                 QStringLiteral("ItemNo"));
    item.fieldOf(QStringLiteral("items"), QStringLiteral("ItemDescription"), {95, valueY, 400, Line}, {},
                 QStringLiteral("ItemDescription"));
    item.fieldOf(QStringLiteral("items"), QStringLiteral("QtyProducedPerBatch"), batch.translated(0, valueY), TotalFormat,
                 QStringLiteral("QtyProducedPerBatch"))
        .alignRight();

    // The rectangle of column `i`, one line high, at offset `y` within its band.
    const auto cell = [&](int i, double y = 0) { return QRectF(X[i], y, W[i], Line); };

    // The item footer (a level of one row after the lines) is where both sums start again.
    report::DataLevel& materials = master().addSubDetail(QStringLiteral("materials"));
    report::DataLevel& resources = master().addSubDetail(QStringLiteral("resources"));
    report::DataLevel& itemEnd = master().addSubDetail(QString());
    // Both levels share one hook. It picks the query by the level's source name, binds the current
    // item's `ItemID` and reopens the query, so each item prints only its own lines.
    for (report::DataLevel* level : {&materials, &resources})
        level->beforeOpen = [level, materialRows, resourceRows](Context& c) {
            report::SqlDataSource* rows = level->source == QLatin1String("materials") ? materialRows : resourceRows;
            rows->setParameter(QStringLiteral("ItemID"), c.value(QStringLiteral("items"), QStringLiteral("ItemID")));
            rows->open();
        };
    report::Band& itemFooter = itemEnd.detail();
    // `sumMaterial` collects the same value that each material line prints as its subtotal, and
    // `sumResource` does the same for resources, so the printed lines add up to the footers.
    addSum(QStringLiteral("sumMaterial"), materialSubtotalOf, materials, &itemFooter);
    addSum(QStringLiteral("sumResource"), resourceSubtotalOf, resources, &itemFooter);

    // 2. Materials.
    report::Band& materialHeader = materials.setHeader(Line + 4);
    // Items without material lines print no material header; the footer below uses the same rule.
    materialHeader.onlyWithRows = true;
    int i = 0;
    for (const char* caption : {"No. Item Material", "Deskripsi", "Jumlah/Batch", "Terbuang %", "Harga", "Subtotal"}) {
        report::Item& h = materialHeader.label(QString::fromLatin1(caption), cell(i, 2));
        h.setBold();
        // Columns 2 to 5 hold figures, so their captions align right like the values.
        if (i++ >= 2) h.alignRight();
    }
    report::Band& material = materials.detail();
    material.height = Line;
    material.fieldOf(QStringLiteral("materials"), QStringLiteral("ItemNo"), cell(0), {}, QStringLiteral("MaterialNo"));
    material.fieldOf(QStringLiteral("materials"), QStringLiteral("ItemDescription"), cell(1), {},
                     QStringLiteral("MaterialDescription"));
    // Shows the quantity per batch derived from the stored `UtopianQty` and the batch size, not
    // the stored value itself.
    material
        .computed(
            QStringLiteral("UtopianQty"), [](const Context& c) { return QVariant(materialPerBatchOf(c)); }, cell(2),
            TotalFormat)
        .alignRight();
    material
        .fieldOf(QStringLiteral("materials"), QStringLiteral("WastePC"), cell(3), TotalFormat,
                 QStringLiteral("WastePC"))
        .alignRight();
    material
        .computed(
            QStringLiteral("MaterialCost"), [](const Context& c) { return QVariant(unitCostOf(c)); }, cell(4),
            UnitCostFormat)
        .alignRight();
    material.computed(QStringLiteral("MaterialSubtotal"), materialSubtotalOf, cell(5), SubtotalFormat).alignRight();

    // The caption spans columns 2 to 4, ending 5 short of column 5, and the value sits under the
    // subtotal column.
    const auto footerLine = [&](report::Band& band, double y, const char* caption, const QString& name,
                                report::ValueFn value) {
        band.label(QString::fromLatin1(caption), {X[2], y, X[5] - X[2] - 5, Line}).setBold().alignRight();
        band.computed(name, std::move(value), cell(5, y), TotalFormat).setBold().alignRight();
    };
    report::Band& materialFooter = materials.setFooter(2 * Line + 4);
    materialFooter.onlyWithRows = true;
    materialFooter.line({X[5], 1}, {Width, 1});
    footerLine(materialFooter, 3, "Total Material per Batch:", QStringLiteral("MaterialPerBatch"),
               [](const Context& c) { return QVariant(sumOf(c, "sumMaterial")); });
    // Prints nothing while the item's batch quantity is not above 0.
    footerLine(materialFooter, 3 + Line, "Total Material per Unit:", QStringLiteral("MaterialPerUnit"),
               [](const Context& c) { return optionalValue(inventory::perUnit(sumOf(c, "sumMaterial"), batchOf(c))); });

    // 3. Resources.
    report::Band& resourceHeader = resources.setHeader(Line + 4);
    resourceHeader.onlyWithRows = true;
    i = 0;
    for (const char* caption : {"Pekerjaan", "Sumber daya", "Jam/Batch", "Biaya/Jam", "Subtotal"}) {
        // There are five captions for six columns. For example, i = 1, 2, 3, 4 map to columns 2,
        // 3, 4, 5 because the task fills columns 0 and 1.
        const int column = i == 0 ? 0 : i + 1;  // the task spans the first two columns
        report::Item& h = resourceHeader.label(QString::fromLatin1(caption),
                                               column == 0 ? QRectF(X[0], 2, X[2] - X[0] - 5, Line) : cell(column, 2));
        h.setBold();
        // Hours, cost per hour and subtotal align right, while the resource name in column 2 stays
        // left.
        if (column >= 3) h.alignRight();
        ++i;
    }
    report::Band& resource = resources.detail();
    resource.height = Line;
    // Same span as the task header: columns 0 and 1, less 5 before column 2.
    resource.fieldOf(QStringLiteral("resources"), QStringLiteral("Task"), {X[0], 0, X[2] - X[0] - 5, Line}, {},
                     QStringLiteral("Task"));
    resource.fieldOf(QStringLiteral("resources"), QStringLiteral("ResourceName"), cell(2), {},
                     QStringLiteral("ResourceName"));
    resource
        .fieldOf(QStringLiteral("resources"), QStringLiteral("Hours"), cell(3), TotalFormat, QStringLiteral("Hours"))
        .alignRight();
    resource
        .computed(
            QStringLiteral("CostPerHour"), [](const Context& c) { return QVariant(costPerHourOf(c)); }, cell(4),
            HourCostFormat)
        .alignRight();
    resource.computed(QStringLiteral("ResourceSubtotal"), resourceSubtotalOf, cell(5), SubtotalFormat).alignRight();
    report::Band& resourceFooter = resources.setFooter(2 * Line + 4);
    resourceFooter.onlyWithRows = true;
    resourceFooter.line({X[5], 1}, {Width, 1});
    footerLine(resourceFooter, 3, "Total Resources per Batch:", QStringLiteral("ResourcePerBatch"),
               [](const Context& c) { return QVariant(sumOf(c, "sumResource")); });
    footerLine(resourceFooter, 3 + Line, "Total Sumber daya per Unit:", QStringLiteral("ResourcePerUnit"),
               [](const Context& c) { return optionalValue(inventory::perUnit(sumOf(c, "sumResource"), batchOf(c))); });

    // 4. The item's totals; a kind without lines counts 0.
    itemFooter.height = 2 * Line + 8;
    itemFooter.line({X[5], 1}, {Width, 1});
    footerLine(itemFooter, 3, "Total Item per Batch:", QStringLiteral("ItemPerBatch"),
               [](const Context& c) { return QVariant(sumOf(c, "sumMaterial") + sumOf(c, "sumResource")); });
    footerLine(itemFooter, 3 + Line, "Total Item per Unit:", QStringLiteral("ItemPerUnit"), [](const Context& c) {
        // Materials and resources are added before dividing, so an item with only resource lines
        // still gets a per-unit figure.
        return optionalValue(inventory::perUnit(sumOf(c, "sumMaterial") + sumOf(c, "sumResource"), batchOf(c)));
    });

    // The printed-at footer spans the report's column width rather than the page.
    report::setPrintedAtFooter(*this, Width);
}
