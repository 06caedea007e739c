#pragma once
// The account find dialog ("Cari Akun"), shared by every list of accounts (the chart, the
// totals, the budget): an account number box and a name box over the data module's accounts;
// "Cari" moves the list that opened it to the chosen account.

#include "platform/ui/ListDialogs.h"

class TfrmGLAccountsFind : public ui::CodeNameFindDialog {
    Q_OBJECT
public:
    explicit TfrmGLAccountsFind(QWidget* parent = nullptr);

    QLineEdit* editAccount;
    QComboBox* cboAccount;

    // Leaving the number box: an unknown number is refused (throws), a known one chosen.
    void editAccountExit() { codeExit(); }
};
