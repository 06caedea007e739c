#pragma once
// Invoice creation from shipments: each unposted, live shipment of an existing customer becomes
// a receivables invoice, or for a cash-on-delivery customer a cash sale in the ledger history.
// One run is one transaction; each shipment is claimed through the shared document posting
// (still unposted, live and as counted, raising `UpdateNo`), so one shipment never becomes two
// invoices and a shipment another user changed, deleted or posted meanwhile is skipped.
//
// For a claimed shipment:
//   - a cash sale: booked as an invoice whose receivable is the cash account (account 1,
//     "Kas"), converted into the cash account's currency at the sale's rate (refused where no
//     rate applies, see CashSaleAccount): one unposted voucher "AR"/"Inv" through receivables::SaleBooking, dated
//     `ShippedDate`, in the shipment's period, "Penjualan Tunai " and the number, with its sales,
//     taxes, shipping, cost of sales and inventory; its stocked lines leave their warehouses
//     (history type 2 linked to the shipment) at the item's cost, which its lines store for a
//     return to take them back at; "Cash" goes into the shipment's `InvoiceNo` and the sale's
//     rate into its `ExchangeRate`, for a return to pay back at; no invoice is made;
//   - otherwise an invoice numbered through receivables::InvoiceCounter, printed and unposted,
//     with the customer's terms, currency and current rate and its taxes (none where exempt);
//     one invoice line per shipment line whose quantity is not near 0 (the order line took the
//     shipped quantity when the shipment was saved); the total is the shipping cost, the line
//     amounts (price times the lots stored with the shipment line) and the two taxes on their
//     buckets; every line of a stocked item adds its quantity to the stock's "shipped, not yet
//     invoiced" figure through inventory::StockLedger; the invoice number goes into the
//     shipment's `InvoiceNo`.
// The sales order an invoiced shipment or cash sale names may complete then, its goods having
// moved (sales::settleOrderStatus).
// A shipment whose figures cannot be made (a fourth tax letter, amounts beyond range, a cash
// sale outside periods 1 to 12 or that cannot be booked) is given back unposted and named in
// the one message. Any
// other failure rolls the whole run back, counters and stock figures included.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "core/DocumentPosting.h"

class QWidget;

namespace sales {

// The account the new-company setup makes as "Kas": cash sales are booked on it, and their
// returns pay back from it.
constexpr int64_t CashSaleAccountID = 1;
// The invoice number a shipment takes when it was posted as a cash sale.
inline const QString CashSaleInvoiceNo = QStringLiteral("Cash");
// The cash-sale account when it exists and is not deleted, with the currency it keeps: the
// currency of its bank, else the company's own.
struct CashSaleAccount {
    int64_t id = 0;
    std::optional<int64_t> currencyId;  // none: the company's own
    bool ownCurrency = true;            // its currency is the company's (one that converts nothing)

    // Whether a sale in `currencyId` at `rate` reaches this account converted at the rate: not
    // when the account keeps the sale's currency; when it keeps the company's own, as far as
    // the rate converts (as an invoice's sales are); none (no rate applies) when it keeps
    // another currency than the sale's.
    std::optional<bool> converts(std::optional<int64_t> currencyId, double rate) const;
};
std::optional<CashSaleAccount> cashSaleAccount(db::Database& db);
// Why a cash sale or its return is refused when no rate takes it into the cash account.
QString cashSaleNoRateReason();

class ShipmentInvoicing : public core::PostingKind {
public:
    explicit ShipmentInvoicing(db::Database& db);

    // The kind's scope: shipments of a customer that exists.
    static QString scope();
    // "Satu atau lebih data pengiriman tidak dapat diposting …"
    static QString skipMessage();

    using Result = core::DocumentPosting::Result;
    // The skip message, then the refused shipments; empty when neither.
    static QString message(const Result& r);

    // The batch: the counted shipments, their invoices left unposted whatever the company's
    // `AutoCreateAR` says; `step` once per shipment. Throws core::DocumentPostingFailed after
    // rolling everything back.
    Result postAll(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {});
    // The batch under the name the second-program tests call.
    Result post(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step = {})
    {
        return postAll(counted, step);
    }

    // One shipment as it stands now, when it is unposted, live and of an existing customer
    // (else nothing happens); with the company's `AutoCreateAR` its invoice is posted at once,
    // whole (receivables::ReceivablesInvoicePosting::postOne), in the same transaction; an
    // invoice that posting refuses stays unposted and is named in the result.
    Result CreateInvoice(qint64 shipmentId);

private:
    Result run(const std::vector<core::CountedDocument>& counted, const std::function<void()>& step, bool postInvoices);
};

// The entry point of the windows that invoice one shipment (the shipment editor after a new
// shipment is saved, the shipment list's "Posting"): CreateInvoice under the hourglass, then
// the one message about a skipped or refused shipment, over `parent`. A failure (rolled back)
// goes on to the caller as the exception.
void createInvoiceForShipment(db::Database& db, qint64 shipmentId, QWidget* parent);

}  // namespace sales
