#include "inventory/AdjustmentPosting.h"

#include <map>
#include <unordered_set>

#include "inventory/AverageCost.h"
#include "platform/db/StagedRows.h"
#include "platform/db/StoredRound.h"

namespace inventory {

QString adjustmentScopeCondition(AdjustmentScope scope)
{
    return scope == AdjustmentScope::OpeningStock ? QStringLiteral("IsBalance = 1") : QString();
}

AdjustmentPosting::AdjustmentPosting(db::Database& db, AdjustmentScope scope)
    : PostingKind(db, "IAdjust", "AdjustmentID", adjustmentScopeCondition(scope))
{}

namespace {

QString refusalReason() { return StockLedger::outOfRangeReason(QStringLiteral("Penyesuaian")); }
QString refusalReason(const QString& why)
{
    return QStringLiteral("Penyesuaian berikut tidak diposting karena ") + why + QStringLiteral(": ");
}

// The stock lines of the claimed documents, as the per-document form writes and moves them
// (see StockStaged): the history of every line into the document's warehouse (pass 0), then,
// for a transfer, out of its source (pass 1, quantities negated).
const char* const StageAdjustments =
    "INSERT INTO temp.StockStaged (Doc, Pass, LineNo, LineTie, ItemID, WarehouseID, GLYear, GLPeriod, TransType, "
    "TransDate, Quantity, UnitCost, TransDescription, LinkID, Change)\n"
    "SELECT c.Pos, p.Pass, IFNULL(d.Seq, 0), d.rowid, d.ItemID, IIF(p.Pass = 0, IFNULL(a.WarehouseID, 0), "
    "a.FromWarehouseID), IFNULL(a.GLYear, 0), IFNULL(a.GLPeriod, 0), 1, a.AdjDate, d.Quantity * p.Sign, d.UnitCost, "
    "a.AdjDescription, d.AdjustmentID, d.Quantity * p.Sign\n"
    "FROM temp.AdjustmentCounted c\n"
    "JOIN main.IAdjust a ON a.AdjustmentID = c.AdjustmentID\n"
    "JOIN (SELECT 0 AS Pass, 1 AS Sign UNION ALL SELECT 1, -1) p ON p.Pass = 0 OR COALESCE(a.FromWarehouseID, 0) > 0\n"
    "JOIN main.IAdjDet d ON d.AdjustmentID = a.AdjustmentID\n"
    "WHERE c.Claimed = 1";

// An opening stock line brings its quantity in at its unit cost, as a receipt of goods does:
// the item's average cost rolls with it, weighted with the stock on hand before the line.
// Lines without a unit cost, and quantities going out, leave the cost alone.
bool rollsCost(bool openingStock, const std::optional<double>& quantity, const std::optional<db::Money>& unitCost)
{
    return openingStock && unitCost && quantity && *quantity > 0;
}

// The staged lines of a run in the order its balances move, kept to roll the opening stock
// costs once the refused documents are known.
struct StagedLine {
    int64_t doc = 0;
    int itemId = 0;
    int warehouseId = 0;
    std::optional<double> change;
    std::optional<db::Money> unitCost;
    bool openingStock = false;  // and the line's own warehouse, not a transfer's source
};

}  // namespace

// The set form of the run: one claim of every counted document, one staging insert of their
// lines, then the stock ledger's set-based writes. The result (posted, skipped, refused, the
// documents' flags and UpdateNo, the history with its identifiers and the balances) is the
// per-document form's to the last bit.
core::DocumentPosting::Result AdjustmentPosting::post(const std::vector<core::CountedDocument>& counted,
                                                      const std::function<void()>& step)
{
    core::DocumentPosting::Result result;
    db::CheckpointAfterRun checkpoint(db_);
    try {
        db::Transaction tx(db_);
        db_.exec(
            "CREATE TEMP TABLE IF NOT EXISTS AdjustmentCounted (Pos INTEGER PRIMARY KEY, AdjustmentID INTEGER, "
            "UpdateNo INTEGER, Claimed INTEGER NOT NULL DEFAULT 0)");
        db_.exec("DELETE FROM temp.AdjustmentCounted");
        auto guardOf = [](const core::CountedDocument& d) {
            return d.guard.empty() ? QVariant() : d.guard.front().second;
        };
        {
            // The counted documents in one statement, as the claims and marks below.
            db::StagedRows rows(3);
            for (size_t i = 0; i < counted.size(); ++i)
                rows.add(static_cast<int64_t>(i)).add(counted[i].key).add(guardOf(counted[i]));
            rows.writeWith(db_,
                           "INSERT INTO temp.AdjustmentCounted (Pos, AdjustmentID, UpdateNo)\n"
                           "SELECT c0, c1, c2 FROM staged_rows(:rows) ORDER BY rowid");
        }
        // The guarded claim of them all; a document counted twice is claimed once, by its first place.
        std::unordered_set<int64_t> claimed;
        {
            db::Statement claim(db_,
                                "UPDATE main.IAdjust SET Posted = 1, UpdateNo = COALESCE(IAdjust.UpdateNo, 0) + 1\n"
                                "FROM temp.AdjustmentCounted c\n"
                                // By their keys, never through the index on Posted.
                                "WHERE IAdjust.AdjustmentID = c.AdjustmentID AND +IAdjust.Posted = 0 AND "
                                "IAdjust.DeletedAt IS NULL AND IAdjust.UpdateNo IS c.UpdateNo\n"
                                "RETURNING IAdjust.AdjustmentID");
            while (claim.step()) claimed.insert(claim.getInt64(0));
        }
        {
            db::StagedRows marked(1);
            for (size_t i = 0; i < counted.size(); ++i) {
                if (claimed.erase(counted[i].key.toLongLong())) {
                    marked.add(static_cast<int64_t>(i));
                } else {
                    ++result.skipped;
                    if (step) step();
                }
            }
            marked.writeWith(db_,
                             "UPDATE temp.AdjustmentCounted SET Claimed = 1\n"
                             "WHERE Pos IN (SELECT c0 FROM staged_rows(:rows))");
        }
        StockLedger stock(db_);
        stock.stageBegin();
        db_.exec(StageAdjustments);
        // Judged before anything is written: no period, warehouse or item to post to.
        const std::vector<std::pair<int64_t, QString>> unfit = stock.refuseStaged();
        std::vector<StagedLine> staged;
        // The balances before the run of the items whose cost rolls, per warehouse.
        std::map<int, std::map<int, double>> onHand;
        {
            db::Statement read(db_,
                               "SELECT s.Doc, s.ItemID, IFNULL(s.WarehouseID, 0), s.Change, s.UnitCost,"
                               " COALESCE(a.IsBalance, 0) = 1 AND s.Pass = 0\n"
                               "FROM temp.StockStaged s\n"
                               "JOIN main.IAdjust a ON a.AdjustmentID = s.LinkID\n"
                               "ORDER BY s.Doc, s.LineNo, s.LineTie, s.Pass");
            db::Statement balances(db_,
                                   "SELECT IFNULL(WarehouseID, 0), IFNULL(QtyOnHand, 0) FROM main.IBalance\n"
                                   "WHERE ItemID = :ItemID");
            while (read.step()) {
                StagedLine l;
                l.doc = read.getInt64(0);
                l.itemId = read.getInt(1);
                l.warehouseId = read.getInt(2);
                if (!read.isNull(3)) l.change = read.getDouble(3);
                if (!read.isNull(4)) l.unitCost = read.getMoney(4);
                l.openingStock = read.getInt(5) != 0;
                staged.push_back(l);
                if (rollsCost(l.openingStock, l.change, l.unitCost) && !onHand.count(l.itemId)) {
                    std::map<int, double>& item = onHand[l.itemId];
                    balances.bind(":ItemID", l.itemId);
                    while (balances.step()) item[balances.getInt(0)] = balances.getDouble(1);
                    balances.reset();
                }
            }
        }
        // A claimed document without lines moves nothing but counts as posted.
        db::Statement claimedCount(db_, "SELECT COUNT(*) FROM temp.AdjustmentCounted WHERE Claimed = 1");
        claimedCount.step();
        const int claimedDocuments = claimedCount.getInt(0);
        claimedCount.reset();
        int judged = int(unfit.size());
        for (size_t i = 0; step && i < unfit.size(); ++i) step();
        const std::vector<int64_t> refused = stock.postStaged(StockLink::Adjustment, [&] {
            ++judged;
            if (step) step();
        });
        if (step)
            for (int i = judged; i < claimedDocuments; ++i) step();
        if (!onHand.empty()) {
            // In the order the balances moved, each line seeing what the lines before it brought.
            // The balances move as the stock ledger moves them, each rounded to six decimals.
            const std::unordered_set<int64_t> refusedDocs(refused.begin(), refused.end());
            ItemCostRoll roll(db_, stock);
            db::StoredRound round(db_);
            for (const StagedLine& l : staged) {
                const auto item = onHand.find(l.itemId);
                if (refusedDocs.count(l.doc) || item == onHand.end()) continue;
                if (rollsCost(l.openingStock, l.change, l.unitCost)) {
                    double before = 0;
                    for (const auto& [warehouse, qty] : item->second) before += qty;
                    roll.average(l.itemId, before, *l.change, *l.unitCost);
                }
                double& balance = item->second[l.warehouseId];
                balance = round(balance + l.change.value_or(0.0));
            }
        }
        if (!refused.empty() || !unfit.empty()) {
            db::Statement giveBack(db_,
                                   "UPDATE main.IAdjust SET Posted = 0, UpdateNo = :UpdateNo "
                                   "WHERE AdjustmentID = :AdjustmentID");
            const auto give = [&](int64_t pos, const QString& reason) {
                const core::CountedDocument& d = counted[size_t(pos)];
                giveBack.bind(":UpdateNo", guardOf(d)).bind(":AdjustmentID", d.key).exec();
                result.refused.push_back({d.key, d.key.toString(), reason});
            };
            for (const auto& [pos, why] : unfit) give(pos, refusalReason(why));
            for (int64_t pos : refused) give(pos, refusalReason());
        }
        result.posted = claimedDocuments - int(refused.size() + unfit.size());
        db_.exec("DELETE FROM temp.AdjustmentCounted");
        tx.commit();
    } catch (const std::exception& e) {
        throw core::DocumentPostingFailed(e.what(), result.skipped);
    }
    return result;
}

void AdjustmentPosting::moveStock(db::Database& db, StockLedger& stock, const QVariant& adjustmentId)
{
    db::Statement header = db.prepare(
        "SELECT WarehouseID, COALESCE(FromWarehouseID,0), GLYear, GLPeriod, AdjDate, AdjDescription,"
        " COALESCE(IsBalance,0)\n"
        "FROM IAdjust WHERE AdjustmentID = :AdjustmentID");
    header.bind(":AdjustmentID", adjustmentId);
    if (!header.step()) return;
    const int warehouse = header.getInt(0);
    const int source = header.getInt(1);
    const int year = header.getInt(2), period = header.getInt(3);
    const QVariant date = header.getValue(4), description = header.getValue(5);
    const bool openingStock = header.getInt(6) != 0;
    header.reset();

    const int64_t id = adjustmentId.toLongLong();
    {
        // Nothing is written for a document whose quantities or balances would not fit.
        std::vector<StockChange> changes;
        db::Statement lines = db.prepare(
            "SELECT ItemID, Quantity FROM IAdjDet WHERE AdjustmentID = :AdjustmentID\n"
            "ORDER BY IFNULL(Seq,0)");
        lines.bind(":AdjustmentID", adjustmentId);
        while (lines.step()) {
            const Quantity q = lines.isNull(1) ? Quantity() : Quantity(lines.getDouble(1));
            changes.push_back({lines.getInt(0), warehouse, q});
            if (source > 0) changes.push_back({lines.getInt(0), source, q ? Quantity(-*q) : q});
        }
        if (const auto why = stock.refusal(period, changes))
            throw core::DocumentRefused(QString::number(id), refusalReason(*why));
        if (!stock.changesFit(changes)) throw core::DocumentRefused(QString::number(id), refusalReason());
    }
    stock.addAdjustmentHistory(id, warehouse, year, period, date, description);
    if (source > 0) stock.addAdjustmentHistory(id, source, year, period, date, description, -1);

    ItemCostRoll roll(db, stock);
    db::Statement lines = db.prepare(
        "SELECT ItemID, Quantity, UnitCost FROM IAdjDet WHERE AdjustmentID = :AdjustmentID\n"
        "ORDER BY IFNULL(Seq,0)");
    lines.bind(":AdjustmentID", adjustmentId);
    while (lines.step()) {
        const int item = lines.getInt(0);
        const Quantity q = lines.isNull(1) ? Quantity() : Quantity(lines.getDouble(1));
        const std::optional<db::Money> unitCost =
            lines.isNull(2) ? std::nullopt : std::optional<db::Money>(lines.getMoney(2));
        // Before the quantity reaches the balances.
        if (rollsCost(openingStock, q, unitCost)) roll.average(item, *q, *unitCost);
        stock.changeOnHand(item, warehouse, q);
        if (source > 0) stock.changeOnHand(item, source, q ? Quantity(-*q) : q);
    }
}

}  // namespace inventory

TfrmInvAdjustmentsPost::TfrmInvAdjustmentsPost(db::Database& db, inventory::AdjustmentScope scope, QWidget* parent)
    : core::DocumentPostingDialog(db, "IAdjust", "AdjustmentID", inventory::adjustmentScopeCondition(scope), {},
                                  parent),
      scope_(scope)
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

// The dialog posts through the set form; postDocument() is the per-document form's work.
ui::PostingOutcome TfrmInvAdjustmentsPost::post(const std::function<void()>& step)
{
    return runOwnPosting(
        [&] { return outcomeOf(inventory::AdjustmentPosting(database(), scope_).post(counted(), step)); });
}

void TfrmInvAdjustmentsPost::postDocument(const core::CountedDocument& document)
{
    inventory::StockLedger stock(database());
    inventory::AdjustmentPosting::moveStock(database(), stock, document.key);
}
