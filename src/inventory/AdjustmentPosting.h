#pragma once
// Posting stock adjustments and transfers: each counted unposted document is claimed through
// the shared document posting (so a document changed, deleted or posted meanwhile is skipped,
// and an editor still holding it cannot save over it), then its stock moves through the stock
// ledger: the history of all its lines first, then the balances line by line. A transfer
// (`FromWarehouseID` above 0) also takes the quantities out of its source warehouse and writes
// that warehouse's history, so both warehouses' history agree with their balances. Every line
// keeps its unit cost in the history (empty on adjustment lines, set on opening stock). An
// opening stock line that brings stock in at a unit cost rolls the item's average cost as a
// receipt of goods does (inventory::ItemCostRoll), weighted with what is on hand before it, so
// the stock value reports and production price that stock. No journal voucher is written.
//
// TfrmInvAdjustmentsPost is the dialog ("Posting Penyesuaian Persediaan") over it; with the
// opening stock scope it is the opening stock's posting dialog ("Posting Saldo Awal
// Persediaan", instance "frmInvAdjustmentsBalancePost"), which waits for the opening stock
// editor instead.

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"
#include "inventory/StockLedger.h"

namespace inventory {

enum class AdjustmentScope {
    All,           // every unposted adjustment, transfer, opening stock and count variance
    OpeningStock,  // the opening stock documents only
};

// The fixed condition the scope adds to the unposted documents.
QString adjustmentScopeCondition(AdjustmentScope scope);

class AdjustmentPosting : public core::PostingKind {
public:
    explicit AdjustmentPosting(db::Database& db, AdjustmentScope scope = AdjustmentScope::All);

    // Claims and moves the stock of every counted document in one transaction, set-based (one
    // claim, one staging of all lines, the stock ledger's set form); throws
    // core::DocumentPostingFailed after rolling everything back. A document whose quantities or
    // the balances it leaves would go beyond ±10^14 (or not be finite) stays unposted and is
    // reported in `refused`.
    core::DocumentPosting::Result post(const std::vector<core::CountedDocument>& counted,
                                       const std::function<void()>& step = {});

    // The stock work for one claimed document, inside the caller's transaction, line by line:
    // the form for a single document. Throws core::DocumentRefused, having written nothing,
    // when its quantities or balances would not fit. The ledger lives for one run only: its
    // prepared statements must not outlast the connection.
    static void moveStock(db::Database& db, StockLedger& stock, const QVariant& adjustmentId);
};

}  // namespace inventory

class TfrmInvAdjustmentsPost : public core::DocumentPostingDialog {
    Q_OBJECT
public:
    explicit TfrmInvAdjustmentsPost(db::Database& db,
                                    inventory::AdjustmentScope scope = inventory::AdjustmentScope::All,
                                    QWidget* parent = nullptr);

protected:
    ui::PostingOutcome post(const std::function<void()>& step) override;
    void postDocument(const core::CountedDocument& document) override;

private:
    inventory::AdjustmentScope scope_;
};
