#pragma once
// "Cetak Penerimaan Pembelian": prints the receipt document of one receipt (or of the receipts
// not printed yet) on the printer and copies the print dialog asks for, then, on the first
// print, asks whether it printed and marks the receipts printed in one transaction. A receipt
// another user changed or deleted since the dialog read it is left unmarked and reported once.

#include <QHash>

#include "core/MarkedPrintDialog.h"

namespace db {
class Database;
}

class TfrmInvReceiptsPrint : public core::MarkedPrintDialog {
    Q_OBJECT
public:
    // `receiptId` 0: the receipts not printed yet.
    TfrmInvReceiptsPrint(db::Database& db, qint64 receiptId, QWidget* parent = nullptr);

    // Opens the dialog for the receipt over `list` (the default printer checked first); true
    // when it printed.
    static bool printReceipt(db::Database& db, qint64 receiptId, const QString& receiptNo, bool printed, QWidget* list);

protected:
    // Each copy is a rendering of its own ("-COPY-" from the second), sent as one job printed
    // once, so the printer's own copy count never multiplies them.
    bool print(const services::PrintRequest& chosen) override;
    // A reprint marks nothing: the first print is the one that counts.
    bool marksThisPrint() const override;
    int markPrinted(const std::function<void()>& step) override;

private:
    db::Database& db_;
    qint64 receiptId_;
    QHash<qint64, qint64> seen_;  // receipt -> UpdateNo as read
};
