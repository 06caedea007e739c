#pragma once
// The shipping reports wizard ("Laporan Penjualan"): choose the shipments or the shipment lines,
// then a customer and an item (empty: every one), then preview. The sales return lines share
// the logic at the third place of the list, which the delivered list does not offer. One
// wizard per company, not modal; after a preview it shows its list again.

#include "core/ReportWizard.h"

class QComboBox;
class QLabel;

namespace db {
class Database;
}

class TfrmSOReports : public core::ReportWizard {
    Q_OBJECT
public:
    explicit TfrmSOReports(db::Database& db, QWidget* parent = nullptr);

    // The places of the reports the logic knows.
    enum ReportIndex { Shipments, ShipmentLines, ReturnLines };

    QLabel* lblCustomer;
    QComboBox* cboCustomer;
    QLabel* lblItem;
    QComboBox* cboItem;
    // The order status box is never offered, so no status narrows a report.
    QLabel* lblOrderStatus;
    QComboBox* cboOrderStatus;

    int CustomerID() const;
    void setCustomerID(int id);
    int ItemID() const;
    void setItemID(int id);
    // 1 to 4 ("Quote" to "Cancelled") while the box shows; 0 while it is hidden.
    int OrderStatus() const;
    void setOrderStatus(int status);

    void FormShow() override;

protected:
    void showChoices(int row) override;
    void preview() override;

private:
    db::Database& db_;
};

namespace sales {

// Makes the wizard known to the window registry, so the sales menu's report entry opens it.
void registerSOReportWindows();

}  // namespace sales
