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
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "purchasing/PurchaseReports.h"

namespace purchasing {

void registerReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmPOReports"),
                                                   core::companyWindow<TfrmPOReports>());
}

}  // namespace purchasing

using ui::named;

TfrmPOReports::TfrmPOReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(QStringLiteral("Pilih Laporan."), parent),
      manufacturing::StockItemChoices(PanelOptions, QStringLiteral("Item Type:")),
      db_(db)
{
    setUpPages("frmPOReports", QStringLiteral("Laporan Order pembelian"),
               {"Penerimaan Pembelian", "Penerimaan Pembelian Rinci", "Retur Pembelian Rinci", "Stok Item"}, 380, 150);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    lblVendor = named(new QLabel(QStringLiteral("Vendor:"), PanelOptions), "lblVendor");
    cboVendor = named(new QComboBox(PanelOptions), "cboVendor");
    for (QComboBox* box : {cboVendor, cboItemType, cboItem}) watchCombo(box);
    setTabOrder(cboVendor, cboItemType);
    setTabOrder(cboItemType, cboItem);
    setTabOrder(cboItem, chkBelowMin);
    resize(scale.round(420), scale.round(280));

    FormShow();
}

void TfrmPOReports::FormShow()
{
    showReportPage();
    lboReports->setCurrentRow(0);
    core::TdmLookUps& lookups = core::dmLookUps();
    ui::fillCombo(cboVendor, lookups.tblVendor(), QStringLiteral("VendorID"), QStringLiteral("VendorName"));
    ui::fillCombo(cboItemType, lookups.tblItemType(), QStringLiteral("ItemTypeID"), QStringLiteral("TypeName"));
    ui::fillCombo(cboItem, lookups.tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
    chkBelowMin->setChecked(false);
}

void TfrmPOReports::showChoices(int row)
{
    const bool stock = row == StockItems;
    int top = FirstChoiceTop;
    top = placeRow(top, !stock, lblVendor, {cboVendor}, {240});
    top = placeRow(top, stock, lblItemType, {cboItemType}, {240});
    top = placeRow(top, true, lblItem, {cboItem}, {240});
    placeCheck(top, stock, chkBelowMin, cboItem);
    showOptionsPage();
    (stock ? cboItemType : cboVendor)->setFocus();
}

void TfrmPOReports::preview()
{
    for (QComboBox* box : {cboVendor, cboItemType, cboItem}) box->hidePopup();
    const bool a4 = TfrmBS1::quickReportA4();
    std::unique_ptr<report::Report> print;
    {
        ui::WaitCursor wait;
        const int row = lboReports->currentRow();
        if (row == StockItems) {
            print = std::make_unique<TrptQuantityAvailable>(db_, selection(), QStringLiteral("Dibawah stok min"), a4);
        } else {
            purchasing::PurchaseReportSelection selection;
            selection.vendorId = ui::chosenKey(cboVendor);
            if (selection.vendorId > 0) selection.vendorName = cboVendor->currentText();
            selection.itemId = ui::chosenKey(cboItem);
            if (selection.itemId > 0) selection.itemText = cboItem->currentText();
            if (row == Receipts)
                print = std::make_unique<TrptPurchaseOrderStatus>(db_, selection, a4);
            else if (row == ReceiptLines)
                print = std::make_unique<TrptPurchaseOrderDetail>(db_, selection, a4);
            else if (row == ReturnLines)
                print = std::make_unique<TrptPOReturnDetail>(db_, selection, a4);
            else
                return;
        }
    }
    showReportPage();
    TfrmPreview::preview(std::move(print));
}
