#pragma once
// The bank book of a bank's ledger account: its ledger lines in date order, each with the
// balance after it, like a passbook. The balance covers every line of the account from the
// first (it starts at zero and ignores the yearly totals); only the last lines are listed,
// so the rows stay few for accounts with long histories. Sums are exact in money's own units
// (the database's integer sum fails rather than wrap; so does Money).

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace bank {

struct BankBookRow {
    QDate date;
    QString kind;          // "Bayar", "Deposit" or "Tunai"
    QString description;   // who or what (see lineDescription)
    db::Money amount;
    db::Money balance;     // after this line
};

// "Bayar" for a payables line, "Deposit" for a receivables line, "Tunai" for any other source.
QString movementKind(const QString& source);

// What a ledger line of a bank account is about: for a payables line of a vendor, the vendor's
// name and number ("Name (No)"); for a receivables line of a customer, the customer's; else,
// and when that vendor or customer is deleted or unknown, the line's own description. Reads
// the data module's vendor and customer lookups.
QString lineDescription(const QString& source, qint64 vendorId, qint64 customerId, const QString& description);

class BankBook {
public:
    static constexpr int RowsListed = 300;

    using Describe = std::function<QString(const QString& source, qint64 vendorId, qint64 customerId,
                                           const QString& description)>;

    explicit BankBook(db::Database& db, Describe describe = lineDescription);

    // The rows of the account's book, oldest first: the last RowsListed lines. None for
    // account 0 or an account without lines. Throws DbError (also when a balance would leave
    // the money range).
    std::vector<BankBookRow> rows(qint64 glAccountId) const;

private:
    db::Database& db_;
    Describe describe_;
};

}  // namespace bank
