/*
 * The vendor list window, its currency filter and its find dialog are each registered under a
 * fixed instance name, together with hooks that other modules use. The list reads vendors with no
 * DeletedAt, joined to their balance. Re-running the query also re-reads the lookup table and the
 * pick dialog through vendorsChanged. The invoice and payment entries call functions plugged in
 * through setVendorViews. E-mail and phone act on fields of the current row. Printing passes the
 * list's own condition, order and parameters to TrptVendors.
 */
#include "payables/VendorsForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QTableView>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "payables/VendorForm.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmVendors");
const QString FilterName = QStringLiteral("frmVendorsFilter");
const QString FindName = QStringLiteral("frmVendorsFind");
// This is both the query's starting condition and its default condition, so removing a filter
// brings back only vendors that are not deleted.
const QString Unfiltered = QStringLiteral("WHERE V.DeletedAt IS NULL");
const QString OrderVendorNo = QStringLiteral("ORDER BY VendorNo");
const QString OrderVendorName = QStringLiteral("ORDER BY VendorName");

ui::ListSettings vendorList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Supplier");
    // The parts are the select, from, condition and order lines. The LEFT OUTER JOIN keeps vendors
    // that have no VBalance row; their Balance is then null.
    s.sql = {QStringLiteral("SELECT V.VendorID, V.VendorNo, V.VendorName, V.Contact, V.Phone, V.Email, B.Balance"),
             QStringLiteral("FROM Vendor V LEFT OUTER JOIN VBalance B ON B.VendorID = V.VendorID"), Unfiltered,
             OrderVendorName};
    s.defaultCondition = Unfiltered;
    s.softDelete = QStringLiteral("V.DeletedAt IS NULL");
    s.updateTable = QStringLiteral("Vendor");
    s.keyField = QStringLiteral("VendorID");
    s.rowsShown = 12;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    return s;
}

// A function-local static, so the hooks exist before the first setVendorViews call, whatever order
// statics are initialised in.
payables::VendorViews& views()
{
    static payables::VendorViews v;
    return v;
}

}  // namespace

namespace payables {

// Both hooks are replaced together. A caller that sets only invoices, for example, clears cheques
// and leaves its entries disabled.
void setVendorViews(VendorViews v) { views() = std::move(v); }
const VendorViews& vendorViews() { return views(); }

QWidget* openVendorsAt(std::optional<qint64> vendorId)
{
    return core::openMasterListAt(ListName, QStringLiteral("Vendors"), QString(), vendorId);
}

// The lookup table is re-read before the picker, and each of the two is refreshed only if it is
// open.
void vendorsChanged()
{
    core::dmLookUps().refreshIfOpen(QStringLiteral("tblVendor"));
    refreshVendorPicker();
}

void registerVendorsWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmVendors>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmVendorsFilter; });
    registry.registerFactory(FindName, []() -> QWidget* { return new TfrmVendorsFind; });
}

}  // namespace payables

// ---------------------------------------------------------------------------------------
// List window

TfrmVendors::TfrmVendors(db::Database& db, QWidget* parent) : ui::ListWindow(db, vendorList(), parent)
{
    setObjectName(ListName);
    // Positive balances get thousands separators and two or three decimals; negative ones go in
    // parentheses. For example, -1234.5 shows as (1,234.50).
    query().declareField(QStringLiteral("Balance")).setDisplayFormat(QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"));
    addColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 80);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 220);
    addColumn(QStringLiteral("Phone"), QStringLiteral("Telepon"), 100);
    addColumn(QStringLiteral("Contact"), QStringLiteral("Kontak"), 130);
    addColumn(QStringLiteral("Balance"), QStringLiteral("Hutang"), 90);

    mnuSortVendorNo = addSortEntry(QStringLiteral("mnuSortVendorNo"), QStringLiteral("&No. Supplier"), OrderVendorNo);
    // The true flag goes with the name order, which is the order the query starts with.
    mnuSortVendorName =
        addSortEntry(QStringLiteral("mnuSortVendorName"), QStringLiteral("&Nama"), OrderVendorName, true);

    mnuInvoices = ui::namedAction(this, "mnuInvoices", QStringLiteral("&Invoices"));
    mnuCheques = ui::namedAction(this, "mnuCheques", QStringLiteral("&Cheques"));
    mnuData->addSeparator();
    mnuData->addAction(mnuInvoices);
    mnuData->addAction(mnuCheques);
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telepon"));
    mnuPhone->setVisible(false);  // hidden in the delivered window
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    // The popup copies share the menu entries' click handlers, so showRowCommands enables each
    // pair together.
    popupInvoices_ = ui::namedAction(this, "mnuPopupInvoices", QStringLiteral("Invoices"));
    popupCheques_ = ui::namedAction(this, "mnuPopupCheques", QStringLiteral("Pembayaran"));
    popupGrid->addSeparator();
    for (QAction* a : {mnuPhone, mnuEMail, popupInvoices_, popupCheques_}) popupGrid->addAction(a);
    for (QAction* a : {mnuInvoices, popupInvoices_})
        connect(a, &QAction::triggered, this, &TfrmVendors::mnuInvoicesClick);
    for (QAction* a : {mnuCheques, popupCheques_}) connect(a, &QAction::triggered, this, &TfrmVendors::mnuChequesClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmVendors::mnuEMailClick);
    connect(mnuPhone, &QAction::triggered, this, &TfrmVendors::mnuPhoneClick);
    // Runs each time the grid menu opens, so the enabled entries match the row under it at that
    // moment.
    connect(popupGrid, &QMenu::aboutToShow, this, &TfrmVendors::showRowCommands);

    // Opened last, after the Balance format, columns and actions are set up.
    openList();
}

void TfrmVendors::showEvent(QShowEvent* event)
{
    // Enables the entries before the base class shows the window.
    showRowCommands();
    ui::ListWindow::showEvent(event);
}

void TfrmVendors::showRowCommands()
{
    const payables::VendorViews& v = payables::vendorViews();
    const bool row = selectedVendor().has_value();
    for (QAction* a : {mnuInvoices, popupInvoices_}) a->setEnabled(bool(v.invoices));
    for (QAction* a : {mnuCheques, popupCheques_}) a->setEnabled(bool(v.cheques));
    mnuEMail->setEnabled(row && !query().asString(QStringLiteral("EMail")).isEmpty());
    mnuPhone->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
}

void TfrmVendors::FormShow() { setWindowTitle(caption()); }

void TfrmVendors::rerunQuery()
{
    // Anything that re-reads this list also makes the other vendor views re-read.
    ui::ListWindow::rerunQuery();
    payables::vendorsChanged();
}

std::optional<qint64> TfrmVendors::selectedVendor() const
{
    // A null or invalid key means there is no current row; the entry handlers then do nothing.
    const QVariant key = currentKey();
    if (key.isNull() || !key.isValid()) return std::nullopt;
    return key.toLongLong();
}

std::unique_ptr<ui::RecordEditor> TfrmVendors::createEditor()
{
    return std::make_unique<TfrmVendor>(query().database());
}

void TfrmVendors::printList()
{
    // The wait cursor covers only building the report, which runs its query. The cursor is
    // restored before the preview opens.
    std::unique_ptr<report::Report> report;
    {
        ui::WaitCursor wait;
        report = std::make_unique<TrptVendors>(query().database(), query().condition(), query().order(),
                                               listParameters(), TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

void TfrmVendors::mnuInvoicesClick()
{
    const std::optional<qint64> vendor = selectedVendor();
    // Both a row and a plugged-in hook are checked, because the handler can be triggered by the
    // menu entry and by the popup entry.
    if (vendor && payables::vendorViews().invoices) guarded([&] { payables::vendorViews().invoices(*vendor); });
}

void TfrmVendors::mnuChequesClick()
{
    const std::optional<qint64> vendor = selectedVendor();
    if (vendor && payables::vendorViews().cheques) guarded([&] { payables::vendorViews().cheques(*vendor); });
}

void TfrmVendors::mnuEMailClick()
{
    if (!selectedVendor()) return;
    guarded([&] { core::sendMailTo(query().asString(QStringLiteral("EMail"))); });
}

void TfrmVendors::mnuPhoneClick()
{
    if (!selectedVendor()) return;
    guarded([&] {
        // The vendor's name is passed together with the number being dialled.
        core::dialNumber(query().asString(QStringLiteral("VendorName")), query().asString(QStringLiteral("Phone")));
    });
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmVendorsFilter::TfrmVendorsFilter(QWidget* parent)
    : ui::LookupFilterDialog({.objectName = FilterName,
                              .title = QStringLiteral("Filter Supplier"),
                              .choices = {{QStringLiteral("Mata Uang:"), "cboCurrency",
                                           []() -> db::Dataset& { return core::dmLookUps().tblCurrency(); },
                                           QStringLiteral("CurrencyID"), QStringLiteral("CurrencyName")}},
                              .size = QSize(300, 150)},
                             parent),
      cboCurrency(box(0))
{}

// Index 0 is the dialog's only choice, the currency box.
int TfrmVendorsFilter::CurrencyID() const { return chosen(0); }

void TfrmVendorsFilter::setCurrencyID(int id) { choose(0, id); }

// ---------------------------------------------------------------------------------------
// Find

namespace {

ui::CodeNameFind vendorFind()
{
    // The user either types a vendor number or chooses a name from the lookup table's vendors.
    // Both are resolved to VendorID.
    return {.objectName = FindName,
            .title = QStringLiteral("Cari Supplier"),
            .codeCaption = QStringLiteral("No. Supplier"),
            .nameCaption = QStringLiteral("Nama"),
            .codeEdit = QStringLiteral("editVendorNo"),
            .nameCombo = QStringLiteral("cboVendor"),
            .keyField = QStringLiteral("VendorID"),
            .codeField = QStringLiteral("VendorNo"),
            .nameField = QStringLiteral("VendorName"),
            .rows = []() -> db::Dataset& { return core::dmLookUps().tblVendor(); },
            .unknownCode = {}};
}

}  // namespace

// The base class builds the widgets; these fields only name them.
TfrmVendorsFind::TfrmVendorsFind(QWidget* parent)
    : ui::CodeNameFindDialog(vendorFind(), parent), editVendorNo(codeEdit()), cboVendor(nameCombo())
{}
