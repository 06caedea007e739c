/*
 * Builds the production receipt list report. A ProductionReceiptSelection supplies the SQL filter,
 * its bound values and the two title texts. receiptRows wraps one query per receipt in a data
 * source, and the report class joins that source to the fixed column layout. condition() and
 * parameters() must stay in step, because each placeholder the filter names needs a value bound
 * under the same test.
 */
#include "manufacturing/ProductionReports.h"

#include <QStringList>

#include "platform/report/DataSource.h"

namespace manufacturing {

// Each clause is added under the same test that parameters() uses to insert its value. For
// example, with only dateTo valid, the result is "WHERE R.DeletedAt IS NULL AND (R.ReceiptDate <=
// :DateTo)", bound to DateTo alone.
QString ProductionReceiptSelection::condition() const
{
    QString out = QStringLiteral("WHERE R.DeletedAt IS NULL");
    if (itemId > 0) out += QStringLiteral(" AND (I.ItemID = :SelItemID)");
    if (dateFrom.isValid() && dateTo.isValid())
        out += QStringLiteral(" AND (R.ReceiptDate BETWEEN :DateFrom AND :DateTo)");
    else if (dateFrom.isValid())
        out += QStringLiteral(" AND (R.ReceiptDate >= :DateFrom)");
    else if (dateTo.isValid())
        out += QStringLiteral(" AND (R.ReceiptDate <= :DateTo)");
    return out;
}

QVariantMap ProductionReceiptSelection::parameters() const
{
    // Keys carry no colon; receiptRows binds each one by name to its placeholder.
    QVariantMap out;
    if (itemId > 0) out.insert(QStringLiteral("SelItemID"), itemId);
    if (dateFrom.isValid()) out.insert(QStringLiteral("DateFrom"), dateFrom);
    if (dateTo.isValid()) out.insert(QStringLiteral("DateTo"), dateTo);
    return out;
}

QString ProductionReceiptSelection::itemLabel() const
{
    // itemText is ignored when no item is chosen, so the title label stays blank.
    return itemId > 0 ? QStringLiteral("Item: ") + itemText : QString();
}

QString ProductionReceiptSelection::dateLabel() const
{
    if (dateFrom.isValid() && dateTo.isValid()) return dateFromText + QStringLiteral(" s/d ") + dateToText;
    if (dateFrom.isValid()) return dateFromText;
    if (dateTo.isValid()) return dateToText;
    return {};
}

}  // namespace manufacturing

namespace {

// Negatives show in parentheses, with two or three decimals.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

report::ListLayout receiptsLayout()
{
    report::ListLayout layout{
        QStringLiteral("Penerimaan Produksi"),
        {{QStringLiteral("ReceiptNo"), QStringLiteral("No Terima"), 60},
         {QStringLiteral("ReceiptDate"), QStringLiteral("Tgl Terima"), 62, Qt::AlignLeft, QStringLiteral("dd mmm yy")},
         {QStringLiteral("ItemNo"), QStringLiteral("No Item"), 64},
         {QStringLiteral("ItemDescription"), QStringLiteral("Item"), 88},
         {QStringLiteral("WarehouseName"), QStringLiteral("Gudang Produk"), 86},
         {QStringLiteral("QtyMixing"), QStringLiteral("Qty Mixing"), 72, Qt::AlignRight, AmountFormat},
         {QStringLiteral("MaterialAmount"), QStringLiteral("Material"), 80, Qt::AlignRight, AmountFormat},
         {QStringLiteral("ResourceAmount"), QStringLiteral("Sumber Daya"), 88, Qt::AlignRight, AmountFormat},
         {QStringLiteral("TotalAmount"), QStringLiteral("Total"), 86, Qt::AlignRight, AmountFormat}},
        {QStringLiteral("QtyMixing"), QStringLiteral("MaterialAmount"), QStringLiteral("ResourceAmount"),
         QStringLiteral("TotalAmount")}};
    // These names must match the ones the constructor passes to setTitleLabel.
    layout.titleLabels = {QStringLiteral("lblDateSelection"), QStringLiteral("lblSelection")};
    return layout;
}

// A stored amount (ten-thousandths) at cents, half away from zero, as db::Money::roundedToCents().
QString centsOf(const QString& amount)
{
    // SQLite integer division truncates toward zero, which gives rounding half away from zero. For
    // example, 12350 becomes (12350+50)/100*100 = 12400, and -12355 becomes (-12405)/100*100 =
    // -12400. The amount must be an integer for this to hold.
    return QStringLiteral("((%1) + CASE WHEN (%1) < 0 THEN -50 ELSE 50 END) / 100 * 100").arg(amount);
}

// The receipts with their whole production cost as the posting books it: the formula and
// material lines' amounts and the resource hours at the resources' standard costs per hour,
// each line at cents.
std::unique_ptr<report::DataSource> receiptRows(db::Database& db,
                                                const manufacturing::ProductionReceiptSelection& selection)
{
    // UNION ALL keeps equal material lines from both tables, and each line is rounded to cents
    // before summing. The resource product is first rounded to a whole ten-thousandth. The inner
    // join drops hours whose resource row is gone. COALESCE yields 0 for a receipt without lines.
    // TotalAmount is added in the outer select so that it can use both aliases.
    const QString sql =
        QStringList{"SELECT C.*, C.MaterialAmount + C.ResourceAmount AS TotalAmount",
                    "FROM (SELECT R.ReceiptID, R.ReceiptNo, R.ReceiptDate, R.ItemID, R.WarehouseID,",
                    "R.QtyMixing, I.ItemNo, I.ItemDescription,",
                    "W.WarehouseName, WM.WarehouseName as MWarehouseName,",
                    "(SELECT COALESCE(SUM(" + centsOf("L.UnitPrice") +
                        "), 0) FROM (SELECT UnitPrice FROM MRecMtl WHERE ReceiptID = R.ReceiptID",
                    " UNION ALL SELECT UnitPrice FROM MRecMtl2 WHERE ReceiptID = R.ReceiptID) L) AS MaterialAmount,",
                    "(SELECT COALESCE(SUM(" + centsOf("CAST(ROUND(RR.HoursUsed * RS.StandardCostHr) AS INTEGER)") +
                        "), 0)",
                    " FROM MRecRes RR JOIN Resource RS ON RS.ResourceID = RR.ResourceID",
                    " WHERE RR.ReceiptID = R.ReceiptID) AS ResourceAmount",
                    "FROM MReceipt R ", "LEFT OUTER JOIN Item I ON I.ItemID = R.ItemID",
                    "LEFT OUTER JOIN Warehse W ON W.WarehouseID = R.WarehouseID",
                    "LEFT OUTER JOIN Warehse WM ON WM.WarehouseID = R.MtlWarehouseID", selection.condition(),
                    ") C", "ORDER BY C.ReceiptNo, C.ReceiptDate"}
            .join(QLatin1Char('\n'));
    // Only the parameters that condition() placed in the SQL are bound.
    auto rows = std::make_unique<report::SqlDataSource>(db, sql);
    const QVariantMap params = selection.parameters();
    for (auto it = params.begin(); it != params.end(); ++it) rows->setParameter(it.key(), it.value());
    // These three columns are read as money rather than as plain numbers.
    rows->setMoneyFields({QStringLiteral("MaterialAmount"), QStringLiteral("ResourceAmount"),
                          QStringLiteral("TotalAmount")});
    return rows;
}

}  // namespace

TrptManufactureOrderStatus::TrptManufactureOrderStatus(db::Database& db,
                                                       const manufacturing::ProductionReceiptSelection& selection,
                                                       bool quickReportA4)
    : report::ListReport(receiptsLayout(), receiptRows(db, selection), quickReportA4)
{
    // Empty labels leave their title line blank when nothing was chosen.
    title = QStringLiteral("Manufacture Order Status");
    setTitleLabel(QStringLiteral("lblDateSelection"), selection.dateLabel());
    setTitleLabel(QStringLiteral("lblSelection"), selection.itemLabel());
}
