/*
 * Builds the printed invoice list from the list's own statement and parameters. invoiceList lays
 * out the title, the columns and the totals, and sqlRows supplies the rows. Both go to
 * report::ListReport together with the page-size choice.
 */
#include "payables/APInvoicesReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"
#include "platform/ui/YesNo.h"

namespace {

report::ListLayout invoiceList(bool outstanding)
{
    using report::Context;
    using report::ListColumn;
    report::ListLayout l;
    // The outstanding flag changes only the title; which rows print comes wholly from the
    // statement passed in.
    l.title = outstanding ? QStringLiteral("AP Invoices (Outstanding)") : QStringLiteral("Faktur Hutang");
    l.columns = {
        ListColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 62, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 70),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 140).growing(),
        ListColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 70),
        ListColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah"), 85, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("Owing"), QStringLiteral("Hutang"), 85, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("DueDate"), QStringLiteral("Termin"), 62, Qt::AlignLeft, QStringLiteral("dd mmm yy")),
        ledger::periodColumn(45),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, Qt::AlignHCenter)
            .computedBy(
                [](const Context& c) -> QVariant { return ui::yesNoText(c.value(QStringLiteral("Posted")).toBool()); }),
    };
    // Both money columns are summed at the foot: the invoice amounts and what is still owed on
    // them.
    l.totals = {QStringLiteral("InvoiceAmount"), QStringLiteral("Owing")};
    return l;
}

}  // namespace

TrptAPInvoices::TrptAPInvoices(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                               bool quickReportA4)
    : report::ListReport(invoiceList(outstanding), sqlRows(db, statement, params), quickReportA4)
{}
