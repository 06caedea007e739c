/*
 * Implements the list of opening invoices still owed: ARInv joined to its customers and limited to
 * opening invoices that are not deleted and have a nonzero Owing. The columns show date, age,
 * customer, number, amount, owing, printed flag, period and posted flag. Rows open in the opening
 * invoice editor and print through the invoice list report. Posting goes through the opening
 * posting dialog and is followed by an offer to post journals. Deletion is an outright, guarded
 * delete that reports which rule kept the row, and extra entries open the row's customer or mail
 * it.
 */
#include "receivables/ARInvoiceBalancesForm.h"

#include <QAction>
#include <QMenu>

#include "core/BS1Form.h"
#include "core/ContactActions.h"
#include "core/ListRowParty.h"
#include "core/Session.h"
#include "ledger/JVsPostForm.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/db/DbError.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"
#include "receivables/ARInvoiceBalanceForm.h"
#include "receivables/ARInvoiceBalancesPostForm.h"
#include "receivables/ARListReports.h"
#include "receivables/CustomerForm.h"

namespace {

// Opening invoices still owed; the deleted ones are left out as everywhere else.
const QString Outstanding = QStringLiteral("WHERE Owing <> 0 AND I.IsBalance=1 AND I.DeletedAt IS NULL");

ui::ListSettings openingList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Invoice Piutang (Outstanding)");
    s.setQuery({QStringLiteral("SELECT I.*, C.CustomerNo, C.CustomerName, C.Phone, C.Email "),
                QStringLiteral("FROM ARInv I LEFT OUTER JOIN Customer C ON C.CustomerID = I.CustomerID")},
               Outstanding, QStringLiteral("ORDER BY InvoiceDate DESC, InvoiceNo DESC"));
    s.updateTable = QStringLiteral("ARInv");
    s.keyField = QStringLiteral("ARInvoiceID");
    s.rowsShown = 11;
    s.clientWidthFixed = 12;
    s.leadingColumns = 8;
    s.hasPrint = true;
    // Closing offers the posting once more (the invoice payment views are to close first).
    s.hasPosting = true;
    // deleteRow removes the row with DELETE rather than marking DeletedAt.
    s.deleteMode = ui::DeleteMode::Outright;
    return s;
}

// The invoice number and the reason are joined with "\r", so the reason appears on its own line.
QString cannotDelete(const QString& invoiceNo, const QString& why)
{
    return QStringLiteral("Tidak dapat menghapus faktur '") + invoiceNo + QStringLiteral("'...\r") + why;
}

}  // namespace

namespace receivables {

void registerOpeningWindows()
{
    ui::WindowRegistry& registry = ui::WindowRegistry::instance();
    registry.registerFactory(QString::fromLatin1(TfrmARInvoiceBalances::InstanceName),
                             core::companyWindow<TfrmARInvoiceBalances>());
}

void deleteOpeningInvoice(db::Database& db, qint64 arInvoiceId, const QString& invoiceNo)
{
    // Every throw below leaves before commit, so the transaction is committed only when the delete
    // has removed the row.
    db::Transaction tx(db);
    // One guarded statement: another user's posting between the question and the delete
    // leaves the row.
    db::Statement del(db,
                      "DELETE FROM ARInv WHERE ARInvoiceID = :id AND IsBalance = 1 AND Posted = 0"
                      " AND COALESCE(SOInvoice, 0) = 0");
    del.bind(":id", int64_t(arInvoiceId));
    // When no row was deleted, the reason is looked up. A row that is gone or is not an opening
    // invoice is reported as deleted. A nonzero SOInvoice is checked before Posted, so a posted
    // invoice made from a shipment gets the shipment message. Any other row left in place is
    // reported as posted.
    if (del.exec() == 0) {
        db::Statement st(db, "SELECT Posted, SOInvoice FROM ARInv WHERE ARInvoiceID = :id AND IsBalance = 1");
        st.bind(":id", int64_t(arInvoiceId));
        if (!st.step())
            throw db::DbError(db::DbErrorKind::Deleted,
                              "Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
        if (!st.isNull(1) && st.getInt(1) != 0)
            throw ui::InputError(cannotDelete(
                invoiceNo, QStringLiteral("Faktur yang dibuat oleh pengiriman order penjualan tidak bisa dihapus.")));
        throw ui::InputError(cannotDelete(invoiceNo, QStringLiteral("Data telah diposting")));
    }
    tx.commit();
}

}  // namespace receivables

TfrmARInvoiceBalances::TfrmARInvoiceBalances(db::Database& db, QWidget* parent)
    : ui::ListWindow(db, openingList(), parent)
{
    setObjectName(QString::fromLatin1(InstanceName));
    db::Query& q = query();
    // The added period field feeds the "Periodppyyyy" column, and the age field, worked out from
    // InvoiceDate, feeds "Umur".
    ledger::addPeriodField(q);
    ledger::addAgeField(q, QStringLiteral("InvoiceDate"));
    q.declareField(QStringLiteral("InvoiceDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("InvoiceAmount")).setDisplayFormat(ui::MoneyFormat);
    q.declareField(QStringLiteral("Owing")).setDisplayFormat(ui::MoneyFormat);
    q.declareField(QStringLiteral("Printed")).setDisplayFormat(ui::YesNo);
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);

    addColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 72);
    addColumn(QStringLiteral("Age"), QStringLiteral("Umur"), 40);
    addColumn(QStringLiteral("CustomerNo"), QStringLiteral("No. Konsumen"), 92);
    addColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 150);
    addColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Invoice"), 75);
    addColumn(QStringLiteral("InvoiceAmount"), QStringLiteral("Jumlah"), 95);
    addColumn(QStringLiteral("Owing"), QStringLiteral("Piutang"), 95);
    // addColumn returns the column's index, which is used here to centre the flag column.
    model()->column(addColumn(QStringLiteral("Printed"), QStringLiteral("Cetak"), 40)).alignment = Qt::AlignCenter;
    addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 55);
    model()->column(addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45)).alignment = Qt::AlignCenter;

    addSortEntry(QStringLiteral("mnuSortInvoiceDate"), QStringLiteral("Tanggal"),
                 QStringLiteral("ORDER BY InvoiceDate DESC, InvoiceNo DESC"), true);
    addSortEntry(QStringLiteral("mnuSortInvoiceNo"), QStringLiteral("No. Invoice"),
                 QStringLiteral("ORDER BY InvoiceNo"));

    // The entries this list does without (the outstanding switch is always on here).
    for (QAction* a : {mnuFilter, mnuFind, mnuOutstanding, mnuExport}) {
        // Each action is disabled as well as hidden, so its shortcut cannot trigger it either.
        a->setVisible(false);
        a->setEnabled(false);
    }

    mnuCustomer = ui::namedAction(this, "mnuCustomer", QStringLiteral("&Konsumen"));
    mnuEMail = ui::namedAction(this, "mnuEMail", QStringLiteral("E-Mail"));
    auto* popupCustomer = ui::namedAction(this, "mnuPopupCustomer", QStringLiteral("Konsumen"));
    mnuData->addAction(mnuCustomer);
    popupGrid->addAction(mnuEMail);
    popupGrid->addAction(popupCustomer);
    for (QAction* a : {mnuCustomer, popupCustomer})
        connect(a, &QAction::triggered, this, &TfrmARInvoiceBalances::mnuCustomerClick);
    connect(mnuEMail, &QAction::triggered, this, &TfrmARInvoiceBalances::mnuEMailClick);
    // The E-Mail entry is enabled only when there is a row with a non-empty Email, checked each
    // time the popup opens.
    connect(popupGrid, &QMenu::aboutToShow, this, [this] {
        const bool row = hasRow();
        mnuEMail->setEnabled(row && !query().asString(QStringLiteral("Email")).isEmpty());
    });
    // The list is opened last, once the computed fields, formats and columns are declared.
    openList();
}

// listStatement and listParameters carry the list's own condition and order, so the printed rows
// match the rows shown.
void TfrmARInvoiceBalances::printList()
{
    // The invoice list's printed list, over the opening invoices shown.
    TfrmPreview::preview(std::make_unique<TrptARInvoices>(query().database(), listStatement(), listParameters(),
                                                          false, TfrmBS1::quickReportA4()));
}

std::unique_ptr<ui::RecordEditor> TfrmARInvoiceBalances::createEditor()
{
    return std::make_unique<TfrmARInvoiceBalance>(query().database());
}

bool TfrmARInvoiceBalances::confirmDelete()
{
    // Only asks; the delete itself happens in deleteRow, which runs its own checks again against
    // the database.
    return ui::confirmDeletion(
        QStringLiteral("Hapus invoice '") + query().asString(QStringLiteral("InvoiceNo")) + QStringLiteral("'?"), this);
}

void TfrmARInvoiceBalances::deleteRow()
{
    // The invoice number is passed only so it can appear in the refusal messages.
    receivables::deleteOpeningInvoice(query().database(), query().asInt(QStringLiteral("ARInvoiceID")),
                                      query().asString(QStringLiteral("InvoiceNo")));
}

std::unique_ptr<ui::PostingDialog> TfrmARInvoiceBalances::createPostingDialog()
{
    return std::make_unique<TfrmARInvoiceBalancesPost>(query().database());
}

void TfrmARInvoiceBalances::afterPosting()
{
    // After the journal offer the list is queried again, so posted flags and owing amounts are
    // shown fresh.
    ledger::offerJournalPosting(query().database(), this);
    rerunQuery();
}

void TfrmARInvoiceBalances::mnuCustomerClick()
{
    // Does nothing when there is no row or the row has no customer.
    if (!hasRow() || query().isNull(QStringLiteral("CustomerID"))) return;
    guarded([&] { receivables::openCustomerEditor(query().asInt(QStringLiteral("CustomerID"))); });
}

void TfrmARInvoiceBalances::mnuEMailClick() { core::mailRowParty(*this); }
