/*
 * Builds the three purchasing list reports, each from a fixed SQL statement. The selection's WHERE
 * condition is spliced into each statement just before its ORDER BY line, and the values come
 * bound from the same selection. Shared helpers hold the amount and date formats. The detail
 * layouts work out each line's item description and subtotal per row. The selection also writes
 * the text shown in each report's selection label.
 */
#include "purchasing/PurchaseReports.h"

#include <QStringList>

#include "platform/report/DataSource.h"
#include "purchasing/ReceiptRules.h"

namespace {

using purchasing::PurchaseReportSelection;
using purchasing::receiptLineAmount;

// In the second section, negative amounts print in parentheses.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString DateFormat = QStringLiteral("dd mmm yy");

// The statement lines must end with the ORDER BY line. For example, the condition lands after the
// last join and before "ORDER BY O.ReceiptNo, D.Seq", because a WHERE placed after ORDER BY would
// be invalid SQL.
QString statement(QStringList lines, const PurchaseReportSelection& selection, bool receiptsByItem)
{
    // The selection goes before the last line, the order.
    lines.insert(lines.size() - 1, selection.condition(receiptsByItem));
    return lines.join(QLatin1Char('\n'));
}

// The vendor item's description, blank where the line carries its own description.
QVariant itemDescription(const report::Context& c)
{
    // A line with its own override description shows a blank here, so the vendor item's text never
    // doubles it.
    return c.value(QStringLiteral("ItemOvDesc")).toString().isEmpty() ? c.value(QStringLiteral("VItemDescription"))
                                                                      : QVariant(QString());
}

report::ListColumn amount(const QString& field, const QString& caption, double width)
{
    return {field, caption, width, Qt::AlignRight, AmountFormat};
}

// The subtotal is computed per row from the quantity and unit cost, because none of the statements
// select an ExtAmount. The layout's total names this computed field.
report::ListColumn lineAmount(const QString& qtyField)
{
    return amount(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 96)
        .computedBy([qtyField](const report::Context& c) {
            return receiptLineAmount(c.value(qtyField), c.value(QStringLiteral("UnitCost")));
        });
}

// Adds the label that each report's constructor later fills with selection.label.
report::ListLayout withSelection(report::ListLayout layout)
{
    layout.titleLabels = {QStringLiteral("lblSelection")};
    return layout;
}

report::ListLayout receiptsLayout()
{
    return withSelection({QStringLiteral("Penerimaan Pembelian"),
                          {{QStringLiteral("ReceiptNo"), QStringLiteral("No. Terima"), 80},
                           {QStringLiteral("VendorName"), QStringLiteral("Supplier"), 220},
                           {QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 160},
                           {QStringLiteral("ReceiptDate"), QStringLiteral("Tgl Terima"), 70, Qt::AlignLeft, DateFormat},
                           amount(QStringLiteral("OrderAmount"), QStringLiteral("Total"), 172)},
                          {QStringLiteral("OrderAmount")}});
}

report::ListLayout receiptLinesLayout()
{
    return withSelection({QStringLiteral("Penerimaan Pembelian Rinci"),
                          {{QStringLiteral("ReceiptNo"), QStringLiteral("No. Terima"), 70},
                           {QStringLiteral("VendorName"), QStringLiteral("Supplier"), 160},
                           report::ListColumn(QStringLiteral("VItemDescription"), QStringLiteral("Item"), 190)
                               .computedBy(itemDescription),
                           amount(QStringLiteral("QtyReceived"), QStringLiteral("Qty"), 70),
                           amount(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 96),
                           lineAmount(QStringLiteral("QtyReceived"))},
                          {QStringLiteral("ExtAmount")}});
}

report::ListLayout returnLinesLayout()
{
    return withSelection({QStringLiteral("Retur Pembelian Rinci"),
                          {{QStringLiteral("ReturnNo"), QStringLiteral("No. Retur"), 64},
                           {QStringLiteral("VendorName"), QStringLiteral("Supplier"), 130},
                           report::ListColumn(QStringLiteral("VItemDescription"), QStringLiteral("Item"), 160)
                               .computedBy(itemDescription),
                           amount(QStringLiteral("QtyReturn"), QStringLiteral("Qty"), 60),
                           amount(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 88),
                           lineAmount(QStringLiteral("QtyReturn")),
                           {QStringLiteral("ReturnDate"), QStringLiteral("Tanggal"), 68, Qt::AlignLeft, DateFormat}},
                          {QStringLiteral("ExtAmount")}});
}

}  // namespace

namespace purchasing {

// Always excludes deleted documents. A vendor or item id of 0 or less adds no filter. For example,
// vendor 7 alone gives "WHERE O.DeletedAt IS NULL AND (O.VendorID = :SelVendorID)". Receipts
// without a VI join use the subquery over their detail lines, while the detail reports filter the
// joined VI directly.
QString PurchaseReportSelection::condition(bool receiptsByItem) const
{
    QString out = QStringLiteral("WHERE O.DeletedAt IS NULL");
    if (vendorId > 0) out += QStringLiteral(" AND (O.VendorID = :SelVendorID)");
    if (itemId > 0)
        out += receiptsByItem ? QStringLiteral(
                                    " AND (O.ReceiptID IN (SELECT D.ReceiptID FROM IRecDet D INNER JOIN"
                                    " VendItem VI ON D.VItemID = VI.VItemID WHERE (VI.ItemID = :SelItemID)))")
                              : QStringLiteral(" AND (VI.ItemID = :SelItemID)");
    return out;
}

// Binds exactly the names that condition adds under the same tests; the two must stay in step, or
// a placeholder goes unbound.
QVariantMap PurchaseReportSelection::parameters() const
{
    QVariantMap out;
    if (vendorId > 0) out.insert(QStringLiteral("SelVendorID"), vendorId);
    if (itemId > 0) out.insert(QStringLiteral("SelItemID"), itemId);
    return out;
}

// With only an item chosen, the result is just "Item: " and the text, with no leading gap.
QString PurchaseReportSelection::label(const QString& vendorCaption) const
{
    QString out;
    if (vendorId > 0) out = vendorCaption + vendorName;
    if (itemId > 0) out += (out.isEmpty() ? QString() : QStringLiteral("     ")) + QStringLiteral("Item: ") + itemText;
    return out;
}

}  // namespace purchasing

using namespace purchasing;

// The left outer joins keep receipts whose vendor or warehouse is missing or deleted, with blank
// names. Because this statement has no VI alias, it asks for the receipts-by-item form of the
// condition.
TrptPurchaseOrderStatus::TrptPurchaseOrderStatus(db::Database& db, const PurchaseReportSelection& selection,
                                                 bool quickReportA4)
    : report::ListReport(
          receiptsLayout(),
          sqlRows(db,
                  statement({"SELECT O.ReceiptID, O.PurchaseOrderNo, O.ReceiptDate, O.VendorID, O.WarehouseID,",
                             "O.ReceiptNo, ", "V.VendorName,", "W.WarehouseName, O.OrderAmount", "FROM IReceipt O ",
                             "LEFT OUTER JOIN Vendor V ON V.VendorID = O.VendorID AND V.DeletedAt IS NULL",
                             "LEFT OUTER JOIN Warehse W ON W.WarehouseID = O.WarehouseID AND W.DeletedAt IS NULL",
                             "ORDER BY O.ReceiptNo, O.ReceiptDate"},
                            selection, true),
                  selection.parameters()),
          quickReportA4)
{
    setTitleLabel(QStringLiteral("lblSelection"), selection.label(QStringLiteral("Vendor: ")));
}

// The inner joins drop receipt lines whose vendor item is deleted, and drop receipts without
// lines.
TrptPurchaseOrderDetail::TrptPurchaseOrderDetail(db::Database& db, const PurchaseReportSelection& selection,
                                                 bool quickReportA4)
    : report::ListReport(
          receiptLinesLayout(),
          sqlRows(db,
                  statement({"SELECT O.ReceiptID, O.ReceiptNo, O.PurchaseOrderNo, O.ReceiptDate, O.VendorID, ",
                             "V.VendorName,", "D.Seq, D.QtyReceived, D.VItemID, D.ItemOvDesc,",
                             "VI.VItemDescription, D.UnitCost", "FROM IReceipt O",
                             "INNER JOIN Vendor V ON V.VendorID = O.VendorID",
                             "INNER JOIN IRecDet D ON D.ReceiptID = O.ReceiptID",
                             "INNER JOIN VendItem VI ON VI.VItemID = D.VItemID AND VI.DeletedAt IS NULL",
                             "ORDER BY O.ReceiptNo, D.Seq"},
                            selection, false),
                  selection.parameters()),
          quickReportA4)
{
    setTitleLabel(QStringLiteral("lblSelection"), selection.label(QStringLiteral("Supplier: ")));
}

// Built the same way as the receipt lines, over purchase returns and their lines. Its selection
// condition applies to the returns alias O.
TrptPOReturnDetail::TrptPOReturnDetail(db::Database& db, const PurchaseReportSelection& selection, bool quickReportA4)
    : report::ListReport(
          returnLinesLayout(),
          sqlRows(db,
                  statement({"SELECT O.ReturnID, O.ReturnNo, O.ReceiptNo, O.ReturnDate, O.VendorID, ", "V.VendorName,",
                             "D.Seq, D.QtyReturn, D.VItemID, D.ItemOvDesc,", "VI.VItemDescription, D.UnitCost",
                             "FROM POReturn O", "INNER JOIN Vendor V ON V.VendorID = O.VendorID",
                             "INNER JOIN PORetDet D ON D.ReturnID = O.ReturnID",
                             "INNER JOIN VendItem VI ON VI.VItemID = D.VItemID AND VI.DeletedAt IS NULL",
                             "ORDER BY O.ReturnNo, D.Seq"},
                            selection, false),
                  selection.parameters()),
          quickReportA4)
{
    setTitleLabel(QStringLiteral("lblSelection"), selection.label(QStringLiteral("Supplier: ")));
}
