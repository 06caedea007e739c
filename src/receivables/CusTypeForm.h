#pragma once
// Customer types: the list ("Tipe Konsumen"), the editor of the name and the printed list of
// every type, deleted ones included. Customers, the customer picker and sales reports use them.

#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace receivables {

// The list's description: instance "frmCusTypes", right "CustomerTypes".
const core::NamedMaster& cusTypesMaster();
void registerCusTypeWindows();
// The customer editor's type button: the list positioned on the type.
QWidget* openCusTypesAt(std::optional<int> cusTypeId);

}  // namespace receivables

class TfrmCusTypes : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmCusTypes(db::Database& db, QWidget* parent = nullptr);
};

class TfrmCusType : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmCusType(db::Database& db);
};

class TrptCusTypes : public report::ListReport {
public:
    TrptCusTypes(db::Database& db, bool quickReportA4);
};
