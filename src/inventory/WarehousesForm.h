#pragma once
// Warehouses: the list ("Gudang") with its print entry, the editor with the name and four
// address lines, and the printed list of every warehouse, deleted ones included.

#include <memory>
#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace inventory {

// The list's description: instance "frmWarehouses", right "Warehouses".
const core::NamedMaster& warehousesMaster();
void registerWarehouseWindows();

}  // namespace inventory

class TfrmWarehouses : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmWarehouses(db::Database& db, QWidget* parent = nullptr);
};

class TfrmWarehouse : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmWarehouse(db::Database& db);

    QLineEdit* editWHAddressLine[4];
};

class TrptWarehouses : public report::ListReport {
public:
    TrptWarehouses(db::Database& db, bool quickReportA4);
};
