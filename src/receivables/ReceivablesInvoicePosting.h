#pragma once
// Posting receivables invoices, whole: the list's posting of the printed invoices, and the one
// invoice posted at its save, at its first print, from its shipment or from the list's short
// posting (postOne) all run the same steps. In one transaction each counted invoice (unposted,
// live, not an opening balance; printed, for the list's posting) is claimed through the shared
// document posting (an invoice another user changed, deleted or posted meanwhile is skipped),
// then judged from one read of its header and lines, and either given back and named, or
// posted:
//   - the currency's current rate is recorded on the invoice and the customer's balance rises
//     by `InvoiceAmount`;
//   - one unposted voucher "AR"/"Inv", dated the posting day, "AR Invoice " and the number, in
//     the invoice's period, through ledger::JVWriter, booked by receivables::SaleBooking (sales,
//     cost of sales and inventory per line, the taxes, shipping, the receivable and the
//     exchange difference); a line made from a shipment line as it was shipped is priced by the
//     lots stored there;
//   - every stocked line stores its unit cost (`WgtAvgCost` under costing method 1, else
//     `StandardCost`) and leaves the warehouse on its line, the invoice's where the line has
//     none (history type 2, "AR Invoice: " and the number; the shipped quantity too for an
//     invoice made from a shipment), written for the whole run at once through
//     inventory::StockLedger's set form.
// An invoice a return lowered before its posting (carriesReturnsSql(), whatever the returns'
// prices, so `ReturnAmount` may be 0) carries the returned goods as lines of negative quantity,
// and the return rides on it: the return moved the goods and their cost at once, and the
// invoice's posting books the rest of it: each returned line's price on the company's
// sales-return account, the taxes of its buckets as the returns left them, receivables with
// `InvoiceAmount`. It converts at the rate the returns took (the invoice's, not the currency's
// current one), and the goods the returns took back leave at the unit cost they came back at
// (stored on the invoice's lines). The customer's balance rises by `InvoiceAmount`. A return
// before and one after the invoice's posting thus end in the same books, and until the invoice
// posts receivables hold nothing of either.
// An invoice that cannot be posted (no currency or customer, an account missing, the
// sales-return account among them for returned lines, no warehouse for its stock, amounts or
// quantities beyond the accepted range, a voucher the ledger would refuse) is left unposted as
// counted and named in the run's one message.

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/DocumentPosting.h"

namespace receivables {

class ReceivablesInvoicePosting : public core::PostingKind {
public:
    explicit ReceivablesInvoicePosting(db::Database& db);

    // The kind's scope: printed invoices, not the opening balances.
    static QString scope() { return QStringLiteral("Printed = 1 AND IsBalance = 0"); }
    // One invoice posted on its own need not be printed.
    static QString singleScope() { return QStringLiteral("COALESCE(IsBalance, 0) = 0"); }
    // "Satu atau lebih faktur tidak dapat diposting …"
    static QString skipMessage();

    // The skip message, then the refusals; empty when neither.
    using Result = core::PostingResult<&skipMessage>;
    // Claims, judges and posts the counted invoices in one transaction; `step` once per
    // invoice. Throws core::DocumentPostingFailed after rolling everything back.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});

    // Posts the one invoice as it stands now, whole, in one transaction (nested in the
    // caller's when there is one). Posted already, deleted, an opening balance or missing:
    // nothing is done and the result is empty; refused: it stays unposted and is named.
    Result postOne(qint64 invoiceId);

    // The unposted live invoices among the keys `among` gives (core::PostedFirst), printed or
    // not, as postOne() takes them; post() posts them.
    using PostingKind::unposted;
    std::vector<core::CountedDocument> unposted(const std::string& among, const db::StagedRows& documents) const
    {
        return single_.unposted(among, documents);
    }

    // The statement that reads an invoice's lines (":id"), for its plan's test.
    static const char* linesSql();

    // SQL over the invoice alias `invoice`: a posted return rode on it, its goods back on it as
    // returned lines. Not only by `ReturnAmount`: a return without a price lowers it by 0.
    static std::string carriesReturnsSql(const std::string& invoice);

private:
    Result run(core::DocumentPosting& posting, const std::vector<core::CountedDocument>& counted,
               const std::function<void()>& step);

    core::DocumentPosting single_;
};

}  // namespace receivables
