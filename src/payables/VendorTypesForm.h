#pragma once
// Vendor types ("Tipe Supplier"): the list of live types by name, the editor of the name and
// the printed list of every type, deleted ones included. The identifier of a new type is the
// largest over all rows + 1, taken inside the write (two users adding at once both succeed).

#include <memory>
#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace payables {

// The list's description: instance "frmVendorTypes", right "VendorTypes".
const core::NamedMaster& vendorTypesMaster();
void registerVendorTypeWindows();
// The vendor editor's type button: the list positioned on the type.
QWidget* openVendorTypesAt(std::optional<int> vendorTypeId);

}  // namespace payables

class TfrmVendorTypes : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmVendorTypes(db::Database& db, QWidget* parent = nullptr);
};

class TfrmVendorType : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmVendorType(db::Database& db);
};

class TrptVendorTypes : public report::ListReport {
public:
    TrptVendorTypes(db::Database& db, bool quickReportA4);
};
