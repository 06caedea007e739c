#pragma once
// Posting the receipts of goods into stock. In one transaction, taken by date and then by
// identifier (the average cost depends on that order), each counted receipt is claimed through
// the shared document posting (a receipt another user changed, deleted or posted meanwhile is
// skipped) and then, line by line in `Seq` order:
//   - its price in the home currency: the line's price per vendor unit at the rate of the
//     vendor's currency (a rate of 0 or 1, or no vendor, converts nothing);
//   - the vendor's price written back into the line's own vendor item (of the receipt's
//     vendor) when it differs, dated with the receipt;
//   - the quantity in stock units (times the vendor item's `QtyPerVItem`, in cents unless that
//     is 1) and the cost of one stock unit;
//   - the stock history row (type 3, "Receipt: " and the number, "   PO: " and the order's
//     number when it has one) and the balance of the receipt's warehouse, through the stock
//     ledger;
//   - the item's weighted average cost rolled through inventory::rollAverageCost, from the
//     quantity on hand over all warehouses before the line.
// A receipt of an order that is on order completes it once every line's order line is
// complete. No journal voucher and no payables entry are written: the payables invoice is
// built from the posted receipt later.
//
// A receipt with a line whose vendor item no longer exists (or names no stock item) is left
// unposted, as it was counted, and named in the run's message: its stock would be lost. A
// vendor item removed while the run starts stops the run, naming the receipt.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace purchasing {

class ReceiptPosting : public core::PostingKind {
public:
    explicit ReceiptPosting(db::Database& db);

    // The posting order.
    static QString order() { return QStringLiteral("ReceiptDate, ReceiptID"); }
    // "Satu atau lebih transaksi penerimaan tidak dapat diposting …"
    static QString skipMessage();

    // The skip message, then the refusals; empty when neither.
    using Result = core::PostingResult<&skipMessage>;
    // Claims and posts the counted receipts in one transaction; `step` once per receipt.
    // Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});
};

}  // namespace purchasing
