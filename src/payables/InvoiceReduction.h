#pragma once
// Lowering a payables invoice by a purchase return of its receipt (see core::ReturnedInvoice):
// the amount and what is owed drop by the return, the description names the return, an
// early-payment discount not yet taken follows the new amount, and one negative distribution
// line per returned line follows the invoice's last line, so the lines still add up to the
// amount. Used inside the caller's transaction; the statements are prepared once per run.
//
// A return that comes before the invoice reaches the ledger rides on the invoice: its negative
// lines credit inventory when the invoice posts. One that comes after writes its own voucher.
// Either way the books end the same.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/ReturnedInvoice.h"
#include "platform/db/Database.h"

namespace payables {

class InvoiceReduction {
public:
    explicit InvoiceReduction(db::Database& db);

    using Invoice = core::ReturnedInvoice::Invoice;
    // The live invoice made from the receipt (the first by identifier); none when there is none.
    std::optional<Invoice> ofReceipt(int64_t receiptId);

    struct Line {
        int64_t GLAccountID = 0;
        std::optional<int64_t> SubAccount1ID, SubAccount2ID, SubAccount3ID;
        db::Money amount;  // the returned amount, positive; written negative
    };
    // Lowers the invoice by `returned` (the sum of `lines`), naming the return `returnNo`. The
    // description is cut to the 50 characters the invoice holds.
    void reduce(const Invoice& invoice, db::Money returned, const QString& returnNo, const std::vector<Line>& lines);

private:
    core::ReturnedInvoice invoices_;
    db::Statement lastSeq_, insertLine_, discount_, setDiscount_;
};

// The lines of the posted, live returns of a receipt, each its quantity times its unit cost in
// cents on the item's inventory account: what an invoice made from the receipt afterwards is
// net of. Throws std::runtime_error naming an item without an account.
std::vector<InvoiceReduction::Line> postedReturnLines(db::Database& db, int64_t receiptId);

}  // namespace payables
