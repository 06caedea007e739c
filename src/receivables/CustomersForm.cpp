/*
 * Sets up the customer list window, its filter and find dialogs, and the printed customer list,
 * along with the free functions other windows call. The list's SQL uses a LEFT OUTER JOIN to
 * CBalance, so a customer with no balance row still shows, with a null balance. The filter dialog,
 * the find dialog and the editor are all built from declarative settings objects, and each names
 * its dialog through the shared object-name constants. registerCustomerWindows must run before any
 * of these windows can be opened by name. Every refresh of the list also refreshes the lookup data
 * module and the customer picker.
 */
#include "receivables/CustomersForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerSearchForm.h"

namespace {

const QString ListName = QStringLiteral("frmCustomers");
const QString FilterName = QStringLiteral("frmCustomersFilter");
const QString FindName = QStringLiteral("frmCustomersFind");
const QString Unfiltered = QStringLiteral("WHERE C.DeletedAt IS NULL");
const QString OrderNo = QStringLiteral("ORDER BY CustomerNo");
const QString OrderName = QStringLiteral("ORDER BY CustomerName");
// In this format the part after ';' applies to negative values, so a debit shows as 1,234.50 and a
// credit as (1,234.50).
const QString BalanceFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

ui::ListSettings customerList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Konsumen");
    s.sql = {
        QStringLiteral("SELECT C.CustomerID, C.CustomerNo, C.CustomerName, C.Contact, C.Phone, C.Email, B.Balance, "
                       "C.CreditLimit"),
        QStringLiteral("FROM Customer C LEFT OUTER JOIN CBalance B ON B.CustomerID = C.CustomerID"), Unfiltered,
        OrderName};
    // This is the same string as the SQL's condition line, so restoring the default condition
    // gives the unfiltered list.
    s.defaultCondition = Unfiltered;
    // Part of every condition, so no filter can show a deleted customer.
    s.softDelete = QStringLiteral("C.DeletedAt IS NULL");
    s.updateTable = QStringLiteral("Customer");
    s.keyField = QStringLiteral("CustomerID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    return s;
}

// Returns empty when the dataset is closed or has no current row. The trimming means an address
// made only of spaces counts as none, both for enabling the menu entry and for sending mail.
QString currentEMail(const db::Dataset& ds)
{
    return ds.isActive() && ds.currentRow() >= 0 ? ds.asString(QStringLiteral("Email")).trimmed() : QString();
}

}  // namespace

namespace receivables {

// A null or zero limit means there is no limit, so such a customer is never over it. For example,
// a limit of 1,000.00 with a balance of 1,200.00 is over; the same balance with a limit of 0 is
// not, and neither is a null Balance, which comes from the left join when there is no CBalance
// row.
bool overCreditLimit(const db::Record& row)
{
    const db::Money limit = row.asMoney(QStringLiteral("CreditLimit"));
    return limit > db::Money() && !row.isNull(QStringLiteral("Balance")) &&
           row.asMoney(QStringLiteral("Balance")) > limit;
}

QWidget* openCustomersAt(std::optional<qint64> customerId)
{
    return core::openMasterListAt(ListName, QStringLiteral("Customers"), QString(), customerId);
}

void customersChanged()
{
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblCustomer"));
    refreshCustomerPicker();
}

namespace {
std::function<void(qint64)>& paymentsView()
{
    static std::function<void(qint64)> view;
    return view;
}
}  // namespace

void setCustomerPaymentsView(std::function<void(qint64 customerId)> view) { paymentsView() = std::move(view); }

void registerCustomerWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmCustomers>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmCustomersFilter; });
    registry.registerFactory(FindName, []() -> QWidget* { return new TfrmCustomersFind; });
    // The picker is registered together with the list, so that a single call makes every customer
    // window available.
    registerCustomerSearchWindow();
}

}  // namespace receivables

// ---------------------------------------------------------------------------------------
// List window

TfrmCustomers::TfrmCustomers(db::Database& db, QWidget* parent) : ui::ListWindow(db, customerList(), parent)
{
    setObjectName(ListName);
    // The display format goes on the declared Balance field, so the grid cell shows it this way.
    query().declareField(QStringLiteral("Balance")).setDisplayFormat(BalanceFormat);
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 80);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 200);
    addColumn(QStringLiteral("Contact"), QStringLiteral("Kontak"), 120);
    addColumn(QStringLiteral("Phone"), QStringLiteral("Telp"), 100);
    addColumn(QStringLiteral("Balance"), QStringLiteral("Piutang"), 100);
    model()->rowStyle = [](const db::Record& row) -> std::optional<ui::DatasetModel::RowStyle> {
        if (!receivables::overCreditLimit(row)) return std::nullopt;
        return ui::DatasetModel::RowStyle{Qt::yellow, Qt::black};
    };

    mnuSortCustomerNo = addSortEntry(QStringLiteral("mnuSortCustomerNo"), QStringLiteral("No Konsumen"), OrderNo);
    // OrderName is also the initial order in the list's SQL, and only this entry passes true.
    mnuSortCustomerName = addSortEntry(QStringLiteral("mnuSortCustomerName"), QStringLiteral("Nama"), OrderName, true);

    mnuARInvoices = ui::namedAction(this, "mnuARInvoices", QStringLiteral("&Faktur Tagihan"));
    mnuPayments = ui::namedAction(this, "mnuPayments", QStringLiteral("&Pembayaran"));
    mnuData->addSeparator();
    mnuData->addAction(mnuARInvoices);
    mnuData->addAction(mnuPayments);
    // The invoice and payment lists come with their own windows; until then the entries are off.
    for (QAction* a : {mnuARInvoices, mnuPayments}) a->setEnabled(false);
    // This runs after the loop above, so the payments entry comes back on whenever a view is
    // already plugged in.
    mnuPayments->setEnabled(bool(receivables::paymentsView()));
    connect(mnuPayments, &QAction::triggered, this, [this] {
        // The view and the current row are checked again when the entry is triggered, because the
        // action can fire with the list empty. guarded wraps the call in the list's own handling.
        if (!hasRow() || !receivables::paymentsView()) return;
        guarded([&] { receivables::paymentsView()(query().asInt(QStringLiteral("CustomerID"))); });
    });
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    popupGrid->addSeparator();
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(mnuARInvoices);
    popupGrid->addAction(mnuPayments);
    connect(mnuEMail, &QAction::triggered, this, &TfrmCustomers::mnuEMailClick);
    // The enabled state is worked out again each time the pop-up opens, so it follows whichever
    // row is current at that moment.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] { mnuEMail->setEnabled(!currentEMail(query()).isEmpty()); });

    auto* marker = ui::named(new QLabel(QStringLiteral("[Kuning] Max Piutang"), panelButtons), "lblCreditMark");
    // This relies on panelButtons having a QHBoxLayout; static_cast does not check the type.
    static_cast<QHBoxLayout*>(panelButtons->layout())->addWidget(marker);
    // The printed list stays reachable from code; the delivered menu does not offer it.
    mnuPrint->setVisible(false);
    // The list opens only after its columns, row style and actions are set up.
    openList();
}

void TfrmCustomers::rerunQuery()
{
    ui::ListWindow::rerunQuery();
    // Refreshing the shared lookups and the picker after every re-read keeps document windows in
    // line with the list's edits.
    receivables::customersChanged();
}

std::unique_ptr<ui::RecordEditor> TfrmCustomers::createEditor()
{
    return std::make_unique<TfrmCustomer>(query().database());
}

void TfrmCustomers::printList()
{
    std::unique_ptr<report::Report> report;
    {
        // The wait cursor lasts only while the report is built, and it is restored before the
        // preview appears.
        ui::WaitCursor wait;
        // The report takes the list's current condition, order and parameter values, so it prints
        // what the list shows, filtered and sorted the same way.
        report = std::make_unique<TrptCustomers>(query().database(), query().condition(), query().order(),
                                                 listParameters(), TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

void TfrmCustomers::mnuEMailClick()
{
    const QString address = currentEMail(query());
    if (!address.isEmpty()) core::sendMailTo(address);
}

// ---------------------------------------------------------------------------------------
// Filter

namespace {

enum CustomerChoice { Salesman, CustomerType, Currency, PriceList };

ui::LookupChoice lookupChoice(const QString& caption, const char* combo, db::Query& (core::TdmLookUps::*rows)(),
                              const char* key, const char* name)
{
    // The lambda keeps the member pointer and calls it on dmLookUps() each time it runs, so the
    // dataset is fetched when it is needed rather than when the choice is built.
    return {caption, combo, [rows]() -> db::Dataset& { return (core::dmLookUps().*rows)(); }, QString::fromLatin1(key),
            QString::fromLatin1(name)};
}

ui::LookupFilter customerFilter()
{
    ui::LookupFilter f;
    f.objectName = FilterName;
    f.title = QStringLiteral("Filter Konsumen");
    f.choices = {
        lookupChoice(QStringLiteral("Admin:"), "cboSalesman", &core::TdmLookUps::tblSalesman, "SalesmanID", "FullName"),
        lookupChoice(QStringLiteral("Tipe:"), "cboCustomerType", &core::TdmLookUps::tblCusType, "CustomerTypeID",
                     "TypeName"),
        lookupChoice(QStringLiteral("Mata Uang:"), "cboCurrency", &core::TdmLookUps::tblCurrency, "CurrencyID",
                     "CurrencyName"),
        lookupChoice(QStringLiteral("Daftar Harga:"), "cboPriceList", &core::TdmLookUps::tblPriceLst, "PriceListID",
                     "PriceListName"),
    };
    f.choices[Salesman].shown = false;  // hidden as delivered
    // formOrder changes only where each choice appears in the form; the enum indexes still address
    // the choices in their declared order.
    f.formOrder = {Currency, CustomerType, Salesman, PriceList};
    f.size = QSize(320, 220);
    return f;
}

}  // namespace

TfrmCustomersFilter::TfrmCustomersFilter(QWidget* parent)
    : ui::LookupFilterDialog(customerFilter(), parent),
      cboSalesman(box(Salesman)),
      cboCustomerType(box(CustomerType)),
      cboCurrency(box(Currency)),
      cboPriceList(box(PriceList))
{}

// Each accessor maps one enum index through chosen or choose, so the named getters and setters
// stay in line with the choice order.
int TfrmCustomersFilter::SalesmanID() const { return chosen(Salesman); }
int TfrmCustomersFilter::CustomerTypeID() const { return chosen(CustomerType); }
int TfrmCustomersFilter::CurrencyID() const { return chosen(Currency); }
int TfrmCustomersFilter::PriceListID() const { return chosen(PriceList); }
void TfrmCustomersFilter::setSalesmanID(int id) { choose(Salesman, id); }
void TfrmCustomersFilter::setCustomerTypeID(int id) { choose(CustomerType, id); }
void TfrmCustomersFilter::setCurrencyID(int id) { choose(Currency, id); }
void TfrmCustomersFilter::setPriceListID(int id) { choose(PriceList, id); }

// ---------------------------------------------------------------------------------------
// Find

namespace {

ui::CodeNameFind customerFind()
{
    // The name list reads the lookup module's customer table each time it is fetched; unknownCode
    // is left empty.
    return {.objectName = FindName,
            .title = QStringLiteral("Cari Konsumen"),
            .codeCaption = QStringLiteral("No. Konsumen"),
            .nameCaption = QStringLiteral("Nama"),
            .codeEdit = QStringLiteral("editCustomerNo"),
            .nameCombo = QStringLiteral("cboCustomer"),
            .keyField = QStringLiteral("CustomerID"),
            .codeField = QStringLiteral("CustomerNo"),
            .nameField = QStringLiteral("CustomerName"),
            .rows = []() -> db::Dataset& { return core::dmLookUps().tblCustomer(); },
            .unknownCode = {}};
}

}  // namespace

TfrmCustomersFind::TfrmCustomersFind(QWidget* parent)
    : ui::CodeNameFindDialog(customerFind(), parent), editCustomerNo(codeEdit()), cboCustomer(nameCombo())
{}

// ---------------------------------------------------------------------------------------
// Report

namespace {

report::ListLayout customersLayout()
{
    report::ListLayout l;
    l.title = QStringLiteral("Konsumen");
    l.columns = {report::ListColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 70),
                 report::ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 170),
                 report::ListColumn(QStringLiteral("Phone"), QStringLiteral("Telepon"), 90),
                 report::ListColumn(QStringLiteral("Notes"), QStringLiteral("Catatan"), 180).growing()};
    return l;
}

}  // namespace

// The customers the list shows, in its order: its condition keeps deleted ones out.
TrptCustomers::TrptCustomers(db::Database& db, const QString& condition, const QString& order,
                             const QVariantMap& params, bool quickReportA4)
    : report::ListReport(customersLayout(),
                         sqlRows(db,
                                 QStringList{QStringLiteral("SELECT C.CustomerNo, C.CustomerName, C.Phone, C.Notes"),
                                             QStringLiteral("FROM Customer C"), condition, order}
                                     .join(QLatin1Char('\n')),
                                 params),
                         quickReportA4)
{}
