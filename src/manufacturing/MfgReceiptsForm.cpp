/*
 * Provides the production receipt list window and its filter and find dialogs, plus helpers other
 * windows call. `registerMfgReceiptWindows` registers the three windows under the names below, and
 * `showReceiptsOfOrder` finds or creates the list and filter through that registry. The list reads
 * `MReceipt` joined to the warehouse and item names, newest first, and hands editing to
 * `TfrmMfgReceipt` and posting to `TfrmMfgReceiptsPost`. The filter dialog and
 * `showReceiptsOfOrder` both build their conditions with `mfgReceiptFilterConditions`, so a filter
 * set from either narrows the list in the same way.
 */
#include "manufacturing/MfgReceiptsForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>

#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/ItemForm.h"
#include "ledger/VoucherPrintColumns.h"
#include "manufacturing/BillsOfMtlPrintForm.h"
#include "manufacturing/MfgReceiptCommands.h"
#include "manufacturing/MfgReceiptForm.h"
#include "manufacturing/MfgReceiptsPostForm.h"
#include "manufacturing/MfgReceiptsReport.h"
#include "platform/db/Query.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

// Taken from the classes' own `InstanceName`, so the registry lookups in `showReceiptsOfOrder`
// reach the same windows that `registerMfgReceiptWindows` registered.
const QString ListName = QString::fromLatin1(TfrmMfgReceipts::InstanceName);
const QString FilterName = QString::fromLatin1(TfrmMfgReceiptsFilter::InstanceName);
const QString FindName = QStringLiteral("frmMfgReceiptsFind");
// Within one date, the receipt number breaks the tie, also descending. Both the live query and the
// "Tanggal" sort entry use this ordering.
const QString ByDate = QStringLiteral("ORDER BY ReceiptDate DESC, ReceiptNo DESC");

ui::ListSettings receiptList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Penerimaan Produksi");
    // The left joins keep a receipt listed even when its warehouse or item row is missing; its
    // names then come back null.
    s.setLiveQuery(
        {QStringLiteral("SELECT M.*, W.WarehouseName, I.ItemNo, I.ItemDescription "), QStringLiteral("FROM MReceipt M"),
         QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = M.WarehouseID"),
         QStringLiteral("LEFT JOIN Item I ON I.ItemID = M.ItemID")},
        QStringLiteral("M"), ByDate);
    s.updateTable = QStringLiteral("MReceipt");
    s.keyField = QStringLiteral("ReceiptID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = s.hasPosting = true;
    // The list opens each row in `TfrmMfgReceipt` and its posting in `TfrmMfgReceiptsPost`.
    s.editor = ui::madeWith<TfrmMfgReceipt>();
    s.postingDialog = ui::madeWith<TfrmMfgReceiptsPost>();
    s.print = core::listReport<TrptMfgReceipts>();
    return s;
}

}  // namespace

namespace manufacturing {

void registerMfgReceiptWindows()
{
    core::registerListWindows<TfrmMfgReceipts, TfrmMfgReceiptsFilter, TfrmMfgReceiptsFind>(ListName, FilterName,
                                                                                           FindName);
}

void openItemOfRow(ui::ListWindow& list)
{
    ui::reportFailures(&list, [&] {
        // With no row selected, or with a receipt whose ItemID is 0 or less, the item is 0 and
        // nothing opens.
        const qint64 item = list.hasRow() ? list.query().asInt(QStringLiteral("ItemID")) : 0;
        // A user without the "Items" right gets no editor and no message.
        if (item <= 0 || !core::SecurityCheck(core::Session::current(), QStringLiteral("Items"), QString())) return;
        inventory::openItemEditor(item);
    });
}

void refillManufacturedItems(QComboBox* box, db::Database& db)
{
    // Only manufactured items that are not deleted are offered, sorted by description. These are
    // the same items a receipt can be made for.
    db::Query items(db, {QStringLiteral("SELECT ItemID, ItemDescription"), QStringLiteral("FROM Item"),
                         QStringLiteral("WHERE Manufactured = 1 AND DeletedAt IS NULL"),
                         QStringLiteral("ORDER BY ItemDescription")});
    items.open();
    ui::refillKeepingChoice(box, items, QStringLiteral("ItemID"), QStringLiteral("ItemDescription"));
}

void showReceiptsOfOrder(const QString& mfgOrderNo)
{
    // Without the "Manufacture Receipts" right, nothing opens and the list stays as it was.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("MfgReceipts"),
                             QStringLiteral("Manufacture Receipts")))
        return;
    ui::WaitCursor wait;
    auto& registry = ui::WindowRegistry::instance();
    auto* list = registry.findOrCreate<TfrmMfgReceipts>(ListName);
    if (!list) return;
    // The filter dialog is reset before the order number goes in, so an item or warehouse chosen
    // earlier neither stays in the dialog nor disagrees with the conditions applied below.
    if (auto* filter = registry.findOrCreate<TfrmMfgReceiptsFilter>(FilterName)) {
        filter->btnResetClick();
        filter->editMfgOrderNo->setText(mfgOrderNo);
    }
    list->setFilterChecked(true);
    // The conditions are built directly, with item 0 and warehouse 0, to match the reset dialog.
    // The list is therefore filtered even when the filter dialog could not be created.
    list->applyFilter(mfgReceiptFilterConditions(0, 0, mfgOrderNo));
    // A minimized list is restored first, since `show` and `raise` alone would leave it minimized.
    if (list->isMinimized()) list->showNormal();
    list->show();
    list->raise();
    list->activateWindow();
}

}  // namespace manufacturing

// ---------------------------------------------------------------------------------------
// The list

TfrmMfgReceipts::TfrmMfgReceipts(db::Database& db, QWidget* parent) : ui::ListWindow(db, receiptList(), parent)
{
    setObjectName(ListName);
    addColumn(QStringLiteral("ReceiptDate"), QStringLiteral("Tanggal"), 85, QStringLiteral("dd mmm yyyy"));
    addColumn(QStringLiteral("ReceiptNo"), QStringLiteral("No. Penerimaan"), 105);
    // `addColumn` returns the column's index, which is kept so the order number column can be
    // hidden below.
    const int order = addColumn(QStringLiteral("MfgOrderNo"), QStringLiteral("No. Order"), 70);
    addColumn(QStringLiteral("QtyReceived"), QStringLiteral("Qty"), 60,
              QStringLiteral("#,###,##0.####;(#,###,##0.####)"));
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 80);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 200);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 110);
    ledger::addPeriodColumn(*this, 55, Qt::AlignRight | Qt::AlignVCenter);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 50, ui::YesNo);
    grid()->setColumnHidden(order, true);

    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    // Receipt numbers sort as text, as they are stored.
    mnuSortReceiptNo = addSortEntry(QStringLiteral("mnuSortReceiptNo"), QStringLiteral("No. Penerimaan"),
                                    QStringLiteral("ORDER BY ReceiptNo"));
    mnuSortMfgOrderNo = addSortEntry(QStringLiteral("mnuSortMfgOrderNo"), QStringLiteral("No. Order"),
                                     QStringLiteral("ORDER BY MfgOrderNo"));

    mnuBOMPrint = ui::namedAction(this, "mnuBOMPrint", QStringLiteral("Cetak BOM..."));
    // "Cetak BOM..." goes into the Function menu just above Exit.
    mnuFunction->insertAction(mnuExit, mnuBOMPrint);
    connect(mnuBOMPrint, &QAction::triggered, this, &TfrmMfgReceipts::mnuBOMPrintClick);
    mnuItem = ui::namedAction(this, "mnuItem", QStringLiteral("&Item"));
    mnuData->addSeparator();
    mnuData->addAction(mnuItem);
    auto* popupItem = ui::namedAction(this, "mnuPopupItem", QStringLiteral("Item"));
    popupGrid->addSeparator();
    popupGrid->addAction(popupItem);
    // The Data menu entry and the grid's popup entry run the same handler.
    for (QAction* a : {mnuItem, popupItem}) connect(a, &QAction::triggered, this, &TfrmMfgReceipts::mnuItemClick);
    // The list is opened only after all its columns and sort entries exist.
    openList();
}

// The current key is the row's ReceiptID, the list's key field.
void TfrmMfgReceipts::deleteRow() { manufacturing::deleteMfgReceipt(query().database(), currentKey().toLongLong()); }

void TfrmMfgReceipts::mnuBOMPrintClick()
{
    if (!hasRow()) return;
    guarded([&] {
        const QString number = query().asString(QStringLiteral("ReceiptNo"));
        const bool printed = query().asBool(QStringLiteral("BillofMtlPrinted"));
        // A receipt already flagged BillofMtlPrinted gets a reprint caption. For receipt number
        // 0042 the caption reads "Cetak ulang BOM 0042"; before its first print it reads "Cetak
        // BOM 0042".
        const QString caption = (printed ? QStringLiteral("Cetak ulang BOM ") : QStringLiteral("Cetak BOM ")) + number;
        // When `printBills` returns true, the query is run again so the row shows its new
        // BillofMtlPrinted state.
        if (TfrmBillsOfMtlPrint::printBills(
                query().database(), manufacturing::BillSelection::ofReceipt(query().asInt(QStringLiteral("ReceiptID"))),
                caption, this))
            rerunQuery();
    });
}

void TfrmMfgReceipts::mnuItemClick() { manufacturing::openItemOfRow(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmMfgReceiptsFilter::TfrmMfgReceiptsFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Penerimaan Produksi"));
    cboItem = ui::named(new QComboBox(choices), "cboItem");
    cboItem->setMinimumWidth(240);
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    editMfgOrderNo = ui::named(new QLineEdit(choices), "editMfgOrderNo");
    // The order number is limited to 10 characters.
    editMfgOrderNo->setMaxLength(10);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Item:"), cboItem);
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(QStringLiteral("No. Order:"), editMfgOrderNo);
    // The combos are filled once here so the dialog has choices before it is ever shown.
    ui::reportFailures(this, [&] { fill(); });
}

void TfrmMfgReceiptsFilter::fill()
{
    // The manufactured items and the warehouses as they are now; the chosen ones stay chosen.
    db::Database* db = core::Session::current().database();
    // With no database in the session, the combos keep whatever they last held.
    if (!db) return;
    manufacturing::refillManufacturedItems(cboItem, *db);
    ui::refillKeepingChoice(cboWarehouse, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                            QStringLiteral("WarehouseName"));
}

void TfrmMfgReceiptsFilter::showEvent(QShowEvent* event)
{
    // The lists are refilled on each show, so items and warehouses added since the last show
    // appear. The dialog's earlier choices stay selected.
    ui::reportFailures(this, [&] { fill(); });
    ui::FilterDialog::showEvent(event);
}

// `ItemID` and `WarehouseID` give each combo's chosen key.
qint64 TfrmMfgReceiptsFilter::ItemID() const { return ui::chosenKey(cboItem); }
qint64 TfrmMfgReceiptsFilter::WarehouseID() const { return ui::chosenKey(cboWarehouse); }

ui::FilterConditions TfrmMfgReceiptsFilter::conditions() const
{
    // This uses the same condition builder as `showReceiptsOfOrder`, so filtering from this dialog
    // and from an order give identical conditions for identical choices.
    return manufacturing::mfgReceiptFilterConditions(ItemID(), WarehouseID(), editMfgOrderNo->text());
}

// ---------------------------------------------------------------------------------------
// Find

TfrmMfgReceiptsFind::TfrmMfgReceiptsFind(QWidget* parent)
    : ui::NumberFindDialog({.objectName = FindName,
                            .title = QStringLiteral("Cari Penerimaan"),
                            .caption = QStringLiteral("No. Penerimaan:"),
                            .numberEdit = "editReceiptNo",
                            .field = QStringLiteral("ReceiptNo"),
                            .missMessage = QStringLiteral("Receipt '%1' tidak ditemukkan.")},
                           parent),
      editReceiptNo(numberEdit_)
{}
