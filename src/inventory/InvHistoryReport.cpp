/*
 * Names the stock movement types and prints the history list. stockMovementText maps types 1 to 6
 * to short texts, and stockMovementPrintText blanks type 6 for print and export. historyList lays
 * out a landscape list whose type column is computed from TransType with the print text. The
 * constructor runs the list's statement with its parameters to get the rows.
 */
#include "inventory/InvHistoryReport.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/db/DatasetField.h"

namespace inventory {

QString stockMovementText(int transType)
{
    static const char* const texts[] = {"Adjust", "Sale", "PO Receipt", "Mfg Receipt", "Usage", "Return"};
    // Types outside 1 to 6, including the 0 that a NULL reads as, give an empty text. For example,
    // type 3 indexes texts[2] and gives "PO Receipt".
    return transType >= 1 && transType <= 6 ? QString::fromLatin1(texts[transType - 1]) : QString();
}

// The same texts, except type 6, which gives an empty text here while the grid still shows
// "Return".
QString stockMovementPrintText(int transType) { return transType == 6 ? QString() : stockMovementText(transType); }

}  // namespace inventory

namespace {

const QString CostFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

report::ListLayout historyList()
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = QStringLiteral("Histori Persediaan");
    l.landscape = true;
    // The type column ignores its TransTypeText field and computes from TransType, so type 6
    // prints blank. Both description columns are marked growing.
    l.columns = {
        ledger::periodColumn(45),
        ListColumn(QStringLiteral("TransDate"), QStringLiteral("Tanggal"), 62, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 70),
        ListColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 170).growing(),
        ListColumn(QStringLiteral("TransTypeText"), QStringLiteral("Tipe"), 75)
            .computedBy([](const report::Context& c) -> QVariant {
                const QVariant type = c.value(QStringLiteral("TransType"));
                return inventory::stockMovementPrintText(type.isNull() ? 0 : int(db::variantToInt(type)));
            }),
        ListColumn(QStringLiteral("Quantity"), QStringLiteral("Qty"), 55, Qt::AlignRight),
        ListColumn(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 80, Qt::AlignRight, CostFormat),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 100),
        ListColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi"), 170).growing(),
    };
    // The period column leads the list and is right-aligned.
    l.columns.front().align = Qt::AlignRight;
    return l;
}

}  // namespace

TrptInvHistory::TrptInvHistory(db::Database& db, const QString& statement, const QVariantMap& params,
                               bool quickReportA4)
    : report::ListReport(historyList(), sqlRows(db, statement, params), quickReportA4)
{}
