#pragma once
// Carriers: the list ("Kurir") with its print entry, the editor with the name and the police
// plate number, and the printed list of every carrier, deleted ones included.

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace sales {

// The list's description: instance "frmCarriers", right "Carriers".
const core::NamedMaster& carriersMaster();
void registerCarrierWindows();

}  // namespace sales

class TfrmCarriers : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmCarriers(db::Database& db, QWidget* parent = nullptr);
};

class TfrmCarrier : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmCarrier(db::Database& db);

    QLineEdit* editDescription;  // "No Polisi:"
};

class TrptCarriers : public report::ListReport {
public:
    TrptCarriers(db::Database& db, bool quickReportA4);
};
