/*
 * Builds the shipment list window, its filter dialog and its printed list. The list runs one live
 * query joining warehouse, customer, carrier and the driver salesman; its Outstanding view keeps
 * the shipments without an invoice number. The filter dialog turns its choices into a
 * ShipmentFilter whose conditions the list applies, and openShipmentsForOrder resets that dialog
 * and adds a sales order before applying. Bill-of-lading printing, batch invoice posting and
 * single invoice creation come from the hooks of sales::shipmentFollowUp(); each entry is enabled
 * only when its hook is set, checked again whenever a menu is about to show.
 */
#include "sales/ShipmentsForm.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRowParty.h"
#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerParty.h"
#include "sales/CarriersForm.h"
#include "sales/OrderLines.h"
#include "sales/SalesOrderSearchForm.h"
#include "sales/ShipmentForm.h"

namespace {

// Registry keys; each window's objectName is set to the same string, so the registry finds the
// window it made.
const QString ListName = QStringLiteral("frmShipments");
const QString FilterName = QStringLiteral("frmShipmentsFilter");
// Newest shipments first, ties broken by number descending; both the list settings and the date
// sort entry use it.
const QString ByDate = QStringLiteral("ORDER BY ShippedDate DESC, OrderNo DESC");

// Two aliases that differ only in case are one to SQLite: the carriers are "Ca". The driver's
// name is the salesman's first and last name with one blank between them (none when a part is
// missing), empty without a driver.
ui::ListSettings shipmentList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Pengiriman");
    // The driver is the salesman in Salesman2ID; every join is outer, so a shipment missing its
    // warehouse, customer, carrier or driver still shows, with those columns empty.
    s.setLiveQuery({QStringLiteral("SELECT S.*, W.WarehouseName, C.CustomerNo, C.CustomerName, C.Phone, C.Email,"),
                    QStringLiteral("   Ca.CarrierName, Ca.Description as PlatNumber,"
                                   " NULLIF(TRIM(COALESCE(s1.FirstName, '') || ' ' || COALESCE(s1.LastName, '')), '')"
                                   " as Driver "),
                    QStringLiteral("FROM Shipment S"),
                    QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = S.WarehouseID"),
                    QStringLiteral("LEFT OUTER JOIN Customer C ON C.CustomerID = S.CustomerID"),
                    QStringLiteral("LEFT JOIN Carrier Ca ON Ca.CarrierID = S.CarrierID"),
                    QStringLiteral("LEFT JOIN Salesman s1 ON s1.SalesmanID =  S.Salesman2ID")},
                   QStringLiteral("S"), ByDate);
    // Edits and deletes are aimed at the Shipment table by ShipmentID, not at the joined rows.
    s.updateTable = QStringLiteral("Shipment");
    s.keyField = QStringLiteral("ShipmentID");
    s.rowsShown = 11;
    s.filterDialog = FilterName;
    s.hasPrint = s.hasOutstanding = true;
    // The list opens with the live rows; the view is the shipments not yet invoiced.
    s.outstandingView = {QStringLiteral("(S.InvoiceNo IS NULL)"),
                         QStringLiteral("WHERE InvoiceNo is null AND ") + s.softDelete};
    // The %1 is filled from OrderNo, the number the user sees in the list.
    s.deleteQuestion = QStringLiteral("Hapus pengiriman order '%1'?");
    s.deleteNumberField = QStringLiteral("OrderNo");
    s.editor = ui::madeWith<TfrmShipment>();
    s.print = core::listReport<TrptShipments, core::ListReportTitle::Outstanding>();
    return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The filter's conditions

namespace sales {

// orderId is not checked here, so a filter that names only a sales order still counts as empty.
bool ShipmentFilter::isEmpty() const { return customerId < 1 && carrierId < 1 && warehouseId < 1 && orderNo.isEmpty(); }

ui::FilterConditions ShipmentFilter::conditions() const
{
    // A key below 1 means nothing chosen and adds no condition; each condition binds its own named
    // parameter, so no value is spliced into the SQL text.
    ui::FilterConditions c;
    if (customerId >= 1)
        c.add(QStringLiteral("(S.CustomerID = :fCustomerID)"), {{QStringLiteral("fCustomerID"), customerId}});
    if (carrierId >= 1)
        c.add(QStringLiteral("(S.CarrierID = :fCarrierID)"), {{QStringLiteral("fCarrierID"), carrierId}});
    if (warehouseId >= 1)
        c.add(QStringLiteral("(S.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouseId}});
    // The order number matches exactly, on the column numberColumn names.
    if (!orderNo.isEmpty())
        c.add(QStringLiteral("(") + numberColumn + QStringLiteral(" = :fOrderNo)"),
              {{QStringLiteral("fOrderNo"), orderNo}});
    // filter() never fills orderId; openShipmentsForOrder adds it after taking the dialog's
    // filter.
    if (orderId >= 1) c.add(QStringLiteral("(S.OrderID = :fOrderID)"), {{QStringLiteral("fOrderID"), orderId}});
    return c;
}

void registerShipmentWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmShipments>());
    // The filter dialog lives for the whole program, so its choices are kept from one use to the
    // next.
    registry.registerFactory(
        FilterName, [] { return new TfrmShipmentsFilter; }, ui::Lifetime::Program);
    registerCarrierWindows();
    registerSalesOrderSearchWindow();
}

QWidget* openShipmentsForOrder(qint64 orderId)
{
    // Without the Shipments right nothing opens and the caller gets null.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("Shipments"), QStringLiteral("Shipments")))
        return nullptr;
    auto& registry = ui::WindowRegistry::instance();
    TfrmShipments* list = nullptr;
    // A failure is reported here, not thrown; list then keeps whatever findOrCreate gave it, null
    // if that step failed.
    ui::reportFailures(nullptr, [&] {
        ui::WaitCursor wait;
        list = registry.findOrCreate<TfrmShipments>(ListName);
        auto* dialog = registry.findOrCreate<TfrmShipmentsFilter>(FilterName);
        if (!list || !dialog) return;
        // Resetting first drops choices left from an earlier use, so only the order condition
        // narrows the list.
        dialog->btnResetClick();
        ShipmentFilter filter = dialog->filter();
        filter.orderId = orderId;
        // Outstanding is cleared so the order's invoiced shipments show as well.
        list->setOutstandingChecked(false);
        list->applyFilter(filter.conditions());
        ui::showListAt(*list, QVariant());
    });
    return list;
}

}  // namespace sales

// ---------------------------------------------------------------------------------------
// The list

TfrmShipments::TfrmShipments(db::Database& db, QWidget* parent) : ui::ListWindow(db, shipmentList(), parent)
{
    setObjectName(ListName);
    // A new list shows every live shipment; the main menu's entry checks Outstanding itself.
    setOutstandingChecked(false);
    db::Query& q = query();
    // Display formats are set on the query fields: dates as day, short month and two-digit year,
    // Posted as yes/no.
    q.declareField(QStringLiteral("ShippedDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);

    addColumn(QStringLiteral("ShippedDate"), QStringLiteral("Tanggal"), 72);
    addColumn(QStringLiteral("OrderNo"), QStringLiteral("No. Surat"), 70);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 75);
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 90);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 150);
    addColumn(QStringLiteral("Driver"), QStringLiteral("Sopir"), 100);
    addColumn(QStringLiteral("CarrierName"), QStringLiteral("Kurir/Armada"), 100);
    addColumn(QStringLiteral("PlatNumber"), QStringLiteral("No Polisi"), 75);
    // addColumn returns the column's index, used to centre the Posting column.
    const int posted = addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 50);
    model()->column(posted).alignment = Qt::AlignCenter;

    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    mnuSortOrderNo = addSortEntry(QStringLiteral("mnuSortOrderNo"), QStringLiteral("No. &Order"),
                                  QStringLiteral("ORDER BY OrderNo"));
    mnuSortInvoiceNo = addSortEntry(QStringLiteral("mnuSortInvoiceNo"), QStringLiteral("No. &Invoice"),
                                    QStringLiteral("ORDER BY InvoiceNo"));
    mnuOutstanding->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The batch invoice creation: the posting entry of the base, under its own caption.
    mnuPost->setText(QStringLiteral("&Buat Invoice..."));
    mnuPost->setVisible(true);

    // The same action objects go into the main menus and the grid popup, so enabling one enables
    // it in both places.
    mnuPrintBillOfLading = ui::namedAction(this, "mnuPrintBillOfLading", QStringLiteral("Cetak &Surat jalan..."));
    mnuPrintBillsOfLading = ui::namedAction(this, "mnuPrintBillsOfLading", QStringLiteral("Cetak semu&a surat jalan"));
    mnuCustomer = ui::namedAction(this, "mnuCustomer", QStringLiteral("&Konsumen"));
    mnuPopupPost = ui::namedAction(this, "mnuPopupPost", QStringLiteral("Posting"));
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telepon"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuFunction->insertAction(mnuExport, mnuPrintBillOfLading);
    mnuFunction->insertAction(mnuExport, mnuPrintBillsOfLading);
    mnuData->addAction(mnuCustomer);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuPrintBillOfLading);
    popupGrid->addAction(mnuPhone);
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(mnuPopupPost);
    popupGrid->addAction(mnuCustomer);
    connect(mnuPrintBillOfLading, &QAction::triggered, this, &TfrmShipments::mnuPrintBillOfLadingClick);
    connect(mnuPrintBillsOfLading, &QAction::triggered, this, &TfrmShipments::mnuPrintBillsOfLadingClick);
    connect(mnuCustomer, &QAction::triggered, this, &TfrmShipments::mnuCustomerClick);
    connect(mnuPopupPost, &QAction::triggered, this, &TfrmShipments::mnuPopupPostClick);
    connect(mnuPhone, &QAction::triggered, this, &TfrmShipments::mnuPhoneClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmShipments::mnuEMailClick);
    // Entries are re-enabled each time one of these menus opens, since the current row may have
    // changed since the last check.
    for (QMenu* menu : {mnuFunction, mnuData, popupGrid})
        connect(menu, &QMenu::aboutToShow, this, &TfrmShipments::enableRowEntries);
    // The list is opened before enableRowEntries, so hasRow and the row fields are read from the
    // loaded query.
    openList();
    enableRowEntries();
}

// Not posted, not batch-printed (that print's dialog makes its invoices) and not made at the
// save already; disabled otherwise, so the entry never does nothing unsaid.
bool TfrmShipments::canCreateInvoice() const
{
    // The hook and row are checked before any field of the row is read.
    if (!hasRow() || !sales::shipmentFollowUp().createInvoice) return false;
    if (query().asBool(QStringLiteral("Posted")) || query().asBool(QStringLiteral("BillOfLadingPrinted"))) return false;
    // The company record is loaded on each call, that is each time a menu opens, so a changed
    // AutoCreateInvoice flag takes effect at once.
    core::CompanyRecord company;
    company.load(query().database());
    return !company.flag(QStringLiteral("AutoCreateInvoice"));
}

void TfrmShipments::enableRowEntries()
{
    const sales::ShipmentFollowUp& plugged = sales::shipmentFollowUp();
    const bool row = hasRow();
    mnuPrintBillOfLading->setEnabled(row && static_cast<bool>(plugged.printBillOfLading));
    // Printing all bills of lading and the batch posting need no row, only their hooks.
    mnuPrintBillsOfLading->setEnabled(static_cast<bool>(plugged.billsOfLadingDialog));
    mnuPost->setEnabled(static_cast<bool>(plugged.invoicePostingDialog));
    bool invoice = false;
    // canCreateInvoice reads the database; a failure is reported and leaves the entry disabled.
    ui::reportFailures(this, [&] { invoice = canCreateInvoice(); });
    mnuPopupPost->setEnabled(invoice);
    mnuPhone->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
    mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
}

// Deletion goes through sales::deleteShipment with the row's key rather than a plain delete on the
// update table.
void TfrmShipments::deleteRow() { sales::deleteShipment(query().database(), currentKey().toLongLong()); }

std::unique_ptr<ui::PostingDialog> TfrmShipments::createPostingDialog()
{
    const auto& make = sales::shipmentFollowUp().invoicePostingDialog;
    // Without the hook the base gets a null dialog.
    return make ? make(query().database()) : nullptr;
}

void TfrmShipments::mnuPrintBillOfLadingClick()
{
    const auto& print = sales::shipmentFollowUp().printBillOfLading;
    if (!hasRow() || !print) return;
    guarded([&] {
        // The default printer is required before the hourglass and the print start.
        services::PrinterService::requireDefaultPrinter();
        ui::WaitCursor wait;
        print(currentKey().toLongLong());
    });
}

void TfrmShipments::mnuPrintBillsOfLadingClick()
{
    const auto& make = sales::shipmentFollowUp().billsOfLadingDialog;
    if (!make) return;
    guarded([&] {
        services::PrinterService::requireDefaultPrinter();
        std::unique_ptr<QDialog> dialog;
        {
            ui::WaitCursor wait;
            dialog = make(query().database());
        }
        // A hook that gives no dialog ends the action here.
        if (!dialog) return;
        ui::moveCentredOver(dialog.get(), this);
        // Only an accepted dialog reruns the query, since that print may have made invoices and
        // changed the rows.
        if (dialog->exec() == QDialog::Accepted) rerunQuery();
    });
}

void TfrmShipments::mnuPopupPostClick()
{
    guarded([&] {
        // Checked again, as the row or the company flag may have changed since the popup was
        // enabled; it also ensures the createInvoice hook is set before the call below.
        if (!canCreateInvoice()) return;
        ui::WaitCursor wait;
        sales::shipmentFollowUp().createInvoice(currentKey().toLongLong(), this);
        // The new invoice number shows at once.
        rerunQuery();
    });
}

void TfrmShipments::mnuCustomerClick()
{
    // A shipment without a customer opens nothing.
    if (!hasRow() || query().isNull(QStringLiteral("CustomerID"))) return;
    guarded([&] {
        ui::WaitCursor wait;
        receivables::openCustomerEditor(query().asInt(QStringLiteral("CustomerID")));
    });
}

// The phone entry takes the customer row description; the e-mail entry reads the current row
// alone.
void TfrmShipments::mnuPhoneClick() { core::callRowParty(*this, receivables::customerRow()); }

void TfrmShipments::mnuEMailClick() { core::mailRowParty(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmShipmentsFilter::TfrmShipmentsFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Pengiriman"));
    // Every control is placed in the base dialog's choices area.
    cboCarrier = ui::named(new QComboBox(choices), "cboCarrier");
    cboCustomer = ui::named(new QComboBox(choices), "cboCustomer");
    cboCustomer->setMinimumContentsLength(30);
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    editOrderNo = ui::named(new QLineEdit(choices), "editOrderNo");
    editOrderNo->setMaxLength(10);
    lblWarehouse = new QLabel(QStringLiteral("Gudang:"), choices);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Kurir:"), cboCarrier);
    form->addRow(QStringLiteral("Konsumen:"), cboCustomer);
    form->addRow(lblWarehouse, cboWarehouse);
    form->addRow(QStringLiteral("No. Order:"), editOrderNo);
    // The warehouse is not offered, as designed; the sales orders' opener and the value stay.
    lblWarehouse->setVisible(false);
    cboWarehouse->setVisible(false);
    // Tab goes customer, carrier, order number, starting where showEvent puts the focus.
    setTabOrder(cboCustomer, cboCarrier);
    setTabOrder(cboCarrier, editOrderNo);
}

void TfrmShipmentsFilter::fillChoices()
{
    core::TdmLookUps& lookups = core::dmLookUps();
    // Each box is refilled from its lookup table while the current selection is kept.
    ui::refillKeepingChoice(cboCarrier, lookups.tblCarrier(), QStringLiteral("CarrierID"),
                            QStringLiteral("CarrierName"));
    ui::refillKeepingChoice(cboCustomer, lookups.tblCustomer(), QStringLiteral("CustomerID"),
                            QStringLiteral("CustomerName"));
    ui::refillKeepingChoice(cboWarehouse, lookups.tblWarehse(), QStringLiteral("WarehouseID"),
                            QStringLiteral("WarehouseName"));
}

int TfrmShipmentsFilter::CustomerID() const { return ui::chosenKey(cboCustomer); }
int TfrmShipmentsFilter::CarrierID() const { return ui::chosenKey(cboCarrier); }
int TfrmShipmentsFilter::WarehouseID() const { return ui::chosenKey(cboWarehouse); }

void TfrmShipmentsFilter::setCustomerID(int id)
{
    // A setter called before the dialog was ever shown fills the boxes first, or chooseKey would
    // find no entry to select.
    if (cboCustomer->count() == 0) fillChoices();
    ui::chooseKey(cboCustomer, id);
}

void TfrmShipmentsFilter::setCarrierID(int id)
{
    if (cboCarrier->count() == 0) fillChoices();
    ui::chooseKey(cboCarrier, id);
}

void TfrmShipmentsFilter::setWarehouseID(int id)
{
    if (cboWarehouse->count() == 0) fillChoices();
    ui::chooseKey(cboWarehouse, id);
}

sales::ShipmentFilter TfrmShipmentsFilter::filter() const
{
    // Values follow ShipmentFilter's member order: customer, carrier, warehouse, then order
    // number.
    return {CustomerID(), CarrierID(), WarehouseID(), editOrderNo->text()};
}

ui::FilterConditions TfrmShipmentsFilter::conditions() const
{
    // An open drop-down gives its highlighted entry first.
    for (QComboBox* box : {cboCarrier, cboCustomer, cboWarehouse}) box->hidePopup();
    return filter().conditions();
}

void TfrmShipmentsFilter::showEvent(QShowEvent* event)
{
    // Carriers and customers added since the last use are offered; the choice stays.
    ui::reportFailures(this, [&] { fillChoices(); });
    ui::FilterDialog::showEvent(event);
    // Focus is set after the base showEvent, on the customer box, first in tab order.
    cboCustomer->setFocus();
}

// ---------------------------------------------------------------------------------------
// The printed list

namespace {

report::ListLayout shipmentsLayout(bool outstanding)
{
    using report::ListColumn;
    report::ListLayout l;
    // The outstanding flag only changes the title; the rows are whatever statement and parameters
    // the list passes in.
    l.title = outstanding ? QStringLiteral("Shipments (Outstanding)") : QStringLiteral("Pengiriman");
    l.columns = {ListColumn(QStringLiteral("ShippedDate"), QStringLiteral("Tanggal"), 60, Qt::AlignLeft,
                            QStringLiteral("dd mmm yy")),
                 ListColumn(QStringLiteral("OrderNo"), QStringLiteral("No. Order"), 65),
                 ListColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 70),
                 ListColumn(QStringLiteral("CustomerNo"), QStringLiteral("Konsumen"), 65),
                 ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 130),
                 ListColumn(QStringLiteral("Driver"), QStringLiteral("Sopir"), 80),
                 ListColumn(QStringLiteral("CarrierName"), QStringLiteral("Kurir"), 75),
                 ListColumn(QStringLiteral("PlatNumber"), QStringLiteral("No Polisi"), 70)};
    return l;
}

}  // namespace

// Rows are read once, at construction, through sqlRows with the list's statement and parameters.
TrptShipments::TrptShipments(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                             bool quickReportA4)
    : report::ListReport(shipmentsLayout(outstanding), sqlRows(db, statement, params), quickReportA4)
{}
