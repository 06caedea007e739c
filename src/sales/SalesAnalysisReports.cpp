/*
 * Builds the sales analysis reports and the sales invoice register on the report platform. Every
 * analysis shares one layout table, built once per report kind, and TrptSalesAnalysis turns that
 * table into nested groups whose footers print four running sums. linesPrinted_ counts inner lines
 * per level, so a total line or a first-line-only cell can show or hide itself. The register
 * prints one detail line per invoice. Each detail line feeds its taxes into TaxTotalsRecords,
 * which placeTaxLines then lays out under the report total.
 */
#include "sales/SalesAnalysisReports.h"

#include <QSet>

#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/report/ListReport.h"
#include "platform/ui/Formats.h"

namespace sales {

namespace {

using report::Band;
using report::Context;

constexpr double Width = 718;  // A4 and letter, portrait, within the margins
// The height of every text row; bands and cells are sized in multiples of it.
constexpr double Line = report::ListReport::kLineHeight;
// The part after the semicolon formats negatives, so a loss prints as (1,234.50) rather than with
// a minus sign.
const QString MoneyFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// The four sums: period quantity and amount, year-to-date quantity and amount.
struct SumColumn {
    // The row field the column sums; it is also the suffix of the sum's name, as in "ItemTypeID" +
    // "QuantityP".
    const char* field;
    double x, width;
    // Money columns take MoneyFormat; quantities print with no format.
    bool money;
};
// The amount columns hold the money bound, parentheses included, at the readable floor.
constexpr SumColumn SumColumns[] = {
    {"QuantityP", 334, 60, false},
    {"DomesticP", 398, 120, true},
    {"Quantity", 522, 60, false},
    {"Domestic", 586, 132, true},
};

// Field names in the layout tables are plain ASCII literals, so Latin-1 conversion is enough.
AnalysisCell cell(const char* field, double x, double width, bool firstLineOnly = false)
{
    return {QString::fromLatin1(field), x, width, firstLineOnly};
}

// Returns the fixed layout of one report kind. InvoiceRegister gets an empty layout, because the
// register builds its own bands. Levels are listed outer first. A group whose footer list is empty
// closes with its totalCaption label plus the sums. A group with footer cells closes with those
// texts beside the sums, which makes it the printed line of that level.
AnalysisLayout makeLayout(SalesReport report)
{
    // The closing caption shared by every item-type and customer-type level.
    const QString TotalType = QStringLiteral("Total Tipe:");
    // The whole area left of the sum columns: 0 to 330, while the sums start at 334.
    const AnalysisCell Whole = cell("", 0, 330);
    // The field of a heading cell stays empty: the heading only uses its x and width.
    auto column = [](const char* caption, AnalysisCell at) { return std::pair{QString::fromUtf8(caption), at}; };
    switch (report) {
        // One level only: each type prints as a single footer line, and the rules go above the
        // grand total instead.
        case SalesReport::ByType:
            return {"Penjualan Per-Tipe",
                    "Sales by Type",
                    {column("Tipe", Whole)},
                    {{"ItemTypeID", {}, {cell("TypeName", 0, 330)}, {}, false, false}},
                    "Totals:",
                    true};
        // The type opens with a bold name line, its items follow as footer lines, and the type
        // closes with a ruled "Total Tipe:" line.
        case SalesReport::ByTypeItem:
            return {"Penjualan Per-Tipe /Item",
                    "Sales by Type /Item",
                    {column("No. Item", cell("", 0, 80)), column("Deskripsi", cell("", 85, 245))},
                    {{"ItemTypeID", {cell("TypeName", 0, 330)}, {}, TotalType, true, false},
                     {"ItemID", {}, {cell("ItemNo", 0, 80), cell("ItemDescription", 85, 245)}, {}, false, false}},
                    "Total:",
                    false};
        // The item level both opens with a bold line and closes with a ruled total. That total is
        // kept only when two or more customers printed under the item. The customer number is
        // indented to 20 to sit under the item.
        case SalesReport::ByTypeItemCust:
            return {"Penjualan Per-Tipe /Item /Konsumen",
                    "Sales by Type /Item /Customer",
                    {column("Item", cell("", 0, 80)), column("Konsumen", cell("", 85, 245))},
                    {{"ItemTypeID", {cell("TypeName", 0, 330)}, {}, TotalType, false, false},
                     {"ItemID",
                      {cell("ItemNo", 0, 80), cell("ItemDescription", 85, 245)},
                      {},
                      QStringLiteral("Total Item:"),
                      true,
                      true},
                     {"CustomerID", {}, {cell("CustomerNo", 20, 60), cell("CustomerName", 85, 245)}, {}, false, false}},
                    "Total:",
                    false};
        case SalesReport::ByCustomer:
            return {"Penjualan Per-Konsumen",
                    "Sales by Customer",
                    {column("Konsumen", Whole)},
                    {{"CustomerID", {}, {cell("CustomerNo", 0, 60), cell("CustomerName", 65, 265)}, {}, false, false}},
                    "Total:",
                    true};
        // The type level prints no line of its own but counts its items. This lets the type name
        // show on the first item line of each type only, and the type total appear only after two
        // or more items.
        case SalesReport::ByCustTypeItem:
            return {"Penjualan Per-Konsumen /Tipe /Item",
                    "Sales by Customer /Type /Item",
                    {column("Tipe", cell("", 0, 100)), column("No. Item", cell("", 105, 70)),
                     column("Deskripsi", cell("", 180, 150))},
                    {{"CustomerID",
                      {cell("CustomerNo", 0, 60), cell("CustomerNamePhone", 65, 265)},
                      {},
                      QStringLiteral("Total Konsumen:"),
                      false,
                      false},
                     {"ItemTypeID", {}, {}, TotalType, true, true},
                     {"ItemID",
                      {},
                      {cell("TypeName", 0, 100, true), cell("ItemNo", 105, 70), cell("ItemDescription", 180, 150)},
                      {},
                      false,
                      false}},
                    "Total:",
                    false};
        case SalesReport::BySalesman:
            return {"Penjualan Per-Salesmen",
                    "Sales by Salesman",
                    {column("Salesman", Whole)},
                    {{"SalesmanID", {}, {cell("FullName", 0, 330)}, {}, false, false}},
                    "Total:",
                    true};
        case SalesReport::ByCusType:
            return {"Penjualan Per-Tipe Konsumen",
                    "Sales by Customer Type",
                    {column("Tipe Konsumen", Whole)},
                    {{"CustomerTypeID", {}, {cell("TypeName", 0, 330)}, {}, false, false}},
                    "Total:",
                    true};
        case SalesReport::ByCusTypeCustomer:
            return {"Penjualan Per-Tipe Konsumen /Konsumen",
                    "Sales by Customer Type /Customer",
                    {column("Konsumen", Whole)},
                    {{"CustomerTypeID", {cell("TypeName", 0, 330)}, {}, TotalType, true, false},
                     {"CustomerID", {}, {cell("CustomerNo", 0, 60), cell("CustomerName", 65, 265)}, {}, false, false}},
                    "Total:",
                    false};
        // The register has no analysis layout, so it falls through to the empty one.
        case SalesReport::InvoiceRegister:
            break;
    }
    return {};
}

// The sums of a band in the four columns, with short rules above them when asked.
void addSums(Band& band, const QString& prefix, double top, bool rules)
{
    // One computed sum per column, in the order of SumColumns, left to right.
    for (const SumColumn& c : SumColumns) {
        const QString field = QString::fromLatin1(c.field);
        // The group's key makes the name unique per level, for example "CustomerIDDomestic". The
        // same name is registered with addSum by the caller.
        const QString sum = prefix + field;
        // The rule starts 10 units inside the column and stands 3 units above the figure. This is
        // why ruled footers place their text at 8 rather than 1.
        if (rules) band.line({c.x + 10, top - 3}, {c.x + c.width, top - 3}, 1, sum + QStringLiteral("Rule"));
        // The value is read at print time from the sum named the same way, so the registration
        // must exist before the report runs.
        report::Item& item = band.computed(
            sum, [sum](const Context& ctx) { return ctx.sum(sum); }, {c.x, top, c.width, Line},
            c.money ? MoneyFormat : QString());
        item.alignRight();
    }
}

void addCells(Band& band, const std::vector<AnalysisCell>& cells, double top, bool bold)
{
    // Each item is named by its field, which lets the first-line-only logic find it again through
    // Band::item. Headers pass bold as true, footers pass false.
    for (const AnalysisCell& c : cells) band.field(c.field, {c.x, top, c.width, Line}, {}, c.field).setBold(bold);
}

}  // namespace

// The nine layouts are built once, on first use, and kept for the program's life. The array is
// indexed by the enum's value, so it depends on SalesReport listing exactly nine kinds starting at
// 0.
const AnalysisLayout& analysisLayout(SalesReport report)
{
    static const std::array<AnalysisLayout, 9> layouts = [] {
        std::array<AnalysisLayout, 9> all;
        // i runs 0 to 8 and maps onto the enum in declaration order; 0 is InvoiceRegister, which
        // gets the empty layout.
        for (size_t i = 0; i < all.size(); ++i) all[i] = makeLayout(static_cast<SalesReport>(i));
        return all;
    }();
    return layouts[static_cast<size_t>(report)];
}

}  // namespace sales

using sales::AnalysisGroup;
using sales::Line;
using sales::MoneyFormat;
using sales::SumColumns;
using sales::Width;

// Builds the whole band structure from the report's layout and its query. The query is needed only
// while this runs: the rows source is moved in, and the texts are copied into labels.
TrptSalesAnalysis::TrptSalesAnalysis(db::Database& db, const sales::SalesAnalysisQuery& query, bool quickReportA4)
    : GLPeriod(query.period())
{
    const sales::AnalysisLayout& layout = sales::analysisLayout(query.report());
    title = layout.title;
    caption = layout.caption;
    page.switchToA4(quickReportA4);
    std::unique_ptr<report::DataSource> rows = query.rows(db);
    // The first row is read before the source is handed over, so the constructor can tell whether
    // any line counts at all.
    rows->first();
    const bool empty = rows->eof();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    // The title: the period shows here only when no line counts; otherwise the column heading has it.
    report::Band& titleBand = setBand(report::BandKind::Title, 42);
    titleBand.label(title, {0, 0, 360, 24}, QStringLiteral("title")).setBold().setSize(14);
    titleBand
        .label(sales::periodCaption(query.period(), query.year()), {260, 22, 200, Line}, QStringLiteral("lblPeriod"))
        .setBold()
        .alignCenter();
    // back() is the period label just added, so it is visible only on an empty run.
    titleBand.items().back().visible = empty;
    // With two selection lines, the first moves up to 4 and the second takes 22. With one, the
    // first takes 22 and the second label stays empty.
    const bool twoLines = !query.selection2().isEmpty();
    titleBand.label(query.selection(), {360, twoLines ? 4.0 : 22.0, Width - 360, Line}, QStringLiteral("lblSelection"))
        .setBold()
        .alignRight();
    titleBand.label(query.selection2(), {360, 22, Width - 360, Line}, QStringLiteral("lblSelection2"))
        .setBold()
        .alignRight();

    report::Band& header = report::setRuledColumnHeader(*this, Width, 40);
    // The layout's column captions sit on the lower heading row, at 20, over the group cells.
    for (const auto& [text, at] : layout.columns) header.label(text, {at.x, 20, at.width, Line}).setBold();
    // The period caption spans 334 to 518, over QuantityP and DomesticP. The year-to-date caption
    // spans 522 to 718, over the other two columns.
    header
        .label(sales::periodColumnCaption(query.period(), query.year()), {334, 4, 184, Line},
               QStringLiteral("lblPeriodColumn"))
        .setBold()
        .alignCenter();
    header.label(QStringLiteral("-------- Year To Date -------"), {522, 4, 196, Line}).setBold().alignCenter();
    for (const sales::SumColumn& c : SumColumns)
        header.label(c.money ? QStringLiteral("Jumlah") : QStringLiteral("Qty"), {c.x, 20, c.width, Line})
            .setBold()
            .alignRight();

    // No line per row: the rows only feed the sums.
    master().detail().height = 0;
    master().detail().visible = false;

    // One counter per level, all starting at 0. The counter of level n counts the footers of level
    // n+1 printed since group n began.
    linesPrinted_.assign(layout.groups.size(), 0);
    for (size_t level = 0; level < layout.groups.size(); ++level) {
        const AnalysisGroup& g = layout.groups[level];
        report::Group& group = master().addGroup(g.key);
        // A group with header cells resets its counter when its bold line prints.
        if (!g.header.empty()) {
            report::Band& h = group.setHeader(Line + 4);
            sales::addCells(h, g.header, 2, true);
            h.beforePrint = [this, level](report::Context&) { linesPrinted_[level] = 0; };
        } else if (level + 1 < layout.groups.size()) {
            // Nothing to print, but the inner lines count from here.
            report::Band& h = group.setHeader(0);
            h.beforePrint = [this, level](report::Context& ctx) {
                linesPrinted_[level] = 0;
                ctx.print = false;
            };
        }
        const bool total = g.footer.empty();
        // Ruled footers start their text at 8 to clear rules drawn at top−3. Others start at 1, so
        // a plain footer is 1 + Line + 2 high.
        const double top = total && g.rules ? 8 : 1;
        report::Band& f = group.setFooter(top + Line + 2);
        // Kept so that a footer shrunk to the 5-unit gap can be restored to its full height for
        // the next group.
        const double fullHeight = f.height;
        // Named "lbl" + key + "Total", for example "lblItemIDTotal".
        if (total)
            f.label(g.totalCaption, {0, top, 330, Line}, QStringLiteral("lbl") + g.key + QStringLiteral("Total"))
                .setBold();
        sales::addCells(f, g.footer, top, false);
        sales::addSums(f, g.key, top, g.rules);
        // Registers the four sums the footer's computed items read, named key + field, and ties
        // them to this footer band.
        for (const sales::SumColumn& c : SumColumns)
            addSum(g.key + QString::fromLatin1(c.field), QString::fromLatin1(c.field), master(), &f);
        const bool firstLineOnly =
            std::any_of(g.footer.begin(), g.footer.end(), [](const sales::AnalysisCell& c) { return c.firstLineOnly; });
        // Only the footers that can hide something get a print hook.
        if (g.onlyAfterSeveral || firstLineOnly) {
            f.beforePrint = [this, &f, level, fullHeight, g](report::Context&) {
                if (g.onlyAfterSeveral) {
                    // One inner line already shows the totals: a small gap instead.
                    const bool shown = linesPrinted_[level] >= 2;
                    for (report::Item& item : f.items()) item.visible = shown;
                    f.height = shown ? fullHeight : 5;
                }
                // A first-line-only cell shows only while the enclosing group's counter is still
                // 0, that is, on its first inner line.
                if (level > 0)
                    for (const sales::AnalysisCell& c : g.footer)
                        if (c.firstLineOnly) f.item(c.field)->visible = linesPrinted_[level - 1] < 1;
            };
        }
        // Each printed footer of an inner level counts toward its parent's counter, which the
        // parent's header reset to 0.
        if (level > 0) f.afterPrint = [this, level](report::Context&) { ++linesPrinted_[level - 1]; };
    }

    // Single-level reports draw rules over the grand total, so its text moves down to 8 to clear
    // them.
    const double top = layout.summaryRules ? 8 : 3;
    report::Band& summary = setBand(report::BandKind::Summary, top + Line + 4);
    summary.label(layout.summaryCaption, {0, top, 330, Line}, QStringLiteral("lblTotal")).setBold();
    // The summary's sums are named "tot" + field, for example "totDomestic".
    sales::addSums(summary, QStringLiteral("tot"), top, layout.summaryRules);
    // Registered without a band, unlike the group sums, so these run over every row of the report.
    for (const sales::SumColumn& c : SumColumns)
        addSum(QStringLiteral("tot") + QString::fromLatin1(c.field), QString::fromLatin1(c.field), master());

    report::setPrintedAtFooter(*this, Width);
}

// Each concrete analysis builds the query of its fixed report kind from the period, year and
// choices, and hands it to the shared constructor.
#define SALES_ANALYSIS_LAYOUT(Name, Report)                                                                    \
    Name::Name(db::Database& db, int period, int year, const sales::SalesChoices& choices, bool quickReportA4) \
        : TrptSalesAnalysis(db, sales::SalesAnalysisQuery(sales::SalesReport::Report, period, year, choices),  \
                            quickReportA4)                                                                     \
    {}
SALES_ANALYSIS_LAYOUT(TrptSalesByType, ByType)
SALES_ANALYSIS_LAYOUT(TrptSalesByTypeItem, ByTypeItem)
SALES_ANALYSIS_LAYOUT(TrptSalesByTypeItemCust, ByTypeItemCust)
SALES_ANALYSIS_LAYOUT(TrptSalesByCustomer, ByCustomer)
SALES_ANALYSIS_LAYOUT(TrptSalesByCustTypeItem, ByCustTypeItem)
SALES_ANALYSIS_LAYOUT(TrptSalesBySalesman, BySalesman)
SALES_ANALYSIS_LAYOUT(TrptSalesByCusType, ByCusType)
SALES_ANALYSIS_LAYOUT(TrptSalesByCusTypeCustomer, ByCusTypeCustomer)
#undef SALES_ANALYSIS_LAYOUT

namespace {

// The register's columns, as designed on a portrait page: the shared fitting widens the
// amounts to the money bound, the customer's name gives up room, and the page turns landscape
// where that is not enough. Each tax code prints right of its tax.
struct RegisterColumn {
    // The row field shown; it is also the detail item's name.
    const char* field;
    // An empty caption gives the column no heading and no right alignment; the two tax code
    // columns use this.
    const char* caption;
    // The design width on a portrait page; report::ColumnRow may change it when fitting.
    double width;
    bool right;
    const char* format;
};
// The same money format as MoneyFormat, written as a constexpr literal so the column table can
// stay constexpr.
constexpr const char* Money = "#,###,##0.00#;(#,###,##0.00#)";
constexpr RegisterColumn RegisterColumns[] = {
    {"InvoiceNo", "No. Invoice", 66, false, ""},  {"InvoiceDate", "Tanggal", 56, false, "dd mmm yy"},
    {"CustomerName", "Konsumen", 138, false, ""}, {"Subtotal", "Subtotal", 85, true, Money},
    {"SubDomestic", "Domestik", 85, true, Money}, {"Tax1Amount", "Pajak 1", 75, true, Money},
    {"Tax1Code", "", 10, false, ""},              {"Tax2Amount", "Pajak 2", 75, true, Money},
    {"Tax2Code", "", 10, false, ""},              {"InvoiceAmount", "Total", 90, true, Money},
};
// Indexes into RegisterColumns: 4 is SubDomestic, whose total gets its own rule, and 5 is
// Tax1Amount, where the tax total lines start.
constexpr size_t SubDomesticColumn = 4, Tax1Column = 5;

}  // namespace

// Builds the register: one detail line per invoice, a subtotal of SubDomestic, and the tax totals
// that placeTaxLines fills in before the summary prints.
TrptSalesInvoiceRegister::TrptSalesInvoiceRegister(db::Database& db, int period, int year, bool quickReportA4)
{
    title = QStringLiteral("Daftar Piutang Penjualan");
    // Taxes deleted since keep no name.
    auto taxes = db.prepare("SELECT TaxID, TaxName FROM Tax WHERE DeletedAt IS NULL");
    while (taxes.step()) taxNames_.insert(taxes.getValue(0).toInt(), taxes.getValue(1).toString());
    page.switchToA4(quickReportA4);

    std::vector<report::ColumnFit> fits;
    for (const RegisterColumn& c : RegisterColumns) fits.push_back({c.width, QString::fromLatin1(c.format)});
    // Fits the design widths to the page with the platform's column gap; every position below
    // comes from this row.
    const report::ColumnRow row(page, fits, report::ListReport::kColumnGap);
    const double width = row.total();
    const double taxColumnsX = row.x(Tax1Column);

    // The register takes no choices, so every posted invoice of the period is read.
    const sales::SalesAnalysisQuery query(sales::SalesReport::InvoiceRegister, period, year);
    addDataSource(QStringLiteral("rows"), query.rows(db));
    master().source = QStringLiteral("rows");

    report::Band& titleBand = setBand(report::BandKind::Title, 30);
    titleBand.label(title, {0, 0, 360, 24}, QStringLiteral("title")).setBold().setSize(14);
    titleBand.label(sales::periodCaption(period, year), {360, 6, width - 360, Line}, QStringLiteral("lblPeriod"))
        .setBold()
        .alignRight();
    // A run starts again from no tax; the entries keep their taxes and rates.
    titleBand.beforePrint = [this](report::Context&) {
        for (TTaxTotalsRecord& entry : TaxTotalsRecords) entry.TaxAmount = db::Money();
        for (auto& other : TaxOtherAmounts) other.second = db::Money();
    };

    report::Band& header = report::setRuledColumnHeader(*this, width, 22);
    report::Band& detail = master().detail();
    detail.height = Line;
    // Every column gets a detail field. Only captioned columns also get a heading, moved 3 units
    // down, and right alignment.
    for (size_t i = 0; i < std::size(RegisterColumns); ++i) {
        const RegisterColumn& c = RegisterColumns[i];
        const QRectF at = row.cell(i, 0, Line);
        report::Item& v =
            detail.field(QString::fromLatin1(c.field), at, QString::fromLatin1(c.format), QString::fromLatin1(c.field));
        if (!*c.caption) continue;
        report::Item& h = header.label(QString::fromLatin1(c.caption), at.translated(0, 3)).setBold();
        if (c.right) {
            h.alignRight();
            v.alignRight();
        }
    }
    // Runs after each invoice line prints and feeds up to two taxes into the totals. A null or 0
    // tax id reads as 0 and is skipped. The currency name is trimmed so padded names group with
    // unpadded ones.
    detail.afterPrint = [this](report::Context& ctx) {
        for (const char* n : {"1", "2"}) {
            const int taxId = ctx.value(QStringLiteral("Tax%1ID").arg(QLatin1String(n))).toInt();
            if (taxId > 0)
                addTax(taxId, ctx.value(QStringLiteral("Tax%1Rate").arg(QLatin1String(n))).toDouble(),
                       ctx.value(QStringLiteral("CurrencyName")).toString().trimmed(), db::variantToMoney(ctx.value(QStringLiteral("Tax%1Amount").arg(QLatin1String(n)))));
        }
    };

    report::Band& summary = setBand(report::BandKind::Summary, Line + 8);
    const QRectF subDomestic = row.cell(SubDomesticColumn, 4, Line);
    // The rule starts 4 units inside the SubDomestic column and stands at 1, above the total
    // printed at 4.
    summary.line({subDomestic.left() + 4, 1}, {subDomestic.right(), 1});
    // This rule stays hidden unless placeTaxLines prints at least one tax line.
    summary.line({taxColumnsX, 1}, {width, 1}, 1, QStringLiteral("lineTaxTotals")).visible = false;
    summary.label(QStringLiteral("Total:"), {0, 4, 200, Line}, QStringLiteral("lblReportTotals")).setBold();
    // The total reads sumSubDomestic, which is registered below over the whole run.
    summary
        .computed(
            QStringLiteral("totSubDomestic"), [](const report::Context& ctx) { return ctx.sum("sumSubDomestic"); },
            subDomestic, MoneyFormat)
        .alignRight();
    addSum(QStringLiteral("sumSubDomestic"), QStringLiteral("SubDomestic"), master());
    // Tax lines run from the Tax1Amount column to the right edge; placeTaxLines moves each line
    // down by Line.
    taxLine_ = {taxColumnsX, 4, width - taxColumnsX, Line};
    // Creates 51 hidden labels, lblTaxTotal1 to lblTaxTotal51: one for each of the 50 entries,
    // plus one "Other" line.
    for (int i = 1; i <= TaxEntries + 1; ++i)
        summary.label({}, taxLine_, QStringLiteral("lblTaxTotal%1").arg(i)).visible = false;
    // Tax lines are laid out just before the summary prints, when every detail line has already
    // added its taxes.
    summary.beforePrint = [this, &summary](report::Context&) { placeTaxLines(summary); };

    report::setPrintedAtFooter(*this, width);
}

// Adds one tax amount to the totals. Entries are matched on tax id, rate and currency together, so
// one tax at two rates takes two entries. Slot 0 is never used. Once entries 1 to 50 are taken, an
// unmatched amount is added to the "other" amount of its currency. For example, a 51st new
// combination in one currency starts a TaxOtherAmounts pair for that currency.
void TrptSalesInvoiceRegister::addTax(int taxId, double rate, const QString& currency, db::Money amount)
{
    for (int i = 1; i < NextIndex; ++i) {
        TTaxTotalsRecord& entry = TaxTotalsRecords[i];
        // Rates are compared exactly, so only rates stored as the same double share an entry.
        if (entry.TaxID == taxId && entry.TaxRate == rate && entry.Currency == currency) {
            entry.TaxAmount += amount;
            return;
        }
    }
    if (NextIndex <= TaxEntries) {
        TaxTotalsRecords[NextIndex++] = {taxId, rate, currency, amount};
        return;
    }
    for (auto& other : TaxOtherAmounts)
        if (other.first == currency) {
            other.second += amount;
            return;
        }
    TaxOtherAmounts.emplace_back(currency, amount);
}

// Sets each tax total line's text and stacks the lines from 4, one Line apart. It then hides the
// labels left over and sizes the band to the lines used.
void TrptSalesInvoiceRegister::placeTaxLines(report::Band& summary)
{
    int lines = 0;
    auto place = [&](const QString& text) {
        ++lines;
        const QString name = QStringLiteral("lblTaxTotal%1").arg(lines);
        report::Item* label = summary.item(name);
        // "Other" of a further currency needs a line past the fifty-first.
        if (!label) label = &summary.label({}, taxLine_, name);
        label->text = text;
        label->rect.moveTop(4 + (lines - 1) * Line);
        label->visible = true;
    };
    // The currency is named only where the run holds taxes of more than one.
    QSet<QString> currencies;
    for (int i = 1; i < NextIndex; ++i) currencies.insert(TaxTotalsRecords[i].Currency);
    for (const auto& other : TaxOtherAmounts) currencies.insert(other.first);
    const auto inCurrency = [&](const QString& currency) {
        // An empty currency name is never shown, even when several currencies appear.
        return currencies.size() > 1 && !currency.isEmpty() ? QStringLiteral(" (%1)").arg(currency) : QString();
    };
    for (int i = 1; i < NextIndex; ++i) {
        const TTaxTotalsRecord& entry = TaxTotalsRecords[i];
        QString text = taxNames_.value(entry.TaxID);
        // For example, a rate of 11 adds " @ 11%". A rate of 0 or below leaves only the name.
        if (entry.TaxRate > 0) text += QStringLiteral(" @ ") + QString::number(entry.TaxRate) + QLatin1Char('%');
        text += inCurrency(entry.Currency);
        // The three-space gap is added only after a rate.
        if (entry.TaxRate > 0) text += QStringLiteral("   ");
        place(text + ui::formatMoney(entry.TaxAmount, MoneyFormat));
    }
    // "Other" lines whose amounts add to zero are left out.
    for (const auto& [currency, amount] : TaxOtherAmounts)
        if (amount != db::Money())
            place(QStringLiteral("Other") + inCurrency(currency) + QLatin1Char(' ') + ui::formatMoney(amount, MoneyFormat));
    // Hides labels from the first unused one up to the first name that does not exist, clearing
    // lines an earlier run printed.
    for (int i = lines + 1; report::Item* unused = summary.item(QStringLiteral("lblTaxTotal%1").arg(i)); ++i)
        unused->visible = false;
    summary.item(QStringLiteral("lblReportTotals"))->text =
        lines > 0 ? QStringLiteral("Report Total:") : QStringLiteral("Total:");
    summary.item(QStringLiteral("lineTaxTotals"))->visible = lines > 0;
    // At least one Line high for the total row; for example, three tax lines make it 8 + 3 × Line.
    summary.height = 8 + std::max(1, lines) * Line;
}
