#pragma once
// The opening receivables editor ("Piutang", `TfrmARInvoiceBalance`): one opening invoice, what
// a customer owed the firm on the day it started with the system — a receivables invoice's
// header without lines, marked `IsBalance`. A new one takes its identifier and number from
// `ARInvCtl` at once (an abandoned one uses them up) and is dated the last day of the period
// before the company's current one. The opening posting raises the customer's balance and
// writes its journal voucher; a posted opening invoice is read-only, and an invoice made from
// a shipment cannot be changed here.

#include "core/DocumentEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ui {
class DateEdit;
}

namespace receivables {

class CustomerHeaderFields;

// Opens the opening invoice `arInvoiceId` in a new editor; nullptr when there is none.
QWidget* openOpeningInvoice(qint64 arInvoiceId);

}  // namespace receivables

class TfrmARInvoiceBalance : public core::DocumentEditor, private db::DatasetListener {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmARInvoiceBalance";

    explicit TfrmARInvoiceBalance(db::Database& db, QWidget* parent = nullptr);
    ~TfrmARInvoiceBalance() override;

    // The taxes and the tax label worked out again from the header.
    void GetBillToData();

    receivables::CustomerHeaderFields* customer;
    QLineEdit* editInvoiceNo;
    QLineEdit* editPurchaseOrderNo;
    QLineEdit* editDescription;
    ui::DateEdit* editInvoiceDate;
    QLineEdit* editInvoiceAmount;
    QLineEdit* editPaidAmount;
    QLineEdit* editOwing;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QCheckBox* chkPrinted;
    QLabel* lblPosted;

protected:
    void headerBeforeEdit() override;
    void headerBeforePost() override;
    QString postedMessage() const override;

private:
    void newInvoice(db::Dataset& ds);
    void showState();

    void datasetReset(db::Dataset&) override { showState(); }
    void recordChanged(db::Dataset&, const db::Field*) override { showState(); }
};
