/*
 * Defines the sales return list window, its filter dialog and the printed list report. returnList
 * describes the live query of returns joined to warehouse and customer, the outstanding view, the
 * editor, the posting dialog and the print report. The constructor declares display formats,
 * builds the columns, sort entries and extra menu actions, and then opens the list.
 * registerSalesReturnListWindows makes the list and the filter creatable by name. Every row action
 * first checks for a real return, so rows without a shipment do nothing.
 */
#include "sales/SOReturnsForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRowParty.h"
#include "core/Session.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "receivables/CustomerForm.h"
#include "sales/SOReturnForm.h"
#include "sales/SOReturnPrintForm.h"
#include "sales/SOReturnsPostForm.h"

namespace {

const QString ListName = QStringLiteral("frmSOReturns");
const QString FilterName = QStringLiteral("frmSOReturnsFilter");
// Not yet posted: the posting is what settles a return (with its invoice, when there is one).
const QString Outstanding = QStringLiteral("(COALESCE(S.Posted, 0) = 0)");
// The default order is the newest date first; within one date, the higher shipment number comes
// first.
const QString ByDate = QStringLiteral("ORDER BY ReturnDate DESC, ShipmentNo DESC");

ui::ListSettings returnList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Retur Jual");
    // The left outer joins keep a return whose warehouse or customer row is missing, with those
    // columns read as null. Email is selected for the popup's e-mail check.
    s.setLiveQuery({QStringLiteral("SELECT S.*, W.WarehouseName, C.CustomerNo, C.CustomerName, C.Phone, C.Email "),
                    QStringLiteral("FROM SOReturn S"),
                    QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = S.WarehouseID"),
                    QStringLiteral("LEFT OUTER JOIN Customer C ON C.CustomerID = S.CustomerID")},
                   QStringLiteral("S"), ByDate);
    // checkDelete and the print action treat currentKey() as an SOReturnID.
    s.updateTable = QStringLiteral("SOReturn");
    s.keyField = QStringLiteral("SOReturnID");
    s.rowsShown = 11;
    s.filterDialog = FilterName;
    s.hasPrint = s.hasPosting = s.hasOutstanding = true;
    // The list opens with the live rows; the view adds its condition after them.
    s.outstandingView = {Outstanding, s.defaultCondition + QStringLiteral(" AND ") + Outstanding};
    s.editor = ui::madeWith<TfrmSOReturn>();
    s.postingDialog = ui::madeWith<TfrmSOReturnsPost>();
    s.print = core::listReport<TrptSOReturns, core::ListReportTitle::Outstanding>();
    return s;
}

}  // namespace

namespace sales {

void registerSalesReturnListWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    // The list is a company window, while the filter is registered with program lifetime.
    registry.registerFactory(ListName, core::companyWindow<TfrmSOReturns>());
    registry.registerFactory(
        FilterName, [] { return new TfrmSOReturnsFilter; }, ui::Lifetime::Program);
}

}  // namespace sales

// ---------------------------------------------------------------------------------------
// The list

TfrmSOReturns::TfrmSOReturns(db::Database& db, QWidget* parent) : ui::ListWindow(db, returnList(), parent)
{
    // The object name is the same name the registry uses.
    setObjectName(ListName);
    // A new list shows every live return, so the tick says so; the main menu's entry checks
    // Outstanding itself when it reopens the list.
    setOutstandingChecked(false);
    db::Query& q = query();
    ledger::addPeriodField(q);
    // Formats are declared before the columns that show these fields are added.
    q.declareField(QStringLiteral("ReturnDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);
    q.declareField(QStringLiteral("BillOfLadingPrinted")).setDisplayFormat(ui::YesNo);

    addColumn(QStringLiteral("ReturnDate"), QStringLiteral("Tanggal"), 72);
    addColumn(QStringLiteral("ShipmentNo"), QStringLiteral("No. Order"), 70);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 75);
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 90);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 170);
    // The warehouse name is a grid column but hidden.
    const int warehouse = addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 100);
    grid()->setColumnHidden(warehouse, true);
    const int printed = addColumn(QStringLiteral("BillOfLadingPrinted"), QStringLiteral("Cetak"), 45);
    model()->column(printed).alignment = Qt::AlignCenter;
    const int period = addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 55);
    model()->column(period).alignment = Qt::AlignRight | Qt::AlignVCenter;
    const int posted = addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 50);
    model()->column(posted).alignment = Qt::AlignCenter;

    // Date is the default sort entry and uses the same ByDate clause the list opens with, so the
    // checked entry matches the first order shown.
    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    mnuSortShipmentNo = addSortEntry(QStringLiteral("mnuSortShipmentNo"), QStringLiteral("No. &Order"),
                                     QStringLiteral("ORDER BY ShipmentNo"));
    mnuSortInvoiceNo = addSortEntry(QStringLiteral("mnuSortInvoiceNo"), QStringLiteral("No. &Invoice"),
                                    QStringLiteral("ORDER BY InvoiceNo"));
    mnuOutstanding->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    mnuCustomer = ui::namedAction(this, "mnuCustomer", QStringLiteral("&Konsumen"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuData->addAction(mnuCustomer);
    // Both print actions run mnuPrintReturnClick: the entry in the function menu and the one in
    // the grid popup print the same return document.
    mnuPrintReturn = ui::namedAction(this, "mnuPrintReturn", QStringLiteral("Cetak &Retur Penjualan..."));
    mnuPrintBillOfLading = ui::namedAction(this, "mnuPrintBillOfLading", QStringLiteral("Cetak Surat Jalan..."));
    mnuFunction->insertAction(mnuExport, mnuPrintReturn);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuPrintBillOfLading);
    connect(mnuPrintReturn, &QAction::triggered, this, &TfrmSOReturns::mnuPrintReturnClick);
    connect(mnuPrintBillOfLading, &QAction::triggered, this, &TfrmSOReturns::mnuPrintReturnClick);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(mnuCustomer);
    connect(mnuCustomer, &QAction::triggered, this, &TfrmSOReturns::mnuCustomerClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmSOReturns::mnuEMailClick);
    // The enabled state is checked again each time the popup opens: e-mail is offered only on a
    // row whose Email is not empty.
    connect(popupGrid, &QMenu::aboutToShow, this,
            [this] { mnuEMail->setEnabled(hasRow() && !query().asString(QStringLiteral("Email")).isEmpty()); });
    // The list is opened last, after its fields, columns and sort entries exist.
    openList();
}

// A row without a shipment counts as no return: Edit then makes a new one, Delete does nothing.
bool TfrmSOReturns::isCurrentReturn() const { return hasRow() && !query().isNull(QStringLiteral("ShipmentID")); }

// Returns the base key only for a real return; otherwise an empty key list goes to the editor.
QVariantList TfrmSOReturns::editorKey() const
{
    if (!isCurrentReturn()) return {};
    return ui::ListWindow::editorKey();
}

bool TfrmSOReturns::confirmDelete()
{
    // For a row without a shipment, false is returned without asking.
    if (!isCurrentReturn()) return false;
    return ui::confirmDeletion(QStringLiteral("Hapus pengiriman order '") +
                                   query().asString(QStringLiteral("ShipmentNo")) + QStringLiteral("'?"),
                               this);
}

void TfrmSOReturns::checkDelete()
{
    // The row as stored now: another user may have posted it since the list was read.
    auto st = query().database().prepare("SELECT Posted FROM SOReturn WHERE SOReturnID = :id");
    st.bind(":id", currentKey());
    // If the row no longer exists, step() finds nothing and deletion goes on; only a stored Posted
    // value that is true throws, which stops the deletion and points to the grid.
    if (st.step() && st.getValue(0).toBool())
        throw ui::InputError(QStringLiteral("Tidak dapat menghapus pengiriman order '") +
                                 query().asString(QStringLiteral("ShipmentNo")) + QStringLiteral("'...\r") +
                                 QStringLiteral("Data telah diposting sebelumnya"),
                             grid());
}

void TfrmSOReturns::mnuCustomerClick()
{
    // Rows without a customer are ignored.
    if (!hasRow() || query().isNull(QStringLiteral("CustomerID"))) return;
    // guarded handles errors from opening the editor, and the wait cursor lasts until it opens.
    guarded([&] {
        ui::WaitCursor wait;
        receivables::openCustomerEditor(query().asInt(QStringLiteral("CustomerID")));
    });
}

void TfrmSOReturns::mnuPrintReturnClick()
{
    if (!isCurrentReturn()) return;
    guarded([&] {
        // The list is re-read only when printReturns returns true, so new printed flags appear; a
        // cancelled print leaves the rows as they are.
        if (TfrmSOReturnPrint::printReturns(query().database(), currentKey().toLongLong(), this)) mnuRefreshClick();
    });
}

void TfrmSOReturns::mnuEMailClick() { core::mailRowParty(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmSOReturnsFilter::TfrmSOReturnsFilter(QWidget* parent) : TfrmShipmentsFilter(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Retur Jual"));
    lblWarehouse->setVisible(true);
    cboWarehouse->setVisible(true);
    // The label is renamed only when the layout is a QFormLayout and the field has a QLabel;
    // otherwise it stays unchanged.
    if (auto* form = qobject_cast<QFormLayout*>(choices->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(editOrderNo)))
            label->setText(QStringLiteral("No. Pengiriman:"));
}

ui::FilterConditions TfrmSOReturnsFilter::conditions() const
{
    // Each combo popup is closed before the choices are read.
    for (QComboBox* box : {cboCarrier, cboCustomer, cboWarehouse}) box->hidePopup();
    sales::ShipmentFilter f = filter();
    // The number condition is aimed at the S alias of the live query.
    f.numberColumn = QStringLiteral("S.ShipmentNo");
    return f.conditions();
}

// ---------------------------------------------------------------------------------------
// The printed list

namespace {

report::ListLayout returnsLayout(bool outstanding)
{
    using report::ListColumn;
    report::ListLayout l;
    // The title depends only on the outstanding flag passed in.
    l.title = outstanding ? QStringLiteral("Return Jual (Outstanding)") : QStringLiteral("Pengiriman");
    // Starts from the ledger's period column at width 50 and right-aligns it.
    report::ListColumn period = ledger::periodColumn(50);
    period.align = Qt::AlignRight;
    // Only the customer name column grows to take spare page width.
    l.columns = {
        ListColumn(QStringLiteral("ReturnDate"), QStringLiteral("Tanggal"), 60, Qt::AlignLeft,
                   QStringLiteral("dd mmm yy")),
        ListColumn(QStringLiteral("ShipmentNo"), QStringLiteral("No. Order"), 65),
        ListColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 70),
        ListColumn(QStringLiteral("CustomerNo"), QStringLiteral("Konsumen"), 65),
        ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 150).growing(),
        ListColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 90),
        ListColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, Qt::AlignHCenter, ui::YesNo),
        period};
    return l;
}

}  // namespace

// The rows are streamed from the statement and parameters given, so the list prints whatever
// filter and order the caller passed.
TrptSOReturns::TrptSOReturns(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                             bool quickReportA4)
    : report::ListReport(returnsLayout(outstanding), sqlRows(db, statement, params), quickReportA4)
{}
