#pragma once
// The opening payables editor ("Hutang", `TfrmAPInvoiceBalance`): one opening invoice, what
// the firm owed a vendor on the day it started with the system — the payables invoice's
// header without distribution lines, marked `IsBalance`. A new opening invoice takes its
// identifier from `APInvCtl` at once (an abandoned one uses it up) but no number: the user
// types the vendor's own. It is dated the last day of the period before the current one. The
// opening posting raises the vendor's balance and writes its journal voucher; a posted
// opening invoice is read-only.

#include "payables/InvoiceHeaderEditor.h"

namespace payables {

// The period and date a new opening invoice takes: the period before the company's default
// one, or without a default period the month before `today`; the year is the company's
// default year where it has one. The date is the last day of that period's month.
struct OpeningPeriod {
    int GLYear = 0;
    int GLPeriod = 0;
    QDate InvoiceDate;
};
OpeningPeriod openingPeriod(const QDate& today, int defaultPeriod, int defaultYear);

}  // namespace payables

class TfrmAPInvoiceBalance : public payables::InvoiceHeaderEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmAPInvoiceBalance";

    explicit TfrmAPInvoiceBalance(db::Database& db, QWidget* parent = nullptr);

protected:
    void newInvoice(db::Dataset& ds) override;
    void headerBeforePost() override;
};
