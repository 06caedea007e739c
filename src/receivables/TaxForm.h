#pragma once
// Taxes: the list ("Pajak") with its print entry, the editor of a sales tax (its rate in
// percent, the letters that tie it to items and document lines, its description on the
// invoice and the ledger account its amounts are credited to), and the printed list of every
// tax, deleted ones included.

#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace core {
class AccountNumberField;
}

namespace receivables {

// The list's description: instance "frmTaxes", right "Taxes".
const core::NamedMaster& taxesMaster();
void registerTaxWindows();
// The customer editor's tax buttons: the list positioned on the tax.
QWidget* openTaxesAt(std::optional<int> taxId);

}  // namespace receivables

class TfrmTaxes : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmTaxes(db::Database& db, QWidget* parent = nullptr);
};

class TfrmTax : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmTax(db::Database& db);

    QLineEdit* editRate;
    QLineEdit* editTaxCode;  // up to three letters, typed in upper case
    QLineEdit* editTaxDescription;
    core::AccountNumberField* account;  // edTaxGLAccount, cboTaxGLAccount, btnTaxGLAccount

protected:
    void headerBeforePost() override;
    void showEvent(QShowEvent* event) override;
};

class TrptTaxes : public report::ListReport {
public:
    TrptTaxes(db::Database& db, bool quickReportA4);
};
