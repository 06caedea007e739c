#include "payables/OpeningPosting.h"

#include <stdexcept>

#include "inventory/ItemAccounts.h"

namespace payables {

OpeningPosting::OpeningPosting(db::Database& db) : InvoicePosting(db, scope(), &OpeningPosting::inventoryAccount) {}

int64_t OpeningPosting::inventoryAccount(db::Database& db)
{
    const std::optional<int64_t> account =
        inventory::companyDefaultAccount(db, inventory::ItemAccountPurpose::Inventory);
    if (account) {
        db::Statement live(db, "SELECT 1 FROM GLAccnt WHERE GLAccountID = :id AND DeletedAt IS NULL");
        live.bind(":id", *account);
        if (live.step()) return *account;
    }
    throw std::runtime_error(
        "Saldo awal hutang tidak dapat diposting karena perusahaan belum mempunyai akun inventori default. "
        "Isi akun inventori default pada data perusahaan terlebih dahulu.");
}

}  // namespace payables
