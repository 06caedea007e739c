#pragma once
// The bank editor ("Bank"): the bank's name, unique without regard to letter case among all
// banks, deleted ones included; the ledger account that carries its money; its currency.

#include "platform/ui/RecordEditor.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace core {
class AccountNumberField;
}

class TfrmBank : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmBank(db::Database& db);

    QTabWidget* pageControl;
    QWidget* tabData;
    QLineEdit* editBankName;
    core::AccountNumberField* account;   // edBankGLAccount, cboBankGLAccount, btnBankGLAccount
    QComboBox* cboCurrency;
    QPushButton* btnCurrency;

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle();
};
