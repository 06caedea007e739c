#pragma once
// The payment editor ("Pembayaran Hutang", `TfrmAPCheque`): one payment to a vendor out of a
// bank or cash account, its number, date and period, and its lines, each paying part of one of
// the vendor's posted invoices; kept in memory and written with the header in one transaction
// by "&Simpan", the total being the sum of the lines at that moment. A new payment takes its
// identifier from `APChqCtl` at once (an abandoned one uses it up) and proposes it as its
// six-digit number; choosing the vendor numbers it after the vendor and picks a bank in the
// vendor's currency. A line proposes what is owed (less the early-payment discount while it
// can be taken) and refuses more. The vendor cannot change while lines name its invoices. The
// posting applies the payment to the invoices; a posted payment is read-only.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmAPCheque(db);
//   w->openNew();                  // numbered at once, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "core/DocumentEditor.h"
#include "platform/db/Money.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {
class DateEdit;
}
namespace bank {
class PaymentHeader;
}

class TfrmAPCheque : public core::DocumentEditor, private db::DatasetListener {
    Q_OBJECT
public:
    static constexpr const char* InstanceName = "frmAPCheque";

    explicit TfrmAPCheque(db::Database& db, QWidget* parent = nullptr);
    ~TfrmAPCheque() override;

    // The lines' payments added up, as they stand in memory; NULL without a line that names
    // an invoice.
    QVariant linesTotal() const;
    // The current line pays `apInvoiceId` (checked: posted, not on another line), with the
    // payment proposed. Throws ui::InputError when refused.
    void chooseInvoice(qint64 apInvoiceId);
    // The vendor's invoices a line may pay: owing something, or the current line's.
    QList<QPair<qint64, QString>> offeredInvoices() const;

    QLineEdit* editVendorNo;
    QComboBox* cboVendor;
    QToolButton* btnVendor;
    QLineEdit* editChequeNo;
    QComboBox* cboBank;
    QToolButton* btnBank;
    QLineEdit* editChequeAmount;
    ui::DateEdit* editChequeDate;
    QLineEdit* editGLPeriod;
    QLineEdit* editGLYear;
    QCheckBox* chkVoid;
    QLabel* txtAddress;
    QLabel* txtTerms;
    QLabel* lblPosted;
    QLabel* lblReconciled;

    void pickVendor(QChar key = {});

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    QString postedMessage() const override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    // Enter goes from any column straight to "Bayar", and from there to the next line.
    void enterInGrid() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildLines();
    void showState();
    void showTotal();
    void pickInvoice();
    bool hasInvoiceLines() const;

    void datasetReset(db::Dataset&) override { showState(); }
    void recordChanged(db::Dataset&, const db::Field*) override { showState(); }

    std::unique_ptr<db::Query> invoices_;
    bank::PaymentHeader* header_ = nullptr;
};
