/*
 * Builds the manufacturing reports wizard on StockReportWizard: five report entries, two date
 * boxes added to its options panel, and the reports it makes itself. Choosing an entry calls
 * showChoices, which refills the item box and places only the rows that report uses. ownReport
 * then packs the chosen item and dates into one ProductionReceiptSelection and makes the matching
 * report. The stock entry gets nullptr from ownReport.
 */
#include "manufacturing/MfgReportsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "manufacturing/MaterialUsageReports.h"
#include "manufacturing/ProductionReports.h"
#include "manufacturing/QuantityAvailableReport.h"
#include "platform/db/Query.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace manufacturing {

// The registry's factory for "frmMfgReports" comes from core::companyWindow.
void registerReportWindows()
{
    ui::WindowRegistry::instance().registerFactory(QStringLiteral("frmMfgReports"),
                                                   core::companyWindow<TfrmMfgReports>());
}

}  // namespace manufacturing

using ui::named;

// The entry names are given in the same order as ReportIndex, so a list row doubles as its enum
// value: row 2 is StockItems.
TfrmMfgReports::TfrmMfgReports(db::Database& db, QWidget* parent)
    : manufacturing::StockReportWizard(
          db, QStringLiteral("Pilih laporan"), QStringLiteral("Tipe Item:"), "frmMfgReports",
          QStringLiteral("Laporan Produksi"),
          {"Penerimaan Produksi", "Penerimaan Produksi Rinci", "Stok Item",
           "Pemakaian Bahan & Sumber Daya per Penerimaan", "Pemakaian Bahan & Sumber Daya per Item"},
          StockItems, parent)
{
    // Each date box is a ui::DateEdit whose line edit and button are exposed and named separately,
    // so the wizard can reach both parts.
    lblDateFrom = named(new QLabel(QStringLiteral("Dari:"), PanelOptions), "lblDateFrom");
    auto* from = new ui::DateEdit(PanelOptions);
    DateFromBox = named(static_cast<QWidget*>(from), "DateFromBox");
    editDateFrom = named(from->lineEdit(), "editDateFrom");
    btnDateFrom = named(from->button(), "btnDateFrom");
    // The box is tied to DateFrom, which the report reads later.
    watchDateBox(editDateFrom, btnDateFrom, DateFrom, QStringLiteral("Dari Tanggal"), true);
    lblDateTo = named(new QLabel(QStringLiteral("Sampai:"), PanelOptions), "lblDateTo");
    auto* to = new ui::DateEdit(PanelOptions);
    DateToBox = named(static_cast<QWidget*>(to), "DateToBox");
    editDateTo = named(to->lineEdit(), "editDateTo");
    btnDateTo = named(to->button(), "btnDateTo");
    watchDateBox(editDateTo, btnDateTo, DateTo, QStringLiteral("Sampai Tanggal"), true);
    watchCombo(cboItemType);
    watchCombo(cboItem);
    // Tab moves from the To date's button to the below-minimum check.
    setTabOrder(btnDateTo, chkBelowMin);

    // Called here so the wizard opens with its choices reset and its report list shown.
    FormShow();
}

int TfrmMfgReports::ItemID() const { return ui::chosenKey(cboItem); }
int TfrmMfgReports::ItemTypeID() const { return ui::chosenKey(cboItemType); }

// Puts everything back to the start: the report page is shown with the first entry chosen, the
// item types are refilled, and only the made items are offered. The below-minimum box is cleared
// and both dates are emptied.
void TfrmMfgReports::FormShow()
{
    showReportPage();
    lboReports->setCurrentRow(0);
    ui::fillCombo(cboItemType, core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"),
                  QStringLiteral("TypeName"));
    offerItems(true);
    chkBelowMin->setChecked(false);
    // A null date means the report has no bound on that side.
    DateFrom = DateTo = QDate();
    showDate(editDateFrom);
    showDate(editDateTo);
}

// Rebuilds the item box from the shared item table. The chosen key is read before the box is
// cleared, then chosen again afterwards.
void TfrmMfgReports::offerItems(bool madeOnly)
{
    const int chosen = ItemID();
    const db::Dataset& items = core::dmLookUps().tblItem();
    // Blocks the box's signals during the clear and refill, so the box watched by watchCombo does
    // not report each intermediate change.
    QSignalBlocker quiet(cboItem);
    cboItem->clear();
    for (int row = 0; row < items.recordCount(); ++row) {
        const db::Record r = items.record(row);
        // Only rows with Manufactured set are offered when madeOnly is true.
        if (madeOnly && !r.value(QStringLiteral("Manufactured")).toBool()) continue;
        cboItem->addItem(r.asString(QStringLiteral("ItemDescription")), r.value(QStringLiteral("ItemID")));
    }
    ui::chooseKey(cboItem, chosen);
}

// Shows the options for the chosen entry. Each placeRow call gets the current top and returns the
// top for the next row, so the rows stack from FirstChoiceTop in this order.
void TfrmMfgReports::showChoices(int row)
{
    const bool stock = row == StockItems;
    // The stock report offers every item; the other reports offer only the made ones.
    offerItems(!stock);
    int top = FirstChoiceTop;
    // The item type row is shown for the stock report only. The item row is always shown. The two
    // date rows are shown for every report except stock.
    top = placeRow(top, stock, lblItemType, {cboItemType}, {240});
    top = placeRow(top, true, lblItem, {cboItem}, {240});
    top = placeRow(top, !stock, lblDateFrom, {DateFromBox}, {110});
    top = placeRow(top, !stock, lblDateTo, {DateToBox}, {110});
    // The below-minimum check is placed after the rows, for the stock report only.
    placeCheck(top, stock, chkBelowMin, cboItem);
    showDate(editDateFrom);
    showDate(editDateTo);
    showOptionsPage();
    (stock ? cboItemType : cboItem)->setFocus();
}

// The item text is filled only when an item is chosen (a key above 0), so an empty box leaves it
// blank. Both dates are also passed as "dd mmm yy" text for display.
std::unique_ptr<report::Report> TfrmMfgReports::ownReport(int row, bool a4)
{
    manufacturing::ProductionReceiptSelection selection;
    selection.itemId = ItemID();
    if (selection.itemId > 0) selection.itemText = cboItem->currentText();
    const QString shown = QStringLiteral("dd mmm yy");
    selection.dateFrom = DateFrom;
    selection.dateFromText = ui::formatDate(DateFrom, shown);
    selection.dateTo = DateTo;
    selection.dateToText = ui::formatDate(DateTo, shown);
    // ProductionReceipts makes TrptManufactureOrderStatus, and ProductionReceiptUsage makes the
    // detailed usage-by-receipt report.
    if (row == ProductionReceipts) return std::make_unique<TrptManufactureOrderStatus>(db_, selection, a4);
    if (row == ProductionReceiptUsage) return std::make_unique<TrptMtlResUsageByReceiptDetail>(db_, selection, a4);
    if (row == UsageByReceipt) return std::make_unique<TrptMtlResUsageByReceipt>(db_, selection, a4);
    if (row == UsageByItem) return std::make_unique<TrptMtlResUsageByItem>(db_, selection, a4);
    // StockItems, or any other row, gets no report from here.
    return nullptr;
}
