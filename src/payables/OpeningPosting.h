#pragma once
// Posting the opening payables: the invoice posting over the opening invoices (IsBalance = 1),
// which have no lines. Each counted opening invoice is claimed, the vendor's balance raised by
// its amount in the vendor's currency, and one unposted journal voucher written, "AP"/"Inv",
// dated the posting day, "AP Invoice " and the number, in the invoice's period: the company's
// default inventory account debited with the amount converted into the company's currency,
// the currency's payables account credited with the amount unconverted, and the difference on
// the currency's exchange gain-and-loss account. Without a live default inventory account
// the run stops before anything is written (a payment run that posts them first refuses the
// payments that pay them, naming both); an invoice whose currency lacks an account is
// given back and named, as the invoice posting does.

#include "payables/InvoicePosting.h"

namespace payables {

class OpeningPosting : public InvoicePosting {
public:
    explicit OpeningPosting(db::Database& db);

    // The kind's scope: the opening invoices.
    static QString scope() { return QStringLiteral("IsBalance = 1"); }
    // The account every opening invoice is debited to; throws core::RunRefused with the
    // message for the user when the company has none (or it was deleted).
    static int64_t inventoryAccount(db::Database& db);
};

}  // namespace payables
