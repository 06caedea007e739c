/*
 * Binds the shared running-balance logic to table CBalance keyed by CustomerID, with the customer
 * wording for an overflowing balance.
 */
#include "receivables/CustomerBalance.h"

namespace receivables {

CustomerBalance::CustomerBalance(db::Database& db)
    : core::RunningBalances(db, "CBalance", "CustomerID", "Saldo pelanggan melebihi batas jumlah yang dapat disimpan.",
                            QStringLiteral("saldo pelanggannya melebihi batas jumlah yang dapat disimpan"))
{}

}  // namespace receivables
