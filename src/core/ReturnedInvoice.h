#pragma once
// The invoice a posted return lowers: the invoice made from the document the goods came with
// (a receipt of goods, a shipment). Whether or not it reached the ledger, and however much was
// paid on it, its amount drops by the return, the return adds to its `ReturnAmount`, what it
// owes becomes amount − paid − discount − write-off (a credit, below 0, when it was paid
// beyond what is left), its description names the return, cut to what the invoice holds, and
// its `UpdateNo` rises so that an editor opened before cannot save over the cut. The caller
// adds the returned lines, so the invoice's lines still add up to its amount. Used inside the
// caller's transaction; the statements are prepared once per run.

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
        std::string settled;    // SQL over `I`: the discount and write-off settled besides the payments
        QString label;          // put before the return's number: " - PO Retur "
        int descriptionLength;  // what the invoice's description holds
    };
    ReturnedInvoice(db::Database& db, const Kind& kind);

    struct Invoice {
        int64_t id = 0;
        db::Money amount, paid, settled;
        QString description;
        bool posted = false;
    };
    // The live invoice made from the source document; none when there is none.
    std::optional<Invoice> of(int64_t sourceId);

    // Lowers the invoice by `returned`, naming the return `returnNo`. MoneyOverflow, before
    // anything is written, when an amount would leave the accepted range.
    void reduce(const Invoice& invoice, db::Money returned, const QString& returnNo);

private:
    Kind kind_;
    db::Statement find_, update_;
};

}  // namespace core
