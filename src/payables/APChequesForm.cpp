/*
 * Builds the payments list window ("Pembayaran Hutang") with its filter and find dialogs, and
 * registers them with the program. `paymentList` sets the list up: a live query joining each
 * payment to its vendor, TfrmAPCheque as the editor, TfrmAPChequesPost as the posting dialog with
 * journal posting offered afterwards, and the outstanding report. `registerPaymentWindows`
 * registers the three windows under the names below. It also adds a vendor-filtered view and the
 * openers that other modules and the ledger history use. The list constructor adds the columns,
 * the sort entries and the menu entries for cheque printing, reconciliation, the vendor and
 * e-mail.
 */
#include "payables/APChequesForm.h"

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
#include "payables/APChequeForm.h"
#include "payables/APChequesPostForm.h"
#include "payables/APChequesReport.h"
#include "payables/PaymentRules.h"
#include "payables/VendorFindFields.h"
#include "payables/VendorForm.h"
#include "payables/VendorsForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

const QString ListName = QStringLiteral("frmAPCheques");
const QString FilterName = QStringLiteral("frmAPChequesFilter");
const QString FindName = QStringLiteral("frmAPChequesFind");
const QString PrintName = QStringLiteral("frmAPChequesPrint");
// Used both as the list's starting order and as the first sort entry: newest date first, and
// within one date the highest number first.
const QString ByDate = QStringLiteral("ORDER BY ChequeDate DESC, ChequeNo DESC");
// A payment is printed once it has its cheque number; the currency is the vendor's.
const core::PartyDocumentFilterSetup PaymentFilter{.alias = QStringLiteral("C"),
                                                   .currencyColumn = QStringLiteral("V.CurrencyID"),
                                                   .printedColumn = QStringLiteral("ChequeNo"),
                                                   .currencyFirst = true,
                                                   .height = 220};

ui::ListSettings paymentList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Pembayaran");
    s.setLiveQuery({QStringLiteral("SELECT C.*, V.VendorNo, V.VendorName, V.Phone, V.Email "),
                    QStringLiteral("FROM APCheq C LEFT OUTER JOIN Vendor V ON V.VendorID = C.VendorID")},
                   QStringLiteral("C"), ByDate);
    // The list's outstanding rows are the payments not marked reconciled.
    s.setLiveOutstanding(QStringLiteral("Reconciled <> 1"));
    s.updateTable = QStringLiteral("APCheq");
    s.keyField = QStringLiteral("ChequeID");
    // Eight, the number of columns the constructor adds, the period column included.
    s.leadingColumns = 8;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = s.hasPosting = true;
    s.editor = ui::madeWith<TfrmAPCheque>();
    s.postingDialog = ui::madeWith<TfrmAPChequesPost>();
    // After a posting run, the list goes on to offer posting the resulting journal.
    s.afterPosting = &ledger::offerJournalPosting;
    s.print = core::listReport<TrptAPCheques, core::ListReportTitle::Outstanding>();
    return s;
}

}  // namespace

namespace payables {

// The core call takes `posted` before the filter setup and `printed` last, not in this function's
// order. The vendor view passes currency 0 and -1 for both printed and posted.
ui::FilterConditions paymentFilterConditions(int vendorId, int currencyId, int printed, int posted)
{
    return core::partyDocumentConditions(vendorParty(), vendorId, currencyId, posted, PaymentFilter, printed);
}

// Returns null when the payment does not open; every caller here shows "not found" in that case.
QWidget* openPayment(qint64 chequeId) { return core::openCompanyEditor<TfrmAPCheque>(chequeId); }

void registerPaymentWindows()
{
    core::registerListWindows<TfrmAPCheques, TfrmAPChequesFilter, TfrmAPChequesFind>(ListName, FilterName, FindName);

    // The current views are copied and only `cheques` is set before they are written back, so the
    // views other modules installed are kept.
    VendorViews views = vendorViews();
    views.cheques = vendorFilteredList<TfrmAPCheques, TfrmAPChequesFilter>(
        ListName, FilterName, [](int vendorId) { return paymentFilterConditions(vendorId, 0, -1, -1); });
    setVendorViews(std::move(views));

    // Opens a payment from other modules by its ChequeID, warning instead when it is not found.
    core::moduleLinks().openAPCheque = [](qint64 chequeId) {
        if (!openPayment(chequeId)) ui::showWarning(QStringLiteral("Bukti pembayaran tidak ditemukan."));
    };
    // The ledger's history opens AP "Chq" documents through the same opener and uses the same
    // not-found message.
    ledger::addDocumentHistorySource(QStringLiteral("AP"), QStringLiteral("Chq"), QStringLiteral("APCheques"),
                                     QStringLiteral("AP Cheques"), QStringLiteral("ChequeID"), &openPayment,
                                     QStringLiteral("Bukti pembayaran tidak ditemukan."));
}

}  // namespace payables

// ---------------------------------------------------------------------------------------
// The list

TfrmAPCheques::TfrmAPCheques(db::Database& db, QWidget* parent) : ui::ListWindow(db, paymentList(), parent)
{
    // Must equal the name the list was registered under.
    setObjectName(ListName);
    setWindowTitle(QStringLiteral("Pembayaran Hutang"));

    addColumn(QStringLiteral("ChequeDate"), QStringLiteral("Tanggal"), 72, QStringLiteral("dd mmm yy"));
    addColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Referensi"), 90);
    addColumn(QStringLiteral("ChequeAmount"), QStringLiteral("Jumlah"), 95, ui::MoneyFormat);
    addColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 78);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 170);
    ledger::addPeriodColumn(*this, 55);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 82, ui::YesNo, Qt::AlignCenter);
    addColumn(QStringLiteral("Reconciled"), QStringLiteral("Penyesuaian"), 82, ui::YesNo, Qt::AlignCenter);

    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("&Tanggal"), ByDate, true);
    mnuSortChequeno =
        addSortEntry(QStringLiteral("mnuSortChequeno"), QStringLiteral("No. Cek"), QStringLiteral("ORDER BY ChequeNo"));

    mnuPrintCheques = ui::namedAction(this, "mnuPrintCheques", QStringLiteral("Cetak &Cek..."));
    const QList<QAction*> functions = mnuFunction->actions();
    // The new entry goes just after "Print". If "Print" is missing, `indexOf` gives -1 and so 0
    // here, and a null target appends the entry at the end. The same happens when "Print" is last.
    // Example: [New, Print, Export] gives 2, so the entry lands before Export.
    const qsizetype afterPrint = functions.indexOf(mnuPrint) + 1;
    mnuFunction->insertAction(afterPrint > 0 && afterPrint < functions.size() ? functions.at(afterPrint) : nullptr,
                              mnuPrintCheques);
    connect(mnuPrintCheques, &QAction::triggered, this, &TfrmAPCheques::mnuPrintChequesClick);
    // The cheque printing dialog may not be part of this program yet: then the entry says so.
    if (!ui::WindowRegistry::instance().hasFactory(PrintName)) {
        mnuPrintCheques->setEnabled(false);
        mnuPrintCheques->setToolTip(QStringLiteral("Pencetakan cek belum tersedia."));
        mnuPrintCheques->setStatusTip(mnuPrintCheques->toolTip());
    }

    mnuReconciled = ui::namedAction(this, "mnuReconciled", QStringLiteral("P&enyesuaian"));
    mnuReconciled->setCheckable(true);
    mnuVendor = ui::namedAction(this, "mnuVendor", QStringLiteral("&Supplier"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuData->addAction(mnuReconciled);
    mnuData->addAction(mnuVendor);
    popupReconciled_ = ui::namedAction(this, "mnuPopupReconciled", QStringLiteral("Penyesuaian"));
    popupReconciled_->setCheckable(true);
    auto* popupVendor = ui::namedAction(this, "mnuPopupVendor", QStringLiteral("Supplier"));
    popupGrid->addAction(popupReconciled_);
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(popupVendor);
    for (QAction* a : {mnuReconciled, popupReconciled_})
        connect(a, &QAction::triggered, this, &TfrmAPCheques::mnuReconciledClick);
    for (QAction* a : {mnuVendor, popupVendor}) connect(a, &QAction::triggered, this, &TfrmAPCheques::mnuVendorClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmAPCheques::mnuEMailClick);
    // Refreshed each time the popup opens: e-mail needs a row with an address, and the check mark
    // follows the current row.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] {
        const bool row = hasRow();
        mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
        showReconciledMark();
    });
    connect(mnuData, &QMenu::aboutToShow, this, [this] { showReconciledMark(); });

    openList();
}

// Checked only with a current row whose Reconciled is set and true; a NULL counts as not
// reconciled. The Data menu entry and the popup entry are kept alike.
void TfrmAPCheques::showReconciledMark()
{
    const bool row = hasRow();
    const bool reconciled =
        row && !query().isNull(QStringLiteral("Reconciled")) && query().asBool(QStringLiteral("Reconciled"));
    for (QAction* a : {mnuReconciled, popupReconciled_}) a->setChecked(reconciled);
}

void TfrmAPCheques::mnuReconciledClick()
{
    // A checkable action has already flipped its own mark on the click. The mark is reset from the
    // row first, so it shows the stored value and not the click.
    showReconciledMark();
    if (!hasRow()) return;
    guarded([&] {
        const bool reconciled =
            !query().isNull(QStringLiteral("Reconciled")) && query().asBool(QStringLiteral("Reconciled"));
        // Stores the opposite of the row's current state, then reruns the query so the row and its
        // mark show the new value.
        payables::setReconciled(query().database(), query().asInt(QStringLiteral("ChequeID")), !reconciled);
        rerunQuery();
        showReconciledMark();
    });
}

void TfrmAPCheques::mnuPrintChequesClick()
{
    guarded([&] {
        // Nothing happens without a printer.
        if (!TfrmBS1::PrinterDefined()) return;
        // The registered window is used only when it is a dialog; anything else counts as
        // unavailable.
        auto* dialog = qobject_cast<QDialog*>(ui::WindowRegistry::instance().findOrCreate(PrintName));
        if (!dialog) {
            ui::showInformation(QStringLiteral("Pencetakan cek belum tersedia."), this);
            return;
        }
        // The list is rerun only when the run is accepted, so the changes it made show.
        if (dialog->exec() == QDialog::Accepted) rerunQuery();
    });
}

// Deletes the payment whose key is on the current row.
void TfrmAPCheques::deleteRow() { payables::deletePayment(query().database(), currentKey().toLongLong()); }

void TfrmAPCheques::mnuVendorClick() { core::openRowParty(*this, payables::vendorRow()); }

void TfrmAPCheques::mnuEMailClick() { core::mailRowParty(*this); }

// ---------------------------------------------------------------------------------------
// Filter

TfrmAPChequesFilter::TfrmAPChequesFilter(QWidget* parent)
    : core::PartyDocumentFilter(payables::vendorParty(), PaymentFilter, parent), cboVendor(partyCombo_)
{
    // Must equal the name the filter was registered under.
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Pembayaran Hutang"));
}

// ---------------------------------------------------------------------------------------
// Find

TfrmAPChequesFind::TfrmAPChequesFind(QWidget* parent)
    : payables::VendorDocumentFind(
          {FindName, QStringLiteral("Cari Bukti Pembayaran"), "editVendor", 10, "editCheque", 8,
           QStringLiteral("No. Ref:"), QStringLiteral("ChequeNo"), QStringLiteral("Bukti pembayaran"),
           QStringLiteral("Tidak ada bukti pembayaran untuk '")},
          parent),
      editVendor(partyEdit_),
      cboVendor(partyCombo_),
      editCheque(numberEdit_)
{

}

