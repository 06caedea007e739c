#pragma once
// The ledger accounts a posting takes from an item: the item's own account for the purpose
// with its three sub-accounts, else the company's default account for that purpose (which
// carries no sub-accounts), else the run is refused naming the item. Every posting that takes
// an account from an item goes through here, so none of them can post to account 0.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "core/RunLookup.h"
#include "ledger/JVWriter.h"
#include "platform/db/Database.h"

namespace inventory {

enum class ItemAccountPurpose {
    Sales,        // SalesGLAccountID, the company's DfltSalesGLAccountID
    CostOfGoods,  // COGSGLAccountID, DfltCOGSGLAccountID
    Inventory,    // InventoryGLAccountID, DfltInventoryGLAccountID
};

struct ItemAccount {
    int64_t GLAccountID = 0;
    // The sub-accounts stored with the item's own account; none with a company default.
    std::optional<int64_t> SubAccount1ID, SubAccount2ID, SubAccount3ID;

    bool operator==(const ItemAccount&) const = default;
};

// A voucher line of `amount` on the account with its sub-accounts; `seq` 0 leaves the line's
// place to the writer.
ledger::JVLine voucherLine(const ItemAccount& account, db::Money amount, int seq = 0);

// The account for `purpose` of item `itemId` as described above. Throws std::runtime_error
// with the message for the user when neither the item nor the company has one, or when
// there is no such item.
ItemAccount itemAccount(db::Database& db, int64_t itemId, ItemAccountPurpose purpose);

// The company's default account for `purpose`; empty when it has none.
std::optional<int64_t> companyDefaultAccount(db::Database& db, ItemAccountPurpose purpose);
// The company's live default account for `purpose`, for a posting run that puts whole
// documents on it; throws core::RunRefused with `missing` (and `refusal` for a run that names
// the documents it needed) when the company has none or it was deleted.
int64_t requiredCompanyAccount(db::Database& db, ItemAccountPurpose purpose, const QString& missing,
                               const QString& refusal);

// The same for a posting run over many lines: the statements are prepared once, and each item's
// account is read once (nothing of a run changes an item's accounts). It lives for one run only
// (its statements must not outlast the connection).
class ItemAccounts {
public:
    explicit ItemAccounts(db::Database& db);
    ItemAccount of(int64_t itemId, ItemAccountPurpose purpose);
    // Reads the accounts of a chunk's items in one statement (core::RunLookup::expect).
    void expect(const std::vector<int64_t>& itemIds) { items_.expect(itemIds); }

    // What a run keeps of an item: its number and, for each purpose, its own account and the
    // company's default.
    struct Item {
        bool found = false;
        QString itemNo;
        std::array<std::optional<ItemAccount>, 3> own;
        std::array<std::optional<int64_t>, 3> dflt;
    };

private:
    core::RunLookup<Item> items_;
};

}  // namespace inventory
