#pragma once
// The inventory reports wizard ("Laporan Persediaan"): choose one of the twelve stock reports,
// then the warehouse, item type and period it offers, then preview it. Six value the stock on
// hand (TrptStockValue), six follow the stock through a period (TrptPerpetual). An empty choice
// means every warehouse or every type. One wizard per company, not modal; "Batal" hides it;
// each preview is a report of its own, so several can be open at once.

#include "core/ReportWizard.h"

class QComboBox;
class QLabel;

namespace db {
class Database;
}

class TfrmInvReports : public core::ReportWizard {
    Q_OBJECT
public:
    explicit TfrmInvReports(db::Database& db, QWidget* parent = nullptr);

    // The list's entries, in order.
    enum ReportIndex {
        ValueByItem,
        ValueByItemWhse,
        ValueByType,
        ValueByTypeItem,
        ValueByTypeItemWhse,
        ValueByGLAccountItem,
        PerpetualByItem,
        PerpetualByItemWhse,
        PerpetualByTypeItem,
        PerpetualByTypeItemWhse,
        PerpetualSummaryByItem,
        PerpetualSummaryByTypeItem
    };
    // What each report offers on the choices page.
    struct Offers {
        bool warehouse, itemType, period;
    };
    static Offers offersOf(int report);

    QLabel* lblWarehouse;
    QComboBox* cboWarehouse;
    QLabel* lblItemType;
    QComboBox* cboItemType;

    // The combo's key, 0 when it is empty; writing chooses the key.
    int WarehouseID() const;
    void setWarehouseID(int id);
    int ItemTypeID() const;
    void setItemTypeID(int id);
    int GLPeriod = 0;
    int GLYear = 0;

    void FormShow() override;

protected:
    void showChoices(int row) override;
    void preview() override;

private:
    db::Database& db_;
};

namespace inventory {

// Makes the wizard known to the window registry, so the menu's inventory report entry opens it.
void registerReportWindows();

}  // namespace inventory
