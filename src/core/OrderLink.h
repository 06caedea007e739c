#pragma once
// The tie between an order and the documents that fulfil it (a receipt of goods and its
// purchase order, a shipment and its sales order), without widgets.
//
// A document names its order in its header's `OrderID`, and each of its lines taken from the
// order carries the same `OrderID` and the order line's `Seq`. While the document is live, it
// holds what its lines take: the order counts it once (`NumberOfReceipts`,
// `NumberOfShipments`) and each order line's fulfilled quantity (`QtyReceived`, `QtyShipped`)
// holds the document's line quantity. A save gives back what the stored document held and then
// takes what it holds now, all inside the save's transaction; a delete gives back only. The
// take is a guarded update: an order line never takes more than is still open on it, so two
// users working against one order at once never take the same open quantity twice (the second
// save is refused, naming the line and what is left). Each change of the count raises the
// order's `UpdateNo`, so an order editor opened before cannot save over it.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

class QWidget;

namespace db {
class Database;
class Dataset;
}  // namespace db

namespace core {

struct OrderLinkKind {
    QString document;           // "IReceipt"
    QString documentKey;        // "ReceiptID"
    QString documentLines;      // "IRecDet"
    QString lineQuantity;       // "QtyReceived"
    QString party;              // "VendorID": the document's and the order's
    QString order;              // "POrder"
    QString orderNumber;        // "PurchaseOrderNo"
    QString count;              // "NumberOfReceipts"
    QString orderLines;         // "POrdDet"
    QString orderLineQuantity;  // "QtyReceived"
    QString documentWord;       // "penerimaan": named in the refusals
    QString partyWord;          // "supplier"
    QString partyTable;         // "Vendor"
    QString partyName;          // "VendorName"
    QString place;              // "WarehouseID": where the order's goods go
    QString orderWord;          // "pembelian"
    QString draftWord;          // "work sheet": the status before an order is placed
    QString fulfilWord;         // "diterima"
};

// An order a document may name.
struct LinkableOrder {
    int64_t orderId = 0;
    QString number;
    int64_t partyId = 0;
    QVariant place;
};

const OrderLinkKind& receiptOrderLink();
const OrderLinkKind& shipmentOrderLink();

// The open quantity of an order line: ordered less fulfilled, nothing below 0.
double openQuantity(double ordered, double fulfilled);

class OrderLink {
public:
    OrderLink(db::Database& db, const OrderLinkKind& kind);

    // Inside a transaction: what the stored live document holds of its order is given back;
    // the order it named (0: none, or the document is gone or deleted).
    int64_t release(int64_t documentId);
    // Inside a transaction, once the document is written: its order counts it and its order
    // lines take its lines' quantities. The order must be the document's party's and on order
    // (status 2), or be `previousOrderId` (the one the stored document named: it may have
    // completed meanwhile). Throws ui::InputError with the reason, the caller rolls back.
    void claim(int64_t documentId, int64_t previousOrderId);
    // The order `orderId` for a document of `partyId` (0: none chosen yet). Refused with
    // ui::InputError when it does not exist, is another party's or is not on order.
    LinkableOrder linkable(int64_t orderId, int64_t partyId);

    // An order's goods move when its documents post (a shipment invoiced, a receipt posted).
    // Inside the posting's transaction: each order line the posted documents hold in full is
    // marked `Completed`.
    void markFulfilledLines(int64_t orderId);
    // Inside the transaction that unposts a document of the order (a shipment given back by
    // its deleted invoice): its goods have not moved after all, so a completed order is on
    // order again and a line the posted documents no longer hold in full is not completed.
    void reopen(int64_t orderId);

private:
    [[noreturn]] void refuseOrder(int64_t orderId, const QVariant& party);
    [[noreturn]] void refuseLine(int64_t orderId, int seq, double quantity);

    db::Database& db_;
    const OrderLinkKind& kind_;
};

// What a document editor does around its save: in the save's transaction, before the document
// is written, what the stored document held goes back (nothing for a posted one); once it is
// written, it takes what it holds now.
class OrderLinkSave {
public:
    explicit OrderLinkSave(const OrderLinkKind& kind) : kind_(kind) {}
    void writing(db::Database& db, int64_t documentId, bool posted);
    void written(db::Database& db, int64_t documentId);
    // The order the stored document named (0: none).
    int64_t previousOrderId() const { return previousOrderId_; }

private:
    const OrderLinkKind& kind_;
    int64_t previousOrderId_ = 0;
    bool posted_ = false;
};

// The lines of a document in its editor when its order changes: every line's `OrderID`
// emptied when the order is taken off; all lines replaced by what `fill` appends when an
// order is taken (after the user agreed to lose lines already there: false when not). The
// next line number follows the highest `Seq` appended.
void unlinkLines(db::Dataset& lines);
bool mayReplaceLines(const db::Dataset* lines, const QString& documentWord, QWidget* parent);
int replaceLines(db::Dataset& lines, const std::function<void()>& fill);

}  // namespace core
