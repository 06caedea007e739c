/*
 * Builds the shipping reports wizard and registers its factory with the window registry under
 * "frmSOReports". The constructor sets up a two-entry report list and an options page with
 * customer, item and order status boxes, and FormShow fills and presets them. When a report is
 * chosen, showChoices lays out the options page. preview copies the chosen customer and item into
 * a ShippingReportSelection, builds the report object matching the list row, and hands it to the
 * preview window.
 */
#include "sales/SOReportsForm.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include "core/BS1Form.h"
#include "core/CompanyPicker.h"
#include "core/LookUpsData.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "sales/SalesOrderReports.h"

namespace sales {

void registerSOReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmSOReports"),
                                                   core::companyWindow<TfrmSOReports>());
}

}  // namespace sales

using ui::named;

TfrmSOReports::TfrmSOReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(QStringLiteral("Pilih laporan."), parent), db_(db)
{
    // The order of these entries must match ReportIndex: row 0 is Shipments and row 1 is
    // ShipmentLines. ReturnLines, at row 2, has no entry here.
    setUpPages("frmSOReports", QStringLiteral("Laporan Penjualan"),
               {"Pengiriman Penjualan", "Pengiriman Penjualan Rinci"}, 380, 150);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    lblCustomer = named(new QLabel(QStringLiteral("Konsumen:"), PanelOptions), "lblCustomer");
    cboCustomer = named(new QComboBox(PanelOptions), "cboCustomer");
    lblItem = named(new QLabel(QStringLiteral("Item:"), PanelOptions), "lblItem");
    cboItem = named(new QComboBox(PanelOptions), "cboItem");
    lblOrderStatus = named(new QLabel(QStringLiteral("Status:"), PanelOptions), "lblOrderStatus");
    cboOrderStatus = named(new QComboBox(PanelOptions), "cboOrderStatus");
    // The order of these four items gives the index-plus-one status numbers that OrderStatus
    // returns and setOrderStatus takes.
    cboOrderStatus->addItems({QStringLiteral("Quote"), QStringLiteral("On Order"), QStringLiteral("Completed"),
                              QStringLiteral("Cancelled")});
    for (QComboBox* box : {cboCustomer, cboItem, cboOrderStatus}) watchCombo(box);
    setTabOrder(cboCustomer, cboItem);
    resize(scale.round(420), scale.round(280));
    FormShow();
}

int TfrmSOReports::CustomerID() const { return ui::chosenKey(cboCustomer); }
void TfrmSOReports::setCustomerID(int id) { ui::chooseKey(cboCustomer, id); }
int TfrmSOReports::ItemID() const { return ui::chosenKey(cboItem); }
void TfrmSOReports::setItemID(int id) { ui::chooseKey(cboItem, id); }

// For example, "On Order" at index 1 returns 2, while a hidden box returns 0 whatever item is
// chosen.
int TfrmSOReports::OrderStatus() const { return cboOrderStatus->isVisible() ? cboOrderStatus->currentIndex() + 1 : 0; }

void TfrmSOReports::setOrderStatus(int status)
{
    // A status outside 1 to 4, such as 0 or 5, clears the choice with index -1, so a shown box
    // then reads as -1 + 1 = 0.
    cboOrderStatus->setCurrentIndex(status >= 1 && status <= 4 ? status - 1 : -1);
}

void TfrmSOReports::FormShow()
{
    showReportPage();
    lboReports->setCurrentRow(0);
    core::TdmLookUps& lookups = core::dmLookUps();
    ui::fillCombo(cboCustomer, lookups.tblCustomer(), QStringLiteral("CustomerID"), QStringLiteral("CustomerName"));
    ui::fillCombo(cboItem, lookups.tblItem(), QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
    // Presets "On Order" (status 2) each time the wizard is shown.
    setOrderStatus(2);
}

void TfrmSOReports::showChoices(int)
{
    int top = FirstChoiceTop;
    top = placeRow(top, true, lblCustomer, {cboCustomer}, {240});
    top = placeRow(top, true, lblItem, {cboItem}, {240});
    // The status row is the only one placed with false, and the top it returns is not used.
    placeRow(top, false, lblOrderStatus, {cboOrderStatus}, {120});
    showOptionsPage();
    cboCustomer->setFocus();
}

void TfrmSOReports::preview()
{
    // Closes any open drop-down list before the wait cursor and the report build.
    for (QComboBox* box : {cboCustomer, cboItem}) box->hidePopup();
    const bool a4 = TfrmBS1::quickReportA4();
    std::unique_ptr<report::Report> print;
    {
        // The wait cursor lives only inside this block, so it is gone before the preview window
        // appears.
        ui::WaitCursor wait;
        sales::ShippingReportSelection selection;
        selection.customerId = CustomerID();
        // The shown name is copied only for a key above 0; otherwise the selection carries just
        // the key.
        if (selection.customerId > 0) selection.customerName = cboCustomer->currentText();
        selection.itemId = ItemID();
        if (selection.itemId > 0) selection.itemText = cboItem->currentText();
        switch (lboReports->currentRow()) {
            case Shipments:
                print = std::make_unique<TrptSalesOrderStatus>(db_, selection, a4);
                break;
            case ShipmentLines:
                print = std::make_unique<TrptSalesOrderDetail>(db_, selection, a4);
                break;
            case ReturnLines:
                print = std::make_unique<TrptSOReturnDetail>(db_, selection, a4);
                break;
            // An unknown row returns before the list page is shown again, so the wizard stays on
            // its options page with nothing previewed.
            default:
                return;
        }
    }
    showReportPage();
    // The report is moved into the preview, which owns it from here on.
    TfrmPreview::preview(std::move(print));
}
