#include "manufacturing/QuantityAvailableReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "platform/report/StreamedSources.h"
#include "platform/report/ListReport.h"
#include "platform/ui/WindowParts.h"

using namespace manufacturing;

namespace {

constexpr double Width = 718;  // A4 portrait inside the margins
constexpr double Line = 16;
const QString QtyFormat = QStringLiteral("#,###,##0.####");
const QString Mark = QStringLiteral("***");

struct Column {
    const char* caption;
    double x, width;
    bool right;
    QRectF at(double y = 0) const { return {x, y, width, Line}; }
};
const Column ItemNoCol{"No. Item", 0, 82, false};
const Column DescriptionCol{"Deskripsi", 86, 156, false};
const Column MinimumCol{"Minimum", 246, 66, true};
const Column DateCol{"Tanggal", 320, 58, false};
const Column OrderNoCol{"No Order", 382, 66, false};
const Column QtyCol{"Qty", 452, 66, true};
const Column BalanceCol{"Stok Akhir", 522, 76, true};
const Column NameCol{"Kons/Supp", 604, 86, false};
const QRectF MarkAt{694, 0, 24, Line};

// One row per item (its header) and one per line that changes its stock, projected item by
// item as the pages need them.
class ItemRows : public report::ChunkedDataSource {
public:
    ItemRows(db::Database& db, QuantityAvailableSelection selection) : db_(db), selection_(std::move(selection)) {}

protected:
    void start(report::MemoryDataSource& rows) override
    {
        rows.setFields({"ItemTypeID", "TypeName", "ItemID", "ItemNo", "ItemDescription", "MinimumQty",
                        "StartBalance", "StartMark", "LinesPrinted", "IsLine", "RequestedDate", "OrderNo", "Qty",
                        "Balance", "Name", "Mark"});
        projection_.reset();   // the read before ends first
        projection_ = std::make_unique<QuantityAvailableProjection>(db_, selection_);
    }

    bool more(report::MemoryDataSource& rows) override
    {
        ItemAvailability item;
        if (!projection_->next(item)) return false;
        const QVariantList head{item.itemTypeId,
                                item.typeName,
                                item.itemId,
                                item.itemNo,
                                item.description,
                                item.minimumQty,
                                item.startBalance,
                                item.startsBelowMinimum() ? Mark : QString(),
                                static_cast<int>(item.lines.size())};
        rows.addRow(head + QVariantList{false, QVariant(), QString(), QVariant(), QVariant(), QString(), QString()});
        for (const AvailabilityLine& line : item.lines)
            rows.addRow(head + QVariantList{true, line.requestedDate, line.orderNo, line.quantity, line.balance,
                                            line.name, line.belowMinimum ? Mark : QString()});
        return true;
    }

private:
    db::Database& db_;
    QuantityAvailableSelection selection_;
    std::unique_ptr<QuantityAvailableProjection> projection_;
};

}  // namespace

TrptQuantityAvailable::TrptQuantityAvailable(db::Database& db, const QuantityAvailableSelection& selection,
                                             const QString& belowMinText, bool quickReportA4)
{
    title = QStringLiteral("Quantity Available");
    page.switchToA4(quickReportA4);
    addDataSource(QStringLiteral("rows"), std::make_unique<ItemRows>(db, selection));
    master().source = QStringLiteral("rows");

    report::Band& titleBand = setBand(report::BandKind::Title, 2 * Line + 10);
    titleBand.label(QStringLiteral("Stok Item"), {0, 0, 300, 24}, QStringLiteral("title")).setBold().setSize(14);
    titleBand.label(selection.label(belowMinText), {300, 4, Width - 300, Line}, QStringLiteral("lblSelection"))
        .alignRight();

    report::Band& header = report::setRuledColumnHeader(*this, Width, Line + 6);
    for (const Column* c :
         {&ItemNoCol, &DescriptionCol, &MinimumCol, &DateCol, &OrderNoCol, &QtyCol, &BalanceCol, &NameCol}) {
        report::Item& caption = header.label(QString::fromUtf8(c->caption), c->at(3));
        caption.setBold();
        if (c->right) caption.alignRight();
    }

    report::Group& types = master().addGroup(QStringLiteral("ItemTypeID"));
    types.setHeader(Line + 6)
        .field(QStringLiteral("TypeName"), {0, 3, 400, Line}, {}, QStringLiteral("TypeName"))
        .setBold();

    report::Group& items = master().addGroup(QStringLiteral("ItemID"));
    report::Band& itemHeader = items.setHeader(Line + 2);
    itemHeader.field(QStringLiteral("ItemNo"), ItemNoCol.at(1), {}, QStringLiteral("ItemNo"));
    itemHeader.field(QStringLiteral("ItemDescription"), DescriptionCol.at(1), {}, QStringLiteral("ItemDescription"));
    itemHeader
        .field(QStringLiteral("MinimumQty"), MinimumCol.at(1), QStringLiteral("#,###,##0.##"),
               QStringLiteral("MinimumQty"))
        .alignRight();
    itemHeader
        .label(QStringLiteral("Stok Awal:"), {DateCol.x, 1, QtyCol.x + QtyCol.width - DateCol.x, Line},
               QStringLiteral("lblStartBalance"))
        .alignRight();
    itemHeader
        .field(QStringLiteral("StartBalance"), BalanceCol.at(1), QStringLiteral("#,###,##0.####;-#,###,##0.####"),
               QStringLiteral("StartBalance"))
        .alignRight();
    itemHeader.field(QStringLiteral("StartMark"), MarkAt.translated(0, 1), {}, QStringLiteral("StartMark"));
    // An empty line after an item whose stock changes.
    items.setFooter(6).beforePrint = [](report::Context& c) {
        c.print = c.value(QStringLiteral("LinesPrinted")).toInt() > 0;
    };

    report::Band& detail = master().detail();
    detail.height = Line;
    detail.beforePrint = [](report::Context& c) { c.print = c.value(QStringLiteral("IsLine")).toBool(); };
    detail.field(QStringLiteral("RequestedDate"), DateCol.at(), QStringLiteral("dd mmm yy"),
                 QStringLiteral("RequestedDate"));
    detail.field(QStringLiteral("OrderNo"), OrderNoCol.at(), {}, QStringLiteral("OrderNo"));
    detail.field(QStringLiteral("Qty"), QtyCol.at(), QtyFormat, QStringLiteral("Qty")).alignRight();
    detail.field(QStringLiteral("Balance"), BalanceCol.at(), QtyFormat, QStringLiteral("Balance")).alignRight();
    detail.field(QStringLiteral("Name"), NameCol.at(), {}, QStringLiteral("Name"));
    detail.field(QStringLiteral("Mark"), MarkAt, {}, QStringLiteral("Mark"));

    report::setPrintedAtFooter(*this, Width);
}

namespace manufacturing {

StockItemChoices::StockItemChoices(QWidget* page, const QString& itemTypeCaption)
    : lblItemType(ui::named(new QLabel(itemTypeCaption, page), "lblItemType")),
      cboItemType(ui::named(new QComboBox(page), "cboItemType")),
      lblItem(ui::named(new QLabel(QStringLiteral("Item:"), page), "lblItem")),
      cboItem(ui::named(new QComboBox(page), "cboItem")),
      chkBelowMin(ui::named(new QCheckBox(QStringLiteral("Dibawah Minimum"), page), "chkBelowMin"))
{}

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
