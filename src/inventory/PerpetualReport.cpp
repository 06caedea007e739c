/*
 * Builds a stock and transactions report in one of six layouts over the `IBalance` table: detailed
 * layouts listing each period movement, or summary layouts with one line per item. Per item, or
 * per item and warehouse in the warehouse layouts, the master band's `beforePrint` asks a cached
 * `PeriodMovements` to read that row's history against its stock on hand. The opening figure, the
 * movement lines and the summary columns are all taken from that reading. `setSelection` rewrites
 * the query's selection line and sets the warehouse filter, and `open` runs the query.
 */
#include "inventory/PerpetualReport.h"

#include <QStringList>

#include "inventory/PeriodMovements.h"
#include "inventory/StockReportFrame.h"
#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"
#include "platform/report/PlacedColumns.h"

namespace {

using report::Context;

const QString LineDateFormat = QStringLiteral("dd mmm yy");

constexpr double Line = inventory::StockReportLine;
constexpr double HeaderHeight = 22;
constexpr double BlankHeight = 8;

// The master query's lines; the third is the selection line.
QStringList masterLines(TrptPerpetual::Layout layout)
{
    // This line sits at index 2 in every layout's list, and `setSelection` passes that same list
    // and index to `selectStock`.
    const QString selection = QStringLiteral("WHERE I.DeletedAt IS NULL ");
    switch (layout) {
        case TrptPerpetual::ByItem:
        case TrptPerpetual::SummaryByItem:
            // One row per item, with the stock summed over all its warehouses as `ItemQtyOnHand`.
            return {QStringLiteral("SELECT B.ItemID, Sum(B.QtyOnHand) ItemQtyOnHand, I.ItemNo, I.ItemDescription"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID "), selection,
                    QStringLiteral("GROUP BY B.ItemID, I.ItemNo, I.ItemDescription"),
                    QStringLiteral("ORDER BY I.ItemNo")};
        case TrptPerpetual::ByTypeItem:
        case TrptPerpetual::SummaryByTypeItem:
            return {QStringLiteral("SELECT B.ItemID, Sum(B.QtyOnHand) ItemQtyOnHand, I.ItemNo, I.ItemDescription, "
                                   "I.ItemTypeID, T.TypeName"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID "
                                   "LEFT OUTER JOIN ItemType T ON I.ItemTypeID = T.ItemTypeID"),
                    selection,
                    QStringLiteral("GROUP BY B.ItemID, I.ItemNo, I.ItemDescription, I.ItemTypeID, T.TypeName"),
                    QStringLiteral("ORDER BY T.TypeName, I.ItemNo")};
        case TrptPerpetual::ByItemWhse:
            // No grouping here: one row per balance row, each carrying its own warehouse and
            // `QtyOnHand`.
            return {QStringLiteral("SELECT B.ItemID, B.WarehouseID, B.QtyOnHand, I.ItemNo, I.ItemDescription, "
                                   "W.WarehouseName"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID "
                                   "LEFT OUTER JOIN Warehse W ON B.WarehouseID = W.WarehouseID"),
                    selection, QStringLiteral("ORDER BY I.ItemNo, W.WarehouseName")};
        case TrptPerpetual::ByTypeItemWhse:
            return {QStringLiteral("SELECT B.ItemID, B.WarehouseID, B.QtyOnHand, I.ItemNo, I.ItemDescription, "
                                   "W.WarehouseName, I.ItemTypeID, T.TypeName"),
                    QStringLiteral("FROM IBalance B LEFT OUTER JOIN Item I ON B.ItemID = I.ItemID "
                                   "LEFT OUTER JOIN Warehse W ON B.WarehouseID = W.WarehouseID "
                                   "LEFT OUTER JOIN ItemType T ON I.ItemTypeID = T.ItemTypeID"),
                    selection, QStringLiteral("ORDER BY T.TypeName, I.ItemNo, W.WarehouseName")};
    }
    // Reached only for a value outside the six layouts, which gives an empty query.
    return {};
}

QString titleOf(TrptPerpetual::Layout layout)
{
    switch (layout) {
        case TrptPerpetual::ByItem:
            return QStringLiteral("Stok & Transaksi Per-Item");
        case TrptPerpetual::ByItemWhse:
            return QStringLiteral("Stok & Transaksi Per-by Item /Gudang");
        case TrptPerpetual::ByTypeItem:
            return QStringLiteral("Stok & Transaksi Per-Tipe /Item");
        case TrptPerpetual::ByTypeItemWhse:
            return QStringLiteral("Stok & Transaksi Per-Tipe /Item /Gudang");
        case TrptPerpetual::SummaryByItem:
            return QStringLiteral("Rekap Stok & Transaksi Per-Item");
        case TrptPerpetual::SummaryByTypeItem:
            return QStringLiteral("Rekap Stok & Transaksi Per-Tipe /Item");
    }
    return {};
}

// Null or invalid values count as 0 stock.
double number(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0; }

QVariant masterValue(const Context& c, const char* field)
{
    return c.value(QStringLiteral("master"), QString::fromLatin1(field));
}

// `x` and `width` are the column's starting place, before `placed` fits them across the page; `at`
// gives a one-line rectangle at `y`.
struct Column {
    const char* caption;
    double x, width;
    bool right = false;
    QRectF at(double y = 0) const { return {x, y, width, Line}; }
};

// The columns placed across the page, 2 apart (report::placeAcross).
std::vector<Column> placed(report::PageSetup& page, std::vector<Column> columns)
{
    // Right-aligned columns are handed the stock quantity format and the others an empty format,
    // with a gap of 2 between columns.
    report::placeAcross(page, columns, 2,
                        [](const Column& c) { return c.right ? inventory::StockQuantityFormat : QString(); });
    return columns;
}

}  // namespace

TrptPerpetual::TrptPerpetual(db::Database& db, Layout layout, bool quickReportA4) : db_(db), layout_(layout)
{
    title = titleOf(layout);
    page.switchToA4(quickReportA4);

    auto masterRows = std::make_unique<report::SqlDataSource>(db, masterLines(layout).join(QLatin1Char('\n')));
    master_ = masterRows.get();
    addDataSource(QStringLiteral("master"), std::move(masterRows));
    master().source = QStringLiteral("master");

    // The columns decide the page's orientation first; the title and footer span the page.
    if (isSummary())
        buildSummary();
    else
        buildDetailed();
    inventory::setStockTitleBand(*this, title);
    report::setPrintedAtFooter(*this, report::bodyWidth(page));
}

TrptPerpetual::~TrptPerpetual() = default;

// `PeriodMovements` fixes its year and period when it is built, so it is rebuilt only when
// `GLYear` or `GLPeriod` differ from the ones it was built for. Otherwise the prepared statements
// are reused for every item.
inventory::PeriodMovements& TrptPerpetual::movements()
{
    if (!movements_ || movementsYear_ != GLYear || movementsPeriod_ != GLPeriod) {
        movements_ = std::make_unique<inventory::PeriodMovements>(db_, GLYear, GLPeriod);
        movementsYear_ = GLYear;
        movementsPeriod_ = GLPeriod;
    }
    return *movements_;
}

void TrptPerpetual::setSelection(const inventory::StockSelection& selection)
{
    inventory::selectStock(*master_, masterLines(layout_), 2, selection);
    // Only layouts without a warehouse column use this; they pass it to `read` as the warehouse
    // filter, where 0 or below means all warehouses.
    WarehouseID = selection.warehouseId;
    // The per-type, per-item, per-warehouse layout prints no selection caption.
    inventory::setStockSelectionCaption(*this, layout_ == ByTypeItemWhse ? QString() : selection.label());
}

void TrptPerpetual::setPeriodCaption(const QString& caption) { inventory::setStockPeriodCaption(*this, caption); }

void TrptPerpetual::open() { master_->open(); }

void TrptPerpetual::buildDetailed()
{
    const bool whse = perWarehouse();
    const bool byType = layout_ == ByTypeItemWhse;
    // No. Item, Deskripsi Item, (Gudang), Tanggal, Tipe, Deskripsi, Qty, Stok Akhir.
    const std::vector<Column> columns = placed(page,
        whse
            ? std::vector<Column>{{"No. Item", 0, 64},    {"Deskripsi Item", 66, 124},
                                  {"Gudang", 192, 68},    {"Tanggal", 262, 58},
                                  {"Tipe", 322, 64},      {"Deskripsi", 388, 178},
                                  {"Qty", 568, 72, true}, {"Stok Akhir", 642, 76, true}}
            : std::vector<Column>{
                  {"No. Item", 0, 70},     {"Deskripsi Item", 72, 150}, {"Tanggal", 224, 58},         {"Tipe", 284, 66},
                  {"Deskripsi", 352, 214}, {"Qty", 568, 72, true},      {"Stok Akhir", 642, 76, true}});
    const double Width = report::bodyWidth(page);
    // The warehouse column pushes the date to index 3; the four columns after the date keep their
    // fixed order.
    const size_t dateColumn = whse ? 3 : 2;
    const Column& date = columns[dateColumn];
    const Column& type = columns[dateColumn + 1];
    const Column& description = columns[dateColumn + 2];
    const Column& quantity = columns[dateColumn + 3];
    const Column& balance = columns[dateColumn + 4];

    report::Band& header = report::setRuledColumnHeader(*this, Width, HeaderHeight, 2);
    for (const Column& c : columns) {
        report::Item& h = header.label(QString::fromLatin1(c.caption), c.at(3));
        h.setBold();
        if (c.right) h.alignRight();
    }

    // Item types first, in the layouts by type: the type's name in bold, a blank band after it.
    if (layout_ == ByTypeItem || byType) {
        // A new group starts each time `ItemTypeID` changes, which relies on the query's ordering
        // by type name.
        report::Group& types = master().addGroup(QStringLiteral("ItemTypeID"));
        types.setHeader(Line + 4)
            .fieldOf(QStringLiteral("master"), QStringLiteral("TypeName"), {0, 2, 400, Line}, {},
                     QStringLiteral("TypeName"))
            .setBold();
        types.setFooter(BlankHeight);
    }
    // Per warehouse, the item's heading prints on its first warehouse's line only, and a blank
    // band closes the item.
    if (whse) {
        report::Group& items = master().addGroup(QStringLiteral("ItemID"));
        // The zero-height header prints nothing; it only clears the flag at each new item so that
        // its first warehouse line shows the item.
        items.setHeader(0).beforePrint = [this](Context&) { ItemHeadingPrinted = false; };
        items.setFooter(BlankHeight);
    }

    // The master line: the item (and warehouse) and the stock at the start of the period.
    report::Band& masterBand = master().detail();
    masterBand.height = Line + 2;
    masterBand.fieldOf(QStringLiteral("master"), QStringLiteral("ItemNo"), columns[0].at(2), {},
                       QStringLiteral("ItemNo"));
    masterBand.fieldOf(QStringLiteral("master"), QStringLiteral("ItemDescription"), columns[1].at(2), {},
                       QStringLiteral("ItemDescription"));
    if (whse)
        masterBand.fieldOf(QStringLiteral("master"), QStringLiteral("WarehouseName"), columns[2].at(2), {},
                           QStringLiteral("WarehouseName"));
    masterBand.label(QStringLiteral("Stok Awal:"), quantity.at(2), QStringLiteral("lblOpening")).setBold().alignRight();
    masterBand
        .computed(
            QStringLiteral("Opening"), [this](const Context&) { return QVariant(movements().opening()); },
            balance.at(2), inventory::StockQuantityFormat)
        .setBold()
        .alignRight();
    // Warehouse layouts read the row's own warehouse and `QtyOnHand`; the others use the selected
    // `WarehouseID` and the summed `ItemQtyOnHand`. Item number and description are hidden once
    // the item's first line has printed.
    masterBand.beforePrint = [this, whse](Context& c) {
        const int warehouse = whse ? masterValue(c, "WarehouseID").toInt() : WarehouseID;
        movements().read(masterValue(c, "ItemID").toInt(), warehouse,
                         number(masterValue(c, whse ? "QtyOnHand" : "ItemQtyOnHand")));
        if (!whse) return;
        for (const char* name : {"ItemNo", "ItemDescription"})
            c.band().item(QString::fromLatin1(name))->visible = !ItemHeadingPrinted;
    };
    masterBand.afterPrint = [this](Context&) { ItemHeadingPrinted = true; };

    // The period's movements in date order, each with the stock after it; a blank band closes
    // the item (or the warehouse).
    auto lineRows = std::make_unique<report::MemoryDataSource>(
        QStringList{QStringLiteral("TransDate"), QStringLiteral("TypeText"), QStringLiteral("TransDescription"),
                    QStringLiteral("Quantity"), QStringLiteral("Balance")});
    lines_ = lineRows.get();
    addDataSource(QStringLiteral("lines"), std::move(lineRows));
    report::DataLevel& lines = master().addSubDetail(QStringLiteral("lines"));
    // Refills the lines for each item from the rows of the last `read` call, so an item with no
    // movements in the period gets none.
    lines.beforeOpen = [this](Context&) {
        lines_->clear();
        for (const inventory::PeriodMovement& m : movements().rows())
            lines_->addRow(
                {m.transDate, inventory::movementText(m.transType), m.transDescription, m.quantity, m.balance});
    };
    report::Band& line = lines.detail();
    line.height = Line;
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("TransDate"), date.at(), LineDateFormat,
                 QStringLiteral("TransDate"));
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("TypeText"), type.at(), {}, QStringLiteral("TypeText"));
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("TransDescription"), description.at(), {},
                 QStringLiteral("TransDescription"));
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("Quantity"), quantity.at(), inventory::StockQuantityFormat,
                 QStringLiteral("Quantity"))
        .alignRight();
    line.fieldOf(QStringLiteral("lines"), QStringLiteral("Balance"), balance.at(), inventory::StockQuantityFormat,
                 QStringLiteral("Balance"))
        .alignRight();
    // Closes each item's, or each warehouse's, block with a blank band.
    lines.setFooter(BlankHeight);
}

void TrptPerpetual::buildSummary()
{
    // Only the type layout's `+/-` caption has spaces around the slash.
    const bool byType = layout_ == SummaryByTypeItem;
    const std::vector<Column> columns = placed(page, {{"No. Item", 0, 70},
                                         {"Deskripsi", 72, 180},
                                         {"Stok Awal", 254, 74, true},
                                         {"Pembelian", 330, 74, true},
                                         {byType ? "+ / -" : "+/-", 406, 74, true},
                                         {"Pemakaian", 482, 74, true},
                                         {"Penjualan", 558, 74, true},
                                         {"Stok Akhir", 634, 84, true}});
    const double Width = report::bodyWidth(page);
    report::Band& header = report::setRuledColumnHeader(*this, Width, HeaderHeight, 2);
    for (const Column& c : columns) {
        report::Item& h = header.label(QString::fromLatin1(c.caption), c.at(3));
        h.setBold();
        if (c.right) h.alignRight();
    }

    report::Band& masterBand = master().detail();
    masterBand.height = Line;
    masterBand.fieldOf(QStringLiteral("master"), QStringLiteral("ItemNo"), columns[0].at(), {},
                       QStringLiteral("ItemNo"));
    masterBand.fieldOf(QStringLiteral("master"), QStringLiteral("ItemDescription"), columns[1].at(), {},
                       QStringLiteral("ItemDescription"));
    // The member pointer picks which summary figure a column prints, so all six columns share one
    // lambda.
    const auto amount = [&](size_t column, const char* name, double inventory::PeriodSummary::*value) {
        masterBand
            .computed(
                QString::fromLatin1(name),
                [this, value](const Context&) { return QVariant(movements().summary().*value); }, columns[column].at(),
                inventory::StockQuantityFormat)
            .alignRight();
    };
    amount(2, "OpeningBalance", &inventory::PeriodSummary::openingBalance);
    amount(3, "Receipts", &inventory::PeriodSummary::receipts);
    amount(4, "Adjustments", &inventory::PeriodSummary::adjustments);
    amount(5, "Manufacture", &inventory::PeriodSummary::manufacture);
    amount(6, "Sales", &inventory::PeriodSummary::sales);
    amount(7, "ClosingBalance", &inventory::PeriodSummary::closingBalance);
    // Per item only, with the selected `WarehouseID` as the filter and the summed stock as
    // `onHand`.
    masterBand.beforePrint = [this](Context& c) {
        movements().read(masterValue(c, "ItemID").toInt(), WarehouseID, number(masterValue(c, "ItemQtyOnHand")));
    };
    // Shared by the type subtotal and the report total, so both add up the printed closing stock.
    const report::ValueFn closing = [this](const Context&) { return QVariant(movements().summary().closingBalance); };

    // The closing stock summed per type (after "Subtotal :") and over the report ("Total :").
    const Column& last = columns.back();
    // The caption sits in the `Penjualan` column, and the sum and its rule sit under the last
    // column.
    const auto totalLine = [&](report::Band& band, const char* caption, const char* labelName, const QString& sum) {
        band.line({last.x, 1}, {Width, 1});
        band.label(QString::fromLatin1(caption), {columns[6].x, 3, columns[6].width, Line},
                   QString::fromLatin1(labelName))
            .setBold()
            .alignRight();
        band.computed(
                sum, [sum](const Context& c) { return c.sum(sum); }, last.at(3), inventory::StockQuantityFormat)
            .setBold()
            .alignRight();
    };
    if (byType) {
        report::Group& types = master().addGroup(QStringLiteral("ItemTypeID"));
        types.setHeader(Line + 4)
            .fieldOf(QStringLiteral("master"), QStringLiteral("TypeName"), {0, 2, 400, Line}, {},
                     QStringLiteral("TypeName"))
            .setBold();
        report::Band& footer = types.setFooter(Line + 10);
        // `FSubTotal` collects the closing stock over the master rows and is printed in each type
        // footer.
        addSum(QStringLiteral("FSubTotal"), closing, master(), &footer);
        totalLine(footer, "Subtotal :", "lblSubTotal", QStringLiteral("FSubTotal"));
    }
    // `Total` collects the same figure and is printed in the report's summary band.
    addSum(QStringLiteral("Total"), closing, master());
    totalLine(setBand(report::BandKind::Summary, Line + 6), "Total :", "lblTotal", QStringLiteral("Total"));
}
