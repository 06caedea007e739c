/*
 * Sets up the opening payables list as the invoice list with opening-only settings: a query
 * limited to unpaid opening invoices, the opening editor and posting dialog, and the journal
 * posting offer after posting. deleteOpeningInvoice removes a row in its own transaction, with the
 * unposted condition inside the DELETE itself. Closing the list first shuts every open invoice
 * payments window.
 */
#include "payables/APInvoiceBalancesForm.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "ledger/JVsPostForm.h"
#include "payables/APInvoiceBalanceForm.h"
#include "payables/APInvoiceBalancesPostForm.h"
#include "payables/APInvoicesReport.h"
#include "platform/db/DbError.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmAPInvoiceBalances");
// Opening invoices still owed; the deleted ones are left out as everywhere else.
const QString Outstanding = QStringLiteral("WHERE Owing <> 0 AND IsBalance=1 AND I.DeletedAt IS NULL");

ui::ListSettings openingList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Invoice Hutang (Outstanding)");
    s.setQuery({QStringLiteral("SELECT I.*, V.VendorNo, V.VendorName, V.Phone, V.Email "),
                QStringLiteral("FROM APInv I LEFT OUTER JOIN Vendor V ON V.VendorID = I.VendorID")},
               Outstanding, QStringLiteral("ORDER BY InvoiceDate DESC, InvoiceNo DESC"));
    s.updateTable = QStringLiteral("APInv");
    s.keyField = QStringLiteral("APInvoiceID");
    s.rowsShown = 11;
    s.leadingColumns = 8;
    s.hasPrint = s.hasPosting = true;
    s.deleteMode = ui::DeleteMode::Outright;
    s.editor = ui::madeWith<TfrmAPInvoiceBalance>();
    s.postingDialog = ui::madeWith<TfrmAPInvoiceBalancesPost>();
    s.afterPosting = &ledger::offerJournalPosting;
    return s;
}

}  // namespace

namespace payables {

void registerOpeningWindows()
{
    ui::WindowRegistry::instance().registerFactory(ListName, core::companyWindow<TfrmAPInvoiceBalances>());
}

void deleteOpeningInvoice(db::Database& db, qint64 apInvoiceId)
{
    db::Transaction tx(db);
    // Putting the checks in the DELETE means an invoice posted after it was listed is not removed.
    // Zero rows affected then means posted or gone, and the select below tells the two apart.
    db::Statement del(db, "DELETE FROM APInv WHERE APInvoiceID = :id AND IsBalance = 1 AND Posted = 0");
    del.bind(":id", int64_t(apInvoiceId));
    if (del.exec() == 0) {
        // Without the Posted condition, a row found here can only be a posted opening invoice. No
        // row means it is gone or is not an opening invoice.
        db::Statement st(db, "SELECT Posted FROM APInv WHERE APInvoiceID = :id AND IsBalance = 1");
        st.bind(":id", int64_t(apInvoiceId));
        if (!st.step())
            throw db::DbError(db::DbErrorKind::Deleted,
                              "Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
        // A posted opening invoice keeps its voucher and raised the vendor's balance: it is
        // corrected by an opening invoice with the opposite amount.
        throw ui::InputError(QStringLiteral(
            "Invoice yang sudah diposting tidak dapat dihapus...\r\rUntuk membatalkannya, masukkan saldo awal hutang "
            "baru dengan jumlah yang berlawanan."));
    }
    // Committed only when a row was deleted. Both refusals throw before this point.
    tx.commit();
}

}  // namespace payables

TfrmAPInvoiceBalances::TfrmAPInvoiceBalances(db::Database& db, QWidget* parent)
    : TfrmAPInvoices(db, openingList(), parent)
{
    setObjectName(ListName);
    // The invoice list's entries this list does without.
    for (QAction* a : {mnuPayments, findChild<QAction*>(QStringLiteral("mnuPopupPayments"))}) {
        if (!a) continue;
        a->setVisible(false);
        a->setEnabled(false);
    }
    // These entries stay visible but cannot be used, unlike the payments entries, which are
    // hidden.
    for (QAction* a : {mnuFilter, mnuFind, mnuOutstanding, mnuExport}) a->setEnabled(false);
    openList();
}

void TfrmAPInvoiceBalances::deleteRow()
{
    payables::deleteOpeningInvoice(query().database(), query().asInt(QStringLiteral("APInvoiceID")));
}

void TfrmAPInvoiceBalances::printList()
{
    // Prints the rows from the list's current statement and parameters.
    TfrmPreview::preview(std::make_unique<TrptAPInvoices>(query().database(), listStatement(), listParameters(), true,
                                                          TfrmBS1::quickReportA4()));
}

void TfrmAPInvoiceBalances::closeEvent(QCloseEvent* event)
{
    // The payments windows of the invoices close first, wherever they were opened.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* payments = qobject_cast<TfrmAPInvoiceCheques*>(w)) payments->close();
    TfrmAPInvoices::closeEvent(event);
}
