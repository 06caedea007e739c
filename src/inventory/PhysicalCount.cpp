/*
 * Holds the count lines in `ICount` and turns them into adjustments. The helpers in the unnamed
 * namespace build the selection's WHERE clause and bind only the parameters that clause holds, and
 * `hasLines`, `start`, `remove` and `restartQuestion` all share them. `start` and `remove` delete
 * by the selection; `start` then inserts fresh lines per warehouse. `checkApply` is the guard to
 * call before `applyVariances`. `applyVariances` reads each warehouse's differing lines, writes
 * one lazily created adjustment header with its numbered lines, and then clears that warehouse.
 */
#include "inventory/PhysicalCount.h"

#include <cmath>

#include "core/SharedRoutines.h"
#include "inventory/AdjustmentCommands.h"
#include "platform/ui/Messages.h"

namespace inventory {

namespace {

const QString RestartTail =
    QStringLiteral("...\rIni akan menghapus perhitungan sebelumnya dan mulai menghitung ulang jika klik OK.");

// The selection's condition on count lines joined with their item (the look-up) and on count
// lines alone (the delete); the values are bound as :WarehouseID and :ItemTypeID.
std::string lookUpCondition(int warehouseId, int itemTypeId)
{
    // The join is needed only when the item type is chosen, because the type lives on `Item`.
    const std::string join = "INNER JOIN Item ON Item.ItemID = ICount.ItemID\n";
    if (warehouseId && itemTypeId)
        return join + "WHERE (ICount.WarehouseID = :WarehouseID) AND (Item.ItemTypeID = :ItemTypeID)";
    // No join here, so the unqualified `WarehouseID` can only mean the count line's column.
    if (warehouseId) return "WHERE (WarehouseID = :WarehouseID)";
    if (itemTypeId) return join + "WHERE (Item.ItemTypeID = :ItemTypeID)";
    // Nothing chosen gives an empty condition, so the statement covers every count line.
    return {};
}

std::string deleteCondition(int warehouseId, int itemTypeId)
{
    // A DELETE cannot join, so the item type is reached through a subquery on `Item`.
    const std::string ofType = "(ItemID IN (SELECT ItemID FROM Item WHERE ItemTypeID = :ItemTypeID))";
    if (warehouseId && itemTypeId) return "WHERE (WarehouseID = :WarehouseID) AND " + ofType;
    if (warehouseId) return "WHERE (WarehouseID = :WarehouseID)";
    if (itemTypeId) return "WHERE " + ofType;
    return {};
}

// Binding is skipped for any name the built condition left out; with nothing chosen, neither name
// is bound.
void bindSelection(db::Statement& st, int warehouseId, int itemTypeId)
{
    if (st.hasParameter(":WarehouseID")) st.bind(":WarehouseID", warehouseId);
    if (st.hasParameter(":ItemTypeID")) st.bind(":ItemTypeID", itemTypeId);
}

}  // namespace

PhysicalCount::PhysicalCount(db::Database& db) : db_(db) {}

std::optional<double> PhysicalCount::variance(std::optional<double> counted, double system)
{
    // The difference is scaled by 1000, passed through `core::RoundIt` and scaled back. For
    // example, counted 12.3456 against system 10 gives 2345.6, which becomes 2.346 when it rounds
    // to 2346. An empty count against system 5 gives −5.
    const long double v = core::RoundIt((static_cast<long double>(counted.value_or(0)) - system) * 1000) / 1000;
    // The tolerance catches a difference that lands just off zero after the long double
    // arithmetic, so such a line yields no adjustment line.
    if (v > -1e-9 && v < 1e-9) return std::nullopt;
    return static_cast<double>(v);
}

QString PhysicalCount::warehouseName(int warehouseId) const
{
    db::Statement st(db_, "SELECT WarehouseName FROM Warehse WHERE WarehouseID = :id");
    st.bind(":id", warehouseId);
    // An unknown id gives an empty name, which then prints as `''` in the messages.
    return st.step() ? st.getText(0) : QString();
}

QString PhysicalCount::typeName(int itemTypeId) const
{
    db::Statement st(db_, "SELECT TypeName FROM ItemType WHERE ItemTypeID = :id");
    st.bind(":id", itemTypeId);
    return st.step() ? st.getText(0) : QString();
}

bool PhysicalCount::hasLines(int warehouseId, int itemTypeId) const
{
    // The condition goes before LIMIT, which ends the statement.
    db::Statement st(db_, "SELECT ICountID FROM ICount\n" + lookUpCondition(warehouseId, itemTypeId) + "\nLIMIT 1");
    bindSelection(st, warehouseId, itemTypeId);
    // True exactly when the selection has at least one count line.
    return st.step();
}

QString PhysicalCount::restartQuestion(int warehouseId, int itemTypeId) const
{
    // The empty string is the "no question" answer, so the caller can restart without asking.
    if (!hasLines(warehouseId, itemTypeId)) return {};
    const auto quoted = [](const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); };
    if (warehouseId && itemTypeId)
        return QStringLiteral("Gudang ini sudah dilakukan perhitungan stok ") + quoted(warehouseName(warehouseId)) +
               QStringLiteral(" untuk tipe item ") + quoted(typeName(itemTypeId)) + RestartTail;
    if (warehouseId)
        return QStringLiteral("Gudang ini sudah dilakukan perhitungan stok ") + quoted(warehouseName(warehouseId)) +
               RestartTail;
    if (itemTypeId)
        return QStringLiteral("Perhitungan stok sudah dilakukan untuk tipe item ") + quoted(typeName(itemTypeId)) +
               RestartTail;
    return QStringLiteral("Perhitungan stok sudah dilakukan") + RestartTail;
}

std::vector<int> PhysicalCount::warehouses(int warehouseId) const
{
    // The chosen id is returned as it is, without checking that it exists or is live.
    if (warehouseId) return {warehouseId};
    std::vector<int> ids;
    db::Statement st(db_, "SELECT WarehouseID FROM Warehse WHERE DeletedAt IS NULL ORDER BY WarehouseName");
    while (st.step()) ids.push_back(st.getInt(0));
    return ids;
}

int PhysicalCount::start(int warehouseId, int itemTypeId, const QDateTime& now)
{
    // One transaction: a failure while the new lines are written keeps the previous count and
    // what was typed into it.
    db::Transaction tx(db_);
    // Only the selection's old lines go. With a type chosen, lines of other types in the same
    // warehouses stay.
    db::Statement old(db_, "DELETE FROM ICount\n" + deleteCondition(warehouseId, itemTypeId));
    bindSelection(old, warehouseId, itemTypeId);
    old.exec();

    // The balance is matched as its key's index holds the warehouse: by the warehouse's own
    // index the planner would read every balance of the warehouse for each item.
    db::Statement insert(
        db_,
        std::string(
            "INSERT INTO ICount\n"
            "(ItemID, WarehouseID, CountDate, SystemQtyOnHand, PhysicalQtyOnHand)\n"
            "SELECT It.ItemID, :WarehouseID, :CountDate, COALESCE(Ib.QtyOnHand,0), Null AS PhysicalCount\n"
            "FROM Item It\n"
            "LEFT OUTER JOIN IBalance Ib ON (Ib.ItemID = It.ItemID) AND (IFNULL(Ib.WarehouseID,0) =:WarehouseID2)\n"
            "LEFT OUTER JOIN ItemType Ity ON Ity.ItemTypeID = It.ItemTypeID\n") +
            (itemTypeId ? "WHERE (Ity.Inventory = 1) AND (It.ItemTypeID = :ItemTypeID) AND It.DeletedAt IS NULL \n"
                        : "WHERE Ity.Inventory = 1 AND It.DeletedAt IS NULL \n") +
            "ORDER BY It.ItemNo");
    // This adds up the row counts returned by `exec` over all warehouses.
    int written = 0;
    for (const int warehouse : warehouses(warehouseId)) {
        insert.reset();
        // The warehouse is bound twice because the statement names it as two parameters: one for
        // the inserted column and one for the balance join.
        insert.bind(":WarehouseID", warehouse).bind(":WarehouseID2", warehouse).bind(":CountDate", now.date());
        // `:ItemTypeID` exists in the statement only when a type was chosen, so it is bound only
        // then.
        if (itemTypeId) insert.bind(":ItemTypeID", itemTypeId);
        written += insert.exec();
    }
    tx.commit();
    return written;
}

int PhysicalCount::remove(int warehouseId, int itemTypeId)
{
    db::Transaction tx(db_);
    // Called with defaults, so this asks whether any line exists at all; that case gets its own
    // message before the selection is checked.
    if (!hasLines())
        throw ui::InputError(QStringLiteral("Tidak ada data stok opname...\rTidak ada data yang akan dihapus"));
    // With nothing chosen the first check already covers the selection, so the second look-up runs
    // only when something was chosen.
    if ((warehouseId || itemTypeId) && !hasLines(warehouseId, itemTypeId)) {
        const auto quoted = [](const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); };
        if (warehouseId && itemTypeId)
            throw ui::InputError(QStringLiteral("Stok opname tidak ada untuk gudang ") +
                                 quoted(warehouseName(warehouseId)) + QStringLiteral(" for item type ") +
                                 quoted(typeName(itemTypeId)));
        if (warehouseId)
            throw ui::InputError(QStringLiteral("Stok opname tidak ada untuk gudang ") +
                                 quoted(warehouseName(warehouseId)));
        // Reached only when just the item type was chosen.
        throw ui::InputError(QStringLiteral("Stok opname tidak ada untuk tipe item ") + quoted(typeName(itemTypeId)));
    }
    db::Statement del(db_, "DELETE FROM ICount\n" + deleteCondition(warehouseId, itemTypeId));
    bindSelection(del, warehouseId, itemTypeId);
    const int removed = del.exec();
    tx.commit();
    return removed;
}

void PhysicalCount::checkApply(int warehouseId, bool* noCountAtAll) const
{
    const bool none = !hasLines();
    // This is set before the throw, so the caller can still read which refusal happened.
    if (noCountAtAll) *noCountAtAll = none;
    if (none)
        throw ui::InputError(
            QStringLiteral("Perhitungan stok tidak ada...\rAnda harus melakukan perhitungan stok "
                           "terlebih dahulu sebelum menyimpan data."));
    // Only the warehouse is checked here; the item type plays no part in applying.
    if (warehouseId && !hasLines(warehouseId))
        throw ui::InputError(QStringLiteral("Perhitungan stok tidak ada untuk gudang '") + warehouseName(warehouseId) +
                             QStringLiteral("'"));
}

std::vector<int64_t> PhysicalCount::applyVariances(int warehouseId, int glYear, int glPeriod, const QDate& date,
                                                   const std::function<void(int, int, int)>& step)
{
    std::vector<int64_t> created;
    db::Transaction tx(db_);
    // Lines whose values are equal once NULLs are read as 0 are left out here. Lines that differ
    // by less than a thousandth still arrive, and `variance` drops them.
    db::Statement lines(db_,
                        "SELECT ItemID, PhysicalQtyOnHand, SystemQtyOnHand\n"
                        "FROM ICount\n"
                        "WHERE (WarehouseID =:WarehouseID) AND (COALESCE(PhysicalQtyOnHand,0) <> "
                        "COALESCE(SystemQtyOnHand,0))\n"
                        "ORDER BY ICountID");
    db::Statement header(db_,
                         "INSERT INTO IAdjust (AdjustmentID, GLYear, GLPeriod, AdjDate, AdjDescription,"
                         " WarehouseID, Posted)\n"
                         "VALUES (:AdjustmentID, :GLYear, :GLPeriod, :AdjDate, :AdjDescription, :WarehouseID, 0)");
    db::Statement line(db_,
                       "INSERT INTO IAdjDet (AdjustmentID, Seq, ItemID, Quantity)\n"
                       "VALUES (:AdjustmentID, :Seq, :ItemID, :Quantity)");
    db::Statement clear(db_, "DELETE FROM ICount\nWHERE WarehouseID =:WarehouseID");
    for (const int warehouse : warehouses(warehouseId)) {
        // The differing lines are read whole first: the adjustment's inserts do not interleave
        // with an open read.
        struct CountLine {
            int itemId;
            std::optional<double> counted;
            double system;
        };
        std::vector<CountLine> read;
        lines.reset();
        lines.bind(":WarehouseID", warehouse);
        while (lines.step())
            read.push_back({lines.getInt(0), lines.isNull(1) ? std::nullopt : std::optional(lines.getDouble(1)),
                            lines.isNull(2) ? 0.0 : lines.getDouble(2)});
        // The reset ends the read before the inserts below run on the same connection.
        lines.reset();

        // The header is written only at the first nonzero variance, so a warehouse without one
        // gets no adjustment.
        std::optional<int64_t> adjustmentId;
        // `Seq` numbers only the lines actually written, starting at 1, so skipped lines leave no
        // gaps.
        int seq = 0;
        for (size_t i = 0; i < read.size(); ++i) {
            // The callback gets the warehouse, the 1-based position and the total read, and it
            // runs even for lines that are then skipped.
            if (step) step(warehouse, static_cast<int>(i) + 1, static_cast<int>(read.size()));
            const std::optional<double> v = variance(read[i].counted, read[i].system);
            if (!v) continue;
            if (!adjustmentId) {
                // The counter is taken inside this transaction: a failure gives the number back.
                adjustmentId = takeAdjustmentId(db_);
                header.reset();
                header.bind(":AdjustmentID", *adjustmentId)
                    .bind(":GLYear", glYear)
                    .bind(":GLPeriod", glPeriod)
                    .bind(":AdjDate", date)
                    .bind(":AdjDescription", PhysicalCountDescription)
                    .bind(":WarehouseID", warehouse)
                    .exec();
                // Each warehouse adds at most one id, in the order the warehouses are processed.
                created.push_back(*adjustmentId);
            }
            line.reset();
            line.bind(":AdjustmentID", *adjustmentId)
                .bind(":Seq", ++seq)
                .bind(":ItemID", read[i].itemId)
                .bind(":Quantity", *v)
                .exec();
        }
        // Every count line of the warehouse is removed, including those that matched or rounded to
        // no variance.
        clear.reset();
        clear.bind(":WarehouseID", warehouse).exec();
    }
    tx.commit();
    return created;
}

}  // namespace inventory
