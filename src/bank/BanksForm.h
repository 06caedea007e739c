#pragma once
// The bank and cash list ("Bank & Kas"): the live banks by name; new, edit, delete (marked
// with the time, without a question), refresh, the bank book and the reconciliation of the
// selected bank, and the printed list.

#include <optional>

#include "platform/ui/ListWindow.h"

namespace bank {

// What the bank buttons of other windows (transfers, vouchers, payments) do: the rights check
// "Banks", then the list found (and re-read) or created, positioned on the bank (the first
// row when it is not listed) and shown. Nullptr when refused or no company is open.
QWidget* openBanksAt(std::optional<qint64> bankId);

void registerBanksWindow();

}  // namespace bank

class TfrmBanks : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmBanks(db::Database& db, QWidget* parent = nullptr);

    // Re-reads the list and then the data module's banks, when a window has them open.
    void rerunQuery() override;

    QAction* mnuBankBook;
    QAction* mnuBankRec;

public slots:
    void mnuBankBookClick();
    void mnuBankRecClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    void afterDelete() override;
    void printList() override;

private:
    std::optional<qint64> selectedBank();
};
