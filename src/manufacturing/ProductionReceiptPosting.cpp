/*
 * Posts production receipts. Each counted receipt gets one voucher with negative lines for its
 * materials' inventory accounts and its resources' accounts, plus one positive line for the
 * product's inventory account. It also writes stock history rows, changes on-hand balances, rolls
 * the product's cost, and completes an order that is on order. ProductionReceiptPosting::post runs
 * all of this in one transaction. A ReceiptWork reads the receipts ahead in chunks, posting_.post
 * calls work.post for each one, and writeStaged writes everything staged at the end. Every refusal
 * is thrown before anything of that receipt is staged.
 */
#include "manufacturing/ProductionReceiptPosting.h"

#include <cmath>

#include "core/ReadAhead.h"
#include "inventory/AverageCost.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "ledger/LiveAccounts.h"
#include "manufacturing/ReceiptCalculation.h"
#include "platform/db/Clock.h"

namespace manufacturing {

namespace {

// The order status that a posted receipt completes; writeStaged moves orders with this status to
// 3.
constexpr int OnOrder = 2;

// One material line as read. The quantity and unit cost stay empty when their columns are null,
// and the amount is rounded to cents.
struct MaterialLine {
    int itemId = 0;
    int warehouseId = 0;
    inventory::Quantity qtyUsed;
    std::optional<db::Money> unitCost;
    db::Money amount;
};

// One resource line. found is false when the LEFT JOIN to Resource matched no row.
struct ResourceLine {
    QString id, name;  // as the line names it; the resource's name
    bool found = false;
    double hours = 0;
    db::Money costPerHour;
    std::optional<int64_t> account;  // its own; none when it has none (or 0)
    std::optional<int64_t> subAccounts[3];
};

// A claimed receipt, its materials and resources as read with its chunk.
struct ReceiptRead {
    QString no;
    int glYear = 0, glPeriod = 0, productId = 0, warehouseId = 0;
    QDate date;
    QVariant orderId;
    double produced = 0;
    bool onOrder = false;
    std::optional<db::Money> storedTotal;  // the Total its last save stored
    std::vector<MaterialLine> materials;
    std::vector<ResourceLine> resources;
};

// Each claimed receipt, read a chunk of receipts at a time, whole and checked before anything
// of it is written, so a receipt that cannot be posted is refused with nothing of it in the
// file. Nothing a run writes changes what another receipt of it reads (an order completed
// twice is completed once).
class ReceiptWork {
public:
    // Every statement joins from staged_rows(:documents), so each chunk reads only its own
    // receipts. The header rows come in staged order, and resource lines come by Seq. readChunk is
    // the loader that receipts_ calls.
    ReceiptWork(db::Database& db, const std::vector<core::CountedDocument>& counted)
        : db_(db),
          stock_(db),
          cost_(db, stock_),
          accounts_(db),
          writer_(db),
          header_(db,
                  "SELECT s.c0, R.ReceiptNo, R.GLYear, R.GLPeriod, R.ReceiptDate, R.OrderID, R.ItemID,"
                  " R.WarehouseID, R.QtyMixing, O.OrderStatus, R.TotalAmount\n"
                  "FROM staged_rows(:documents) s\n"
                  "JOIN MReceipt R ON R.ReceiptID = s.c0\n"
                  "LEFT JOIN MOrder O ON O.OrderID = R.OrderID\n"
                  "ORDER BY s.rowid"),
          materials_(db, ProductionReceiptPosting::materialsSql()),
          resources_(db,
                     "SELECT s.c0, RR.ResourceID, RR.HoursUsed, R.ResourceID, R.ResourceName, R.StandardCostHr,"
                     " R.GLAccountID, R.SubAccount1ID, R.SubAccount2ID, R.SubAccount3ID\n"
                     "FROM staged_rows(:documents) s\n"
                     "JOIN MRecRes RR ON RR.ReceiptID = s.c0\n"
                     "LEFT JOIN Resource R ON R.ResourceID = RR.ResourceID\n"
                     "ORDER BY s.rowid, RR.Seq"),
          receipts_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
    {
        // A resource without its own account is charged to the company's resource account.
        db::Statement dflt(db, "SELECT DfltResourceGLAccntID FROM Company LIMIT 1");
        // The company account is kept only when it is present and nonzero, the same rule readChunk
        // applies to a resource's own account.
        if (dflt.step() && !dflt.isNull(0) && dflt.getInt64(0) != 0) defaultResourceAccount_ = dflt.getInt64(0);
        // Nothing else of the run reads the balances or the average costs: the materials come
        // at the costs their lines hold.
        stock_.holdOnHand();
        cost_.holdAverages();
    }

    // Every check runs before the voucher is staged, so a refused receipt leaves nothing behind.
    void post(const core::CountedDocument& d)
    {
        const ReceiptRead* in = receipts_.find(d);
        // A counted receipt that its chunk did not read throws a plain runtime_error, not a
        // DocumentRefused.
        if (!in) throw std::runtime_error("Penerimaan produksi tidak ditemukan.");
        const QVariant& receiptId = d.key;
        const QString& no = in->no;
        const int glYear = in->glYear;
        const int glPeriod = in->glPeriod;
        const QDate date = in->date;
        const QVariant& orderId = in->orderId;
        const int productId = in->productId;
        const int warehouseId = in->warehouseId;
        const double produced = in->produced;
        const bool onOrder = in->onOrder;

        // Without a quantity produced there is no unit cost.
        if (produced == 0 || !std::isfinite(produced))
            throw core::DocumentRefused(
                no, QStringLiteral("Penerimaan produksi berikut tidak diposting karena jumlah produksinya 0: "));

        // The voucher's year and period are the receipt's, but its date is today's from the Clock.
        // AdjustmentID links the voucher to the receipt.
        ledger::JVDocument jv;
        jv.GLYear = glYear;
        jv.GLPeriod = glPeriod;
        jv.Source = QStringLiteral("MF");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = db::Clock::instance().today();
        jv.TransDescription = QStringLiteral("Mfg Receipt ") + no;
        jv.links.AdjustmentID = receiptId.toLongLong();

        const std::vector<MaterialLine>& materials = in->materials;
        // The total collects the materials' rounded amounts first, then each resource's cost.
        db::Money total;
        try {
            for (const MaterialLine& m : materials) {
                total += m.amount;
                jv.lines.push_back(inventory::voucherLine(inventoryAccount(no, m.itemId), -m.amount));
            }
            for (const ResourceLine& r : in->resources) {
                // A missing resource is refused before its account is checked.
                if (!r.found)
                    throw core::DocumentRefused(
                        no, QStringLiteral("Sumber daya dengan ID %1 tidak ditemukan. Penerimaan produksi berikut "
                                           "tidak diposting: ")
                                .arg(r.id));
                if (!r.account && !defaultResourceAccount_)
                    throw core::DocumentRefused(
                        no, QStringLiteral("Sumber daya '%1' tidak memiliki akun dan perusahaan tidak memiliki akun "
                                           "sumber daya standar. Penerimaan produksi berikut tidak diposting: ")
                                .arg(r.name));
                // The cost uses the Resource table's current hourly rate, not a value stored on
                // the receipt.
                const db::Money cost = resourceCost(r.hours, r.costPerHour);
                total += cost;
                inventory::ItemAccount account;
                // The company's account carries no sub-accounts.
                account.GLAccountID = r.account ? *r.account : *defaultResourceAccount_;
                // The sub-accounts come only with the resource's own account.
                if (r.account) {
                    account.SubAccount1ID = r.subAccounts[0];
                    account.SubAccount2ID = r.subAccounts[1];
                    account.SubAccount3ID = r.subAccounts[2];
                }
                jv.lines.push_back(inventory::voucherLine(account, -cost));
            }
        } catch (const db::MoneyOverflow&) {
            // An overflow anywhere in the sum turns into the same "too large" refusal.
            throw tooLarge(no);
        }
        // What the receipt shows is what posts: a resource's hourly cost changed since the save,
        // or a Total its lines do not come to, waits until the receipt is saved again.
        if (in->storedTotal != total)
            throw core::DocumentRefused(
                no, QStringLiteral("Penerimaan produksi berikut tidak diposting karena biayanya berubah sejak "
                                   "disimpan; buka dan simpan lagi: "));
        // Example: materials of 120.00 and 30.50 plus resources of 100.00 give a total of 250.50.
        // That matches a stored Total of 250.50, so the product line gets +250.50 and the
        // voucher's lines come to zero. A stored Total of 250.49, or an empty one, was refused
        // just above.
        jv.lines.push_back(inventory::voucherLine(inventoryAccount(no, productId), total));

        // The writer checks the voucher first. A known missing reason gives specific text;
        // otherwise a general message is used.
        if (const auto why = writer_.refusal(jv))
            throw core::DocumentRefused(
                no, ledger::missingReason(*why)
                        ? QStringLiteral("Penerimaan produksi berikut tidak diposting karena ") +
                              *ledger::missingReason(*why) + QStringLiteral(": ")
                        : QStringLiteral("Penerimaan produksi berikut tidak diposting karena jurnalnya tidak dapat "
                                         "dibuat (periode tidak sesuai atau jumlah terlalu besar): "));
        // Example: a total of 250.50 for 4 produced gives 62.625 before roundedCost. Dividing in
        // long double keeps the raw value's precision.
        db::Money unitCost;
        try {
            unitCost = inventory::roundedCost(static_cast<long double>(total.raw()) / produced);
        } catch (const db::MoneyOverflow&) {
            throw tooLarge(no);
        }

        // The stock it moves: its period, warehouses and items, and the balances it leaves.
        std::vector<inventory::StockChange> changes;
        // A material with no quantity adds an empty change, and the product adds the quantity
        // produced.
        for (const MaterialLine& m : materials)
            changes.push_back({m.itemId, m.warehouseId, m.qtyUsed ? std::optional(-*m.qtyUsed) : std::nullopt});
        changes.push_back({productId, warehouseId, produced});
        // The period check comes first, then the check that the resulting balances fit.
        if (const auto why = stock_.refusal(glPeriod, changes))
            throw core::DocumentRefused(no, QStringLiteral("Penerimaan produksi berikut tidak diposting karena ") + *why +
                                                QStringLiteral(": "));
        if (!stock_.changesFit(changes))
            throw core::DocumentRefused(
                no, inventory::StockLedger::outOfRangeReason(QStringLiteral("Penerimaan produksi")));

        // Checked: now it is written.
        writer_.stage(jv);
        // From here nothing refuses. The voucher is staged, then each material gets a Usage row at
        // its line's unit cost and leaves its warehouse.
        const inventory::StockDocument usage{.glYear = glYear,
                                             .glPeriod = glPeriod,
                                             .type = inventory::StockMove::Usage,
                                             .date = date,
                                             .description = QStringLiteral("Mfg Usage: ") + no,
                                             .link = inventory::StockLink::Receipt,
                                             .linkId = receiptId.toLongLong()};
        for (const MaterialLine& m : materials) {
            stock_.addHistory(usage, m.itemId, m.warehouseId, m.qtyUsed, m.unitCost);
            stock_.changeOnHand(m.itemId, m.warehouseId, m.qtyUsed ? std::optional(-*m.qtyUsed) : std::nullopt);
        }
        // The product gets a Production row at the computed unit cost, its cost is rolled, and its
        // warehouse gains the quantity produced.
        stock_.addHistory({.glYear = glYear,
                           .glPeriod = glPeriod,
                           .type = inventory::StockMove::Production,
                           .date = date,
                           .description = QStringLiteral("Mfg Receipt: ") + no,
                           .link = inventory::StockLink::Receipt,
                           .linkId = receiptId.toLongLong()},
                          productId, warehouseId, produced, unitCost);
        cost_.byCostingMethod(productId, produced, unitCost);
        stock_.changeOnHand(productId, warehouseId, produced);
        // Two receipts of one order add it twice. The IN in writeStaged's update still changes it
        // once.
        if (onOrder) completed_.add(orderId);
    }

    // The run's vouchers, in the order their receipts posted, its average costs, balances and
    // stock history.
    void writeStaged()
    {
        // The orders the run's receipts completed, in one statement.
        completed_.writeWith(db_,
                             "UPDATE MOrder SET OrderStatus = 3\n"
                             "WHERE OrderID IN (SELECT c0 FROM staged_rows(:rows)) AND OrderStatus = 2");
        writer_.writeStaged();
        cost_.write();
        stock_.writeHistory();
    }

private:
    // Header rows create the map's entries keyed by receipt id. eachLine then adds each line to
    // the entry of its receipt.
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, ReceiptRead>& into)
    {
        Receipts::each(header_, keys, [&](const db::Statement& h) {
            ReceiptRead& r = into[h.getInt64(0)];
            r.no = h.getText(1);
            r.glYear = h.isNull(2) ? 0 : h.getInt(2);
            r.glPeriod = h.isNull(3) ? 0 : h.getInt(3);
            r.date = h.isNull(4) ? QDate() : h.getDate(4);
            r.orderId = h.getValue(5);
            r.productId = h.isNull(6) ? 0 : h.getInt(6);
            r.warehouseId = h.isNull(7) ? 0 : h.getInt(7);
            r.produced = h.isNull(8) ? 0.0 : h.getDouble(8);
            // Null status means the receipt has no order, or the LEFT JOIN found none, so it is
            // not on order.
            r.onOrder = !h.isNull(9) && h.getInt(9) == OnOrder;
            r.storedTotal = core::optionalMoney(h, 10);
        });
        Receipts::eachLine(materials_, keys, into, [](ReceiptRead& r, const db::Statement& l) {
            MaterialLine& m = r.materials.emplace_back();
            m.itemId = l.isNull(1) ? 0 : l.getInt(1);
            m.warehouseId = l.isNull(2) ? 0 : l.getInt(2);
            if (!l.isNull(3)) m.qtyUsed = l.getDouble(3);
            if (!l.isNull(4)) m.unitCost = l.getMoney(4);
            // At cents, as the receipt shows it.
            m.amount = core::moneyAt(l, 5).roundedToCents();
        });
        Receipts::eachLine(resources_, keys, into, [](ReceiptRead& r, const db::Statement& l) {
            ResourceLine& line = r.resources.emplace_back();
            line.id = l.getText(1);
            line.hours = l.isNull(2) ? 0.0 : l.getDouble(2);
            // The Resource table's own ResourceID column is non-null only when the join matched.
            line.found = !l.isNull(3);
            line.name = l.getText(4);
            line.costPerHour = core::moneyAt(l, 5);
            // A null or 0 account leaves the line without one, so post falls back to the company
            // account.
            if (!l.isNull(6) && l.getInt64(6) != 0) line.account = l.getInt64(6);
            for (int i = 0; i < 3; ++i)
                if (!l.isNull(7 + i)) line.subAccounts[i] = l.getInt64(7 + i);
        });
        // The chunk's products and materials: their accounts, balances and costs read at once.
        std::vector<int> items;
        // Every chunk's products and materials are collected here, duplicates included, before the
        // three expect calls.
        for (const auto& [key, r] : into) {
            items.push_back(r.productId);
            for (const MaterialLine& m : r.materials) items.push_back(m.itemId);
        }
        accounts_.expect(std::vector<int64_t>(items.begin(), items.end()));
        stock_.expectItems(items);
        cost_.expect(items);
    }

    // The refusal for an overflowing sum or unit cost.
    static core::DocumentRefused tooLarge(const QString& receiptNo)
    {
        return core::DocumentRefused(
            receiptNo, QStringLiteral("Penerimaan produksi berikut tidak diposting karena jumlahnya terlalu besar "
                                      "untuk dihitung: "));
    }

    // A runtime_error from the account lookup becomes a refusal of this receipt, starting with the
    // lookup's own message.
    inventory::ItemAccount inventoryAccount(const QString& receiptNo, int itemId)
    {
        try {
            return accounts_.of(itemId, inventory::ItemAccountPurpose::Inventory);
        } catch (const std::runtime_error& e) {
            throw core::DocumentRefused(
                receiptNo,
                QString::fromStdString(e.what()) + QStringLiteral(" Penerimaan produksi berikut tidak diposting: "));
        }
    }

    db::Database& db_;
    inventory::StockLedger stock_;
    inventory::ItemCostRoll cost_;
    inventory::ItemAccounts accounts_;
    ledger::JVWriter writer_;
    db::Statement header_, materials_, resources_;
    // A one-column list of order ids completed by this run.
    db::StagedRows completed_{1};
    std::optional<int64_t> defaultResourceAccount_;
    using Receipts = core::ReadAhead<ReceiptRead>;
    Receipts receipts_;
};

}  // namespace

// Shown for receipts changed or deleted since they were counted.
QString ProductionReceiptPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih transaksi penerimaan tidak dapat diposting karena telah diubah atau dihapus sejak data "
        "terakhir ditampilkan.");
}

// The formula lines, then the material lines, each by Seq. Each table is joined from the staged
// keys itself: a join onto their union read both tables whole for every chunk.
const char* ProductionReceiptPosting::materialsSql()
{
    // Column 5 is UnitPrice, and readChunk takes it as the line's amount. Tab 1 is MRecMtl and Tab
    // 2 is MRecMtl2. Place keeps the staged order of the receipts.
    return "SELECT s.c0, M.MaterialItemID, M.WarehouseID, M.QtyUsed, M.UnitCost, M.UnitPrice,"
           " s.rowid AS Place, 1 AS Tab, M.Seq AS Seq\n"
           "FROM staged_rows(:documents) s JOIN MRecMtl M ON M.ReceiptID = s.c0\n"
           "UNION ALL\n"
           "SELECT s.c0, M.MaterialItemID, M.WarehouseID, M.QtyUsed, M.UnitCost, M.UnitPrice, s.rowid, 2, M.Seq\n"
           "FROM staged_rows(:documents) s JOIN MRecMtl2 M ON M.ReceiptID = s.c0\n"
           "ORDER BY Place, Tab, Seq";
}

// The same table, key and order as the dialog built on this class.
ProductionReceiptPosting::ProductionReceiptPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("MReceipt"), QStringLiteral("ReceiptID"), {}, order())
{}

// ReceiptWork is built inside the transaction, so its reads and the run's writes share it.
// writeStaged runs only after posting_.post has gone through every counted receipt.
ProductionReceiptPosting::Result ProductionReceiptPosting::post(const std::vector<core::CountedDocument>& counted,
                                                                const std::function<void()>& step)
{
    Result result;
    posting_.runInOneTransaction([&] {
        ReceiptWork work(db_, counted);
        result = {posting_.post(
            counted, [&](const core::CountedDocument& d) { work.post(d); }, step)};
        work.writeStaged();
    });
    return result;
}

}  // namespace manufacturing
