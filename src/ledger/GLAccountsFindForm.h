#pragma once
// The account find dialog ("Cari Akun"), shared by every list of accounts (the chart, the
// totals, the budget): an account number box and a name box over the data module's accounts;
// "Cari" moves the list that opened it to the chosen account.

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QLineEdit;

class TfrmGLAccountsFind : public ui::FindDialog {
    Q_OBJECT
public:
    explicit TfrmGLAccountsFind(QWidget* parent = nullptr);

    // The instance name of the list that opened the dialog ("frmGLAccounts", "frmGLBalances",
    // "frmGLBudget"); its list query is searched for the account's GLAccountID.
    QString strFormCalledBy;

    QLineEdit* editAccount;
    QComboBox* cboAccount;

    // Leaving the number box: an unknown number is refused (throws), a known one chosen.
    void editAccountExit();

protected:
    void find() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void fillAccounts();
    void chooseByNumber(const QString& number);

    bool closing_ = false;   // the focus leaves the number box because the dialog closes
};
