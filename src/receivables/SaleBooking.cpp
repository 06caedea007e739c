/*
 * Books one sale as voucher lines. Per line, book() credits sales (or the sales-return account for
 * returned lines), and for stocked items it debits cost of goods and credits inventory. Then it
 * adds the taxes, shipping, the debit and the exchange difference. It checks that these lines
 * balance and that the ledger and the stock ledger accept them, and returns the stock that leaves.
 * Every refusal is a core::DocumentRefused naming the sale's number.
 */
#include "receivables/SaleBooking.h"

#include "core/ExchangeConversion.h"
#include "ledger/LiveAccounts.h"
#include "platform/db/DbError.h"
#include "receivables/LineAmount.h"

namespace receivables {

db::Money itemUnitCost(int costingMethod, std::optional<db::Money> wgtAvgCost, std::optional<db::Money> standardCost)
{
    // A costing method other than 1, including a null one read as 0, uses StandardCost. A null
    // cost under the chosen method gives 0 and never falls back to the other cost, so method 1
    // with no WgtAvgCost costs 0.
    return (costingMethod == 1 ? wgtAvgCost : standardCost).value_or(db::Money());
}

core::RunLookup<SoldItem> soldItems(db::Database& db)
{
    return {db,
            "SELECT I.UnitWgtGross, T.Inventory, T.CostingMethod, I.WgtAvgCost, I.StandardCost, I.DeletedAt\n"
            "FROM Item I\n"
            "LEFT JOIN ItemType T ON T.ItemTypeID = I.ItemTypeID\n"
            "WHERE I.ItemID = :id",
            [](const db::Statement& i) {
                const int costingMethod = i.isNull(2) ? 0 : i.getInt(2);
                const std::optional<db::Money> average = core::optionalMoney(i, 3), standard = core::optionalMoney(i, 4);
                const bool stocked = !i.isNull(1) && i.getBool(1);
                // found is true for any row read. stockedCost is the chosen method's cost only for
                // a stocked type and stays empty when that cost is null, while unitCost then gives
                // 0.
                return SoldItem{true, i.isNull(5), i.isNull(0) ? 0.0 : i.getDouble(0), stocked,
                                itemUnitCost(costingMethod, average, standard),
                                stocked ? (costingMethod == 1 ? average : standard) : std::nullopt};
            }};
}

std::optional<int64_t> salesReturnAccount(db::Database& db)
{
    db::Statement read(db,
                       "SELECT G.GLAccountID FROM Company C\n"
                       "JOIN GLAccnt G ON G.GLAccountID = C.DfltSalesReturnGLAccountID AND G.DeletedAt IS NULL\n"
                       "LIMIT 1");
    // There is no row when the company names no account or the named account is deleted; both give
    // none.
    return read.step() ? core::optionalId(read, 0) : std::nullopt;
}

SaleBooking::SaleBooking(db::Database& db, inventory::StockLedger& stock, std::function<QString(const QString&)> reason)
    : db_(db), accounts_(db), stock_(stock), reason_(std::move(reason))
{}

void SaleBooking::expect(const std::vector<int64_t>& itemIds)
{
    accounts_.expect(itemIds);
    // The accounts and the stock of these items are both requested ahead; the ids are narrowed to
    // int for the stock ledger.
    stock_.expectItems(std::vector<int>(itemIds.begin(), itemIds.end()));
}

std::vector<SoldStock> SaleBooking::book(const Sale& sale, ledger::JVDocument& jv)
{
    const QString& no = sale.number;
    const auto refused = [&](const QString& why) { return core::DocumentRefused(no, reason_(why)); };
    // Checked before any line is added, so a sale without a receivable account leaves jv
    // untouched.
    if (!sale.receivable) throw refused(QStringLiteral("mata uangnya tidak mempunyai akun piutang"));

    const core::ExchangeConversion conversion(sale.rate);
    const size_t first = jv.lines.size();
    db::Money diff;
    const auto add = [&](const inventory::ItemAccount& account, db::Money amount) {
        jv.lines.push_back(inventory::voucherLine(account, amount));
    };
    // A credit in the customer's currency, converted; what the rounding adds goes to the
    // exchange difference.
    const auto credit = [&](const inventory::ItemAccount& account, db::Money amount) {
        const db::Money converted = conversion.convert(amount);
        // Each credit adds its converted amount minus the original to diff, and the debit adds the
        // sale amount minus its own booked form. The cost lines cancel each other. Once the
        // exchange line takes diff, the voucher sums to the sale's amount minus the unconverted
        // credits. So lines of 100, tax 10 and shipping 5 balance an amount of 115 at any rate,
        // while 116 is refused.
        diff += converted - amount;
        add(account, -converted);
    };
    const auto accountOf = [&](int itemId, inventory::ItemAccountPurpose purpose) {
        try {
            return accounts_.of(itemId, purpose);
        } catch (const db::DbError&) {
            // A database failure passes through unchanged and is never turned into a refusal. Any
            // other lookup error refuses the sale, with its closing period dropped.
            throw;
        } catch (const std::runtime_error& e) {
            QString why = QString::fromStdString(e.what());
            if (why.endsWith(QLatin1Char('.'))) why.chop(1);
            throw refused(why);
        }
    };
    // Used by lines without an item that carry an amount, and by shipping. Each refuses with its
    // own reason when the company has no default sales account.
    const auto defaultSales = [&](const char* why) -> inventory::ItemAccount {
        const std::optional<int64_t> dflt = inventory::companyDefaultAccount(db_, inventory::ItemAccountPurpose::Sales);
        if (!dflt) throw refused(QString::fromUtf8(why));
        return {*dflt, {}, {}, {}};
    };

    std::vector<SoldStock> sold;
    std::vector<inventory::StockChange> changes;
    try {
        for (const SaleLine& l : sale.lines) {
            // With stored lots, the price applies to the lots with weight 0, and a line without a
            // quantity prices nothing. Otherwise the quantity and the item's weight go to
            // lineAmount. An amount lineAmount does not give is booked as 0.
            const db::Money amount = (l.lots ? lineAmount(l.quantity ? l.lots : std::nullopt, l.unitPrice, 0)
                                             : lineAmount(l.quantity, l.unitPrice, l.unitWgtGross))
                                         .value_or(db::Money());
            // Returned lines are handled before the item checks. Only their price is credited, to
            // the sales-return account; they add no cost and no stock change, and need no live
            // item.
            if (l.returned) {
                if (!sale.salesReturn)
                    throw refused(
                        QStringLiteral("ada barang yang diretur dan perusahaan tidak memiliki akun retur"
                                       " penjualan"));
                credit({*sale.salesReturn, {}, {}, {}}, amount);
                continue;
            }
            if (l.itemId == 0) {
                // A line without an item (a note) carries no amount of its own.
                if (amount.isZero()) continue;
                credit(defaultSales("ada rincian tanpa item dan perusahaan tidak memiliki akun penjualan default"),
                       amount);
                continue;
            }
            if (!l.itemLive) throw refused(inventory::StockLedger::missingItemReason());
            credit(accountOf(l.itemId, inventory::ItemAccountPurpose::Sales), amount);
            if (!l.stocked) continue;
            // A stocked line whose cost is zero, from no cost or no quantity, books no cost lines
            // but still leaves its warehouse.
            const db::Money cost = lineAmount(l.quantity, l.unitCost, 0).value_or(db::Money());
            if (!cost.isZero()) {
                add(accountOf(l.itemId, inventory::ItemAccountPurpose::CostOfGoods), cost);
                add(accountOf(l.itemId, inventory::ItemAccountPurpose::Inventory), -cost);
            }
            // The goods leave from where the line says they are; never from "no warehouse".
            const int warehouse = l.warehouseId != 0 ? l.warehouseId : sale.warehouseId;
            sold.push_back({l.seq, l.itemId, warehouse, l.quantity, l.unitCost});
            // Stock goes out as a negative change: a line of 3 becomes -3.
            changes.push_back(
                {l.itemId, warehouse, l.quantity ? inventory::Quantity(-*l.quantity) : inventory::Quantity()});
        }

        const auto taxLine = [&](const QString& code, double rate, const std::optional<int64_t>& account) {
            const db::Money tax = sale.buckets.taxOn(code, rate);
            if (tax.isZero()) return;
            if (!account) throw refused(QStringLiteral("pajaknya tidak mempunyai akun"));
            credit({*account, {}, {}, {}}, tax);
        };
        taxLine(sale.tax1Code, sale.tax1Rate, sale.tax1Account);
        taxLine(sale.tax2Code, sale.tax2Rate, sale.tax2Account);
        if (!sale.shipping.isZero())
            credit(defaultSales("ada ongkos kirim dan perusahaan tidak memiliki akun penjualan default"),
                   sale.shipping);
        const db::Money debit = sale.convertDebit ? conversion.convert(sale.amount) : sale.amount;
        diff += sale.amount - debit;
        add({*sale.receivable, {}, {}, {}}, debit);
        // The exchange account is needed only when a difference remains.
        if (!diff.isZero()) {
            if (!sale.exchange)
                throw refused(QStringLiteral("mata uangnya tidak mempunyai akun laba/rugi selisih kurs"));
            add({*sale.exchange, {}, {}, {}}, diff);
        }
    } catch (const db::MoneyOverflow&) {
        // An overflow anywhere in the lines, taxes, shipping or difference refuses the sale by its
        // number.
        throw refused(QStringLiteral("jumlahnya melebihi batas yang dapat diposting"));
    }

    db::Money sum;
    for (size_t i = first; i < jv.lines.size(); ++i) sum += jv.lines[i].GLAmount;
    // The stored total disagrees with the lines, taxes and shipping.
    if (!sum.isZero()) throw refused(QStringLiteral("totalnya tidak sama dengan rinciannya"));
    // The checks run in this order: the balance, the ledger's rules for the voucher, then, only
    // when stock moves, the stock ledger's refusal for the period and the range of the changes.
    if (const auto why = ledger::JVWriter::refusal(db_, jv))
        throw refused(ledger::voucherRefusalReason(*why));
    // Goods leave only from a warehouse that is there, and only items that are there leave.
    if (!changes.empty())
        if (const auto why = stock_.refusal(jv.GLPeriod, changes)) throw refused(*why);
    if (!changes.empty() && !stock_.changesFit(changes))
        throw core::DocumentRefused(no, inventory::StockLedger::outOfRangeReason(QStringLiteral("Faktur")));
    return sold;
}

}  // namespace receivables
