#pragma once
// The invoice a posted return lowers: the invoice made from the document the goods came with
// (a receipt of goods, a shipment). Whether or not it reached the ledger, and however much was
// paid on it, its amount drops by the return, the return adds to its `ReturnAmount`, what it
// owes becomes amount − paid − discount − write-off (a credit, below 0, when it was paid
// beyond what is left), its description names the return, cut to what the invoice holds, and
// its `UpdateNo` rises so that an editor opened before cannot save over the cut. The caller
// adds the returned lines, so the invoice's lines still add up to its amount. Used inside the
// caller's transaction.
//
// A run of returns reads the invoices ahead with its documents (keyOf(), columns(), at()) and
// cuts them by stage(): the newest state of every invoice it cut is kept in memory, where
// find() gives it to a later return of the run in place of the stored one, and writeStaged()
// writes them all by one UPDATE … FROM staged_rows.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
    // SQL naming the key of the invoice `of` finds for the source document `sourceColumn` (an
    // expression of the enclosing statement): NULL when there is none.
    std::string keyOf(const std::string& sourceColumn) const;
    // The invoice's columns over the alias `I`, as at() reads them.
    std::string columns() const;
    static constexpr int ColumnCount = 6;
    // The invoice read by columns() from `first` on; none when its key is NULL.
    static std::optional<Invoice> at(const db::Statement& st, int first);

    // Lowers the invoice by `returned`, naming the return `returnNo`, kept in memory until
    // writeStaged(); MoneyOverflow before anything is kept, when an amount would leave the
    // accepted range.
    void stage(const Invoice& invoice, db::Money returned, const QString& returnNo);
    // The invoice as the run's staged cuts left it; nullptr when the run cut it not.
    const Invoice* find(int64_t id) const;
    // Writes every staged invoice once, with its newest state.
    void writeStaged();

private:
    Invoice reduced(const Invoice& invoice, db::Money returned, const QString& returnNo) const;

    struct Staged {
        Invoice invoice;
        db::Money returned;  // by all of the run's returns
        int returns = 0;
    };
    db::Database& db_;
    Kind kind_;
    std::unordered_map<int64_t, size_t> stagedAt_;
    std::vector<Staged> staged_;
};

}  // namespace core
