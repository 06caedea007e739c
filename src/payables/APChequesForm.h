#pragma once
// The payments list ("Pembayaran"): the live payments to vendors with their vendor, newest
// first, the unreconciled ones only while "&Outstanding" is checked; new, edit, delete (marked
// deleted at once, without a question), the reconciled mark, filter by vendor, currency,
// printed and posted state, find by vendor and number, sort, the printed list, the cheque
// printing, the payment's vendor, and the payment posting followed by the journal posting,
// offered again when the list closes.

#include <memory>

#include "payables/VendorFindFields.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace payables {

// Makes the payments list, its dialogs and its editor known to the window registry, plugs the
// vendor list's "&Cheques" into it, and lets the ledger history and the bank reconciliation
// open an "AP"/"Chq" line's payment.
void registerPaymentWindows();

// The list's filter conditions for these choices (0: not chosen; printed and posted 1 "Ya",
// 0 "Tidak", -1 "Semua").
ui::FilterConditions paymentFilterConditions(int vendorId, int currencyId, int printed, int posted);

// Opens the payment editor on a stored payment (read-only once posted); nullptr when there is
// no such payment.
QWidget* openPayment(qint64 chequeId);

}  // namespace payables

class TfrmAPCheques : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmAPCheques(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuPrintCheques;
    QAction* mnuReconciled;
    QAction* mnuSortDate;
    QAction* mnuSortChequeno;
    QAction* mnuVendor;
    QAction* mnuEMail;

public slots:
    void mnuReconciledClick();
    void mnuPrintChequesClick();
    void mnuVendorClick();
    void mnuEMailClick();

protected:
    // Neither a posted payment nor one whose cheque is printed (payables::deletePayment).
    void deleteRow() override;

private:
    void showReconciledMark();
    QAction* popupReconciled_ = nullptr;
};

// "Filter Pembayaran Hutang": currency, vendor, printed and posted state.
class TfrmAPChequesFilter : public core::PartyDocumentFilter {
    Q_OBJECT
public:
    explicit TfrmAPChequesFilter(QWidget* parent = nullptr);

    int VendorID() const { return partyId(); }
    void setVendorID(int id) { setPartyId(id); }

    QComboBox* cboVendor;
};

// "Cari Bukti Pembayaran": a vendor (by number or name) and a payment number, within the rows
// listed.
// Locates a payment by vendor and number (the shared payables find).
class TfrmAPChequesFind : public payables::VendorDocumentFind {
    Q_OBJECT
public:
    explicit TfrmAPChequesFind(QWidget* parent = nullptr);

    QLineEdit* editVendor;
    QComboBox* cboVendor;
    QLineEdit* editCheque;
};
