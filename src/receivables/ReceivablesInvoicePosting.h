#pragma once
// Posting the printed receivables invoices. In one transaction each counted invoice (printed,
// unposted, live, not an opening balance) is claimed through the shared document posting (an
// invoice another user changed, deleted or posted meanwhile is skipped), then judged from one
// read of its header and lines, and either given back and named, or posted:
//   - the currency's current rate is recorded on the invoice and the customer's balance rises
//     by `InvoiceAmount`;
//   - one unposted voucher "AR"/"Inv", dated the posting day, "AR Invoice " and the number, in
//     the invoice's period, through ledger::JVWriter: per line in `Seq` order the sales account
//     credited with the line amount, and for a stocked item with a cost the cost debited to
//     cost of goods sold and credited to inventory (never converted); then the two taxes on
//     their accounts, the shipping cost on the company's default sales account, the currency's
//     receivable account debited with `InvoiceAmount` unconverted, and the exchange difference
//     on the currency's gain-and-loss account. Sales, taxes and shipping are converted at the
//     currency's rate when it is neither 0 nor 1; the voucher always sums to 0;
//   - every stocked line stores its unit cost (`WgtAvgCost` under costing method 1, else
//     `StandardCost`) and leaves the invoice's warehouse (history type 2, "AR Invoice: " and
//     the number; the shipped quantity too for an invoice made from a shipment), written for
//     the whole run at once through inventory::StockLedger's set form.
// An invoice a return lowered (`ReturnAmount` not 0) carries the returned goods as lines of
// negative quantity: those belong to the return's own posting (voucher and stock), so the
// invoice posts what was sold: it leaves them out, taxes the buckets as they were before the
// returns, and debits receivables with `InvoiceAmount` + `ReturnAmount`. The customer's balance
// rises by `InvoiceAmount` (a return on an unposted invoice left the balance as it was). A
// return before and one after the invoice's posting thus end in the same books.
// Accounts of items come from inventory::ItemAccounts (the item's own, else the company's
// default). An invoice that cannot be posted (no currency or customer, an account missing, no
// warehouse for its stock, amounts or quantities beyond the accepted range, a voucher the
// ledger would refuse) is left unposted as counted and named in the run's one message.

#include <QString>

#include <functional>
#include <vector>

#include "core/DocumentPosting.h"

namespace receivables {

class ReceivablesInvoicePosting {
public:
    explicit ReceivablesInvoicePosting(db::Database& db);

    // The kind's scope: printed invoices, not the opening balances.
    static QString scope() { return QStringLiteral("Printed = 1 AND IsBalance = 0"); }
    // "Satu atau lebih faktur tidak dapat diposting …"
    static QString skipMessage();

    // The printed, unposted live invoices, by identifier.
    std::vector<core::CountedDocument> unposted() const { return posting_.unposted(); }

    struct Result {
        int posted = 0;
        int skipped = 0;
        std::vector<core::RefusedDocument> refused;
        // The skip message, then the refused invoices; empty when neither.
        QString message() const;
    };
    // Claims, judges and posts the counted invoices in one transaction; `step` once per
    // invoice. Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});

private:
    db::Database& db_;
    core::DocumentPosting posting_;
};

}  // namespace receivables
