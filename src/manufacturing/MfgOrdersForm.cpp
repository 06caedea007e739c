/*
 * Builds the production order list window, its filter dialog and its find dialog, and registers
 * all three under the names below. orderList supplies what ui::ListWindow runs: the query, the
 * default sort, the delete settings, the editor and the printed report. The constructor then adds
 * the columns, sort entries and menu, popup and button actions, and opens the list last. The
 * bill-of-materials actions hand a receipt selection to TfrmBillsOfMtlPrint and re-run the query
 * only when it reports a print, so the Cetak column picks up the new mark. The filter dialog
 * refills its item box on each show and turns a chosen item into one bound SQL condition.
 */
#include "manufacturing/MfgOrdersForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/BS1Form.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/OrderColumns.h"
#include "core/Security.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "inventory/ItemForm.h"
#include "manufacturing/BillsOfMtlPrintForm.h"
#include "manufacturing/MfgOrderCommands.h"
#include "manufacturing/MfgOrderForm.h"
#include "manufacturing/MfgOrdersReport.h"
#include "manufacturing/MfgReceiptsForm.h"
#include "platform/db/Query.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

// The three windows' object names. The registration, the list settings' filterDialog and
// findDialog, and each window's setObjectName all use these same strings, so they must stay in
// step.
const QString ListName = QStringLiteral("frmMfgOrders");
const QString FilterName = QStringLiteral("frmMfgOrdersFilter");
const QString FindName = QStringLiteral("frmMfgOrdersFind");

// Settings that the ui::ListWindow base is constructed with, before the constructor body adds
// columns and actions.
ui::ListSettings orderList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Order Produksi");
    // LEFT JOIN keeps an order whose item row is missing, with empty item columns. The default
    // order is newest date first and, within one date, the highest order number first.
    s.setQuery({QStringLiteral("SELECT O.*, I.ItemNo, I.ItemDescription"),
                QStringLiteral("FROM MOrder O LEFT JOIN Item I ON I.ItemID = O.ItemID")},
               {}, QStringLiteral("ORDER BY O.OrderDate DESC, O.MfgOrderNo DESC"));
    // The list's views are built on the order's status column.
    s.setOrderViews(QStringLiteral("O.OrderStatus"));
    s.updateTable = QStringLiteral("MOrder");
    s.keyField = QStringLiteral("OrderID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    // Deleting asks deleteQuestion, which pairs its %1 with the MfgOrderNo field. For order 1005
    // that reads "Hapus order 1005 dan detailnya?". The removal itself runs through deleteRow
    // below.
    s.deleteMode = ui::DeleteMode::Outright;
    s.deleteQuestion = QStringLiteral("Hapus order %1 dan detailnya?");
    s.deleteNumberField = QStringLiteral("MfgOrderNo");
    // New and edited rows open TfrmMfgOrder. Printing builds TrptMfgOrders titled after the
    // current view.
    s.editor = ui::madeWith<TfrmMfgOrder>();
    s.print = core::listReport<TrptMfgOrders, core::ListReportTitle::Views>();
    return s;
}

}  // namespace

namespace manufacturing {

// Ties each object name to its class, so the windows can be created by name.
void registerMfgOrderWindows()
{
    core::registerListWindows<TfrmMfgOrders, TfrmMfgOrdersFilter, TfrmMfgOrdersFind>(ListName, FilterName, FindName);
}

}  // namespace manufacturing

// ---------------------------------------------------------------------------------------
// The list

TfrmMfgOrders::TfrmMfgOrders(db::Database& db, QWidget* parent) : ui::ListWindow(db, orderList(), parent)
{
    // Must equal the name the registration uses for this class.
    setObjectName(ListName);
    const QString date = QStringLiteral("dd/mm/yyyy");
    addColumn(QStringLiteral("OrderDate"), QStringLiteral("Tanggal"), 85, date);
    addColumn(QStringLiteral("MfgOrderNo"), QStringLiteral("No. Order"), 70);
    addColumn(QStringLiteral("RequestedReceiptDate"), QStringLiteral("Req. Selesai"), 85, date);
    core::addOrderStatusColumn(*this, 80);
    // Quantities show thousands separators, up to four decimals and negatives in parentheses. For
    // example, 1234.5 shows as 1,234.5 and -2 as (2).
    addColumn(QStringLiteral("QtyOrdered"), QStringLiteral("Qty"), 70,
              QStringLiteral("#,###,##0.####;(#,###,##0.####)"));
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 80);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 200);
    // The printed mark shows as yes/no, centred. The BOM print actions re-run the query so this
    // column refreshes.
    addColumn(QStringLiteral("BillofMtlPrinted"), QStringLiteral("Cetak"), 45, ui::YesNo, Qt::AlignCenter);

    // The order-date entry is the default (last argument true). Each entry carries its own ORDER
    // BY clause over the O alias of the base query.
    mnuSortOrderDate = addSortEntry(QStringLiteral("mnuSortOrderDate"), QStringLiteral("Tanggal Order"),
                                    QStringLiteral("ORDER BY O.OrderDate DESC"), true);
    mnuSortRequestedDate = addSortEntry(QStringLiteral("mnuSortRequestedDate"), QStringLiteral("Tanggal Selesai"),
                                        QStringLiteral("ORDER BY O.RequestedReceiptDate DESC"));
    mnuSortOrderNo = addSortEntry(QStringLiteral("mnuSortOrderNo"), QStringLiteral("No.Order"),
                                  QStringLiteral("ORDER BY O.MfgOrderNo DESC"));

    // The bills of materials and the receipts are the production receipts' windows.
    // AutoCreate has no action: shown, and disabled.
    mnuPrintBOM = ui::namedAction(this, "mnuPrintBOM", QStringLiteral("Cetak Tagihan &Materials.."));
    mnuPrintAllBOM = ui::namedAction(this, "mnuPrintAllBOM", QStringLiteral("Cetak Semua Tagihan Materials.."));
    mnuAutoCreate = ui::namedAction(this, "mnuAutoCreate", QStringLiteral("&AutoCreate..."));
    mnuAutoCreate->setEnabled(false);
    mnuItem = ui::namedAction(this, "mnuItem", QStringLiteral("&Item"));
    mnuReceipts = ui::namedAction(this, "mnuReceipts", QStringLiteral("&Penerimaan"));
    // Takes the action just above Exit in the Function menu and inserts the two print actions
    // before it. If Exit were first, value(-1) gives nullptr and insertAction appends instead.
    QAction* beforeExit = mnuFunction->actions().value(mnuFunction->actions().indexOf(mnuExit) - 1);
    mnuFunction->insertAction(beforeExit, mnuPrintBOM);
    mnuFunction->insertAction(beforeExit, mnuPrintAllBOM);
    // AutoCreate goes just above Refresh. Item and Penerimaan follow a new separator at the end of
    // the Data menu.
    mnuData->insertAction(mnuRefresh, mnuAutoCreate);
    mnuData->addSeparator();
    mnuData->addAction(mnuItem);
    mnuData->addAction(mnuReceipts);
    connect(mnuItem, &QAction::triggered, this, &TfrmMfgOrders::mnuItemClick);
    connect(mnuReceipts, &QAction::triggered, this, &TfrmMfgOrders::mnuReceiptsClick);
    connect(mnuPrintBOM, &QAction::triggered, this, &TfrmMfgOrders::mnuPrintBOMClick);
    connect(mnuPrintAllBOM, &QAction::triggered, this, &TfrmMfgOrders::mnuPrintAllBOMClick);

    // The popup gets its own BOM action that runs the same slot as the menu entry. mnuItem itself
    // is shared by the menu and the popup.
    QAction* popupBOM = ui::namedAction(this, "mnuPopupPrintBOM", QStringLiteral("Cetak BOM (Bill of Materials)..."));
    connect(popupBOM, &QAction::triggered, this, &TfrmMfgOrders::mnuPrintBOMClick);
    popupGrid->addAction(popupBOM);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuItem);
    // The popup's "Penerimaan" only for an order that has receipts.
    QAction* popupReceipts = ui::namedAction(this, "mnuPopupReceipts", QStringLiteral("Penerimaan"));
    connect(popupReceipts, &QAction::triggered, this, &TfrmMfgOrders::mnuReceiptsClick);
    popupGrid->addAction(popupReceipts);
    // Checked each time the popup opens, because the current row may have changed since the last
    // opening. The entry is enabled only when there is a current row whose NumberOfReceipts is
    // above 0.
    connect(popupGrid, &QMenu::aboutToShow, this, [this, popupReceipts] {
        popupReceipts->setEnabled(hasRow() && query().asInt(QStringLiteral("NumberOfReceipts")) > 0);
    });

    // The button is given mnuReceipts, the action whose slot opens the current order's receipts.
    btnReceipts = addCommandButton("btnReceipts", QStringLiteral("Penerimaan"), mnuReceipts);
    btnReceipts->setToolTip(QStringLiteral("Receipt(s) for selected order"));

    // Opened only after every column and sort entry exists.
    openList();
}

// The current key is the OrderID keyField, widened to 64 bits for deleteMfgOrder.
void TfrmMfgOrders::deleteRow() { manufacturing::deleteMfgOrder(query().database(), currentKey().toLongLong()); }

void TfrmMfgOrders::mnuReceiptsClick()
{
    guarded([&] {
        // Does nothing without a current row or when OrderID is 0 or less. The receipts window is
        // found by order number, not by ID.
        if (!hasRow() || query().asInt(QStringLiteral("OrderID")) <= 0) return;
        manufacturing::showReceiptsOfOrder(query().asString(QStringLiteral("MfgOrderNo")));
    });
}

void TfrmMfgOrders::mnuPrintBOMClick()
{
    guarded([&] {
        if (!hasRow() || query().asInt(QStringLiteral("OrderID")) <= 0) return;
        // Example: a printed order 1005 with OrderStatus 1 gets "Cetak ulang BOM 1005 (Work
        // Sheet)". An unprinted order with another status gets "Cetak BOM 1005".
        const QString caption =
            (query().asBool(QStringLiteral("BillofMtlPrinted")) ? QStringLiteral("Cetak ulang BOM ")
                                                                : QStringLiteral("Cetak BOM ")) +
            query().asString(QStringLiteral("MfgOrderNo")) +
            (query().asInt(QStringLiteral("OrderStatus")) == 1 ? QStringLiteral(" (Work Sheet)") : QString());
        // The list is re-queried only when printBills returns true, so that the BillofMtlPrinted
        // column shows the new mark. Otherwise the list stays as it was.
        if (TfrmBillsOfMtlPrint::printBills(
                query().database(), manufacturing::BillSelection::ofOrder(query().asInt(QStringLiteral("OrderID"))),
                caption, this))
            rerunQuery();
    });
}

void TfrmMfgOrders::mnuPrintAllBOMClick()
{
    guarded([&] {
        // Selects every unprinted receipt instead of the current order, with an empty caption, so
        // no current row is needed.
        if (TfrmBillsOfMtlPrint::printBills(query().database(), manufacturing::BillSelection::unprinted(), QString(),
                                            this))
            rerunQuery();
    });
}

// openItemOfRow reads the item from the list's current row itself.
void TfrmMfgOrders::mnuItemClick() { manufacturing::openItemOfRow(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmMfgOrdersFilter::TfrmMfgOrdersFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Order Produksi"));
    // The combo and its form layout sit in the base dialog's choices area.
    cboItem = ui::named(new QComboBox(choices), "cboItem");
    cboItem->setMinimumWidth(240);
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral("Item:"), cboItem);
}

int TfrmMfgOrdersFilter::ItemID() const { return ui::chosenKey(cboItem); }

void TfrmMfgOrdersFilter::showEvent(QShowEvent* event)
{
    // The manufactured items as they are now; the chosen one stays chosen.
    ui::reportFailures(this, [&] {
        // Refilled on every show, not once in the constructor. With no session database the box
        // keeps its earlier entries. A failure is reported, and the base showEvent below still
        // runs.
        if (db::Database* db = core::Session::current().database())
            manufacturing::refillManufacturedItems(cboItem, *db);
    });
    ui::FilterDialog::showEvent(event);
}

ui::FilterConditions TfrmMfgOrdersFilter::conditions() const
{
    ui::FilterConditions c;
    // Only a positive item adds a condition, bound as :fItemID. With none chosen the filter adds
    // nothing, and orders of every item are listed.
    if (const int item = ItemID(); item > 0)
        c.add(QStringLiteral("(O.ItemID = :fItemID)"), {{QStringLiteral("fItemID"), item}});
    return c;
}

// ---------------------------------------------------------------------------------------
// Find

TfrmMfgOrdersFind::TfrmMfgOrdersFind(QWidget* parent)
    : ui::NumberFindDialog({.objectName = FindName,
                            .title = QStringLiteral("Cari Order Produksi"),
                            .caption = QStringLiteral("No. Order:"),
                            .numberEdit = "editMfgOrderNo",
                            .field = QStringLiteral("MfgOrderNo"),
                            .missMessage = QStringLiteral("Order '%1' tidak ditemukan")},
                           parent),
      editMfgOrderNo(numberEdit_)
{}
