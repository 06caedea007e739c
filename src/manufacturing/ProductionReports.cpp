#include "manufacturing/ProductionReports.h"

#include <QStringList>

namespace manufacturing {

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
    QVariantMap out;
    if (itemId > 0) out.insert(QStringLiteral("SelItemID"), itemId);
    if (dateFrom.isValid()) out.insert(QStringLiteral("DateFrom"), dateFrom);
    if (dateTo.isValid()) out.insert(QStringLiteral("DateTo"), dateTo);
    return out;
}

QString ProductionReceiptSelection::itemLabel() const
{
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

const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

report::ListLayout receiptsLayout()
{
    report::ListLayout layout{
        QStringLiteral("Penerimaan Produksi"),
        {{QStringLiteral("ReceiptNo"), QStringLiteral("No Terima"), 64},
         {QStringLiteral("ReceiptDate"), QStringLiteral("Tgl Terima"), 70, Qt::AlignLeft, QStringLiteral("dd mmm yy")},
         {QStringLiteral("ItemNo"), QStringLiteral("No Item"), 80},
         {QStringLiteral("ItemDescription"), QStringLiteral("Item"), 172},
         {QStringLiteral("WarehouseName"), QStringLiteral("Gudang Produk"), 120},
         {QStringLiteral("QtyMixing"), QStringLiteral("Qty Mixing"), 88, Qt::AlignRight, AmountFormat},
         {QStringLiteral("TotalAmount"), QStringLiteral("Total"), 100, Qt::AlignRight, AmountFormat}},
        {QStringLiteral("QtyMixing"), QStringLiteral("TotalAmount")}};
    layout.titleLabels = {QStringLiteral("lblDateSelection"), QStringLiteral("lblSelection")};
    return layout;
}

}  // namespace

TrptManufactureOrderStatus::TrptManufactureOrderStatus(db::Database& db,
                                                       const manufacturing::ProductionReceiptSelection& selection,
                                                       bool quickReportA4)
    : report::ListReport(receiptsLayout(),
                         sqlRows(db,
                                 QStringList{"SELECT R.ReceiptID, R.ReceiptNo, R.ReceiptDate, R.ItemID, R.WarehouseID,",
                                             "R.QtyMixing, I.ItemNo, I.ItemDescription,",
                                             "W.WarehouseName, R.TotalAmount, WM.WarehouseName as MWarehouseName",
                                             "FROM MReceipt R ", "LEFT OUTER JOIN Item I ON I.ItemID = R.ItemID",
                                             "LEFT OUTER JOIN Warehse W ON W.WarehouseID = R.WarehouseID",
                                             "LEFT OUTER JOIN Warehse WM ON WM.WarehouseID = R.MtlWarehouseID",
                                             selection.condition(), "ORDER BY R.ReceiptNo, R.ReceiptDate"}
                                     .join(QLatin1Char('\n')),
                                 selection.parameters()),
                         quickReportA4)
{
    title = QStringLiteral("Manufacture Order Status");
    setTitleLabel(QStringLiteral("lblDateSelection"), selection.dateLabel());
    setTitleLabel(QStringLiteral("lblSelection"), selection.itemLabel());
}
