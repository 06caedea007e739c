#pragma once
// Marking a document deleted from its list, unless what it booked or printed forbids it: a
// posted document keeps its voucher and its party's balance, and a locked one (a payment whose
// cheque is printed, an invoice a posted return rode on) what it holds. The tests and the mark
// are one statement, so another user's posting, printing or return in between cannot slip
// through; UpdateNo rises so that an editor that read the document cannot save it back. Used
// inside the caller's transaction when there is one.

#include <QString>
#include <QVariant>

#include <string>
#include <vector>

namespace db {
class Database;
}

namespace core {

// A further reason a document is not deleted.
struct DeletionLock {
    std::string condition;  // SQL over the document's row (its table's name, no alias): it is locked
    QString message;        // what the refusal says
};

// Marks `key` of `table` (keyed by `keyField`) deleted. Refused with std::runtime_error, having
// changed nothing: `postedMessage` when it is posted, else the message of the first of `locks`
// that holds; "Data tidak ditemukan…" when it is gone.
void softDeleteUnposted(db::Database& db, const std::string& table, const std::string& keyField, const QVariant& key,
                        const QString& postedMessage, const std::vector<DeletionLock>& locks = {});

}  // namespace core
