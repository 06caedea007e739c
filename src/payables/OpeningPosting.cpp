/*
 * Gives the invoice posting the opening-invoice scope and a function that supplies the company's
 * required inventory account.
 */
#include "payables/OpeningPosting.h"

#include "inventory/ItemAccounts.h"

namespace payables {

OpeningPosting::OpeningPosting(db::Database& db) : InvoicePosting(db, scope(), &OpeningPosting::inventoryAccount) {}

int64_t OpeningPosting::inventoryAccount(db::Database& db)
{
    // Throws with the first message to refuse the run outright; the second introduces invoices
    // that are named and left unposted.
    return inventory::requiredCompanyAccount(
        db, inventory::ItemAccountPurpose::Inventory,
        QStringLiteral("Saldo awal hutang tidak dapat diposting karena perusahaan belum mempunyai akun inventori "
                       "default. Isi akun inventori default pada data perusahaan terlebih dahulu."),
        QStringLiteral("Invoice berikut tidak diposting karena perusahaan belum mempunyai akun inventori default: "));
}

}  // namespace payables
