/*
 * Runs the purchase order list window and its filter and find dialogs. `orderList` supplies the
 * query, the editor, the delete settings and the list report; the constructor adds the columns,
 * the sort entries and the actions, and wires the actions into the menus and the grid's popup.
 * `deletePurchaseOrder` refuses an order that has receipts and removes its lines, then its header,
 * in one transaction. The row commands open a copy in the editor, send one or all orders to the
 * print dialog, or open the receipt list filtered on the order number.
 */
#include "purchasing/PurchaseOrdersForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/OrderColumns.h"
#include "core/Security.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "payables/VendorFindFields.h"
#include "payables/VendorForm.h"
#include "platform/db/Query.h"
#include "platform/db/RowWriter.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "purchasing/InvReceiptsForm.h"
#include "purchasing/PurchaseOrderForm.h"
#include "purchasing/PurchaseOrdersPrintForm.h"
#include "purchasing/PurchaseOrdersReport.h"

namespace {

// The three window names join the list, filter and find: they are the windows' object names and
// the dialogs the list settings refer to.
const QString ListName = QStringLiteral("frmPurchaseOrders");
const QString FilterName = QStringLiteral("frmPurchaseOrdersFilter");
const QString FindName = QStringLiteral("frmPurchaseOrdersFind");

ui::ListSettings orderList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Order Pembelian");
    // The vendor is an outer join, so an order whose vendor row is missing still lists. Phone and
    // Email feed the popup's enabling.
    s.setQuery({QStringLiteral("SELECT O.*, V.VendorNo, V.VendorName, V.Phone, V.Email"),
                QStringLiteral("FROM POrder O LEFT OUTER JOIN Vendor V ON V.VendorID = O.VendorID")},
               {}, QStringLiteral("ORDER BY OrderDate DESC, PurchaseOrderNo DESC"));
    s.setOrderViews(QStringLiteral("OrderStatus"));
    s.updateTable = QStringLiteral("POrder");
    s.keyField = QStringLiteral("OrderID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    s.viewReportTitle = QStringLiteral("Purchase Orders");
    // Deletion goes through `deleteRow`, and the question names the order by its
    // `PurchaseOrderNo`.
    s.deleteMode = ui::DeleteMode::Outright;
    s.deleteQuestion = QStringLiteral("Hapus order %1 dan detailnya?");
    s.deleteNumberField = QStringLiteral("PurchaseOrderNo");
    s.editor = ui::madeWith<TfrmPurchaseOrder>();
    s.print = core::listReport<TrptPurchaseOrders, core::ListReportTitle::Views>();
    return s;
}

}  // namespace

namespace purchasing {

void registerPurchaseOrderWindows()
{
    core::registerListWindows<TfrmPurchaseOrders, TfrmPurchaseOrdersFilter, TfrmPurchaseOrdersFind>(
        ListName, FilterName, FindName);
}

// The receipt count is read inside the same transaction as the deletes. A null count reads as 0,
// and a missing order deletes nothing. Lines go before the header.
void deletePurchaseOrder(db::Database& db, int64_t orderId)
{
    db::Transaction tx(db);
    auto receipts = db.prepare("SELECT COALESCE(NumberOfReceipts, 0) FROM POrder WHERE OrderID = :id");
    receipts.bind(":id", QVariant(qlonglong(orderId)));
    if (receipts.step() && receipts.getInt64(0) > 0)
        throw ui::InputError(QStringLiteral("Order tidak bisa dihapus...\rPenerimaan item telah dilakukan"));
    receipts.reset();
    for (const char* table : {"POrdDet", "POrder"}) {
        auto del = db.prepare(std::string("DELETE FROM ") + table + " WHERE OrderID = :id");
        del.bind(":id", QVariant(qlonglong(orderId)));
        del.exec();
    }
    tx.commit();
}

}  // namespace purchasing

// ---------------------------------------------------------------------------------------
// The list

TfrmPurchaseOrders::TfrmPurchaseOrders(db::Database& db, QWidget* parent) : ui::ListWindow(db, orderList(), parent)
{
    setObjectName(ListName);
    // Both date columns share this format.
    const QString date = QStringLiteral("dd mmm yy");
    addColumn(QStringLiteral("OrderDate"), QStringLiteral("Tanggal"), 75, date);
    addColumn(QStringLiteral("PurchaseOrderNo"), QStringLiteral("No. Order"), 70);
    addColumn(QStringLiteral("RequestedReceiptDate"), QStringLiteral("Req Tgl Terima"), 100, date);
    core::addOrderStatusColumn(*this, 80);
    addColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 80);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 200);
    addColumn(QStringLiteral("OrderAmount"), QStringLiteral("Total"), 100,
              QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"));
    // The Printed flag shows as yes or no, centred.
    addColumn(QStringLiteral("Printed"), QStringLiteral("Cetak"), 45, ui::YesNo, Qt::AlignCenter);

    // The `true` entry repeats the settings' default ORDER BY, newest order first.
    mnuSortOrderDate = addSortEntry(QStringLiteral("mnuSortOrderDate"), QStringLiteral("Tanggal Order"),
                                    QStringLiteral("ORDER BY OrderDate DESC, PurchaseOrderNo DESC"), true);
    mnuSortRequestedDate =
        addSortEntry(QStringLiteral("mnuSortRequestedDate"), QStringLiteral("Tanggal Permintaan Dikirim"),
                     QStringLiteral("ORDER BY RequestedReceiptDate"));
    mnuSortOrderNo = addSortEntry(QStringLiteral("mnuSortOrderNo"), QStringLiteral("No. Order"),
                                  QStringLiteral("ORDER BY PurchaseOrderNo"));

    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("&Copy"));
    mnuSupplier = ui::namedAction(this, "mnuSupplier", QStringLiteral("&Supplier"));
    mnuReceipts = ui::namedAction(this, "mnuReceipts", QStringLiteral("&Penerimaan"));
    // A second receipts action exists only for the popup, so it can be disabled per row while the
    // menu entry keeps its state; both run `mnuReceiptsClick`.
    mnuPopupReceipts = ui::namedAction(this, "mnuPopupReceipts", QStringLiteral("Penerimaan"));
    mnuPrintOrder = ui::namedAction(this, "mnuPrintOrder", QStringLiteral("Cetak Order Pembelian..."));
    mnuPrintAllOrders = ui::namedAction(this, "mnuPrintAllOrders", QStringLiteral("Cetak Semua Order Pembelian..."));
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telepon"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuFunction->insertAction(mnuExport, mnuPrintOrder);
    mnuFunction->insertAction(mnuExport, mnuPrintAllOrders);
    mnuData->insertAction(mnuRefresh, mnuCopy);
    mnuData->addSeparator();
    mnuData->addAction(mnuSupplier);
    mnuData->addAction(mnuReceipts);
    connect(mnuCopy, &QAction::triggered, this, &TfrmPurchaseOrders::mnuCopyClick);
    connect(mnuSupplier, &QAction::triggered, this, &TfrmPurchaseOrders::mnuSupplierClick);
    for (QAction* a : {mnuReceipts, mnuPopupReceipts})
        connect(a, &QAction::triggered, this, &TfrmPurchaseOrders::mnuReceiptsClick);
    connect(mnuPrintOrder, &QAction::triggered, this, &TfrmPurchaseOrders::mnuPrintOrderClick);
    connect(mnuPrintAllOrders, &QAction::triggered, this, &TfrmPurchaseOrders::mnuPrintAllOrdersClick);
    connect(mnuPhone, &QAction::triggered, this, &TfrmPurchaseOrders::mnuPhoneClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmPurchaseOrders::mnuEMailClick);
    popupGrid->addAction(mnuCopy);
    popupGrid->addSeparator();
    for (QAction* a : {mnuPrintOrder, mnuPhone, mnuEMail, mnuSupplier, mnuPopupReceipts}) popupGrid->addAction(a);
    // The per-row states are refreshed each time the popup opens.
    connect(popupGrid, &QMenu::aboutToShow, this, &TfrmPurchaseOrders::showRowCommands);
    addCommandButton("btnCopy", QStringLiteral("Copy"), mnuCopy);

    // Opened last, after every column and sort entry exists.
    openList();
}

void TfrmPurchaseOrders::deleteRow() { purchasing::deletePurchaseOrder(query().database(), currentKey().toLongLong()); }

// The editor stays owned by `unique_ptr` until `openCopy` succeeds. A missing source order
// destroys it on return, and on success it is released to show and frees itself when closed.
void TfrmPurchaseOrders::mnuCopyClick()
{
    guarded([&] {
        const QVariant key = currentKey();
        if (key.isNull()) return;
        auto editor = std::make_unique<TfrmPurchaseOrder>(query().database());
        if (!editor->openCopy(key.toLongLong())) return;
        editor->setWindowTitle(QStringLiteral("New (copied) Purchase Order"));
        editor.release()->show();
    });
}

// Phone and e-mail need a row with a non-empty value. Receipts need at least one receipt on the
// order.
void TfrmPurchaseOrders::showRowCommands()
{
    const bool row = hasRow();
    mnuPhone->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
    mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
    mnuPopupReceipts->setEnabled(row && query().asInt(QStringLiteral("NumberOfReceipts")) > 0);
}

void TfrmPurchaseOrders::mnuPhoneClick() { core::callRowParty(*this, payables::vendorRow()); }

void TfrmPurchaseOrders::mnuEMailClick() { core::mailRowParty(*this); }

void TfrmPurchaseOrders::mnuPrintOrderClick()
{
    const QVariant key = currentKey();
    if (key.isNull()) return;
    printOrders(key.toLongLong());
}

// Passes no id, so the print dialog gets every order the report selects without one.
void TfrmPurchaseOrders::mnuPrintAllOrdersClick() { printOrders(std::nullopt); }

void TfrmPurchaseOrders::printOrders(std::optional<qint64> orderId)
{
    guarded([&] {
        // The list is requeried only when the print dialog returns true.
        if (TfrmPurchaseOrdersPrint::printOrders(query().database(), orderId, this)) rerunQuery();
    });
}

// Needs the Inventory Receipts right. It finds or creates the receipt list and its filter, resets
// the filter to show this order number, and applies the matching conditions before raising the
// list.
void TfrmPurchaseOrders::mnuReceiptsClick()
{
    if (currentKey().isNull()) return;
    guarded([&] {
        if (!core::SecurityCheck(core::Session::current(), QStringLiteral("InvReceipts"),
                                 QStringLiteral("Inventory Receipts")))
            return;
        const QString orderNo = query().asString(QStringLiteral("PurchaseOrderNo"));
        auto& registry = ui::WindowRegistry::instance();
        auto* receipts = registry.findOrCreate<TfrmInvReceipts>(QStringLiteral("frmInvReceipts"));
        if (!receipts) return;
        if (auto* filter = registry.findOrCreate<TfrmInvReceiptsFilter>(QStringLiteral("frmInvReceiptsFilter"))) {
            filter->btnResetClick();
            filter->editOrderNo->setText(orderNo);
        }
        receipts->setFilterChecked(true);
        receipts->applyFilter(purchasing::receiptFilterConditions(0, 0, orderNo));
        receipts->showNormal();
        receipts->raise();
        receipts->activateWindow();
    });
}

void TfrmPurchaseOrders::mnuSupplierClick()
{
    guarded([&] {
        // With no row the vendor is 0, so neither the security check nor the editor runs.
        const qint64 vendor = hasRow() ? query().asInt(QStringLiteral("VendorID")) : 0;
        if (vendor <= 0 || !core::SecurityCheck(core::Session::current(), QStringLiteral("Vendors"), QString())) return;
        payables::openVendorEditor(vendor);
    });
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmPurchaseOrdersFilter::TfrmPurchaseOrdersFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Order Pembelian"));
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    cboWarehouse->setMinimumWidth(240);
    cboVendor = ui::named(new QComboBox(choices), "cboVendor");
    cboVendor->setMinimumWidth(240);
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(QStringLiteral("Supplier:"), cboVendor);
}

int TfrmPurchaseOrdersFilter::VendorID() const { return ui::chosenKey(cboVendor); }
int TfrmPurchaseOrdersFilter::WarehouseID() const { return ui::chosenKey(cboWarehouse); }

// Refills both boxes at every showing, so new vendors and warehouses appear. Without a database
// the boxes stay as they were.
void TfrmPurchaseOrdersFilter::showEvent(QShowEvent* event)
{
    // Vendors and warehouses as they are now; the chosen ones stay chosen.
    ui::reportFailures(this, [&] {
        db::Database* db = core::Session::current().database();
        if (!db) return;
        // Vendors with `DeletedAt` set are left out; the warehouse query does the same.
        db::Query vendors(*db, {QStringLiteral("SELECT VendorID, VendorName"), QStringLiteral("FROM Vendor"),
                                QStringLiteral("WHERE DeletedAt IS NULL"), QStringLiteral("ORDER BY VendorName")});
        vendors.open();
        ui::refillKeepingChoice(cboVendor, vendors, QStringLiteral("VendorID"), QStringLiteral("VendorName"));
        db::Query warehouses(*db,
                             {QStringLiteral("SELECT WarehouseID, WarehouseName"), QStringLiteral("FROM Warehse"),
                              QStringLiteral("WHERE DeletedAt IS NULL"), QStringLiteral("ORDER BY WarehouseName")});
        warehouses.open();
        ui::refillKeepingChoice(cboWarehouse, warehouses, QStringLiteral("WarehouseID"),
                                QStringLiteral("WarehouseName"));
    });
    ui::FilterDialog::showEvent(event);
}

// A key of 0 or below means no choice and adds no condition. Choosing both a vendor and a
// warehouse adds both conditions.
ui::FilterConditions TfrmPurchaseOrdersFilter::conditions() const
{
    ui::FilterConditions c;
    if (const int vendor = VendorID(); vendor > 0)
        c.add(QStringLiteral("(O.VendorID = :fVendorID)"), {{QStringLiteral("fVendorID"), vendor}});
    if (const int warehouse = WarehouseID(); warehouse > 0)
        c.add(QStringLiteral("(O.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouse}});
    return c;
}

// ---------------------------------------------------------------------------------------
// Find

TfrmPurchaseOrdersFind::TfrmPurchaseOrdersFind(QWidget* parent)
    : payables::VendorDocumentFind({FindName, QStringLiteral("Cari Order Pembelian"), "editVendor", 0, "editOrder", 10,
                                    QStringLiteral("No. Order:"), QStringLiteral("PurchaseOrderNo"),
                                    QStringLiteral("Order"), QStringLiteral("Tidak ada order yang ditemukan untuk '")},
                                   parent),
      editVendor(partyEdit_),
      cboVendor(partyCombo_),
      editOrder(numberEdit_)
{}
