/*
 * Builds the three material and resource usage reports as banded list reports. Each constructor
 * first lets every row of columns it will use adjust the page, then adds the title band, a master
 * level fed from an in-memory source with one row per section (a receipt or an item) and its
 * totals, and two sub-levels whose in-memory sources are refilled with that section's material and
 * resource lines as each section opens. Columns are Cell values placed across the page by
 * fitted(). Totals reuse a column's place through under(), and cellOf() looks columns up by field
 * name. The two comparison reports share buildComparison(), while the stored-detail report is
 * built in its own constructor.
 */
#include "manufacturing/MaterialUsageReports.h"

#include <functional>
#include <stdexcept>
#include <vector>

#include "manufacturing/MaterialUsage.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/report/PlacedColumns.h"
#include "platform/report/ListReport.h"

using namespace manufacturing;

namespace {

// Height of one text line. Band heights and row offsets below are multiples of it plus small gaps;
// for example, a two-line header is 2 * Line + 8 = 40.
constexpr double Line = 16;
// Display format of every number column: thousands separators, two to three decimals, and
// negatives in parentheses.
const QString Amount = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// Converts a db::Money into the QVariant the memory data sources hold, through db::moneyValue.
QVariant money(db::Money m) { return db::moneyValue(m); }
// Gives an empty QVariant in place of a value that does not apply, such as a material's actual
// quantity on a line with hasActual false.
template <typename T> QVariant maybe(bool shown, const T& value)
{
    return shown ? QVariant::fromValue(value) : QVariant();
}
// Works like maybe() for money, going through money() so a shown amount has the same form as the
// unconditional ones.
QVariant maybeMoney(bool shown, db::Money m) { return shown ? money(m) : QVariant(); }

// A column: its field, its caption, where it goes; numbers right-aligned in the amount format.
struct Cell {
    // field is the data-source column a value cell prints. With a prefix ("hdr", "lbl") it also
    // names the items the bands create, so those names stay unique per column.
    QString field, caption;
    // x is 0 in every designed row below until fitted() places the row; width starts as the
    // designed width.
    double x, width;
    bool number = true;
    // Gives a rectangle one Line high at this column; a cell at x 100 with width 64 gives {100, y,
    // 64, 16}.
    QRectF at(double y) const { return {x, y, width, Line}; }
};

// The cells laid across the page at their designed widths, 4 apart (report::placeAcross).
std::vector<Cell> fitted(report::PageSetup& page, std::vector<Cell> cells)
{
    // The callback gives placement the text format of number columns and an empty format for text
    // columns. The vector is taken by value, so the caller's designed row stays untouched.
    report::placeAcross(page, cells, 4, [](const Cell& c) { return c.number ? Amount : QString(); });
    return cells;
}

// Linear search by field name. An unknown name throws std::logic_error carrying that name, so a
// misspelt column fails while the layout is being built.
const Cell& cellOf(const std::vector<Cell>& cells, const char* field)
{
    for (const Cell& c : cells)
        if (c.field == QLatin1String(field)) return c;
    throw std::logic_error(field);
}

// The cell at the place of column `column` of `cells`, printing `field`.
Cell under(const std::vector<Cell>& cells, const char* column, const char* field)
{
    // Copies the column's x and width, then swaps in the total's field and drops the caption, so
    // only the value prints there; under(cells, "StdSubtotal", "MtlStd") prints MtlStd where the
    // standard subtotals stand.
    Cell c = cellOf(cells, column);
    c.field = QString::fromLatin1(field);
    c.caption.clear();
    return c;
}

// From the left of the first cell to the right of the last.
QRectF across(const Cell& first, const Cell& last, double y) { return {first.x, y, last.x + last.width - first.x, Line}; }
// Right edge of the last column, used as the end of footer and summary rules.
double rightOf(const std::vector<Cell>& cells) { return cells.back().x + cells.back().width; }

// The rows of columns of the layouts, at their designed widths (fitted() places them).
std::vector<Cell> sectionRow(bool receipt)
{
    // Section columns: item number, description, batch count and mixing quantity. The receipt
    // layouts add date, order number and receipt number. Every field name here appears in
    // SectionFields.
    std::vector<Cell> cells{{"ItemNo", "No. Item", 0, 80, false},
                            {"ItemDescription", "Deskripsi", 0, 170, false},
                            {"Batches", "Jumlah Batch", 0, 90},
                            {"QtyMixing", "Total Mixing", 0, 90}};
    if (receipt) {
        cells.push_back({"ReceiptDate", "Tanggal", 0, 64, false});
        cells.push_back({"MfgOrderNo", "No. Order", 0, 90, false});
        cells.push_back({"ReceiptNo", "No. Penerimaan", 0, 106, false});
    }
    return cells;
}
// Compared material columns: unit cost, then quantity and subtotal for standard and for actual,
// then the variance subtotal. The repeated "Qty"/"Subtotal" captions are told apart by the group
// labels above them.
std::vector<Cell> comparedMaterials()
{
    return {{"MtlItemNo", "No. Item", 0, 76, false}, {"MtlDescription", "Deskripsi", 0, 150, false},
            {"UnitCost", "Biaya/Unit", 0, 64},     {"StdQty", "Qty", 0, 64},
            {"StdSubtotal", "Subtotal", 0, 80},    {"ActQty", "Qty", 0, 64},
            {"ActSubtotal", "Subtotal", 0, 80},    {"VarSubtotal", "Subtotal", 0, 100}};
}
// byReceipt changes only the StdHours caption. The field names, which buildComparison() looks up,
// are the same in both layouts.
std::vector<Cell> comparedResources(bool byReceipt)
{
    return {{"Task", "Kerjaan", 0, 90, false},
            {"ResourceName", "Sumber daya", 0, 110, false},
            {"CostHr", "Biaya/Jam", 0, 60},
            {"StdHoursPerBatch", "Jam/Unit", 0, 50},
            {"StdHours", byReceipt ? "Jam" : "Hours", 0, 50},
            {"StdCost", "Ext. Biaya", 0, 70},
            {"ActHoursPerBatch", "Jam/Unit", 0, 50},
            {"ActHours", "Jam", 0, 44},
            {"ActCost", "Ext. Biaya", 0, 60},
            {"VarCost", "Ext. Biaya", 0, 98}};
}
// Stored material lines of a receipt. Amount is the column under which every total of the detail
// report stands.
std::vector<Cell> storedMaterials()
{
    return {{"MtlItemNo", "No. Item", 0, 80, false},  {"MtlDescription", "Deskripsi", 0, 180, false},
            {"QtyFormula", "Formula (%)", 0, 70},   {"QtyUsed", "Qty", 0, 70},
            {"UnitCost", "Avg. Harga Beli", 0, 90}, {"UnitFormulaPrice", "Harga", 0, 90},
            {"Amount", "Subtotal", 0, 114}};
}
// Stored resource lines. The last column, Amount, is later moved so it ends where the materials'
// Amount ends.
std::vector<Cell> storedResources()
{
    return {{"Task", "Kerjaan", 0, 140, false},
            {"ResourceName", "Sumber daya", 0, 180, false},
            {"CostHr", "Biaya/Jam", 0, 90},
            {"HoursUsed", "Jam", 0, 90},
            {"Amount", "Ext. Biaya", 0, 114}};
}

// The page turns landscape before anything is placed when one of the rows needs it, so that
// every band spans the same width.
void turnPageFor(report::PageSetup& page, const std::vector<std::vector<Cell>>& rows)
{
    // The placed cells are dropped; only the changes fitted() makes to page matter here. Call this
    // before any band is laid out, because every later fitted() and bodyWidth() reads that page.
    for (const auto& row : rows) fitted(page, row);
}

// Bold header labels named "hdr" plus the field. Number captions are right-aligned so they sit
// over their right-aligned values.
void captions(report::Band& band, const std::vector<Cell>& cells, double y)
{
    for (const Cell& c : cells) {
        report::Item& caption = band.label(c.caption, c.at(y), QStringLiteral("hdr") + c.field);
        caption.setBold();
        if (c.number) caption.alignRight();
    }
}

// One value item per cell, named after the field it prints; number cells get the Amount format and
// right alignment.
void fields(report::Band& band, const std::vector<Cell>& cells, double y)
{
    for (const Cell& c : cells) {
        report::Item& value = band.field(c.field, c.at(y), c.number ? Amount : QString(), c.field);
        if (c.number) value.alignRight();
    }
}

// A line of labelled amounts under the columns `cells` (the caption left of the first one).
void totalLine(report::Band& band, const QString& caption, const std::vector<Cell>& cells, double y)
{
    // The caption ends 4 units left of the first amount, the same as the gap between columns; with
    // the first amount at x 400, the caption spans 0 to 396.
    band.label(caption, {0, y, cells.front().x - 4, Line}, QStringLiteral("lbl") + cells.front().field)
        .setBold()
        .alignRight();
    fields(band, cells, y);
}

// The title band: the report title, the item chosen and the dates chosen.
void setUsageTitle(report::Report& report, const QString& title, const ProductionReceiptSelection& selection)
{
    // The width is read after turnPageFor(), so the right-aligned selection labels reach the right
    // margin of the page as turned.
    const double width = report::bodyWidth(report.page);
    // Band height is 2 * Line + 10 = 42, which holds the 24-high title and the date line that runs
    // from y Line + 4 = 20 to 36.
    report::Band& band = report.setBand(report::BandKind::Title, 2 * Line + 10);
    band.label(title, {0, 0, 460, 24}, QStringLiteral("title")).setBold().setSize(14);
    // The item selection sits at the right of the first line from x 460, and the date selection at
    // the right of the second line from x 300; both run to the body width.
    band.label(selection.itemLabel(), {460, 0, width - 460, Line}, QStringLiteral("lblSelection")).alignRight();
    band.label(selection.dateLabel(), {300, Line + 4, width - 300, Line}, QStringLiteral("lblDateSelection"))
        .alignRight();
}

// The section line under its column heading, for a receipt or for an item.
void setSectionBands(report::Report& report, bool receipt)
{
    // Cells are placed for this page. Header captions at y 3 and detail values at y 4 both sit in
    // bands Line + 6 = 22 high.
    const std::vector<Cell> cells = fitted(report.page, sectionRow(receipt));
    const double width = report::bodyWidth(report.page);
    captions(report::setRuledColumnHeader(report, width, Line + 6), cells, 3);
    report::Band& detail = report.master().detail();
    detail.height = Line + 6;
    fields(detail, cells, 4);
    // Receipt dates print as day, short month and two-digit year. Item sections have no
    // ReceiptDate cell, which is why the lookup is guarded by receipt.
    if (receipt) detail.item(QStringLiteral("ReceiptDate"))->format = QStringLiteral("dd mmm yy");
    // Every section value is bold, which sets it apart from the lines under it.
    for (report::Item& item : detail.items()) item.setBold();
    report::setPrintedAtFooter(report, width);
}

// A level of lines under each section, refilled from the section's lines as it opens.
report::DataLevel& addLines(report::Report& report, const QString& name, const QStringList& fieldNames,
                            std::function<void(int section, report::MemoryDataSource& rows)> fill)
{
    // The report takes ownership of the source. The raw pointer kept in the lambda depends on the
    // report holding the source for as long as the level runs.
    auto rows = std::make_unique<report::MemoryDataSource>(fieldNames);
    report::MemoryDataSource* source = rows.get();
    report.addDataSource(name, std::move(rows));
    report::DataLevel& level = report.master().addSubDetail(name);
    // Each time the level opens, the source is cleared and refilled from the master row's Section
    // value, the index into the section vector; opening section 2 lists only the lines of section
    // 2.
    level.beforeOpen = [source, fill](report::Context& c) {
        source->clear();
        fill(c.value(QStringLiteral("Section")).toInt(), *source);
    };
    // Each line is exactly one Line high, with no gap.
    level.detail().height = Line;
    return level;
}

// Values are in the order of SectionFields. Section is the row's index, which addLines() reads
// back to find the section's lines.
QVariantList sectionValues(int index, const UsageSection& s)
{
    return {index, s.itemNo, s.description, s.batches, s.qtyMixing, s.receiptDate, s.mfgOrderNo, s.receiptNo};
}
// These eight names must keep the order of sectionValues(); callers append their totals after
// them.
const QStringList SectionFields{"Section",   "ItemNo",      "ItemDescription", "Batches",
                                "QtyMixing", "ReceiptDate", "MfgOrderNo",      "ReceiptNo"};

// The standard-against-actual layout of either section kind.
void buildComparison(report::Report& report, std::vector<UsageSection> sectionsIn, bool byReceipt)
{
    // Shared so that the fill lambdas, which run after this function has returned, keep the
    // sections alive.
    auto sections = std::make_shared<std::vector<UsageSection>>(std::move(sectionsIn));
    QStringList names = SectionFields;
    // Twelve totals follow the section fields: material, resource, item and per-unit amounts, each
    // as standard, actual and variance. The row values below must keep this same order, for 20
    // values per row.
    names << "MtlStd"
          << "MtlAct"
          << "MtlVar"
          << "ResStd"
          << "ResAct"
          << "ResVar"
          << "ItemStd"
          << "ItemAct"
          << "ItemVar"
          << "UnitStd"
          << "UnitAct"
          << "UnitVar";
    auto master = std::make_unique<report::MemoryDataSource>(names);
    for (size_t i = 0; i < sections->size(); ++i) {
        const UsageSection& s = (*sections)[i];
        // A section without perUnit gets blank per-unit amounts. value_or supplies defaults only
        // so that unit can be read in both cases.
        const bool perUnit = s.perUnit.has_value();
        const UsageAmounts unit = s.perUnit.value_or(UsageAmounts{});
        master->addRow(sectionValues(static_cast<int>(i), s) +
                       QVariantList{money(s.materialTotal.standard), money(s.materialTotal.actual),
                                    money(s.materialTotal.variance), money(s.resourceTotal.standard),
                                    money(s.resourceTotal.actual), money(s.resourceTotal.variance),
                                    money(s.itemTotal.standard), money(s.itemTotal.actual), money(s.itemTotal.variance),
                                    maybeMoney(perUnit, unit.standard), maybeMoney(perUnit, unit.actual),
                                    maybeMoney(perUnit, unit.variance)});
    }
    report.addDataSource(QStringLiteral("sections"), std::move(master));
    // The master level walks this source, one row per section.
    report.master().source = QStringLiteral("sections");
    setSectionBands(report, byReceipt);

    // Materials: cost per unit of product, then standard, actual and variance.
    const std::vector<Cell> materialCells = fitted(report.page, comparedMaterials());
    // Returns a copy of the named cell, used for group labels and for where rules start.
    const auto mc = [&materialCells](const char* f) { return cellOf(materialCells, f); };
    report::DataLevel& materials = addLines(
        report, QStringLiteral("materials"),
        {"MtlItemNo", "MtlDescription", "UnitCost", "StdQty", "StdSubtotal", "ActQty", "ActSubtotal", "VarSubtotal"},
        [sections](int section, report::MemoryDataSource& rows) {
            // Standard columns are blank on lines with no standard, and actual columns are blank
            // on lines with no actual. The variance is shown on every line.
            for (const MaterialUsageLine& l : (*sections)[section].materials)
                rows.addRow({l.itemNo, l.description, maybeMoney(l.hasStandard, l.unitCost),
                             maybe(l.hasStandard, l.standardQty), maybeMoney(l.hasStandard, l.subtotal.standard),
                             maybe(l.hasActual, l.actualQty), maybeMoney(l.hasActual, l.subtotal.actual),
                             money(l.subtotal.variance)});
        });
    // Line values sit at y 0 in the Line-high detail band.
    fields(materials.detail(), materialCells, 0);
    // The header is 2 * Line + 8 = 40 high: group labels at y 4 and captions at y Line + 6 = 22.
    report::Band& materialHeader = materials.setHeader(2 * Line + 8);
    materialHeader.onlyWithRows = true;
    // The "Standar" label spans from the left of StdQty to the right of StdSubtotal. Placed 4
    // apart with widths 64 and 80, that is 64 + 4 + 80 = 148 wide.
    materialHeader
        .label(byReceipt ? QStringLiteral("----------------------- Standar -----------------------")
                         : QStringLiteral("--------------- Standar -----------------------"),
               across(mc("StdQty"), mc("StdSubtotal"), 4))
        .alignCenter();
    materialHeader.label(QStringLiteral("------------------ Aktual -------------------"),
                         across(mc("ActQty"), mc("ActSubtotal"), 4))
        .alignCenter();
    // Variance has a single column, so its label takes that column's own rectangle.
    materialHeader.label(QStringLiteral("----- Selisih -----"), mc("VarSubtotal").at(4)).alignRight();
    captions(materialHeader, materialCells, Line + 6);
    report::Band& materialFooter = materials.setFooter(Line + 4);
    // Rule at y 1, from the unit cost column to the last column, over the amounts being totalled.
    materialFooter.line({mc("UnitCost").x, 1}, {rightOf(materialCells), 1});
    // Totals sit at y 3 in a footer Line + 4 = 20 high, each under its subtotal column.
    totalLine(materialFooter, QStringLiteral("Total Bahan baku:"),
              {under(materialCells, "StdSubtotal", "MtlStd"), under(materialCells, "ActSubtotal", "MtlAct"),
               under(materialCells, "VarSubtotal", "MtlVar")},
              3);

    // Resources: hourly cost, then hours and cost standard, actual and variance.
    const std::vector<Cell> resourceCells = fitted(report.page, comparedResources(byReceipt));
    const auto rc = [&resourceCells](const char* f) { return cellOf(resourceCells, f); };
    // The cost columns of the totals under them.
    const auto costs = [&resourceCells](const char* std, const char* act, const char* var) {
        // Puts three total fields under the standard, actual and variance cost columns; for
        // example, costs("ResStd", "ResAct", "ResVar").
        return std::vector<Cell>{under(resourceCells, "StdCost", std), under(resourceCells, "ActCost", act),
                                 under(resourceCells, "VarCost", var)};
    };
    report::DataLevel& resources =
        addLines(report, QStringLiteral("resources"),
                 {"Task", "ResourceName", "CostHr", "StdHoursPerBatch", "StdHours", "StdCost", "ActHoursPerBatch",
                  "ActHours", "ActCost", "VarCost"},
                 [sections](int section, report::MemoryDataSource& rows) {
                     // StdHours and ActHoursPerBatch are optional and blank when absent. The
                     // standard cost shows whenever StdHours is present; the other standard and
                     // actual columns follow hasStandard and hasActual.
                     for (const ResourceUsageLine& l : (*sections)[section].resources)
                         rows.addRow({l.task, l.resourceName, money(l.costPerHour),
                                      maybe(l.hasStandard, l.standardHoursPerBatch),
                                      l.standardHours ? QVariant(*l.standardHours) : QVariant(),
                                      maybeMoney(l.standardHours.has_value(), l.cost.standard),
                                      l.actualHoursPerBatch ? QVariant(*l.actualHoursPerBatch) : QVariant(),
                                      maybe(l.hasActual, l.actualHours), maybeMoney(l.hasActual, l.cost.actual),
                                      money(l.cost.variance)});
                 });
    fields(resources.detail(), resourceCells, 0);
    report::Band& resourceHeader = resources.setHeader(2 * Line + 8);
    resourceHeader.onlyWithRows = true;
    // The standard group spans hours per batch through standard cost; the actual group spans
    // actual hours per batch through actual cost.
    resourceHeader.label(QStringLiteral("-------------- Standar --------------"),
                         across(rc("StdHoursPerBatch"), rc("StdCost"), 4))
        .alignCenter();
    resourceHeader
        .label(byReceipt ? QStringLiteral("--------------- Aktual ----------------")
                         : QStringLiteral("--------------- Actual ----------------"),
               across(rc("ActHoursPerBatch"), rc("ActCost"), 4))
        .alignCenter();
    resourceHeader.label(QStringLiteral("----- Selisih -----"), rc("VarCost").at(4)).alignRight();
    captions(resourceHeader, resourceCells, Line + 6);
    // The footer is 4 * Line + 14 = 78 high, holding three total lines at y 3, Line + 5 = 21 and 2
    // * Line + 7 = 39.
    report::Band& resourceFooter = resources.setFooter(4 * Line + 14);
    // The rule ends at whichever table reaches further right, so it also covers the material
    // columns above.
    const double right = qMax(rightOf(resourceCells), rightOf(materialCells));
    resourceFooter.line({rc("CostHr").x, 1}, {right, 1});
    totalLine(resourceFooter, QStringLiteral("Total Sumber daya:"), costs("ResStd", "ResAct", "ResVar"), 3);
    totalLine(resourceFooter, QStringLiteral("Total Item:"), costs("ItemStd", "ItemAct", "ItemVar"), Line + 5);
    totalLine(resourceFooter, byReceipt ? QStringLiteral("Per Satuan (Unit):") : QStringLiteral("Per Unit:"),
              costs("UnitStd", "UnitAct", "UnitVar"), 2 * Line + 7);

    // Summary after all sections: a rule, and the TOTAL label ending 4 units before the standard
    // cost column.
    report::Band& summary = report.setBand(report::BandKind::Summary, Line + 8);
    summary.line({rc("CostHr").x, 1}, {right, 1}, 2);
    summary.label(QStringLiteral("TOTAL:"), {0, 4, rc("StdCost").x - 4, Line}).setBold().alignRight();
    // One running sum over the master level for each item-total field, each shown by a computed
    // item under its cost column. The init-capture copies the sum name, so the lambda keeps
    // nothing from the loop.
    for (const Cell& c : costs("ItemStd", "ItemAct", "ItemVar")) {
        report.addSum(QStringLiteral("sum") + c.field, c.field, report.master());
        summary
            .computed(
                QStringLiteral("tot") + c.field,
                [name = QStringLiteral("sum") + c.field](const report::Context& ctx) { return ctx.sum(name); }, c.at(4),
                Amount)
            .setBold()
            .alignRight();
    }
}

}  // namespace

// Adjusts the page for all three receipt rows before the title, then builds the comparison over
// the receipts read for the selection.
TrptMtlResUsageByReceipt::TrptMtlResUsageByReceipt(db::Database& db, const ProductionReceiptSelection& selection,
                                                   bool quickReportA4)
{
    title = QStringLiteral("Material and Resource Usage By Receipt");
    page.switchToA4(quickReportA4);
    turnPageFor(page, {sectionRow(true), comparedMaterials(), comparedResources(true)});
    setUsageTitle(*this, QStringLiteral("Penerimaan Produksi Rinci"), selection);
    buildComparison(*this, usageByReceipt(db, selection), true);
}

// Follows the same steps with the item section row and the item captions; sections come from
// usageByItem().
TrptMtlResUsageByItem::TrptMtlResUsageByItem(db::Database& db, const ProductionReceiptSelection& selection,
                                             bool quickReportA4)
{
    title = QStringLiteral("Material and Resource Usage By Item");
    page.switchToA4(quickReportA4);
    turnPageFor(page, {sectionRow(false), comparedMaterials(), comparedResources(false)});
    setUsageTitle(*this, QStringLiteral("Bahan baku dan Sumber daya Per-Item"), selection);
    buildComparison(*this, usageByItem(db, selection), false);
}

// Builds the stored-usage detail in place: one master row per receipt with four totals, its stored
// material and resource lines, and every total stacked under the material Amount column.
TrptMtlResUsageByReceiptDetail::TrptMtlResUsageByReceiptDetail(db::Database& db,
                                                               const ProductionReceiptSelection& selection,
                                                               bool quickReportA4)
{
    title = QStringLiteral("Material and Resource Usage By Receipt");
    page.switchToA4(quickReportA4);
    turnPageFor(page, {sectionRow(true), storedMaterials(), storedResources()});
    setUsageTitle(*this, QStringLiteral("Bahan baku dan Sumber daya per-Penerimaan Detail"), selection);
    // Shared with the fill lambdas, which read it after the constructor has returned.
    auto receipts = std::make_shared<std::vector<StoredUsage>>(storedUsageByReceipt(db, selection));
    QStringList names = SectionFields;
    names << "MtlTotal"
          << "ResTotal"
          << "ItemTotal"
          << "UnitTotal";
    auto master = std::make_unique<report::MemoryDataSource>(names);
    for (size_t i = 0; i < receipts->size(); ++i) {
        const StoredUsage& u = (*receipts)[i];
        // A receipt without perUnit gets a blank UnitTotal.
        master->addRow(sectionValues(static_cast<int>(i), u.receipt) +
                       QVariantList{money(u.materialTotal), money(u.resourceTotal), money(u.itemTotal),
                                    u.perUnit ? money(*u.perUnit) : QVariant()});
    }
    addDataSource(QStringLiteral("sections"), std::move(master));
    this->master().source = QStringLiteral("sections");
    setSectionBands(*this, true);

    const std::vector<Cell> materialCells = fitted(page, storedMaterials());
    const auto mc = [&materialCells](const char* f) { return cellOf(materialCells, f); };
    // Right edge of the material Amount column; the rules and the resource Amount column end here.
    const double right = rightOf(materialCells);
    report::DataLevel& materials =
        addLines(*this, QStringLiteral("materials"),
                 {"MtlItemNo", "MtlDescription", "QtyFormula", "QtyUsed", "UnitCost", "UnitFormulaPrice", "Amount"},
                 [receipts](int section, report::MemoryDataSource& rows) {
                     for (const StoredMaterialLine& l : (*receipts)[section].materials)
                         rows.addRow({l.itemNo, l.description, l.qtyFormula, l.qtyUsed, money(l.unitCost),
                                      money(l.unitFormulaPrice), money(l.amount)});
                 });
    fields(materials.detail(), materialCells, 0);
    report::Band& materialHeader = materials.setHeader(2 * Line + 8);
    materialHeader.onlyWithRows = true;
    // There is a single group label: stored lines carry no standard, so "Aktual" spans QtyUsed
    // through Amount.
    materialHeader.label(QStringLiteral("--------------- Aktual ----------------"),
                         across(mc("QtyUsed"), mc("Amount"), 4))
        .alignCenter();
    captions(materialHeader, materialCells, Line + 6);
    report::Band& materialFooter = materials.setFooter(Line + 4);
    materialFooter.line({mc("UnitFormulaPrice").x, 1}, {right, 1});
    // One total under Amount, at y 3 in the Line + 4 footer.
    totalLine(materialFooter, QStringLiteral("Total Material:"), {under(materialCells, "Amount", "MtlTotal")}, 3);

    // The resources' cost stands under the materials' subtotal.
    std::vector<Cell> resourceCells = fitted(page, storedResources());
    // Sets x so the right edge equals right. With both Amount columns designed 114 wide, they
    // start at the same x.
    resourceCells.back().x = right - resourceCells.back().width;
    report::DataLevel& resources =
        addLines(*this, QStringLiteral("resources"), {"Task", "ResourceName", "CostHr", "HoursUsed", "Amount"},
                 [receipts](int section, report::MemoryDataSource& rows) {
                     for (const StoredResourceLine& l : (*receipts)[section].resources)
                         rows.addRow({l.task, l.resourceName, money(l.costPerHour), l.hoursUsed, money(l.amount)});
                 });
    fields(resources.detail(), resourceCells, 0);
    // The header is one line deep (Line + 8 = 24), with captions at y 4, because no group label
    // sits above them.
    report::Band& resourceHeader = resources.setHeader(Line + 8);
    resourceHeader.onlyWithRows = true;
    captions(resourceHeader, resourceCells, 4);
    // The footer is 3 * Line + 12 = 60 high, for totals at y 3, 21 and 39.
    report::Band& resourceFooter = resources.setFooter(3 * Line + 12);
    resourceFooter.line({mc("UnitFormulaPrice").x, 1}, {right, 1});
    // Every total here is placed under the material Amount column, so all amounts of the report
    // end on the same edge.
    totalLine(resourceFooter, QStringLiteral("Total Sumber daya:"), {under(materialCells, "Amount", "ResTotal")}, 3);
    totalLine(resourceFooter, QStringLiteral("Total Item:"), {under(materialCells, "Amount", "ItemTotal")}, Line + 5);
    totalLine(resourceFooter, QStringLiteral("Per Satuan (Unit):"), {under(materialCells, "Amount", "UnitTotal")},
              2 * Line + 7);

    report::Band& summary = setBand(report::BandKind::Summary, Line + 8);
    summary.line({mc("UnitFormulaPrice").x, 1}, {right, 1}, 2);
    summary.label(QStringLiteral("TOTAL:"), {0, 4, mc("Amount").x - 4, Line}).setBold().alignRight();
    // The grand total sums ItemTotal over the master level, one value per receipt.
    addSum(QStringLiteral("sumItemTotal"), QStringLiteral("ItemTotal"), this->master());
    summary
        .computed(
            QStringLiteral("totItemTotal"),
            [](const report::Context& ctx) { return ctx.sum(QStringLiteral("sumItemTotal")); }, mc("Amount").at(4),
            Amount)
        .setBold()
        .alignRight();
}
