/*
 * Builds the shared filter dialog with a vendor box, a warehouse box and a number box laid out in
 * the dialog's choices area. The two boxes are filled from the lookup tables once when the dialog
 * is built and again on every show, and failures while filling are reported instead of escaping
 * the constructor or the show handler.
 */
#include "purchasing/VendorWarehouseFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "core/LookUpsData.h"
#include "platform/ui/WindowParts.h"

namespace purchasing {

VendorWarehouseFilter::VendorWarehouseFilter(const char* numberName, const QString& numberLabel, QWidget* parent)
    : ui::FilterDialog(parent)
{
    cboVendor = ui::named(new QComboBox(choices), "cboVendor");
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    // The number box takes the object name the caller passes, so each list's dialog can find it
    // under its own name; its text is capped at 10 characters.
    numberBox_ = ui::named(new QLineEdit(choices), numberName);
    numberBox_->setMaxLength(10);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Supplier:"), cboVendor);
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(numberLabel, numberBox_);
    ui::reportFailures(this, [&] { fill(); });
    resize(320, 150);
}

void VendorWarehouseFilter::fill()
{
    ui::refillKeepingChoice(cboVendor, core::dmLookUps().tblVendor(), QStringLiteral("VendorID"),
                            QStringLiteral("VendorName"));
    ui::refillKeepingChoice(cboWarehouse, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                            QStringLiteral("WarehouseName"));
}

void VendorWarehouseFilter::showEvent(QShowEvent* event)
{
    // Filled before the base show handler runs, so the lists are up to date by the time the dialog
    // appears.
    ui::reportFailures(this, [&] { fill(); });
    ui::FilterDialog::showEvent(event);
}

qint64 VendorWarehouseFilter::VendorID() const { return ui::chosenKey(cboVendor); }
// The key is passed on as an int.
void VendorWarehouseFilter::setVendorID(qint64 id) { ui::chooseKey(cboVendor, int(id)); }
qint64 VendorWarehouseFilter::WarehouseID() const { return ui::chosenKey(cboWarehouse); }
void VendorWarehouseFilter::setWarehouseID(qint64 id) { ui::chooseKey(cboWarehouse, int(id)); }

}  // namespace purchasing
