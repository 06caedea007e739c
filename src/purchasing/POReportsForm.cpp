/*
 * Builds the purchasing reports wizard on the stock report wizard. It adds a vendor label and
 * combo to the base's item type, item and below-minimum controls. The constructor wires the combos
 * and tab order, then calls FormShow, which fills the combos from the look-up tables and resets
 * the check. For a chosen list row, showChoices places the controls that row needs, and ownReport
 * builds one of the three purchase reports from the vendor and item choices. For the stock row,
 * which is passed to the base as StockItems, ownReport returns null.
 */
#include "purchasing/POReportsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "manufacturing/QuantityAvailableReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/PurchaseReports.h"

namespace purchasing {

void registerReportWindows()
{
    // Each company gets its own wizard through core::companyWindow.
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmPOReports"),
                                                   core::companyWindow<TfrmPOReports>());
}

}  // namespace purchasing

using ui::named;

TfrmPOReports::TfrmPOReports(db::Database& db, QWidget* parent)
    : manufacturing::StockReportWizard(
          db, QStringLiteral("Pilih Laporan."), QStringLiteral("Item Type:"), "frmPOReports",
          QStringLiteral("Laporan Order pembelian"),
          {"Penerimaan Pembelian", "Penerimaan Pembelian Rinci", "Retur Pembelian Rinci", "Stok Item"}, StockItems,
          parent)
{
    lblVendor = named(new QLabel(QStringLiteral("Vendor:"), PanelOptions), "lblVendor");
    cboVendor = named(new QComboBox(PanelOptions), "cboVendor");
    // The vendor combo is watched along with the base's item type and item combos.
    for (QComboBox* box : {cboVendor, cboItemType, cboItem}) watchCombo(box);
    setTabOrder(cboVendor, cboItemType);
    setTabOrder(cboItemType, cboItem);
    setTabOrder(cboItem, chkBelowMin);

    // Calling FormShow at the end of the constructor means the combos are already filled when the
    // wizard first appears.
    FormShow();
}

void TfrmPOReports::FormShow()
{
    showReportPage();
    // The first report, the receipts, is selected whenever the report page is shown.
    lboReports->setCurrentRow(0);
    core::TdmLookUps& lookups = core::dmLookUps();
    ui::fillCombo(cboVendor, lookups.tblVendor(), QStringLiteral("VendorID"), QStringLiteral("VendorName"));
    ui::fillCombo(cboItemType, lookups.tblItemType(), QStringLiteral("ItemTypeID"), QStringLiteral("TypeName"));
    ui::fillCombo(cboItem, lookups.tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
    chkBelowMin->setChecked(false);
}

void TfrmPOReports::showChoices(int row)
{
    // Each placeRow call returns the top for the next row. The stock row shows item type, item and
    // the below-minimum check; every other row shows vendor and item.
    const bool stock = row == StockItems;
    int top = FirstChoiceTop;
    top = placeRow(top, !stock, lblVendor, {cboVendor}, {240});
    top = placeRow(top, stock, lblItemType, {cboItemType}, {240});
    top = placeRow(top, true, lblItem, {cboItem}, {240});
    placeCheck(top, stock, chkBelowMin, cboItem);
    showOptionsPage();
    (stock ? cboItemType : cboVendor)->setFocus();
}

std::unique_ptr<report::Report> TfrmPOReports::ownReport(int row, bool a4)
{
    purchasing::PurchaseReportSelection selection;
    selection.vendorId = ui::chosenKey(cboVendor);
    // A name is copied only for a chosen key above 0, so the reports get a vendor or item name
    // only when one was picked.
    if (selection.vendorId > 0) selection.vendorName = cboVendor->currentText();
    selection.itemId = ui::chosenKey(cboItem);
    if (selection.itemId > 0) selection.itemText = cboItem->currentText();
    if (row == Receipts) return std::make_unique<TrptPurchaseOrderStatus>(db_, selection, a4);
    if (row == ReceiptLines) return std::make_unique<TrptPurchaseOrderDetail>(db_, selection, a4);
    if (row == ReturnLines) return std::make_unique<TrptPOReturnDetail>(db_, selection, a4);
    // Any row other than the three purchase reports, such as StockItems, gets no report from here.
    return nullptr;
}
