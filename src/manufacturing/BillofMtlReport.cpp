/*
 * Builds the printed bill of materials for manufacturing receipts chosen by order, by receipt, or
 * as those not yet printed. The master source lists the receipts. For each receipt the heading
 * band starts a fresh page series. Two sub-detail levels then reopen their own queries with that
 * receipt's ReceiptID to list formula materials and resources. The heading resets the
 * firstFormula_ and firstResource_ flags, which each sub-detail's first line reads and its
 * afterPrint clears, so captions print once per receipt and list.
 */
#include "manufacturing/BillofMtlReport.h"

#include "core/SharedRoutines.h"
#include "platform/report/DataSource.h"

namespace {

// Names of the three data sources; materialLevel also compares against Formula to pick its query.
const QString Receipts = QStringLiteral("receipts");
const QString Formula = QStringLiteral("formula");
const QString Resources = QStringLiteral("resources");
constexpr double Line = 16;
constexpr double Width = 718;  // A4 portrait within 10 mm margins
const QString QtyFormat = QStringLiteral("#,##0.####");

// Gives the named field of the current row as text.
QString text(const report::Context& c, const char* field) { return c.value(QString::fromLatin1(field)).toString(); }

// The heading's values: the product by number and name, the order's status by name.
QVariant itemText(const report::Context& c)
{
    return text(c, "ItemNo") + QStringLiteral(" - ") + text(c, "ItemDescription");
}

QVariant statusText(const report::Context& c)
{
    const QVariant status = c.value(QStringLiteral("OrderStatus"));
    // A receipt without a manufacturing order has a null status and prints no status name, rather
    // than the name of 0.
    return status.isNull() ? QString() : core::OrderStatusName(status.toInt());
}

}  // namespace

namespace manufacturing {

// Order and Receipt match the :SelectionID parameter the report binds; Unprinted, and any other
// kind, takes receipts whose BillofMtlPrinted is null or 0. Deleted receipts never match.
QString BillSelection::condition() const
{
    switch (kind) {
        case Kind::Order:
            return QStringLiteral("WHERE O.OrderID = :SelectionID AND O.DeletedAt IS NULL");
        case Kind::Receipt:
            return QStringLiteral("WHERE O.ReceiptID = :SelectionID AND O.DeletedAt IS NULL");
        case Kind::Unprinted:
            break;
    }
    return QStringLiteral("WHERE (COALESCE(O.BillofMtlPrinted, 0) = 0) AND O.DeletedAt IS NULL");
}

}  // namespace manufacturing

TrptBillofMtl::~TrptBillofMtl() = default;

TrptBillofMtl::TrptBillofMtl(db::Database& db, const manufacturing::BillSelection& selection, bool quickReportA4)
{
    title = QStringLiteral("Tagihan Material");
    page.switchToA4(quickReportA4);
    // With no matching receipt nothing is printed.
    printIfEmpty = false;

    // The inner join leaves out receipts whose item row is gone; the left join keeps receipts
    // without an order, which then print an empty order date, requested date and status.
    receipts_ = std::make_unique<report::SqlDataSource>(
        db, QStringList{QStringLiteral("SELECT O.*,"),
                        QStringLiteral("I.ItemNo, I.ItemDescription, MO.OrderDate, MO.RequestedReceiptDate, "
                                       "MO.OrderStatus"),
                        QStringLiteral("FROM MReceipt O "), QStringLiteral("INNER JOIN Item I ON O.ItemID = I.ItemID"),
                        QStringLiteral("LEFT JOIN MOrder MO ON MO.OrderID = O.OrderID"), selection.condition(),
                        QStringLiteral("ORDER BY O.ReceiptNo")}
                .join(QLatin1Char('\n')));
    // Only the Order and Receipt conditions contain :SelectionID, so the unprinted query gets no
    // parameter.
    if (selection.kind != manufacturing::BillSelection::Kind::Unprinted)
        receipts_->setParameter(QStringLiteral("SelectionID"), selection.id);
    // :ReceiptID is bound for each receipt in materialLevel before the level opens; the lines come
    // in Seq order.
    formula_ = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT R.*, I.ItemNo, I.ItemDescription, I.Location FROM MRecMtl R\n"
                           "LEFT JOIN Item I ON I.ItemID = R.MaterialItemID\n"
                           "WHERE R.ReceiptID = :ReceiptID ORDER BY R.Seq"));
    resources_ = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT R.*, S.ResourceName FROM MRecRes R\n"
                           "LEFT JOIN Resource S ON S.ResourceID = R.ResourceID\n"
                           "WHERE R.ReceiptID = :ReceiptID ORDER BY R.Seq"));
    setDataSource(Receipts, receipts_.get());
    setDataSource(Formula, formula_.get());
    setDataSource(Resources, resources_.get());
    master().source = Receipts;

    // The page header only where several work sheets share the print.
    report::Band& pageHead = setBand(report::BandKind::PageHeader, 64);
    // receiptCount first opens the receipts query if it is not open yet.
    pageHead.beforePrint = [this](report::Context& c) { c.print = receiptCount() >= 2; };
    pageHead.label(QStringLiteral("Bill of Materials"), {0, 0, 400, 20}).setBold().setSize(12);
    pageHead.pageNumber(QStringLiteral("Page %1"), {Width - 120, 0, 120, Line}, QStringLiteral("lblPage")).alignRight();
    pageHead.line({0, 24}, {Width, 24});
    pageHead.label(QStringLiteral("Item:"), {0, 28, 40, Line});
    // The quantities as wide as the largest one the editors take needs.
    pageHead.computed(QStringLiteral("headItem"), itemText, {40, 28, 330, Line});
    pageHead.label(QStringLiteral("Qty:"), {380, 28, 30, Line});
    pageHead.fieldOf(Receipts, QStringLiteral("QtyMixing"), {410, 28, 130, Line}, QtyFormat).alignRight();
    pageHead.label(QStringLiteral("Status:"), {0, 28 + Line, 50, Line});
    pageHead.computed(QStringLiteral("headStatus"), statusText, {50, 28 + Line, 150, Line});
    pageHead.label(QStringLiteral("No. Order:"), {380, 28 + Line, 70, Line});
    pageHead.fieldOf(Receipts, QStringLiteral("MfgOrderNo"), {450, 28 + Line, 100, Line});

    // The heading of each receipt, which starts its own page numbered from 1.
    report::Band& head = master().detail();
    head.height = 150;
    head.newPageBefore = true;
    head.restartPageNumber = true;
    // Resetting both flags here makes each receipt's material and resource lists show their
    // captions again on their first line.
    head.beforePrint = [this](report::Context&) { firstFormula_ = firstResource_ = true; };
    head.label(QStringLiteral("Bill of Materials"), {0, 0, 400, 22}, QStringLiteral("lblTitle")).setBold().setSize(14);
    head.label(QStringLiteral("No. Penerimaan:"), {Width - 220, 0, 100, Line});
    head.field(QStringLiteral("ReceiptNo"), {Width - 120, 0, 120, Line}, {}, QStringLiteral("ReceiptNo")).alignRight();
    head.line({0, 26}, {Width, 26});
    const auto caption = [&head](const char* text, double x, double y, double w) {
        head.label(QString::fromLatin1(text), {x, y, w, Line});
    };
    caption("Item:", 0, 32, 110);
    head.computed(QStringLiteral("Item"), itemText, {110, 32, 360, Line});
    caption("Qty:", 0, 32 + Line, 110);
    head.field(QStringLiteral("QtyMixing"), {110, 32 + Line, 130, Line}, QtyFormat, QStringLiteral("Qty"));
    caption("No. Order:", 0, 32 + 2 * Line, 110);
    head.field(QStringLiteral("MfgOrderNo"), {110, 32 + 2 * Line, 120, Line}, {}, QStringLiteral("MfgOrderNo"));
    caption("Tgl. Order:", 380, 32 + Line, 120);
    head.field(QStringLiteral("OrderDate"), {500, 32 + Line, 120, Line}, QStringLiteral("dd mmm yyyy"),
               QStringLiteral("OrderDate"));
    caption("Minta Selesai Tgl.:", 380, 32 + 2 * Line, 120);
    head.field(QStringLiteral("RequestedReceiptDate"), {500, 32 + 2 * Line, 120, Line}, QStringLiteral("dd mmm yyyy"),
               QStringLiteral("RequestedReceiptDate"));
    caption("Status:", 380, 32, 120);
    head.computed(QStringLiteral("Status"), statusText, {500, 32, 150, Line});
    head.field(QStringLiteral("Comments"), {0, 32 + 4 * Line, Width, 2 * Line}, {}, QStringLiteral("Comments"))
        .setStretch();

    // Five captions over four fields: the fifth caption, Digunakan, heads the writing line drawn
    // in column 4.
    materialLevel(master().addSubDetail(Formula), Formula,
                  {QStringLiteral("Lokasi"), QStringLiteral("No. Item"), QStringLiteral("Deskripsi"),
                   QStringLiteral("Qty"), QStringLiteral("Digunakan")},
                  {QStringLiteral("Location"), QStringLiteral("ItemNo"), QStringLiteral("ItemDescription"),
                   QStringLiteral("QtyUsed")},
                  &firstFormula_);
    // The empty third caption and field leave the description column blank for resources.
    materialLevel(master().addSubDetail(Resources), Resources,
                  {QStringLiteral("Kerjaan"), QStringLiteral("Sumber Daya"), QString(), QStringLiteral("Jam"),
                   QStringLiteral("Digunakan")},
                  {QStringLiteral("Task"), QStringLiteral("ResourceName"), QString(), QStringLiteral("HoursUsed")},
                  &firstResource_);

    report::Band& foot = setBand(report::BandKind::PageFooter, 24);
    foot.line({0, 2}, {Width, 2});
    foot.printTime(QStringLiteral("Printed at %1"), {0, 6, 300, Line}, {}, QStringLiteral("lblPrinted"));
}

void TrptBillofMtl::materialLevel(report::DataLevel& level, const QString& source, const QStringList& captions,
                                  const QStringList& fields, bool* first)
{
    // Any source other than Formula takes the resources query.
    report::SqlDataSource* rows = source == Formula ? formula_.get() : resources_.get();
    // Rebinding and reopening for each receipt limits the list to that receipt's lines.
    level.beforeOpen = [this, rows](report::Context& c) {
        rows->setParameter(QStringLiteral("ReceiptID"), c.value(Receipts, QStringLiteral("ReceiptID")));
        rows->open();
    };
    // Columns: the first two texts, a third text (the description; none for resources), the
    // quantity and the writing line.
    const double xs[] = {0, 80, 200, 436, 570};
    // Column 4 runs from x 570 to the right edge, 718 - 570 = 148 wide, where the writing line
    // sits.
    const double ws[] = {75, 115, 231, 130, Width - 570};
    report::Band& band = level.detail();
    band.height = 55;
    for (int i = 0; i < captions.size(); ++i) {
        if (!captions[i].isEmpty()) {
            report::Item& caption =
                band.label(captions[i], {xs[i], 16, ws[i], Line}, QStringLiteral("caption%1").arg(i)).setBold();
            // Index 3 is the quantity column, right-aligned over its values.
            if (i == 3) caption.alignRight();
        }
    }
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].isEmpty()) continue;
        report::Item& value =
            band.fieldOf(source, fields[i], {xs[i], 38, ws[i], Line}, i == 3 ? QtyFormat : QString(), fields[i]);
        if (i == 3) value.alignRight();
    }
    // Drawn at y 52, under values at 38, on a first line; beforePrint moves it on the later lines.
    band.line({xs[4], 52}, {Width, 52}, 1, QStringLiteral("writeLine"));
    // The captions above the receipt's first line only; later lines sit close together.
    band.beforePrint = [first](report::Context& c) {
        report::Band& b = c.band();
        const bool isFirst = *first;
        b.height = isFirst ? 55 : 16;
        for (report::Item& item : b.items()) {
            if (item.name.startsWith(QStringLiteral("caption"))) {
                item.visible = isFirst;
            } else if (item.kind == report::ItemKind::Line) {
                item.rect.moveTop(isFirst ? 52 : 14);
                // Zero height keeps the line horizontal after its move.
                item.rect.setHeight(0);
            } else {
                item.rect.moveTop(isFirst ? 38 : 0);
            }
        }
    };
    // Clears the shared flag after the first line; only the next receipt's heading band sets it
    // again.
    band.afterPrint = [first](report::Context&) { *first = false; };
}

// Row count of the receipts query, which is opened on first use; the page header's beforePrint
// calls this on every page.
int TrptBillofMtl::receiptCount()
{
    if (!receipts_->isOpen()) receipts_->open();
    return receipts_->rowCount();
}
