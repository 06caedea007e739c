#include "manufacturing/ProductionReceiptPosting.h"

#include <cmath>

#include "inventory/AverageCost.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "manufacturing/ReceiptCalculation.h"
#include "platform/db/Clock.h"

namespace manufacturing {

namespace {

constexpr int OnOrder = 2;

struct MaterialLine {
    int itemId = 0;
    int warehouseId = 0;
    inventory::Quantity qtyUsed;
    std::optional<db::Money> unitCost;
    db::Money amount;
};

// One claimed receipt: read whole and checked before anything is written, so a receipt that
// cannot be posted is refused with nothing of it in the file.
class ReceiptWork {
public:
    explicit ReceiptWork(db::Database& db)
        : stock_(db),
          cost_(db, stock_),
          accounts_(db),
          writer_(db),
          header_(db,
                  "SELECT R.ReceiptNo, R.GLYear, R.GLPeriod, R.ReceiptDate, R.OrderID, R.ItemID, R.WarehouseID,"
                  " R.QtyMixing, O.OrderStatus\n"
                  "FROM MReceipt R\n"
                  "LEFT JOIN MOrder O ON O.OrderID = R.OrderID\n"
                  "WHERE R.ReceiptID = :ReceiptID"),
          // The formula lines, then the material lines, each by Seq.
          materials_(db,
                     "SELECT MaterialItemID, WarehouseID, QtyUsed, UnitCost, UnitPrice\n"
                     "FROM (SELECT 1 AS Tab, Seq, MaterialItemID, WarehouseID, QtyUsed, UnitCost, UnitPrice\n"
                     "      FROM MRecMtl WHERE ReceiptID = :ReceiptID\n"
                     "      UNION ALL\n"
                     "      SELECT 2, Seq, MaterialItemID, WarehouseID, QtyUsed, UnitCost, UnitPrice\n"
                     "      FROM MRecMtl2 WHERE ReceiptID = :ReceiptID)\n"
                     "ORDER BY Tab, Seq"),
          resources_(
              db,
              "SELECT RR.ResourceID, RR.HoursUsed, R.ResourceID, R.ResourceName, R.StandardCostHr, R.GLAccountID,"
              " R.SubAccount1ID, R.SubAccount2ID, R.SubAccount3ID\n"
              "FROM MRecRes RR\n"
              "LEFT JOIN Resource R ON R.ResourceID = RR.ResourceID\n"
              "WHERE RR.ReceiptID = :ReceiptID\n"
              "ORDER BY RR.Seq"),
          completeOrder_(db, "UPDATE MOrder SET OrderStatus = 3 WHERE OrderID = :OrderID AND OrderStatus = 2")
    {
        // A resource without its own account is charged to the company's resource account.
        db::Statement dflt(db, "SELECT DfltResourceGLAccntID FROM Company LIMIT 1");
        if (dflt.step() && !dflt.isNull(0) && dflt.getInt64(0) != 0) defaultResourceAccount_ = dflt.getInt64(0);
    }

    void post(const QVariant& receiptId)
    {
        header_.bind(":ReceiptID", receiptId);
        if (!header_.step()) {
            header_.reset();
            throw std::runtime_error("Penerimaan produksi tidak ditemukan.");
        }
        const QString no = header_.getText(0);
        const int glYear = header_.isNull(1) ? 0 : header_.getInt(1);
        const int glPeriod = header_.isNull(2) ? 0 : header_.getInt(2);
        const QDate date = header_.isNull(3) ? QDate() : header_.getDate(3);
        const QVariant orderId = header_.getValue(4);
        const int productId = header_.isNull(5) ? 0 : header_.getInt(5);
        const int warehouseId = header_.isNull(6) ? 0 : header_.getInt(6);
        const double produced = header_.isNull(7) ? 0.0 : header_.getDouble(7);
        const bool onOrder = !header_.isNull(8) && header_.getInt(8) == OnOrder;
        header_.reset();

        // Without a quantity produced there is no unit cost.
        if (produced == 0 || !std::isfinite(produced))
            throw core::DocumentRefused(
                no, QStringLiteral("Penerimaan produksi berikut tidak diposting karena jumlah produksinya 0: "));

        ledger::JVDocument jv;
        jv.GLYear = glYear;
        jv.GLPeriod = glPeriod;
        jv.Source = QStringLiteral("MF");
        jv.TransType = QStringLiteral("Inv");
        jv.TransDate = db::Clock::instance().today();
        jv.TransDescription = QStringLiteral("Mfg Receipt ") + no;
        jv.links.AdjustmentID = receiptId.toLongLong();

        std::vector<MaterialLine> materials;
        db::Money total;
        try {
            materials_.bind(":ReceiptID", receiptId);
            while (materials_.step()) {
                MaterialLine m;
                m.itemId = materials_.isNull(0) ? 0 : materials_.getInt(0);
                m.warehouseId = materials_.isNull(1) ? 0 : materials_.getInt(1);
                if (!materials_.isNull(2)) m.qtyUsed = materials_.getDouble(2);
                if (!materials_.isNull(3)) m.unitCost = materials_.getMoney(3);
                m.amount = materials_.isNull(4) ? db::Money() : materials_.getMoney(4);
                total += m.amount;
                jv.lines.push_back(inventory::voucherLine(inventoryAccount(no, m.itemId), -m.amount));
                materials.push_back(m);
            }
            materials_.reset();

            resources_.bind(":ReceiptID", receiptId);
            while (resources_.step()) {
                if (resources_.isNull(2)) {
                    const QString id = resources_.getText(0);
                    resources_.reset();
                    throw core::DocumentRefused(
                        no, QStringLiteral("Sumber daya dengan ID %1 tidak ditemukan. Penerimaan produksi berikut "
                                           "tidak diposting: ")
                                .arg(id));
                }
                const bool ownAccount = !resources_.isNull(5) && resources_.getInt64(5) != 0;
                if (!ownAccount && !defaultResourceAccount_) {
                    const QString name = resources_.getText(3);
                    resources_.reset();
                    throw core::DocumentRefused(
                        no, QStringLiteral("Sumber daya '%1' tidak memiliki akun dan perusahaan tidak memiliki akun "
                                           "sumber daya standar. Penerimaan produksi berikut tidak diposting: ")
                                .arg(name));
                }
                const double hours = resources_.isNull(1) ? 0.0 : resources_.getDouble(1);
                const db::Money rate = resources_.isNull(4) ? db::Money() : resources_.getMoney(4);
                const db::Money cost = resourceCost(hours, rate);
                total += cost;
                inventory::ItemAccount account;
                // The company's account carries no sub-accounts.
                account.GLAccountID = ownAccount ? resources_.getInt64(5) : *defaultResourceAccount_;
                for (int i = 0; ownAccount && i < 3; ++i)
                    if (!resources_.isNull(6 + i))
                        (i == 0   ? account.SubAccount1ID
                         : i == 1 ? account.SubAccount2ID
                                  : account.SubAccount3ID) = resources_.getInt64(6 + i);
                jv.lines.push_back(inventory::voucherLine(account, -cost));
            }
            resources_.reset();
        } catch (const db::MoneyOverflow&) {
            materials_.reset();
            resources_.reset();
            throw tooLarge(no);
        } catch (...) {
            materials_.reset();
            resources_.reset();
            throw;
        }
        jv.lines.push_back(inventory::voucherLine(inventoryAccount(no, productId), total));

        if (ledger::JVWriter::refusal(jv))
            throw core::DocumentRefused(
                no, QStringLiteral("Penerimaan produksi berikut tidak diposting karena jurnalnya tidak dapat "
                                   "dibuat (periode tidak sesuai atau jumlah terlalu besar): "));
        db::Money unitCost;
        try {
            unitCost = inventory::roundedCost(static_cast<long double>(total.raw()) / produced);
        } catch (const db::MoneyOverflow&) {
            throw tooLarge(no);
        }

        // Checked: now it is written.
        writer_.stage(jv);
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
        if (onOrder) completeOrder_.bind(":OrderID", orderId).exec();
    }

    // The run's vouchers, in the order their receipts posted, and its stock history.
    void writeStaged()
    {
        writer_.writeStaged();
        stock_.writeHistory();
    }

private:
    static core::DocumentRefused tooLarge(const QString& receiptNo)
    {
        return core::DocumentRefused(
            receiptNo, QStringLiteral("Penerimaan produksi berikut tidak diposting karena jumlahnya terlalu besar "
                                      "untuk dihitung: "));
    }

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

    inventory::StockLedger stock_;
    inventory::ItemCostRoll cost_;
    inventory::ItemAccounts accounts_;
    ledger::JVWriter writer_;
    db::Statement header_, materials_, resources_, completeOrder_;
    std::optional<int64_t> defaultResourceAccount_;
};

}  // namespace

QString ProductionReceiptPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih transaksi penerimaan tidak dapat diposting karena telah diubah atau dihapus sejak data "
        "terakhir ditampilkan.");
}

ProductionReceiptPosting::ProductionReceiptPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("MReceipt"), QStringLiteral("ReceiptID"), {}, order())
{}

ProductionReceiptPosting::Result ProductionReceiptPosting::post(const std::vector<core::CountedDocument>& counted,
                                                                const std::function<void()>& step)
{
    Result result;
    posting_.runInOneTransaction([&] {
        ReceiptWork work(db_);
        result = {posting_.post(
            counted, [&](const core::CountedDocument& d) { work.post(d.key); }, step)};
        work.writeStaged();
    });
    return result;
}

}  // namespace manufacturing
