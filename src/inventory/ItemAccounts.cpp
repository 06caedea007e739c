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
    static const PurposeColumns columns[] = {
        {"Sales", "DfltSalesGLAccountID", "penjualan"},
        {"COGS", "DfltCOGSGLAccountID", "HPP"},
        {"Inventory", "DfltInventoryGLAccountID", "inventori"},
    };
    return columns[static_cast<int>(purpose)];
}

std::string readSql(ItemAccountPurpose purpose)
{
    const std::string p = columnsOf(purpose).prefix;
    return "SELECT I.ItemNo, I." + p + "GLAccountID, I." + p + "SubAccount1ID, I." + p + "SubAccount2ID, I." + p +
           "SubAccount3ID,\n"
           "  (SELECT C." +
           columnsOf(purpose).dflt +
           " FROM Company C LIMIT 1)\n"
           "FROM Item I\n"
           "WHERE I.ItemID = :id";
}

}  // namespace

ItemAccount ItemAccounts::of(int64_t itemId, ItemAccountPurpose purpose)
{
    std::unordered_map<int64_t, ItemAccount>& found = found_[static_cast<size_t>(purpose)];
    if (const auto it = found.find(itemId); it != found.end()) return it->second;
    std::optional<db::Statement>& read = reads_[static_cast<size_t>(purpose)];
    if (!read) read.emplace(db_, readSql(purpose));
    read->reset();
    read->bind(":id", itemId);
    if (!read->step()) {
        read->reset();
        throw std::runtime_error(QStringLiteral("Item dengan ID %1 tidak ditemukan.").arg(itemId).toStdString());
    }
    ItemAccount account;
    if (const std::optional<int64_t> own = core::optionalId(*read, 1)) {
        account.GLAccountID = *own;
        account.SubAccount1ID = core::optionalId(*read, 2);
        account.SubAccount2ID = core::optionalId(*read, 3);
        account.SubAccount3ID = core::optionalId(*read, 4);
    } else if (const std::optional<int64_t> dflt = core::optionalId(*read, 5)) {
        account.GLAccountID = *dflt;
    } else {
        const QString itemNo = read->getText(0);
        read->reset();
        throw std::runtime_error(QStringLiteral("Item '%1' tidak memiliki akun %2 dan perusahaan tidak memiliki akun "
                                                "default.")
                                     .arg(itemNo, QString::fromLatin1(columnsOf(purpose).spoken))
                                     .toStdString());
    }
    read->reset();
    found.emplace(itemId, account);
    return account;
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
    return ItemAccounts(db).of(itemId, purpose);
}

std::optional<int64_t> companyDefaultAccount(db::Database& db, ItemAccountPurpose purpose)
{
    db::Statement read(db, std::string("SELECT ") + columnsOf(purpose).dflt + " FROM Company LIMIT 1");
    if (!read.step()) return std::nullopt;
    return core::optionalId(read, 0);
}

int64_t requiredCompanyAccount(db::Database& db, ItemAccountPurpose purpose, const QString& missing,
                               const QString& refusal)
{
    if (const std::optional<int64_t> account = companyDefaultAccount(db, purpose))
        if (ledger::LiveAccounts::of(db).contains(*account)) return *account;
    throw core::RunRefused(missing, refusal);
}

}  // namespace inventory
