/*
 * Builds the journal list and the opening-balance list, together with the journal list's filter
 * and find dialogs. registerJournalWindows makes them known to the window registry by name.
 * journalList() turns the isBalance choice into the ListSettings the base ListWindow runs. The
 * TfrmJVs constructor then adds computed fields, columns, sort entries and its own commands. It
 * also swaps the base delete handler for one that calls deleteVoucher, and opens the list last.
 * Editing, posting and printing go through overrides that build TfrmJV, TfrmJVsPost and the two
 * reports, passing on the same isBalance choice.
 */
#include "ledger/JVsForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

#include "core/BS1Form.h"
#include "core/Session.h"
#include "ledger/JVForm.h"
#include "ledger/JVReport.h"
#include "ledger/JVsCommands.h"
#include "ledger/JVsPostForm.h"
#include "ledger/JVsReport.h"
#include "ledger/JournalTexts.h"
#include "ledger/PeriodList.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace ledger {

void registerJournalWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    // Registers both lists from one loop: false gives "frmJVs", true gives "frmJVBalances", each
    // made as a company window with that flag.
    for (const bool isBalance : {false, true})
        registry.registerFactory(isBalance ? QStringLiteral("frmJVBalances") : QStringLiteral("frmJVs"),
                                 core::companyWindow<TfrmJVs>(isBalance));
    // The dialogs keep their last choices for as long as the program runs.
    registry.registerFactory(QStringLiteral("frmJVsFilter"), [] { return new TfrmJVsFilter; }, ui::Lifetime::Program);
    registry.registerFactory(QStringLiteral("frmJVsFind"), [] { return new TfrmJVsFind; }, ui::Lifetime::Program);
}

}  // namespace ledger

namespace {

// Built once and shared as the order clause of both lists.
const QString PeriodDescending = ledger::periodDescendingOrder(QStringLiteral("JVNumber"));

ui::ListSettings journalList(bool isBalance)
{
    ui::ListSettings s;
    s.title = isBalance ? QStringLiteral("Saldo Awal Akun") : QStringLiteral("Jurnal Umum");
    // Vouchers deleted from the journal list stay out of the opening-balance list as well.
    s.defaultCondition =
        isBalance ? QStringLiteral("WHERE IsBalance=1 AND (DeletedAt IS NULL)") : QStringLiteral("WHERE  DeletedAt IS NULL");
    s.sql = {QStringLiteral("SELECT *"), QStringLiteral("FROM JV"), s.defaultCondition, PeriodDescending};
    // Only the journal list marks deletions; the opening-balance list removes rows outright, so it
    // has no soft-delete condition.
    s.softDelete = isBalance ? QString() : QStringLiteral("DeletedAt IS NULL");
    s.updateTable = QStringLiteral("JV");
    s.keyField = QStringLiteral("JVID");
    // An empty dialog name leaves the opening-balance list without a filter or find dialog.
    s.filterDialog = isBalance ? QString() : QStringLiteral("frmJVsFilter");
    s.findDialog = isBalance ? QString() : QStringLiteral("frmJVsFind");
    s.hasPrint = true;
    s.hasPosting = true;
    // Chosen to agree with the VoucherDeletion that mnuDeleteClick passes to deleteVoucher for the
    // same flag.
    s.deleteMode = isBalance ? ui::DeleteMode::Outright : ui::DeleteMode::Soft;
    return s;
}

// The action is parented to its owner, so Qt frees it with the window; the object name lets it be
// found by name.
QAction* newAction(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}


}  // namespace

// ---------------------------------------------------------------------------------------
// The list

TfrmJVs::TfrmJVs(db::Database& db, bool isBalance, QWidget* parent)
    : ui::ListWindow(db, journalList(isBalance), parent), isBalance_(isBalance)
{
    // The same name the window is registered under.
    setObjectName(isBalance ? QStringLiteral("frmJVBalances") : QStringLiteral("frmJVs"));

    db::Query& q = query();
    ledger::addPeriodField(q);
    // SourceType is computed for each record from its Source and TransType, so it is not a stored
    // column.
    q.addCalculatedField(
        QStringLiteral("SourceType"), db::ColType::String,
        [](const db::Record& r) -> QVariant {
            return ledger::sourceTypeText(r.asString(QStringLiteral("Source")), r.asString(QStringLiteral("TransType")));
        },
        6);
    q.declareField(QStringLiteral("TransDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("JVAmount")).setDisplayFormat(ui::MoneyFormat);
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);

    addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 62);
    addColumn(QStringLiteral("JVNumber"), QStringLiteral("No. JV"), 55);
    addColumn(QStringLiteral("SourceType"), QStringLiteral("Sumber"), 50);
    addColumn(QStringLiteral("TransDate"), QStringLiteral("Tanggal"), 78);
    addColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi"), 250);
    addColumn(QStringLiteral("JVAmount"), QStringLiteral("Jumlah"), 90);
    addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 45);

    // Sorting: "Periode" with its two directions, and "No. JV".
    const ledger::PeriodSortEntries sorts =
        ledger::addPeriodSortEntries(*this, QStringLiteral("JVNumber"), QStringLiteral("No. JV"));
    // The handles addPeriodSortEntries created are kept in the public members.
    mnuSortPeriod = sorts.mnuSortPeriod;
    mnuSortPeriodAscending = sorts.mnuSortPeriodAscending;
    mnuSortPeriodDescending = sorts.mnuSortPeriodDescending;
    mnuSortJVno = sorts.mnuSortJVno;

    // Commands of its own.
    mnuPrintJV = newAction(this, "mnuPrintJV", QStringLiteral("Cetak &Jurnal..."));
    mnuPopupPrintJV = newAction(this, "mnuPopupPrintJV", QStringLiteral("Cetak..."));
    mnuCopy = newAction(this, "mnuCopy", QStringLiteral("&Copy"));
    // Hidden actions stay connected below, so anything that triggers them still reaches the
    // handlers.
    mnuCopy->setVisible(false);
    mnuUnpost = newAction(this, "mnuUnpost", QStringLiteral("&Batalkan Posting"));
    mnuUnpost->setVisible(false);
    mnuFunction->insertAction(mnuExport, mnuPrintJV);
    mnuData->insertAction(mnuRefresh, mnuCopy);
    mnuData->addAction(mnuUnpost);
    const QList<QAction*> popup = popupGrid->actions();
    // Copy goes right after Delete in the popup. If Delete is the last entry, value() gives null
    // and the action is appended. If Delete is absent, indexOf gives -1 and Copy goes in front of
    // the first entry.
    popupGrid->insertAction(popup.value(popup.indexOf(mnuDelete) + 1), mnuCopy);
    popupGrid->addAction(mnuUnpost);
    popupGrid->addAction(mnuPopupPrintJV);
    btnCopy = new QPushButton(QStringLiteral("Copy"), panelButtons);
    btnCopy->setObjectName(QStringLiteral("btnCopy"));
    btnCopy->setAutoDefault(false);
    btnCopy->setFocusPolicy(Qt::NoFocus);
    btnCopy->setVisible(false);
    // This assumes the button panel's layout is a QBoxLayout; the button goes right after btnFind,
    // or first when btnFind is not in the layout.
    static_cast<QBoxLayout*>(panelButtons->layout())->insertWidget(panelButtons->layout()->indexOf(btnFind) + 1, btnCopy);

    connect(mnuPrintJV, &QAction::triggered, this, &TfrmJVs::mnuPrintJVClick);
    connect(mnuPopupPrintJV, &QAction::triggered, this, &TfrmJVs::mnuPrintJVClick);
    connect(mnuCopy, &QAction::triggered, this, &TfrmJVs::mnuCopyClick);
    // The button only triggers the action, so both share one handler.
    connect(btnCopy, &QPushButton::clicked, mnuCopy, &QAction::trigger);
    connect(mnuUnpost, &QAction::triggered, this, &TfrmJVs::mnuUnpostClick);
    // A voucher is deleted with its checks in one transaction of its own (see deleteVoucher).
    disconnect(mnuDelete, &QAction::triggered, this, &ui::ListWindow::mnuDeleteClick);
    connect(mnuDelete, &QAction::triggered, this, &TfrmJVs::mnuDeleteClick);

    // Opened only after every field, column and action is in place.
    openList();
}

std::unique_ptr<ui::RecordEditor> TfrmJVs::createEditor()
{
    // The editor gets the list's own isBalance, so the opening-balance list edits opening-balance
    // vouchers.
    return std::make_unique<TfrmJV>(query().database(), isBalance_);
}

std::unique_ptr<ui::PostingDialog> TfrmJVs::createPostingDialog()
{
    // The posting dialog's scope follows the list: OpeningBalances for the opening-balance list,
    // AllVouchers otherwise.
    return std::make_unique<TfrmJVsPost>(query().database(), isBalance_ ? ledger::JournalScope::OpeningBalances
                                                                        : ledger::JournalScope::AllVouchers);
}

void TfrmJVs::mnuDeleteClick()
{
    // Does nothing without an open list and a current row; the copy and print commands make the
    // same check.
    if (!query().isActive() || query().currentRow() < 0) return;
    guarded([&] {
        // Declining the confirmation returns before anything is changed.
        if (!ui::confirmDeletion("Hapus Jurnal '" + query().asString(QStringLiteral("JVNumber")) + "'?", this)) return;
        // The key is the row's JVID, the list's key field. deleteVoucher repeats every check
        // itself, so a row that is stale in the grid is refused there.
        ledger::deleteVoucher(query().database(), currentKey().toLongLong(),
                              isBalance_ ? ledger::VoucherDeletion::Outright : ledger::VoucherDeletion::Soft);
        // The query is rerun because both default conditions exclude rows with DeletedAt, so a
        // voucher deleted either way drops out of the grid.
        rerunQuery();
    });
}

void TfrmJVs::mnuCopyClick()
{
    if (!query().isActive() || query().currentRow() < 0) return;
    guarded([&] {
        ui::WaitCursor wait;
        // The copy is read before the editor exists, so a refused or vanished voucher throws
        // before any window opens.
        const ledger::VoucherCopy copy = ledger::readVoucherCopy(query().database(), currentKey().toLongLong());
        // The copy stays in the editor until it is saved: cancelled, it leaves no voucher.
        auto editor = std::make_unique<TfrmJV>(query().database(), isBalance_);
        editor->openCopy(copy);
        TfrmJV* shown = editor.release();   // the window frees itself when closed
        shown->show();
        // The title is set after show(), over whatever title the editor had given itself.
        shown->setWindowTitle(QStringLiteral("New (copied) Journal Voucher"));
    });
}

void TfrmJVs::printList()
{
    // Uses the list's current statement and parameters, so the print keeps the active filter and
    // order.
    TfrmPreview::preview(
        std::make_unique<TrptJVs>(query().database(), listStatement(), listParameters(), TfrmBS1::quickReportA4()));
}

void TfrmJVs::mnuPrintJVClick()
{
    if (!query().isActive() || query().currentRow() < 0) return;
    guarded([&] {
        // The default printer is checked before the report is built.
        services::PrinterService::requireDefaultPrinter();
        // The report gets the row's JVID and its JVNumber.
        TfrmPreview::preview(std::make_unique<TrptJV>(query().database(), currentKey().toLongLong(),
                                                      query().asInt(QStringLiteral("JVNumber")), TfrmBS1::quickReportA4()));
    });
}

void TfrmJVs::mnuUnpostClick()
{
    // Only shows a message; no voucher is changed.
    ui::showInformation(QStringLiteral("Posted JVs (except those from prior years or automatically created by AP or "
                                       "AR)\rcan be unposted from the “Edit” screen if they need to be edited or "
                                       "deleted."),
                        this);
}

// ---------------------------------------------------------------------------------------
// Filter

namespace {

// The filter's sources: shown name, `Source` and `TransType` (empty: any type).
struct SourceChoice {
    const char* caption;
    const char* source;
    const char* transType;
};
// The array order is the combo box order: the selected index picks the entry.
constexpr SourceChoice SourceChoices[] = {
    {"AP Invoices", "AP", "Inv"},
    {"AP Cheques", "AP", "Chq"},
    {"AR Invoices", "AR", "Inv"},
    {"AR Payments", "AR", "Pmt"},
    {"GL JVs", "GL", ""},
};

}  // namespace

TfrmJVsFilter::TfrmJVsFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(QStringLiteral("frmJVsFilter"));
    setWindowTitle(QStringLiteral("Filter Jurnal Umum"));
    cboSource = new QComboBox(choices);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    for (const SourceChoice& c : SourceChoices) cboSource->addItem(QString::fromLatin1(c.caption));
    // Index -1 leaves no source selected, which adds no source condition.
    cboSource->setCurrentIndex(-1);
    rbPostedYes = new QRadioButton(QStringLiteral("Ya"), choices);
    rbPostedNo = new QRadioButton(QStringLiteral("Tidak"), choices);
    rbPostedAll = new QRadioButton(QStringLiteral("Semua"), choices);
    // "Semua" checked by default adds no condition on Posted.
    rbPostedAll->setChecked(true);
    auto* posted = new QVBoxLayout;
    for (QRadioButton* b : {rbPostedYes, rbPostedNo, rbPostedAll}) posted->addWidget(b);
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral("Sumber:"), cboSource);
    form->addRow(QStringLiteral("Posting"), posted);
}

ui::FilterConditions TfrmJVsFilter::conditions() const
{
    ui::FilterConditions c;
    const int source = cboSource->currentIndex();
    // Guards against -1 and any index beyond the array.
    if (source >= 0 && source < int(std::size(SourceChoices))) {
        const SourceChoice& s = SourceChoices[source];
        // An empty transType filters on Source alone. "GL JVs" gives Source = 'GL'; "AP Cheques"
        // gives Source = 'AP' and TransType = 'Chq'.
        if (*s.transType)
            c.add(QStringLiteral("(Source = :fSource) AND (TransType = :fTransType)"),
                  {{QStringLiteral("fSource"), QString::fromLatin1(s.source)},
                   {QStringLiteral("fTransType"), QString::fromLatin1(s.transType)}});
        else
            c.add(QStringLiteral("(Source = :fSource)"), {{QStringLiteral("fSource"), QString::fromLatin1(s.source)}});
    }
    if (rbPostedYes->isChecked()) c.add(QStringLiteral("(Posted = 1)"));
    // A row whose Posted is NULL matches neither this condition nor the one above, only "Semua".
    if (rbPostedNo->isChecked()) c.add(QStringLiteral("(Posted <> 1)"));
    return c;
}

// ---------------------------------------------------------------------------------------
// Find

TfrmJVsFind::TfrmJVsFind(QWidget* parent)
    : ledger::PeriodNumberFindDialog({.objectName = QStringLiteral("frmJVsFind"),
                                      .title = QStringLiteral("Cari Jurnal Umum"),
                                      .numberCaption = QStringLiteral("No. Jurnal"),
                                      .numberEdit = QStringLiteral("editJVNumber"),
                                      .numberField = QStringLiteral("JVNumber"),
                                      .numericNumber = true,
                                      .periodFirst = false,
                                      .numberSubject = QStringLiteral("Jurnal Umum"),
                                      .periodSubject = QStringLiteral("Jurnal Umum")},
                                     parent),
      editJVNumber(numberEdit()),
      editPeriod(periodEdit())
{}
