/*
 * Builds the customer statements as a banded report over one SQL query of invoices that still owe
 * money, grouped by customer number. Each customer's group header starts a new page with a fresh
 * page count, and an aging calculator, given the as-of date and the minimums, decides per customer
 * whether its header, lines and footer print. Two fields tie the bands together:
 * intStatementsPrinted counts the statements begun, and InvoicesPrinted is true from a statement's
 * first printed line until its footer. The overflow column header prints only while that flag is
 * set. Callers set the as-of date, minimums and selection, then call open.
 */
#include "receivables/ARStatementsReport.h"

#include <QStringList>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

using core::ReportColumn;
using report::Context;

// The line height and page width are shared with the other party reports, so layouts line up.
constexpr double Line = core::PartyReportLine;
constexpr double Width = core::PartyReportWidth;

// As designed; placed across the page by the shared fitting, the description giving up room
// for the amounts.
const std::vector<ReportColumn> DesignedColumns = {
    {QStringLiteral("Deskripsi"), 0, 270},       {QStringLiteral("No. Invoice"), 274, 80},
    {QStringLiteral("Tanggal"), 356, 64},        {QStringLiteral("Jumlah"), 422, 100, true},
    {QStringLiteral("Piutang"), 524, 100, true}, {QStringLiteral("Termin"), 640, 78},
};

// Invoices typed or opened without a shipment print too: shipment, carrier and driver are
// joined only where they exist. A carrier without a plate number (its description), such as
// the pick-up carrier every company starts with, adds nothing.
QString statement(const QString& conditions)
{
    // The description column is the invoice's own text. Without one, it is built from the
    // shipment's second salesman (as "Sopir ...") and a carrier with a plate number. With no
    // shipment both CASEs give '', so the column is an empty string and descriptionText prints
    // "Invoice ". Sorting starts with customer name and number, so one customer's rows arrive
    // together for the CustomerNo group. Extra conditions are appended after the base WHERE, so
    // they must begin with " AND".
    return QStringList{
        QStringLiteral(
            "SELECT I.InvoiceNo, I.InvoiceDate, I.InvoiceAmount, I.Owing, I.CustomerID, COALESCE(I.Description, "
            "CASE WHEN S.Salesman2ID IS NOT NULL THEN 'Sopir ' || COALESCE(SL.FirstName, '') || ' ' || "
            "COALESCE(SL.LastName, '') ELSE '' END || CASE WHEN K.CarrierName IS NOT NULL AND K.Description IS NOT "
            "NULL THEN ' (' || K.CarrierName || ' No. POL: ' || K.Description || ')' ELSE '' END) AS "
            "Description, I.NetDays,"),
        QStringLiteral("C.CustomerNo, C.CustomerName, C.AddressLine1, C.AddressLine2, C.City, C.StateProv, "
                       "C.ZipCode, C.Country, C.PrintStatement, C.CustomerMessage,"),
        QStringLiteral("Cu.CurrencyName"),
        QStringLiteral("FROM ARInv I"),
        QStringLiteral("INNER JOIN Customer C ON I.CustomerID = C.CustomerID"),
        QStringLiteral("LEFT OUTER JOIN Currency Cu ON Cu.CurrencyID = C.CurrencyID LEFT JOIN Shipment S ON "
                       "S.ShipmentID = I.ShipmentID LEFT JOIN Carrier K ON K.CarrierID = S.CarrierID LEFT JOIN "
                       "Salesman SL ON SL.SalesmanID = S.Salesman2ID"),
        QStringLiteral("WHERE I.Owing <> 0 AND I.DeletedAt IS NULL ") + conditions,
        QStringLiteral("ORDER BY C.CustomerName, C.CustomerNo, I.InvoiceDate, I.InvoiceNo"),
    }
        .join(QLatin1Char('\n'));
}

// Reads a row field as text; a null field gives an empty string.
QString text(const Context& c, const char* field) { return c.value(QString::fromLatin1(field)).toString(); }

QVariant addressLine(const Context& c, int index)
{
    // QStringList::value gives an empty value for an index past the end, so missing address lines
    // print blank.
    return core::TdmLookUps::addressLines(text(c, "AddressLine2"), text(c, "City"), text(c, "StateProv"), text(c, "ZipCode"),
                                  text(c, "Country"))
        .value(index);
}

}  // namespace

QString TrptARStatements::descriptionText(const QString& description, db::Money invoiceAmount)
{
    // An empty description with an amount of -50 prints "Catatan"; with 50 it prints "Invoice ".
    if (!description.isEmpty()) return description;
    return invoiceAmount < db::Money() ? QStringLiteral("Catatan") : QStringLiteral("Invoice ");
}

TrptARStatements::TrptARStatements(db::Database& db, bool quickReportA4)
{
    title = QStringLiteral("Piutang");
    page.switchToA4(quickReportA4);
    // With this off, a selection with no rows prints no page at all.
    printIfEmpty = false;
    columns_ = DesignedColumns;
    report::Font bold;   // the customer's total prints bold under the amounts
    bold.bold = true;
    core::placePartyColumns(page, columns_, 2, bold);
    // The query starts without extra conditions; setSelection replaces its SQL before open.
    auto rows = std::make_unique<report::SqlDataSource>(db, statement(QString()));
    // The report owns the data source; this pointer is kept only to change its SQL, bind it and
    // open it later.
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");
    // The aging figures are read only when the callback runs, and it holds the database by
    // reference, so the database must outlive the report.
    aging_.setFiguresSource([&db] {
        return core::AgingCalculator::readFigures(db, QStringLiteral("ARInv"), QStringLiteral("CustomerID"));
    });

    // The letterhead comes from the company record as it stands when the layout is made.
    core::CompanyRecord company;
    // The letterhead text is copied once, so company changes made after the report is built do not
    // show in it.
    company.load(db);
    companyLines_[0] = company.text(QStringLiteral("CompanyName"));
    for (int i = 1; i <= 3; ++i) companyLines_[i] = company.text(QStringLiteral("AddressLine%1").arg(i));
    companyLines_[4] = QStringLiteral("Telp: ") + company.BussinessPhone();

    // An invisible title starts each run afresh.
    setBand(report::BandKind::Title, 0).beforePrint = [this](Context&) {
        intStatementsPrinted = 0;
        InvoicesPrinted = false;
    };

    // The head again on the later pages of a statement, numbered from its first page.
    report::Band& overflow = setBand(report::BandKind::ColumnHeader, 0);
    overflow.name = QStringLiteral("CustomerHeaderOverflow");
    buildHead(overflow, true);
    // InvoicesPrinted is set only between a statement's first printed line and its footer. The
    // repeated head therefore appears only on that statement's later pages, never on its first.
    overflow.beforePrint = [this](Context& c) { c.print = InvoicesPrinted; };

    report::Group& customers = master().addGroup(QStringLiteral("CustomerNo"));
    report::Band& head = customers.setHeader(0);
    head.name = QStringLiteral("Customer");
    head.newPageBefore = true;
    // The page count restarts with each statement, so its second page shows "Page 2".
    head.restartPageNumber = true;
    buildHead(head, false);
    head.beforePrint = [this](Context& c) {
        // A customer the aging calculator rejects prints no head, lines or footer, and is not
        // counted.
        c.print = customerPrints(c);
        if (!c.print) return;
        ++intStatementsPrinted;
        InvoicesPrinted = false;
    };

    report::Band& line = master().detail();
    line.height = Line;
    line.computed(
        QStringLiteral("Description"),
        [](const Context& c) {
            return QVariant(
                descriptionText(text(c, "Description"), core::moneyField(c, QStringLiteral("InvoiceAmount"))));
        },
        columns_[0].at());
    line.field(QStringLiteral("InvoiceNo"), columns_[1].at(), {}, QStringLiteral("InvoiceNo"));
    line.field(QStringLiteral("InvoiceDate"), columns_[2].at(), core::PartyDateFormat, QStringLiteral("InvoiceDate"));
    line.field(QStringLiteral("InvoiceAmount"), columns_[3].at(), core::PartyAmountFormat,
               QStringLiteral("InvoiceAmount"))
        .alignRight();
    line.field(QStringLiteral("Owing"), columns_[4].at(), core::PartyAmountFormat, QStringLiteral("Owing")).alignRight();
    line.computed(
        QStringLiteral("DueDate"),
        [](const Context& c) {
            const QDate date = c.value(QStringLiteral("InvoiceDate")).toDate();
            // The due date is the invoice date plus its net days: an invoice with 30 net days is
            // due 30 days after it is dated. A null date leaves the column blank.
            return date.isValid() ? QVariant(date.addDays(c.value(QStringLiteral("NetDays")).toInt())) : QVariant();
        },
        columns_[5].at(), core::PartyDateFormat);
    // Each line re-checks its customer, so a rejected customer's invoices stay hidden even though
    // the query returned them.
    line.beforePrint = [this](Context& c) { c.print = customerPrints(c); };
    line.afterPrint = [this](Context&) { InvoicesPrinted = true; };

    // The footer's height leaves room for the total line and the 1.5-line message row below it.
    report::Band& footer = customers.setFooter(3 * Line + 12);
    footer.name = QStringLiteral("CustomerFooter");
    // Owing is summed per customer group, and the sum is read by name in the footer below.
    addSum(QStringLiteral("CustomerOwing"), QStringLiteral("Owing"), master(), &footer);
    // The rule sits above the total, over the Owing column only.
    footer.line({columns_[4].x, 2}, {columns_[4].x + columns_[4].width, 2});
    footer.label(QStringLiteral("Total:"), {columns_[3].x, 4, columns_[3].width, Line}).setBold().alignRight();
    footer
        .computed(
            QStringLiteral("CustomerOwing"),
            [](const Context& c) { return core::moneySum(c, QStringLiteral("CustomerOwing")); }, columns_[4].at(4),
            core::PartyAmountFormat)
        .setBold()
        .alignRight();
    // The customer's message may stretch the footer when it runs longer than its box.
    footer
        .field(QStringLiteral("CustomerMessage"), {0, 4 + 1.5 * Line, 470, 1.5 * Line}, {},
               QStringLiteral("CustomerMessage"))
        .setStretch();
    footer
        .field(QStringLiteral("CurrencyName"), {columns_[4].x, 4 + 1.5 * Line, Width - columns_[4].x, Line}, {},
               QStringLiteral("CurrencyName"))
        .alignRight();
    footer.beforePrint = [this](Context& c) { c.print = customerPrints(c); };
    // Clearing the flag after the footer keeps the repeated head off the next customer's first
    // page.
    footer.afterPrint = [this](Context&) { InvoicesPrinted = false; };
}

// Lays out the letterhead on the left, and the title and as-of label on the right, with a page
// number only on repeated heads. Below come the customer block and the column captions between two
// rules. The band height follows from the running y: for a line height L it ends at 46 + 11L.
void TrptARStatements::buildHead(report::Band& band, bool continuation)
{
    double y = 0;
    band.label(companyLines_[0], {0, y, 420, 20}, QStringLiteral("CompanyName")).setBold().setSize(12);
    y += 20;
    for (int i = 1; i <= 3; ++i, y += Line)
        band.label(companyLines_[i], {0, y, 420, Line}, QStringLiteral("CompanyAddress%1").arg(i));
    band.label(companyLines_[4], {0, y, 420, Line}, QStringLiteral("CompanyPhone"));
    band.label(QStringLiteral("Invoice"), {Width - 220, 0, 220, 24}).setBold().setSize(14).alignRight();
    // The text stays empty until setAsOfDate finds this label by name, so the names here must
    // match the ones used there.
    band.label(QString(), {Width - 220, 26, 220, Line},
               continuation ? QStringLiteral("lblHAsOf") : QStringLiteral("lblAsOf"))
        .alignRight();
    if (continuation)
        band.pageNumber(QStringLiteral("Page %1"), {Width - 220, 26 + Line, 220, Line}, QStringLiteral("lblPageNumber"))
            .alignRight();

    y += Line + 10;
    band.label(QStringLiteral("Konsumen:"), {0, y, 70, Line}).setBold();
    band.field(QStringLiteral("CustomerNo"), {72, y, 200, Line}, {}, QStringLiteral("CustomerNo")).setBold();
    y += Line;
    band.field(QStringLiteral("CustomerName"), {0, y, 360, Line}, {}, QStringLiteral("CustomerName")).setBold();
    y += Line;
    band.field(QStringLiteral("AddressLine1"), {0, y, 360, Line}, {}, QStringLiteral("AddressLine1"));
    y += Line;
    for (int i = 0; i < 3; ++i, y += Line)
        band.computed(QStringLiteral("AddressLine%1P").arg(i + 2), [i](const Context& c) { return addressLine(c, i); },
                      {0, y, 360, Line});

    y += 8;
    band.line({0, y}, {Width, y});
    for (const ReportColumn& c : columns_) {
        report::Item& caption = band.label(c.caption, c.at(y + 2));
        caption.setBold();
        if (c.right) caption.alignRight();
    }
    y += Line + 4;
    band.line({0, y}, {Width, y});
    band.height = y + 4;
}

bool TrptARStatements::customerPrints(const Context& c)
{
    // A missing or null customer id never prints; otherwise the aging calculator decides from the
    // as-of date and the minimums it was given.
    const QVariant id = c.value(QStringLiteral("CustomerID"));
    if (!id.isValid() || id.isNull()) return false;
    return aging_.prints(id.toLongLong());
}

void TrptARStatements::setAsOfDate(const QDate& asOf)
{
    aging_.asOfDate = asOf;
    const QString shown = ui::formatDate(asOf, QStringLiteral("dd mmmm yyyy"));
    // The same date text goes into both heads, so every page of a statement shows one as-of date.
    band(report::BandKind::ColumnHeader)->item(QStringLiteral("lblHAsOf"))->text = shown;
    master().groups().front()->header()->item(QStringLiteral("lblAsOf"))->text = shown;
}

void TrptARStatements::setMinimums(db::Money minOwing, int minDays)
{
    aging_.minOwing = minOwing;
    aging_.minDays = minDays;
}

void TrptARStatements::setSelection(const core::PartySelection& selection)
{
    // A chosen customer gets a statement whatever its mark.
    const QString marked = selection.partyId > 0 ? QString() : QStringLiteral(" AND (PrintStatement = 1)");
    // The SQL is replaced first and the selection's parameters are bound to the new text
    // afterwards; binding before setSql would attach them to the old statement.
    query_->setSql(statement(marked + selection.conditions(QStringLiteral("I.CustomerID"))));
    selection.bind(*query_);
}

void TrptARStatements::open() { query_->open(); }
