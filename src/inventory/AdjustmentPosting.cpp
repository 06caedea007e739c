#include "inventory/AdjustmentPosting.h"

namespace inventory {

QString adjustmentScopeCondition(AdjustmentScope scope)
{
    return scope == AdjustmentScope::OpeningStock ? QStringLiteral("IsBalance = 1") : QString();
}

AdjustmentPosting::AdjustmentPosting(db::Database& db, AdjustmentScope scope)
    : db_(db), posting_(db, "IAdjust", "AdjustmentID", adjustmentScopeCondition(scope))
{
}

core::DocumentPosting::Result AdjustmentPosting::post(const std::vector<core::CountedDocument>& counted,
                                                      const std::function<void()>& step)
{
    StockLedger stock(db_);
    return posting_.post(counted, [&](const core::CountedDocument& d) { moveStock(db_, stock, d.key); }, step);
}

void AdjustmentPosting::moveStock(db::Database& db, StockLedger& stock, const QVariant& adjustmentId)
{
    db::Statement header = db.prepare(
        "SELECT WarehouseID, COALESCE(FromWarehouseID,0), GLYear, GLPeriod, AdjDate, AdjDescription\n"
        "FROM IAdjust WHERE AdjustmentID = :AdjustmentID");
    header.bind(":AdjustmentID", adjustmentId);
    if (!header.step()) return;
    const int warehouse = header.getInt(0);
    const int source = header.getInt(1);
    const int year = header.getInt(2), period = header.getInt(3);
    const QVariant date = header.getValue(4), description = header.getValue(5);
    header.reset();

    const int64_t id = adjustmentId.toLongLong();
    stock.addAdjustmentHistory(id, warehouse, year, period, date, description);
    if (source > 0) stock.addAdjustmentHistory(id, source, year, period, date, description, -1);

    db::Statement lines = db.prepare("SELECT ItemID, Quantity FROM IAdjDet WHERE AdjustmentID = :AdjustmentID\n"
                                      "ORDER BY IFNULL(Seq,0)");
    lines.bind(":AdjustmentID", adjustmentId);
    while (lines.step()) {
        const int item = lines.getInt(0);
        const Quantity q = lines.isNull(1) ? Quantity() : Quantity(lines.getDouble(1));
        stock.changeOnHand(item, warehouse, q);
        if (source > 0) stock.changeOnHand(item, source, q ? Quantity(-*q) : q);
    }
}

}  // namespace inventory

TfrmInvAdjustmentsPost::TfrmInvAdjustmentsPost(db::Database& db, inventory::AdjustmentScope scope, QWidget* parent)
    : core::DocumentPostingDialog(db, "IAdjust", "AdjustmentID", inventory::adjustmentScopeCondition(scope), {},
                                  parent)
{
    // With the opening stock scope it is the opening stock's own posting dialog.
    const bool opening = scope == inventory::AdjustmentScope::OpeningStock;
    setObjectName(opening ? "frmInvAdjustmentsBalancePost" : "frmInvAdjustmentsPost");
    setWindowTitle(opening ? "Posting Saldo Awal Persediaan" : "Posting Penyesuaian Persediaan");
    countText = opening ? " saldo awal yang akan diposting" : " penyesuaian yang akan diposting";
    entryWindowName = opening ? "frmInvAdjustmentBalance" : "frmInvAdjustment";
    skipMessage = "One or more adjustments were not posted because they were changed or deleted since last retrieved.";
    recount();
}

ui::PostingOutcome TfrmInvAdjustmentsPost::post(const std::function<void()>& step)
{
    inventory::StockLedger stock(database());
    stock_ = &stock;
    struct Release {
        inventory::StockLedger*& p;
        ~Release() { p = nullptr; }
    } release{stock_};
    return core::DocumentPostingDialog::post(step);
}

void TfrmInvAdjustmentsPost::postDocument(const core::CountedDocument& document)
{
    inventory::AdjustmentPosting::moveStock(database(), *stock_, document.key);
}
