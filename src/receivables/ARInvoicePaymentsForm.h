#pragma once
// The payments of one receivables invoice ("Pembayaran untuk invoice …", `TfrmARInvoicePayments`):
// a small read-only view that stays on top, listing every payment line of the invoice, posted
// or not, deleted or not, with the payment's reference, date and total. "&Cancel" (Esc) closes
// and frees it.

#include <QWidget>

#include <memory>

#include "platform/db/Query.h"

class QPushButton;
class QTableView;

namespace receivables {

// Opens the view on the invoice: nullptr, after telling the user, when no payment was applied
// to it; otherwise the view, shown without blocking and placed under the mouse.
QWidget* openInvoicePayments(db::Database& db, qint64 arInvoiceId, QWidget* parent = nullptr);

}  // namespace receivables

class TfrmARInvoicePayments : public QWidget {
    Q_OBJECT
public:
    explicit TfrmARInvoicePayments(db::Database& db, QWidget* parent = nullptr);
    ~TfrmARInvoicePayments() override;

    // Reads the invoice's payment lines; false when there is none.
    bool showInvoice(qint64 arInvoiceId, const QString& invoiceNo);

    db::Query qryARInvPmt;
    QTableView* DBGrid1;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
};
