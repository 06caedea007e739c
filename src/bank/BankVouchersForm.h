#pragma once
// The voucher lists "Bank/Kas Masuk" (`TfrmBankIns`) and "Bank/Kas Keluar" (`TfrmBankOuts`),
// one window driven by the voucher's kind: the live vouchers that have a bank, with new and
// open in the entry window (a posted voucher opens read-only), delete (marked deleted with the
// clock's time after the question; its ledger line stays in the bank book), refresh, the bank
// and posted filter, the number and period find, sort, the printed list and voucher, and the
// posting into journal vouchers, offered again when the list closes.

#include "bank/BankVoucher.h"
#include "platform/ui/ListWindow.h"

namespace bank {

// Makes the two lists and their filter and find dialogs known to the window registry.
void registerBankVoucherLists();

}  // namespace bank

class TfrmBankVouchers : public ui::ListWindow {
    Q_OBJECT
public:
    TfrmBankVouchers(db::Database& db, const bank::VoucherKind& kind, QWidget* parent = nullptr);

    const bank::VoucherKind& kind() const { return kind_; }

    QAction* mnuPrintVoucher;       // "Cetak &Bank/Kas Masuk..." ("… Keluar..."): the printed voucher
    QAction* mnuPopupPrintVoucher;  // the grid popup's "Cetak..."
    QMenu* mnuSortPeriod;
    QAction* mnuSortPeriodAscending;
    QAction* mnuSortPeriodDescending;
    QAction* mnuSortJVno;

public slots:
    void mnuPrintVoucherClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    bool confirmDelete() override;
    void printList() override;
    std::unique_ptr<ui::PostingDialog> createPostingDialog() override;

private:
    const bank::VoucherKind& kind_;
};

class TfrmBankIns : public TfrmBankVouchers {
    Q_OBJECT
public:
    explicit TfrmBankIns(db::Database& db, QWidget* parent = nullptr);
};

class TfrmBankOuts : public TfrmBankVouchers {
    Q_OBJECT
public:
    explicit TfrmBankOuts(db::Database& db, QWidget* parent = nullptr);
};
