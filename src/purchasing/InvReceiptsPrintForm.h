#pragma once
// "Cetak Penerimaan Pembelian": prints the receipt document of one receipt (or of the receipts
// not printed yet) on the printer and copies the print dialog asks for, then, on the first
// print, asks whether it printed and marks the receipts printed in one transaction. A receipt
// another user changed or deleted since the dialog read it is left unmarked and reported once.

#include <QDialog>
#include <QHash>

class QLabel;
class QProgressBar;
class QPushButton;

namespace db {
class Database;
}

class TfrmInvReceiptsPrint : public QDialog {
    Q_OBJECT
public:
    // `receiptId` 0: the receipts not printed yet.
    TfrmInvReceiptsPrint(db::Database& db, qint64 receiptId, QWidget* parent = nullptr);

    // Opens the dialog for the receipt over `list` (the default printer checked first); true
    // when it printed.
    static bool printReceipt(db::Database& db, qint64 receiptId, const QString& receiptNo, bool printed, QWidget* list);

    QLabel* lblRecordCount;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QProgressBar* ProgressBar1;

    int recordCount() const { return count_; }

public slots:
    void btnOKClick();

private:
    // Marks the receipts printed; false when one or more were skipped.
    bool markPrinted();

    db::Database& db_;
    qint64 receiptId_;
    int count_ = 0;
    QHash<qint64, qint64> seen_;  // receipt -> UpdateNo as read
};
