#include "purchasing/ReceiptPosting.h"

#include <cmath>
#include <map>
#include <optional>
#include <unordered_map>

#include "core/DocumentPosting.h"
#include "core/ReadAhead.h"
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

// One claimed receipt and its lines as read with its chunk.
struct ReceiptRead {
    struct Line {
        QString seq;
        std::optional<double> received;
        std::optional<db::Money> price;
        int64_t vendorItemId = 0;
        std::optional<int> itemId;
        double perVendorUnit = 0;
        std::optional<int64_t> itemVendor;   // the vendor item's vendor, as stored
        std::optional<db::Money> storedPrice;  // its last price, as stored
    };
    QString receiptNo, orderNo;
    int glYear = 0, glPeriod = 0, warehouseId = 0;
    QDate date;
    QVariant orderId, vendorId;
    bool onOrder = false;
    double rate = 0;
    std::vector<Line> lines;
};

// The stock work of each claimed receipt, read a chunk of receipts at a time, with its
// statements prepared once per run.
class ReceiptWork {
public:
    ReceiptWork(db::Database& db, inventory::StockLedger& stock, const std::vector<core::CountedDocument>& counted)
        : db_(db),
          stock_(stock),
          cost_(db, stock),
          header_(db,
                  "SELECT s.c0, I.ReceiptNo, I.GLYear, I.GLPeriod, I.ReceiptDate, I.OrderID, I.PurchaseOrderNo,"
                  " I.VendorID, I.WarehouseID,\n"
                  "O.OrderStatus,\n"
                  "C.ExchangeRate AS CurrencyExchangeRate\n"
                  "FROM staged_rows(:documents) s\n"
                  "JOIN IReceipt I ON I.ReceiptID = s.c0\n"
                  "LEFT OUTER JOIN POrder O ON O.OrderID = I.OrderID\n"
                  "LEFT OUTER JOIN Vendor V ON V.VendorID = I.VendorID\n"
                  "LEFT OUTER JOIN Currency C ON C.CurrencyID = V.CurrencyID\n"
                  "ORDER BY s.rowid"),
          lines_(db,
                 "SELECT s.c0, RD.Seq, RD.QtyReceived, RD.UnitCost, RD.VItemID,\n"
                 "VI.ItemID, VI.QtyPerVItem, VI.VendorID, VI.VCost\n"
                 "FROM staged_rows(:documents) s\n"
                 "JOIN IRecDet RD ON RD.ReceiptID = s.c0\n"
                 "LEFT JOIN VendItem VI ON VI.VItemID = RD.VItemID\n"
                 "ORDER BY s.rowid, RD.Seq"),
          receipts_(counted, [this](const db::StagedRows& keys, auto& into) { readChunk(keys, into); })
    {
        // Nothing else of a receipt run reads the balances or the average costs.
        stock_.holdOnHand();
        cost_.holdAverages();
    }

    // What the run held back: the average costs and the vendor prices it changed.
    void finish()
    {
        cost_.write();
        db::StagedRows prices(3);
        for (const int64_t id : pricesChanged_) {
            const VendorPrice& p = prices_.at(id);
            prices.add(id).add(*p.price).add(p.date);  // a changed price is never empty
        }
        prices.writeWith(db_,
                         "UPDATE VendItem SET VCost = s.c1, VCostDate = s.c2\n"
                         "FROM staged_rows(:rows) s WHERE VendItem.VItemID = s.c0");
        completeOrders();
    }

    void post(const core::CountedDocument& d)
    {
        const ReceiptRead* in = receipts_.find(d);
        if (!in) throw db::DbError(db::DbErrorKind::Deleted, "Penerimaan tidak ditemukan.");
        const ReceiptRead& r = *in;
        const QVariant& receiptId = d.key;

        QString description = QStringLiteral("Receipt: ") + r.receiptNo;
        if (!r.orderNo.isEmpty()) description += QStringLiteral("   PO: ") + r.orderNo;

        // Each line as it moves the stock, judged whole before anything of the receipt is written.
        struct Moved {
            const ReceiptRead::Line* line;
            int itemId;
            db::Money unitCost;
            inventory::Quantity quantity;
        };
        std::vector<Moved> moved;
        std::vector<inventory::StockChange> changes;
        const auto refused = [&](const QString& why) {
            return core::DocumentRefused(r.receiptNo, QStringLiteral("Penerimaan berikut tidak diposting karena ") +
                                                          why + QStringLiteral(": "));
        };
        try {
            for (const ReceiptRead::Line& l : r.lines) {
                // A line is never left out: its stock would be lost.
                if (!l.itemId)
                    throw std::runtime_error(
                        QStringLiteral("Penerimaan '%1' tidak dapat diposting: item supplier pada rincian %2 tidak "
                                       "ditemukan.")
                            .arg(r.receiptNo, l.seq)
                            .toStdString());
                // The price per vendor unit in the home currency.
                // A unit cost beyond the amounts accepted is refused as any other amount is, even
                // where a vendor unit of many stock units would bring the stock's unit cost within it.
                const db::Money price = l.price.value_or(db::Money());
                if (!price.withinLimit()) throw db::MoneyOverflow();
                const db::Money homePrice = r.rate != 0 && r.rate != 1
                                                ? roundedAmount(static_cast<long double>(r.rate) * price.raw())
                                                : price;
                const db::Money stockUnitCost =
                    l.perVendorUnit > 0 ? roundedAmount(static_cast<long double>(homePrice.raw()) / l.perVendorUnit)
                                        : db::Money();
                inventory::Quantity quantity;
                if (l.received) {
                    quantity = l.perVendorUnit == 1
                                   ? *l.received
                                   : static_cast<double>(
                                         core::RoundIt(static_cast<long double>(*l.received) * l.perVendorUnit * 100) /
                                         100);
                }
                moved.push_back({&l, *l.itemId, stockUnitCost, quantity});
                changes.push_back({*l.itemId, r.warehouseId, quantity});
            }
        } catch (const db::MoneyOverflow&) {
            throw refused(QStringLiteral("jumlahnya melebihi batas yang dapat diposting"));
        }
        if (const auto why = stock_.refusal(r.glPeriod, changes)) throw refused(*why);
        if (!stock_.changesFit(changes))
            throw core::DocumentRefused(r.receiptNo, inventory::StockLedger::outOfRangeReason(QStringLiteral("Penerimaan")));

        try {
            for (const Moved& m : moved) {
                if (m.line->price) setVendorPrice(*m.line, r.vendorId, *m.line->price, r.date);
                stock_.addHistory({.glYear = r.glYear,
                                   .glPeriod = r.glPeriod,
                                   .type = inventory::StockMove::Receipt,
                                   .date = r.date,
                                   .description = description,
                                   .link = inventory::StockLink::Receipt,
                                   .linkId = receiptId.toLongLong()},
                                  m.itemId, r.warehouseId, m.quantity, m.unitCost);
                // The average cost the receipt brings can still leave the range once written.
                cost_.average(m.itemId, m.quantity.value_or(0.0), m.unitCost);
                stock_.changeOnHand(m.itemId, r.warehouseId, m.quantity);
            }
        } catch (const db::MoneyOverflow&) {
            throw std::runtime_error(
                ("Penerimaan '" + r.receiptNo + "' tidak dapat diposting: jumlahnya terlalu besar untuk dihitung.")
                    .toStdString());
        }

        if (r.orderId.isNull()) return;
        const auto [order, added] = orders_.try_emplace(r.orderId.toLongLong(), r.onOrder);
        if (!added) order->second = order->second || r.onOrder;
    }

private:
    // Nothing of a run changes what these read: a receipt's order status is read before the
    // receipts of the same order complete it, which leads to the same completion as reading it
    // after them (completing an order twice writes the same row).
    void readChunk(const db::StagedRows& keys, std::unordered_map<int64_t, ReceiptRead>& into)
    {
        Receipts::each(header_, keys, [&](const db::Statement& h) {
            ReceiptRead& r = into[h.getInt64(0)];
            r.receiptNo = h.getText(1);
            r.glYear = h.isNull(2) ? 0 : h.getInt(2);
            r.glPeriod = h.isNull(3) ? 0 : h.getInt(3);
            r.date = h.isNull(4) ? QDate() : h.getDate(4);
            r.orderId = h.getValue(5);
            r.orderNo = h.getText(6);
            r.vendorId = h.getValue(7);
            r.warehouseId = h.isNull(8) ? 0 : h.getInt(8);
            r.onOrder = !h.isNull(9) && h.getInt(9) == OnOrder;
            r.rate = h.isNull(10) ? 0.0 : h.getDouble(10);
        });
        Receipts::eachLine(lines_, keys, into, [](ReceiptRead& r, const db::Statement& l) {
            ReceiptRead::Line& line = r.lines.emplace_back();
            line.seq = l.getText(1);
            if (!l.isNull(2)) line.received = l.getDouble(2);
            if (!l.isNull(3)) line.price = l.getMoney(3);
            line.vendorItemId = l.isNull(4) ? 0 : l.getInt64(4);
            if (!l.isNull(5)) line.itemId = l.getInt(5);
            line.perVendorUnit = l.isNull(6) ? 0.0 : l.getDouble(6);
            line.itemVendor = core::optionalId(l, 7);
            if (!l.isNull(8)) line.storedPrice = l.getMoney(8);
        });
        // The chunk's items: their balances and costs read at once.
        std::vector<int> items;
        for (const auto& [key, r] : into)
            for (const ReceiptRead::Line& l : r.lines)
                if (l.itemId) items.push_back(*l.itemId);
        stock_.expectItems(items);
        cost_.expect(items);
    }

    // The vendor item's price and its date become the receipt's when the price changed; only the
    // line's own vendor item, and only for its own vendor: another vendor item of the same stock
    // item may come in another unit. Kept in memory until finish(), as a later receipt of the run
    // reads it.
    void setVendorPrice(const ReceiptRead::Line& l, const QVariant& vendorId, db::Money price, const QDate& date)
    {
        auto [it, added] = prices_.try_emplace(l.vendorItemId);
        VendorPrice& p = it->second;
        if (added) {
            p.vendor = l.itemVendor;
            p.price = l.storedPrice;
        }
        bool isId = false;
        const int64_t vendor = vendorId.toLongLong(&isId);
        if (!p.vendor || vendorId.isNull() || !isId || vendor != *p.vendor || p.price == price) return;
        p.price = price;
        p.date = date;
        if (!p.changed) pricesChanged_.push_back(l.vendorItemId);
        p.changed = true;
    }

    // Once per order the run received on, at its end: every claimed receipt counts as posted
    // from the claim on, and a receipt run refuses none, so this completes what completing after
    // each receipt did. An order line is complete once the posted receipts hold what it ordered;
    // an order still on order completes when every one of its lines is complete. The sum names
    // the staged order, not the line's: so it is a condition of the join, worked out for the
    // lines of the run's orders only; and it finds each receipt by its key, never through the
    // receipts posted (which the statistics, taken before this run posted them, count as few).
    void completeOrders()
    {
        db::StagedRows orders(2);
        for (const auto& [id, onOrder] : orders_) orders.add(id).add(int64_t(onOrder));
        orders.writeWith(db_,
                         "UPDATE POrdDet SET Completed = 1\n"
                         "FROM staged_rows(:rows) s\n"
                         "WHERE POrdDet.OrderID = s.c0 AND COALESCE(POrdDet.Completed, 0) = 0\n"
                         "AND COALESCE(POrdDet.QtyOrdered, 0) <= 0.0000001 + (SELECT COALESCE(SUM(RD.QtyReceived), 0)\n"
                         "  FROM IRecDet RD JOIN IReceipt I ON I.ReceiptID = RD.ReceiptID\n"
                         "  WHERE RD.OrderID = s.c0 AND RD.Seq = POrdDet.Seq AND +I.Posted = 1"
                         " AND +I.DeletedAt IS NULL)");
        // OrderStatus 3: completed.
        orders.writeWith(db_,
                         "UPDATE POrder SET OrderStatus = 3\n"
                         "FROM staged_rows(:rows) s\n"
                         "WHERE POrder.OrderID = s.c0 AND s.c1 = 1 AND NOT EXISTS (SELECT 1 FROM POrdDet D\n"
                         "  WHERE D.OrderID = POrder.OrderID AND COALESCE(D.Completed, 0) = 0)");
    }

    using Receipts = core::ReadAhead<ReceiptRead>;
    db::Database& db_;
    inventory::StockLedger& stock_;
    inventory::ItemCostRoll cost_;
    struct VendorPrice {
        std::optional<int64_t> vendor;
        std::optional<db::Money> price;
        QDate date;
        bool changed = false;
    };

    db::Statement header_, lines_;
    std::map<int64_t, bool> orders_;  // each order the run received on: still on order when read
    Receipts receipts_;
    std::unordered_map<int64_t, VendorPrice> prices_;
    std::vector<int64_t> pricesChanged_;  // in the order the run first changed them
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
        ReceiptWork work(db_, stock, postable);
        result = {posting_.post(
            postable, [&](const core::CountedDocument& d) { work.post(d); }, step)};
        work.finish();
        stock.writeHistory();
    });
    result.refused.insert(result.refused.begin(), missing.begin(), missing.end());
    return result;
}

}  // namespace purchasing
