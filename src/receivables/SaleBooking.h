#pragma once
// The accounting of one sale, the one way an invoice and a cash sale are booked: per line in
// `Seq` order the sales account credited with the line amount, and for a stocked item with a
// cost the cost debited to cost of goods sold and credited to inventory (never converted);
// then the two taxes on their accounts, the shipping cost on the company's default sales
// account, the receivable account (for a cash sale the cash account) debited with the sale's
// amount, unconverted unless that account keeps the company's currency, and the exchange
// difference on the currency's gain-and-loss account.
// Sales, taxes and shipping are converted at the currency's rate when it is neither 0 nor 1.
// Every stocked line leaves the warehouse on its line, the sale's only where the line has none.
//
// Accounts of items come from inventory::ItemAccounts (the item's own, else the company's
// default). A sale that cannot be booked (an account missing, no warehouse for its stock,
// amounts or quantities beyond the accepted range, lines that do not add up to its amount, a
// voucher the ledger would refuse) is refused with core::DocumentRefused before anything is
// written.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/DocumentPosting.h"
#include "core/RunLookup.h"
#include "inventory/ItemAccounts.h"
#include "inventory/StockLedger.h"
#include "ledger/JVWriter.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

struct SaleLine {
    int seq = 0;
    int itemId = 0;  // 0: a line without an item (a note, or an amount of its own)
    std::optional<double> quantity;
    std::optional<db::Money> unitPrice;
    // The lots the price applies to when the document stored them; else the quantity counted
    // by the item's weight.
    std::optional<double> lots;
    double unitWgtGross = 0;
    bool stocked = false;
    // The item is there and not deleted: a sale books only items that exist, stocked or not.
    bool itemLive = true;
    db::Money unitCost;  // the item's cost by its costing method
    int warehouseId = 0;  // 0: the sale's
    // Taken back by a return posted before the sale was booked: its (negative) amount goes on
    // the sales-return account, and it moves no stock and no cost (the return moved them).
    bool returned = false;
};

// The unit cost a stocked line is valued at: `WgtAvgCost` under costing method 1, else
// `StandardCost`.
db::Money itemUnitCost(int costingMethod, std::optional<db::Money> wgtAvgCost, std::optional<db::Money> standardCost);

// What a sale's line (or a return of it) takes from its item: its weight, whether its type is
// stocked, and its unit cost as itemUnitCost() values it; for a return, the cost of a stocked
// item, none when its type is not stocked or it has none. An item that is not there gives none
// of them.
struct SoldItem {
    bool found = false;
    bool live = false;  // found and not deleted
    double unitWgtGross = 0;
    bool stocked = false;
    db::Money unitCost;
    std::optional<db::Money> stockedCost;
};
// Each item read once for a sales run (nothing of such a run changes an item's weight, type or
// costs), by the item's identifier.
core::RunLookup<SoldItem> soldItems(db::Database& db);

struct Sale {
    QString number;  // how a refusal names it
    db::Money amount;  // the receivable's (or the cash's) debit
    // The debit's account keeps the company's currency (a cash sale in another): converted at
    // the rate as the sales are, the rounding on the exchange account.
    bool convertDebit = false;
    double rate = 0;
    int warehouseId = 0;
    db::Money shipping;
    TaxBuckets buckets;
    QString tax1Code, tax2Code;
    double tax1Rate = 0, tax2Rate = 0;
    std::optional<int64_t> tax1Account, tax2Account;
    std::optional<int64_t> receivable, exchange;
    std::optional<int64_t> salesReturn;  // for the returned lines
    std::vector<SaleLine> lines;
};

// A stocked line as it leaves its warehouse.
struct SoldStock {
    int seq = 0;
    int itemId = 0;
    int warehouseId = 0;
    inventory::Quantity quantity;
    db::Money unitCost;
};

// The company's live sales-return account; none when it has none or it was deleted.
std::optional<int64_t> salesReturnAccount(db::Database& db);

// Made for one posting run (its statements must not outlast the connection).
class SaleBooking {
public:
    // `reason` makes the refusal's lead of a why ("Faktur berikut tidak diposting karena …: ").
    SaleBooking(db::Database& db, inventory::StockLedger& stock, std::function<QString(const QString&)> reason);

    // Adds the sale's lines to `jv` (its header filled by the caller) and gives the stock it
    // takes; throws core::DocumentRefused, having written nothing, when it cannot be booked.
    std::vector<SoldStock> book(const Sale& sale, ledger::JVDocument& jv);
    // The items a chunk's sales name: their accounts and stock are read at once.
    void expect(const std::vector<int64_t>& itemIds);

private:
    db::Database& db_;
    inventory::ItemAccounts accounts_;
    inventory::StockLedger& stock_;
    std::function<QString(const QString&)> reason_;
};

}  // namespace receivables
