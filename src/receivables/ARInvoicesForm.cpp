/*
 * Builds the receivables invoice list with its filter and find dialogs, and registers those
 * windows and the posting window. invoiceList gives the generic list window its live query
 * (invoices with the customer and ship-to names), the outstanding condition, the export columns
 * and the print, delete and posting hooks. TfrmARInvoices adds its columns, sort orders and menu
 * entries for copying, the customer, payments, single posting, mail, phone and printing.
 * openingRow_ carries the kind of the current row from mnuEditClick to createEditor, so an
 * opening-balance invoice gets its own editor. Printing an invoice for the first time can post it
 * at once, depending on the company's AutoCreateAR flag.
 */
#include "receivables/ARInvoicesForm.h"

#include <QAction>
#include <QMenu>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/DocumentPosting.h"
#include "core/ListPrint.h"
#include "core/ListRegistration.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/GLHistoryForm.h"
#include "ledger/JVsPostForm.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/db/DbError.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PostingDialog.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "receivables/ARInvoiceBalanceForm.h"
#include "receivables/ARInvoiceForm.h"
#include "receivables/ARInvoicePaymentsForm.h"
#include "receivables/ARInvoiceSetupForm.h"
#include "receivables/ARInvoicesPostForm.h"
#include "receivables/ARInvoicesPrintForm.h"
#include "receivables/ARListReports.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerParty.h"
#include "receivables/InvoiceDeletion.h"
#include "receivables/ReceivablesInvoicePosting.h"

namespace {

const QString ListName = QStringLiteral("frmARInvoices");
const QString FilterName = QStringLiteral("frmARInvoicesFilter");
const QString FindName = QStringLiteral("frmARInvoicesFind");
const QString PostName = QStringLiteral("frmARInvoicesPost");
// The default order: newest invoice date first, and within one date the highest invoice number
// first.
const QString ByDate = QStringLiteral("ORDER BY InvoiceDate DESC, InvoiceNo DESC");

ui::ListSettings invoiceList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Invoice Piutang");
    // The left joins keep an invoice in the list even when its customer or ship-to row is missing;
    // those columns then come back null.
    s.setLiveQuery({QStringLiteral("SELECT I.*, C.CustomerNo, C.CustomerName, C.Phone, C.Email, S.ShipToName "),
                    QStringLiteral("FROM ARInv I LEFT OUTER JOIN Customer C ON C.CustomerID = I.CustomerID  LEFT "
                                   "JOIN ShipTo S ON S.ShipToID = I.ShipToID")},
                   QStringLiteral("I"), ByDate);
    // The outstanding view keeps only invoices whose Owing is not zero, negative balances
    // included.
    s.setLiveOutstanding(QStringLiteral("Owing <> 0"));
    s.updateTable = QStringLiteral("ARInv");
    s.keyField = QStringLiteral("ARInvoiceID");
    s.rowsShown = 11;
    s.leadingColumns = 8;
    s.clientWidthFixed = 12;
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    // Closing the list offers the posting of the printed invoices, as the other documents' lists do.
    s.hasPrint = s.hasPosting = true;
    s.deleteQuestion = QStringLiteral("Hapus invoice '%1'?");
    s.deleteNumberField = QStringLiteral("InvoiceNo");
    s.postingDialog = ui::madeWith<TfrmARInvoicesPost>();
    s.afterPosting = &ledger::offerJournalPosting;
    s.print = core::listReport<TrptARInvoices, core::ListReportTitle::Outstanding>();
    s.exportFileName = QStringLiteral("Faktur Piutang");
    s.exportColumns = {{QStringLiteral("GLYear"), QStringLiteral("Tahun")},
                       {QStringLiteral("GLPeriod"), QStringLiteral("Periode")},
                       {QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal")},
                       {QStringLiteral("Age"), QStringLiteral("Umur")},
                       {QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen")},
                       {QStringLiteral("CustomerName"), QStringLiteral("Nama")},
                       {QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice")},
                       {QStringLiteral("Description"), QStringLiteral("Deskripsi")},
                       {QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah")},
                       {QStringLiteral("Owing"), QStringLiteral("Piutang")}};
    return s;
}

}  // namespace

namespace receivables {

ui::FilterConditions invoiceFilterConditions(int customerId, int currencyId, int posted)
{
    // The customer filter conditions are built by the shared party-document builder, with the
    // customer party and the three values passed on unchanged.
    return core::partyDocumentConditions(customerParty(), customerId, currencyId, posted);
}

void registerInvoiceWindows()
{
    core::registerListWindows<TfrmARInvoices, TfrmARInvoicesFilter, TfrmARInvoicesFind>(ListName, FilterName, FindName);
    auto& registry = ui::WindowRegistry::instance();
    // The posting window is registered separately from the list, filter and find trio, through the
    // company window factory.
    registry.registerFactory(PostName, core::companyWindow<TfrmARInvoicesPost>());

    // Journal history entries with source AR and type Inv open their document through openInvoice,
    // which also gets the not-found message for an id it cannot open.
    ledger::addDocumentHistorySource(QStringLiteral("AR"), QStringLiteral("Inv"), QStringLiteral("ARInvoices"),
                                     QStringLiteral("AR Invoices"), QStringLiteral("ARInvoiceID"), &openInvoice,
                                     QStringLiteral("Invoice tidak ditemukan."));
    // A link from another module opens the invoice only after the AR Invoices security check
    // passes; when the check refuses, this returns without a message of its own.
    core::moduleLinks().openARInvoice = [](qint64 id) {
        if (!core::SecurityCheck(core::Session::current(), QStringLiteral("ARInvoices"), QStringLiteral("AR Invoices")))
            return;
        openInvoice(id);
    };
}

}  // namespace receivables

// ---------------------------------------------------------------------------------------
// The list

TfrmARInvoices::TfrmARInvoices(db::Database& db, QWidget* parent) : ui::ListWindow(db, invoiceList(), parent)
{
    setObjectName(ListName);
    // Adds the computed Age field from InvoiceDate to the query, so that the Age column below and
    // the export column of the same name have a value.
    ledger::addAgeField(query(), QStringLiteral("InvoiceDate"));
    addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72, QStringLiteral("dd mmm yy"));
    addColumn(QStringLiteral("Age"), QStringLiteral("Umur"), 40);
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 86);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 150);
    addColumn(QStringLiteral("ShipToName"), QStringLiteral("Pengiriman"), 120);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 75);
    addColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah"), 95, ui::MoneyFormat);
    addColumn(QStringLiteral("Owing"), QStringLiteral("Piutang"), 95, ui::MoneyFormat);
    ledger::addPeriodColumn(*this, 55);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45, ui::YesNo, Qt::AlignCenter);

    mnuSortDate = addSortEntry(QStringLiteral("mnuSortDate"), QStringLiteral("Tanggal"), ByDate, true);
    mnuSortInvoiceNo = addSortEntry(QStringLiteral("mnuSortInvoiceNo"), QStringLiteral("No. Invoice"),
                                    QStringLiteral("ORDER BY InvoiceNo"));
    mnuOutstanding->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The posting of every printed invoice and then the journal posting; the entry of the Data
    // menu and the popup posts the chosen invoice alone. Both post whole (voucher, stock, balance).
    mnuPost->setText(QStringLiteral("&Posting Semua Faktur Tercetak..."));

    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("&Copy"));
    mnuCustomer = ui::namedAction(this, "mnuCustomer", QStringLiteral("&Konsumen"));
    mnuPayments = ui::namedAction(this, "mnuPayments", QStringLiteral("&Pembayaran"));
    mnuPopupPost = ui::namedAction(this, "mnuPopupPost", QStringLiteral("Posting Faktur Terpilih"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    mnuPhone = ui::namedAction(this, "mnuPhone", QStringLiteral("Telpon"));
    mnuPrintInvoice = ui::namedAction(this, "mnuPrintInvoice", QStringLiteral("Cetak Faktur/Invoice Terpilih"));
    mnuPopupPrint = ui::namedAction(this, "mnuPopupPrint", QStringLiteral("Cetak..."));
    mnuPrintAll = ui::namedAction(this, "mnuPrintAll", QStringLiteral("Cetak Semua yang belum dicetak"));
    mnuPrinterSetup = ui::namedAction(this, "mnuPrinterSetup", QStringLiteral("&Printer Setup..."));
    for (QAction* a : {mnuPrintInvoice, mnuPrintAll, mnuPrinterSetup}) mnuFunction->insertAction(mnuExport, a);
    mnuData->insertAction(mnuRefresh, mnuCopy);
    mnuData->insertAction(mnuPost, mnuPopupPost);
    mnuData->addAction(mnuCustomer);
    mnuData->addAction(mnuPayments);
    popupGrid->addAction(mnuCopy);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuPopupPrint);
    popupGrid->addAction(mnuPhone);
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(mnuPopupPost);
    popupGrid->addAction(mnuCustomer);
    popupGrid->addAction(mnuPayments);
    connect(mnuCopy, &QAction::triggered, this, &TfrmARInvoices::mnuCopyClick);
    connect(mnuCustomer, &QAction::triggered, this, &TfrmARInvoices::mnuCustomerClick);
    connect(mnuPayments, &QAction::triggered, this, &TfrmARInvoices::mnuPaymentsClick);
    connect(mnuPopupPost, &QAction::triggered, this, &TfrmARInvoices::mnuPopupPostClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmARInvoices::mnuEMailClick);
    connect(mnuPhone, &QAction::triggered, this, &TfrmARInvoices::mnuPhoneClick);
    connect(mnuPrintInvoice, &QAction::triggered, this, &TfrmARInvoices::mnuPrintInvoiceClick);
    connect(mnuPopupPrint, &QAction::triggered, this, &TfrmARInvoices::mnuPrintInvoiceClick);
    connect(mnuPrintAll, &QAction::triggered, this, &TfrmARInvoices::mnuPrintAllClick);
    connect(mnuPrinterSetup, &QAction::triggered, this, &TfrmARInvoices::mnuPrinterSetupClick);
    connect(popupGrid, &QMenu::aboutToShow, this, &TfrmARInvoices::enableRowEntries);
    connect(mnuData, &QMenu::aboutToShow, this, &TfrmARInvoices::enableRowEntries);
    openList();
}

void TfrmARInvoices::enableRowEntries()
{
    const bool row = hasRow();
    // Posting the chosen invoice is enabled only on an unposted row; mail and phone are enabled
    // only when the customer has an email address or a phone number.
    mnuPopupPost->setEnabled(row && !query().asBool(QStringLiteral("Posted")));
    mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
    mnuPhone->setEnabled(row && !query().asString(QStringLiteral("Phone")).isEmpty());
}

void TfrmARInvoices::mnuEditClick()
{
    // An opening invoice has no lines: it opens in its own editor.
    openingRow_ = hasRow() && query().asBool(QStringLiteral("IsBalance"));
    // The flag is set only for the length of the base call, so createEditor sees it only while
    // this edit runs; every other call gets the normal invoice editor.
    ui::ListWindow::mnuEditClick();
    openingRow_ = false;
}

std::unique_ptr<ui::RecordEditor> TfrmARInvoices::createEditor()
{
    // Both editors get the list's own database.
    if (openingRow_) return std::make_unique<TfrmARInvoiceBalance>(query().database());
    return std::make_unique<TfrmARInvoice>(query().database());
}

// A posted invoice, or one carrying a posted return, is not deleted; one made from a
// shipment gives the shipment back (receivables::deleteInvoice).
void TfrmARInvoices::deleteRow()
{
    // Deletes by the row's key; the invoice number goes along with it.
    receivables::deleteInvoice(query().database(), currentKey().toLongLong(),
                               query().asString(QStringLiteral("InvoiceNo")));
}

void TfrmARInvoices::mnuPopupPostClick()
{
    // Does nothing on an empty list or on an invoice that is already posted.
    if (!hasRow() || query().asBool(QStringLiteral("Posted"))) return;
    guarded([&] {
        ui::WaitCursor wait;
        const receivables::ReceivablesInvoicePosting::Result r =
            receivables::ReceivablesInvoicePosting(query().database()).postOne(currentKey().toLongLong());
        // The list is read again before any message, so the Posted column is already current while
        // the user reads it.
        rerunQuery();
        // The wait cursor is released before a message box can appear.
        wait.release();
        // Nothing posted and nothing refused means the invoice was skipped, which skipMessage
        // reports. Otherwise r.message() reports the refusals, and only when it is empty and at
        // least one invoice was posted is a done confirmation shown.
        const QString message = r.posted == 0 && r.refused.empty()
                                    ? receivables::ReceivablesInvoicePosting::skipMessage()
                                    : r.message();
        if (!message.isEmpty()) ui::showInformation(message, this);
        else if (r.posted > 0) ui::confirmDone(this, ui::postingDone(r.posted));
    });
}

void TfrmARInvoices::mnuCopyClick()
{
    if (!hasRow()) return;
    guarded([&] {
        // A null IsBalance counts as an ordinary invoice that has lines to copy.
        if (!query().isNull(QStringLiteral("IsBalance")) && query().asBool(QStringLiteral("IsBalance")))
            throw std::runtime_error((QStringLiteral("Faktur saldo awal '") +
                                      query().asString(QStringLiteral("InvoiceNo")) +
                                      QStringLiteral("' tidak mempunyai rincian untuk dicopy."))
                                         .toStdString());
        ui::WaitCursor wait;
        auto editor = std::make_unique<TfrmARInvoice>(query().database());
        // Shown only when openCopy found the source invoice; otherwise the unique_ptr frees the
        // editor as the lambda returns.
        if (editor->openCopy(currentKey().toLongLong())) editor.release()->show();
    });
}

void TfrmARInvoices::mnuCustomerClick() { core::openRowParty(*this, receivables::customerRow()); }

void TfrmARInvoices::mnuPaymentsClick()
{
    if (!hasRow()) return;
    // The view belongs to the list and closes with it.
    guarded([&] {
        // The list is passed as the parent; when there are no payments, openInvoicePayments tells
        // the user itself and nothing is opened.
        receivables::openInvoicePayments(query().database(), query().asInt(QStringLiteral("ARInvoiceID")), this);
    });
}

void TfrmARInvoices::mnuEMailClick() { core::mailRowParty(*this); }

void TfrmARInvoices::mnuPhoneClick() { core::callRowParty(*this, receivables::customerRow()); }

void TfrmARInvoices::mnuPrintInvoiceClick()
{
    if (!hasRow()) return;
    guarded([&] {
        db::Database& db = query().database();
        const qint64 id = currentKey().toLongLong();
        // Read before printing, because the rerunQuery that follows refreshes the row and the
        // print can mark it as printed.
        const bool printedBefore = query().asBool(QStringLiteral("Printed"));
        // When printInvoices returns false the list is not read again and nothing is posted.
        if (!TfrmARInvoicesPrint::printInvoices(db, id, this)) return;
        rerunQuery();
        // A first print confirmed posts the invoice where the company posts on the first print.
        if (printedBefore || !core::Session::current().company().flag(QStringLiteral("AutoCreateAR"))) return;
        // An invoice another user changed meanwhile was left unmarked (and said so): it is not
        // posted either.
        TfrmARInvoicesPost posting(db);
        // Posts only this invoice; the list is read again only when something was actually posted.
        const receivables::ReceivablesInvoicePosting::Result r = posting.PostingARInvoice(id);
        if (r.posted > 0) rerunQuery();
        if (!r.message().isEmpty()) ui::showInformation(r.message(), this);
    });
}

void TfrmARInvoices::mnuPrintAllClick()
{
    guarded([&] {
        // std::nullopt asks for every invoice not yet printed rather than one id; the list is
        // refreshed only after a print that returned true.
        if (TfrmARInvoicesPrint::printInvoices(query().database(), std::nullopt, this)) rerunQuery();
    });
}

void TfrmARInvoices::mnuPrinterSetupClick()
{
    guarded([&] {
        // Shown modally; its result is not checked, because the dialog writes its own settings on
        // OK.
        TfrmARInvoiceSetup setup(query().database(), this);
        setup.exec();
    });
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmARInvoicesFilter::TfrmARInvoicesFilter(QWidget* parent)
    : core::PartyDocumentFilter(receivables::customerParty(), parent), cboCustomer(partyCombo_)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Invoice Piutang"));
    // The filter takes the customer party and the Filter Invoice Piutang title, and is named
    // FilterName to match the registration above.
    showPartyOnly();
}

// ---------------------------------------------------------------------------------------
// Find

TfrmARInvoicesFind::TfrmARInvoicesFind(QWidget* parent)
    : core::PartyDocumentFind(receivables::customerParty(),
                              {FindName, QStringLiteral("Cari Invoice"), "editCustomerNo", 0, "editInvoiceNo", 10,
                               QStringLiteral("No. Invoice:"), QStringLiteral("InvoiceNo"), QStringLiteral("Invoice"),
                               QStringLiteral("Tidak ada invoice untuk '")},
                              parent),
      editCustomerNo(partyEdit_),
      cboCustomer(partyCombo_),
      editInvoiceNo(numberEdit_)
{}
