/*
 * Lays out the columns of the printed transfer list and feeds the caller's statement and
 * parameters through sqlRows into a list report, which totals the amounts.
 */
#include "bank/BankTransfersReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

report::ListLayout transferList()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Transfer Bank/Kas");
    l.columns = {
        ledger::periodColumn(52),
        ListColumn(QStringLiteral("TransferNo"), QStringLiteral("No. Transfer"), 80, Qt::AlignRight),
        ListColumn(QStringLiteral("TransferDate"), QStringLiteral("Tanggal"), 55, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("FromBank"), QStringLiteral("Dari Bank/Kas"), 105),
        ListColumn(QStringLiteral("ToBank"), QStringLiteral("Ke Bank/Kas"), 105),
        ListColumn(QStringLiteral("Description"), QStringLiteral("Deskripsi"), 136).growing(),
        ListColumn(QStringLiteral("TransferAmount"), QStringLiteral("Jumlah"), 85, Qt::AlignRight, ui::MoneyFormat),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, Qt::AlignHCenter).yesNo(),
    };
    // The period column comes from a shared helper and is right-aligned afterwards, overriding the
    // helper's alignment.
    l.columns.front().align = Qt::AlignRight;
    // The report sums TransferAmount over all printed rows.
    l.totals = {QStringLiteral("TransferAmount")};
    return l;
}

}  // namespace

TrptBankTransfers::TrptBankTransfers(db::Database& db, const QString& statement, const QVariantMap& params,
                                     bool quickReportA4)
    : report::ListReport(transferList(), sqlRows(db, statement, params), quickReportA4)
{}
