/*
 * Prints the sales order module's paper documents (the quotation, the picking slip and the sales
 * return) on one shared frame. SalesOrderDocument opens two SQL sources, "orders" as the master
 * and "lines" as a sub-detail re-opened for each order by binding keyField_. build() puts the
 * heading on each order's first band and the same heading on a page header that prints only after
 * that order's lines have begun; linesPrinted_ counts those lines and the order footer resets it.
 * Each subclass passes its SQL, calls build() from its constructor, then fills the line band and
 * footer and supplies buildOrderBoxes and buildHeadings.
 */
#include "sales/SalesOrderDocuments.h"

#include <QLocale>

#include <algorithm>

#include "core/BS1Form.h"
#include "core/DocumentLetterhead.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/ItemLots.h"
#include "platform/db/Database.h"
#include "platform/db/DatasetField.h"
#include "platform/report/ListReport.h"
#include "platform/report/DataSource.h"
#include "receivables/LineAmount.h"
#include "receivables/TaxBuckets.h"
#include "sales/SalesOrdersForm.h"

namespace {

// The names the two data sources are registered under; every field read below goes through one of
// them.
const QString Orders = QStringLiteral("orders");
const QString Lines = QStringLiteral("lines");
const QString DateFormat = QStringLiteral("dd mmm yy");
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString PriceFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

// A field of the current order row as text; a null field reads as an empty string.
QString text(const report::Context& c, const QString& field) { return c.value(Orders, field).toString(); }

// Lines 2 to 4 of an address (customer, or delivery with the "ShipTo" prefix), at most 35 long.
QVariant addressLine(const report::Context& c, const QString& prefix, int index)
{
    const QStringList lines = core::TdmLookUps::addressLines(
        text(c, prefix + QStringLiteral("AddressLine2")), text(c, prefix + QStringLiteral("City")),
        text(c, prefix + QStringLiteral("StateProv")), text(c, prefix + QStringLiteral("ZipCode")),
        text(c, prefix + QStringLiteral("Country")));
    return lines.value(index).left(35);
}

bool sameAddress(const report::Context& c)
{
    // The delivery address counts as the customer's own when both its name and first line are
    // empty, which is also what an order without a joined Shipto row reads as.
    return text(c, QStringLiteral("ShipToName")).isEmpty() && text(c, QStringLiteral("ShipToAddressLine1")).isEmpty();
}

// The order's stored buckets with the tax of `code` at `rate` on them.
db::Money quoteTax(const report::Context& c, const QString& code, const QString& rate)
{
    // The taxes are worked out from the buckets stored on the order, so a quote prints them
    // without reading its lines; a null bucket amount counts as 0.
    receivables::TaxBuckets buckets;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        receivables::TaxBucket& b = buckets.buckets[static_cast<size_t>(i)];
        b.letter = text(c, QStringLiteral("TaxableAmtCode") + n);
        const QVariant amount = c.value(Orders, QStringLiteral("TaxableAmount") + n);
        b.amount = amount.isNull() ? db::Money() : db::variantToMoney(amount);
    }
    // `code` and `rate` are field names (such as Tax1Code and Tax1Rate), looked up on the order
    // row before the tax is taken.
    return buckets.taxOn(text(c, code), c.value(Orders, rate).toDouble());
}

QVariant lineDescription(const report::Context& c)
{
    const QString own = c.value(Lines, QStringLiteral("ItemOvDesc")).toString();
    // A line's own description overrides the item's whenever it is not empty.
    return own.isEmpty() ? c.value(Lines, QStringLiteral("ItemDescription")) : QVariant(own);
}

// C locale and shortest form, so 2.5 prints "2.5" and 10 prints "10", always with a dot whatever
// the user's locale.
QString plainNumber(double v) { return QLocale::c().toString(v, 'g', QLocale::FloatingPointShortest); }

double pickingQty(const report::Context& c)
{
    // The order's status, shipment count and backorder flag decide, with the line's figures, how
    // much of the line is still to pick.
    const sales::PickingTerms terms{c.value(Orders, QStringLiteral("OrderStatus")).toInt(),
                                    c.value(Orders, QStringLiteral("NumberOfShipments")).toInt(),
                                    c.value(Orders, QStringLiteral("AllowBackorders")).toBool()};
    return sales::qtyToPick(terms, c.value(Lines, QStringLiteral("QtyOrdered")).toDouble(),
                            c.value(Lines, QStringLiteral("QtyShipped")).toDouble(),
                            c.value(Lines, QStringLiteral("Completed")).toBool(),
                            c.value(Lines, QStringLiteral("Backorderable")).toBool());
}

// What is picked of an item with a unit weight is its weight already.
QVariant extWeight(const report::Context& c)
{
    return inventory::lineWeightValue(pickingQty(c), c.value(Lines, QStringLiteral("UnitWgtGross")));
}

// The weight of a line as printed, grouped as its total is.
const QString WeightFormat = QStringLiteral("#,###,##0.####;(#,###,##0.####)");

// One row of the order box: the first-page caption, the continuation caption, the field printed
// (also the element's name) and its format; when compute is set it supplies the value instead of
// reading the field.
struct BoxRow {
    QString caption;
    QString continuationCaption;
    QString field;
    QString format;
    report::ValueFn compute = {};
};

// The order's boxes right of the addresses, then the description across the page.
void orderBoxes(report::Band& band, double top, bool continuation, const std::vector<BoxRow>& rows,
                const QString& descriptionCaption)
{
    // The box runs from x 510 to the page's 718 and is 8 × 14 + 6 = 118 high; rows step 18, so
    // five rows end at 4 + 5 × 18 = 94, inside the box.
    constexpr double x = 510, value = 598, kLine = 14, kWidth = 718;
    band.box({x, top, kWidth - x, 8 * kLine + 6});
    double y = top + 4;
    for (const BoxRow& r : rows) {
        band.label(continuation ? r.continuationCaption : r.caption, {x + 2, y, 84, kLine});
        if (r.compute)
            band.computed(r.field, r.compute, {value, y, kWidth - value - 2, kLine});
        else
            band.fieldOf(Orders, r.field, {value, y, kWidth - value - 2, kLine}, r.format, r.field);
        y += kLine + 4;
    }
    // The description strip starts 6 below the box: 8 × 14 + 12 = 124 below `top`.
    const double descTop = top + 8 * kLine + 12;
    band.box({0, descTop, kWidth, kLine + 6});
    band.label(descriptionCaption, {4, descTop + 3, 110, kLine});
    band.fieldOf(Orders, QStringLiteral("Description"), {120, descTop + 3, kWidth - 124, kLine}, {},
                 QStringLiteral("OrderDescription"));
}

}  // namespace

namespace sales {

// C.O.D. wins over everything else, and a discount appears only when above 0, with a null number
// of days printed as 0. For example (false, 2, 10, 30) gives "Terms: 2% 10   Net 30", and (false,
// 0, null, 0) gives "Terms: Payable on Receipt".
QString quoteTerms(bool cod, double discPC, const QVariant& discDays, int netDays)
{
    QString terms = QStringLiteral("Terms: ");
    if (cod) return terms + QStringLiteral("C.O.D.");
    if (discPC > 0)
        terms += plainNumber(discPC) + QStringLiteral("% ") +
                 (discDays.isNull() ? QStringLiteral("0") : QString::number(discDays.toInt())) + QStringLiteral("   ");
    return terms +
           (netDays != 0 ? QStringLiteral("Net ") + QString::number(netDays) : QStringLiteral("Payable on Receipt"));
}

QString quoteTaxCaption(const QString& description, const QString& taxName, double rate)
{
    // A tax whose name contains "Quebec", or whose rate is not above 0, shows its description
    // alone; otherwise the rate follows, so "Sales Tax" at 5 becomes "Sales Tax @ 5%".
    if (taxName.contains(QStringLiteral("Quebec")) || rate <= 0) return description;
    return description + QStringLiteral(" @ ") + plainNumber(rate) + QStringLiteral("%");
}

QString applicableTaxCodes(const QString& lineCodes, const QString& tax1Code, const QString& tax2Code)
{
    // Only the first three letters of the line count, and each one is kept, in the line's order,
    // if it matches the first character of either order tax code. For example "ABC" with taxes "A"
    // and "C" gives "AC"; an empty tax code matches nothing.
    QString codes;
    for (const QChar c : lineCodes.left(3))
        if ((!tax1Code.isEmpty() && c == tax1Code.at(0)) || (!tax2Code.isEmpty() && c == tax2Code.at(0))) codes += c;
    return codes;
}

double qtyToPick(const PickingTerms& terms, double ordered, double shipped, bool completed, bool backorderable)
{
    // Nothing is picked unless the order status is 2 and the line is not completed. Once the order
    // has had a shipment, the rest is picked only if both the customer allows backorders and the
    // item is backorderable.
    if (terms.orderStatus != 2 || completed) return 0;
    if (terms.numberOfShipments > 0 && !(terms.allowBackorders && backorderable)) return 0;
    // The remainder is clamped at 0: 10 ordered and 4 shipped picks 6, while 12 shipped picks 0.
    return std::max(0.0, ordered - shipped);
}

QString pickingSlipFreightText(int frtPaymentMethod)
{
    // Freight payment methods 1 to 4 index this table; any other value, 0 included, prints
    // nothing.
    static const char* const texts[] = {"Dibayar Supplier", "Bayar ke Supplier", "Bayar ke Ekspedisi/Kurir",
                                        "Diambil Sendiri"};
    return frtPaymentMethod >= 1 && frtPaymentMethod <= 4 ? QString::fromLatin1(texts[frtPaymentMethod - 1])
                                                          : QString();
}

// ---------------------------------------------------------------------------------------

SalesOrderDocument::~SalesOrderDocument() = default;

SalesOrderDocument::SalesOrderDocument(db::Database& db, const QString& documentTitle, const QString& customerCaption,
                                       const QString& ordersSql, const QString& linesSql, const QString& keyField)
    : continuationTitle_(documentTitle),
      documentTitle_(documentTitle),
      customerCaption_(customerCaption),
      keyField_(keyField),
      letterhead_(std::make_unique<core::DocumentLetterhead>(db))
{
    // Paper size follows the shared A4 setting before any band is laid out.
    page.switchToA4(TfrmBS1::quickReportA4());
    // Both sources are owned here; the lines source is only attached now and is opened per order
    // in the sub-detail's beforeOpen.
    orders_ = std::make_unique<report::SqlDataSource>(db, ordersSql);
    lineRows_ = std::make_unique<report::SqlDataSource>(db, linesSql);
    setDataSource(Orders, orders_.get());
    setDataSource(Lines, lineRows_.get());
    master().source = Orders;
}

// Opens the same orders source the report prints from and collects keyField_ of every row, so the
// ids follow the SQL's order and filter.
QList<qint64> SalesOrderDocument::orderIds()
{
    orders_->open();
    QList<qint64> ids;
    for (orders_->first(); !orders_->eof(); orders_->next()) ids << orders_->value(keyField_).toLongLong();
    return ids;
}

void SalesOrderDocument::build()
{
    // The first part of each order, from a new page numbered 1.
    report::Band& head = master().detail();
    // The first band holds the whole heading down to the column headings, which end one line plus
    // 2 below kHeadingsTop.
    head.height = kHeadingsTop + kLine + 6;
    // Every order starts on a new page whose numbering restarts at 1, so a batch of orders prints
    // each one as its own document.
    head.newPageBefore = true;
    head.restartPageNumber = true;
    buildHeading(head, false);

    report::DataLevel& level = master().addSubDetail(Lines);
    lines_level_ = &level;
    // The lines SQL must have a parameter named exactly like keyField_; it gets the current
    // order's key before every open, so each order reads only its own lines.
    level.beforeOpen = [this](report::Context& c) {
        lineRows_->setParameter(keyField_, c.value(Orders, keyField_));
        lineRows_->open();
    };
    report::Band& line = level.detail();
    line.height = kLine;
    // Subclasses that set their own afterPrint replace this counter and have to increment
    // linesPrinted_ themselves.
    line.afterPrint = [this](report::Context&) { ++linesPrinted_; };

    // Continuation pages of an order whose lines have begun.
    report::Band& pageHead = setBand(report::BandKind::PageHeader, kHeadingsTop + kLine + 6);
    // The page header stays hidden until the current order has printed a line, so an order's first
    // page is not headed twice.
    pageHead.beforePrint = [this](report::Context& c) { c.print = linesPrinted_ > 0; };
    buildHeading(pageHead, true);
    pageHead.pageNumber(QStringLiteral("Page %1"), {kWidth - 100, 64, 100, kLine}, QStringLiteral("lblPageNumber"))
        .alignRight();

    letterhead_->addPageFooter(*this, kWidth);
}

report::Band& SalesOrderDocument::orderFooter(double height)
{
    // Resetting the count after the footer keeps the next order's first page from also printing
    // the continuation header; a subclass that never calls this leaves the count growing across
    // orders.
    report::Band& foot = lines().setFooter(height);
    foot.afterPrint = [this](report::Context&) { linesPrinted_ = 0; };
    return foot;
}

void SalesOrderDocument::buildHeading(report::Band& band, bool continuation)
{
    // Continuation pages carry continuationTitle_, which a subclass may set apart from the
    // document's title.
    letterhead_->addTo(band, kWidth, continuation ? continuationTitle_ : documentTitle_, 64);

    const double top = kBoxTop, boxHeight = 8 * kLine + 6;
    // The customer.
    band.box({0, top, 260, boxHeight});
    // Only the "Pembeli" caption changes on continuation pages, to " Sold To"; any other caption
    // stays as given.
    band.label(continuation && customerCaption_ == QStringLiteral("Pembeli") ? QStringLiteral(" Sold To")
                                                                             : customerCaption_,
               {4, top + 2, 250, kLine})
        .setBold();
    band.fieldOf(Orders, QStringLiteral("CustomerName"), {4, top + 2 + kLine, 250, kLine}, {},
                 QStringLiteral("CustomerName"));
    band.fieldOf(Orders, QStringLiteral("AddressLine1"), {4, top + 2 + 2 * kLine, 250, kLine}, {},
                 QStringLiteral("AddressLine1"));
    for (int i = 0; i < 3; ++i)
        band.computed(QStringLiteral("AddressLine%1P").arg(i + 2),
                      [i](const report::Context& c) { return addressLine(c, QString(), i); },
                      {4, top + 2 + (3 + i) * kLine, 250, kLine});
    band.fieldOf(Orders, QStringLiteral("CustomerNo"), {4, top + 2 + 6 * kLine, 250, kLine}, {},
                 QStringLiteral("CustomerNo"))
        .alignRight();

    // Where the goods go: the delivery address, or "Same" without one.
    band.box({270, top, 230, boxHeight});
    band.label(shipToCaption(continuation), {274, top + 2, 220, kLine}).setBold();
    // Builds a value function per field that blanks the field whenever the order ships to the
    // customer's own address.
    const auto shipto = [](const QString& field) {
        return [field](const report::Context& c) -> QVariant {
            return sameAddress(c) ? QVariant() : c.value(Orders, field);
        };
    };
    band.computed(QStringLiteral("ShipToName"), shipto(QStringLiteral("ShipToName")),
                  {274, top + 2 + kLine, 220, kLine});
    band.computed(QStringLiteral("ShipToAddressLine1"), shipto(QStringLiteral("ShipToAddressLine1")),
                  {274, top + 2 + 2 * kLine, 220, kLine});
    for (int i = 0; i < 3; ++i)
        band.computed(QStringLiteral("ShipToAddressLine%1P").arg(i + 2),
                      [i](const report::Context& c) {
                          return sameAddress(c) ? QVariant() : addressLine(c, QStringLiteral("ShipTo"), i);
                      },
                      {274, top + 2 + (3 + i) * kLine, 220, kLine});
    // The "same" text shares the ShipToName row; since both depend on sameAddress, one of the two
    // is always blank.
    band.computed(QStringLiteral("lblSame"),
                  [same = sameAddressText(continuation)](const report::Context& c) {
                      return sameAddress(c) ? QVariant(same) : QVariant();
                  },
                  {274, top + 2 + kLine, 220, kLine});

    // Virtual hooks: the subclass decides the order boxes and column headings for both the first
    // page and continuation pages.
    buildOrderBoxes(band, top, continuation);
    buildHeadings(band, kHeadingsTop, continuation);
}

QString SalesOrderDocument::shipToCaption(bool continuation) const
{
    // Like the customer caption, only a "Pembeli" document switches to English on continuation
    // pages.
    return continuation && customerCaption_ == QStringLiteral("Pembeli") ? QStringLiteral(" Ship To")
                                                                         : QStringLiteral("Tujuan Pengiriman");
}

QString SalesOrderDocument::sameAddressText(bool) const { return QStringLiteral("Same"); }

}  // namespace sales

// ---------------------------------------------------------------------------------------
// The quotation

namespace {

// The quote's line columns as designed across the page's 718, 10 apart; the shared fitting widens
// the price and the extension to the money bound, the description giving up room for them.
enum QuoteColumn { QuoteQty, QuoteItemNo, QuoteDescription, QuotePrice, QuoteTax, QuoteExtension };
// Widths 60 + 100 + 260 + 90 + 40 + 118 = 668 plus five gaps of 10 fill the 718 width; the price
// and extension cells carry their formats for the fitting.
report::ColumnRow quoteColumns(report::PageSetup& page)
{
    return report::ColumnRow(page, {{60, {}}, {100, {}}, {260, {}}, {90, PriceFormat}, {40, {}}, {118, AmountFormat}},
                             10);
}

}  // namespace

// The order is chosen through :SelectedOrderID, a parameter apart from the lines' :OrderID, which
// build() binds from each order row.
TrptQuote::TrptQuote(db::Database& db, qint64 orderId)
    : sales::SalesOrderDocument(
          db, QStringLiteral("Quote"), QStringLiteral("Pembeli"),
          QStringList{QStringLiteral("SELECT O.*,"),
                      QStringLiteral("C.CustomerNo, C.CustomerName, C.AddressLine1, C.AddressLine2, C.City, "
                                     "C.StateProv, C.ZipCode, C.Country, C.CustomerMessage, C.DiscPC, C.DiscDays, "
                                     "C.NetDays, C.COD,"),
                      QStringLiteral("S.ShipToName, S.ShipToAddressLine1, S.ShipToAddressLine2, S.ShipToCity, "
                                     "S.ShipToStateProv, S.ShipToZipCode, S.ShipToCountry, Cu.CurrencyName,"),
                      QStringLiteral("T1.TaxDescription AS Tax1Description, T1.TaxName AS Tax1Name,"),
                      QStringLiteral("T2.TaxDescription AS Tax2Description, T2.TaxName AS Tax2Name"),
                      QStringLiteral("FROM SOrder O"),
                      QStringLiteral("INNER JOIN Customer C ON O.CustomerID = C.CustomerID"),
                      QStringLiteral("LEFT OUTER JOIN Shipto S ON O.ShiptoID = S.ShiptoID"),
                      QStringLiteral("LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID"),
                      QStringLiteral("LEFT OUTER JOIN Tax T1 ON T1.TaxID = O.Tax1ID"),
                      QStringLiteral("LEFT OUTER JOIN Tax T2 ON T2.TaxID = O.Tax2ID"),
                      QStringLiteral("WHERE O.OrderID = :SelectedOrderID")}
              .join(QLatin1Char('\n')),
          QStringLiteral("SELECT D.*, It.ItemNo, It.ItemDescription, It.TaxCodes, It.UnitWgtGross\nFROM SOrdDet D\n"
                         "LEFT OUTER JOIN Item It ON It.ItemID = D.ItemID\nWHERE OrderID = :OrderID\nORDER BY Seq"))
{
    title = QStringLiteral("Quote(s)");
    orders_->setParameter(QStringLiteral("SelectedOrderID"), orderId);
    // build() runs in this constructor body, so its calls to buildOrderBoxes and buildHeadings
    // reach TrptQuote's versions; it also adds the lines level that the band code below fills.
    build();

    const report::ColumnRow columns = quoteColumns(page);
    report::Band& line = lines().detail();
    line.fieldOf(Lines, QStringLiteral("QtyOrdered"), columns.cell(QuoteQty, 0, kLine), {}, QStringLiteral("QtyOrdered"))
        .alignRight();
    line.fieldOf(Lines, QStringLiteral("ItemNo"), columns.cell(QuoteItemNo, 0, kLine), {}, QStringLiteral("ItemNo"));
    line.computed(QStringLiteral("Description"), &lineDescription, columns.cell(QuoteDescription, 0, kLine));
    line.fieldOf(Lines, QStringLiteral("UnitPrice"), columns.cell(QuotePrice, 0, kLine), PriceFormat,
                 QStringLiteral("UnitPrice"))
        .alignRight();
    // Shows which of the line's tax letters the order's two taxes actually charge.
    line.computed(QStringLiteral("ApplicableTaxCodes"),
                  [](const report::Context& c) -> QVariant {
                      return sales::applicableTaxCodes(c.value(Lines, QStringLiteral("TaxCodes")).toString(),
                                                       text(c, QStringLiteral("Tax1Code")),
                                                       text(c, QStringLiteral("Tax2Code")));
                  },
                  columns.cell(QuoteTax, 0, kLine));
    // A null quantity or price goes in as empty, and the amount is priced through the item's unit
    // weight; an empty result prints blank.
    line.computed(
            QStringLiteral("ExtAmount"),
            [](const report::Context& c) -> QVariant {
                const QVariant qty = c.value(Lines, QStringLiteral("QtyOrdered"));
                const QVariant price = c.value(Lines, QStringLiteral("UnitPrice"));
                // Priced by the lots, as the order's editor and its shipment price the line.
                const std::optional<db::Money> amount = receivables::lineAmount(
                    qty.isNull() ? std::nullopt : std::optional<double>(qty.toDouble()),
                    price.isNull() ? std::nullopt : std::optional<db::Money>(db::variantToMoney(price)),
                    c.value(Lines, QStringLiteral("UnitWgtGross")).toDouble());
                return amount ? db::moneyValue(*amount) : QVariant();
            },
            columns.cell(QuoteExtension, 0, kLine), AmountFormat)
        .alignRight();

    // The order's totals, the terms and the customer's message.
    report::Band& foot = orderFooter(7 * kLine + 20);
    foot.line({0, 2}, {kWidth, 2});
    foot.fieldOf(Orders, QStringLiteral("CustomerMessage"), {0, 6, 420, 4 * kLine}, {},
                 QStringLiteral("CustomerMessage"))
        .wordWrap = true;
    // The footer amounts sit in the extension column, so totals line up under the line amounts.
    const double caption = 440, amount = columns.x(QuoteExtension), amountWidth = columns.width(QuoteExtension);
    // tax(n) returns a function that recomputes tax n from the stored buckets each time it is
    // called.
    const auto tax = [](int n) {
        return [n](const report::Context& c) -> db::Money {
            const QString t = QStringLiteral("Tax%1").arg(n);
            return quoteTax(c, t + QStringLiteral("Code"), t + QStringLiteral("Rate"));
        };
    };
    foot.label(QStringLiteral("Subtotal"), {caption, 6, 150, kLine});
    foot.computed(
            QStringLiteral("Subtotal"),
            [tax](const report::Context& c) -> QVariant {
                // The subtotal is worked back from the stored total by taking off both taxes; an
                // OrderAmount of 110 with taxes of 10 and 0 prints 100.
                const db::Money total = db::variantToMoney(c.value(Orders, QStringLiteral("OrderAmount")));
                return db::moneyValue(total - tax(1)(c) - tax(2)(c));
            },
            {amount, 6, amountWidth, kLine}, AmountFormat)
        .alignRight();
    for (int n = 1; n <= 2; ++n) {
        // The two tax rows follow the subtotal, one line apart.
        const double y = 6 + n * kLine;
        const QString t = QStringLiteral("Tax%1").arg(n);
        foot.computed(t + QStringLiteral("DescriptionRate"),
                      [t](const report::Context& c) -> QVariant {
                          return sales::quoteTaxCaption(text(c, t + QStringLiteral("Description")),
                                                        text(c, t + QStringLiteral("Name")),
                                                        c.value(Orders, t + QStringLiteral("Rate")).toDouble());
                      },
                      {caption, y, 150, kLine});
        // A tax of 0 shows its caption without an amount.
        foot.computed(
                t + QStringLiteral("Amount"),
                [tax, n](const report::Context& c) -> QVariant {
                    const db::Money m = tax(n)(c);
                    return m == db::Money() ? QVariant() : db::moneyValue(m);
                },
                {amount, y, amountWidth, kLine}, AmountFormat)
            .alignRight();
    }
    // The boxed total sits under the two tax rows.
    const double totalTop = 10 + 3 * kLine;
    foot.box({caption - 4, totalTop - 2, kWidth - caption + 4, kLine + 4});
    foot.label(QStringLiteral("Total Order"), {caption, totalTop, 150, kLine}).setBold();
    foot.fieldOf(Orders, QStringLiteral("OrderAmount"), {amount, totalTop, amountWidth - 2, kLine}, AmountFormat,
                 QStringLiteral("OrderAmount"))
        .setBold()
        .alignRight();
    foot.fieldOf(Orders, QStringLiteral("CurrencyName"), {amount, totalTop + kLine + 4, amountWidth - 2, kLine}, {},
                 QStringLiteral("CurrencyName"))
        .alignRight();
    // The terms box sits two lines below the total, leaving room for the currency name.
    const double termsTop = totalTop + 2 * kLine + 10;
    foot.box({0, termsTop - 2, 420, kLine + 4});
    foot.computed(QStringLiteral("Terms"),
                  [](const report::Context& c) -> QVariant {
                      return sales::quoteTerms(c.value(Orders, QStringLiteral("COD")).toBool(),
                                               c.value(Orders, QStringLiteral("DiscPC")).toDouble(),
                                               c.value(Orders, QStringLiteral("DiscDays")),
                                               c.value(Orders, QStringLiteral("NetDays")).toInt());
                  },
                  {4, termsTop, 412, kLine});

    // The company's invoice message at the foot of the page, when it has one.
    const QString message = core::Session::current().company().text(QStringLiteral("ARInvoiceMessage"));
    // Without a company message no child band is added, so the footer keeps its own height.
    if (!message.isEmpty()) {
        report::Band& child = foot.addChild(2 * kLine + 4);
        // The child is pushed to the bottom of the page instead of following the totals.
        child.alignBottom = true;
        child.label(message, {0, 2, kWidth, 2 * kLine}, QStringLiteral("lblARInvoiceMessage")).alignCenter().wordWrap =
            true;
    }
}

void TrptQuote::buildOrderBoxes(report::Band& band, double top, bool continuation)
{
    // Four rows; the status row is computed from OrderStatus through orderStatusName rather than
    // read from a field.
    orderBoxes(
        band, top, continuation,
        {{QStringLiteral(" No. Quote"), QStringLiteral(" Quote no."), QStringLiteral("OrderNo"), {}},
         {QStringLiteral(" Tanggal Quote"), QStringLiteral(" Quote Date"), QStringLiteral("OrderDate"), DateFormat},
         {QStringLiteral("Tgl Kirim"), QStringLiteral(" Req. Ship Date"), QStringLiteral("RequestedShipDate"),
          DateFormat},
         {QStringLiteral(" Status"),
          QStringLiteral(" Status"),
          QStringLiteral("StatusText"),
          {},
          [](const report::Context& c) -> QVariant {
              return sales::orderStatusName(c.value(Orders, QStringLiteral("OrderStatus")).toInt());
          }}},
        continuation ? QStringLiteral(" Order Description") : QStringLiteral(" Deskripsi Order"));
}

void TrptQuote::buildHeadings(report::Band& band, double top, bool continuation)
{
    // Picks the first-page text or the continuation text for the same column.
    const auto pick = [continuation](const char* first, const char* later) {
        return QString::fromLatin1(continuation ? later : first);
    };
    // The headings use the same column row as the line cells, so both get the same fitted
    // positions.
    const report::ColumnRow columns = quoteColumns(page);
    band.line({0, top - 2}, {kWidth, top - 2});
    band.label(pick("Qty", " Quantity"), columns.cell(QuoteQty, top, kLine)).alignRight();
    band.label(pick(" No. Item", " Item no."), columns.cell(QuoteItemNo, top, kLine));
    band.label(pick(" Deskripsi", " Description"), columns.cell(QuoteDescription, top, kLine));
    band.label(pick("Harga", " Unit Price"), columns.cell(QuotePrice, top, kLine)).alignRight();
    band.label(pick("Pajak", " Tax"), columns.cell(QuoteTax, top, kLine));
    band.label(pick(" Ektension", " Extension"), columns.cell(QuoteExtension, top, kLine)).alignRight();
    band.line({0, top + kLine + 2}, {kWidth, top + kLine + 2});
}

// ---------------------------------------------------------------------------------------
// The picking slip

TrptPickingSlip::TrptPickingSlip(db::Database& db, std::optional<qint64> orderId)
    : sales::SalesOrderDocument(
          db, QStringLiteral("Bukti Pengambilan"), QStringLiteral("Konsumen"),
          QStringList{QStringLiteral("SELECT O.*,"),
                      QStringLiteral("C.CustomerNo, C.CustomerName, C.AddressLine1, C.AddressLine2, C.City, "
                                     "C.StateProv, C.ZipCode, C.Country, C.AllowBackorders,"),
                      QStringLiteral("S.ShipToName, S.ShipToAddressLine1, S.ShipToAddressLine2, S.ShipToCity, "
                                     "S.ShipToStateProv, S.ShipToZipCode, S.ShipToCountry,"),
                      QStringLiteral("Ca.CarrierName"), QStringLiteral("FROM SOrder O"),
                      QStringLiteral("INNER JOIN Customer C ON O.CustomerID = C.CustomerID LEFT OUTER JOIN Shipto S "
                                     "ON O.ShiptoID = S.ShiptoID"),
                      QStringLiteral("LEFT OUTER JOIN Carrier Ca ON Ca.CarrierID = O.CarrierID"),
                      orderId ? QStringLiteral("WHERE O.OrderID = :OrderID")
                              : QStringLiteral("WHERE (O.PkSlipPrinted = 0) AND (O.OrderStatus = 2)"),
                      QStringLiteral("ORDER BY O.OrderNo")}
              .join(QLatin1Char('\n')),
          QStringLiteral("SELECT D.*, It.ItemNo, It.ItemDescription, It.Backorderable, It.UnitWgtGross\n"
                         "FROM SOrdDet D\nLEFT OUTER JOIN Item It ON It.ItemID = D.ItemID\n"
                         "WHERE OrderID = :OrderID\nORDER BY Seq"))
{
    // The picking slip prints either one order or a batch, depending on orderId.
    title = QStringLiteral("Bukti Pengambilan");
    // Without an order id the SQL has no parameter and selects every order with status 2 whose
    // slip is unprinted, by order number.
    if (orderId) orders_->setParameter(QStringLiteral("OrderID"), *orderId);
    build();

    // Each order counts its own weight from 0.
    master().detail().beforePrint = [this](report::Context&) { totOExtWeight_ = 0; };

    // This afterPrint replaces the one from build(), so it repeats the line count and adds the
    // line's weight after the line prints.
    report::Band& line = lines().detail();
    line.afterPrint = [this](report::Context& c) {
        ++linesPrinted_;
        totOExtWeight_ += extWeight(c).toDouble();
    };
    // The quantity column shows what is still to pick, not what was ordered.
    line.computed(QStringLiteral("QtyOnOrder"), [](const report::Context& c) -> QVariant { return pickingQty(c); },
                  {0, 0, 60, kLine})
        .alignRight();
    line.fieldOf(Lines, QStringLiteral("ItemNo"), {70, 0, 110, kLine}, {}, QStringLiteral("ItemNo"));
    line.computed(QStringLiteral("Description"), &lineDescription, {190, 0, 300, kLine});
    line.fieldOf(Lines, QStringLiteral("UnitWgtGross"), {500, 0, 100, kLine}, {}, QStringLiteral("UnitWgtGross"))
        .alignRight();
    line.computed(QStringLiteral("ExtWeight"), &extWeight, {610, 0, kWidth - 610, kLine}, WeightFormat).alignRight();

    report::Band& foot = orderFooter(kLine + 10);
    foot.line({0, 2}, {kWidth, 2});
    foot.label(QStringLiteral("Total Berat"), {500, 6, 100, kLine}).setBold().alignRight();
    // Prints the running total, which at the footer holds the sum of this order's line weights.
    foot.computed(
            QStringLiteral("totOExtWeight"), [this](const report::Context&) -> QVariant { return totOExtWeight_; },
            {610, 6, kWidth - 610, kLine}, WeightFormat)
        .setBold()
        .alignRight();
}

void TrptPickingSlip::buildOrderBoxes(report::Band& band, double top, bool continuation)
{
    // Five rows; the freight row turns FrtPaymentMethod into its text and is blank for unknown
    // methods.
    orderBoxes(
        band, top, continuation,
        {{QStringLiteral("No. Order"), QStringLiteral("No. Order"), QStringLiteral("OrderNo"), {}},
         {QStringLiteral("No. PO"), QStringLiteral(" No. PO"), QStringLiteral("PurchaseOrderNo"), {}},
         {QStringLiteral("Tgl Kirim"), QStringLiteral("Tgl Kirim"), QStringLiteral("RequestedShipDate"), DateFormat},
         {QStringLiteral("Kurir"), QStringLiteral("Kurir"), QStringLiteral("CarrierName"), {}},
         {QStringLiteral("Biaya Kirim "),
          QStringLiteral("Biaya Kirim"),
          QStringLiteral("FreightText"),
          {},
          [](const report::Context& c) -> QVariant {
              return sales::pickingSlipFreightText(c.value(Orders, QStringLiteral("FrtPaymentMethod")).toInt());
          }}},
        continuation ? QStringLiteral("Deskripsi Order") : QStringLiteral("Dsekripsi Order"));
}

// The picking slip's headings are the same on the first page and on continuation pages.
void TrptPickingSlip::buildHeadings(report::Band& band, double top, bool)
{
    band.line({0, top - 2}, {kWidth, top - 2});
    band.label(QStringLiteral(" Qty Order"), {0, top, 60, kLine}).alignRight();
    band.label(QStringLiteral(" No. Item"), {70, top, 110, kLine});
    band.label(QStringLiteral(" Deskripsi"), {190, top, 300, kLine});
    band.label(QStringLiteral("Berat"), {500, top, 100, kLine}).alignRight();
    band.label(QStringLiteral("Total"), {610, top, kWidth - 610, kLine}).alignRight();
    band.line({0, top + kLine + 2}, {kWidth, top + kLine + 2});
}

// ---------------------------------------------------------------------------------------
// The sales return

namespace {

// What comes back: the returned quantity, not what was shipped (its weight already for an item
// with a unit weight).
QVariant returnExtWeight(const report::Context& c)
{
    // The return's weight comes from QtyReturn, so it counts what comes back.
    return inventory::lineWeightValue(c.value(Lines, QStringLiteral("QtyReturn")),
                                      c.value(Lines, QStringLiteral("UnitWgtGross")));
}

// A value function that always prints blank, for rows the return has no data for.
QVariant nothing(const report::Context&) { return {}; }

}  // namespace

// The return's key is SOReturnID, matching the :SOReturnID parameter of its lines SQL; without an
// id every unprinted return that is not deleted prints, ordered by return number.
TrptSOReturn::TrptSOReturn(db::Database& db, std::optional<qint64> returnId)
    : sales::SalesOrderDocument(
          db, QStringLiteral("Retur Penjualan"), QStringLiteral("Konsumen"),
          QStringList{QStringLiteral("SELECT S.SOReturnID, S.ReturnDate, S.Description, S.Posted, "
                                     "S.BillOfLadingPrinted, S.ReturnNo, S.CustomerID, O.OrderNo,"),
                      QStringLiteral("C.CustomerNo, C.CustomerName, C.AddressLine1, C.AddressLine2, C.City, "
                                     "C.StateProv, C.ZipCode, C.Country, C.AllowBackorders,"),
                      QStringLiteral("St.ShipToName, St.ShipToAddressLine1, St.ShipToAddressLine2, St.ShipToCity, "
                                     "St.ShipToStateProv, St.ShipToZipCode, St.ShipToCountry,"),
                      QStringLiteral("W.WarehouseName, Ca.CarrierName, S.ShipmentNo"),
                      QStringLiteral("FROM SOReturn S"),
                      // The delivery address is the one of the returned shipment.
                      QStringLiteral("LEFT JOIN Shipment O ON S.ShipmentID = O.ShipmentID"),
                      QStringLiteral("LEFT JOIN Customer C ON S.CustomerID = C.CustomerID "
                                     "LEFT OUTER JOIN Shipto St ON O.ShiptoID = St.ShiptoID"),
                      QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = S.WarehouseID"),
                      QStringLiteral("LEFT OUTER JOIN Carrier Ca ON Ca.CarrierID = S.CarrierID"),
                      returnId ? QStringLiteral("WHERE S.SOReturnID = :SOReturnID")
                               : QStringLiteral("WHERE (S.BillOfLadingPrinted = 0) AND S.DeletedAt IS NULL"),
                      QStringLiteral("ORDER BY S.ReturnNo")}
              .join(QLatin1Char('\n')),
          QStringLiteral("SELECT D.*, It.ItemNo, It.ItemDescription, It.Backorderable, It.UnitWgtGross\n"
                         "FROM SORetDet D\nLEFT OUTER JOIN Item It ON It.ItemID = D.ItemID\n"
                         "WHERE D.SOReturnID = :SOReturnID\nORDER BY D.Seq"),
          QStringLiteral("SOReturnID"))
{
    title = QStringLiteral("Retur Penjualan");
    // Continuation pages carry their own title, set before build() lays out the page header.
    continuationTitle_ = QStringLiteral("Surat Terima Retur");
    if (returnId) orders_->setParameter(QStringLiteral("SOReturnID"), *returnId);
    build();

    // Each return counts its own weight from 0.
    master().detail().beforePrint = [this](report::Context&) { totExtWeight_ = 0; };

    report::Band& line = lines().detail();
    // Replaces the afterPrint from build(), so it repeats the line count and adds the returned
    // weight.
    line.afterPrint = [this](report::Context& c) {
        ++linesPrinted_;
        totExtWeight_ += returnExtWeight(c).toDouble();
    };
    line.fieldOf(Lines, QStringLiteral("QtyReturn"), {0, 0, 60, kLine}, {}, QStringLiteral("QtyReturn")).alignRight();
    line.fieldOf(Lines, QStringLiteral("ItemNo"), {70, 0, 110, kLine}, {}, QStringLiteral("ItemNo"));
    line.computed(QStringLiteral("Description"), &lineDescription, {190, 0, 300, kLine});
    line.fieldOf(Lines, QStringLiteral("UnitWgtGross"), {500, 0, 100, kLine}, {}, QStringLiteral("UnitWgtGross"))
        .alignRight();
    line.computed(QStringLiteral("ExtWeight"), &returnExtWeight, {610, 0, kWidth - 610, kLine}, WeightFormat)
        .alignRight();

    // The footer has room for the weight total and two signature blocks below it.
    report::Band& foot = orderFooter(6 * kLine + 16);
    foot.line({0, 2}, {kWidth, 2});
    foot.label(QStringLiteral("Total Berat"), {500, 6, 100, kLine}).setBold().alignRight();
    foot.computed(
            QStringLiteral("totExtWeight"), [this](const report::Context&) -> QVariant { return totExtWeight_; },
            {610, 6, kWidth - 610, kLine}, WeightFormat)
        .setBold()
        .alignRight();
    // Receiver on the left and sender on the right, each with a dotted line three lines lower.
    foot.label(QStringLiteral("Penerima,"), {40, 2 * kLine + 10, 160, kLine}).alignCenter();
    foot.label(QStringLiteral("Hormat Kami,"), {kWidth - 200, 2 * kLine + 10, 160, kLine}).alignCenter();
    foot.label(QStringLiteral("(.......................)"), {40, 5 * kLine + 10, 160, kLine}).alignCenter();
    foot.label(QStringLiteral("(.......................)"), {kWidth - 200, 5 * kLine + 10, 160, kLine}).alignCenter();
}

void TrptSOReturn::buildOrderBoxes(report::Band& band, double top, bool continuation)
{
    // Each branch fills only the captions for its own page; the captions it leaves empty are never
    // printed.
    if (continuation)
        orderBoxes(band, top, true,
                   {{{}, QStringLiteral(" No. Order"), QStringLiteral("OrderNo"), {}},
                    // The return carries no purchase order or ship date of its own.
                    {{}, QStringLiteral("No. PO"), QStringLiteral("PurchaseOrderNo"), {}, &nothing},
                    {{}, QStringLiteral("Tgl. Kirim"), QStringLiteral("ShipDate"), {}, &nothing},
                    {{}, QStringLiteral("Gudang"), QStringLiteral("WarehouseName"), {}}},
                   QStringLiteral("Deskripsi"));
    else
        orderBoxes(band, top, false,
                   {{QStringLiteral(" No. Retur"), {}, QStringLiteral("ReturnNo"), {}},
                    {QStringLiteral(" No. Pengiriman"), {}, QStringLiteral("ShipmentNo"), {}},
                    {QStringLiteral(" Tgl. Retur"), {}, QStringLiteral("ReturnDate"), DateFormat},
                    {QStringLiteral(" Gudang"), {}, QStringLiteral("WarehouseName"), {}}},
                   QStringLiteral(" Deskripsi"));
}

// The first page's column headings give weights in kilograms; continuation pages omit the unit.
void TrptSOReturn::buildHeadings(report::Band& band, double top, bool continuation)
{
    const auto pick = [continuation](const char* first, const char* later) {
        return QString::fromLatin1(continuation ? later : first);
    };
    band.line({0, top - 2}, {kWidth, top - 2});
    band.label(pick(" Qty Retur", "Qty Retur"), {0, top, 60, kLine}).alignRight();
    band.label(pick(" No. Item", "No. Item"), {70, top, 110, kLine});
    band.label(pick(" Deskripsi", "Deskripsi"), {190, top, 300, kLine});
    band.label(pick(" Berat (Kg)", "Berat"), {500, top, 100, kLine}).alignRight();
    band.label(pick("Total (Kg)", "Total"), {610, top, kWidth - 610, kLine}).alignRight();
    band.line({0, top + kLine + 2}, {kWidth, top + kLine + 2});
}

QString TrptSOReturn::shipToCaption(bool continuation) const
{
    // Replaces the customer-caption rule, so a return uses its own captions on both kinds of page.
    return continuation ? QStringLiteral("Alamat Penerima") : QStringLiteral("Kirim Ke");
}

QString TrptSOReturn::sameAddressText(bool continuation) const
{
    // The first page says the goods go to the main address; continuation pages keep "Same".
    return continuation ? QStringLiteral("Same") : QStringLiteral("Sesuai alamat utama");
}
