/*
 * Holds the chart-of-accounts list window, the way it is opened, and its filter dialog. The window
 * lists the accounts in GLAccnt that are not marked deleted. cboSubaccount swaps in a second grid
 * over one of three sub-account tables, sharing a single table object among them. Each command
 * checks subList(): on 0 it runs the account list's own handler, otherwise it acts on the code
 * table. openAccountsAt checks the user's right, then reuses or creates the window and resets it.
 * The filter dialog turns a type and a suspension choice into SQL conditions.
 */
#include "ledger/GLAccountsForm.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/BS1Form.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/AccountLists.h"
#include "ledger/AccountTypes.h"
#include "ledger/GLAccountForm.h"
#include "ledger/GLAccountSubForm.h"
#include "ledger/GLAccountsFindForm.h"
#include "ledger/GLAccountsReport.h"
#include "platform/db/Diagnostics.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString kInstance = QStringLiteral("frmGLAccounts");
const QString kFilterDialog = QStringLiteral("frmGLAccountsFilter");
const QString kFindDialog = QStringLiteral("frmGLAccountsFind");
// This is both the starting condition and the one the list goes back to when its filter is
// cleared.
const QString kUnfiltered = QStringLiteral("WHERE DeletedAt IS NULL");
const QString kTitle = QStringLiteral("Akun Perkiraan");
const QString kOrderNumber = QStringLiteral("ORDER BY GLAccount");
const QString kOrderName = QStringLiteral("ORDER BY AccountName");

// The views stay empty until setAccountViews fills them; until then FormShow disables Totals and
// History.
ledger::AccountViews& views()
{
    static ledger::AccountViews v;
    return v;
}

ui::ListSettings accountsList()
{
    ui::ListSettings s;
    s.title = kTitle;
    // The where and order parts are the same constants that resetForOpener and the sort entries
    // use.
    s.sql = {QStringLiteral("SELECT GLAccountID, GLAccount, AccountName, AccountType"), QStringLiteral("FROM GLAccnt"),
             kUnfiltered, kOrderNumber};
    s.defaultCondition = kUnfiltered;
    s.softDelete = QStringLiteral("DeletedAt IS NULL");
    s.updateTable = QStringLiteral("GLAccnt");
    s.keyField = QStringLiteral("GLAccountID");
    s.filterDialog = kFilterDialog;
    s.findDialog = kFindDialog;
    s.hasPrint = true;
    return s;
}

void resetFilterDialog()
{
    // This only acts when the filter dialog has already been created; otherwise there is nothing
    // to empty.
    if (auto* filter = ui::WindowRegistry::instance().find<TfrmGLAccountsFilter>(kFilterDialog)) {
        try {
            filter->btnResetClick();
        } catch (...) {
            // A failed reset must not keep the chart from opening.
            ZUVO_LOG_SWALLOWED("resetting the chart's filter");
        }
    }
}

void rewire(QAction* action, QObject* owner, const std::function<void()>& handler)
{
    // Drops every connection from the action's triggered signal to owner, so only the new handler
    // runs for this window and the base window's handler does not also run.
    QObject::disconnect(action, &QAction::triggered, owner, nullptr);
    QObject::connect(action, &QAction::triggered, owner, handler);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Opening

namespace ledger {

void setAccountViews(AccountViews v) { views() = std::move(v); }

const AccountViews& accountViews() { return views(); }

QWidget* openAccountsAt(std::optional<int64_t> glAccountId)
{
    // When the right is refused, no window is shown and null is returned.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("GLAccounts"), QStringLiteral("GL Accounts")))
        return nullptr;
    auto& registry = ui::WindowRegistry::instance();
    auto* list = registry.find<TfrmGLAccounts>(kInstance);
    ui::reportFailures(list, [&] {
        ui::WaitCursor wait;
        // A window that is already open is reset: it returns to the accounts, its filter is
        // emptied and the list is re-read.
        if (list) list->resetForOpener();
        else list = registry.findOrCreate<TfrmGLAccounts>(kInstance);
        // Without an account the list is shown with an invalid key.
        if (list) ui::showListAt(*list, glAccountId ? QVariant(qlonglong(*glAccountId)) : QVariant());
    });
    // This can still be null when creating the window failed inside reportFailures.
    return list;
}

void registerAccountWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(kInstance, core::companyWindow<TfrmGLAccounts>());
    registry.registerFactory(kFilterDialog, []() -> QWidget* { return new TfrmGLAccountsFilter; });
    registry.registerFactory(kFindDialog, []() -> QWidget* { return new TfrmGLAccountsFind; });
    // The main menu clears the filter and re-reads the list itself; the chart first goes
    // back to its accounts and empties its filter dialog.
    core::ModuleHooks hooks;
    hooks.beforeReset = [](QWidget* w) {
        if (auto* list = qobject_cast<TfrmGLAccounts*>(w)) {
            // setCurrentIndex does not emit activated, so cboSubaccountChange has to be called
            // directly to switch the grids back.
            if (list->subList() != 0) {
                list->cboSubaccount->setCurrentIndex(0);
                list->cboSubaccountChange();
            }
            resetFilterDialog();
        }
    };
    core::ModuleOpener::setHooks(kInstance, hooks);
}

}  // namespace ledger

// ---------------------------------------------------------------------------------------
// List window

TfrmGLAccounts::TfrmGLAccounts(db::Database& db, QWidget* parent)
    : ui::ListWindow(db, accountsList(), parent),
      tblGLAcSub_(std::make_unique<db::Table>(db, ledger::subAccountTable(1)))
{
    setObjectName(kInstance);
    query().addCalculatedField(
        QStringLiteral("AccountTypeName"), db::ColType::String,
        [](const db::Record& r) {
            // The stored type number is shown through AccountTypeName as the column "Tipe".
            return QVariant(ledger::AccountTypeName(int(r.asInt(QStringLiteral("AccountType")))));
        },
        13);
    addColumn(QStringLiteral("GLAccount"), QStringLiteral("Kode"), 64);
    addColumn(QStringLiteral("AccountName"), QStringLiteral("Nama"), 227);
    addColumn(QStringLiteral("AccountTypeName"), QStringLiteral("Tipe"), 80);

    mnuSortAccountno =
        addSortEntry(QStringLiteral("mnuSortAccountno"), QStringLiteral("Kode Akun"), kOrderNumber, true);
    mnuSortName = addSortEntry(QStringLiteral("mnuSortName"), QStringLiteral("Name"), kOrderName);
    // The sort entries are rewired so that they also sort a code list while one is shown.
    rewire(mnuSortAccountno, this, [this] { mnuSortAccountnoClick(); });
    rewire(mnuSortName, this, [this] { mnuSortNameClick(); });

    // The commands act on the list shown.
    rewire(mnuNew, this, [this] { newClick(); });
    rewire(mnuEdit, this, [this] { editClick(); });
    rewire(mnuDelete, this, [this] { deleteClick(); });
    rewire(mnuRefresh, this, [this] { refreshClick(); });
    rewire(mnuFilter, this, [this] { filterClick(); });
    rewire(mnuFind, this, [this] { findClick(); });
    rewire(mnuPrint, this, [this] { printClick(); });

    mnuTotals = new QAction(QStringLiteral("&Total"), this);
    mnuTotals->setObjectName(QStringLiteral("mnuTotals"));
    mnuHistory = new QAction(QStringLiteral("&Histori"), this);
    mnuHistory->setObjectName(QStringLiteral("mnuHistory"));
    connect(mnuTotals, &QAction::triggered, this, &TfrmGLAccounts::mnuTotalsClick);
    connect(mnuHistory, &QAction::triggered, this, &TfrmGLAccounts::mnuHistoryClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuTotals);
    mnuData->addAction(mnuHistory);
    popupGrid->addSeparator();
    popupGrid->addAction(mnuTotals);
    popupGrid->addAction(mnuHistory);

    // This assumes the button panel's layout is a QHBoxLayout that ends in a stretch.
    auto* buttons = static_cast<QHBoxLayout*>(panelButtons->layout());
    btnTotals = new QPushButton(QStringLiteral("Total"), panelButtons);
    btnTotals->setObjectName(QStringLiteral("btnTotals"));
    btnHistory = new QPushButton(QStringLiteral("Histori"), panelButtons);
    btnHistory->setObjectName(QStringLiteral("btnHistory"));
    for (QPushButton* b : {btnTotals, btnHistory}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(btnTotals, &QPushButton::clicked, mnuTotals, &QAction::trigger);
    connect(btnHistory, &QPushButton::clicked, mnuHistory, &QAction::trigger);
    // For example, with four buttons and the stretch (count 5), Totals goes to 4, History to 5,
    // and the stretch moves to 6.
    const int stretchAt = buttons->count() - 1;   // the buttons stay left of the stretch
    buttons->insertWidget(stretchAt, btnTotals);
    buttons->insertWidget(stretchAt + 1, btnHistory);
    cboSubaccount = new QComboBox(panelButtons);
    cboSubaccount->setObjectName(QStringLiteral("cboSubaccount"));
    cboSubaccount->addItems({QStringLiteral("Main"), QStringLiteral("Subaccount 1"), QStringLiteral("Subaccount 2"),
                             QStringLiteral("Subaccount 3")});
    buttons->addWidget(cboSubaccount);
    // activated fires only on the user's choice; code that changes the index calls
    // cboSubaccountChange itself.
    connect(cboSubaccount, &QComboBox::activated, this, [this] { cboSubaccountChange(); });

    // The code lists: a grid of their own in the place of the accounts' grid.
    tblGLAcSub_->setIndexFieldNames(QStringLiteral("SubAccount"));
    // Deleted codes stay in the table (the pickers still offer them) but leave the list.
    tblGLAcSub_->setFilter([](const db::Record& r) { return r.isNull(QStringLiteral("DeletedAt")); });
    // The code grid sits in the same layout as the accounts' grid, with stretch 1; only one of the
    // two is ever visible.
    gridSub = new QTableView(grid()->parentWidget());
    gridSub->setObjectName(QStringLiteral("gridSub"));
    ui::setupBrowseGrid(gridSub);
    gridSub->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridSub, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupGrid->popup(gridSub->viewport()->mapToGlobal(at)); });
    // Keys arrive at the grid itself and double clicks at its viewport, so both are filtered.
    gridSub->installEventFilter(this);
    gridSub->viewport()->installEventFilter(this);
    gridSub->hide();
    static_cast<QBoxLayout*>(grid()->parentWidget()->layout())->addWidget(gridSub, 1);
    subModel_ = new ui::DatasetModel(*tblGLAcSub_, this);
    subModel_->addColumn(QStringLiteral("SubAccount"), QStringLiteral("Kode"), 64);
    subModel_->addColumn(QStringLiteral("SubAccountName"), QStringLiteral("Nama"), 227);
    subModel_->attachView(gridSub);
    ui::ScreenScale::instance().scaleColumns(gridSub);

    openList();
}

// Members such as tblGLAcSub_ are destroyed before QObject's destructor deletes its children, so
// without this delete the model would outlive its table.
TfrmGLAccounts::~TfrmGLAccounts()
{
    // The grid's model goes before the table it shows.
    delete subModel_;
}

// An index of -1 (nothing chosen) and 0 both mean the accounts; 1 to 3 are list numbers in the
// order the items were added.
int TfrmGLAccounts::subList() const { return cboSubaccount->currentIndex() <= 0 ? 0 : cboSubaccount->currentIndex(); }

QTableView* TfrmGLAccounts::currentGrid() const { return subList() == 0 ? grid() : gridSub; }

void TfrmGLAccounts::cboSubaccountChange()
{
    // The list is read once, so the grids switch to the same list that was opened.
    const int list = subList();
    guarded([&] {
        if (list != 0) {
            ui::WaitCursor wait;
            // One table object serves all three lists, so it is closed before its table name
            // changes and then reopened.
            tblGLAcSub_->close();
            tblGLAcSub_->setTableName(ledger::subAccountTable(list));
            tblGLAcSub_->open();
        }
    });
    const bool accounts = list == 0;
    gridSub->setVisible(!accounts);
    grid()->setVisible(accounts);
    // Totals and History apply only to accounts, so they are hidden while a code list is shown.
    btnTotals->setVisible(accounts);
    btnHistory->setVisible(accounts);
    currentGrid()->setFocus();
}

void TfrmGLAccounts::resetForOpener()
{
    // The steps run in order: back to the accounts, the filter dialog emptied, then either the
    // filter dropped with kUnfiltered or the current query re-run.
    if (subList() != 0) {
        cboSubaccount->setCurrentIndex(0);
        cboSubaccountChange();
    }
    resetFilterDialog();
    if (filterChecked()) {
        setFilterChecked(false);
        reopenWithCondition(kUnfiltered);
    } else {
        rerunQuery();
    }
}

void TfrmGLAccounts::showSubAccount(int list, const QVariant& subAccountId)
{
    // The table is re-read before locate, so a code that was just inserted can be found.
    if (list != subList()) return;
    tblGLAcSub_->refresh();
    tblGLAcSub_->locate(QStringLiteral("SubAccountID"), subAccountId);
}

void TfrmGLAccounts::FormShow()
{
    // Showing keeps the current row; the caption tells a filter.
    setWindowTitle(filterChecked() ? kTitle + QStringLiteral("(Filter)") : kTitle);
    // The totals and history windows are offered once the program contains them.
    const bool totals = bool(ledger::accountViews().totals), history = bool(ledger::accountViews().history);
    mnuTotals->setEnabled(totals);
    btnTotals->setEnabled(totals);
    mnuHistory->setEnabled(history);
    btnHistory->setEnabled(history);
    // The focus starts in the list, where the keys work the accounts.
    currentGrid()->setFocus();
}

std::optional<int64_t> TfrmGLAccounts::currentAccount() const
{
    const QVariant key = currentKey();
    // An empty list or an invalid row gives no account.
    if (key.isNull()) return std::nullopt;
    return key.toLongLong();
}

std::unique_ptr<ui::RecordEditor> TfrmGLAccounts::createEditor()
{
    return std::make_unique<TfrmGLAccount>(query().database());
}

bool TfrmGLAccounts::confirmDelete()
{
    return ui::confirmDeletion(QStringLiteral("Hapus '") + query().asString(QStringLiteral("GLAccount")) +
                                   QStringLiteral(": ") + query().asString(QStringLiteral("AccountName")) +
                                   QStringLiteral("'") + QStringLiteral("?"),
                               this);
}

void TfrmGLAccounts::printList()
{
    std::unique_ptr<report::Report> report;
    {
        ui::WaitCursor wait;
        // The report gets the list's current condition and order, so it prints what is shown; the
        // wait cursor covers only building the report, not the preview.
        report = std::make_unique<TrptGLAccounts>(query().database(), query().condition(), query().order(),
                                                  listParameters(), TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

void TfrmGLAccounts::openSubEditor(bool existing)
{
    guarded([&] {
        ui::WaitCursor wait;
        // The editor works on the list that is currently shown.
        auto editor = std::make_unique<TfrmGLAccountSub>(query().database(), subList());
        if (!existing) editor->openNew();
        else if (!editor->openRecord(tblGLAcSub_->value(QStringLiteral("SubAccountID"))))
            throw std::runtime_error("Data tidak ditemukan; mungkin telah dihapus oleh pengguna lain.");
        // The editor leaves the unique_ptr only after opening succeeded; when an open fails, the
        // editor is deleted.
        editor.release()->show();
    });
}

void TfrmGLAccounts::newClick()
{
    if (subList() == 0) return mnuNewClick();
    openSubEditor(false);
}

void TfrmGLAccounts::editClick()
{
    if (subList() == 0) return mnuEditClick();
    // Without a current code this opens a new record instead of editing one.
    openSubEditor(tblGLAcSub_->isActive() && tblGLAcSub_->currentRow() >= 0);
}

void TfrmGLAccounts::deleteClick()
{
    const int list = subList();
    if (list == 0) {
        mnuDeleteClick();
        // The account lookups are announced after the base delete, whatever that delete did.
        guarded([] { ledger::accountsChanged(); });
        return;
    }
    // With no current code there is nothing to delete and no question is asked.
    if (!tblGLAcSub_->isActive() || tblGLAcSub_->currentRow() < 0) return;
    guarded([&] {
        if (!ui::confirmDeletion(QStringLiteral("Hapus '") + tblGLAcSub_->asString(QStringLiteral("SubAccount")) +
                                     QStringLiteral(": ") + tblGLAcSub_->asString(QStringLiteral("SubAccountName")) +
                                     QStringLiteral("'") + QStringLiteral("?"),
                                 this))
            return;
        tblGLAcSub_->softDelete();
        // The row is only marked; refresh then drops it from the grid through the DeletedAt
        // filter.
        tblGLAcSub_->refresh();
        ledger::subAccountsChanged(list);
    });
}

void TfrmGLAccounts::refreshClick()
{
    const int list = subList();
    if (list == 0) {
        mnuRefreshClick();
        guarded([] { ledger::accountsChanged(); });
        return;
    }
    guarded([&] {
        ui::WaitCursor wait;
        tblGLAcSub_->refresh();
        ledger::subAccountsChanged(list);
    });
}

void TfrmGLAccounts::filterClick()
{
    if (subList() == 0) return mnuFilterClick();
    // Triggering the checkable action has already toggled it; this toggles it back, so the code
    // list shows no filter state.
    mnuFilter->setChecked(!mnuFilter->isChecked());   // the code lists have no filter
}

void TfrmGLAccounts::findClick()
{
    if (subList() == 0) return mnuFindClick();
    ui::showInformation(QStringLiteral("Pencarian \"Subakun\" difilter berdasarkan subakun."), this);
}

void TfrmGLAccounts::printClick()
{
    if (subList() == 0) return mnuPrintClick();
    ui::showInformation(QStringLiteral("Cetak \"Subakun\" akan ditambahkan di fitur berikutnya."), this);
}

void TfrmGLAccounts::sortList(QAction* entry, const QString& orderLine, const QString& codeField)
{
    // The entry is checked whichever list is shown, so the menu shows the same order after
    // switching lists.
    entry->setChecked(true);
    guarded([&] {
        // The accounts sort through their SQL order line, the code table through its index field.
        if (subList() == 0) return sortBy(orderLine);
        tblGLAcSub_->setIndexFieldNames(codeField);
        tblGLAcSub_->refresh();
        // After the re-read the code grid starts at its first row.
        tblGLAcSub_->first();
    });
}

void TfrmGLAccounts::mnuSortAccountnoClick() { sortList(mnuSortAccountno, kOrderNumber, QStringLiteral("SubAccount")); }

void TfrmGLAccounts::mnuSortNameClick() { sortList(mnuSortName, kOrderName, QStringLiteral("SubAccountName")); }

void TfrmGLAccounts::openAccountView(const QString& right, const QString& title, const QString& codeListNotice,
                                     const std::function<void(int64_t)>& view)
{
    // On a code list the user gets a notice instead of the view.
    if (subList() != 0) return ui::showInformation(codeListNotice, this);
    const std::optional<int64_t> account = currentAccount();
    // Without a current account nothing happens and no message is shown.
    if (!account || !core::SecurityCheck(core::Session::current(), right, title)) return;
    if (view) guarded([&] { view(*account); });
}

void TfrmGLAccounts::mnuTotalsClick()
{
    openAccountView(QStringLiteral("GLBalances"), QStringLiteral("GL Totals"),
                    QStringLiteral("\"Total difilter berdasarkan subakun\" akan ditambahkan di fitur berikutnya."),
                    ledger::accountViews().totals);
}

void TfrmGLAccounts::mnuHistoryClick()
{
    openAccountView(QStringLiteral("GLHistory"), QStringLiteral("GL History"),
                    QStringLiteral("\"Histori difilter berdasarkan subaakun\" akan ditambahkan di fitur berikutnya."),
                    ledger::accountViews().history);
}

bool TfrmGLAccounts::eventFilter(QObject* watched, QEvent* event)
{
    // The code list's grid opens its editor as the accounts' grid does.
    if (!gridSub) return ui::ListWindow::eventFilter(watched, event);
    // Return and Enter in the code grid open its editor, as in the accounts' grid.
    if (watched == gridSub && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            editClick();
            return true;
        }
    }
    // A double click arrives at the viewport, not at the grid itself.
    if (watched == gridSub->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        editClick();
        return true;
    }
    return ui::ListWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Filter dialog

TfrmGLAccountsFilter::TfrmGLAccountsFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(kFilterDialog);
    setWindowTitle(QStringLiteral("Filter Akun"));
    // The item order gives AccountType as index plus one: Asset is 1 and Equity is 5.
    cboType = new QComboBox(choices);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->addItems({QStringLiteral("Asset"), QStringLiteral("Liability"), QStringLiteral("Revenue"),
                       QStringLiteral("Expense"), QStringLiteral("Equity")});
    // No type is chosen at first, so the filter starts without a type condition.
    cboType->setCurrentIndex(-1);
    auto* suspended = new QGroupBox(QStringLiteral("Ditangguhkan"), choices);
    rbSuspendedYes = new QRadioButton(QStringLiteral("Ya"), suspended);
    rbSuspendedYes->setObjectName(QStringLiteral("rbSuspendedYes"));
    rbSuspendedNo = new QRadioButton(QStringLiteral("Tidak"), suspended);
    rbSuspendedNo->setObjectName(QStringLiteral("rbSuspendedNo"));
    rbSuspendedAll = new QRadioButton(QStringLiteral("Semua"), suspended);
    rbSuspendedAll->setObjectName(QStringLiteral("rbSuspendedAll"));
    // "Semua" adds no condition, so this is the state that leaves suspension unfiltered.
    rbSuspendedAll->setChecked(true);
    auto* radios = new QHBoxLayout(suspended);
    for (QRadioButton* b : {rbSuspendedYes, rbSuspendedNo, rbSuspendedAll}) radios->addWidget(b);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Tipe:"), cboType);
    form->addRow(suspended);
}

ui::FilterConditions TfrmGLAccountsFilter::conditions() const
{
    ui::FilterConditions c;
    if (cboType->currentIndex() >= 0)
        c.add(QStringLiteral("(AccountType = :fAccountType)"),
              {{QStringLiteral("fAccountType"), cboType->currentIndex() + 1}});
    if (rbSuspendedYes->isChecked()) c.add(QStringLiteral("(Suspended = 1)"));
    // "Tidak" matches every value other than 1, not only 0.
    if (rbSuspendedNo->isChecked()) c.add(QStringLiteral("(Suspended <> 1)"));
    return c;
}
