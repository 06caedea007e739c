#pragma once
// The customer payments list ("Pembayaran Piutang"): the live payments with their customer,
// newest first, the unreconciled ones only while "&Outstanding" is ticked; new, edit, delete
// (marked deleted at once, without a question; a posted payment is refused), the reconciled
// mark, filter by customer, currency and posted state, find by customer and reference, sort,
// the payment's customer and e-mail, and the payment posting followed by the journal posting.

#include <memory>

#include "core/PartyDocumentDialogs.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace receivables {

// Makes the payments list, its dialogs and its editor known to the window registry, and lets
// the ledger history and the bank reconciliation open an "AR"/"Pmt" line's payment.
void registerPaymentWindows();

// The list's filter conditions for these choices (0: not chosen; posted 1 "Ya", 0 "Tidak",
// -1 "Semua").
ui::FilterConditions paymentFilterConditions(int customerId, int currencyId, int posted);

// Opens the payment editor on a stored payment (read-only once posted); nullptr when there is
// no such payment.
QWidget* openPayment(qint64 paymentId);

// The list opened on one customer's payments, as the customer list asks for them.
void openCustomerPayments(qint64 customerId);

}  // namespace receivables

class TfrmARPayments : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmARPayments(db::Database& db, QWidget* parent = nullptr);

    // Posts the one payment (a new one just saved), then re-reads the list on it.
    void Posting(qint64 paymentId);

    QAction* mnuReconciled;
    QAction* mnuSortDate;
    QAction* mnuSortChequeno;
    QAction* mnuCustomer;
    QAction* mnuEMail;
    QAction* mnuTelp;

public slots:
    void mnuReconciledClick();
    void mnuCustomerClick();
    void mnuEMailClick();
    void mnuTelpClick();

protected:
    // Never a posted payment (receivables::deletePayment).
    void deleteRow() override;

private:
    void showReconciledMark();
    QAction* popupReconciled_ = nullptr;
};

// "Filter Pembayaran Piutang": currency, customer and posted state.
class TfrmARPaymentsFilter : public core::PartyDocumentFilter {
    Q_OBJECT
public:
    explicit TfrmARPaymentsFilter(QWidget* parent = nullptr);

    int CustomerID() const { return partyId(); }
    void setCustomerID(int id) { setPartyId(id); }

    QComboBox* cboCustomer;
};

// "Cari Pembayaran": a customer (by number or name) and a reference, within the rows listed.
class TfrmARPaymentsFind : public core::PartyDocumentFind {
    Q_OBJECT
public:
    explicit TfrmARPaymentsFind(QWidget* parent = nullptr);

    QLineEdit* editCustomer;
    QComboBox* cboCustomer;
    QLineEdit* editCheque;
};
