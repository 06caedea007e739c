#pragma once
// The payment editor ("Pembayaran Hutang", `TfrmAPCheque`): one payment to a vendor out of a
// bank or cash account, its number, date and period, and its lines, each paying part of one of
// the vendor's posted invoices; kept in memory and written with the header in one transaction
// by "&Simpan", the total being the sum of the lines at that moment. A new payment takes its
// identifier from `APChqCtl` at once (an abandoned one uses it up) and proposes it as its
// six-digit number; choosing the vendor numbers it after the vendor and picks a bank in the
// vendor's currency. The payment method ("Pembayaran:") says how it is paid: by "Cek" the
// number is left empty for the cheque run, which gives it the number of the form it prints
// on; by transfer, cash or otherwise it keeps its reference. A line proposes what is owed
// (less the early-payment discount while it can be taken) and accepts anything from 0 up to
// what is owed (the discount is the payer's option); the save checks every line again. The
// vendor cannot change while lines name its invoices. Once its cheque is printed, a payment's
// amount, lines, bank, vendor and method are locked until it is posted. The posting applies
// the payment to the invoices; a posted payment is read-only.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmAPCheque(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "bank/PaymentEditor.h"
#include "payables/ChequeNumbering.h"
#include "platform/db/Money.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}

class TfrmAPCheque : public bank::PaymentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmAPCheque";
    // `PaidBy`: the entries of the payment-method list.
    enum PaidBy { ByTransfer = 0, ByCash = 1, ByCheque = payables::PaidByCheque, ByOther = 3 };

    explicit TfrmAPCheque(db::Database& db, QWidget* parent = nullptr);

    // The lines' payments added up, as they stand in memory; NULL without a line that names
    // an invoice.
    QVariant linesTotal() const;
    // The current line pays `apInvoiceId` (checked: posted, not on another line), with the
    // payment proposed. Throws ui::InputError when refused.
    void chooseInvoice(qint64 apInvoiceId) override;
    // The vendor's invoices a line may pay: owing something, or the current line's.
    QList<QPair<qint64, QString>> offeredInvoices() const override;

    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QToolButton* btnVendor;
    ui::DateEdit* editChequeDate;
    QComboBox* cboPaidBy;
    QCheckBox* chkVoid;
    QLabel* txtTerms;

    void pickVendor(QChar key = {});

    // The stored payment's cheque is printed and the payment not yet posted: what was printed
    // is what posts, so its amount, lines, bank, vendor and method stay as they are.
    bool chequePrinted() const;
    static const QString PrintedLocked;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    // Enter goes from any column straight to "Bayar", and from there to the next line.
    void enterInGrid() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void showState() override;
    void showTotal() override;
    bool paidByCheque() const;
    // A cheque's number is left to the cheque run; any other payment keeps a reference.
    void paidByChanged();
    QString proposedReference() const;
    // The refusal of a line paying `payment` on the invoice (empty when accepted), against
    // what is still to pay on it by the payment's date.
    QString lineRefusal(qint64 apInvoiceId, db::Money payment, int& column) const;
};
