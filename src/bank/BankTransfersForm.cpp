/*
 * Defines the transfer list window's settings and registers the list, its filter dialog and its
 * find dialog with the window registry under shared names. The constructor sets display formats on
 * the query's fields, adds the grid columns, builds the sort entries and the print-transfer
 * actions, and only then opens the list. Printing one transfer checks for a default printer and
 * previews the single-transfer report for the current row's key.
 */
#include "bank/BankTransfersForm.h"

#include <QAction>
#include <QMenu>

#include "bank/BankPostedFilter.h"
#include "bank/BankTransferForm.h"
#include "bank/BankTransferPostForm.h"
#include "bank/BankTransferReport.h"
#include "bank/BankTransfersReport.h"
#include "core/ListPrint.h"
#include "core/Session.h"
#include "ledger/PeriodList.h"
#include "ledger/PeriodNumberFind.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Formats.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

// These names tie the registry entries to the settings' filterDialog and findDialog; registration
// and the settings must use the same strings.
const QString ListName = QStringLiteral("frmBankTransfers");
const QString FilterName = QStringLiteral("frmBankTransferFilter");
const QString FindName = QStringLiteral("frmBankTransferFind");
// Used both as the default condition and as the WHERE part of the statement, so soft-deleted rows
// stay hidden.
const QString LiveTransfers = QStringLiteral("WHERE BO.DeletedAt IS NULL");

ui::ListSettings transferList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Transfer Bank/Kas");
    s.defaultCondition = LiveTransfers;
    // Inner joins on both banks: unlike the single-transfer printout, a transfer whose bank row is
    // missing is not listed. The rows are ordered by period descending, then by TransferNo under
    // the BO. prefix.
    s.sql = {QStringLiteral("SELECT BO.*, B.BankName as FromBank, BT.BankName as ToBank"),
             QStringLiteral("FROM BankTransfer BO JOIN Bank B ON B.BankID = BO.FromBankID JOIN Bank BT ON BT.BankID = "
                            "BO.ToBankID"),
             LiveTransfers, ledger::periodDescendingOrder(QStringLiteral("TransferNo"), QStringLiteral("BO."))};
    // Deletion is soft; a deleted row gets DeletedAt set and drops out through the condition
    // above.
    s.softDelete = QStringLiteral("BO.DeletedAt IS NULL");
    s.updateTable = QStringLiteral("BankTransfer");
    s.keyField = QStringLiteral("TransferID");
    s.filterDialog = FilterName;
    s.findDialog = FindName;
    s.hasPrint = true;
    s.hasPosting = true;
    s.deleteMode = ui::DeleteMode::Soft;
    // The editor, the posting dialog and the list report are given as factories; the list report
    // receives the list's statement and parameters.
    s.editor = ui::madeWith<TfrmBankTransfer>();
    s.postingDialog = ui::madeWith<TfrmBankTransferPost>();
    s.print = core::listReport<TrptBankTransfers>();
    return s;
}

}  // namespace

namespace bank {

void registerBankTransferWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    // Registered under ListName, the same name the constructor gives the window as its object
    // name.
    registry.registerFactory(ListName, core::companyWindow<TfrmBankTransfers>());
    // The dialogs keep their last choices for as long as the program runs. The filter chooses
    // by the sending bank only.
    registry.registerFactory(
        FilterName,
        [] {
            return new BankPostedFilterDialog({.objectName = FilterName,
                                               .title = QStringLiteral("Filter Bank/Kas Transfer"),
                                               .bankCaption = QStringLiteral("Dari Bank/Kas:"),
                                               .bankField = QStringLiteral("BO.FromBankID"),
                                               .postedField = QStringLiteral("BO.Posted")});
        },
        ui::Lifetime::Program);
    // The transfer number is searched as text (numericNumber false), and the period comes first in
    // the dialog.
    registry.registerFactory(
        FindName,
        [] {
            return new ledger::PeriodNumberFindDialog({.objectName = FindName,
                                                       .title = QStringLiteral("Cari Transfer Bank/Kas"),
                                                       .numberCaption = QStringLiteral("No. "),
                                                       .numberEdit = QStringLiteral("editTransferNo"),
                                                       .numberField = QStringLiteral("TransferNo"),
                                                       .numericNumber = false,
                                                       .periodFirst = true,
                                                       .numberSubject = QStringLiteral("Transfer Bank/Kas"),
                                                       .periodSubject = QStringLiteral("Bank/Kas")});
        },
        ui::Lifetime::Program);
}

}  // namespace bank

TfrmBankTransfers::TfrmBankTransfers(db::Database& db, QWidget* parent) : ui::ListWindow(db, transferList(), parent)
{
    setObjectName(ListName);

    // Display formats are declared on the query's fields before the columns that show them are
    // added.
    db::Query& q = query();
    ledger::addPeriodField(q);
    q.declareField(QStringLiteral("TransferDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("TransferAmount")).setDisplayFormat(ui::MoneyFormat);
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);

    // addColumn returns the column index, which is used to set that column's alignment.
    const int period = addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 62);
    model()->column(period).alignment = Qt::AlignRight | Qt::AlignVCenter;
    addColumn(QStringLiteral("TransferNo"), QStringLiteral("No. Transfer"), 75);
    addColumn(QStringLiteral("TransferDate"), QStringLiteral("Tanggal"), 78);
    addColumn(QStringLiteral("FromBank"), QStringLiteral("Dari Bank/Kas"), 130);
    addColumn(QStringLiteral("ToBank"), QStringLiteral("Ke Bank/Kas"), 130);
    addColumn(QStringLiteral("Description"), QStringLiteral("Deskripsi"), 220);
    addColumn(QStringLiteral("TransferAmount"), QStringLiteral("Jumlah"), 100);
    const int posted = addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 50);
    model()->column(posted).alignment = Qt::AlignCenter;

    // The entries the helper creates are kept as members so they can be reached by name.
    const ledger::PeriodSortEntries sorts =
        ledger::addPeriodSortEntries(*this, QStringLiteral("TransferNo"), QStringLiteral("No. JV"));
    mnuSortPeriod = sorts.mnuSortPeriod;
    mnuSortPeriodAscending = sorts.mnuSortPeriodAscending;
    mnuSortPeriodDescending = sorts.mnuSortPeriodDescending;
    mnuSortJVno = sorts.mnuSortJVno;

    mnuPrintTransfer = ui::namedAction(this, "mnuPrintTransfer", QStringLiteral("Cetak &Transfer..."));
    mnuPopupPrintTransfer = ui::namedAction(this, "mnuPopupPrintTransfer", QStringLiteral("Cetak..."));
    mnuCopy = ui::namedAction(this, "mnuCopy", QStringLiteral("Copy"));
    // Copy and Unpost are created and put on the popup but kept hidden; neither is connected to a
    // slot.
    mnuCopy->setVisible(false);
    mnuUnpost = ui::namedAction(this, "mnuUnpost", QStringLiteral("Batalkan Posting"));
    mnuUnpost->setVisible(false);
    // The print item goes into the function menu just before Export.
    mnuFunction->insertAction(mnuExport, mnuPrintTransfer);
    popupGrid->addAction(mnuPopupPrintTransfer);
    popupGrid->addAction(mnuCopy);
    popupGrid->addAction(mnuUnpost);
    // The menu item and the popup item both run the same slot.
    connect(mnuPrintTransfer, &QAction::triggered, this, &TfrmBankTransfers::mnuPrintTransferClick);
    connect(mnuPopupPrintTransfer, &QAction::triggered, this, &TfrmBankTransfers::mnuPrintTransferClick);

    // The list opens last, once its fields, columns and actions exist.
    openList();
}

void TfrmBankTransfers::mnuPrintTransferClick()
{
    // With no current row there is nothing to print.
    if (!hasRow()) return;
    guarded([&] {
        // The printer check comes before the report is built, so no preview is made without a
        // default printer.
        services::PrinterService::requireDefaultPrinter();
        // currentKey() is the TransferID, because keyField is TransferID; it becomes the report's
        // selectedId.
        TfrmPreview::preview(std::make_unique<TrptBankTransfer>(query().database(), currentKey().toLongLong()));
    });
}
