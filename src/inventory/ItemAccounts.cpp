/*
 * Finds the ledger account a posting takes from an item for one of three purposes. One row per
 * item carries the item number, four columns per purpose (account and three sub-accounts) and the
 * company's three defaults. ItemAccounts parses that row into Item through core::RunLookup, and
 * of() picks the item's own account, then the default, or else throws. The order of the purposes
 * in columnsOf and in the arrays must follow ItemAccountPurpose's values, because they are indexed
 * by them.
 */
#include "inventory/ItemAccounts.h"

#include <stdexcept>

#include "core/DocumentPosting.h"
#include "ledger/LiveAccounts.h"

namespace inventory {

namespace {

struct PurposeColumns {
    const char* prefix;  // of the item's columns: SalesGLAccountID, SalesSubAccount1ID, …
    const char* dflt;    // the company's default
    const char* spoken;  // in the refusal
};

const PurposeColumns& columnsOf(ItemAccountPurpose purpose)
{
    // Indexed by ItemAccountPurpose's value, so the rows must stay in the enum's order.
    static const PurposeColumns columns[] = {
        {"Sales", "DfltSalesGLAccountID", "penjualan"},
        {"COGS", "DfltCOGSGLAccountID", "HPP"},
        {"Inventory", "DfltInventoryGLAccountID", "inventori"},
    };
    return columns[static_cast<int>(purpose)];
}

// Every purpose's columns of the item and the company's defaults, in one row.
std::string readSql()
{
    std::string columns = "SELECT I.ItemNo";
    std::string defaults;
    for (const ItemAccountPurpose purpose :
         {ItemAccountPurpose::Sales, ItemAccountPurpose::CostOfGoods, ItemAccountPurpose::Inventory}) {
        const std::string p = columnsOf(purpose).prefix;
        columns += ", I." + p + "GLAccountID, I." + p + "SubAccount1ID, I." + p + "SubAccount2ID, I." + p +
                   "SubAccount3ID";
        // Each default is a subquery on the first Company row, so the item row carries it without
        // a join.
        defaults += ",\n  (SELECT C." + std::string(columnsOf(purpose).dflt) + " FROM Company C LIMIT 1)";
    }
    // The resulting columns are: 0 ItemNo; 1 to 12 the item's accounts, four per purpose; 13 to 15
    // the three defaults.
    return columns + defaults + "\nFROM Item I\nWHERE I.ItemID = :id";
}

}  // namespace

ItemAccounts::ItemAccounts(db::Database& db)
    : items_(db, readSql(), [](const db::Statement& r) {
          Item item{true, r.getText(0), {}, {}};
          for (size_t p = 0; p < 3; ++p) {
              // Purpose p's account sits at 1 + 4p: Sales at 1, COGS at 5 and Inventory at 9, each
              // followed by its three sub-accounts.
              const int at = 1 + int(p) * 4;
              // The item's own account counts only when its main account id is present; its
              // sub-accounts are then taken as they are.
              if (const std::optional<int64_t> own = core::optionalId(r, at))
                  item.own[p] = ItemAccount{*own, core::optionalId(r, at + 1), core::optionalId(r, at + 2),
                                            core::optionalId(r, at + 3)};
              // The defaults follow the twelve item columns, at 13, 14 and 15.
              item.dflt[p] = core::optionalId(r, 13 + int(p));
          }
          return item;
      })
{}

ItemAccount ItemAccounts::of(int64_t itemId, ItemAccountPurpose purpose)
{
    const Item& item = items_.of(itemId);
    // A missing item is refused before any account is chosen.
    if (!item.found)
        throw std::runtime_error(QStringLiteral("Item dengan ID %1 tidak ditemukan.").arg(itemId).toStdString());
    const size_t p = static_cast<size_t>(purpose);
    if (item.own[p]) return *item.own[p];
    // A company default carries no sub-accounts.
    if (item.dflt[p]) return {*item.dflt[p], {}, {}, {}};
    throw std::runtime_error(QStringLiteral("Item '%1' tidak memiliki akun %2 dan perusahaan tidak memiliki akun "
                                            "default.")
                                 .arg(item.itemNo, QString::fromLatin1(columnsOf(purpose).spoken))
                                 .toStdString());
}

ledger::JVLine voucherLine(const ItemAccount& account, db::Money amount, int seq)
{
    ledger::JVLine l;
    l.GLAccountID = account.GLAccountID;
    l.SubAccount1ID = account.SubAccount1ID;
    l.SubAccount2ID = account.SubAccount2ID;
    l.SubAccount3ID = account.SubAccount3ID;
    l.GLAmount = amount;
    l.Seq = seq;
    return l;
}

ItemAccount itemAccount(db::Database& db, int64_t itemId, ItemAccountPurpose purpose)
{
    // Builds a one-off lookup for a single read; runs over many lines keep one ItemAccounts
    // instead.
    return ItemAccounts(db).of(itemId, purpose);
}

std::optional<int64_t> companyDefaultAccount(db::Database& db, ItemAccountPurpose purpose)
{
    db::Statement read(db, std::string("SELECT ") + columnsOf(purpose).dflt + " FROM Company LIMIT 1");
    // A database without a Company row gives no default.
    if (!read.step()) return std::nullopt;
    return core::optionalId(read, 0);
}

int64_t requiredCompanyAccount(db::Database& db, ItemAccountPurpose purpose, const QString& missing,
                               const QString& refusal)
{
    // The default must also be one of the ledger's live accounts, so a deleted default refuses the
    // run just as a missing one does.
    if (const std::optional<int64_t> account = companyDefaultAccount(db, purpose))
        if (ledger::LiveAccounts::of(db).contains(*account)) return *account;
    throw core::RunRefused(missing, refusal);
}

}  // namespace inventory
