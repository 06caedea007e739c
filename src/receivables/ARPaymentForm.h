#pragma once
// The customer payment editor ("Pembayaran", `TfrmARPayment`): money a customer paid into one
// bank or cash account, spread over the customer's posted invoices. The header and the lines
// are kept in memory and written together in one transaction by "&Simpan", the payment's
// amount being the sum of the lines at that moment; "&Batal" leaves nothing behind. A new
// payment takes its identifier from `ARPmtCtl` at once (an abandoned one uses it up) and is
// posted as soon as it is saved; a posted payment is read-only.
//
// Choosing the customer picks a bank in the customer's currency and numbers the payment after
// the customer; the customer cannot change while lines exist. A line proposes everything owed,
// less the early-payment discount when the payment falls within its days; a discount is only
// accepted with a payment that settles the invoice exactly, and a write-off takes the
// currency's write-off account.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmARPayment(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "bank/PaymentEditor.h"
#include "platform/db/Money.h"
#include "receivables/PaymentRules.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}
namespace ledger {
class AccountLineColumns;
}

namespace receivables {

// Posts a payment just saved as new and tells the user when that failed or left it
// unposted: the payment then stays unposted and is posted from the list.
void postSavedPayment(db::Database& db, qint64 paymentId, QWidget* parent);

}  // namespace receivables

class TfrmARPayment : public bank::PaymentEditor {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmARPayment";

    explicit TfrmARPayment(db::Database& db, QWidget* parent = nullptr);

    // The lines' payments added up as they stand in memory.
    db::Money linesTotal() const;
    // The current line (a new one when there is none) pays `arInvoiceId`, with the amounts
    // "Pay + discount if eligible" proposes. Throws ui::InputError when refused.
    void chooseInvoice(qint64 arInvoiceId) override;
    // The customer's invoices a line may choose from: with "Outstanding" ticked those owing
    // something, and the current line's; never a deleted one.
    QList<QPair<qint64, QString>> offeredInvoices() const override;
    // The popup's amount choices, applied to the current line.
    void applyChoice(receivables::PayChoice choice);

    QLineEdit* editCustomerNo;
    QComboBox* cboCustomer;
    QToolButton* btnCustomer;
    ui::DateEdit* editPaymentDate;
    QAction* mnuOutstanding;

    void pickCustomer(QChar key = {});

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool lineClicked(const QModelIndex& cell) override;
    void lineDeleteKey(int column) override;
    void enterInGrid() override;
    void afterSave(bool inserted) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void showState() override;
    void showTotal() override;
    void writeOffChanged();
    db::Money lineOwing(const db::Dataset& line) const;

    ledger::AccountLineColumns* accounts_ = nullptr;
};
