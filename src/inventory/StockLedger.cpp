#include "inventory/StockLedger.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "ledger/VoucherSums.h"
#include "platform/db/DbError.h"
#include "platform/db/StoredRound.h"

namespace inventory {

static double amount(const Quantity& q) { return q.value_or(0.0); }

// A writer that did not judge its document first still never stores a quantity beyond the range.
static void checkQuantity(double q)
{
    if (!db::quantityWithinLimit(q))
        throw db::DbError(db::DbErrorKind::Other, QStringLiteral("Jumlah barang %1 melebihi batas yang diizinkan (%2).")
                                                      .arg(q)
                                                      .arg(ledger::amountLimitText())
                                                      .toStdString());
}

// The link columns, fixed: nothing handed in as text reaches the statement.
static const char* linkColumn(StockLink link)
{
    switch (link) {
    case StockLink::Receipt: return "ReceiptID";
    case StockLink::Adjustment: return "AdjustmentID";
    case StockLink::ARInvoice: return "ARInvoiceID";
    case StockLink::POReturn: return "POReturnID";
    case StockLink::SOReturn: return "SOReturnID";
    case StockLink::Shipment: return "ShipmentID";
    }
    return "AdjustmentID";
}

// The balances as stored, read once for a run however often its documents are judged against
// them: by key or by item as they are first asked for, or for a chunk's items at once
// (expectItems()). Forgotten whenever the ledger writes a balance.
class StockLedger::Stored {
public:
    struct Row {
        int64_t row = 0;
        int warehouseId = 0;
        double qty = 0, shipped = 0;  // an empty one as 0
    };

    explicit Stored(db::Database& db) : db_(db) {}

    // The stored balance of the item in the warehouse; nullptr when there is none. The item's
    // rows are read whole the first time one of them is asked for.
    const Row* find(int itemId, int warehouseId)
    {
        rowsOf(itemId);
        const auto known = keys_.find({itemId, warehouseId});
        return known != keys_.end() ? &known->second : nullptr;
    }

    // Every stored balance of the item, in the order the rows are stored.
    const std::vector<Row>& rowsOf(int itemId)
    {
        if (const auto known = items_.find(itemId); known != items_.end()) return known->second;
        if (!rows_)
            rows_.emplace(db_,
                          "SELECT rowid, IFNULL(WarehouseID,0), QtyOnHand, QtyShippedNotYetUpd FROM main.IBalance\n"
                          "WHERE ItemID = :ItemID ORDER BY rowid");
        rows_->bind(":ItemID", itemId);
        std::vector<Row> rows;
        try {
            while (rows_->step()) keep(itemId, rows, *rows_, 0);
        } catch (...) {
            rows_->reset();
            throw;
        }
        rows_->reset();
        return items_[itemId] = std::move(rows);
    }

    bool itemExists(int itemId)
    {
        auto [known, added] = exists_.try_emplace(itemId, false);
        if (added) {
            if (!exists_st_)
                exists_st_.emplace(db_, "SELECT 1 FROM main.Item WHERE ItemID = :ItemID AND DeletedAt IS NULL");
            exists_st_->bind(":ItemID", itemId);
            known->second = exists_st_->step();
            exists_st_->reset();
        }
        return known->second;
    }

    // Whether the warehouse is there and not deleted. Every live warehouse is read by one
    // statement the first time one is asked for: there are few, and a run deletes none.
    bool warehouseLive(int warehouseId)
    {
        if (!warehouses_) {
            warehouses_.emplace();
            db::Statement st(db_, "SELECT WarehouseID FROM main.Warehse WHERE DeletedAt IS NULL");
            while (st.step()) warehouses_->insert(st.getInt(0));
        }
        return warehouses_->count(warehouseId) > 0;
    }

    // Reads what is not known yet of the items: every stored row of each, and whether it is there.
    void read(const std::vector<int>& itemIds)
    {
        db::StagedRows wanted(1);
        std::unordered_set<int> staged;
        for (int id : itemIds)
            if ((!items_.count(id) || !exists_.count(id)) && staged.insert(id).second) wanted.add(id);
        if (wanted.empty()) return;
        if (!chunk_)
            chunk_.emplace(
                db_,
                "SELECT s.c0, EXISTS (SELECT 1 FROM main.Item I WHERE I.ItemID = s.c0 AND I.DeletedAt IS NULL),\n"
                "  B.rowid, IFNULL(B.WarehouseID,0), B.QtyOnHand, B.QtyShippedNotYetUpd\n"
                "FROM staged_rows(:items) s LEFT JOIN main.IBalance B ON B.ItemID = s.c0\n"
                "ORDER BY s.rowid, B.rowid");
        std::vector<Row>* rows = nullptr;
        int last = 0;
        wanted.readWith(*chunk_, ":items", [&](const db::Statement& r) {
            const int id = r.getInt(0);
            if (!rows || id != last) {
                exists_[id] = r.getBool(1);
                rows = &items_[id];
                rows->clear();
                last = id;
            }
            if (!r.isNull(2)) keep(id, *rows, r, 2);
        });
    }

    // After the ledger wrote balances: what it read is stale.
    void forget()
    {
        keys_.clear();
        items_.clear();
    }

private:
    using Key = std::pair<int, int>;

    // The row `st` stands on, its rowid in column `at` and the warehouse, quantity on hand and
    // quantity shipped after it.
    void keep(int itemId, std::vector<Row>& rows, const db::Statement& st, int at)
    {
        const Row r{st.getInt64(at), st.getInt(at + 1), st.isNull(at + 2) ? 0.0 : st.getDouble(at + 2),
                    st.isNull(at + 3) ? 0.0 : st.getDouble(at + 3)};
        rows.push_back(r);
        keys_.insert_or_assign(Key{itemId, r.warehouseId}, r);
    }

    db::Database& db_;
    std::optional<db::Statement> rows_, exists_st_, chunk_;
    std::map<Key, Row> keys_;                           // the rows of the items in items_, by key
    std::unordered_map<int, std::vector<Row>> items_;   // items whose every row is in keys_
    std::unordered_map<int, bool> exists_;              // whether each item asked about is there (not deleted)
    std::optional<std::unordered_set<int>> warehouses_;  // the live warehouses, once asked for
};

// The on-hand balances a run or a document would leave, worked out in C++ in the order the
// changes are made, from the balances as they stand. Each change is rounded by SQLite's own
// round() exactly as the per-line update rounds it, so both forms leave the same bits.
class StockLedger::Balances {
public:
    Balances(db::Database& db, Stored& stored) : db_(db), stored_(stored), round_(db) {}

    struct Balance {
        std::optional<int64_t> row;  // its IBalance row; none yet
        bool present = false;        // a row exists now (or would, once written)
        double qty = 0;              // on hand; an empty one counts as 0
        double shipped = 0;          // shipped, not yet invoiced; the same
        int64_t first = 0;           // when the run first changed it (0: not changed)
        bool onHandMoved = false, shippedMoved = false;
    };
    using Key = std::pair<int, int>;

    void clear()
    {
        balances_.clear();
        items_.clear();
        changed_ = 0;
    }

    // Makes one document's changes when every change and every balance it reaches fits;
    // otherwise changes nothing and says so. With `keep` false it only judges them.
    bool tryDocument(const std::vector<StockChange>& changes, bool keep = true)
    {
        std::vector<std::pair<Balance*, Balance>> undo;
        const int64_t changedBefore = changed_;
        const auto giveBack = [&] {
            for (auto it = undo.rbegin(); it != undo.rend(); ++it) *it->first = it->second;
            changed_ = changedBefore;
        };
        for (const StockChange& c : changes) {
            Balance& b = balance(c.itemId, c.warehouseId);
            const double q = c.change.value_or(0.0);
            // A missing row is inserted holding the rounded change itself.
            const double moved = b.present ? b.qty + q : q;
            if (!db::quantityWithinLimit(q) || !db::quantityWithinLimit(moved)) {
                giveBack();
                return false;
            }
            undo.emplace_back(&b, b);
            b.qty = round_(moved);
            b.present = true;
            b.onHandMoved = true;
            if (b.first == 0) b.first = ++changed_;
        }
        if (!keep) giveBack();
        return true;
    }

    // One change as the per-line update makes it: the balance rounded after it; a missing row
    // is added holding the rounded change.
    void add(int itemId, int warehouseId, double q) { move(itemId, warehouseId, q, &Balance::qty, &Balance::onHandMoved); }
    // The same for the quantity shipped; a missing row holds nothing on hand.
    void addShipped(int itemId, int warehouseId, double q)
    {
        move(itemId, warehouseId, q, &Balance::shipped, &Balance::shippedMoved);
    }

    // The item's quantity over all its balances as SUM(QtyOnHand) adds them up: in the order
    // the rows are stored (the new ones last, as they would be inserted).
    double itemTotal(int itemId)
    {
        const std::vector<Balance*>& rows = itemRows(itemId);
        if (rows.size() > 2) {
            // Beyond two values the order and the method of adding change the last bits; SQLite
            // adds them as it adds the stored ones.
            db::StagedRows values(1);
            for (const Balance* b : rows) values.add(b->qty);
            if (!sum_) sum_.emplace(db_, "SELECT SUM(c0) FROM staged_rows(:q)");
            values.bindTo(*sum_, ":q");
            const double total = sum_->step() && !sum_->isNull(0) ? sum_->getDouble(0) : 0.0;
            sum_->reset();
            return total;
        }
        double total = 0.0;
        for (const Balance* b : rows) total += b->qty;
        return total;
    }

    const std::map<Key, Balance>& all() const { return balances_; }

private:
    void move(int itemId, int warehouseId, double q, double Balance::*value, bool Balance::*moved)
    {
        Balance& b = balance(itemId, warehouseId);
        const bool added = !b.present;
        b.*value = round_(b.present ? b.*value + q : q);
        b.present = true;
        b.*moved = true;
        if (b.first == 0) b.first = ++changed_;
        if (added)
            if (const auto it = items_.find(itemId); it != items_.end()) it->second.push_back(&b);
    }

    // The item's balances there are, stored ones by rowid, then the ones the run added.
    const std::vector<Balance*>& itemRows(int itemId)
    {
        const auto [it, added] = items_.try_emplace(itemId);
        if (!added) return it->second;
        std::vector<Balance*>& rows = it->second;
        for (const Stored::Row& r : stored_.rowsOf(itemId)) {
            auto [b, fresh] = balances_.try_emplace({itemId, r.warehouseId});
            if (fresh) {
                b->second.row = r.row;
                b->second.present = true;
                b->second.qty = r.qty;
                b->second.shipped = r.shipped;
            }
            rows.push_back(&b->second);
        }
        std::vector<Balance*> added_;
        for (auto b = balances_.lower_bound({itemId, std::numeric_limits<int>::min()});
             b != balances_.end() && b->first.first == itemId; ++b)
            if (!b->second.row && b->second.present) added_.push_back(&b->second);
        std::sort(added_.begin(), added_.end(), [](const Balance* x, const Balance* y) { return x->first < y->first; });
        rows.insert(rows.end(), added_.begin(), added_.end());
        return rows;
    }

    Balance& balance(int itemId, int warehouseId)
    {
        auto [it, added] = balances_.try_emplace({itemId, warehouseId});
        if (added)
            if (const Stored::Row* r = stored_.find(itemId, warehouseId)) {
                it->second.row = r->row;
                it->second.present = true;
                it->second.qty = r->qty;
                it->second.shipped = r->shipped;
            }
        return it->second;
    }

    db::Database& db_;
    Stored& stored_;
    db::StoredRound round_;
    std::optional<db::Statement> sum_;
    std::map<Key, Balance> balances_;
    std::unordered_map<int, std::vector<Balance*>> items_;  // itemRows(), once asked for
    int64_t changed_ = 0;
};

// An increment takes an empty balance as 0, so one empty value never makes every later
// change empty too. The balance key's unique index holds the warehouse as IFNULL(…,0); the
// look-ups name it the same way so that they use that index.
StockLedger::StockLedger(db::Database& db)
    : db_(db),
      updateOnHand_(db, "UPDATE IBalance SET QtyOnHand = round(COALESCE(QtyOnHand,0) + :q, 6)\n"
                        "WHERE ItemID = :ItemID AND IFNULL(WarehouseID,0) = :WarehouseID"),
      insertOnHand_(db, "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                        "VALUES (:ItemID, :WarehouseID, round(:q, 6), 0)"),
      updateShipped_(db, "UPDATE IBalance SET QtyShippedNotYetUpd = round(COALESCE(QtyShippedNotYetUpd,0) + :q, 6)\n"
                         "WHERE ItemID = :ItemID AND IFNULL(WarehouseID,0) = :WarehouseID"),
      insertShipped_(db, "INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                         "VALUES (:ItemID, :WarehouseID, 0, round(:q, 6))"),
      stored_(std::make_shared<Stored>(db)),
      stagedHistory_(10)
{
}

// Inside the caller's write transaction nobody can insert the row between the two.
void StockLedger::change(db::Statement& update, db::Statement& insert, int itemId, int warehouseId, double q)
{
    checkQuantity(q);
    stored_->forget();
    update.bind(":q", q).bind(":ItemID", itemId).bind(":WarehouseID", warehouseId);
    if (update.exec() > 0) return;
    insert.bind(":q", q).bind(":ItemID", itemId).bind(":WarehouseID", warehouseId);
    insert.exec();
}

void StockLedger::changeOnHand(int itemId, int warehouseId, Quantity change)
{
    if (held_) {
        checkQuantity(amount(change));
        held_->add(itemId, warehouseId, amount(change));
        return;
    }
    this->change(updateOnHand_, insertOnHand_, itemId, warehouseId, amount(change));
}

void StockLedger::changeShipped(int itemId, int warehouseId, Quantity change)
{
    if (held_) {
        checkQuantity(amount(change));
        held_->addShipped(itemId, warehouseId, amount(change));
        return;
    }
    this->change(updateShipped_, insertShipped_, itemId, warehouseId, amount(change));
}

void StockLedger::takeOffInvoiced(int itemId, int warehouseId, Quantity invoiced, Quantity shipped)
{
    writeHeld();
    checkQuantity(amount(invoiced));
    checkQuantity(amount(shipped));
    stored_->forget();
    if (!takeOff_)
        takeOff_.emplace(db_, "UPDATE IBalance SET QtyOnHand = round(COALESCE(QtyOnHand,0) - :inv, 6),"
                              " QtyShippedNotYetUpd = round(COALESCE(QtyShippedNotYetUpd,0) - :shp, 6)\n"
                              "WHERE ItemID = :ItemID AND IFNULL(WarehouseID,0) = :WarehouseID");
    takeOff_->bind(":inv", amount(invoiced)).bind(":shp", amount(shipped));
    takeOff_->bind(":ItemID", itemId).bind(":WarehouseID", warehouseId);
    if (takeOff_->exec() > 0) return;
    db_.prepare("INSERT INTO IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                "VALUES (:ItemID, :WarehouseID, round(-:inv, 6), round(-:shp, 6))")
        .bind(":ItemID", itemId)
        .bind(":WarehouseID", warehouseId)
        .bind(":inv", amount(invoiced))
        .bind(":shp", amount(shipped))
        .exec();
}

void StockLedger::addHistory(const StockDocument& document, int itemId, int warehouseId, Quantity quantity,
                             std::optional<db::Money> unitCost)
{
    addHistory(StockHistoryRow{itemId, warehouseId, document.glYear, document.glPeriod, document.type, document.date,
                               quantity, unitCost, document.description, document.link, document.linkId});
}

// Rows written by one statement: enough to make the statement's own cost vanish, few enough
// to keep a run's memory flat.
constexpr size_t HistoryChunk = 4096;

void StockLedger::addHistory(const StockHistoryRow& r)
{
    if (!stagedHistory_.empty() && r.link != stagedLink_) writeHistoryRows();
    stagedLink_ = r.link;
    db::StagedRows& h = stagedHistory_;
    h.add(r.itemId).add(r.warehouseId).add(r.glYear).add(r.glPeriod).add(static_cast<int>(r.type)).add(r.date);
    h.add(r.quantity).add(r.unitCost).add(r.description.left(50)).add(r.linkId);
    if (h.rows() >= HistoryChunk) writeHistoryRows();
}

void StockLedger::writeHistory()
{
    writeHeld();
    writeHistoryRows();
}

void StockLedger::writeHistoryRows()
{
    if (stagedHistory_.empty()) return;
    const std::string sql =
        std::string("INSERT INTO IHist (ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity,"
                    " UnitCost, TransDescription, ") +
        linkColumn(stagedLink_) + ")\nSELECT c0, c1, c2, c3, c4, c5, c6, c7, c8, c9 FROM staged_rows(:rows) ORDER BY rowid";
    // Prepared once for a run of rows of one link, not once per chunk.
    if (!history_ || history_->sql() != sql) history_.emplace(db_, sql);
    stagedHistory_.bindTo(*history_, ":rows");
    history_->exec();
    stagedHistory_.clear();
}

void StockLedger::addAdjustmentHistory(int64_t adjustmentId, int warehouseId, int glYear, int glPeriod,
                                       const QVariant& date, const QVariant& description, int sign)
{
    writeHistory();  // the rows keep the order they were added in
    if (!adjustmentHistory_)
        adjustmentHistory_.emplace(
            db_, "INSERT INTO IHist\n"
                 "(ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost, TransDescription,"
                 " AdjustmentID)\n"
                 "SELECT ItemID, :WarehouseID, :GLYear, :GLPeriod, 1 AS TransType, :AdjDate, Quantity * :sign, UnitCost,"
                 " :AdjDescription, AdjustmentID\n"
                 "FROM IAdjDet WHERE AdjustmentID = :AdjustmentID ORDER BY IFNULL(Seq,0)");
    db::Statement& st = *adjustmentHistory_;
    st.bind(":WarehouseID", warehouseId).bind(":GLYear", glYear).bind(":GLPeriod", glPeriod);
    st.bind(":AdjDate", date).bind(":AdjDescription", description).bind(":sign", sign);
    st.bind(":AdjustmentID", adjustmentId);
    st.exec();
}

void StockLedger::expectItems(const std::vector<int>& itemIds) { stored_->read(itemIds); }

double StockLedger::itemQtyOnHand(int itemId)
{
    if (held_) return held_->itemTotal(itemId);
    if (!itemQtyOnHand_)
        itemQtyOnHand_.emplace(db_, "SELECT SUM(QtyOnHand) AS ItemQtyOnHand\nFROM IBalance\nWHERE ItemID = :ItemID");
    db::Statement& st = *itemQtyOnHand_;
    st.bind(":ItemID", itemId);
    const double qty = st.step() && !st.isNull(0) ? st.getDouble(0) : 0.0;
    st.reset();
    return qty;
}

StockLedger::Balances& StockLedger::balances()
{
    if (!balances_) balances_ = std::make_shared<Balances>(db_, *stored_);
    return *balances_;
}

void StockLedger::holdOnHand()
{
    if (!held_) held_ = std::make_shared<Balances>(db_, *stored_);
}

void StockLedger::writeHeld()
{
    if (held_) writeBalances(*held_);
}

// One statement for the rows there were, one for the new rows in the order the per-line form
// would have inserted them.
void StockLedger::writeBalances(Balances& b)
{
    db::StagedRows updated(5), added(4);
    std::vector<std::pair<int64_t, const std::pair<const Balances::Key, Balances::Balance>*>> fresh;
    for (const auto& entry : b.all()) {
        const Balances::Balance& balance = entry.second;
        if (balance.first == 0) continue;
        if (balance.row)
            updated.add(*balance.row)
                .add(balance.qty)
                .add(balance.onHandMoved)
                .add(balance.shipped)
                .add(balance.shippedMoved);
        else
            fresh.emplace_back(balance.first, &entry);
    }
    std::sort(fresh.begin(), fresh.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [first, entry] : fresh)
        added.add(entry->first.first).add(entry->first.second).add(entry->second.qty).add(entry->second.shipped);
    b.clear();
    stored_->forget();
    // A quantity the run did not move stays as stored, an empty one included.
    updated.writeWith(db_,
                      "UPDATE main.IBalance SET QtyOnHand = CASE WHEN s.c2 = 1 THEN s.c1 ELSE QtyOnHand END,\n"
                      "QtyShippedNotYetUpd = CASE WHEN s.c4 = 1 THEN s.c3 ELSE QtyShippedNotYetUpd END\n"
                      "FROM staged_rows(:rows) s WHERE IBalance.rowid = s.c0");
    added.writeWith(db_,
                    "INSERT INTO main.IBalance (ItemID, WarehouseID, QtyOnHand, QtyShippedNotYetUpd)\n"
                    "SELECT c0, c1, c2, c3 FROM staged_rows(:rows) ORDER BY rowid");
}

bool StockLedger::changesFit(const std::vector<StockChange>& changes)
{
    if (held_) return held_->tryDocument(changes, false);
    Balances& b = balances();
    b.clear();
    const bool fits = b.tryDocument(changes);
    b.clear();
    return fits;
}

namespace {

// The reasons of refusal(), by what the judging statement of refuseStaged() selects.
enum class StockRefusal { None, Period, Warehouse, WarehouseMissing, Item };

QString stockRefusalText(StockRefusal r)
{
    switch (r) {
        case StockRefusal::Period: return QStringLiteral("periodenya bukan 1 sampai 12");
        case StockRefusal::Warehouse: return QStringLiteral("gudangnya tidak diisi");
        case StockRefusal::WarehouseMissing:
            return QStringLiteral("gudangnya tidak ada atau sudah dihapus");
        case StockRefusal::Item:
            return StockLedger::missingItemReason();
        case StockRefusal::None: break;
    }
    return {};
}

}  // namespace

QString StockLedger::missingItemReason() { return QStringLiteral("itemnya tidak ada atau sudah dihapus"); }

std::optional<QString> StockLedger::refusal(int glPeriod, const std::vector<StockChange>& changes)
{
    if (glPeriod < 1 || glPeriod > 12) return stockRefusalText(StockRefusal::Period);
    for (const StockChange& c : changes)
        if (c.warehouseId == 0) return stockRefusalText(StockRefusal::Warehouse);
    for (const StockChange& c : changes)
        if (!stored_->warehouseLive(c.warehouseId)) return stockRefusalText(StockRefusal::WarehouseMissing);
    for (const StockChange& c : changes)
        if (!stored_->itemExists(c.itemId)) return stockRefusalText(StockRefusal::Item);
    return std::nullopt;
}

std::vector<std::pair<int64_t, QString>> StockLedger::refuseStaged()
{
    std::vector<std::pair<int64_t, QString>> out;
    {
        // A document's first reason in the order refusal() asks them.
        db::Statement judge(
            db_,
            "SELECT s.Doc, MIN(CASE WHEN IFNULL(s.GLPeriod, 0) NOT BETWEEN 1 AND 12 THEN 1\n"
            "  WHEN IFNULL(s.WarehouseID, 0) = 0 THEN 2 WHEN w.WarehouseID IS NULL THEN 3 ELSE 4 END)\n"
            "FROM temp.StockStaged s\n"
            "LEFT JOIN main.Warehse w ON w.WarehouseID = s.WarehouseID AND w.DeletedAt IS NULL\n"
            "WHERE IFNULL(s.GLPeriod, 0) NOT BETWEEN 1 AND 12 OR IFNULL(s.WarehouseID, 0) = 0\n"
            "  OR w.WarehouseID IS NULL\n"
            "  OR NOT EXISTS (SELECT 1 FROM main.Item i WHERE i.ItemID = s.ItemID AND i.DeletedAt IS NULL)\n"
            "GROUP BY s.Doc ORDER BY s.Doc");
        while (judge.step()) out.emplace_back(judge.getInt64(0), stockRefusalText(StockRefusal(judge.getInt(1))));
    }
    if (!out.empty()) {
        db::StagedRows docs(1);
        for (const auto& [doc, reason] : out) docs.add(doc);
        docs.writeWith(db_, "DELETE FROM temp.StockStaged WHERE Doc IN (SELECT c0 FROM staged_rows(:rows))");
    }
    return out;
}

QString StockLedger::outOfRangeReason(const QString& documents)
{
    return documents + QStringLiteral(
                           " berikut tidak diposting karena jumlah barang atau saldo persediaan yang "
                           "dihasilkannya melebihi batas yang diizinkan (%1): ")
                           .arg(ledger::amountLimitText());
}

void StockLedger::stageBegin()
{
    db_.exec(
        "CREATE TEMP TABLE IF NOT EXISTS StockStaged (Doc INTEGER NOT NULL, Pass INTEGER NOT NULL, "
        "LineNo INTEGER NOT NULL, LineTie INTEGER NOT NULL, ItemID INTEGER, WarehouseID INTEGER, GLYear INTEGER, "
        "GLPeriod INTEGER, TransType INTEGER, TransDate TEXT, Quantity REAL, UnitCost INTEGER, "
        "TransDescription TEXT, LinkID INTEGER, Change REAL)");
    db_.exec("DELETE FROM temp.StockStaged");
}

std::vector<int64_t> StockLedger::postStaged(StockLink link, const std::function<void()>& step)
{
    writeHistory();
    // Each document judged in turn against the balances the ones before it leave.
    Balances& b = balances();
    b.clear();
    {
        std::vector<int> items;
        db::Statement staged(db_, "SELECT DISTINCT ItemID FROM temp.StockStaged WHERE ItemID IS NOT NULL");
        while (staged.step()) items.push_back(staged.getInt(0));
        stored_->read(items);
    }
    std::vector<int64_t> refused;
    {
        db::Statement read(db_,
                           "SELECT Doc, ItemID, WarehouseID, Change FROM temp.StockStaged\n"
                           "ORDER BY Doc, LineNo, LineTie, Pass");
        std::vector<StockChange> changes;
        std::optional<int64_t> doc;
        auto judge = [&] {
            if (!doc) return;
            if (!b.tryDocument(changes)) refused.push_back(*doc);
            changes.clear();
            if (step) step();
        };
        while (read.step()) {
            const int64_t d = read.getInt64(0);
            if (doc != d) {
                judge();
                doc = d;
            }
            changes.push_back(
                {read.getInt(1), read.getInt(2), read.isNull(3) ? Quantity() : Quantity(read.getDouble(3))});
        }
        judge();
    }
    if (!refused.empty()) {
        db::Statement drop(db_, "DELETE FROM temp.StockStaged WHERE Doc = :Doc");
        for (int64_t d : refused) drop.bind(":Doc", d).exec();
    }

    db_.exec(std::string("INSERT INTO main.IHist\n"
                         "(ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost, "
                         "TransDescription, ") +
             linkColumn(link) +
             ")\n"
             "SELECT ItemID, WarehouseID, GLYear, GLPeriod, TransType, TransDate, Quantity, UnitCost, "
             "TransDescription, LinkID\n"
             "FROM temp.StockStaged ORDER BY Doc, Pass, LineNo, LineTie");

    writeBalances(b);
    db_.exec("DELETE FROM temp.StockStaged");
    return refused;
}

}  // namespace inventory
