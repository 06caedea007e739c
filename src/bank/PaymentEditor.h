#pragma once
// The editor of a payment to or from a party (a vendor's payment, a customer's): the shared
// payment header over one bank or cash account, and lines that each pay one of the party's
// invoices, chosen from a menu under the grid's invoice column by a key or a double click.
// The editor writes what is its own: the party's kind (tables, captions, pick, refusals),
// the invoices it reads, the lines' columns and checks, the total and the caption.
//
// A new payment editor builds itself in this order:
//   buildPaymentHeader(kind, invoicesSql);  // then its own header controls and layOut()
//   db::Query& l = addInvoiceLines(sql, "ChequeID", "Seq", "APInvoiceID");  // then lookups, columns
//   followPayment();                        // showState() follows the header from here
// and overrides offeredInvoices(), chooseInvoice() (starting with editInvoiceLine()),
// showState() and showTotal(); headerBeforePost() calls refuseIncompleteHeader().

#include <QList>
#include <QPair>

#include <memory>

#include "bank/PaymentHeader.h"
#include "core/DocumentEditor.h"

namespace bank {

class PaymentEditor : public core::DocumentEditor {
    Q_OBJECT
public:
    // The party's invoices a line may pay.
    virtual QList<QPair<qint64, QString>> offeredInvoices() const = 0;
    // The current line pays `invoiceId`, with its amounts proposed. Throws ui::InputError when refused.
    virtual void chooseInvoice(qint64 invoiceId) = 0;

    // The header's controls both kinds have (the party's and the date's are named by the kind).
    QLineEdit* editChequeNo = nullptr;
    QComboBox* cboBank = nullptr;
    QToolButton* btnBank = nullptr;
    QLineEdit* editChequeAmount = nullptr;
    QLineEdit* editGLPeriod = nullptr;
    QLineEdit* editGLYear = nullptr;
    QLabel* txtAddress = nullptr;
    QLabel* lblPosted = nullptr;
    QLabel* lblReconciled = nullptr;

protected:
    // The column of the lines grid that names the invoice.
    static constexpr int InvoiceColumn = 0;

    using core::DocumentEditor::DocumentEditor;

    // The header of `kind`, with the party's invoices read by `invoicesSql` (the party a
    // parameter named after its key, unset until one is chosen).
    PaymentHeader& buildPaymentHeader(PaymentKind kind, const QStringList& invoicesSql);
    PaymentHeader& paymentHeader() const { return *header_; }
    db::Query& invoices() const { return *invoices_; }

    // The lines (`linesKey`, ordered by `seqField`), each paying the invoice `invoiceKey` of the
    // party's invoices; the total is shown again whenever they change.
    db::Query& addInvoiceLines(const QStringList& sql, const QString& linesKey, const QString& seqField,
                               const QString& invoiceKey);
    // The invoice's `name` shown on a line, read from the party's invoices.
    db::Field& lookupInvoice(const char* name, db::ColType type);
    // The invoice already paid by another line of this payment.
    bool invoiceOnOtherLine(const QVariant& invoiceId) const;
    // Some line names an invoice (an empty line does not count).
    bool hasInvoiceLines() const;
    // The current line, a new one when there is none, in edit and naming `invoiceId`.
    db::Query& editInvoiceLine(qint64 invoiceId);

    // Caption, marks and total follow the header (opened, refreshed, its values) from here on,
    // and a new payment gets its first, empty line once its party is chosen.
    void followPayment();
    virtual void showState() = 0;
    virtual void showTotal() = 0;

    // The party, the date and the period filled in and the bank in the party's currency, with
    // the kind's refusals; the period test acted on.
    void refuseIncompleteHeader();

    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickInvoice();
    void startFirstLine();

    std::unique_ptr<db::Query> invoices_;
    PaymentHeader* header_ = nullptr;
    QString invoiceKey_;
};

}  // namespace bank
