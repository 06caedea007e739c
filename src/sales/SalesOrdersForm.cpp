/*
 * Builds the sales order list window, its filter and find dialogs, the printed list and the order
 * deletion they share. orderList() and reportLayout() describe the list's query, dialogs and
 * printed columns; the list window then declares field formats, columns and menu actions over that
 * query and opens it last. Row commands read the current row of the list query and hand its ids to
 * the order editor, the customer editor, the shipments window or the print dialogs. deleteRow goes
 * through deleteSalesOrder, which refuses orders with shipments. The filter dialog turns its two
 * combo choices into SQL conditions with named parameters.
 */
#include "sales/SalesOrdersForm.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "platform/db/Query.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerParty.h"
#include "sales/SalesOrderForm.h"
#include "sales/SalesOrdersPrintForm.h"
#include "sales/ShipmentsForm.h"

namespace {

// These names are the registry keys passed to registerListWindows and the object names set on each
// window; orderList() points at the dialogs by the same names.
const QString ListName = QStringLiteral("frmSalesOrders");
const QString FilterName = QStringLiteral("frmSalesOrdersFilter");
const QString FindName = QStringLiteral("frmSalesOrdersFind");
// Two sections, positives then negatives: 1234.5 shows as 1,234.50 and -1234.5 as (1,234.50); a
// third decimal shows only when it is nonzero.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

ui::ListSettings orderList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Order Penjualan");
    // The LEFT OUTER JOIN keeps orders whose CustomerID matches no customer, with null customer
    // columns; mnuCustomerClick checks for that before opening a customer. The initial order puts
    // the newest date first, then the highest number within one day.
    s.setQuery({QStringLiteral("SELECT O.*, C.CustomerNo, C.CustomerName, C.Phone, C.Email"),
                QStringLiteral("FROM SOrder O LEFT OUTER JOIN Customer C ON C.CustomerID = O.CustomerID")},
               {}, QStringLiteral("ORDER BY OrderDate DESC, OrderNo DESC"));
    // The views switch on OrderStatus, named with its O. alias for the SQL and bare for the rows
    // read back.
    s.setOrderViews(QStringLiteral("O.OrderStatus"), QStringLiteral("OrderStatus"));
    s.updateTable = QStringLiteral("SOrder");
    s.keyField = QStringLiteral("OrderID");
    s.rowsShown = 11;
    s.clientWidthFixed = 12;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    // The worksheet entry, reached with Q, is what quotesChecked() reports.
    s.workSheetsEntry = QStringLiteral("&Quotes");
    s.workSheetsMark = QStringLiteral("Quotes");
    s.workSheetsKey = Qt::Key_Q;
    s.deleteMode = ui::DeleteMode::Outright;
    // The %1 here is paired with deleteNumberField, so the question names the order by its
    // OrderNo.
    s.deleteQuestion = QStringLiteral("Hapus order %1 dan detailnya?");
    s.deleteNumberField = QStringLiteral("OrderNo");
    s.editor = ui::madeWith<TfrmSalesOrder>();
    s.print = core::listReport<TrptSalesOrders, core::ListReportTitle::Views>();
    return s;
}

// Goes through QVariant::toBool, so a null or 0 gives the "no" text and any nonzero value gives
// the "yes" text.
QString yesNo(const QVariant& v) { return ui::yesNoText(v.toBool()); }

// The columns mirror the on-screen list with their own widths. StatusName and PkSlipText are not
// query columns; each is computed per row, so status 3 prints "Completed", an unknown status
// prints blank, and PkSlipPrinted prints as yes or no.
report::ListLayout reportLayout(const QString& title)
{
    using report::ListColumn;
    report::ListLayout l;
    l.title = title;
    const QString date = QStringLiteral("dd mmm yy");
    l.columns = {
        ListColumn(QStringLiteral("OrderDate"), QStringLiteral("Tanggal"), 55, Qt::AlignLeft, date),
        ListColumn(QStringLiteral("OrderNo"), QStringLiteral("No. Order"), 55),
        ListColumn(QStringLiteral("PurchaseOrderNo"), QStringLiteral("PO"), 55),
        ListColumn(QStringLiteral("RequestedShipDate"), QStringLiteral("Tgl Kirim"), 55, Qt::AlignLeft, date),
        ListColumn(QStringLiteral("StatusName"), QStringLiteral("Status"), 55).computedBy([](const report::Context& c) {
            return QVariant(sales::orderStatusName(c.value(QStringLiteral("OrderStatus")).toInt()));
        }),
        ListColumn(QStringLiteral("CustomerNo"), QStringLiteral("Konsumen"), 55),
        ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 140),
        ListColumn(QStringLiteral("OrderAmount"), QStringLiteral("Total"), 80, Qt::AlignRight, AmountFormat),
        ListColumn(QStringLiteral("PkSlipText"), QStringLiteral("Cetak Slip"), 45, Qt::AlignHCenter)
            .computedBy(
                [](const report::Context& c) { return QVariant(yesNo(c.value(QStringLiteral("PkSlipPrinted")))); }),
    };
    // OrderAmount is the only column totalled.
    l.totals = {QStringLiteral("OrderAmount")};
    return l;
}

}  // namespace

namespace sales {

void registerSalesOrderListWindows()
{
    // One call makes the list, its filter and its find dialog known under the three names above.
    core::registerListWindows<TfrmSalesOrders, TfrmSalesOrdersFilter, TfrmSalesOrdersFind>(ListName, FilterName,
                                                                                           FindName);
}

QString orderStatusName(int status)
{
    static const char* const names[] = {"Quote", "On Order", "Completed", "Cancelled", "Return"};
    // Status is 1-based and the array is 0-based, hence names[status - 1]. For example, 2 gives
    // names[1] = "On Order", while 0, 6 or any negative value gives an empty string instead of
    // reading outside the array.
    return status >= 1 && status <= 5 ? QString::fromLatin1(names[status - 1]) : QString();
}

void deleteSalesOrder(db::Database& db, int64_t orderId)
{
    // The shipment check and both deletes share this transaction. commit is reached only after
    // both deletes have run, and a refusal throws before any delete.
    db::Transaction tx(db);
    // COALESCE makes a null count read as 0, so such an order can be deleted. If OrderID matches
    // nothing, step() is false, no error is raised and the deletes match no rows.
    auto shipments = db.prepare("SELECT COALESCE(NumberOfShipments, 0) FROM SOrder WHERE OrderID = :id");
    shipments.bind(":id", QVariant(qlonglong(orderId)));
    if (shipments.step() && shipments.getInt64(0) > 0)
        throw ui::InputError(QStringLiteral("Order tidak bisa dihapus...\rPengiriman telah dilakukan"));
    // The count statement is reset before the deletes run on the same database.
    shipments.reset();
    // The lines first: an order never leaves lines behind.
    for (const char* table : {"SOrdDet", "SOrder"}) {
        // SOrdDet goes first, so the lines are removed before their order.
        auto del = db.prepare(std::string("DELETE FROM ") + table + " WHERE OrderID = :id");
        del.bind(":id", QVariant(qlonglong(orderId)));
        del.exec();
    }
    tx.commit();
}

}  // namespace sales

// ---------------------------------------------------------------------------------------
// The list

TfrmSalesOrders::TfrmSalesOrders(db::Database& db, QWidget* parent) : ui::ListWindow(db, orderList(), parent)
{
    setObjectName(ListName);
    // The display rules go on the list's query before openList runs at the end of the constructor.
    db::Query& q = query();
    q.declareField(QStringLiteral("OrderDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("RequestedShipDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    // The grid shows the status name instead of the number. A value outside 1 to 5 shows blank.
    q.declareField(QStringLiteral("OrderStatus")).onGetText = [](const db::Record& r) {
        return sales::orderStatusName(int(r.asInt(QStringLiteral("OrderStatus"))));
    };
    q.declareField(QStringLiteral("OrderAmount")).setDisplayFormat(AmountFormat);
    // Shown as yes or no through yesNo, so null reads as no.
    q.declareField(QStringLiteral("PkSlipPrinted")).onGetText = [](const db::Record& r) {
        return yesNo(r.value(QStringLiteral("PkSlipPrinted")));
    };

    addColumn(QStringLiteral("OrderDate"), QStringLiteral("Tanggal"), 75);
    addColumn(QStringLiteral("OrderNo"), QStringLiteral("No. Order"), 70);
    addColumn(QStringLiteral("PurchaseOrderNo"), QStringLiteral("PO"), 70);
    addColumn(QStringLiteral("RequestedShipDate"), QStringLiteral("Tgl Kirim"), 75);
    // Status shows text, so its column is aligned left instead of taking the numeric alignment;
    // the printed flag is centred.
    const int status = addColumn(QStringLiteral("OrderStatus"), QStringLiteral("Status"), 80);
    model()->column(status).alignment = Qt::AlignLeft | Qt::AlignVCenter;
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 90);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 200);
    addColumn(QStringLiteral("OrderAmount"), QStringLiteral("Total"), 100);
    const int printed = addColumn(QStringLiteral("PkSlipPrinted"), QStringLiteral("Cetak"), 45);
    model()->column(printed).alignment = Qt::AlignCenter;

    // The entry passed true carries the same ORDER BY as orderList's initial query, so the list
    // first opens in Order Date order.
    mnuSortOrderDate = addSortEntry(QStringLiteral("mnuSortOrderDate"), QStringLiteral("Order &Date"),
                                    QStringLiteral("ORDER BY OrderDate DESC, OrderNo DESC"), true);
    mnuSortShipDate = addSortEntry(QStringLiteral("mnuSortShipDate"), QStringLiteral("&Requested Ship Date"),
                                   QStringLiteral("ORDER BY RequestedShipDate"));
    mnuSortOrderNo = addSortEntry(QStringLiteral("mnuSortOrderNo"), QStringLiteral("&Order no."),
                                  QStringLiteral("ORDER BY OrderNo"));

    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("&Copy"));
    mnuCustomer = ui::namedAction(this, "mnuCustomer", QStringLiteral("&Konsumen"));
    mnuShipments = ui::namedAction(this, "mnuShipments", QStringLiteral("Pengiri&man"));
    mnuPopupShipments = ui::namedAction(this, "mnuPopupShipments", QStringLiteral("Pengiriman"));
    mnuPrintQuote = ui::namedAction(this, "mnuPrintQuote", QStringLiteral("Cetak Catatan..."));
    mnuPrintPickingSlip = ui::namedAction(this, "mnuPrintPickingSlip", QStringLiteral("Cetak &Bukti Pengambilan..."));
    mnuPrintPickingSlips = ui::namedAction(this, "mnuPrintPickingSlips",
                                           QStringLiteral("Cetak Semu&a Bukti Pengambilan yang tidak dicetak..."));
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telepon"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    // Hidden as delivered; their commands stay reachable from code.
    for (QAction* a : {mnuCopy, mnuPrintQuote, mnuPhone}) a->setVisible(false);

    // The three print commands go into the Function menu just before Export, in this order,
    // including the hidden quote entry.
    for (QAction* a : {mnuPrintQuote, mnuPrintPickingSlip, mnuPrintPickingSlips})
        mnuFunction->insertAction(mnuExport, a);
    // Copy sits before Refresh in the Data menu; Customer and Shipments follow after a separator.
    mnuData->insertAction(mnuRefresh, mnuCopy);
    mnuData->addSeparator();
    mnuData->addAction(mnuCustomer);
    mnuData->addAction(mnuShipments);
    connect(mnuCopy, &QAction::triggered, this, &TfrmSalesOrders::mnuCopyClick);
    connect(mnuCustomer, &QAction::triggered, this, &TfrmSalesOrders::mnuCustomerClick);
    // The Data menu entry and the pop-up entry run the same slot. Only the pop-up entry is enabled
    // and disabled by showRowCommands.
    for (QAction* a : {mnuShipments, mnuPopupShipments})
        connect(a, &QAction::triggered, this, &TfrmSalesOrders::mnuShipmentsClick);
    connect(mnuPrintQuote, &QAction::triggered, this, &TfrmSalesOrders::mnuPrintQuoteClick);
    connect(mnuPrintPickingSlip, &QAction::triggered, this, &TfrmSalesOrders::mnuPrintPickingSlipClick);
    connect(mnuPrintPickingSlips, &QAction::triggered, this, &TfrmSalesOrders::mnuPrintPickingSlipsClick);
    connect(mnuPhone, &QAction::triggered, this, &TfrmSalesOrders::mnuPhoneClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmSalesOrders::mnuEMailClick);
    popupGrid->addAction(mnuCopy);
    popupGrid->addSeparator();
    for (QAction* a : {mnuPrintQuote, mnuPrintPickingSlip, mnuPhone, mnuEMail, mnuCustomer, mnuPopupShipments})
        popupGrid->addAction(a);
    // The pop-up's enabled states are recomputed from the current row each time it opens.
    connect(popupGrid, &QMenu::aboutToShow, this, &TfrmSalesOrders::showRowCommands);
    // The button shares mnuCopy and is hidden like it.
    addCommandButton("btnCopy", QStringLiteral("Copy"), mnuCopy)->setVisible(false);

    // Opens the list only once the fields, columns and menus are in place.
    openList();
}

// A refusal for an order with shipments arrives here as the ui::InputError thrown by
// deleteSalesOrder.
void TfrmSalesOrders::deleteRow() { sales::deleteSalesOrder(query().database(), currentKey().toLongLong()); }

void TfrmSalesOrders::mnuCopyClick()
{
    guarded([&] {
        const QVariant key = currentKey();
        if (key.isNull()) return;
        ui::WaitCursor wait;
        // The editor stays owned by the unique_ptr, so it is destroyed if openCopy returns false
        // or throws. Ownership is released to the shown window only after a successful copy.
        auto editor = std::make_unique<TfrmSalesOrder>(query().database());
        if (!editor->openCopy(key.toLongLong())) return;
        editor.release()->show();  // frees itself when closed
    });
}

void TfrmSalesOrders::showRowCommands()
{
    const bool row = hasRow();
    // Phone and e-mail need a row whose value is not empty. The pop-up Pengiriman entry needs
    // NumberOfShipments above 0, the same count deleteSalesOrder checks.
    mnuPhone->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
    mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
    mnuPopupShipments->setEnabled(row && query().asInt(QStringLiteral("NumberOfShipments")) > 0);
}

void TfrmSalesOrders::mnuCustomerClick()
{
    // An order with a null CustomerID, kept by the outer join, has no customer to open, so nothing
    // happens.
    if (!hasRow() || query().isNull(QStringLiteral("CustomerID"))) return;
    guarded([&] {
        ui::WaitCursor wait;
        receivables::openCustomerEditor(query().asInt(QStringLiteral("CustomerID")));
    });
}

void TfrmSalesOrders::mnuShipmentsClick()
{
    if (!hasRow()) return;
    // Uses the row's OrderID, not currentKey().
    sales::openShipmentsForOrder(query().asInt(QStringLiteral("OrderID")));
}

// Phone goes through customerRow(), while e-mail takes only the window.
void TfrmSalesOrders::mnuPhoneClick() { core::callRowParty(*this, receivables::customerRow()); }

void TfrmSalesOrders::mnuEMailClick() { core::mailRowParty(*this); }

void TfrmSalesOrders::mnuPrintQuoteClick()
{
    const QVariant key = currentKey();
    // A null key, as on an empty list, prints nothing.
    if (key.isNull()) return;
    guarded([&] { TfrmQuotesPrint::printQuote(query().database(), key.toLongLong(), this); });
}

void TfrmSalesOrders::mnuPrintPickingSlipClick()
{
    const QVariant key = currentKey();
    if (key.isNull()) return;
    // A single order's slip goes through the same path as the all-orders run.
    printPickingSlips(key.toLongLong());
}

// nullopt asks the dialog for every unprinted outstanding order instead of one.
void TfrmSalesOrders::mnuPrintPickingSlipsClick() { printPickingSlips(std::nullopt); }

void TfrmSalesOrders::printPickingSlips(std::optional<qint64> orderId)
{
    guarded([&] {
        // The list is refreshed only when the dialog returns true, so the Cetak column is reread
        // after PkSlipPrinted may have changed.
        if (TfrmPickingSlipsPrint::printPickingSlips(query().database(), orderId, this)) mnuRefreshClick();
    });
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmSalesOrdersFilter::TfrmSalesOrdersFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Order Penjualan"));
    // Both combos are parented to choices, the dialog's area for its inputs.
    cboCustomer = ui::named(new QComboBox(choices), "cboCustomer");
    cboCustomer->setMinimumContentsLength(30);
    cboCarrier = ui::named(new QComboBox(choices), "cboCarrier");
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Konsumen:"), cboCustomer);
    form->addRow(QStringLiteral("Kurir:"), cboCarrier);
}

void TfrmSalesOrdersFilter::fillChoices()
{
    core::TdmLookUps& lookups = core::dmLookUps();
    ui::refillKeepingChoice(cboCustomer, lookups.tblCustomer(), QStringLiteral("CustomerID"),
                            QStringLiteral("CustomerName"));
    ui::refillKeepingChoice(cboCarrier, lookups.tblCarrier(), QStringLiteral("CarrierID"),
                            QStringLiteral("CarrierName"));
}

void TfrmSalesOrdersFilter::showEvent(QShowEvent* event)
{
    // Customers and carriers as they are now; the chosen ones stay chosen.
    ui::reportFailures(this, [&] { fillChoices(); });
    // The base showEvent runs after the refill, so the combos hold current rows when shown.
    ui::FilterDialog::showEvent(event);
}

int TfrmSalesOrdersFilter::CustomerID() const { return ui::chosenKey(cboCustomer); }
int TfrmSalesOrdersFilter::CarrierID() const { return ui::chosenKey(cboCarrier); }

void TfrmSalesOrdersFilter::setCustomerID(int id)
{
    // A setter can run before the dialog is first shown, while the combo is still empty. Filling
    // it first lets chooseKey find the id.
    if (cboCustomer->count() == 0) fillChoices();
    ui::chooseKey(cboCustomer, id);
}

void TfrmSalesOrdersFilter::setCarrierID(int id)
{
    if (cboCarrier->count() == 0) fillChoices();
    ui::chooseKey(cboCarrier, id);
}

ui::FilterConditions TfrmSalesOrdersFilter::conditions() const
{
    ui::FilterConditions c;
    // Only ids above 0 add a clause, so 0 (nothing chosen) leaves that column unfiltered. Each
    // clause binds its own named parameter; for example, customer 7 adds (O.CustomerID =
    // :fCustomerID) with fCustomerID = 7.
    if (const int customer = CustomerID(); customer > 0)
        c.add(QStringLiteral("(O.CustomerID = :fCustomerID)"), {{QStringLiteral("fCustomerID"), customer}});
    if (const int carrier = CarrierID(); carrier > 0)
        c.add(QStringLiteral("(O.CarrierID = :fCarrierID)"), {{QStringLiteral("fCarrierID"), carrier}});
    return c;
}

// ---------------------------------------------------------------------------------------
// Find

TfrmSalesOrdersFind::TfrmSalesOrdersFind(QWidget* parent)
    : core::PartyDocumentFind(receivables::customerParty(),
                              {FindName, QStringLiteral("Cari Order Penjualan"), "editCustomer", 0, "editOrder", 10,
                               QStringLiteral("No. Order:"), QStringLiteral("OrderNo"), QStringLiteral("Order"),
                               QStringLiteral("Tidak ada order untuk '")},
                              parent),
      editCustomer(partyEdit_),
      cboCustomer(partyCombo_),
      editOrder(numberEdit_)
{}

// ---------------------------------------------------------------------------------------
// The printed list

TrptSalesOrders::TrptSalesOrders(db::Database& db, const QString& listSql, const QVariantMap& params,
                                 const QString& reportTitle, bool quickReportA4)
    : report::ListReport(reportLayout(reportTitle), sqlRows(db, listSql, params), quickReportA4)
{
    // This title stays fixed, while reportTitle goes into the layout built by reportLayout.
    title = QStringLiteral("Order Penjualan");
    // The summary band is flagged onlyWithRows, so a run with no rows leaves it out.
    band(report::BandKind::Summary)->onlyWithRows = true;
}
