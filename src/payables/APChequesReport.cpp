#include "payables/APChequesReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

// As wide as its caption needs in bold.
report::ListColumn flagColumn(const QString& field, const QString& caption, double width)
{
    return report::ListColumn(field, caption, width, Qt::AlignHCenter)
        .computedBy([field](const report::Context& c) -> QVariant {
            return c.value(field).toBool() ? QStringLiteral("True") : QStringLiteral("False");
        });
}

report::ListLayout chequeList(bool outstanding)
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = outstanding ? QStringLiteral("Pembayaran Hutang (Outstanding)") : QStringLiteral("Pembayaran Hutang");
    l.columns = {
        ListColumn(QStringLiteral("ChequeDate"), QStringLiteral("Tanggal"), 62, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Referensi"), 70),
        ListColumn(QStringLiteral("ChequeAmount"), QStringLiteral("Jumlah"), 85, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 70),
        ListColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 140).growing(),
        ledger::periodColumn(45),
        flagColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 55),
        flagColumn(QStringLiteral("Reconciled"), QStringLiteral("Penyesuaian"), 66),
    };
    l.totals = {QStringLiteral("ChequeAmount")};
    return l;
}

}  // namespace

TrptAPCheques::TrptAPCheques(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                             bool quickReportA4)
    : report::ListReport(chequeList(outstanding), sqlRows(db, statement, params), quickReportA4)
{}
