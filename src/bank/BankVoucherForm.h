#pragma once
// The bank voucher editors: the receipt "Bank/Kas Masuk" (`TfrmBankIn`) and the payment
// "Bank/Kas Keluar" (`TfrmBankOut`), one window driven by the voucher's kind: the header
// (number, period, date, bank, description, amount) and the voucher's other side as lines
// (account with its sub-accounts, amount, description), kept in memory and written with the
// header in one transaction by "&Simpan". Every voucher needs an amount.
//
// A voucher with lines must balance (its lines add up to its amount); it is saved unposted
// and waits for the list's posting, which turns it into its journal voucher, so that both
// sides reach the ledger's period totals through the journal posting. It can be changed until
// it is posted. A voucher without lines is stored and posted by its save in one transaction,
// with its one ledger line on the bank's account: only the bank book and the reconciliation
// see it. A posted voucher is read-only; a failed save keeps the window open with what was
// typed.
//
// Opening (the window frees itself when closed):
//   auto* w = new TfrmBankIn(db);
//   w->openNew();                  // numbered at once from the counter, or
//   if (!w->openRecord(id)) ...    // a stored one (false: not found; delete w)
//   w->show();

#include "bank/BankDocumentEditor.h"

namespace ledger {
class AccountLineColumns;
}

class TfrmBankVoucher : public bank::BankDocumentEditor, private db::DatasetListener {
    Q_OBJECT
public:
    TfrmBankVoucher(db::Database& db, const bank::VoucherKind& kind, QWidget* parent = nullptr);
    ~TfrmBankVoucher() override;

    QComboBox* cboBank;
    QToolButton* btnBank;
    QLabel* lblTotals;   // the lines against the amount and the difference
    QLabel* lblNoLines;  // shown while the voucher has no lines

    // The voucher has lines (also one still being typed).
    bool hasLines() const;

protected:
    void headerBeforePost() override;
    void lineBeforePost(db::Dataset& lines) override;
    void documentWritten() override;
    void afterSave(bool inserted) override;
    void lineDeleteKey(int column) override;
    bool lineKeyTyped(int column, QChar key) override;
    bool lineDoubleClick(int column) override;
    bool lineClicked(const QModelIndex& cell) override;

private:
    void buildLines();
    void showTotals();

    void datasetReset(db::Dataset&) override { showTotals(); }
    void rowInserted(db::Dataset&, int) override { showTotals(); }
    void rowRemoved(db::Dataset&, int) override { showTotals(); }
    void rowChanged(db::Dataset&, int) override { showTotals(); }
    void recordChanged(db::Dataset&, const db::Field*) override { showTotals(); }
    void stateChanged(db::Dataset&) override { showTotals(); }

    BankChoice bank_;
    ledger::AccountLineColumns* accounts_ = nullptr;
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
