#pragma once
// Resources ("Sumber Daya (Alat & Pekerja)"): the machines and workers of production, each
// with a name, a standard cost per hour and the ledger account production credits for its
// hours. The list of live resources by name, the editor (a new resource takes the company's
// default resource account; its identifier is the largest over all rows + 1, taken when it is
// written; the data module's resources are re-read after a save, so open entry windows offer
// it at once), and the printed list of every resource, deleted ones included.

#include <memory>
#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace core {
class AccountNumberField;
}

namespace manufacturing {

// The list's description: instance "frmResources", right "Resources".
const core::NamedMaster& resourcesMaster();
void registerResourceWindows();

}  // namespace manufacturing

class TfrmResources : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmResources(db::Database& db, QWidget* parent = nullptr);
};

class TfrmResource : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmResource(db::Database& db);

    QLineEdit* editStandardCostHr;
    core::AccountNumberField* account;  // editGLAccount, cboTaxGLAccount, btnGLAccounts

protected:
    void headerBeforePost() override;
};

class TrptResources : public report::ListReport {
public:
    TrptResources(db::Database& db, bool quickReportA4);
};
