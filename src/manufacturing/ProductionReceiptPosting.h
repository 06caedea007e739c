#pragma once
// Posting the production receipts. In one transaction, taken by date and then by identifier
// (the product's average cost depends on that order), each counted live receipt is claimed
// through the shared document posting (one another user changed, deleted or posted meanwhile
// is skipped) and then:
//   - every formula line, then every material line, leaves stock in its own warehouse with a
//     usage history row (type 5) and is credited at its `UnitPrice` to the material's
//     inventory account;
//   - every resource line is credited at its hours times the resource's standard cost per hour
//     (to ten-thousandths) to the resource's account, else the company's resource account
//     (`DfltResourceGLAccntID`);
//   - the product's unit cost is that total over `QtyMixing` (to ten-thousandths); it gets a
//     production history row (type 4), its cost rolled (the weighted average for costing
//     method 1, else the standard cost) before `QtyMixing` enters the receipt's warehouse,
//     and the total debited to its inventory account;
//   - one unposted voucher "MF"/"Inv" of today, "Mfg Receipt " and the number, carrying the
//     receipt in `AdjustmentID`, holds those lines and sums to 0;
//   - an order still on order (2) is completed (3).
//
// A receipt that cannot be posted as it stands is left unposted and named in the run's one
// message: no quantity produced, a material or product without an inventory account (of its
// own or the company's), a resource line whose resource is gone or that has no account (of its
// own or the company's), or a voucher the ledger would refuse.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace manufacturing {

class ProductionReceiptPosting : public core::PostingKind {
public:
    explicit ProductionReceiptPosting(db::Database& db);

    static QString order() { return QStringLiteral("ReceiptDate, ReceiptID"); }
    // "Satu atau lebih transaksi penerimaan tidak dapat diposting …"
    static QString skipMessage();

    // The skip message, then the refusals; empty when neither.
    using Result = core::PostingResult<&skipMessage>;
    // Claims and posts the counted receipts in one transaction; `step` once per receipt.
    // Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});

    // A chunk's formula and material lines, read from the staged keys (`:documents`).
    static const char* materialsSql();
};

}  // namespace manufacturing
