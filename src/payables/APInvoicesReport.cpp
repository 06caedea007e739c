#include "payables/APInvoicesReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

report::ListLayout invoiceList(bool outstanding)
{
    using report::Context;
    using report::ListColumn;
    report::ListLayout l;
    l.title = outstanding ? QStringLiteral("AP Invoices (Outstanding)") : QStringLiteral("Faktur Hutang");
    l.columns = {
        ListColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 50, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 60),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 130).growing(),
        ListColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 60),
        ListColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah"), 80, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("Owing"), QStringLiteral("Hutang"), 80, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("DueDate"), QStringLiteral("Termin"), 50, Qt::AlignLeft, QStringLiteral("dd mmm yy")),
        ledger::periodColumn(45),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 40, Qt::AlignHCenter)
            .computedBy([](const Context& c) -> QVariant {
                return c.value(QStringLiteral("Posted")).toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
            }),
    };
    l.totals = {QStringLiteral("InvoiceAmount"), QStringLiteral("Owing")};
    return l;
}

}  // namespace

TrptAPInvoices::TrptAPInvoices(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                               bool quickReportA4)
    : report::ListReport(invoiceList(outstanding), sqlRows(db, statement, params), quickReportA4)
{}
