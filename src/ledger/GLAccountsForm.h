#pragma once
// The chart of accounts ("Akun Perkiraan"): the accounts of the company with new, edit,
// delete (marked with the time), refresh, filter, find, sort and print, and the totals and
// history of the current account. The same window keeps the three code lists: its combo box
// switches between "Main" and "Subaccount 1" to "Subaccount 3".

#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/db/Table.h"
#include "platform/ui/ListDialogs.h"
#include "platform/ui/ListWindow.h"

class QComboBox;
class QRadioButton;

namespace ui { class DatasetModel; }

namespace ledger {

// Makes the chart, its filter and find dialogs openable by their instance names, and plugs
// the chart's own reset into the main menu's opening.
void registerAccountWindows();

// What every window with an account button does: the rights check, then the chart found or
// created, switched back to "Main" with its filter cleared, positioned on the account (the
// first row when it is not listed; no positioning without one) and shown. Nullptr when
// refused or no company is open.
QWidget* openAccountsAt(std::optional<int64_t> glAccountId);

// The totals and history windows open at an account through these; their modules set them.
struct AccountViews {
    std::function<void(int64_t glAccountId)> totals;
    std::function<void(int64_t glAccountId)> history;
    std::function<void(int64_t glAccountId)> budget;
};
void setAccountViews(AccountViews views);
const AccountViews& accountViews();

}  // namespace ledger

class TfrmGLAccounts : public ui::ListWindow {
    Q_OBJECT
public:
    explicit TfrmGLAccounts(db::Database& db, QWidget* parent = nullptr);
    ~TfrmGLAccounts() override;

    QComboBox* cboSubaccount;   // "Main", "Subaccount 1" … "Subaccount 3"
    QAction* mnuSortAccountno;
    QAction* mnuSortName;
    QAction* mnuTotals;
    QAction* mnuHistory;
    QPushButton* btnTotals;
    QPushButton* btnHistory;
    QTableView* gridSub = nullptr;   // the code list shown instead of the accounts

    // The code list shown: 0 for the accounts, else 1 to 3.
    int subList() const;
    db::Table& tblGLAcSub() { return *tblGLAcSub_; }
    // The grid the user sees.
    QTableView* currentGrid() const;

    void cboSubaccountChange();
    // What an opener does before it positions the list: back to "Main", the filter dialog
    // reset, the filter cleared (or the list re-read).
    void resetForOpener() override;
    // After a code was saved: re-read the code list and move to it, when list `list` is shown.
    void showSubAccount(int list, const QVariant& subAccountId);

    void FormShow() override;

public slots:
    void mnuSortAccountnoClick();
    void mnuSortNameClick();
    void mnuTotalsClick();
    void mnuHistoryClick();

protected:
    std::unique_ptr<ui::RecordEditor> createEditor() override;
    bool confirmDelete() override;
    void printList() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The commands: the accounts go to the list-window base, a code list is handled here.
    void newClick();
    void editClick();
    void deleteClick();
    void refreshClick();
    void filterClick();
    void findClick();
    void printClick();
    void openSubEditor(bool existing);
    void sortList(QAction* entry, const QString& orderLine, const QString& codeField);
    void openAccountView(const QString& right, const QString& title, const QString& codeListNotice,
                         const std::function<void(int64_t)>& view);
    std::optional<int64_t> currentAccount() const;

    std::unique_ptr<db::Table> tblGLAcSub_;
    ui::DatasetModel* subModel_;
};

class TfrmGLAccountsFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    explicit TfrmGLAccountsFilter(QWidget* parent = nullptr);

    QComboBox* cboType;   // "Asset" … "Equity" for the types 1 to 5
    QRadioButton* rbSuspendedYes;
    QRadioButton* rbSuspendedNo;
    QRadioButton* rbSuspendedAll;

protected:
    ui::FilterConditions conditions() const override;
};
