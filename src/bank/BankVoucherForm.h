#pragma once
// The bank voucher editors: the receipt "Bank/Kas Masuk" (`TfrmBankIn`) and the payment
// "Bank/Kas Keluar" (`TfrmBankOut`), one window driven by the voucher's kind. A voucher has
// only its header (number, period, date, bank, description, amount); "&Simpan" stores it and
// posts it at once in one transaction, with its one ledger line on the bank's account. A
// posted voucher is read-only; a failed save keeps the window open with what was typed.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmBankIn(db);
//   w->openNew();                  // numbered at once from the counter, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "bank/BankDocumentEditor.h"

class TfrmBankVoucher : public bank::BankDocumentEditor {
    Q_OBJECT
public:
    TfrmBankVoucher(db::Database& db, const bank::VoucherKind& kind, QWidget* parent = nullptr);

    QComboBox* cboBank;
    QToolButton* btnBank;

protected:
    void headerBeforePost() override;
    void documentWritten() override;
    void afterSave(bool inserted) override;

private:
    BankChoice bank_;
};

class TfrmBankIn : public TfrmBankVoucher {
    Q_OBJECT
public:
    explicit TfrmBankIn(db::Database& db, QWidget* parent = nullptr);
};

class TfrmBankOut : public TfrmBankVoucher {
    Q_OBJECT
public:
    explicit TfrmBankOut(db::Database& db, QWidget* parent = nullptr);
};
