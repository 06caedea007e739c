#pragma once
// The opening payables editor ("Hutang", `TfrmAPInvoiceBalance`): one opening invoice, what
// the firm owed a vendor on the day it started with the system — the payables invoice's
// header without distribution lines, marked `IsBalance`. A new opening invoice takes its
// identifier from `APInvCtl` at once (an abandoned one uses it up) but no number: the user
// types the vendor's own. It is dated the last day of the period before the current one. The
// opening posting raises the vendor's balance and writes its journal voucher; a posted
// opening invoice is read-only.

#include "payables/InvoiceHeaderEditor.h"

class TfrmAPInvoiceBalance : public payables::InvoiceHeaderEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmAPInvoiceBalance";

    explicit TfrmAPInvoiceBalance(db::Database& db, QWidget* parent = nullptr);

protected:
    void newInvoice(db::Dataset& ds) override;
    void headerBeforePost() override;
};
