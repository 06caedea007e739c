/*
 * Builds the open-payables report on one SQL source of undeleted invoices that still owe
 * something, joined to vendor and currency. The constructor places the columns, binds a detail
 * line per invoice, a footer per vendor and a summary; setSelection() swaps in the selection's
 * conditions and binds them before open() runs the query. Multicurrency is reset by the title
 * band, set by the vendor footers and read by the summary, so it depends on that print order.
 */
#include "payables/OpenPayablesReport.h"

#include <QStringList>

#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"

namespace {

using core::ReportColumn;
using report::Context;

constexpr double Line = core::PartyReportLine;

// Ends in a space so statement() can append the selection's conditions straight after the WHERE
// clause.
const QString Select = QStringLiteral(
    "SELECT I.*, V.VendorNo, V.VendorName, V.CurrencyID, C.ExchangeRate FROM APInv I INNER JOIN Vendor V ON "
    "I.VendorID = V.VendorID INNER JOIN Currency C ON V.CurrencyID = C.CurrencyID WHERE I.Owing <> 0 AND "
    "I.DeletedAt IS NULL ");
// Sorting by vendor name and number keeps each vendor's invoices together, as the per-vendor group
// needs, with dates then numbers inside it.
const QString Order = QStringLiteral("ORDER BY V.VendorName, V.VendorNo, I.InvoiceDate, I.InvoiceNo");

// As designed on a portrait page; placed across the page by the shared fitting (four amounts
// at the money bound turn it landscape).
const std::vector<core::ReportColumn> DesignedColumns = {
    {QStringLiteral("No. Supplier"), 0, 74},   {QStringLiteral("Nama"), 76, 44},
    {QStringLiteral("No. Invoice"), 122, 66},  {QStringLiteral("Tanggal"), 190, 60},
    {QStringLiteral("Termin"), 252, 60},       {QStringLiteral("Total"), 314, 76, true},
    {QStringLiteral("Bayar"), 392, 76, true},  {QStringLiteral("Hutang"), 470, 76, true},
    {QStringLiteral("Diskon"), 548, 76, true}, {QStringLiteral("Tgl. Diskon"), 640, 78},
};

// With empty conditions this gives the unfiltered statement used at construction.
QString statement(const QString& conditions) { return Select + conditions + QLatin1Char('\n') + Order; }

}  // namespace

TrptOpenPayables::TrptOpenPayables(db::Database& db, bool quickReportA4)
{
    title = QStringLiteral("Hutang");
    page.switchToA4(quickReportA4);
    // A copy, because the fitting rewrites the column positions and the shared design must stay as
    // it is.
    std::vector<core::ReportColumn> columns = DesignedColumns;
    report::Font bold;   // the totals print bold under the amounts
    bold.bold = true;
    const double width = core::placePartyColumns(page, columns, 2, bold);
    // Taken after fitting so the totals line up under the placed Owing column, index 7.
    const core::ReportColumn owing = columns[7];
    auto rows = std::make_unique<report::SqlDataSource>(db, statement(QString()));
    // The source is owned by the report after the move below; this pointer stays valid as long as
    // the report keeps it.
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    // Resetting at the title means a printing starts from a single currency even if an earlier
    // printing had set the flag.
    core::setPartyTitleBand(*this, title, QString(), width).beforePrint = [this](Context&) { Multicurrency = false; };
    core::setPartyColumns(*this, columns, width);

    report::Group& vendors = payables::addVendorGroup(*this, columns[0], columns[1].x);

    report::Band& line = master().detail();
    line.height = Line;
    line.computed(QStringLiteral("Posted"), payables::postedText, columns[1].at());
    line.field(QStringLiteral("InvoiceNo"), columns[2].at(), {}, QStringLiteral("InvoiceNo"));
    const auto dateAt = [&](const QString& field, const core::ReportColumn& c) {
        line.field(field, c.at(), core::PartyDateFormat, field);
    };
    const auto amountAt = [&](const QString& field, const core::ReportColumn& c) {
        line.field(field, c.at(), core::PartyAmountFormat, field).alignRight();
    };
    dateAt(QStringLiteral("InvoiceDate"), columns[3]);
    dateAt(QStringLiteral("DueDate"), columns[4]);
    amountAt(QStringLiteral("InvoiceAmount"), columns[5]);
    amountAt(QStringLiteral("PaidAmount"), columns[6]);
    amountAt(QStringLiteral("Owing"), columns[7]);
    amountAt(QStringLiteral("DiscountAmount"), columns[8]);
    dateAt(QStringLiteral("DiscountDate"), columns[9]);

    const report::ValueFn domestic = [](const Context& c) { return db::moneyValue(core::owingDomestic(c)); };
    // The caption sits in a 200-wide box ending 4 points left of the Owing column, so for owing.x
    // 470 it spans 266 to 466, with the sum right-aligned under Owing.
    const auto totalAt = [owing](report::Band& band, const QString& caption, const QString& labelName, const QString& sum,
                            double y) {
        band.label(caption, {owing.x - 204, y, 200, Line}, labelName).alignRight();
        band.computed(
                sum, [sum](const Context& c) { return core::moneySum(c, sum); }, owing.at(y),
                core::PartyAmountFormat)
            .alignRight();
    };

    // The domestic line only for a currency that converts; otherwise the footer keeps one line.
    report::Band& footer = vendors.setFooter(2 * Line + 8);
    // Both sums run over the detail rows and are printed in this footer.
    addSum(QStringLiteral("VendorOwing"), QStringLiteral("Owing"), master(), &footer);
    addSum(QStringLiteral("VendorOwingDomestic"), domestic, master(), &footer);
    // The rule starts 20 points into the Owing column and runs to its right edge.
    footer.line({owing.x + 20, 1}, {owing.x + owing.width, 1});
    totalAt(footer, QStringLiteral("Total:"), QStringLiteral("lblVendorTotal"), QStringLiteral("VendorOwing"), 3);
    totalAt(footer, QStringLiteral("Total (Domestik):"), QStringLiteral("lblVendorDomestic"),
            QStringLiteral("VendorOwingDomestic"), 3 + Line);
    // A converting currency shows both totals at the full height and raises Multicurrency, which
    // nothing sets back until the next title; otherwise the domestic items are hidden and the band
    // shrinks to one line.
    footer.beforePrint = [this](Context& c) {
        const bool converts = core::convertsToDomestic(c);
        if (converts) Multicurrency = true;
        report::Band& b = c.band();
        b.item(QStringLiteral("lblVendorDomestic"))->visible = converts;
        b.item(QStringLiteral("VendorOwingDomestic"))->visible = converts;
        b.height = converts ? 2 * Line + 8 : Line + 8;
    };

    // No footer is given, so this total spans every row of the report and is always in the
    // company's currency.
    addSum(QStringLiteral("TotalOwingDomestic"), domestic, master());
    report::Band& summary = setBand(report::BandKind::Summary, Line + 8);
    summary.line({owing.x, 2}, {owing.x + owing.width, 2});
    totalAt(summary, QStringLiteral("Total:"), QStringLiteral("lblTotal"), QStringLiteral("TotalOwingDomestic"), 4);
    summary.item(QStringLiteral("lblTotal"))->setBold();
    summary.item(QStringLiteral("TotalOwingDomestic"))->setBold();
    summary.beforePrint = [this](Context& c) {
        // Chosen at print time because only the footers printed before it show whether any
        // currency converted.
        c.band().item(QStringLiteral("lblTotal"))->text =
            Multicurrency ? QStringLiteral("Total (Domestic):") : QStringLiteral("Total:");
    };
}

void TrptOpenPayables::setSelection(const payables::PayablesSelection& selection)
{
    // The conditions filter on I.VendorID, and the binding has to follow setSql because the new
    // statement carries the selection's parameters.
    query_->setSql(statement(selection.conditions(QStringLiteral("I.VendorID"))));
    selection.bind(*query_);
    core::setTitleCaption(*this, QStringLiteral("lblSelection"), selection.label());
}

// Must come after setSelection() for the selection to take effect.
void TrptOpenPayables::open() { query_->open(); }
