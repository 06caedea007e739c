/*
 * Builds the history report's bands on top of the shared party frame: the column header and a
 * group per party, a detail line per invoice or payment, and four running sums over the master
 * rows, split by RecordType into counts and amounts. The summary band reads those sums back by
 * name to print one count-and-total line per kind.
 */
#include "core/PartyHistoryReport.h"

#include "platform/db/DatasetField.h"
#include "platform/ui/Formats.h"

namespace core {

namespace {

using report::Context;

// Only a RecordType of exactly "I" is an invoice; any other value, null included, is counted with
// the payments.
bool isInvoice(const Context& c) { return c.value(QStringLiteral("RecordType")).toString() == QLatin1String("I"); }

}  // namespace

// Example: count 12, noun "invoice", total 1500 gives "12 invoice   1,500.00" (three spaces before
// the amount); a count of 0 leaves the amount out.
QString historyCountText(qint64 count, const QString& noun, db::Money total)
{
    const QString counted = QString::number(count) + QLatin1Char(' ') + noun;
    if (count == 0) return counted;
    return counted + QStringLiteral("   ") + ui::formatValue(db::moneyValue(total), PartyAmountFormat);
}

void setHistoryBands(report::Report& report, const std::vector<ReportColumn>& columns, const QString& prefix,
                     const QString& dateField)
{
    constexpr double Line = PartyReportLine, Width = PartyReportWidth;
    setPartyColumns(report, columns);
    // Groups on prefix + "No", for example "VendorNo", with the number in the first column and the
    // name starting where the second column starts.
    addPartyGroup(report, prefix + QStringLiteral("No"), prefix + QStringLiteral("Name"), columns[0], columns[1].x);

    report::Band& line = report.master().detail();
    line.height = Line;
    line.field(QStringLiteral("InvoiceNo"), columns[2].at(), {}, QStringLiteral("InvoiceNo"));
    line.field(QStringLiteral("ChequeNo"), columns[3].at(), {}, QStringLiteral("ChequeNo"));
    line.field(dateField, columns[4].at(), PartyDateFormat, dateField);
    line.field(QStringLiteral("Amount"), columns[5].at(), PartyAmountFormat, QStringLiteral("Amount")).alignRight();

    // The counts and totals of each kind, as the lines print.
    const auto count = [](bool invoices) -> report::ValueFn {
        // Each row adds 1 to exactly one of the two counts, so the two counts together equal the
        // number of lines.
        return [invoices](const Context& c) { return QVariant(qlonglong(isInvoice(c) == invoices ? 1 : 0)); };
    };
    const auto amount = [](bool invoices) -> report::ValueFn {
        return [invoices](const Context& c) {
            // A row of the other kind gives an empty QVariant; a kind with no rows may leave its
            // sum empty, which moneySum reads as 0.
            return isInvoice(c) == invoices ? db::moneyValue(moneyField(c, QStringLiteral("Amount"))) : QVariant();
        };
    };
    report.addSum(QStringLiteral("totRInvoices"), count(true), report.master());
    report.addSum(QStringLiteral("totRCheques"), count(false), report.master());
    report.addSum(QStringLiteral("totRInvoiceAmount"), amount(true), report.master());
    report.addSum(QStringLiteral("totRChequeAmount"), amount(false), report.master());

    // Two lines plus 8: the rule at y 2, "Total:" and the invoice totals at y 4, and the payment
    // totals one line below.
    report::Band& summary = report.setBand(report::BandKind::Summary, 2 * Line + 8);
    summary.line({columns[2].x, 2}, {Width, 2});
    summary.label(QStringLiteral("Total:"), {columns[2].x, 4, 80, Line}, QStringLiteral("lblTotal")).setBold();
    const auto totals = [&](const QString& name, const QString& countSum, const QString& amountSum, const QString& noun,
                            double y) {
        summary
            .computed(name,
                      [countSum, amountSum, noun](const Context& c) {
                          return historyCountText(c.sum(countSum).toLongLong(), noun,
                                                  db::variantToMoney(moneySum(c, amountSum)));
                      },
                      {columns[3].x, y, Width - columns[3].x, Line})
            .setBold()
            .alignRight();
    };
    totals(QStringLiteral("InvoiceTotals"), QStringLiteral("totRInvoices"), QStringLiteral("totRInvoiceAmount"),
           QStringLiteral("invoice"), 4);
    totals(QStringLiteral("ChequeTotals"), QStringLiteral("totRCheques"), QStringLiteral("totRChequeAmount"),
           QStringLiteral("pembayaran"), 4 + Line);
}

}  // namespace core
