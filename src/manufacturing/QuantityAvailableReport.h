#pragma once
// The quantity-available report ("Stok Item"): per item type and item the available stock to
// start from, then each open order line with its quantity and the stock after it, "***" where
// the stock falls below the item's minimum. The purchasing, manufacturing and sales wizards
// open it with their selection.

#include "manufacturing/QuantityAvailable.h"
#include "platform/report/Report.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;

namespace db {
class Database;
}

class TrptQuantityAvailable : public report::Report {
public:
    // `belowMinText` tells the below-minimum choice under the title, in the opening wizard's words.
    TrptQuantityAvailable(db::Database& db, const manufacturing::QuantityAvailableSelection& selection,
                          const QString& belowMinText, bool quickReportA4);
};

namespace manufacturing {

// The "Stok Item" choices a report wizard makes on its choices page: an item type, an item
// (lookup boxes the wizard fills with ui::fillCombo) and below-minimum only.
struct StockItemChoices {
    StockItemChoices(QWidget* page, const QString& itemTypeCaption);

    QLabel* lblItemType;
    QComboBox* cboItemType;
    QLabel* lblItem;
    QComboBox* cboItem;
    QCheckBox* chkBelowMin;

    QuantityAvailableSelection selection() const;
};

}  // namespace manufacturing
