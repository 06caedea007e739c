#pragma once
// The numbers a new customer takes from the counter row CustCtl: its customer number (1001
// up to 10,000,000, then 1001 again, as plain decimal text) and its identifier (from 10000).

#include <QString>

#include <cstdint>

namespace db {
class Database;
}

namespace receivables {

struct CustomerNumbers {
    QString customerNo;
    int64_t customerId = 0;
};

// Both numbers in one short transaction; they stay used whether or not the customer is saved.
// A counter row held by another user beyond the busy wait throws a DbError saying so: no
// customer is ever started without its identifier.
CustomerNumbers takeCustomerNumbers(db::Database& db);

}  // namespace receivables
