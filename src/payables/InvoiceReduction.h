#pragma once
// Lowering a payables invoice by a purchase return of its receipt (see core::ReturnedInvoice):
// the amount and what is owed drop by the return, the description names the return, an
// early-payment discount not yet taken follows the new amount, and one negative distribution
// line per returned line follows the invoice's last line, so the lines still add up to the
// amount. A run of returns keeps what it cut in memory, where a later return of the run reads
// it, and writes it all at its end, inside the run's transaction.
//
// A return that comes before the invoice reaches the ledger rides on the invoice: its negative
// lines credit inventory when the invoice posts. One that comes after writes its own voucher.
// Either way the books end the same.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/ReturnedInvoice.h"
#include "platform/db/Database.h"
#include "platform/db/StagedRows.h"

namespace payables {

class InvoiceReduction {
public:
    explicit InvoiceReduction(db::Database& db);

    using Invoice = core::ReturnedInvoice::Invoice;
    // The invoice of a return as its run reads it with the return's chunk: the live invoice
    // made from the receipt (the first by identifier), its early-payment discount and its last
    // line, as stored.
    struct Read {
        Invoice invoice;
        double discountPercent = 0;
        bool discountOpen = false;  // not yet taken and stated: it follows the amount
        int lastSeq = 0;
    };
    // SQL joining the invoice as `I` to the enclosing statement's receipt column
    // `receiptColumn`, and the columns at() reads over it (ColumnCount of them).
    std::string join(const std::string& receiptColumn) const;
    std::string columns() const;
    static constexpr int ColumnCount = core::ReturnedInvoice::ColumnCount + 3;
    // The invoice read by columns() from `first` on; none when the receipt has none.
    static std::optional<Read> at(const db::Statement& st, int first);

    struct Line {
        int64_t GLAccountID = 0;
        std::optional<int64_t> SubAccount1ID, SubAccount2ID, SubAccount3ID;
        db::Money amount;  // the returned amount, positive; written negative
    };
    // The invoice as the run's earlier returns left it, else as read.
    Invoice now(const Read& read) const;
    // Lowers the invoice by `returned` (the sum of `lines`), naming the return `returnNo`; the
    // description is cut to the 50 characters the invoice holds. Kept in memory, where a later
    // return of the run finds it, until writeStaged(); MoneyOverflow before anything is kept.
    void stage(const Read& read, db::Money returned, const QString& returnNo, const std::vector<Line>& lines);
    // Writes every lowered invoice once with its newest state, its discounts and its new lines.
    void writeStaged();

private:
    // What the run's returns changed of an invoice besides what core::ReturnedInvoice keeps.
    struct Held {
        bool discountOpen = false;
        double discountPercent = 0;
        int lastSeq = 0;
        std::optional<db::Money> discount;
        bool discountSet = false;
    };
    core::ReturnedInvoice invoices_;
    db::Database& db_;
    std::unordered_map<int64_t, Held> held_;
    std::vector<int64_t> heldOrder_;
    db::StagedRows lines_{7};
};

// The lines of the posted, live returns of a receipt, each its quantity times its unit cost in
// cents on the item's inventory account: what an invoice made from the receipt afterwards is
// net of. Throws std::runtime_error naming an item without an account.
std::vector<InvoiceReduction::Line> postedReturnLines(db::Database& db, int64_t receiptId);

}  // namespace payables
