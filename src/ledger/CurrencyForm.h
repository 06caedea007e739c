#pragma once
// The currency editor ("Mata Uang"): name, exchange rate (the factor by which a foreign amount
// is multiplied to give the home amount) and the six ledger accounts the receivables and
// payables postings use for documents in the currency.

#include <vector>

#include "platform/ui/RecordEditor.h"

class QLineEdit;
class QTabWidget;

namespace core {
class AccountNumberField;
}

class TfrmCurrency : public ui::RecordEditor {
    Q_OBJECT
public:
    explicit TfrmCurrency(db::Database& db);

    // The account field of a Currency column ("APGLAccountID", …); nullptr for another name.
    core::AccountNumberField* account(const QString& field) const;

    QTabWidget* pageControl;
    QWidget* tabData;
    QWidget* tabAccounts;
    QLineEdit* edCurrencyName;
    QLineEdit* edExchangeRate;

protected:
    void headerBeforePost() override;
    void afterSave(bool inserted) override;
    void showEvent(QShowEvent* event) override;

private:
    void showTitle();
    [[noreturn]] void refuse(QWidget* page, QWidget* control, const QString& message);

    std::vector<core::AccountNumberField*> accounts_;
};
