/*
 * Builds the inventory reports wizard: a list of twelve reports, a warehouse and an item-type
 * combo on the options page, and a preview step. offersOf's table decides, for each list row,
 * which of the period, warehouse and item-type controls showChoices lays out and which choices
 * preview passes on. preview sends rows before PerpetualByItem to TrptStockValue, using the row as
 * its layout, and sends the later rows to TrptPerpetual, using the row less PerpetualByItem. The
 * list's order must therefore match ReportIndex and both reports' layouts. The period comes from
 * GLPeriod and GLYear, which the constructor also hands to the base wizard.
 */
#include "inventory/InvReportsForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/PerpetualReport.h"
#include "inventory/StockValueReport.h"
#include "ledger/TrialBalanceReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace inventory {

// Registered under the same name that setUpPages gives the wizard.
void registerReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmInvReports"),
                                                   core::companyWindow<TfrmInvReports>());
}

}  // namespace inventory

using ui::named;

TfrmInvReports::Offers TfrmInvReports::offersOf(int report)
{
    // One entry per ReportIndex, in its order, read as {warehouse, itemType, period}. For example,
    // ValueByItem (0) offers warehouse and item type, ValueByTypeItemWhse (4) offers nothing, and
    // PerpetualByItem (6) offers all three.
    static const Offers offers[] = {
        {true, true, false},   {false, true, false}, {true, false, false}, {true, false, false},
        {false, false, false}, {true, false, false}, {true, true, true},   {false, true, true},
        {true, false, true},   {false, false, true}, {true, true, true},   {true, false, true},
    };
    // A row outside 0..11, such as the -1 of a list with no current row, offers nothing instead of
    // reading past the table.
    return report >= 0 && report < 12 ? offers[report] : Offers{false, false, false};
}

TfrmInvReports::TfrmInvReports(db::Database& db, QWidget* parent)
    : core::ReportWizard(core::PeriodWindow::InvReports, GLPeriod, GLYear, QStringLiteral("Pilih Laporan:"), parent),
      db_(db)
{
    // The captions must stay in ReportIndex's order, because offersOf and preview index by the
    // row.
    setUpPages("frmInvReports", QStringLiteral("Laporan Persediaan"),
               {"Stok Per-Item", "Stok Per-Item /Gudang", "Stok Per-Tipe", "Stok Per-Tipe /Item",
                "Stok Per-Tipe /Item /Gudang", "Stok Per-Kode Akun /Item", "Stok & Transaksi Per-Item",
                "Stok & Transaksi Per-Item /Gudang", "Stok & Transaksi Per-Tipe /Item",
                "Stok & Transaksi Per-Tipe /Item /Gudang", "Rekap Stok & Transaksi Per-Item",
                "Rekap Stok & Transaksi Per-Tipe /Item"},
               360, 170);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    lblWarehouse = named(new QLabel(QStringLiteral("Gudang:"), PanelOptions), "lblWarehouse");
    cboWarehouse = named(new QComboBox(PanelOptions), "cboWarehouse");
    lblItemType = named(new QLabel(QStringLiteral("Tipe Item:"), PanelOptions), "lblItemType");
    cboItemType = named(new QComboBox(PanelOptions), "cboItemType");
    watchCombo(cboWarehouse);
    watchCombo(cboItemType);
    resize(scale.round(400), scale.round(300));

    // The constructor shows the list page and fills the combos once itself.
    FormShow();
}

int TfrmInvReports::WarehouseID() const { return ui::chosenKey(cboWarehouse); }
void TfrmInvReports::setWarehouseID(int id) { ui::chooseKey(cboWarehouse, id); }
int TfrmInvReports::ItemTypeID() const { return ui::chosenKey(cboItemType); }
void TfrmInvReports::setItemTypeID(int id) { ui::chooseKey(cboItemType, id); }

void TfrmInvReports::FormShow()
{
    showReportPage();
    // Starts with the first report chosen.
    lboReports->setCurrentRow(0);
    // The combos are refilled from the look-up tables on each show, so warehouses and types added
    // since then appear.
    ui::fillCombo(cboWarehouse, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                  QStringLiteral("WarehouseName"));
    ui::fillCombo(cboItemType, core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"),
                  QStringLiteral("TypeName"));
    showCompanyPeriod();
}

void TfrmInvReports::showChoices(int row)
{
    const Offers offers = offersOf(row);
    // A row per control from the top down, the rows not offered closed up.
    int top = FirstChoiceTop;
    top = placeRow(top, offers.period, lblGLPeriod, {editGLPeriod, editGLYear}, {25, 40});
    top = placeRow(top, offers.warehouse, lblWarehouse, {cboWarehouse}, {200});
    placeRow(top, offers.itemType, lblItemType, {cboItemType}, {200});
    showOptionsPage();
    // Focus goes to the first control offered, from the top down, and to Next when the report
    // offers none.
    if (offers.period)
        editGLPeriod->setFocus();
    else if (offers.warehouse)
        cboWarehouse->setFocus();
    else if (offers.itemType)
        cboItemType->setFocus();
    else
        btnNext->setFocus();
}

void TfrmInvReports::preview()
{
    // Any open drop-down is closed before its choice is read.
    cboWarehouse->hidePopup();
    cboItemType->hidePopup();
    const int row = lboReports->currentRow();
    const Offers offers = offersOf(row);
    // Only what the report offers is handed over.
    inventory::StockSelection selection;
    // A key of 0 (empty combo), or a choice the report does not offer, leaves the selection empty,
    // which means every warehouse. For example, ValueByItemWhse (1) offers no warehouse, so a
    // warehouse left chosen for another report is not passed.
    if (offers.warehouse && WarehouseID() > 0) {
        selection.warehouseId = WarehouseID();
        selection.warehouseName = cboWarehouse->currentText();
    }
    if (offers.itemType && ItemTypeID() > 0) {
        selection.itemTypeId = ItemTypeID();
        selection.typeName = cboItemType->currentText();
    }
    std::unique_ptr<report::Report> print;
    {
        // The wait cursor covers only building and opening the report; it is gone before the
        // preview shows.
        ui::WaitCursor wait;
        // Rows 0 to 5 value the stock on hand and use the row itself as TrptStockValue's layout.
        // Rows 6 to 11 become TrptPerpetual layouts 0 to 5; for example, PerpetualSummaryByItem
        // (10) is layout 4.
        if (row < PerpetualByItem) {
            auto value = std::make_unique<TrptStockValue>(db_, static_cast<TrptStockValue::Layout>(row),
                                                          TfrmBS1::quickReportA4());
            value->setSelection(selection);
            value->open();
            print = std::move(value);
        } else {
            auto perpetual = std::make_unique<TrptPerpetual>(
                db_, static_cast<TrptPerpetual::Layout>(row - PerpetualByItem), TfrmBS1::quickReportA4());
            perpetual->setSelection(selection);
            // Only the perpetual reports get the period, both as a caption and as the two values.
            perpetual->setPeriodCaption(ledger::periodCaption(GLPeriod, GLYear));
            perpetual->GLPeriod = GLPeriod;
            perpetual->GLYear = GLYear;
            perpetual->open();
            print = std::move(perpetual);
        }
    }
    // The wizard returns to its list before the preview opens, so the next report starts from the
    // list.
    showReportPage();
    TfrmPreview::preview(std::move(print));
}
