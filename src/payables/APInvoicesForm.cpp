/*
 * The payables invoice list, its filter and find dialogs, the small window of one invoice's
 * payments, and the registration that wires them into the window registry, the vendor views and
 * the ledger history. invoiceList() gathers the list's settings: a query joined to the vendor, the
 * outstanding condition, editor, posting dialog, report and export columns. The list constructor
 * then adds the age field, columns, sort entries and the supplier, payments and e-mail actions.
 * Editing an opening invoice (IsBalance set) goes through openInvoice to the opening editor
 * instead of the list's own editor. Payments windows opened from the list are tracked in payments_
 * so that closing the list also closes those still open.
 */
#include "payables/APInvoicesForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/DocumentPosting.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/LookUpsData.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/GLHistoryForm.h"
#include "ledger/JVsPostForm.h"
#include "ledger/VoucherPrintColumns.h"
#include "payables/APInvoiceBalanceForm.h"
#include "payables/APInvoiceForm.h"
#include "payables/APInvoicesPostForm.h"
#include "payables/APInvoicesReport.h"
#include "payables/VendorFindFields.h"
#include "payables/VendorForm.h"
#include "payables/VendorsForm.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

const QString ListName = QStringLiteral("frmAPInvoices");
const QString FilterName = QStringLiteral("frmAPInvoicesFilter");
const QString FindName = QStringLiteral("frmAPInvoicesFind");
// Shared by the live query's default order and the first sort entry, so the list first appears in
// that entry's order.
const QString ByInvoiceDate = QStringLiteral("ORDER BY InvoiceDate DESC, InvoiceNo DESC");

ui::ListSettings invoiceList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Invoice Hutang");
    // The LEFT OUTER JOIN keeps an invoice whose VendorID matches no vendor; its VendorNo,
    // VendorName, Phone and Email then come back null. "I" is the invoice table's alias.
    s.setLiveQuery({QStringLiteral("SELECT I.*, V.VendorNo, V.VendorName, V.Phone, V.Email "),
                    QStringLiteral("FROM APInv I LEFT OUTER JOIN Vendor V ON V.VendorID = I.VendorID")},
                   QStringLiteral("I"), ByInvoiceDate);
    // Any non-zero Owing counts as outstanding, so an invoice with Owing -50 is listed as well as
    // one with 50.
    s.setLiveOutstanding(QStringLiteral("Owing <> 0"));
    s.updateTable = QStringLiteral("APInv");
    s.keyField = QStringLiteral("APInvoiceID");
    s.rowsShown = 11;
    s.leadingColumns = 8;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    // The %1 is filled from the field named in deleteNumberField, the invoice number.
    s.deleteQuestion = QStringLiteral("Hapus invoice '%1'?");
    s.deleteNumberField = QStringLiteral("InvoiceNo");
    s.hasPrint = s.hasPosting = true;
    // Opening invoices bypass this editor; mnuEditClick sends them to the opening editor.
    s.editor = ui::madeWith<TfrmAPInvoice>();
    s.postingDialog = ui::madeWith<TfrmAPInvoicesPost>();
    // After the invoice posting, the list offers the journal posting.
    s.afterPosting = &ledger::offerJournalPosting;
    s.print = core::listReport<TrptAPInvoices, core::ListReportTitle::Outstanding>();
    s.exportFileName = QStringLiteral("Hutang");
    s.exportColumns = {{QStringLiteral("GLYear"), QStringLiteral("Tahun Pembukuan")},
                       {QStringLiteral("GLPeriod"), QStringLiteral("Periode")},
                       {QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal")},
                       {QStringLiteral("Age"), QStringLiteral("Umur")},
                       {QStringLiteral("DueDate"), QStringLiteral("Termin")},
                       {QStringLiteral("VendorNo"), QStringLiteral("No. Supplier")},
                       {QStringLiteral("VendorName"), QStringLiteral("Nama")},
                       {QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice")},
                       {QStringLiteral("Description"), QStringLiteral("Deskripsi")},
                       {QStringLiteral("InvoiceAmount"), QStringLiteral("Total")},
                       {QStringLiteral("Owing"), QStringLiteral("Hutang")},
                       {QStringLiteral("Posted"), QStringLiteral("Posting")}};
    return s;
}

}  // namespace

namespace payables {

// Only vendors are meant here: the shared party-document conditions are built for the vendor
// party.
ui::FilterConditions invoiceFilterConditions(int vendorId, int currencyId, int posted)
{
    return core::partyDocumentConditions(vendorParty(), vendorId, currencyId, posted);
}

QWidget* openInvoice(qint64 apInvoiceId)
{
    // Uses the session's database, not one passed in, so it returns nullptr when no database is
    // open.
    db::Database* db = core::Session::current().database();
    if (!db) return nullptr;
    db::Statement kind(*db, "SELECT IsBalance FROM APInv WHERE APInvoiceID = :id");
    kind.bind(":id", int64_t(apInvoiceId));
    // No row means no such invoice; the ledger history and mnuEditClick both treat nullptr as "not
    // found".
    if (!kind.step()) return nullptr;
    // An opening invoice opens in its own editor, without lines.
    if (!kind.isNull(0) && kind.getBool(0)) return core::openCompanyEditor<TfrmAPInvoiceBalance>(apInvoiceId);
    return core::openCompanyEditor<TfrmAPInvoice>(apInvoiceId);
}

// Registers the list and its dialogs first, then the vendor views, then the history source.
void registerInvoiceWindows()
{
    core::registerListWindows<TfrmAPInvoices, TfrmAPInvoicesFilter, TfrmAPInvoicesFind>(ListName, FilterName, FindName);

    // The vendor views are copied, changed and set back, so their other entries stay as they were.
    VendorViews views = vendorViews();
    views.invoices = vendorFilteredList<TfrmAPInvoices, TfrmAPInvoicesFilter>(ListName, FilterName,
        [](int vendorId) { return invoiceFilterConditions(vendorId, 0, -1); });
    setVendorViews(std::move(views));

    // Ledger history lines of source "AP" and kind "Inv" open through openInvoice; the last text
    // is the message shown when it returns nullptr.
    ledger::addDocumentHistorySource(QStringLiteral("AP"), QStringLiteral("Inv"), QStringLiteral("APInvoices"),
                                     QStringLiteral("AP Invoices"), QStringLiteral("APInvoiceID"), &openInvoice,
                                     QStringLiteral("Invoice tidak ditemukan."));
}

}  // namespace payables

// ---------------------------------------------------------------------------------------
// The list

TfrmAPInvoices::TfrmAPInvoices(db::Database& db, QWidget* parent) : TfrmAPInvoices(db, invoiceList(), parent)
{
    setObjectName(ListName);
    // The list opens only here, after the delegated constructor has added its columns and sorts;
    // the protected constructor leaves opening to whoever calls it.
    openList();
}

TfrmAPInvoices::TfrmAPInvoices(db::Database& db, ui::ListSettings settings, QWidget* parent)
    : ui::ListWindow(db, std::move(settings), parent)
{
    // The Age field is added to the query before the "Age" column and export column refer to it;
    // it is derived from InvoiceDate.
    ledger::addAgeField(query(), QStringLiteral("InvoiceDate"));
    const QString date = QStringLiteral("dd mmm yy");
    addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72, date);
    addColumn(QStringLiteral("Age"), QStringLiteral("Umur"), 40);
    addColumn(QStringLiteral("VendorNo"), QStringLiteral("No. Supplier"), 78);
    addColumn(QStringLiteral("VendorName"), QStringLiteral("Nama"), 150);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 75);
    addColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Total"), 95, ui::MoneyFormat);
    addColumn(QStringLiteral("Owing"), QStringLiteral("Hutang"), 95, ui::MoneyFormat);
    addColumn(QStringLiteral("DueDate"), QStringLiteral("Termin"), 72, date);
    // The period column sits between the due date and the posted flag.
    ledger::addPeriodColumn(*this, 55);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Post"), 40, ui::YesNo, Qt::AlignCenter);
    addColumn(QStringLiteral("Description"), QStringLiteral("Deskripsi"), 200);

    mnuSortInvoiceDate =
        addSortEntry(QStringLiteral("mnuSortInvoiceDate"), QStringLiteral("Tanggal &Invoice"), ByInvoiceDate, true);
    mnuSortDueDate = addSortEntry(QStringLiteral("mnuSortDueDate"), QStringLiteral("&Jatuh Tempo"),
                                  QStringLiteral("ORDER BY DueDate"));
    mnuSortInvoiceNo = addSortEntry(QStringLiteral("mnuSortInvoiceNo"), QStringLiteral("&No. Invoice"),
                                    QStringLiteral("ORDER BY InvoiceNo"));

    mnuSupplier = ui::namedAction(this, "mnuSupplier", QStringLiteral("&Supplier"));
    mnuPayments = ui::namedAction(this, "mnuPayments", QStringLiteral("Pem&bayaran"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuData->addAction(mnuSupplier);
    mnuData->addAction(mnuPayments);
    auto* popupSupplier = ui::namedAction(this, "mnuPopupSupplier", QStringLiteral("Supplier"));
    auto* popupPayments = ui::namedAction(this, "mnuPopupPayments", QStringLiteral("Pembayaran"));
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(popupSupplier);
    popupGrid->addAction(popupPayments);
    // The menu bar entry and its popup twin share one slot.
    for (QAction* a : {mnuSupplier, popupSupplier})
        connect(a, &QAction::triggered, this, &TfrmAPInvoices::mnuSupplierClick);
    for (QAction* a : {mnuPayments, popupPayments})
        connect(a, &QAction::triggered, this, &TfrmAPInvoices::mnuPaymentsClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmAPInvoices::mnuEMailClick);
    // Checked each time the popup opens: e-mail is enabled only for a current row whose vendor
    // Email is not empty, and a null Email from the outer join counts as empty.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] {
        const bool row = hasRow();
        mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
    });
}

void TfrmAPInvoices::mnuEditClick()
{
    // A null IsBalance counts as an ordinary invoice, just as in openInvoice.
    const bool opening =
        hasRow() && !query().isNull(QStringLiteral("IsBalance")) && query().asBool(QStringLiteral("IsBalance"));
    if (!opening) {
        ui::ListWindow::mnuEditClick();
        return;
    }
    guarded([&] {
        // nullptr here means the row is no longer in APInv (or no database is open); the list is
        // then requeried so the vanished row disappears before the error is thrown.
        if (payables::openInvoice(query().asInt(QStringLiteral("APInvoiceID")))) return;
        rerunQuery();
        throw std::runtime_error("Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
    });
}

void TfrmAPInvoices::mnuSupplierClick() { core::openRowParty(*this, payables::vendorRow()); }

void TfrmAPInvoices::mnuEMailClick() { core::mailRowParty(*this); }

void TfrmAPInvoices::mnuPaymentsClick()
{
    // Without a current row there is no invoice to show payments for.
    if (!hasRow()) return;
    guarded([&] {
        const QString invoiceNo = query().asString(QStringLiteral("InvoiceNo"));
        auto* w =
            new TfrmAPInvoiceCheques(query().database(), query().asInt(QStringLiteral("APInvoiceID")), invoiceNo, this);
        // An invoice without payments gets only the message: the window is deleted at once and
        // never tracked.
        if (w->query().recordCount() == 0) {
            delete w;
            ui::showInformation(QStringLiteral("Belum ada pembayaran untuk invoice '") + invoiceNo +
                                    QStringLiteral("'") + QStringLiteral("."),
                                this);
            return;
        }
        // Just below the current row, past the first three columns, kept on the screen.
        QTableView* g = grid();
        // For example, with the column widths set up above (72, 40 and 78) left is 9 + 190 = 199
        // pixels into the viewport, unless the user has resized those columns.
        int left = 9;
        for (int c = 0; c < 3; ++c) left += g->columnWidth(c);
        const QRect row = g->visualRect(g->model()->index(query().currentRow(), 0));
        QPoint at = g->viewport()->mapToGlobal(QPoint(left, row.bottom() + 1));
        // Only the right and bottom edges are clamped: with an available right edge of 1919, a
        // window 360 wide and x 1700, x becomes 1559.
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            at.setX(std::min(at.x(), room.right() - w->width()));
            at.setY(std::min(at.y(), room.bottom() - w->height()));
        }
        w->move(at);
        w->show();
        // Tracked through a QPointer; since the window deletes itself when closed, its entry turns
        // null rather than dangling.
        payments_.emplace_back(w);
    });
}

// Skips entries whose window has already closed and been deleted.
std::vector<TfrmAPInvoiceCheques*> TfrmAPInvoices::paymentWindows() const
{
    std::vector<TfrmAPInvoiceCheques*> out;
    for (const auto& w : payments_)
        if (w) out.push_back(w);
    return out;
}

void TfrmAPInvoices::deleteRow()
{
    // The current row's invoice number is passed along with its key.
    core::softDeleteUnpostedInvoice(query().database(), "APInv", "APInvoiceID", currentKey(),
                                    query().asString(QStringLiteral("InvoiceNo")));
}

void TfrmAPInvoices::closeEvent(QCloseEvent* event)
{
    // Closes each payments window still alive before the list itself closes; the entries are then
    // dropped.
    for (const auto& w : payments_)
        if (w) w->close();
    payments_.clear();
    ui::ListWindow::closeEvent(event);
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmAPInvoicesFilter::TfrmAPInvoicesFilter(QWidget* parent)
    : core::PartyDocumentFilter(payables::vendorParty(), parent), cboVendor(partyCombo_)
{
    // The object name matches the name the dialog is registered under.
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Hutang"));
}

// ---------------------------------------------------------------------------------------
// Find

TfrmAPInvoicesFind::TfrmAPInvoicesFind(QWidget* parent)
    : payables::VendorDocumentFind({FindName, QStringLiteral("Find Invoice"), "editVendorNo", 0, "editInvoiceNo", 10,
                                    QStringLiteral("No. Invoice:"), QStringLiteral("InvoiceNo"),
                                    QStringLiteral("Invoice"), QStringLiteral("Tidak ada invoices untuk '")},
                                   parent),
      editVendorNo(partyEdit_),
      cboVendor(partyCombo_),
      editInvoiceNo(numberEdit_)
{

}


// ---------------------------------------------------------------------------------------
// Payments of one invoice

TfrmAPInvoiceCheques::TfrmAPInvoiceCheques(db::Database& db, qint64 apInvoiceId, const QString& invoiceNo,
                                           QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint),
      query_(db,
             {QStringLiteral("SELECT IC.PaymentAmount,"), QStringLiteral("C.ChequeNo, C.ChequeDate, C.ChequeAmount"),
              QStringLiteral("FROM APInvChq IC"), QStringLiteral("INNER JOIN APCheq C ON C.ChequeID = IC.ChequeID"),
              QStringLiteral("WHERE APInvoiceID =:APInvoiceID")})
{
    setObjectName(QStringLiteral("frmAPInvoiceCheques"));
    // Closing by "&Cancel" or by the list frees the window, which nulls the list's QPointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Cek untuk invoice ") + invoiceNo);
    // The invoice's key is bound before the query opens, so only its payments are read.
    query_.setParam(QStringLiteral("APInvoiceID"), apInvoiceId);
    // The display formats are declared before open() so the grid shows them from the first row.
    query_.declareField(QStringLiteral("ChequeDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    query_.declareField(QStringLiteral("PaymentAmount")).setDisplayFormat(ui::MoneyFormat);
    query_.declareField(QStringLiteral("ChequeAmount")).setDisplayFormat(ui::MoneyFormat);
    query_.open();

    DBGrid1 = ui::named(new QTableView(this), "DBGrid1");
    auto* model = new ui::DatasetModel(query_, this);
    model->addColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Cheque"), 80);
    model->addColumn(QStringLiteral("ChequeDate"), QStringLiteral("Tanggal"), 65);
    model->addColumn(QStringLiteral("PaymentAmount"), QStringLiteral("Total Bayar"), 95);
    model->addColumn(QStringLiteral("ChequeAmount"), QStringLiteral("Total Cek"), 95);
    model->attachView(DBGrid1);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* btnCancel = ui::named(new QPushButton(QStringLiteral("&Cancel"), this), "btnCancel");
    connect(btnCancel, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // Three rows.
    const int rowsHeight =
        DBGrid1->horizontalHeader()->sizeHint().height() + 3 * DBGrid1->verticalHeader()->defaultSectionSize() + 4;
    DBGrid1->setFixedHeight(rowsHeight);
    // The 50 extra pixels make room for the button row beneath the grid.
    resize(360, rowsHeight + 50);
}
