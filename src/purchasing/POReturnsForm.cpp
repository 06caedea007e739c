/*
 * Builds the purchase returns list window with its filter and find dialogs, and registers all
 * three together with the receipt search window. returnList() supplies the ListWindow base with
 * the joined query, its default order, the table and key behind the rows, and the types behind the
 * editor, the posting dialog and the printed list. The constructor adds the grid columns, the sort
 * entries and the supplier and e-mail actions before it opens the list. The filter turns its
 * non-empty fields into bound SQL clauses on the "I" alias, and the find dialog matches one return
 * number.
 */
#include "purchasing/POReturnsForm.h"

#include <QAction>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>

#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/Session.h"
#include "ledger/VoucherPrintColumns.h"
#include "payables/VendorFindFields.h"
#include "payables/VendorForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "purchasing/POReturnForm.h"
#include "purchasing/POReturnsPostForm.h"
#include "purchasing/POReturnsReport.h"
#include "purchasing/ReceiptOrderSearchForm.h"

namespace {

// Object names for the list, filter and find windows, used both for registration and as the
// windows' own object names.
const QString ListName = QStringLiteral("frmPOReturns");
const QString FilterName = QStringLiteral("frmPOReturnsFilter");
const QString FindName = QStringLiteral("frmPOReturnsFind");
// Newest date first, with the higher return number first within one date; the list opens in this
// order and the "Tanggal" sort entry reuses it.
const QString ByDate = QStringLiteral("ORDER BY ReturnDate DESC, ReturnNo DESC");

ui::ListSettings returnList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Retur Pembelian");
    // The LEFT OUTER JOINs keep a return whose warehouse or vendor row is missing, with null
    // names; the "I" alias passed here is the alias the filter's conditions name.
    s.setLiveQuery({QStringLiteral("SELECT I.*, W.WarehouseName, V.VendorName, V.Phone, V.Email "),
                    QStringLiteral("FROM POReturn I"),
                    QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = I.WarehouseID"),
                    QStringLiteral("LEFT OUTER JOIN Vendor V ON V.VendorID = I.VendorID")},
                   QStringLiteral("I"), ByDate);
    // The rows come from a join, so the table and key are named separately: POReturn, keyed by
    // ReturnID.
    s.updateTable = QStringLiteral("POReturn");
    s.keyField = QStringLiteral("ReturnID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = s.hasPosting = true;
    // The return editor, the posting dialog and the printed list the list opens are made from
    // these types.
    s.editor = ui::madeWith<TfrmPOReturn>();
    s.postingDialog = ui::madeWith<TfrmPOReturnsPost>();
    s.print = core::listReport<TrptPOReturns>();
    return s;
}

}  // namespace

namespace purchasing {

void registerPOReturnsWindows()
{
    // The receipt search window is registered here because the return editor's pick dialog of
    // posted receipts needs it.
    core::registerListWindows<TfrmPOReturns, TfrmPOReturnsFilter, TfrmPOReturnsFind>(ListName, FilterName, FindName);
    registerReceiptOrderSearchWindow();
}

}  // namespace purchasing

// ---------------------------------------------------------------------------------------
// The list

TfrmPOReturns::TfrmPOReturns(db::Database& db, QWidget* parent) : ui::ListWindow(db, returnList(), parent)
{
    setObjectName(ListName);
    addColumn(QStringLiteral("ReturnDate"), QStringLiteral("Tanggal"), 75, QStringLiteral("dd mmm yy"));
    addColumn(QStringLiteral("ReturnNo"), QStringLiteral("No. Retur"), 80);
    addColumn(QStringLiteral("ReceiptNo"), QStringLiteral("No. Penerimaan"), 100);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Supplier"), 160);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 110);
    // The period column comes from the shared ledger helper and is right-aligned here, as in the
    // printed list.
    ledger::addPeriodColumn(*this, 55, Qt::AlignRight | Qt::AlignVCenter);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, ui::YesNo);

    // Uses the same ByDate order the list opens with.
    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    mnuSortReturnNo = addSortEntry(QStringLiteral("mnuSortReturnNo"), QStringLiteral("No. Receipt"),
                                   QStringLiteral("ORDER BY ReturnNo"));
    mnuSortReceiptNo = addSortEntry(QStringLiteral("mnuSortReceiptNo"), QStringLiteral("No. PO"),
                                    QStringLiteral("ORDER BY ReceiptNo"));

    // "&Supplier" sits in the Data menu and "Supplier" in the grid's popup, and both run
    // mnuSupplierClick; "E-Mail" appears only in the popup.
    mnuSupplier = ui::namedAction(this, "mnuSupplier", QStringLiteral("&Supplier"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    auto* popupSupplier = ui::namedAction(this, "mnuPopupSupplier", QStringLiteral("Supplier"));
    mnuData->addAction(mnuSupplier);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(popupSupplier);
    for (QAction* a : {mnuSupplier, popupSupplier})
        connect(a, &QAction::triggered, this, &TfrmPOReturns::mnuSupplierClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmPOReturns::mnuEMailClick);
    // Checked each time the popup opens, so E-Mail follows the current row: enabled only when
    // there is a row and the joined vendor Email is non-empty.
    connect(popupGrid, &QMenu::aboutToShow, this,
            [this] { mnuEMail->setEnabled(hasRow() && !query().asString(QStringLiteral("Email")).isEmpty()); });
    // Runs last, once the columns, sort entries and actions are in place.
    openList();
}

QVariantList TfrmPOReturns::editorKey() const
{
    // A row without a receipt counts as no row: Edit then makes a new return.
    if (!hasRow() || query().isNull(QStringLiteral("ReceiptID"))) return {};
    // Otherwise the base class's key for the current row.
    return ui::ListWindow::editorKey();
}

void TfrmPOReturns::mnuSupplierClick()
{
    // Does nothing when there is no row or the return names no vendor.
    if (!hasRow() || query().isNull(QStringLiteral("VendorID"))) return;
    guarded([&] { payables::openVendorEditor(query().asInt(QStringLiteral("VendorID"))); });
}

// The shared helper mails the party of the current row.
void TfrmPOReturns::mnuEMailClick() { core::mailRowParty(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmPOReturnsFilter::TfrmPOReturnsFilter(QWidget* parent)
    : purchasing::VendorWarehouseFilter("editReceiptNo", QStringLiteral("No. Penerimaan:"), parent),
      editReceiptNo(numberBox_)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Retur Beli"));
}

// Each non-empty criterion adds one parenthesised clause with its own bound parameter; with
// nothing set, the result has no conditions. For example, vendor 12, no warehouse and receipt
// number "R-5" give the VendorID and ReceiptNo clauses only.
ui::FilterConditions TfrmPOReturnsFilter::conditions() const
{
    ui::FilterConditions c;
    // An id of 0 or below means no vendor was chosen, so it does not filter.
    if (const qint64 vendor = VendorID(); vendor > 0)
        c.add(QStringLiteral("(I.VendorID = :fVendorID)"), {{QStringLiteral("fVendorID"), vendor}});
    if (const qint64 warehouse = WarehouseID(); warehouse > 0)
        c.add(QStringLiteral("(I.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouse}});
    // The number is a bound value: a quote in it is just a character.
    if (const QString receipt = editReceiptNo->text(); !receipt.isEmpty())
        c.add(QStringLiteral("(I.ReceiptNo = :fReceiptNo)"), {{QStringLiteral("fReceiptNo"), receipt}});
    return c;
}

// ---------------------------------------------------------------------------------------
// Find

TfrmPOReturnsFind::TfrmPOReturnsFind(QWidget* parent)
    : ui::NumberFindDialog({.objectName = FindName,
                            .title = QStringLiteral("Cari Retur"),
                            .caption = QStringLiteral("No. Retur"),
                            .numberEdit = "editReturnNo",
                            .field = QStringLiteral("ReturnNo"),
                            .missMessage = QStringLiteral("Retur '%1' tidak ditemukkan."),
                            .size = QSize(300, 90)},
                           parent),
      editReturnNo(numberEdit_)
{}
