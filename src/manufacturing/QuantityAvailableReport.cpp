/*
 * Builds the quantity-available report and the choice widgets that feed it. ItemRows streams rows
 * from a QuantityAvailableProjection one item at a time. Each item gives one item row (IsLine
 * false) holding its start balance and line count, then one row per availability line that repeats
 * the item's fields. The report constructor places the columns with Columns and groups the rows by
 * item type, then by item. The detail band prints only line rows, and an item's footer prints only
 * when the item has lines. StockItemChoices creates the wizard's combo boxes and checkbox and
 * turns their state into a QuantityAvailableSelection.
 */
#include "manufacturing/QuantityAvailableReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "platform/report/StreamedSources.h"
#include "platform/report/PlacedColumns.h"
#include "platform/ui/WindowParts.h"

using namespace manufacturing;

namespace {

// Height of every printed row and column cell; band heights are built from it, e.g. the title band
// is 2 * Line + 10 = 42.
constexpr double Line = 16;
// Used for the detail quantities and handed to placeAcross as the sample that sizes each
// right-aligned column.
const QString QtyFormat = QStringLiteral("#,###,##0.####");
// Printed in StartMark and Mark when the stock is below the item's minimum; an empty string prints
// nothing.
const QString Mark = QStringLiteral("***");

// A column's caption, width and alignment. Its x is 0 until placeAcross sets it.
struct Column {
    const char* caption;
    double width;
    bool right;
    double x = 0;
    // The column's cell at offset y inside a band; e.g. at(3) drops the header captions 3 below
    // the band's top edge.
    QRectF at(double y = 0) const { return {x, y, width, Line}; }
};

// The columns across the page, 4 apart, and the mark after them: the quantities as wide as the
// largest one the editors take needs, the text giving up room for them or the page turning.
struct Columns {
    // The mark column has no caption and is left out of the header loop; it only carries the "***"
    // marks.
    Column itemNo{"No. Item", 82, false}, description{"Deskripsi", 156, false}, minimum{"Minimum", 66, true},
        date{"Tanggal", 58, false}, orderNo{"No Order", 66, false}, qty{"Qty", 66, true},
        balance{"Stok Akhir", 76, true}, name{"Kons/Supp", 86, false}, mark{"", 24, false};
    // Total width from placeAcross, which the title, ruled header and printed-at footer span.
    double width = 0;

    explicit Columns(report::PageSetup& page)
    {
        // The order of this vector is the left-to-right order of the columns on the page.
        std::vector<Column*> all{&itemNo, &description, &minimum, &date, &orderNo, &qty, &balance, &name, &mark};
        // Only right-aligned quantity columns get a format sample; text columns pass an empty
        // string.
        width = report::placeAcross(page, all, 4, [](const Column& c) { return c.right ? QtyFormat : QString(); });
    }
};

// One row per item (its header) and one per line that changes its stock, projected item by
// item as the pages need them.
class ItemRows : public report::ChunkedDataSource {
public:
    // The selection is kept by value, so each start() can build a fresh projection from it.
    ItemRows(db::Database& db, QuantityAvailableSelection selection) : db_(db), selection_(std::move(selection)) {}

protected:
    void start(report::MemoryDataSource& rows) override
    {
        // The field order must match the values appended in more(): nine item fields, then seven
        // line fields.
        rows.setFields({"ItemTypeID", "TypeName", "ItemID", "ItemNo", "ItemDescription", "MinimumQty",
                        "StartBalance", "StartMark", "LinesPrinted", "IsLine", "RequestedDate", "OrderNo", "Qty",
                        "Balance", "Name", "Mark"});
        // Resetting first destroys the old projection before the new one is constructed; assigning
        // make_unique directly would build the new one while the old still existed.
        projection_.reset();   // the read before ends first
        projection_ = std::make_unique<QuantityAvailableProjection>(db_, selection_);
    }

    // Returns false once the projection is exhausted. Each call adds one whole item, so an item's
    // rows are never split between calls.
    bool more(report::MemoryDataSource& rows) override
    {
        ItemAvailability item;
        if (!projection_->next(item)) return false;
        // Fields shared by the item row and every line row, so the ItemTypeID and ItemID groups
        // see the same keys on each row of an item. LinesPrinted is the item's line count.
        const QVariantList head{item.itemTypeId,
                                item.typeName,
                                item.itemId,
                                item.itemNo,
                                item.description,
                                item.minimumQty,
                                item.startBalance,
                                item.startsBelowMinimum() ? Mark : QString(),
                                static_cast<int>(item.lines.size())};
        // The item row has IsLine false and empty line fields. It prints no detail, but it still
        // starts the item's group headers. An item with 2 lines adds 3 rows.
        rows.addRow(head + QVariantList{false, QVariant(), QString(), QVariant(), QVariant(), QString(), QString()});
        // Each line row repeats head, so the group keys do not change inside an item.
        for (const AvailabilityLine& line : item.lines)
            rows.addRow(head + QVariantList{true, line.requestedDate, line.orderNo, line.quantity, line.balance,
                                            line.name, line.belowMinimum ? Mark : QString()});
        return true;
    }

private:
    // Held by reference: the database must outlive the report.
    db::Database& db_;
    QuantityAvailableSelection selection_;
    // Created in start() and read in more(); more() relies on start() having run first.
    std::unique_ptr<QuantityAvailableProjection> projection_;
};

}  // namespace

TrptQuantityAvailable::TrptQuantityAvailable(db::Database& db, const QuantityAvailableSelection& selection,
                                             const QString& belowMinText, bool quickReportA4)
{
    title = QStringLiteral("Quantity Available");
    // The page size must be set before Columns is built, because placeAcross reads the page.
    page.switchToA4(quickReportA4);
    addDataSource(QStringLiteral("rows"), std::make_unique<ItemRows>(db, selection));
    master().source = QStringLiteral("rows");

    // Placed against the page as switchToA4 left it; every band below positions its cells from
    // these columns.
    const Columns col(page);
    const double Width = col.width;
    const QRectF MarkAt = col.mark.at();

    report::Band& titleBand = setBand(report::BandKind::Title, 2 * Line + 10);
    titleBand.label(QStringLiteral("Stok Item"), {0, 0, 300, 24}, QStringLiteral("title")).setBold().setSize(14);
    // The selection text fills the width to the right of the 300-wide title and is right-aligned
    // to the page edge.
    titleBand.label(selection.label(belowMinText), {300, 4, Width - 300, Line}, QStringLiteral("lblSelection"))
        .alignRight();

    // Captions sit 3 below the top of a band that is Line + 6 high.
    report::Band& header = report::setRuledColumnHeader(*this, Width, Line + 6);
    // Every captioned column is listed; the caption-less mark column is left out.
    for (const Column* c : {&col.itemNo, &col.description, &col.minimum, &col.date, &col.orderNo, &col.qty,
                            &col.balance, &col.name}) {
        report::Item& caption = header.label(QString::fromUtf8(c->caption), c->at(3));
        caption.setBold();
        if (c->right) caption.alignRight();
    }

    // The outer group breaks on ItemTypeID and prints the type name once per break.
    report::Group& types = master().addGroup(QStringLiteral("ItemTypeID"));
    types.setHeader(Line + 6)
        .field(QStringLiteral("TypeName"), {0, 3, 400, Line}, {}, QStringLiteral("TypeName"))
        .setBold();

    // The inner group breaks on ItemID. Its header prints the item fields that head copies onto
    // every row.
    report::Group& items = master().addGroup(QStringLiteral("ItemID"));
    report::Band& itemHeader = items.setHeader(Line + 2);
    itemHeader.field(QStringLiteral("ItemNo"), col.itemNo.at(1), {}, QStringLiteral("ItemNo"));
    itemHeader.field(QStringLiteral("ItemDescription"), col.description.at(1), {}, QStringLiteral("ItemDescription"));
    itemHeader
        .field(QStringLiteral("MinimumQty"), col.minimum.at(1), QStringLiteral("#,###,##0.##"),
               QStringLiteral("MinimumQty"))
        .alignRight();
    // The label spans from the left of the date column to the right edge of the qty column, so its
    // right-aligned text ends just before the balance column.
    itemHeader
        .label(QStringLiteral("Stok Awal:"), {col.date.x, 1, col.qty.x + col.qty.width - col.date.x, Line},
               QStringLiteral("lblStartBalance"))
        .alignRight();
    itemHeader
        .field(QStringLiteral("StartBalance"), col.balance.at(1), QStringLiteral("#,###,##0.####;-#,###,##0.####"),
               QStringLiteral("StartBalance"))
        .alignRight();
    // Moved down 1 to line up with the other item-header cells placed at y = 1.
    itemHeader.field(QStringLiteral("StartMark"), MarkAt.translated(0, 1), {}, QStringLiteral("StartMark"));
    // An empty line after an item whose stock changes.
    items.setFooter(6).beforePrint = [](report::Context& c) {
        // The item's footer, and so the blank line, prints only when LinesPrinted is above 0.
        c.print = c.value(QStringLiteral("LinesPrinted")).toInt() > 0;
    };

    report::Band& detail = master().detail();
    detail.height = Line;
    // Item rows are suppressed here; they serve only the group headers.
    detail.beforePrint = [](report::Context& c) { c.print = c.value(QStringLiteral("IsLine")).toBool(); };
    detail.field(QStringLiteral("RequestedDate"), col.date.at(), QStringLiteral("dd mmm yy"),
                 QStringLiteral("RequestedDate"));
    detail.field(QStringLiteral("OrderNo"), col.orderNo.at(), {}, QStringLiteral("OrderNo"));
    detail.field(QStringLiteral("Qty"), col.qty.at(), QtyFormat, QStringLiteral("Qty")).alignRight();
    detail.field(QStringLiteral("Balance"), col.balance.at(), QtyFormat, QStringLiteral("Balance")).alignRight();
    detail.field(QStringLiteral("Name"), col.name.at(), {}, QStringLiteral("Name"));
    detail.field(QStringLiteral("Mark"), MarkAt, {}, QStringLiteral("Mark"));

    // Spans the same width as the columns.
    report::setPrintedAtFooter(*this, Width);
}

namespace manufacturing {

// Every widget gets page as its parent, so the page owns and deletes them. ui::named gives each
// one its object name.
StockItemChoices::StockItemChoices(QWidget* page, const QString& itemTypeCaption)
    : lblItemType(ui::named(new QLabel(itemTypeCaption, page), "lblItemType")),
      cboItemType(ui::named(new QComboBox(page), "cboItemType")),
      lblItem(ui::named(new QLabel(QStringLiteral("Item:"), page), "lblItem")),
      cboItem(ui::named(new QComboBox(page), "cboItem")),
      chkBelowMin(ui::named(new QCheckBox(QStringLiteral("Dibawah Minimum"), page), "chkBelowMin"))
{}

// The type name and item text are recorded only for a chosen key above 0; with a key of 0 they
// stay empty.
QuantityAvailableSelection StockItemChoices::selection() const
{
    QuantityAvailableSelection selection;
    selection.itemTypeId = ui::chosenKey(cboItemType);
    if (selection.itemTypeId > 0) selection.typeName = cboItemType->currentText();
    selection.itemId = ui::chosenKey(cboItem);
    if (selection.itemId > 0) selection.itemText = cboItem->currentText();
    selection.belowMinOnly = chkBelowMin->isChecked();
    return selection;
}

}  // namespace manufacturing
