/*
 * Sets up the customer payments list, its filter and find dialogs, and the hooks that let other
 * modules open payments. `paymentList` builds the settings `TfrmARPayments` is created with: a
 * live query of `ARPmt` joined to its customer, the editor and posting dialogs, and the journal
 * posting offered after posting. `registerPaymentWindows` records the three windows under the name
 * constants, and those same names are later used to look the windows up and as their object names.
 * The list's reconciled check marks follow the current row each time a menu opens.
 */
#include "receivables/ARPaymentsForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/GLHistoryForm.h"
#include "ledger/JVsPostForm.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "receivables/ARListReports.h"
#include "receivables/ARPaymentForm.h"
#include "receivables/ARPaymentsPostForm.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerParty.h"
#include "receivables/CustomersForm.h"
#include "receivables/PaymentRules.h"

namespace {

// These names tie registration, registry lookups and `setObjectName` together, so a window must
// carry exactly its registered name.
const QString ListName = QStringLiteral("frmARPayments");
const QString FilterName = QStringLiteral("frmARPaymentsFilter");
const QString FindName = QStringLiteral("frmARPaymentsFind");
// Default order of the live query; the "Tanggal" sort entry reuses it so choosing it restores the
// initial order.
const QString ByDate = QStringLiteral("ORDER BY PaymentDate DESC, ChequeNo DESC");
const QString Missing = QStringLiteral("Pembayaran tidak ditemukan.");
// The payment has no currency of its own: the customer's is meant.
const core::PartyDocumentFilterSetup PaymentFilter{.alias = QStringLiteral("A"),
                                                   .currencyColumn = QStringLiteral("C.CurrencyID"),
                                                   .printedColumn = {},
                                                   .currencyFirst = true,
                                                   .height = 180};

ui::ListSettings paymentList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Pembayaran");
    s.setLiveQuery({QStringLiteral("SELECT A.*, C.CustomerNo, C.CustomerName, C.Phone, C.Email "),
                    QStringLiteral("FROM ARPmt A LEFT OUTER JOIN Customer C ON C.CustomerID = A.CustomerID")},
                   QStringLiteral("A"), ByDate);
    // In SQL a NULL `Reconciled` fails `<> 1`, so such rows are hidden while "Outstanding" is
    // ticked even though the list treats NULL as not reconciled.
    s.setLiveOutstanding(QStringLiteral("Reconciled <> 1"));
    s.updateTable = QStringLiteral("ARPmt");
    s.keyField = QStringLiteral("PaymentID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = s.hasPosting = true;
    s.editor = ui::madeWith<TfrmARPayment>();
    s.postingDialog = ui::madeWith<TfrmARPaymentsPost>();
    s.afterPosting = &ledger::offerJournalPosting;
    s.print = core::listReport<TrptARPayments, core::ListReportTitle::Outstanding>();
    return s;
}

}  // namespace

namespace receivables {

// The currency is matched through `C.CurrencyID` via `PaymentFilter`; e.g. `(12, 0, -1)` yields
// customer 12, any currency, posted or not.
ui::FilterConditions paymentFilterConditions(int customerId, int currencyId, int posted)
{
    return core::partyDocumentConditions(customerParty(), customerId, currencyId, posted, PaymentFilter);
}

QWidget* openPayment(qint64 paymentId) { return core::openCompanyEditor<TfrmARPayment>(paymentId); }

void openCustomerPayments(qint64 customerId)
{
    // A refused user gets no window at all, not even an existing list brought forward.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("ARPayments"), QStringLiteral("AR Payments")))
        return;
    auto* list = ui::WindowRegistry::instance().findOrCreate<TfrmARPayments>(ListName);
    if (!list) return;
    // The filter dialog is reset and then given the customer so that its controls match the
    // conditions applied below; any earlier choices in it are dropped.
    if (auto* filter = ui::WindowRegistry::instance().findOrCreate<TfrmARPaymentsFilter>(FilterName)) {
        filter->btnResetClick();
        filter->setCustomerID(int(customerId));
    }
    list->setFilterChecked(true);
    // Currency 0 and posted -1 leave only the customer condition, so all of that customer's
    // payments are listed.
    list->applyFilter(paymentFilterConditions(int(customerId), 0, -1));
    // A minimized window must be restored before `show`/`raise` will bring it into view.
    if (list->isMinimized()) list->showNormal();
    list->show();
    list->raise();
}

void registerPaymentWindows()
{
    core::registerListWindows<TfrmARPayments, TfrmARPaymentsFilter, TfrmARPaymentsFind>(ListName, FilterName, FindName);

    setCustomerPaymentsView(&openCustomerPayments);
    // `openPayment` returns nullptr for an unknown id, which becomes the "not found" warning here
    // rather than a silent no-op.
    core::moduleLinks().openARPayment = [](qint64 paymentId) {
        if (!openPayment(paymentId)) ui::showWarning(Missing);
    };
    // Ledger history lines of source "AR" and type "Pmt" open their payment through `openPayment`,
    // using the same missing message.
    ledger::addDocumentHistorySource(QStringLiteral("AR"), QStringLiteral("Pmt"), QStringLiteral("ARPayments"),
                                     QStringLiteral("AR Payments"), QStringLiteral("PaymentID"), &openPayment, Missing);
}

}  // namespace receivables

// ---------------------------------------------------------------------------------------
// The list

TfrmARPayments::TfrmARPayments(db::Database& db, QWidget* parent) : ui::ListWindow(db, paymentList(), parent)
{
    setObjectName(ListName);
    setWindowTitle(QStringLiteral("Pembayaran Piutang"));

    addColumn(QStringLiteral("PaymentDate"), QStringLiteral("Tanggal"), 72, QStringLiteral("dd mmm yy"));
    addColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Ref"), 80);
    addColumn(QStringLiteral("ChequeAmount"), QStringLiteral("Jumlah"), 95, ui::MoneyFormat);
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 82);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 170);
    ledger::addPeriodColumn(*this, 55);
    addColumn(QStringLiteral("Reconciled"), QStringLiteral("Rekonsil"), 60, ui::YesNo, Qt::AlignCenter);

    // The date sort is passed `true` and uses `ByDate`, the same order the list opens with.
    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    mnuSortChequeno = addSortEntry(QStringLiteral("mnuSortChequeno"), QStringLiteral("No. Cheque"),
                                   QStringLiteral("ORDER BY ChequeNo"));

    mnuReconciled = ui::namedAction(this, "mnuReconciled", QStringLiteral("&Rekonsil"));
    mnuReconciled->setCheckable(true);
    mnuCustomer = ui::namedAction(this, "mnuCustomer", QStringLiteral("&Konsumen"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuTelp = ui::namedAction(this, "mnuTelp", QStringLiteral("Telp"));
    mnuTelp->setVisible(false);
    mnuData->addAction(mnuReconciled);
    mnuData->addAction(mnuCustomer);
    popupReconciled_ = ui::namedAction(this, "mnuPopupReconciled", QStringLiteral("Rekonsil"));
    popupReconciled_->setCheckable(true);
    auto* popupCustomer = ui::namedAction(this, "mnuPopupCustomer", QStringLiteral("Konsumen"));
    popupGrid->addAction(popupReconciled_);
    popupGrid->addAction(mnuTelp);
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(popupCustomer);
    // The main-menu and popup entries share one slot, so both paths toggle the same stored flag.
    for (QAction* a : {mnuReconciled, popupReconciled_})
        connect(a, &QAction::triggered, this, &TfrmARPayments::mnuReconciledClick);
    for (QAction* a : {mnuCustomer, popupCustomer})
        connect(a, &QAction::triggered, this, &TfrmARPayments::mnuCustomerClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmARPayments::mnuEMailClick);
    connect(mnuTelp, &QAction::triggered, this, &TfrmARPayments::mnuTelpClick);
    // Refreshed each time the popup opens: e-mail and phone are enabled only for a current row
    // whose value is non-empty, and the reconciled check mirrors that row.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] {
        const bool row = hasRow();
        mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
        mnuTelp->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
        showReconciledMark();
    });
    connect(mnuData, &QMenu::aboutToShow, this, [this] { showReconciledMark(); });

    openList();
}

// A NULL `Reconciled` reads as unchecked; both checkable actions are set so the menu bar and the
// popup agree.
void TfrmARPayments::showReconciledMark()
{
    const bool row = hasRow();
    const bool reconciled =
        row && !query().isNull(QStringLiteral("Reconciled")) && query().asBool(QStringLiteral("Reconciled"));
    for (QAction* a : {mnuReconciled, popupReconciled_}) a->setChecked(reconciled);
}

// Posting goes through the shared helper, which reports failure itself; the list is then
// repositioned on the same payment so its row shows the new state.
void TfrmARPayments::Posting(qint64 paymentId)
{
    receivables::postSavedPayment(query().database(), paymentId, this);
    guarded([&] { showRecord(paymentId); });
}

// Uses the list's current key; the shared helper decides whether the payment may be deleted.
void TfrmARPayments::deleteRow() { receivables::deletePayment(query().database(), currentKey().toLongLong()); }

void TfrmARPayments::mnuReconciledClick()
{
    // Triggering a checkable action flips its check on its own, so the mark is first reset from
    // the row before anything is written.
    showReconciledMark();
    if (!hasRow()) return;
    guarded([&] {
        // The stored value is inverted, not the action's check state. For example, NULL or 0 is
        // stored as true, and 1 as false.
        const bool reconciled =
            !query().isNull(QStringLiteral("Reconciled")) && query().asBool(QStringLiteral("Reconciled"));
        receivables::setReconciled(query().database(), query().asInt(QStringLiteral("PaymentID")), !reconciled);
        // The query is re-run so the mark below is read from the updated row and the "Outstanding"
        // condition hides a newly reconciled payment.
        rerunQuery();
        showReconciledMark();
    });
}

// Opens or contacts the customer of the current row using the shared customer row description.
void TfrmARPayments::mnuCustomerClick() { core::openRowParty(*this, receivables::customerRow()); }

void TfrmARPayments::mnuEMailClick() { core::mailRowParty(*this); }

void TfrmARPayments::mnuTelpClick() { core::callRowParty(*this, receivables::customerRow()); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmARPaymentsFilter::TfrmARPaymentsFilter(QWidget* parent)
    : core::PartyDocumentFilter(receivables::customerParty(), PaymentFilter, parent), cboCustomer(partyCombo_)
{
    // Must equal `FilterName`, under which `openCustomerPayments` looks the dialog up.
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Pembayaran Piutang"));
}

// ---------------------------------------------------------------------------------------
// Find

TfrmARPaymentsFind::TfrmARPaymentsFind(QWidget* parent)
    : core::PartyDocumentFind(
          receivables::customerParty(),
          {FindName, QStringLiteral("Cari Pembayaran"), "editCustomer", 10, "editCheque", 8,
           QStringLiteral("No. Ref:"), QStringLiteral("ChequeNo"), QStringLiteral("Bukti pembayaran"),
           QStringLiteral("Tidak ada bukti pembayaran untuk '")},
          parent),
      editCustomer(partyEdit_),
      cboCustomer(partyCombo_),
      editCheque(numberEdit_)
{}
