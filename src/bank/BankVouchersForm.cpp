/*
 * Builds the bank voucher list windows and registers them, with their filter and find dialogs, in
 * the window registry. voucherList turns a voucher kind into list settings: the statement, the
 * soft-delete condition, the key and the dialog names. TfrmBankVouchers adds columns, sort entries
 * and print actions, then opens the list. Editing, deleting, posting and printing go back to the
 * list framework through overrides that create the kind's entry window, posting dialog and
 * reports. kind_ is a reference, so the kind passed in must outlive the window.
 */
#include "bank/BankVouchersForm.h"

#include <QAction>
#include <QMenu>

#include <memory>

#include "bank/BankPostedFilter.h"
#include "bank/BankVoucherForm.h"
#include "bank/BankVoucherReport.h"
#include "bank/BankVouchersPostForm.h"
#include "bank/BankVouchersReport.h"
#include "core/BS1Form.h"
#include "core/Session.h"
#include "ledger/PeriodList.h"
#include "ledger/PeriodNumberFind.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

// Used by both the default condition and the statement, so both hide vouchers that carry a
// DeletedAt.
const QString LiveVouchers = QStringLiteral("WHERE BO.DeletedAt IS NULL");

// The filter and find dialog names are derived from the kind's instanceName. The list settings and
// registerKind both call these functions, so the names they use always agree.
QString filterName(const bank::VoucherKind& k) { return k.instanceName + QStringLiteral("Filter"); }
QString findName(const bank::VoucherKind& k) { return k.instanceName + QStringLiteral("Find"); }

ui::ListSettings voucherList(const bank::VoucherKind& k)
{
    ui::ListSettings s;
    s.title = k.name;
    s.defaultCondition = LiveVouchers;
    // Vouchers without a bank stay out; those of a deleted bank stay in.
    s.sql = {QStringLiteral("SELECT BO.*, B.BankName"),
             QStringLiteral("FROM %1 BO JOIN Bank B ON B.BankID = BO.BankID ").arg(k.table), LiveVouchers,
             ledger::periodDescendingOrder(k.numberField, QStringLiteral("BO."))};
    s.softDelete = QStringLiteral("BO.DeletedAt IS NULL");
    s.updateTable = k.table;
    s.keyField = k.idField;
    s.filterDialog = filterName(k);
    s.findDialog = findName(k);
    s.hasPrint = true;
    s.hasPosting = true;
    s.deleteMode = ui::DeleteMode::Soft;
    return s;
}

// Registers three factories for one kind: the list window, which needs the session's database, and
// the filter and find dialogs.
void registerKind(const bank::VoucherKind& k, std::function<QWidget*(db::Database&)> makeList)
{
    auto& registry = ui::WindowRegistry::instance();
    // This factory returns no window while the session has no database.
    registry.registerFactory(k.listWindow, [makeList]() -> QWidget* {
        db::Database* db = core::Session::current().database();
        return db ? makeList(*db) : nullptr;
    });
    // The dialogs keep their last choices for as long as the program runs.
    registry.registerFactory(
        filterName(k),
        [&k] {
            // The factory captures k by reference, so the kind passed in must stay alive for as
            // long as the registry may call it. The filter's field names use the BO alias from the
            // list statement.
            return new bank::BankPostedFilterDialog({.objectName = filterName(k),
                                                     .title = QStringLiteral("Filter ") + k.name,
                                                     .bankCaption = QStringLiteral("Bank/Kas:"),
                                                     .bankField = QStringLiteral("BO.BankID"),
                                                     .postedField = QStringLiteral("BO.Posted")});
        },
        ui::Lifetime::Program);
    registry.registerFactory(
        findName(k),
        [&k] {
            // The number is matched as text (numericNumber false), which agrees with the "No. JV"
            // sort on the number as text.
            return new ledger::PeriodNumberFindDialog({.objectName = findName(k),
                                                       .title = QStringLiteral("Cari Bank/Kas"),
                                                       .numberCaption = QStringLiteral("No. "),
                                                       .numberEdit = QStringLiteral("editJV"),
                                                       .numberField = k.numberField,
                                                       .numericNumber = false,
                                                       .periodFirst = false,
                                                       .numberSubject = QStringLiteral("Bank/Kas"),
                                                       .periodSubject = QStringLiteral("Bank/Kas")});
        },
        ui::Lifetime::Program);
}

}  // namespace

namespace bank {

void registerBankVoucherLists()
{
    // The receipt and payment lists differ only in their kind and the concrete class that the
    // factory builds.
    registerKind(receiptKind(), [](db::Database& db) -> QWidget* { return new TfrmBankIns(db); });
    registerKind(paymentKind(), [](db::Database& db) -> QWidget* { return new TfrmBankOuts(db); });
}

}  // namespace bank

TfrmBankVouchers::TfrmBankVouchers(db::Database& db, const bank::VoucherKind& kind, QWidget* parent)
    : ui::ListWindow(db, voucherList(kind), parent), kind_(kind)
{
    setObjectName(kind.listWindow);
    // The kind's counter table tells receipts from payments. This flag sets the column widths and
    // decides whether a Posted column is added.
    const bool receipts = kind.counter == bank::CounterTable::BankIn;

    db::Query& q = query();
    // The period field and the display formats are declared before openList, at the end of the
    // constructor, opens the query.
    ledger::addPeriodField(q);
    q.declareField(kind.dateField).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(kind.amountField).setDisplayFormat(ui::MoneyFormat);
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);

    // The period, number and date columns wide enough for "12/2024", the caption and "28 Sep 24".
    addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 62);
    addColumn(kind.numberField, kind.listNumberCaption, 105);
    addColumn(kind.dateField, QStringLiteral("Tanggal"), 78);
    // Receipts give the bank column 100 and the description 200; payments give them 90 and 230.
    // Either way the two add up to 300.
    addColumn(QStringLiteral("BankName"), QStringLiteral("Bank/Kas"), receipts ? 100 : 90);
    addColumn(QStringLiteral("Description"), QStringLiteral("Deskripsi"), receipts ? 200 : 230);
    addColumn(kind.amountField, QStringLiteral("Jumlah"), 82);
    // Only receipts get a Posted column, and it starts hidden; payments have none.
    if (receipts) grid()->setColumnHidden(addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45), true);

    // Sorting: "Periode" with its two directions, and "No. JV" (the number as text).
    const ledger::PeriodSortEntries sorts =
        ledger::addPeriodSortEntries(*this, kind.numberField, QStringLiteral("No. JV"));
    // These copy the sort actions' pointers; addPeriodSortEntries created them.
    mnuSortPeriod = sorts.mnuSortPeriod;
    mnuSortPeriodAscending = sorts.mnuSortPeriodAscending;
    mnuSortPeriodDescending = sorts.mnuSortPeriodDescending;
    mnuSortJVno = sorts.mnuSortJVno;

    // The printed voucher, with its lines, named after the list's kind; the posting is offered
    // when the list closes, its menu entry stays hidden as designed.
    mnuPrintVoucher =
        ui::namedAction(this, "mnuPrintVoucher", QStringLiteral("Cetak &") + kind.name + QStringLiteral("..."));
    mnuPopupPrintVoucher = ui::namedAction(this, "mnuPopupPrintVoucher", QStringLiteral("Cetak..."));
    mnuFunction->insertAction(mnuExport, mnuPrintVoucher);
    popupGrid->addAction(mnuPopupPrintVoucher);
    mnuPost->setVisible(false);
    connect(mnuPrintVoucher, &QAction::triggered, this, &TfrmBankVouchers::mnuPrintVoucherClick);
    connect(mnuPopupPrintVoucher, &QAction::triggered, this, &TfrmBankVouchers::mnuPrintVoucherClick);

    // The list opens only after all the fields, columns and actions are in place.
    openList();
}

std::unique_ptr<ui::RecordEditor> TfrmBankVouchers::createEditor()
{
    // Each new or opened voucher gets an entry window of this list's kind, on the list's database.
    return std::make_unique<TfrmBankVoucher>(query().database(), kind_);
}

bool TfrmBankVouchers::confirmDelete()
{
    // The question names the kind's deleteNoun and the current row's number in quotes.
    return ui::confirmDeletion(QStringLiteral("Hapus ") + kind_.deleteNoun + QStringLiteral(" '") +
                                   query().asString(kind_.numberField) + QStringLiteral("'?"),
                               this);
}

std::unique_ptr<ui::PostingDialog> TfrmBankVouchers::createPostingDialog()
{
    return std::make_unique<TfrmBankVouchersPost>(query().database(), kind_);
}

void TfrmBankVouchers::printList()
{
    // The printed list reuses the list's own statement and parameters, so it prints the same
    // selection as the window.
    TfrmPreview::preview(std::make_unique<TrptBankVouchers>(query().database(), kind_, listStatement(),
                                                            listParameters(), TfrmBS1::quickReportA4()));
}

void TfrmBankVouchers::mnuPrintVoucherClick()
{
    // With no current row there is nothing to print.
    if (!hasRow()) return;
    guarded([&] {
        // The printer check runs before the report is built. The report takes the current row's
        // key as the voucher id and that row's number for its title.
        services::PrinterService::requireDefaultPrinter();
        TfrmPreview::preview(std::make_unique<TrptBankVoucher>(query().database(), kind_, currentKey().toLongLong(),
                                                               query().asString(kind_.numberField),
                                                               TfrmBS1::quickReportA4()));
    });
}

TfrmBankIns::TfrmBankIns(db::Database& db, QWidget* parent) : TfrmBankVouchers(db, bank::receiptKind(), parent) {}

TfrmBankOuts::TfrmBankOuts(db::Database& db, QWidget* parent) : TfrmBankVouchers(db, bank::paymentKind(), parent) {}
