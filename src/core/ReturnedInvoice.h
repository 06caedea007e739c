#pragma once
// The invoice a posted return lowers: the invoice made from the document the goods came with
// (a receipt of goods, a shipment). Its amount and what is owed drop by the return and its
// description names the return, cut to what the invoice holds; a posted invoice paid beyond
// what the return leaves keeps its amount. Used inside the caller's transaction; the
// statements are prepared once per run.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/Database.h"

namespace core {

class ReturnedInvoice {
public:
    struct Kind {
        std::string table;      // "APInv"
        std::string key;        // "APInvoiceID"
        std::string link;       // the column naming the source document: "ReceiptID"
        std::string posted;     // SQL over the invoice `I` telling whether it reached the ledger
        std::string order;      // which invoice of several comes first: "I.APInvoiceID"
        QString label;          // put before the return's number: " - PO Retur "
        int descriptionLength;  // what the invoice's description holds
    };
    ReturnedInvoice(db::Database& db, const Kind& kind);

    struct Invoice {
        int64_t id = 0;
        db::Money amount, paid;
        QString description;
        bool posted = false;

        // Whether a return of `returned` lowers the invoice: an unposted one always, a posted
        // one while what was paid still fits in what is left.
        bool lowersBy(db::Money returned) const { return !posted || paid <= amount - returned; }
    };
    // The live invoice made from the source document; none when there is none.
    std::optional<Invoice> of(int64_t sourceId);

    // Lowers the invoice's amount and what is owed by `returned`, naming the return `returnNo`.
    void reduce(const Invoice& invoice, db::Money returned, const QString& returnNo);

private:
    Kind kind_;
    db::Statement find_, update_;
};

}  // namespace core
