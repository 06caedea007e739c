/*
 * Builds the printed purchase order from two SQL sources. The header source joins each order with
 * its vendor, warehouse, currency and carrier, and picks either one order by id or every unprinted
 * order with status 2. The lines source is bound to the current order's id and reopened before
 * each order's lines. For each order the master band prints the letterhead, three boxes and the
 * column headings from a new page numbered 1; the sub-detail prints one row per line, and its
 * footer prints the total, the currency, the terms and the remarks. `linesPrinted_` counts the
 * current order's printed lines, and the page header prints only while it is above zero.
 */
#include "purchasing/PurchaseOrderReport.h"

#include "core/BS1Form.h"
#include "core/DocumentLetterhead.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"
#include "purchasing/InvReceiptWQReport.h"
#include "purchasing/ReceiptRules.h"

namespace {

// The header source's name, used both to register it and in every `c.value(Orders, ...)` lookup.
const QString Orders = QStringLiteral("orders");
// The lines source's name; the sub-detail level and the line fields find their rows under it.
const QString Lines = QStringLiteral("lines");
// Shared by the order and requested receipt dates in the order box.
const QString DateFormat = QStringLiteral("dd mmm yy");
// Prices, amounts and the total share this format; the part after the semicolon is the form used
// for negative values.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
// Height of each printed row. Every cell, box height and band offset below is counted in multiples
// of it.
constexpr double kLine = 14;
constexpr double kWidth = 718;  // A4 portrait within 10 mm margins

// Reads a field of the current order row as text, so the address helper can pass plain strings.
QString text(const report::Context& c, const char* field)
{
    return c.value(Orders, QString::fromLatin1(field)).toString();
}

// Returns one of the vendor address lines that follow AddressLine1, as `addressLines` composes
// them. `QStringList::value` gives an empty string past the list's end, so a short address leaves
// the remaining rows blank. Each line is cut to 35 characters to stay inside the supplier box.
QVariant addressLine(const report::Context& c, int index)
{
    const QStringList lines = core::TdmLookUps::addressLines(
        text(c, "AddressLine2"), text(c, "City"), text(c, "StateProv"), text(c, "ZipCode"), text(c, "Country"));
    return lines.value(index).left(35);
}

const QString QtyFormat = QStringLiteral("#,##0.##");

// The columns of the lines: quantity, item number, description, price and subtotal. The
// quantity and the amounts as wide as the largest the editors and the books take need; the
// description gives up room for them.
enum LineColumn { Qty, ItemNo, Description, Price, Subtotal };
// The widths add up to 678 points of the 718-point `kWidth`. Only the subtotal column carries the
// bold font, and both money columns use `AmountFormat`.
report::ColumnRow lineColumns(report::PageSetup& page)
{
    report::Font bold;   // the order's total prints in the subtotals' column in bold
    bold.bold = true;
    return report::ColumnRow(
        page, {{60, QtyFormat}, {110, {}}, {300, {}}, {100, AmountFormat}, {108, AmountFormat, false, bold}}, 10);
}

// The column headings of the lines; the continuation pages name the amount " Ektension".
void headings(report::Band& band, const report::ColumnRow& columns, double top, bool continuation)
{
    // Draws a rule 2 points above the captions and another 2 points below the row, framing the
    // heading row in `kLine + 4` points.
    band.line({0, top - 2}, {kWidth, top - 2});
    // Continuation pages pass `true` and get slightly different captions. The quantity, price and
    // amount captions are right-aligned so they sit over the right-aligned values.
    band.label(continuation ? QStringLiteral(" Qty") : QStringLiteral("Qty"), columns.cell(Qty, top, kLine))
        .alignRight();
    band.label(QStringLiteral(" No. Item"), columns.cell(ItemNo, top, kLine));
    band.label(QStringLiteral(" Deskripsi"), columns.cell(Description, top, kLine));
    band.label(QStringLiteral("Harga"), columns.cell(Price, top, kLine)).alignRight();
    band.label(continuation ? QStringLiteral(" Ektension") : QStringLiteral("Subtotal"),
               columns.cell(Subtotal, top, kLine))
        .alignRight();
    band.line({0, top + kLine + 2}, {kWidth, top + kLine + 2});
}

}  // namespace

namespace purchasing {

// Example: (2, "10", 30) gives "Terms: 2% 10   Net 30". A discount percent of 0 or below drops the
// discount part, and an empty discount-days value prints as "0". A net-days value of 0 gives
// "Terms: Payable on Receipt". The 'g', 15 form prints 2 as "2" and 2.5 as "2.5", and the whole
// text is cut to 60 characters.
QString purchaseOrderTerms(double discPC, const QString& discDays, int netDays)
{
    QString terms = QStringLiteral("Terms: ");
    if (discPC > 0)
        terms += QString::number(discPC, 'g', 15) + QStringLiteral("% ") +
                 (discDays.isEmpty() ? QStringLiteral("0") : discDays) + QStringLiteral("   ");
    terms += netDays != 0 ? QStringLiteral("Net ") + QString::number(netDays) : QStringLiteral("Payable on Receipt");
    return terms.left(60);
}

// Maps the codes 1 to 4 to their names. Any other code, including 0, returns an empty string, so
// the freight cell stays blank.
QString purchaseOrderFreightText(int frtPaymentMethod)
{
    switch (frtPaymentMethod) {
        case 1:
            return QStringLiteral("Prepaid");
        case 2:
            return QStringLiteral("Prepaid/Charge");
        case 3:
            return QStringLiteral("Collect");
        case 4:
            return QStringLiteral("Pick-up");
        default:
            return {};
    }
}

}  // namespace purchasing

// Defined here rather than in the header because the `unique_ptr` members hold
// `report::SqlDataSource`, which the header only forward-declares. Its destructor needs the
// complete type.
TrptPurchaseOrder::~TrptPurchaseOrder() = default;

TrptPurchaseOrder::TrptPurchaseOrder(db::Database& db, std::optional<qint64> orderId)
{
    title = QStringLiteral("Order Pembelian");
    page.switchToA4(TfrmBS1::quickReportA4());

    // The vendor is an inner join, so an order without a matching vendor row is not printed at
    // all. The warehouse, currency and carrier are outer joins and print blank when missing. The
    // WHERE branch depends on `orderId`: one order whatever its status, or every unprinted order
    // with status 2.
    orders_ = std::make_unique<report::SqlDataSource>(
        db,
        QStringList{QStringLiteral("SELECT O.*,"),
                    QStringLiteral("V.VendorNo, V.VendorName, V.AddressLine1, V.AddressLine2, V.City, V.StateProv, "
                                   "V.ZipCode, V.Country, V.DiscPC, V.DiscDays, V.NetDays,"),
                    QStringLiteral("W.WarehouseName, W.WHAddressLine1, W.WHAddressLine2, W.WHAddressLine3, "
                                   "W.WHAddressLine4,"),
                    QStringLiteral("C.CurrencyName,"), QStringLiteral("Ca.CarrierName"),
                    QStringLiteral("FROM POrder O "), QStringLiteral("INNER JOIN Vendor V ON O.VendorID = V.VendorID"),
                    QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = O.WarehouseID"),
                    QStringLiteral("LEFT OUTER JOIN Currency C ON C.CurrencyID = V.CurrencyID"),
                    QStringLiteral("LEFT OUTER JOIN Carrier Ca ON Ca.CarrierID = O.CarrierID"),
                    orderId ? QStringLiteral("WHERE O.OrderID = :OrderID")
                                : QStringLiteral("WHERE (O.Printed = 0) AND (O.OrderStatus = 2)"),
                    QStringLiteral("ORDER BY O.PurchaseOrderNo")}
            .join(QLatin1Char('\n')));
    // The parameter is bound only when the WHERE clause above names it.
    if (orderId) orders_->setParameter(QStringLiteral("OrderID"), *orderId);
    // The vendor item is an outer join, so a line without one still prints, with a blank item
    // number. `:OrderID` is bound per order in the level's `beforeOpen`.
    lines_ = std::make_unique<report::SqlDataSource>(
        db, QStringLiteral("SELECT D.*, VI.VItemNo, VI.VItemDescription\nFROM POrdDet D\n"
                           "LEFT OUTER JOIN VendItem VI ON VI.VItemID = D.VItemID\n"
                           "WHERE OrderID = :OrderID\nORDER BY Seq"));
    setDataSource(Orders, orders_.get());
    setDataSource(Lines, lines_.get());
    master().source = Orders;

    // Built once and added to both the order head and the continuation page header, so the two
    // look alike.
    const core::DocumentLetterhead letterhead(db);

    // The first part of each order, from a new page numbered 1.
    report::Band& head = master().detail();
    // 240 points hold everything in the head: the boxes start at 92 and are 8 × 14 + 6 = 118 tall,
    // ending at 210, and the headings at 222 end with their rule at 238.
    head.height = 240;
    head.newPageBefore = true;
    head.restartPageNumber = true;
    // The counter is zeroed here and again after the footer. Whichever runs first, an order's
    // first page sees 0, and its page header does not repeat the head.
    head.beforePrint = [this](report::Context&) { linesPrinted_ = 0; };
    letterhead.addTo(head, kWidth, QStringLiteral("Order Pembelian"), 64);
    buildOrderBoxes(head, 92, false);
    const report::ColumnRow columns = lineColumns(page);
    // The head uses the first-page captions; the page header below passes `true`.
    headings(head, columns, 222, false);

    // The lines.
    report::DataLevel& lines = master().addSubDetail(Lines);
    // Rebinds the lines query to the current order's id and reopens it, so each order lists only
    // its own lines, in `Seq` order.
    lines.beforeOpen = [this](report::Context& c) {
        lines_->setParameter(QStringLiteral("OrderID"), c.value(Orders, QStringLiteral("OrderID")));
        lines_->open();
    };
    report::Band& line = lines.detail();
    line.height = kLine;
    // Counted after each printed line. Once it is above zero, a page break inside this order's
    // lines brings the page header.
    line.afterPrint = [this](report::Context&) { ++linesPrinted_; };
    line.fieldOf(Lines, QStringLiteral("QtyOrdered"), columns.cell(Qty, 0, kLine), QtyFormat,
                 QStringLiteral("QtyOrdered"))
        .alignRight();
    line.fieldOf(Lines, QStringLiteral("VItemNo"), columns.cell(ItemNo, 0, kLine), {}, QStringLiteral("VItemNo"));
    // Uses the line's own `ItemOvDesc` when it is not empty, otherwise the vendor item's
    // description.
    line.computed(QStringLiteral("Description"),
                  [](const report::Context& c) -> QVariant {
                      const QString own = c.value(Lines, QStringLiteral("ItemOvDesc")).toString();
                      return own.isEmpty() ? c.value(Lines, QStringLiteral("VItemDescription")) : QVariant(own);
                  },
                  columns.cell(Description, 0, kLine));
    line.fieldOf(Lines, QStringLiteral("UnitCost"), columns.cell(Price, 0, kLine), AmountFormat,
                 QStringLiteral("UnitCost"))
        .alignRight();
    // Computed at print time from the quantity ordered and the unit cost through
    // `receiptLineAmount`; no stored line amount is read.
    line.computed(
            QStringLiteral("ExtAmount"),
            [](const report::Context& c) {
                return purchasing::receiptLineAmount(c.value(Lines, QStringLiteral("QtyOrdered")),
                                                     c.value(Lines, QStringLiteral("UnitCost")));
            },
            columns.cell(Subtotal, 0, kLine), AmountFormat)
        .alignRight();

    // After the last line: the total, the terms and the remarks.
    report::Band& foot = lines.setFooter(84);
    foot.afterPrint = [this](report::Context&) { linesPrinted_ = 0; };
    foot.line({0, 2}, {kWidth, 2});
    // The caption sits in the price column so the bold total lines up under the subtotals.
    foot.label(QStringLiteral("Total"), columns.cell(Price, 6, kLine)).setBold().alignRight();
    foot.fieldOf(Orders, QStringLiteral("OrderAmount"), columns.cell(Subtotal, 6, kLine), AmountFormat,
                 QStringLiteral("OrderAmount"))
        .setBold()
        .alignRight();
    foot.fieldOf(Orders, QStringLiteral("CurrencyName"), columns.cell(Subtotal, 6 + kLine, kLine), {},
                 QStringLiteral("CurrencyName"))
        .alignRight();
    // Printed on the total's row, from the left margin up to 10 points before the price column.
    foot.computed(QStringLiteral("Terms"),
                  [](const report::Context& c) -> QVariant {
                      return purchasing::purchaseOrderTerms(c.value(Orders, QStringLiteral("DiscPC")).toDouble(),
                                                            c.value(Orders, QStringLiteral("DiscDays")).toString(),
                                                            c.value(Orders, QStringLiteral("NetDays")).toInt());
                  },
                  {0, 6, columns.x(Price) - 10, kLine});
    foot.fieldOf(Orders, QStringLiteral("Comments"), {0, 6 + 2 * kLine, kWidth, 3 * kLine}, {},
                 QStringLiteral("Comments"))
        .setStretch();

    // Continuation pages of an order whose lines have begun.
    report::Band& pageHead = setBand(report::BandKind::PageHeader, 240);
    // Suppresses the page header while no line of the current order has printed. A new order's own
    // page therefore shows only the head, and later pages repeat the header.
    pageHead.beforePrint = [this](report::Context& c) { c.print = linesPrinted_ > 0; };
    letterhead.addTo(pageHead, kWidth, QStringLiteral("Order Pembelian"), 64);
    // Sits in the last 100 points of the width; because `restartPageNumber` is set on the head,
    // its number counts from 1 for each order.
    pageHead.pageNumber(QStringLiteral("Page %1"), {kWidth - 100, 64, 100, kLine}, QStringLiteral("lblPageNumber"))
        .alignRight();
    // Same layout as the head, with the continuation captions.
    buildOrderBoxes(pageHead, 92, true);
    headings(pageHead, columns, 222, true);

    letterhead.addPageFooter(*this, kWidth);
}

// Lays out three boxes side by side, all 8 × 14 + 6 = 118 points tall: the supplier from 0 to 260,
// the destination from 270 to 510, and the order details from 520 to 718.
void TrptPurchaseOrder::buildOrderBoxes(report::Band& band, double top, bool continuation)
{
    // The supplier.
    band.box({0, top, 260, 8 * kLine + 6});
    band.label(QStringLiteral("Supplier"), {4, top + 2, 250, kLine}).setBold();
    band.fieldOf(Orders, QStringLiteral("VendorName"), {4, top + 2 + kLine, 250, kLine}, {},
                 QStringLiteral("VendorName"));
    band.fieldOf(Orders, QStringLiteral("AddressLine1"), {4, top + 2 + 2 * kLine, 250, kLine}, {},
                 QStringLiteral("AddressLine1"));
    // Rows 3 to 5 hold the address lines after the first (indexes 0 to 2 of `addressLine`), so the
    // vendor number lands on row 6.
    for (int i = 0; i < 3; ++i)
        band.computed(QStringLiteral("AddressLine%1P").arg(i + 2),
                      [i](const report::Context& c) { return addressLine(c, i); },
                      {4, top + 2 + (3 + i) * kLine, 250, kLine});
    band.fieldOf(Orders, QStringLiteral("VendorNo"), {4, top + 2 + 6 * kLine, 250, kLine}, {},
                 QStringLiteral("VendorNo"));

    // Where the goods go.
    band.box({270, top, 240, 8 * kLine + 6});
    band.label(QStringLiteral("Tujuan Pengiriman"), {274, top + 2, 230, kLine}).setBold();
    band.fieldOf(Orders, QStringLiteral("WarehouseName"), {274, top + 2 + kLine, 230, kLine}, {},
                 QStringLiteral("WarehouseName"));
    for (int i = 1; i <= 4; ++i)
        band.fieldOf(Orders, QStringLiteral("WHAddressLine%1").arg(i), {274, top + 2 + (i + 1) * kLine, 230, kLine});

    // The order itself.
    const double x = 520, value = 610, valueWidth = kWidth - value;
    band.box({x, top, kWidth - x, 8 * kLine + 6});
    struct Row {
        const char* caption;
        const char* continuationCaption;
        QString field;
        QString format;
    };
    // Each row names its own caption for the first page and for continuation pages.
    const Row rows[] = {{" No. Order", " No. Order", QStringLiteral("PurchaseOrderNo"), {}},
                        {" Tgl. Order", " Tgl. Order ", QStringLiteral("OrderDate"), DateFormat},
                        {" Minta Terima", " Minta Terima", QStringLiteral("RequestedReceiptDate"), DateFormat}};
    double y = top + 2;
    for (const Row& r : rows) {
        band.label(QString::fromLatin1(continuation ? r.continuationCaption : r.caption), {x + 2, y, 86, kLine});
        band.fieldOf(Orders, r.field, {value, y, valueWidth, kLine}, r.format, r.field);
        y += kLine;
    }
    band.label(QStringLiteral(" Status"), {x + 2, y, 86, kLine});
    // Printed as a name through `OrderStatusName` rather than the stored number.
    band.computed(QStringLiteral("StatusText"),
                  [](const report::Context& c) -> QVariant {
                      return core::OrderStatusName(c.value(Orders, QStringLiteral("OrderStatus")).toInt());
                  },
                  {value, y, valueWidth, kLine});
    y += kLine;
    // Inset as the captions above, clear of the box's border.
    band.label(continuation ? QStringLiteral(" Carrier") : QStringLiteral(" Kurir"), {x + 2, y, 86, kLine});
    band.fieldOf(Orders, QStringLiteral("CarrierName"), {value, y, valueWidth, kLine}, {},
                 QStringLiteral("CarrierName"));
    y += kLine;
    band.label(continuation ? QStringLiteral(" Freight") : QStringLiteral(" Biaya Kirim"), {x + 2, y, 86, kLine});
    // The stored code goes through `purchaseOrderFreightText`, so unknown codes print blank.
    band.computed(
        QStringLiteral("FreightText"),
        [](const report::Context& c) -> QVariant {
            return purchasing::purchaseOrderFreightText(c.value(Orders, QStringLiteral("FrtPaymentMethod")).toInt());
        },
        {value, y, valueWidth, kLine});
}

// Opens the header query with whatever parameter the constructor bound and walks every row. It
// returns the ids in order-number order and leaves the source past its last row.
QList<qint64> TrptPurchaseOrder::orderIds()
{
    orders_->open();
    QList<qint64> ids;
    for (orders_->first(); !orders_->eof(); orders_->next())
        ids << orders_->value(QStringLiteral("OrderID")).toLongLong();
    return ids;
}
