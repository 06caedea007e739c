#pragma once
// The filter dialog of the purchasing lists whose documents name a vendor, a warehouse and one
// number of another document (the receipts' order number, the returns' receipt number): two
// lookup boxes filled with the vendors and warehouses as they are each time the dialog shows
// (a choice made stays chosen) and the number's box. The list's own dialog words its caption
// and turns the choices into its conditions.

#include "platform/ui/ListDialogs.h"

class QComboBox;
class QLineEdit;

namespace purchasing {

class VendorWarehouseFilter : public ui::FilterDialog {
    Q_OBJECT
public:
    // `numberName`/`numberLabel`: the number box's object name and caption.
    VendorWarehouseFilter(const char* numberName, const QString& numberLabel, QWidget* parent = nullptr);

    // The chosen vendor and warehouse, 0 when none is chosen.
    qint64 VendorID() const;
    void setVendorID(qint64 id);
    qint64 WarehouseID() const;
    void setWarehouseID(qint64 id);

    QComboBox* cboVendor;
    QComboBox* cboWarehouse;

protected:
    void showEvent(QShowEvent* event) override;
    QLineEdit* numberBox_;

private:
    void fill();
};

}  // namespace purchasing
