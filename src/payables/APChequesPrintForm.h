#pragma once
// The cheque print dialog ("Cetak Pembayaran", `TfrmAPChequesPrint`): the user picks the bank,
// types the number of the first cheque form and prints the bank's payments that have no number
// yet, one cheque each. The numbers are taken in memory before anything prints and are written
// only when the user says the cheques came out right (payables::ChequeNumbering), so no write
// lock is held while printing or while the question is open.

#include <QDialog>

#include "platform/db/Database.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace db {
class Query;
}

class TfrmAPChequesPrint : public QDialog {
    Q_OBJECT
    Q_PROPERTY(qint64 NextChequeNo READ NextChequeNo)
public:
    static constexpr const char* InstanceName = "frmAPChequesPrint";

    explicit TfrmAPChequesPrint(db::Database& db, QWidget* parent = nullptr);

    qint64 NextChequeNo() const { return nextChequeNo_; }
    int recordCount() const { return count_; }
    qint64 selectedBankId() const;

    void btnOKClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the combo box with the banks' names and keeps their identifiers beside it.
    void FillBankCombo(db::Query& banks, QComboBox* combo);
    void cboBankChange();
    bool bankChosen();
    void openPayments(qint64 bankId);

    db::Database& db_;
    QComboBox* cboBank = nullptr;
    QLabel* lblRecordCount = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QList<qint64> bankIds_;
    int count_ = 0;     // the payments that will print
    int offered_ = 0;   // every payment of the bank without a number, those set aside included
    qint64 nextChequeNo_ = 0;
};

namespace payables {
void registerChequePrintWindow();
}
