/*
 * Builds the inventory receipts list window and its filter and find dialogs, and registers them so
 * other modules can open a receipt. receiptList() gives the ListWindow base everything it drives:
 * the live query, the table and key it edits, the editor, the posting dialog and the list report.
 * The constructor then adds the columns, sort entries and receipt actions, and opens the list
 * last. A delete passes checkDelete, which refuses a posted receipt, before deleteRow hands the
 * key to purchasing::deleteReceipt. The filter dialog turns its choices into conditions through
 * receiptFilterConditions, whose "I." prefixes match the alias the list query gives IReceipt.
 */
#include "purchasing/InvReceiptsForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/VoucherPrintColumns.h"
#include "payables/APInvoiceForm.h"
#include "payables/VendorFindFields.h"
#include "payables/VendorForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "purchasing/InvReceiptForm.h"
#include "purchasing/InvReceiptsPostForm.h"
#include "purchasing/InvReceiptsPrintForm.h"
#include "purchasing/InvReceiptsReport.h"
#include "purchasing/ReceiptRules.h"

namespace {

// Each of these names is used twice: as the registry key in registerReceiptsWindows and as the
// objectName its window sets. The list settings also refer to the filter and find dialogs by the
// same strings.
const QString ListName = QStringLiteral("frmInvReceipts");
const QString FilterName = QStringLiteral("frmInvReceiptsFilter");
const QString FindName = QStringLiteral("frmInvReceiptsFind");
// This is both the live query's starting order and the order of the date sort entry. Newest dates
// come first, and within one day the higher receipt number comes first.
const QString ByDate = QStringLiteral("ORDER BY ReceiptDate DESC, ReceiptNo DESC");

ui::ListSettings receiptList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Penerimaan Inventori");
    // The invoice made from a receipt is the one naming it; a receipt shows once even when a
    // deleted invoice names it too (the live one first).
    s.setLiveQuery(
        {QStringLiteral("SELECT I.*, W.WarehouseName, V.VendorName, V.Phone, V.Email, AP.InvoiceNo "),
         QStringLiteral("FROM IReceipt I"),
         QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = I.WarehouseID"),
         QStringLiteral("LEFT OUTER JOIN Vendor V ON V.VendorID = I.VendorID LEFT JOIN APInv AP ON AP.APInvoiceID = "
                        "(SELECT A.APInvoiceID FROM APInv A WHERE A.ReceiptID = I.ReceiptID "
                        "ORDER BY A.DeletedAt IS NOT NULL, A.APInvoiceID LIMIT 1)")},
        QStringLiteral("I"), ByDate);
    // These name the table and key column that edits and deletes address. currentKey() in
    // deleteRow returns the ReceiptID column named here.
    s.updateTable = QStringLiteral("IReceipt");
    s.keyField = QStringLiteral("ReceiptID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    // These two flags go with s.print and s.postingDialog below, which supply what the print and
    // posting commands open.
    s.hasPrint = s.hasPosting = true;
    s.editor = ui::madeWith<TfrmInvReceipt>();
    s.postingDialog = ui::madeWith<TfrmInvReceiptsPost>();
    s.print = core::listReport<TrptInvReceipts>();
    return s;
}

// Stored in moduleLinks().openInvReceipt, so other modules can open a receipt editor without
// including this form. If the session fails the "InvReceipts" security check, it returns without
// opening anything.
void openReceipt(qint64 receiptId)
{
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("InvReceipts"),
                             QStringLiteral("Inventory Receipts")))
        return;
    core::openCompanyEditor<TfrmInvReceipt>(receiptId);
}

}  // namespace

namespace purchasing {

// Each chosen value adds one parenthesised condition with its own named parameter. An id of 0 or
// less, or an empty order number, adds nothing. For example, vendorId 12, warehouseId 0 and
// orderNo "PO-7" give the VendorID and PurchaseOrderNo conditions, while all three unset give no
// conditions at all.
ui::FilterConditions receiptFilterConditions(qint64 vendorId, qint64 warehouseId, const QString& orderNo)
{
    ui::FilterConditions c;
    if (vendorId > 0) c.add(QStringLiteral("(I.VendorID = :fVendorID)"), {{QStringLiteral("fVendorID"), vendorId}});
    if (warehouseId > 0)
        c.add(QStringLiteral("(I.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouseId}});
    if (!orderNo.isEmpty())
        c.add(QStringLiteral("(I.PurchaseOrderNo = :fPurchaseOrderNo)"),
              {{QStringLiteral("fPurchaseOrderNo"), orderNo}});
    return c;
}

void registerReceiptsWindows()
{
    core::registerListWindows<TfrmInvReceipts, TfrmInvReceiptsFilter, TfrmInvReceiptsFind>(ListName, FilterName,
                                                                                           FindName);
    // Other modules reach the receipt editor through this link, which goes through openReceipt's
    // security check.
    core::moduleLinks().openInvReceipt = &openReceipt;
}

}  // namespace purchasing

// ---------------------------------------------------------------------------------------
// The list

TfrmInvReceipts::TfrmInvReceipts(db::Database& db, QWidget* parent) : ui::ListWindow(db, receiptList(), parent)
{
    // Setting ListName as the objectName ties this window to the registry key and settings that
    // use the same string.
    setObjectName(ListName);
    addColumn(QStringLiteral("ReceiptDate"), QStringLiteral("Tanggal"), 75, QStringLiteral("dd mmm yy"));
    addColumn(QStringLiteral("ReceiptNo"), QStringLiteral("No. Penerimaan"), 100);
    // The order-number column's index is kept so that it can be hidden below. The column stays in
    // the grid, and the "No. PO" sort entry still orders by that field.
    const int order = addColumn(QStringLiteral("PurchaseOrderNo"), QStringLiteral("PO"), 70);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 160);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 110);
    // The period column comes from the ledger's shared voucher columns; here it is 55 pixels wide
    // and right-aligned.
    ledger::addPeriodColumn(*this, 55, Qt::AlignRight | Qt::AlignVCenter);
    // The Printed and Posted flags are shown through ui::YesNo instead of as raw values.
    addColumn(QStringLiteral("Printed"), QStringLiteral("Cetak"), 40, ui::YesNo);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, ui::YesNo);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No Invoice"), 80);
    grid()->setColumnHidden(order, true);

    // Only the date entry passes true, and its order string is the same ByDate the live query
    // starts with.
    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    // Receipt numbers sort as text, as they are stored.
    mnuSortReceiptNo = addSortEntry(QStringLiteral("mnuSortReceiptNo"), QStringLiteral("No. Receipt"),
                                    QStringLiteral("ORDER BY ReceiptNo"));
    mnuSortOrderNo = addSortEntry(QStringLiteral("mnuSortOrderNo"), QStringLiteral("No. PO"),
                                  QStringLiteral("ORDER BY PurchaseOrderNo"));

    // The receipt document print goes into the function menu just ahead of the export entry.
    mnuPrintReceipt = ui::namedAction(this, "mnuPrintReceipt", QStringLiteral("Cetak &Penerimaan"));
    mnuFunction->insertAction(mnuExport, mnuPrintReceipt);
    connect(mnuPrintReceipt, &QAction::triggered, this, &TfrmInvReceipts::mnuPrintReceiptClick);
    mnuSupplier = ui::namedAction(this, "mnuSupplier", QStringLiteral("&Supplier"));
    mnuMakeInvoice = ui::namedAction(this, "mnuMakeInvoice", QStringLiteral("Buat Invoice"));
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telepon"));
    mnuPhone->setVisible(false);
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuData->addAction(mnuSupplier);
    mnuData->addAction(mnuMakeInvoice);
    // The popup has its own action objects with their own names. They are wired below to the same
    // slots as the data-menu entries.
    auto* popupSupplier = ui::namedAction(this, "mnuPopupSupplier", QStringLiteral("Supplier"));
    auto* popupMakeInvoice = ui::namedAction(this, "mnuPopupMakeInvoice", QStringLiteral("Buat Invoice"));
    for (QAction* a : {mnuPhone, mnuEMail, popupSupplier, popupMakeInvoice}) popupGrid->addAction(a);
    // The command button runs mnuMakeInvoice, so the button, the data menu and the popup all reach
    // mnuMakeInvoiceClick.
    btnMakeInvoice = addCommandButton("btnMakeInvoice", QStringLiteral("Buat Invoice"), mnuMakeInvoice);

    for (QAction* a : {mnuSupplier, popupSupplier})
        connect(a, &QAction::triggered, this, &TfrmInvReceipts::mnuSupplierClick);
    for (QAction* a : {mnuMakeInvoice, popupMakeInvoice})
        connect(a, &QAction::triggered, this, &TfrmInvReceipts::mnuMakeInvoiceClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmInvReceipts::mnuEMailClick);
    // The e-mail entry's state is worked out each time the popup opens, so it follows the current
    // row. It is enabled only when there is a row and that row's Email column is not empty.
    connect(popupGrid, &QMenu::aboutToShow, this,
            [this] { mnuEMail->setEnabled(hasRow() && !query().asString(QStringLiteral("Email")).isEmpty()); });
    // The list opens only after all columns, sort entries and actions are in place.
    openList();
}

// A null Posted value counts as unposted. Throwing InputError stops the delete before deleteRow
// runs, and the message names the receipt number.
void TfrmInvReceipts::checkDelete()
{
    // A posted receipt's stock stays; its receipt must stay in the list with it.
    if (!query().isNull(QStringLiteral("Posted")) && query().asBool(QStringLiteral("Posted")))
        throw ui::InputError(QStringLiteral("Penerimaan '") + query().asString(QStringLiteral("ReceiptNo")) +
                             QStringLiteral("' sudah diposting dan tidak dapat dihapus."));
}

void TfrmInvReceipts::deleteRow()
{
    // The key is ReceiptID, as set in keyField. The deletion runs on the database of the list's
    // own query.
    purchasing::deleteReceipt(query().database(), currentKey().toLongLong());
}

void TfrmInvReceipts::mnuSupplierClick() { core::openRowParty(*this, payables::vendorRow()); }

// Without a current row nothing happens. The wait cursor stays up while the invoice for this
// ReceiptID is found or made and opened.
void TfrmInvReceipts::mnuMakeInvoiceClick()
{
    if (!hasRow()) return;
    ui::WaitCursor wait;
    payables::openInvoiceForReceipt(query().database(), query().asInt(QStringLiteral("ReceiptID")), this);
}

void TfrmInvReceipts::mnuPrintReceiptClick()
{
    if (!hasRow()) return;
    guarded([&] {
        // A null Printed value counts as not printed. The flag is passed on so the dialog caption
        // can describe a reprint.
        const bool printed = !query().isNull(QStringLiteral("Printed")) && query().asBool(QStringLiteral("Printed"));
        // The list query is rerun only when printReceipt reports that it printed, so the Cetak
        // column shows the new flag.
        if (TfrmInvReceiptsPrint::printReceipt(query().database(), query().asInt(QStringLiteral("ReceiptID")),
                                               query().asString(QStringLiteral("ReceiptNo")), printed, this))
            rerunQuery();
    });
}

void TfrmInvReceipts::mnuEMailClick() { core::mailRowParty(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmInvReceiptsFilter::TfrmInvReceiptsFilter(QWidget* parent)
    : purchasing::VendorWarehouseFilter("editOrderNo", QStringLiteral("No. Order:"), parent), editOrderNo(numberBox_)
{
    // editOrderNo is the base's number box, created under the name "editOrderNo" with the "No.
    // Order:" caption.
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Penerimaan Inventori"));
}

ui::FilterConditions TfrmInvReceiptsFilter::conditions() const
{
    // An empty order-number box adds no order condition. Likewise, a vendor or warehouse of 0 adds
    // no condition.
    return purchasing::receiptFilterConditions(VendorID(), WarehouseID(), editOrderNo->text());
}

// ---------------------------------------------------------------------------------------
// Find

TfrmInvReceiptsFind::TfrmInvReceiptsFind(QWidget* parent)
    : ui::NumberFindDialog({.objectName = FindName,
                            .title = QStringLiteral("Cari Penerimaan"),
                            .caption = QStringLiteral("No. Penerimaan"),
                            .numberEdit = "editReceiptNo",
                            .field = QStringLiteral("ReceiptNo"),
                            .missMessage = QStringLiteral("Penerimaan '%1' tidak ditemukkan."),
                            .size = QSize(300, 90)},
                           parent),
      editReceiptNo(numberEdit_)
{}
