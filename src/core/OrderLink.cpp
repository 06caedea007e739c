/*
 * Keeps an order's count and line quantities in step with the documents that fulfil it, using SQL
 * built from one OrderLinkKind of table and column names: one kind for receipts against purchase
 * orders, one for shipments against sales orders. On a save, OrderLinkSave::writing calls release
 * to subtract what the stored document held. The caller then writes the document, and
 * OrderLinkSave::written calls claim to add what it holds now. All of this runs in the caller's
 * transaction, and claim throws ui::InputError through refuseOrder or refuseLine when the order or
 * a line cannot take the quantities. markFulfilledLines and reopen set and clear line completion
 * from the posted documents' sums, and the last three functions rebuild an editor's line dataset
 * when its order changes.
 */
#include "core/OrderLink.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Messages.h"

namespace core {

namespace {

// The guarded take also uses this margin the other way: a line may end up to 0.0000001 above its
// ordered quantity, or that far below zero, and still be accepted.
constexpr double Tolerance = 0.0000001;  // quantities are floats: less than this is nothing
// Only an order at OnOrder can be claimed afresh; reopen moves an order from Completed back to
// OnOrder.
constexpr int OnOrder = 2;
constexpr int Completed = 3;

QString quantityText(double v) { return QLocale::c().toString(v, 'f', 4).remove(QRegularExpression("\\.?0+$")); }

}  // namespace

// Built once on first call and kept for the program's life, so OrderLink and OrderLinkSave can
// hold a reference to it; the values follow OrderLinkKind's member order.
const OrderLinkKind& receiptOrderLink()
{
    static const OrderLinkKind kind{QStringLiteral("IReceipt"),        QStringLiteral("ReceiptID"),
                                    QStringLiteral("IRecDet"),         QStringLiteral("QtyReceived"),
                                    QStringLiteral("VendorID"),        QStringLiteral("POrder"),
                                    QStringLiteral("PurchaseOrderNo"), QStringLiteral("NumberOfReceipts"),
                                    QStringLiteral("POrdDet"),         QStringLiteral("QtyReceived"),
                                    QStringLiteral("penerimaan"),      QStringLiteral("supplier"),
                                    QStringLiteral("Vendor"),          QStringLiteral("VendorName"),
                                    QStringLiteral("WarehouseID"),     QStringLiteral("pembelian"),
                                    QStringLiteral("work sheet"),      QStringLiteral("diterima")};
    return kind;
}

// Same layout as receiptOrderLink, built once for shipments against sales orders.
const OrderLinkKind& shipmentOrderLink()
{
    static const OrderLinkKind kind{QStringLiteral("Shipment"),    QStringLiteral("ShipmentID"),
                                    QStringLiteral("ShipDet"),     QStringLiteral("QtyShipped"),
                                    QStringLiteral("CustomerID"),  QStringLiteral("SOrder"),
                                    QStringLiteral("OrderNo"),     QStringLiteral("NumberOfShipments"),
                                    QStringLiteral("SOrdDet"),     QStringLiteral("QtyShipped"),
                                    QStringLiteral("pengiriman"),  QStringLiteral("konsumen"),
                                    QStringLiteral("Customer"),    QStringLiteral("CustomerName"),
                                    QStringLiteral("ShiptoID"),    QStringLiteral("penjualan"),
                                    QStringLiteral("quote"),       QStringLiteral("dikirim")};
    return kind;
}

// Ordered 10 and fulfilled 9.99999999 leave 0.00000001, below Tolerance, so the result is 0;
// fulfilled 12 gives -2, which is also 0.
double openQuantity(double ordered, double fulfilled)
{
    const double open = ordered - fulfilled;
    return open > Tolerance ? open : 0.0;
}

OrderLink::OrderLink(db::Database& db, const OrderLinkKind& kind) : db_(db), kind_(kind) {}

// Reads the header's order, subtracts the document's line sums from the matching order lines, then
// lowers the order's count; returns the header's order id, or 0.
int64_t OrderLink::release(int64_t documentId)
{
    // The table and column names are the kind's own constants, never input.
    auto header = db_.prepare(QStringLiteral("SELECT COALESCE(OrderID, 0) FROM %1 WHERE %2 = :id AND DeletedAt IS NULL")
                                  .arg(kind_.document, kind_.documentKey)
                                  .toStdString());
    header.bind(":id", documentId);
    // A deleted document gave its order back when it was deleted.
    if (!header.step()) return 0;
    const int64_t orderId = header.getInt64(0);
    header.reset();

    // Matches on each document line's own OrderID and Seq, not on the header's order, so linked
    // lines are given back even when the header names no order. Order lines with no matching
    // non-null document quantity are left alone.
    auto lines = db_.prepare(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) - COALESCE((SELECT SUM(L.%3) FROM %4 L"
                                            " WHERE L.%5 = :id AND L.OrderID = %1.OrderID AND L.Seq = %1.Seq), 0)\n"
                                            "WHERE EXISTS (SELECT 1 FROM %4 L WHERE L.%5 = :id AND L.OrderID = "
                                            "%1.OrderID AND L.Seq = %1.Seq AND L.%3 IS NOT NULL)")
                                 .arg(kind_.orderLines, kind_.orderLineQuantity, kind_.lineQuantity,
                                      kind_.documentLines, kind_.documentKey)
                                 .toStdString());
    lines.bind(":id", documentId).exec();

    // The count stops at 0 rather than going negative, and each decrement raises UpdateNo.
    if (orderId > 0) {
        auto count = db_.prepare(
            QStringLiteral("UPDATE %1 SET %2 = CASE WHEN COALESCE(%2, 0) > 0 THEN %2 - 1 ELSE 0 END,"
                           " UpdateNo = COALESCE(UpdateNo, 0) + 1 WHERE OrderID = :o")
                .arg(kind_.order, kind_.count)
                .toStdString());
        count.bind(":o", orderId).exec();
    }
    return orderId;
}

// Reads the header, adds one to the order's count, then adds each line's quantity to its order
// line; the first refusal throws.
void OrderLink::claim(int64_t documentId, int64_t previousOrderId)
{
    // The party is read with the order so the count update can require the order to be this
    // party's.
    auto header = db_.prepare(QStringLiteral("SELECT COALESCE(OrderID, 0), %3 FROM %1 WHERE %2 = :id AND DeletedAt IS NULL")
                                  .arg(kind_.document, kind_.documentKey, kind_.party)
                                  .toStdString());
    header.bind(":id", documentId);
    if (!header.step()) return;
    const int64_t orderId = header.getInt64(0);
    const QVariant party = header.getValue(1);
    header.reset();
    // A header naming no order takes nothing, and its lines are not read either.
    if (orderId <= 0) return;

    // `IS :party` matches a null party as well. The order passes when it is on order or is
    // previousOrderId, which the stored document already held. If no row is updated, the order is
    // missing, deleted, another party's or no longer on order.
    auto count = db_.prepare(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + 1, UpdateNo = COALESCE(UpdateNo, 0) + 1\n"
                                            "WHERE OrderID = :o AND %3 IS :party AND DeletedAt IS NULL AND (OrderStatus = %4"
                                            " OR OrderID = :previous)")
                                 .arg(kind_.order, kind_.count, kind_.party)
                                 .arg(OnOrder)
                                 .toStdString());
    count.bind(":o", orderId).bind(":party", party).bind(":previous", previousOrderId);
    // refuseOrder never returns: it looks up which case applies and throws, and the caller rolls
    // back the release and count changes already made.
    if (count.exec() == 0) refuseOrder(orderId, party);

    // Each line of the order takes its quantity only while that much is still open on it.
    auto lines = db_.prepare(QStringLiteral("SELECT Seq, %1 FROM %2 WHERE %3 = :id AND OrderID = :o AND %1 IS NOT NULL"
                                            " ORDER BY Seq")
                                 .arg(kind_.lineQuantity, kind_.documentLines, kind_.documentKey)
                                 .toStdString());
    // Keeps the new fulfilled total between -Tolerance and QtyOrdered + Tolerance. Example:
    // ordered 10, fulfilled 7, a take of 4 gives 11, which exceeds 10.0000001, so no row changes;
    // a take of 3 gives 10 and passes.
    auto take = db_.prepare(QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, 0) + :q\n"
                                           "WHERE OrderID = :o AND Seq = :seq AND COALESCE(%2, 0) + :q >= -:tol AND"
                                           " COALESCE(%2, 0) + :q <= COALESCE(QtyOrdered, 0) + :tol")
                                .arg(kind_.orderLines, kind_.orderLineQuantity)
                                .toStdString());
    // The line read is bound once, while the take statement is rebound for every line.
    lines.bind(":id", documentId).bind(":o", orderId);
    while (lines.step()) {
        const int seq = lines.getInt(0);
        const double quantity = lines.getDouble(1);
        take.bind(":q", quantity).bind(":o", orderId).bind(":seq", seq).bind(":tol", Tolerance);
        // Zero rows also results when no order line has this Seq; refuseLine tells the two cases
        // apart.
        if (take.exec() == 0) {
            // The line read is ended here because the throw from refuseLine skips the reset after
            // the loop.
            lines.reset();
            refuseLine(orderId, seq, quantity);
        }
    }
    lines.reset();
}

namespace {

// The order line `%1` is fulfilled: the posted documents' lines hold what it ordered.
QString fulfilled(const OrderLinkKind& kind)
{
    // Only posted, undeleted documents count toward completion, whereas release and claim move the
    // fulfilled quantity for every live document. Example: ordered 10 and posted lines summing
    // 9.99999995 count as fulfilled.
    return QStringLiteral(
               "COALESCE(%1.QtyOrdered, 0) <= %2 + (SELECT COALESCE(SUM(L.%3), 0) FROM %4 L"
               " JOIN %5 D ON D.%6 = L.%6 WHERE L.OrderID = %1.OrderID AND L.Seq = %1.Seq"
               " AND D.Posted = 1 AND D.DeletedAt IS NULL)")
        .arg(kind.orderLines)
        .arg(Tolerance)
        .arg(kind.lineQuantity, kind.documentLines, kind.document, kind.documentKey);
}

}  // namespace

// Only lines not yet completed are checked; a marked line stays marked until reopen clears it.
void OrderLink::markFulfilledLines(int64_t orderId)
{
    db_.prepare(QStringLiteral("UPDATE %1 SET Completed = 1 WHERE OrderID = :o AND COALESCE(Completed, 0) = 0 AND %2")
                    .arg(kind_.orderLines, fulfilled(kind_))
                    .toStdString())
        .bind(":o", orderId)
        .exec();
}

// First clears Completed on lines the posted sums no longer cover, then sets a Completed order
// back to OnOrder, whatever its lines show; an order at any other status keeps it.
void OrderLink::reopen(int64_t orderId)
{
    db_.prepare(QStringLiteral("UPDATE %1 SET Completed = 0 WHERE OrderID = :o AND Completed = 1 AND NOT %2")
                    .arg(kind_.orderLines, fulfilled(kind_))
                    .toStdString())
        .bind(":o", orderId)
        .exec();
    db_.prepare(QStringLiteral("UPDATE %1 SET OrderStatus = %2, UpdateNo = COALESCE(UpdateNo, 0) + 1"
                               " WHERE OrderID = :o AND OrderStatus = %3")
                    .arg(kind_.order)
                    .arg(OnOrder)
                    .arg(Completed)
                    .toStdString())
        .bind(":o", orderId)
        .exec();
}

// Rereads the order without the live-row filter to choose the message. A missing row and another
// party's order each get their own text; anything else, including a deleted order of this party,
// reads as no longer on order.
void OrderLink::refuseOrder(int64_t orderId, const QVariant& party)
{
    const QString prefix = QStringLiteral("Tidak bisa menyimpan %1...\r").arg(kind_.documentWord);
    auto read = db_.prepare(QStringLiteral("SELECT %1, %2, COALESCE(OrderStatus, 0) FROM %3 WHERE OrderID = :o")
                                .arg(kind_.orderNumber, kind_.party, kind_.order)
                                .toStdString());
    read.bind(":o", orderId);
    if (!read.step()) throw ui::InputError(prefix + QStringLiteral("Order yang dipilih sudah tidak ada."));
    const QString number = QStringLiteral("Order '") + read.getText(0) + QStringLiteral("'");
    if (read.getValue(1) != party)
        throw ui::InputError(prefix + number + QStringLiteral(" bukan order %1 ini.").arg(kind_.partyWord));
    throw ui::InputError(prefix + number + QStringLiteral(" tidak lagi berstatus On Order."));
}

// The LEFT JOIN keeps the order number when no line has this Seq, and a null QtyOrdered is also
// reported as a missing line. Example: ordered 10, fulfilled 7, quantity 4 reports sisa 3.
void OrderLink::refuseLine(int64_t orderId, int seq, double quantity)
{
    const QString prefix = QStringLiteral("Tidak bisa menyimpan %1...\r").arg(kind_.documentWord);
    auto read = db_.prepare(
        QStringLiteral("SELECT O.%1, D.QtyOrdered, D.%2 FROM %3 O LEFT JOIN %4 D ON D.OrderID = O.OrderID AND D.Seq ="
                       " :seq WHERE O.OrderID = :o")
            .arg(kind_.orderNumber, kind_.orderLineQuantity, kind_.order, kind_.orderLines)
            .toStdString());
    read.bind(":o", orderId).bind(":seq", seq);
    const bool found = read.step();
    const QString number = found ? read.getText(0) : QString();
    // When the order itself is gone, the number in the message is empty.
    if (!found || read.isNull(1))
        throw ui::InputError(prefix + QStringLiteral("Baris %1 dari order '%2' tidak ditemukan.").arg(seq).arg(number));
    const double open = openQuantity(read.getDouble(1), read.isNull(2) ? 0.0 : read.getDouble(2));
    throw ui::InputError(prefix + QStringLiteral("Jumlah %1 pada baris %2 melebihi sisa order '%3' (sisa %4).")
                                      .arg(quantityText(quantity))
                                      .arg(seq)
                                      .arg(number, quantityText(open)));
}

// Deleted orders are not found. The party table is joined only to name the other party in the
// refusal, and partyId 0 skips the party check.
LinkableOrder OrderLink::linkable(int64_t orderId, int64_t partyId)
{
    auto header = db_.prepare(QStringLiteral("SELECT O.%1, COALESCE(O.%2, 0), O.%3, COALESCE(O.OrderStatus, 0), P.%4\n"
                                             "FROM %5 O LEFT JOIN %6 P ON P.%2 = O.%2\n"
                                             "WHERE O.OrderID = :OrderID AND O.DeletedAt IS NULL")
                                  .arg(kind_.orderNumber, kind_.party, kind_.place, kind_.partyName, kind_.order,
                                       kind_.partyTable)
                                  .toStdString());
    header.bind(":OrderID", orderId);
    if (!header.step()) throw ui::InputError(QStringLiteral("Order %1 tidak ditemukan.").arg(kind_.orderWord));
    LinkableOrder order{orderId, header.getText(0), header.getInt64(1), header.getValue(2)};
    const QString name = QStringLiteral("Order '") + order.number + QStringLiteral("'");
    if (partyId > 0 && order.partyId != partyId)
        throw ui::InputError(name + QStringLiteral(" adalah order %1 lain (%2).").arg(kind_.partyWord, header.getText(4)));
    if (header.getInt(3) != OnOrder)
        throw ui::InputError(name + QStringLiteral(" tidak berstatus On Order (sudah komplit, dibatalkan atau masih %1)"
                                                   " dan tidak bisa %2.")
                                        .arg(kind_.draftWord, kind_.fulfilWord));
    return order;
}

// Must run before written on the same object, since written reads posted_ and previousOrderId_. A
// posted document releases nothing and records order 0, so written claims nothing for it either.
void OrderLinkSave::writing(db::Database& db, int64_t documentId, bool posted)
{
    posted_ = posted;
    previousOrderId_ = posted ? 0 : OrderLink(db, kind_).release(documentId);
}

void OrderLinkSave::written(db::Database& db, int64_t documentId)
{
    if (!posted_) OrderLink(db, kind_).claim(documentId, previousOrderId_);
}

// Moves through the rows by index and edits only lines that still carry an order.
void unlinkLines(db::Dataset& lines)
{
    const QString orderId = QStringLiteral("OrderID");
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.moveTo(row);
        if (lines.isNull(orderId)) continue;
        lines.edit();
        lines.setValue(orderId, QVariant());
        lines.post();
    }
}

// Asks only when there are lines to lose; a null or empty dataset returns true without a question.
bool mayReplaceLines(const db::Dataset* lines, const QString& documentWord, QWidget* parent)
{
    return !lines || lines->isEmpty() ||
           ui::askYesNo(QStringLiteral("Rincian %1 akan diganti dengan sisa order yang dipilih. Lanjutkan?")
                            .arg(documentWord),
                        parent);
}

// Removes rows from the front until none are left, lets fill append, then returns one past the
// highest Seq: Seqs 3, 7 and 5 give 8, and no rows give 1.
int replaceLines(db::Dataset& lines, const std::function<void()>& fill)
{
    lines.checkBrowseMode();
    while (!lines.isEmpty()) {
        lines.first();
        lines.remove();
    }
    fill();
    int next = 1;
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.moveTo(row);
        next = std::max(next, int(lines.asInt(QStringLiteral("Seq"))) + 1);
    }
    // Leaves the cursor on the first line when there is one.
    if (!lines.isEmpty()) lines.first();
    return next;
}

}  // namespace core
