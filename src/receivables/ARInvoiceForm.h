#pragma once
// The receivables invoice editor ("Piutang", `TfrmARInvoice`): one invoice of a customer, its
// delivery address, date, period, description and the lines of items sold, kept in memory and
// written with the header in one transaction by "&Simpan". A new invoice takes its identifier
// and number from `ARInvCtl` at once (an abandoned invoice uses them up). The customer is
// chosen by number through the customer pick dialog, or by name, and brings its taxes (unless
// exempt), terms, currency and default delivery address; an item is chosen through the
// item-sold pick dialog and brings its tax letters and its price from the customer's price
// list, else its cost, offered for conversion into the customer's currency. The tax buckets,
// the two taxes, the total (lines + taxes + shipping cost) and what is owed are worked out
// again from the lines after every change and at the save; a line that would bring a fourth
// tax letter is refused. Where the company posts invoices on saving (`AutoCreateAR`), the
// save posts the invoice to the customer's balance in the same transaction. A posted invoice
// is read-only; an invoice made from a shipment cannot be changed.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmARInvoice(db);
//   w->openNew();                  // numbered at once, or
//   w->openCopy(id);               // a new invoice with the header and lines of invoice `id`, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include <memory>

#include "core/DocumentEditor.h"
#include "platform/db/Money.h"
#include "platform/db/Query.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace receivables {
class RunningLineSums;
}

namespace ui {
class DateEdit;
class MasterNumberBox;
}  // namespace ui

class TfrmARInvoice : public core::DocumentEditor, private db::DatasetListener {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmARInvoice";
    enum LineColumn { QtyColumn, ItemNoColumn, DescriptionColumn, LotsColumn, PriceColumn, SubtotalColumn, OvDescColumn };

    explicit TfrmARInvoice(db::Database& db, QWidget* parent = nullptr);
    ~TfrmARInvoice() override;

    // A new invoice with the customer, delivery address, warehouse, description, order number
    // and lines of the invoice `sourceInvoiceId`; a line whose default price differs from the
    // copied one asks which to keep. False when there is no such invoice.
    bool openCopy(qint64 sourceInvoiceId);

    // The two taxes worked out from the header's buckets as stored, and the tax label.
    void GetBillToData();
    db::Money Tax1Amount;
    db::Money Tax2Amount;

    // Opens the item-sold pick dialog under the current line's `column` cell, with `typed`
    // handed on to its search, and stores the chosen item in the line.
    void pickItem(int column, QChar typed = {});

    QLineEdit* editInvoiceNo;
    QCheckBox* chkPrinted;
    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QToolButton* btnCustomer;
    QLabel* txtAddress;
    QComboBox* cboShipto;
    QToolButton* btnShipto;
    QLabel* lblNoShipto;
    QLabel* txtShiptoAddress;
    ui::DateEdit* editInvoiceDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QLabel* txtTerms;
    QLabel* txtCurrency;
    QLineEdit* editDescription;
    QLineEdit* editPurchaseOrderNo;
    QLineEdit* editInvoiceAmount;
    QLineEdit* editShippingCost;
    QLineEdit* editPaidAmount;
    QLineEdit* editOwing;
    QLabel* lblPosted;
    QLabel* lblTaxes;

protected:
    void headerBeforeEdit() override;
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void documentWritten() override;
    void afterSave(bool inserted) override;
    QString postedMessage() const override;
    void enterInGrid() override;

private:
    // What the posting at save refused, told once the save is done.
    QString postingMessage_;

    void buildHeader();
    void buildLines();
    void newInvoice(db::Dataset& header);
    void customerChanged();
    void taxChanged(int which);
    void itemChanged(db::Dataset& lines);
    // Buckets, taxes, total and what is owed from the lines in memory; throws
    // receivables::TooManyTaxes or db::MoneyOverflow without changing anything.
    void recalcTotals();
    void showTaxes();
    void followCustomer();
    void showState();

    void datasetReset(db::Dataset&) override;
    void currentChanged(db::Dataset&) override { showState(); }
    void recordChanged(db::Dataset&, const db::Field*) override { showState(); }
    void stateChanged(db::Dataset&) override { showState(); }

    db::Query qryShipto_;
    db::Query tblItem_;  // every item, deleted ones too: old lines keep showing theirs
    std::unique_ptr<receivables::RunningLineSums> lineSums_;  // after tblItem_: it follows it
    ui::MasterNumberBox* customerBox_ = nullptr;
    QVariant oldCustomerId_;
};

namespace receivables {

// Opens a stored invoice in its editor (read-only once posted), its taxes worked out; nullptr
// when there is no such invoice, and for an opening-balance invoice, which has no editor here.
QWidget* openInvoice(qint64 arInvoiceId);

}  // namespace receivables
