#pragma once
// The customers' running balances in `CBalance`, in each customer's own currency, positive
// when the customer owes the firm. Postings raise it by an invoice's amount; payments and
// returns lower it. Writes run inside the caller's transaction; a customer's row is created
// by the first amount: CustomerBalance(db).addNow(customer, amount).

#include "core/RunningBalances.h"

namespace receivables {

class CustomerBalance : public core::RunningBalances {
public:
    explicit CustomerBalance(db::Database& db);
};

}  // namespace receivables
