#pragma once
// The budget window ("Anggaran"): one row per account and live budget of GLBudget (account,
// sub-accounts and year; an account without a budget once with an empty year), the planned
// opening balance and twelve period amounts; filter on type and year, find, sort, print,
// new and edit (the budget editor), delete, and the totals and history of the current account.

#include "ledger/AccountAmountsWindow.h"

class QAction;

namespace ledger {

// Registers the window and its filter dialog and plugs the totals window's "Anggaran" into it.
void registerBudgetWindows();

}  // namespace ledger

class TfrmGLBudget : public ledger::AccountAmountsWindow {
    Q_OBJECT
public:
    explicit TfrmGLBudget(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuSortAccountno;
    QAction* mnuSortName;
    QAction* mnuTotals;
    QAction* mnuHistory;

public slots:
    void mnuTotalsClick();
    void mnuHistoryClick();

protected:
    bool confirmDelete() override;
    void deleteRow() override;
    void printList() override;
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    // A row with a budget opens it by its whole key; an account without a budget opens a new one.
    QVariantList editorKey() const override;
};

class TfrmGLBudgetFilter : public ledger::AccountYearFilter {
    Q_OBJECT
public:
    explicit TfrmGLBudgetFilter(QWidget* parent = nullptr);
};
