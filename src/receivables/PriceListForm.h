#pragma once
// Price lists: the list ("Daftar Harga"), the editor of the name and the printed list of every
// price list, deleted ones included. The prices of each list are kept by the prices window.

#include <optional>

#include "core/NamedMasterEditor.h"
#include "core/NamedMasterList.h"
#include "platform/report/ListReport.h"

namespace receivables {

// The list's description: instance "frmPriceLists", right "PriceLists".
const core::NamedMaster& priceListsMaster();
void registerPriceListWindows();
// The buttons of other windows (customer editor, company settings, prices): the list
// positioned on the price list.
QWidget* openPriceListsAt(std::optional<int> priceListId);

}  // namespace receivables

class TfrmPriceLists : public core::NamedMasterList {
    Q_OBJECT
public:
    explicit TfrmPriceLists(db::Database& db, QWidget* parent = nullptr);
};

class TfrmPriceList : public core::NamedMasterEditor {
    Q_OBJECT
public:
    explicit TfrmPriceList(db::Database& db);
};

class TrptPriceLists : public report::ListReport {
public:
    TrptPriceLists(db::Database& db, bool quickReportA4);
};
