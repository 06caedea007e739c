#pragma once
// Staff: the list ("Staff") with the e-mail command, the editor of a staff member (name, job,
// telephone numbers, e-mail and notes) and the printed list of every staff member, deleted
// ones included. Customers and shipments name staff as administrator and driver.

#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"
#include "receivables/PersonFields.h"

class QAction;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace receivables {

// The list's description: instance "frmSalesmen", right "Salesmen".
const core::NamedMaster& salesmenMaster();
void registerSalesmanWindows();
// The customer editor's staff button: the list positioned on the staff member.
QWidget* openSalesmenAt(std::optional<int> salesmanId);

}  // namespace receivables

class TfrmSalesmen : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmSalesmen(db::Database& db, QWidget* parent = nullptr);

    QAction* mnuEMail;  // pop-up "E-Mail", enabled when the row has an address

public slots:
    void mnuEMailClick();
};

class TfrmSalesman : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmSalesman(db::Database& db);

    QGroupBox* groupName;  // "Nama": the first name (editName) and the last name
    QLineEdit* editLastName;
    receivables::PersonFields person;  // job, telephone numbers and e-mail
    QPlainTextEdit* memoNotes;         // on the page "Catatan"
    QAction* mnuWordWrap;              // the notes' pop-up "Word Wrap", on at the start

protected:
    // The full name: first and last name joined.
    QString typedName() const override;
};

class TrptSalesmen : public report::ListReport {
public:
    TrptSalesmen(db::Database& db, bool quickReportA4);
};
