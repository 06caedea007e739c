#pragma once
// The opening payables posting dialog ("Posting Invoice"): the invoice posting dialog over
// payables::OpeningPosting. It counts the unposted opening invoices, brings an open opening
// editor forward instead of posting, and ends with one message naming the invoices skipped
// and those left unposted.

#include "payables/APInvoicesPostForm.h"

class TfrmAPInvoiceBalancesPost : public TfrmAPInvoicesPost {
    Q_OBJECT
public:
    explicit TfrmAPInvoiceBalancesPost(db::Database& db, QWidget* parent = nullptr);
};
