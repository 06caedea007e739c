/*
 * Prints the adjustment list. adjustmentList lays out the title and five columns, and the
 * constructor feeds it the rows of the list's statement, run with its parameters.
 */
#include "inventory/InvAdjustmentsReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/YesNo.h"

namespace {

report::ListLayout adjustmentList()
{
    using report::Context;
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Penyesuaian Persediaan");
    // Posted prints as the yes/no text of its value taken as a boolean, not as the raw number. The
    // description is the only column marked growing.
    l.columns = {
        ledger::periodColumn(52),
        ListColumn(QStringLiteral("AdjDescription"), QStringLiteral("Deskripsi"), 250).growing(),
        ListColumn(QStringLiteral("AdjDate"), QStringLiteral("Tanggal"), 62, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 130),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 50, Qt::AlignHCenter)
            .computedBy(
                [](const Context& c) -> QVariant { return ui::yesNoText(c.value(QStringLiteral("Posted")).toBool()); }),
    };
    // The period column leads the list and is right-aligned here, after the list is built.
    l.columns.front().align = Qt::AlignRight;
    return l;
}

}  // namespace

TrptInvAdjustments::TrptInvAdjustments(db::Database& db, const QString& statement, const QVariantMap& params,
                                       bool quickReportA4)
    : report::ListReport(adjustmentList(), sqlRows(db, statement, params), quickReportA4)
{}
