#pragma once
// The bank transfer editor "Transfer Bank/Kas" (`TfrmBankTransfer`): number, period, date, the
// sending and the receiving bank, description and amount. "&Simpan" stores the transfer only;
// its journal voucher is written later by the transfer posting. A transfer is saved only with
// both banks chosen, each with a ledger account, so that its posting can never put the money
// on no account. A posted transfer is read-only; a failed save keeps the window open.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmBankTransfer(db);
//   w->openNew();                  // numbered at once from the counter, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "bank/BankDocumentEditor.h"

class TfrmBankTransfer : public bank::BankDocumentEditor {
    Q_OBJECT
public:
    explicit TfrmBankTransfer(db::Database& db, QWidget* parent = nullptr);

    QComboBox* cboFromBank;
    QToolButton* btnFromBank;
    QComboBox* cboToBank;
    QToolButton* btnToBank;

protected:
    void headerBeforePost() override;

private:
    BankChoice from_, to_;
};
