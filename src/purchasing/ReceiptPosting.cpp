#include "purchasing/ReceiptPosting.h"

#include <cmath>
#include <map>
#include <optional>

#include "core/SharedRoutines.h"
#include "inventory/AverageCost.h"
#include "inventory/StockLedger.h"
#include "platform/db/DbError.h"

namespace purchasing {

namespace {

constexpr int OnOrder = 2;

// Ten-thousandths as a whole number, a tie going to the even one; MoneyOverflow beyond the
// amounts accepted.
db::Money roundedAmount(long double tenThousandths)
{
    const long double rounded = std::nearbyint(tenThousandths);
    if (!std::isfinite(rounded) || std::fabs(rounded) > static_cast<long double>(db::Money::LimitRaw))
        throw db::MoneyOverflow();
    return db::Money::fromRaw(static_cast<int64_t>(rounded));
}

// The stock work of one claimed receipt, with its statements prepared once per run.
class ReceiptWork {
public:
    ReceiptWork(db::Database& db, inventory::StockLedger& stock)
        : stock_(stock),
          cost_(db, stock),
          header_(db,
                  "SELECT I.ReceiptNo, I.GLYear, I.GLPeriod, I.ReceiptDate, I.OrderID, I.PurchaseOrderNo, I.VendorID,"
                  " I.WarehouseID,\n"
                  "O.OrderStatus,\n"
                  "C.ExchangeRate AS CurrencyExchangeRate\n"
                  "FROM IReceipt I\n"
                  "LEFT OUTER JOIN POrder O ON O.OrderID = I.OrderID\n"
                  "LEFT OUTER JOIN Vendor V ON V.VendorID = I.VendorID\n"
                  "LEFT OUTER JOIN Currency C ON C.CurrencyID = V.CurrencyID\n"
                  "WHERE I.ReceiptID = :ReceiptID"),
          lines_(db,
                 "SELECT RD.Seq, RD.QtyReceived, RD.UnitCost, RD.VItemID,\n"
                 "PD.Completed,\n"
                 "VI.ItemID, VI.QtyPerVItem\n"
                 "FROM IRecDet RD\n"
                 "LEFT JOIN POrdDet PD ON PD.OrderID = RD.OrderID AND PD.Seq = RD.Seq\n"
                 "LEFT JOIN VendItem VI ON VI.VItemID = RD.VItemID\n"
                 "WHERE RD.ReceiptID = :ReceiptID\n"
                 "ORDER BY RD.Seq"),
          // Only the line's own vendor item: another vendor item of the same stock item may
          // come in another unit.
          vendorPrice_(db,
                       "UPDATE VendItem SET VCost = :VCost, VCostDate = :VCostDate\n"
                       "WHERE VItemID = :VItemID AND VendorID = :VendorID AND VCost IS NOT :VCost"),
          // An order line is complete once the posted receipts hold what it ordered.
          completeLines_(db,
                         "UPDATE POrdDet SET Completed = 1\n"
                         "WHERE OrderID = :OrderID AND COALESCE(Completed, 0) = 0\n"
                         "AND COALESCE(QtyOrdered, 0) <= :Tolerance + (SELECT COALESCE(SUM(RD.QtyReceived), 0)\n"
                         "  FROM IRecDet RD JOIN IReceipt I ON I.ReceiptID = RD.ReceiptID\n"
                         "  WHERE RD.OrderID = POrdDet.OrderID AND RD.Seq = POrdDet.Seq AND I.Posted = 1"
                         " AND I.DeletedAt IS NULL)"),
          openLine_(db, "SELECT 1 FROM POrdDet WHERE OrderID = :OrderID AND COALESCE(Completed, 0) = 0 LIMIT 1"),
          completeOrder_(db,
                         "UPDATE POrder\n"
                         "SET OrderStatus = 3\n"
                         "WHERE OrderID =:OrderID\n"
                         "-- OrderStatus 3 = Completed")
    {}

    void post(const QVariant& receiptId)
    {
        header_.bind(":ReceiptID", receiptId);
        core::stepClaimedRow(header_, "Penerimaan tidak ditemukan.");
        const QString receiptNo = header_.getText(0);
        const int glYear = header_.isNull(1) ? 0 : header_.getInt(1);
        const int glPeriod = header_.isNull(2) ? 0 : header_.getInt(2);
        const QDate receiptDate = header_.isNull(3) ? QDate() : header_.getDate(3);
        const QVariant orderId = header_.getValue(4);
        const QString orderNo = header_.getText(5);
        const QVariant vendorId = header_.getValue(6);
        const int warehouseId = header_.isNull(7) ? 0 : header_.getInt(7);
        const bool onOrder = !header_.isNull(8) && header_.getInt(8) == OnOrder;
        const double rate = header_.isNull(9) ? 0.0 : header_.getDouble(9);
        header_.reset();

        QString description = QStringLiteral("Receipt: ") + receiptNo;
        if (!orderNo.isEmpty()) description += QStringLiteral("   PO: ") + orderNo;

        lines_.bind(":ReceiptID", receiptId);
        try {
            while (lines_.step()) {
                const bool priced = !lines_.isNull(2);
                // A line is never left out: its stock would be lost.
                if (lines_.isNull(5))
                    throw std::runtime_error(
                        QStringLiteral("Penerimaan '%1' tidak dapat diposting: item supplier pada rincian %2 tidak "
                                       "ditemukan.")
                            .arg(receiptNo, lines_.getText(0))
                            .toStdString());
                const int itemId = lines_.getInt(5);
                const double perVendorUnit = lines_.isNull(6) ? 0.0 : lines_.getDouble(6);

                // The price per vendor unit in the home currency.
                const db::Money price = priced ? lines_.getMoney(2) : db::Money();
                const db::Money homePrice =
                    rate != 0 && rate != 1 ? roundedAmount(static_cast<long double>(rate) * price.raw()) : price;
                if (priced) writeVendorPrice(lines_.getInt64(3), vendorId, price, receiptDate);

                const db::Money stockUnitCost =
                    perVendorUnit > 0 ? roundedAmount(static_cast<long double>(homePrice.raw()) / perVendorUnit)
                                      : db::Money();
                inventory::Quantity quantity;
                if (!lines_.isNull(1)) {
                    const double received = lines_.getDouble(1);
                    quantity = perVendorUnit == 1
                                   ? received
                                   : static_cast<double>(
                                         core::RoundIt(static_cast<long double>(received) * perVendorUnit * 100) / 100);
                }

                stock_.addHistory({.glYear = glYear,
                                   .glPeriod = glPeriod,
                                   .type = inventory::StockMove::Receipt,
                                   .date = receiptDate,
                                   .description = description,
                                   .link = inventory::StockLink::Receipt,
                                   .linkId = receiptId.toLongLong()},
                                  itemId, warehouseId, quantity, stockUnitCost);
                cost_.average(itemId, quantity.value_or(0.0), stockUnitCost);
                stock_.changeOnHand(itemId, warehouseId, quantity);
            }
            lines_.reset();
        } catch (const db::MoneyOverflow&) {
            lines_.reset();
            throw std::runtime_error(
                ("Penerimaan '" + receiptNo + "' tidak dapat diposting: jumlahnya terlalu besar untuk dihitung.")
                    .toStdString());
        } catch (...) {
            lines_.reset();
            throw;
        }

        if (orderId.isNull()) return;
        completeLines_.bind(":OrderID", orderId).bind(":Tolerance", 0.0000001).exec();
        // The order completes when every one of its lines is complete, not only this receipt's.
        if (!onOrder) return;
        openLine_.bind(":OrderID", orderId);
        const bool open = openLine_.step();
        openLine_.reset();
        if (!open) completeOrder_.bind(":OrderID", orderId).exec();
    }

private:
    void writeVendorPrice(int64_t vendorItemId, const QVariant& vendorId, db::Money price, const QDate& date)
    {
        vendorPrice_.bind(":VCost", price).bind(":VItemID", vendorItemId).bind(":VendorID", vendorId);
        if (date.isValid())
            vendorPrice_.bind(":VCostDate", date);
        else
            vendorPrice_.bind(":VCostDate", nullptr);
        vendorPrice_.exec();
    }

    inventory::StockLedger& stock_;
    inventory::ItemCostRoll cost_;
    db::Statement header_, lines_, vendorPrice_, completeLines_, openLine_, completeOrder_;
};

// The unposted live receipts with a line whose vendor item is gone or names no stock item.
std::map<qint64, QString> receiptsWithoutVendorItems(db::Database& db)
{
    db::Statement st(db,
                     "SELECT DISTINCT I.ReceiptID, I.ReceiptNo\n"
                     "FROM IReceipt I\n"
                     "JOIN IRecDet RD ON RD.ReceiptID = I.ReceiptID\n"
                     "LEFT JOIN VendItem VI ON VI.VItemID = RD.VItemID\n"
                     "WHERE I.Posted = 0 AND I.DeletedAt IS NULL AND (VI.VItemID IS NULL OR VI.ItemID IS NULL)");
    std::map<qint64, QString> out;
    while (st.step()) out[st.getInt64(0)] = st.getText(1);
    return out;
}

}  // namespace

QString ReceiptPosting::skipMessage()
{
    return QStringLiteral(
        "Satu atau lebih transaksi penerimaan tidak dapat diposting karena telah diubah atau dihapus sejak data "
        "terakhir ditampilkan.");
}

ReceiptPosting::ReceiptPosting(db::Database& db)
    : PostingKind(db, QStringLiteral("IReceipt"), QStringLiteral("ReceiptID"), {}, order())
{}

ReceiptPosting::Result ReceiptPosting::post(const std::vector<core::CountedDocument>& counted,
                                            const std::function<void()>& step)
{
    // Looked for before the run; a vendor item removed between this look and the claims
    // stops the run instead (ReceiptWork).
    const std::map<qint64, QString> withoutVendorItems = receiptsWithoutVendorItems(db_);
    std::vector<core::RefusedDocument> missing;
    std::vector<core::CountedDocument> postable;
    for (const core::CountedDocument& d : counted) {
        const auto refused = withoutVendorItems.find(d.key.toLongLong());
        if (refused == withoutVendorItems.end()) {
            postable.push_back(d);
            continue;
        }
        missing.push_back({d.key, refused->second,
                           QStringLiteral("Penerimaan berikut tidak diposting karena ada item supplier pada "
                                          "rinciannya yang tidak ditemukan: ")});
        if (step) step();
    }
    Result result;
    // The staged stock history commits or rolls back with the claims.
    posting_.runInOneTransaction([&] {
        inventory::StockLedger stock(db_);
        ReceiptWork work(db_, stock);
        result = {posting_.post(
            postable, [&](const core::CountedDocument& d) { work.post(d.key); }, step)};
        stock.writeHistory();
    });
    result.refused.insert(result.refused.begin(), missing.begin(), missing.end());
    return result;
}

}  // namespace purchasing
