#include "manufacturing/MaterialUsageReports.h"

#include <functional>
#include <vector>

#include "manufacturing/MaterialUsage.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"

using namespace manufacturing;

namespace {

constexpr double Width = 718;  // A4 portrait inside the margins
constexpr double Line = 16;
const QString Amount = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

QVariant money(db::Money m) { return db::moneyValue(m); }
template <typename T> QVariant maybe(bool shown, const T& value)
{
    return shown ? QVariant::fromValue(value) : QVariant();
}
QVariant maybeMoney(bool shown, db::Money m) { return shown ? money(m) : QVariant(); }

// A column: its field, its caption, where it goes; numbers right-aligned in the amount format.
struct Cell {
    QString field, caption;
    double x, width;
    bool number = true;
    QRectF at(double y) const { return {x, y, width, Line}; }
};

void captions(report::Band& band, const std::vector<Cell>& cells, double y)
{
    for (const Cell& c : cells) {
        report::Item& caption = band.label(c.caption, c.at(y), QStringLiteral("hdr") + c.field);
        caption.setBold();
        if (c.number) caption.alignRight();
    }
}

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
    band.label(caption, {0, y, cells.front().x - 4, Line}, QStringLiteral("lbl") + cells.front().field)
        .setBold()
        .alignRight();
    fields(band, cells, y);
}

// The title band: the report title, the item chosen and the dates chosen.
void setUsageTitle(report::Report& report, const QString& title, const ProductionReceiptSelection& selection)
{
    report::Band& band = report.setBand(report::BandKind::Title, 2 * Line + 10);
    band.label(title, {0, 0, 460, 24}, QStringLiteral("title")).setBold().setSize(14);
    band.label(selection.itemLabel(), {460, 0, Width - 460, Line}, QStringLiteral("lblSelection")).alignRight();
    band.label(selection.dateLabel(), {300, Line + 4, Width - 300, Line}, QStringLiteral("lblDateSelection"))
        .alignRight();
}

// The section line under its column heading, for a receipt or for an item.
void setSectionBands(report::Report& report, bool receipt)
{
    std::vector<Cell> cells{{"ItemNo", "No. Item", 0, 80, false},
                            {"ItemDescription", "Deskripsi", 84, 170, false},
                            {"Batches", "Jumlah Batch", 258, 90},
                            {"QtyMixing", "Total Mixing", 352, 90}};
    if (receipt) {
        cells.push_back({"ReceiptDate", "Tanggal", 450, 64, false});
        cells.push_back({"MfgOrderNo", "No. Order", 518, 90, false});
        cells.push_back({"ReceiptNo", "No. Penerimaan", 612, 106, false});
    }
    captions(report::setRuledColumnHeader(report, Width, Line + 6), cells, 3);
    report::Band& detail = report.master().detail();
    detail.height = Line + 6;
    fields(detail, cells, 4);
    if (receipt) detail.item(QStringLiteral("ReceiptDate"))->format = QStringLiteral("dd mmm yy");
    for (report::Item& item : detail.items()) item.setBold();
    report::setPrintedAtFooter(report, Width);
}

// A level of lines under each section, refilled from the section's lines as it opens.
report::DataLevel& addLines(report::Report& report, const QString& name, const QStringList& fieldNames,
                            std::function<void(int section, report::MemoryDataSource& rows)> fill)
{
    auto rows = std::make_unique<report::MemoryDataSource>(fieldNames);
    report::MemoryDataSource* source = rows.get();
    report.addDataSource(name, std::move(rows));
    report::DataLevel& level = report.master().addSubDetail(name);
    level.beforeOpen = [source, fill](report::Context& c) {
        source->clear();
        fill(c.value(QStringLiteral("Section")).toInt(), *source);
    };
    level.detail().height = Line;
    return level;
}

QVariantList sectionValues(int index, const UsageSection& s)
{
    return {index, s.itemNo, s.description, s.batches, s.qtyMixing, s.receiptDate, s.mfgOrderNo, s.receiptNo};
}
const QStringList SectionFields{"Section",   "ItemNo",      "ItemDescription", "Batches",
                                "QtyMixing", "ReceiptDate", "MfgOrderNo",      "ReceiptNo"};

// The standard-against-actual layout of either section kind.
void buildComparison(report::Report& report, std::vector<UsageSection> sectionsIn, bool byReceipt)
{
    auto sections = std::make_shared<std::vector<UsageSection>>(std::move(sectionsIn));
    QStringList names = SectionFields;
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
    report.master().source = QStringLiteral("sections");
    setSectionBands(report, byReceipt);

    // Materials: cost per unit of product, then standard, actual and variance.
    const std::vector<Cell> materialCells{
        {"MtlItemNo", "No. Item", 0, 76, false}, {"MtlDescription", "Deskripsi", 80, 150, false},
        {"UnitCost", "Biaya/Unit", 234, 64},     {"StdQty", "Qty", 302, 64},
        {"StdSubtotal", "Subtotal", 370, 80},    {"ActQty", "Qty", 454, 64},
        {"ActSubtotal", "Subtotal", 522, 80},    {"VarSubtotal", "Subtotal", 618, 100}};
    report::DataLevel& materials = addLines(
        report, QStringLiteral("materials"),
        {"MtlItemNo", "MtlDescription", "UnitCost", "StdQty", "StdSubtotal", "ActQty", "ActSubtotal", "VarSubtotal"},
        [sections](int section, report::MemoryDataSource& rows) {
            for (const MaterialUsageLine& l : (*sections)[section].materials)
                rows.addRow({l.itemNo, l.description, maybeMoney(l.hasStandard, l.unitCost),
                             maybe(l.hasStandard, l.standardQty), maybeMoney(l.hasStandard, l.subtotal.standard),
                             maybe(l.hasActual, l.actualQty), maybeMoney(l.hasActual, l.subtotal.actual),
                             money(l.subtotal.variance)});
        });
    fields(materials.detail(), materialCells, 0);
    report::Band& materialHeader = materials.setHeader(2 * Line + 8);
    materialHeader.onlyWithRows = true;
    materialHeader
        .label(byReceipt ? QStringLiteral("----------------------- Standar -----------------------")
                         : QStringLiteral("--------------- Standar -----------------------"),
               {302, 4, 148, Line})
        .alignCenter();
    materialHeader.label(QStringLiteral("------------------ Aktual -------------------"), {454, 4, 148, Line})
        .alignCenter();
    materialHeader.label(QStringLiteral("----- Selisih -----"), {618, 4, 100, Line}).alignRight();
    captions(materialHeader, materialCells, Line + 6);
    report::Band& materialFooter = materials.setFooter(Line + 4);
    materialFooter.line({234, 1}, {Width, 1});
    totalLine(materialFooter, QStringLiteral("Total Bahan baku:"),
              {{"MtlStd", "", 370, 80}, {"MtlAct", "", 522, 80}, {"MtlVar", "", 618, 100}}, 3);

    // Resources: hourly cost, then hours and cost standard, actual and variance.
    const std::vector<Cell> resourceCells{{"Task", "Kerjaan", 0, 90, false},
                                          {"ResourceName", "Sumber daya", 94, 110, false},
                                          {"CostHr", "Biaya/Jam", 208, 60},
                                          {"StdHoursPerBatch", "Jam/Unit", 272, 50},
                                          {"StdHours", byReceipt ? "Jam" : "Hours", 326, 50},
                                          {"StdCost", "Ext. Biaya", 380, 70},
                                          {"ActHoursPerBatch", "Jam/Unit", 454, 50},
                                          {"ActHours", "Jam", 508, 44},
                                          {"ActCost", "Ext. Biaya", 556, 60},
                                          {"VarCost", "Ext. Biaya", 620, 98}};
    report::DataLevel& resources =
        addLines(report, QStringLiteral("resources"),
                 {"Task", "ResourceName", "CostHr", "StdHoursPerBatch", "StdHours", "StdCost", "ActHoursPerBatch",
                  "ActHours", "ActCost", "VarCost"},
                 [sections](int section, report::MemoryDataSource& rows) {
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
    resourceHeader.label(QStringLiteral("-------------- Standar --------------"), {272, 4, 178, Line}).alignCenter();
    resourceHeader
        .label(byReceipt ? QStringLiteral("--------------- Aktual ----------------")
                         : QStringLiteral("--------------- Actual ----------------"),
               {454, 4, 162, Line})
        .alignCenter();
    resourceHeader.label(QStringLiteral("----- Selisih -----"), {620, 4, 98, Line}).alignRight();
    captions(resourceHeader, resourceCells, Line + 6);
    report::Band& resourceFooter = resources.setFooter(4 * Line + 14);
    resourceFooter.line({208, 1}, {Width, 1});
    totalLine(resourceFooter, QStringLiteral("Total Sumber daya:"),
              {{"ResStd", "", 380, 70}, {"ResAct", "", 556, 60}, {"ResVar", "", 620, 98}}, 3);
    totalLine(resourceFooter, QStringLiteral("Total Item:"),
              {{"ItemStd", "", 380, 70}, {"ItemAct", "", 556, 60}, {"ItemVar", "", 620, 98}}, Line + 5);
    totalLine(resourceFooter, byReceipt ? QStringLiteral("Per Satuan (Unit):") : QStringLiteral("Per Unit:"),
              {{"UnitStd", "", 380, 70}, {"UnitAct", "", 556, 60}, {"UnitVar", "", 620, 98}}, 2 * Line + 7);

    report::Band& summary = report.setBand(report::BandKind::Summary, Line + 8);
    summary.line({208, 1}, {Width, 1}, 2);
    summary.label(QStringLiteral("TOTAL:"), {0, 4, 376, Line}).setBold().alignRight();
    for (const Cell& c :
         std::vector<Cell>{{"ItemStd", "", 380, 70}, {"ItemAct", "", 556, 60}, {"ItemVar", "", 620, 98}}) {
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

TrptMtlResUsageByReceipt::TrptMtlResUsageByReceipt(db::Database& db, const ProductionReceiptSelection& selection,
                                                   bool quickReportA4)
{
    title = QStringLiteral("Material and Resource Usage By Receipt");
    page.switchToA4(quickReportA4);
    setUsageTitle(*this, QStringLiteral("Penerimaan Produksi Rinci"), selection);
    buildComparison(*this, usageByReceipt(db, selection), true);
}

TrptMtlResUsageByItem::TrptMtlResUsageByItem(db::Database& db, const ProductionReceiptSelection& selection,
                                             bool quickReportA4)
{
    title = QStringLiteral("Material and Resource Usage By Item");
    page.switchToA4(quickReportA4);
    setUsageTitle(*this, QStringLiteral("Bahan baku dan Sumber daya Per-Item"), selection);
    buildComparison(*this, usageByItem(db, selection), false);
}

TrptMtlResUsageByReceiptDetail::TrptMtlResUsageByReceiptDetail(db::Database& db,
                                                               const ProductionReceiptSelection& selection,
                                                               bool quickReportA4)
{
    title = QStringLiteral("Material and Resource Usage By Receipt");
    page.switchToA4(quickReportA4);
    setUsageTitle(*this, QStringLiteral("Bahan baku dan Sumber daya per-Penerimaan Detail"), selection);
    auto receipts = std::make_shared<std::vector<StoredUsage>>(storedUsageByReceipt(db, selection));
    QStringList names = SectionFields;
    names << "MtlTotal"
          << "ResTotal"
          << "ItemTotal"
          << "UnitTotal";
    auto master = std::make_unique<report::MemoryDataSource>(names);
    for (size_t i = 0; i < receipts->size(); ++i) {
        const StoredUsage& u = (*receipts)[i];
        master->addRow(sectionValues(static_cast<int>(i), u.receipt) +
                       QVariantList{money(u.materialTotal), money(u.resourceTotal), money(u.itemTotal),
                                    u.perUnit ? money(*u.perUnit) : QVariant()});
    }
    addDataSource(QStringLiteral("sections"), std::move(master));
    this->master().source = QStringLiteral("sections");
    setSectionBands(*this, true);

    const std::vector<Cell> materialCells{
        {"MtlItemNo", "No. Item", 0, 80, false},  {"MtlDescription", "Deskripsi", 84, 180, false},
        {"QtyFormula", "Formula (%)", 268, 70},   {"QtyUsed", "Qty", 342, 70},
        {"UnitCost", "Avg. Harga Beli", 416, 90}, {"UnitFormulaPrice", "Harga", 510, 90},
        {"Amount", "Subtotal", 604, 114}};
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
    materialHeader.label(QStringLiteral("--------------- Aktual ----------------"), {342, 4, 376, Line}).alignCenter();
    captions(materialHeader, materialCells, Line + 6);
    report::Band& materialFooter = materials.setFooter(Line + 4);
    materialFooter.line({510, 1}, {Width, 1});
    totalLine(materialFooter, QStringLiteral("Total Material:"), {{"MtlTotal", "", 604, 114}}, 3);

    const std::vector<Cell> resourceCells{{"Task", "Kerjaan", 0, 140, false},
                                          {"ResourceName", "Sumber daya", 144, 180, false},
                                          {"CostHr", "Biaya/Jam", 328, 90},
                                          {"HoursUsed", "Jam", 422, 90},
                                          {"Amount", "Ext. Biaya", 604, 114}};
    report::DataLevel& resources =
        addLines(*this, QStringLiteral("resources"), {"Task", "ResourceName", "CostHr", "HoursUsed", "Amount"},
                 [receipts](int section, report::MemoryDataSource& rows) {
                     for (const StoredResourceLine& l : (*receipts)[section].resources)
                         rows.addRow({l.task, l.resourceName, money(l.costPerHour), l.hoursUsed, money(l.amount)});
                 });
    fields(resources.detail(), resourceCells, 0);
    report::Band& resourceHeader = resources.setHeader(Line + 8);
    resourceHeader.onlyWithRows = true;
    captions(resourceHeader, resourceCells, 4);
    report::Band& resourceFooter = resources.setFooter(3 * Line + 12);
    resourceFooter.line({510, 1}, {Width, 1});
    totalLine(resourceFooter, QStringLiteral("Total Sumber daya:"), {{"ResTotal", "", 604, 114}}, 3);
    totalLine(resourceFooter, QStringLiteral("Total Item:"), {{"ItemTotal", "", 604, 114}}, Line + 5);
    totalLine(resourceFooter, QStringLiteral("Per Satuan (Unit):"), {{"UnitTotal", "", 604, 114}}, 2 * Line + 7);

    report::Band& summary = setBand(report::BandKind::Summary, Line + 8);
    summary.line({510, 1}, {Width, 1}, 2);
    summary.label(QStringLiteral("TOTAL:"), {0, 4, 600, Line}).setBold().alignRight();
    addSum(QStringLiteral("sumItemTotal"), QStringLiteral("ItemTotal"), this->master());
    summary
        .computed(
            QStringLiteral("totItemTotal"),
            [](const report::Context& ctx) { return ctx.sum(QStringLiteral("sumItemTotal")); }, {604, 4, 114, Line},
            Amount)
        .setBold()
        .alignRight();
}
