/*
 * Builds the printed list of bank vouchers from the list window's statement and parameters. The
 * kind names the columns, and the amount column gets a grand total.
 */
#include "bank/BankVouchersReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

report::ListLayout voucherList(const bank::VoucherKind& k)
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = k.name;
    // Description is the only column marked growing; the others have fixed widths.
    l.columns = {
        ledger::periodColumn(50),
        ListColumn(k.numberField, k.reportNumberCaption, 112, Qt::AlignRight),
        ListColumn(QStringLiteral("BankName"), QStringLiteral("Bank/Kas"), 100),
        ListColumn(k.dateField, QStringLiteral("Tanggal"), 55, Qt::AlignLeft, QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("Description"), QStringLiteral("Deskripsi"), 140).growing(),
        ListColumn(k.amountField, QStringLiteral("Jumlah"), 85, Qt::AlignRight, ui::MoneyFormat),
    };
    // The amount field is the only total.
    l.totals = {k.amountField};
    return l;
}

}  // namespace

TrptBankVouchers::TrptBankVouchers(db::Database& db, const bank::VoucherKind& kind, const QString& statement,
                                   const QVariantMap& params, bool quickReportA4)
    : report::ListReport(voucherList(kind), sqlRows(db, statement, params), quickReportA4)
{}

TrptBankIns::TrptBankIns(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4)
    : TrptBankVouchers(db, bank::receiptKind(), statement, params, quickReportA4)
{}

TrptBankOuts::TrptBankOuts(db::Database& db, const QString& statement, const QVariantMap& params, bool quickReportA4)
    : TrptBankVouchers(db, bank::paymentKind(), statement, params, quickReportA4)
{}
