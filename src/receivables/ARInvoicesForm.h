#pragma once
// The receivables invoice list ("Invoice Piutang"): the live invoices with their customer and
// delivery address, newest first, the outstanding ones only while "&Outstanding" is checked;
// new, edit, copy, delete (an unposted invoice only, after a question), filter by customer,
// find by customer and invoice number, sort by date or number, the export "Faktur Piutang",
// the short posting of the chosen invoice to its customer's balance, the full posting of the
// printed invoices followed by the journal posting, the customer, and e-mail or phone to them.

#include "core/PartyDocumentDialogs.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;

namespace receivables {

// Makes the list, its dialogs and its posting dialog known to the window registry, and lets
// the ledger history and the bank reconciliation open an "AR"/"Inv" line's invoice.
void registerInvoiceWindows();

// The list's filter conditions for these choices (0: not chosen; posted 1 "Ya", 0 "Tidak",
// -1 "Semua").
ui::FilterConditions invoiceFilterConditions(int customerId, int currencyId, int posted);

}  // namespace receivables

class TfrmARInvoices : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmARInvoices(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortDate;
    QAction* mnuSortInvoiceNo;
    QAction* mnuCopy;
    QAction* mnuCustomer;
    QAction* mnuPayments;
    QAction* mnuPopupPost;
    QAction* mnuEMail;
    QAction* mnuPhone;
    QAction* mnuPrintInvoice;
    QAction* mnuPopupPrint;
    QAction* mnuPrintAll;
    QAction* mnuPrinterSetup;

    // The popup's entries for the current row: the short posting only for an unposted invoice,
    // e-mail and phone only when the customer has them (run as the popup opens).
    void enableRowEntries();

public slots:
    // The chosen invoice marked posted and its amount added to its customer's balance, without
    // voucher or stock.
    void mnuPopupPostClick();
    // A new invoice made from the chosen one in the entry window.
    void mnuEditClick() override;
    void mnuCopyClick();
    void mnuCustomerClick();
    void mnuPaymentsClick();
    void mnuEMailClick();
    void mnuPhoneClick();
    // The chosen invoice printed through the report file (a reprint once printed); a first
    // print confirmed posts it where the company posts invoices on their first print.
    void mnuPrintInvoiceClick();
    // Every invoice not printed yet.
    void mnuPrintAllClick();
    void mnuPrinterSetupClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void deleteRow() override;

private:
    bool openingRow_ = false;  // Ubah on an opening invoice
};

// "Filter Invoice Piutang": the customer (the currency and the posted state stay hidden, at none
// and "Semua").
class TfrmARInvoicesFilter : public core::PartyDocumentFilter {
    Q_OBJECT
public:
    explicit TfrmARInvoicesFilter(QWidget* parent = nullptr);

    int CustomerID() const { return partyId(); }
    void setCustomerID(int id) { setPartyId(id); }

    QComboBox* cboCustomer;
};

// "Cari Invoice": a customer (by number or name) and an invoice number, within the rows listed.
class TfrmARInvoicesFind : public core::PartyDocumentFind {
    Q_OBJECT
public:
    explicit TfrmARInvoicesFind(QWidget* parent = nullptr);

    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QLineEdit* editInvoiceNo;
};
