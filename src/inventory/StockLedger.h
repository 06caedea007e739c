#pragma once
// The one writer of stock: every posting that moves stock (adjustments, opening stock, receipts
// of goods, production, returns, invoices, shipments) changes `IBalance` and appends `IHist`
// through this class, inside its own posting transaction, after it has marked its document
// posted. Nothing recomputes balances from history, so the two agree only because every writer
// goes through here.
//
// What each writer puts into the tables:
//
// | writer                      | type            | Quantity stored        | UnitCost          | link         | balance change                       |
// |-----------------------------|-----------------|------------------------|-------------------|--------------|--------------------------------------|
// | stock adjustment posting    | Adjustment (1)  | the line's, signed     | the line's        | AdjustmentID | on hand + q; transfer: source − q    |
// | opening stock posting       | Adjustment (1)  | the line's, signed     | the line's        | AdjustmentID | on hand + q                          |
// | receipt of goods posting    | Receipt (3)     | stock units, positive  | domestic unit cost| ReceiptID    | on hand + q                          |
// | production receipt, product | Production (4)  | produced, positive     | production's cost | ReceiptID    | on hand + q                          |
// | production receipt, material| Usage (5)       | used, positive         | material's cost   | ReceiptID    | on hand − q (material's warehouse)   |
// | purchase return posting     | Return (6)      | returned, positive     | domestic unit cost| POReturnID   | on hand − q                          |
// | sales return posting        | Return (6)      | returned, positive     | line's unit price | SOReturnID   | on hand + q                          |
// | receivables invoice posting | Sale (2)        | invoiced, positive     | line's unit cost  | ARInvoiceID  | takeOffInvoiced(q, shipped q)        |
// | shipment posting            | no history row  |                        |                   |              | shipped + q                          |
// | cash sale of a shipment     | Sale (2)        | shipped, positive      | item's unit cost  | ShipmentID   | on hand − q                          |
//
// Types 2 and 5 are stored positive and mean a decrease; type 6 is positive and means a
// decrease with `POReturnID`, an increase with `SOReturnID`. A missing balance row is inserted
// holding exactly the change (a decrease inserts minus the quantity); taking more than is on
// hand is not refused. Every balance is rounded to six decimals after each change, and an
// empty quantity counts as 0 there (it never turns a balance empty).

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/StagedRows.h"

namespace inventory {

enum class StockMove : int {
    Adjustment = 1,   // adjustments, transfers, opening stock, count variances; signed
    Sale = 2,
    Receipt = 3,
    Production = 4,
    Usage = 5,
    Return = 6,
};

// The document a history row comes from: each kind has its own column.
enum class StockLink { Receipt, Adjustment, ARInvoice, POReturn, SOReturn, Shipment };

// A quantity as the schema stores it: empty is allowed and counts as 0 in every balance.
using Quantity = std::optional<double>;

struct StockHistoryRow {
    int itemId = 0;
    int warehouseId = 0;
    int glYear = 0;
    int glPeriod = 0;
    StockMove type = StockMove::Adjustment;
    QDate date;
    Quantity quantity;
    std::optional<db::Money> unitCost;
    QString description;
    StockLink link = StockLink::Adjustment;
    int64_t linkId = 0;
};

// What the history rows of one document's lines share.
struct StockDocument {
    int glYear = 0;
    int glPeriod = 0;
    StockMove type = StockMove::Adjustment;
    QDate date;
    QString description;
    StockLink link = StockLink::Adjustment;
    int64_t linkId = 0;
};

// One move of an on-hand balance: what a document would change, in the order it changes it.
struct StockChange {
    int itemId = 0;
    int warehouseId = 0;
    Quantity change;
};

// The set form: a run stages every line it moves into `temp.StockStaged` (created and emptied
// by stageBegin()), one row per history row:
//
//   Doc        the document's place in the run (what the run's result names)
//   Pass, LineNo, LineTie   the row's place within its document: the history is written in the
//              order (Doc, Pass, LineNo, LineTie), the balances move in the order (Doc, LineNo,
//              LineTie, Pass), as a document posted line by line writes and moves them (an
//              adjustment: the history of all its lines, then of its source's; the balances line
//              by line, each destination before its source)
//   ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost,
//   TransDescription, LinkID   the history row (LinkID goes into the run's link column)
//   Change     the signed change of the on-hand balance (empty counts as 0)
//
// postStaged() then writes all of it at once: one insert of the history, one update and one
// insert of the balances, with the same rounding after each change as the per-line form, so
// the results are the same to the last bit.
inline constexpr const char* StockStaged = "temp.StockStaged";

// Made for one posting run: it prepares its statements once and must not outlast the
// connection.
class StockLedger {
public:
    explicit StockLedger(db::Database& db);

    // Quantity on hand of the item in the warehouse changed by the signed `change`.
    void changeOnHand(int itemId, int warehouseId, Quantity change);
    // For a run in which nothing but this ledger reads or writes the balances (receipts of
    // goods): from here on changeOnHand() and changeShipped() keep each balance in memory,
    // rounded after each change as the per-line update rounds it, itemQtyOnHand() adds them up
    // as the run left them, and writeHistory() writes them with one statement for the rows there
    // were and one for the new rows, in the order the per-line form would have inserted them.
    // Any other balance write or judgement first writes what is held.
    void holdOnHand();
    // Quantity shipped but not yet invoiced changed by the signed `change` (a new row holds 0
    // on hand).
    void changeShipped(int itemId, int warehouseId, Quantity change);
    // The invoice takes its quantity off on hand and, when made from a shipment, the shipped
    // quantity off the shipped one, in one statement.
    void takeOffInvoiced(int itemId, int warehouseId, Quantity invoiced, Quantity shipped);

    // History rows are kept in memory and written by one statement per chunk of rows, in the
    // order they were added (a statement stepped per row costs several times the rows' own
    // insert): a run calls writeHistory() before it commits. Nothing of a run reads IHist.
    void addHistory(const StockHistoryRow& row);
    // The history row of one line of `document`: its item, warehouse, quantity as the history
    // keeps it, and unit cost.
    void addHistory(const StockDocument& document, int itemId, int warehouseId, Quantity quantity,
                    std::optional<db::Money> unitCost);
    // Writes the history rows added so far, and the balances held since holdOnHand(); every run
    // that adds history calls it before it commits (nothing is written when the ledger goes
    // without it).
    void writeHistory();
    // The history of every line of an adjustment document (type 1, in line order), each with
    // its quantity times `sign` and its unit cost, in one statement.
    void addAdjustmentHistory(int64_t adjustmentId, int warehouseId, int glYear, int glPeriod, const QVariant& date,
                              const QVariant& description, int sign = 1);

    // The items the run's next documents move, as read with their chunk: their stored balances,
    // and whether each item is there, are read by one statement now, not by one per balance
    // and item as the documents are judged. Nothing changes in what the run does with them.
    void expectItems(const std::vector<int>& itemIds);

    // The item's quantity on hand over all warehouses: what a weighted average cost is
    // recomputed from.
    double itemQtyOnHand(int itemId);

    // Whether the changes, made in their order from the balances as they stand, keep every
    // change and every balance they reach finite and within ±10^14 (db::QuantityLimit). A
    // document that fails is left unposted and named, never written.
    bool changesFit(const std::vector<StockChange>& changes);
    // Why a document moving `changes` in `glPeriod` cannot post, as the reason that completes
    // "<documents> berikut tidak diposting karena …": its period is not 1 … 12, a change names no
    // warehouse, a warehouse or an item that is not there or is deleted. Empty when none of these
    // holds (the range is changesFit()'s). Asked before the document writes anything; the
    // warehouses are read once for the ledger, the items with their chunk (expectItems()).
    std::optional<QString> refusal(int glPeriod, const std::vector<StockChange>& changes);
    // The same for the documents staged (see StockStaged), judged in one statement: those refused
    // are taken out of the stage and returned by their Doc, in Doc order, with their reason.
    std::vector<std::pair<int64_t, QString>> refuseStaged();

    // The set form (see StockStaged).
    void stageBegin();
    // Writes what is staged: the documents whose changes do not fit (in their order, each
    // judged after the documents before it) are taken out of the stage and returned by their
    // Doc; the rest go into the history with `link` and move the balances. `step` is called
    // once per staged document once its changes are judged.
    std::vector<int64_t> postStaged(StockLink link, const std::function<void()>& step = {});

    // The text that names the documents refused for a balance out of range, for `documents`
    // ("Penyesuaian"): "<documents> berikut tidak diposting karena …: ".
    static QString outOfRangeReason(const QString& documents);
    // Why a document naming an item that is not there, or is deleted, is refused.
    static QString missingItemReason();

private:
    void change(db::Statement& update, db::Statement& insert, int itemId, int warehouseId, double q);

    class Stored;
    class Balances;
    Balances& balances();
    // Writes the balances `b` changed and forgets them.
    void writeBalances(Balances& b);
    void writeHeld();
    void writeHistoryRows();

    db::Database& db_;
    db::Statement updateOnHand_, insertOnHand_, updateShipped_, insertShipped_;
    std::optional<db::Statement> takeOff_, history_, adjustmentHistory_, itemQtyOnHand_;
    std::shared_ptr<Stored> stored_;  // the balances as stored, while the ledger has not written them
    db::StagedRows stagedHistory_;
    StockLink stagedLink_ = StockLink::Adjustment;
    std::shared_ptr<Balances> balances_;
    std::shared_ptr<Balances> held_;  // since holdOnHand(): the run's balances, not yet written
};

}  // namespace inventory
