/*
 * Shows the lines of GLHist read-only and routes each line to the window that produced it.
 * historyList builds the query, and the constructor adds the calculated period and source fields,
 * the columns, and the Sumber and Jurnal commands. A registry of HistorySource rules decides what
 * a line opens: modules fill it through addHistorySource and addDocumentHistorySource, and
 * historySourceFor queries it. registerHistoryWindows adds the GL journal rule and installs the
 * history account view. The filter dialog extends the account/year filter with account, source and
 * period boxes, and conditions() turns these into SQL conditions with their parameters.
 */
#include "ledger/GLHistoryForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "core/BS1Form.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/AccountChoice.h"
#include "ledger/GLAccountsForm.h"
#include "ledger/JVForm.h"
#include "platform/report/ListReport.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString kInstance = QStringLiteral("frmGLHistory");
const QString kFilterDialog = QStringLiteral("frmGLHistoryFilter");
const QString kTitle = QStringLiteral("Histori Buku Besar");
// Text of the period box when no period is filtered; conditions() and the box's handlers compare
// against it.
const QString kAll = QStringLiteral("<All>");

std::vector<ui::ExportColumn> exportColumns()
{
    // The shared account columns come first, then the history's own. SourceType is the calculated
    // field the constructor adds, not a table column.
    std::vector<ui::ExportColumn> c = ledger::accountExportColumns();
    c.insert(c.end(), {
        {QStringLiteral("GLYear"), QStringLiteral("Tahun")},
        {QStringLiteral("GLPeriod"), QStringLiteral("Periode")},
        {QStringLiteral("SourceType"), QStringLiteral("Sumber")},
        {QStringLiteral("JVNumber"), QStringLiteral("No. Jurnal")},
        {QStringLiteral("TransDate"), QStringLiteral("Tanggal")},
        {QStringLiteral("Amount"), QStringLiteral("Jumlah")},
        {QStringLiteral("TransDescription"), QStringLiteral("Deskripsi")},
    });
    return c;
}

ui::ListSettings historyList()
{
    ui::ListSettings s;
    s.title = kTitle;
    s.filterMark = QStringLiteral(" (Filtered)");
    // The LEFT OUTER joins keep a line whose account or sub-accounts are unset or missing, with
    // NULL names. In the order, the journal number and then GLHistID break ties, so lines with
    // equal year, period and date keep a fixed order.
    s.sql = {
        QStringLiteral("SELECT H.*,"),
        QStringLiteral("G.GLAccount, G.AccountName, G.AccountType,"),
        QStringLiteral("S1.SubAccount AS SubAccount1, S1.SubAccountName AS SubAccount1Name,"),
        QStringLiteral("S2.SubAccount AS SubAccount2, S2.SubAccountName AS SubAccount2Name,"),
        QStringLiteral("S3.SubAccount AS SubAccount3, S3.SubAccountName AS SubAccount3Name"),
        QStringLiteral("FROM GLHist H"),
        QStringLiteral("LEFT OUTER JOIN GLAccnt G ON G.GlAccountID = H.GLAccountID"),
        QStringLiteral("LEFT OUTER JOIN GLAcSub1 S1 ON S1.SubAccountID = H.SubAccount1ID"),
        QStringLiteral("LEFT OUTER JOIN GLAcSub2 S2 ON S2.SubAccountID = H.SubAccount2ID"),
        QStringLiteral("LEFT OUTER JOIN GLAcSub3 S3 ON S3.SubAccountID = H.SubAccount3ID"),
        QString(),
        QStringLiteral("ORDER BY GLYear DESC, GLPeriod DESC, TransDate DESC, JVNumber DESC, GLHistID DESC"),
    };
    s.conditionLine = 11;
    s.orderLine = 12;
    s.keyField = QStringLiteral("GLHistID");
    s.filterDialog = kFilterDialog;
    // No editor, no delete: the window only reads.
    s.hasEditor = false;
    s.hasPrint = true;
    s.deleteMode = ui::DeleteMode::None;
    s.exportColumns = exportColumns();
    s.exportFileName = kTitle;
    return s;
}

std::vector<ledger::HistorySource>& sourceRules()
{
    // The registry is a function-local static, so it exists on first use whichever module
    // registers first. Rules stay in the order they were added.
    static std::vector<ledger::HistorySource> rules;
    return rules;
}

// The source choices of the filter with the codes they stand for; "GL JVs" takes every type,
// the reversal lines included.
struct SourceChoice {
    const char* caption;
    const char* source;
    // nullptr stands for any type of the source, which only the "GL JVs" choice uses.
    const char* transType;
};
// conditions() indexes this array by the source combo's index, so its order must stay the order in
// which the items are added to cboSource.
constexpr SourceChoice kSources[] = {{"AP Invoices", "AP", "Inv"}, {"AP Cheques", "AP", "Chq"},
                                     {"AR Invoices", "AR", "Inv"}, {"AR Payments", "AR", "Pmt"},
                                     {"GL JVs", "GL", nullptr}};

}  // namespace

namespace ledger {

// Appends without a duplicate check; historySourceFor returns the first match, so a later rule
// that matches the same line is never used.
void addHistorySource(HistorySource rule) { sourceRules().push_back(std::move(rule)); }

void addDocumentHistorySource(const QString& source, const QString& transType, const QString& right,
                              const QString& title, const QString& idColumn, std::function<QWidget*(qint64)> open,
                              const QString& missing)
{
    // An existing rule that already matches blocks the new one, and that includes a rule with an
    // empty type for the same source.
    if (historySourceFor(source, transType)) return;
    // The lambda captures the column name, opener and warning by value. A NULL identifier warns
    // without calling open, and open returning nullptr warns as well.
    addHistorySource({source, transType, right, title, [idColumn, open, missing](const db::Record& line) {
                          const QVariant id = line.value(idColumn);
                          if (id.isNull() || !open(id.toLongLong())) ui::showWarning(missing);
                      }});
}

// Linear search in the order of addition. A rule with an empty type matches every type of its
// source, so it hides specific rules added after it: with {GL, any} added before {GL, "Rev"}, a
// lookup for (GL, "Rev") returns the first rule.
const HistorySource* historySourceFor(const QString& source, const QString& transType)
{
    for (const HistorySource& r : sourceRules())
        if (r.source == source && (r.transType.isEmpty() || r.transType == transType)) return &r;
    return nullptr;
}

void openJournalOfLine(const QVariant& jvid, const QString& jvNumber, QWidget* parent)
{
    db::Database* db = core::Session::current().database();
    // Without a session database nothing opens and no warning is shown.
    if (!db) return;
    std::unique_ptr<TfrmJV> editor;
    {
        // The wait cursor covers only building and loading the editor; the block closes before the
        // warning, so the message appears with the normal cursor.
        ui::WaitCursor wait;
        editor = std::make_unique<TfrmJV>(*db);
        if (!jvid.isNull() && editor->openRecord(jvid)) {
            // On success the unique_ptr gives the editor up, so the shown window outlives this
            // call.
            editor.release()->show();
            return;
        }
    }
    // An editor that failed to load is destroyed before the warning appears.
    editor.reset();
    // Lines other subsystems write straight into the history carry a number without a voucher.
    ui::showWarning(QStringLiteral("JV '") + jvNumber + QStringLiteral("'") + QStringLiteral(" not found...") +
                        QStringLiteral("\r") + QStringLiteral("It may have been unposted and deleted."),
                    parent);
}

void registerHistoryWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(kInstance, core::companyWindow<TfrmGLHistory>());
    registry.registerFactory(kFilterDialog, [] { return new TfrmGLHistoryFilter; }, ui::Lifetime::Program);
    // The GL rule is added only once. Its empty type covers every GL line, and mnuJVClick looks it
    // up with an empty type as well.
    if (!historySourceFor(QStringLiteral("GL"), {})) {
        // The right checked is "JVs", and the title for the refusal is empty.
        addHistorySource({QStringLiteral("GL"), {}, QStringLiteral("JVs"), {}, [](const db::Record& line) {
                              openJournalOfLine(line.value(QStringLiteral("JVID")), line.asString(QStringLiteral("JVNumber")),
                                                nullptr);
                          }});
    }
    AccountViews views = accountViews();
    views.history = [](int64_t glAccountId) {
        // Finds the open history window or creates it, then filters it to the account.
        if (auto* w = ui::WindowRegistry::instance().findOrCreate<TfrmGLHistory>(kInstance)) w->showAccount(glAccountId);
    };
    setAccountViews(std::move(views));
}

}  // namespace ledger

// ---------------------------------------------------------------------------------------

TfrmGLHistory::TfrmGLHistory(db::Database& db, QWidget* parent) : ui::ListWindow(db, historyList(), parent)
{
    setObjectName(kInstance);
    ledger::addAccountNameFields(query());
    // No padding is applied: period 3 of year 2025 shows as "3/2025".
    query().addCalculatedField(
        QStringLiteral("Periodppyyyy"), db::ColType::String,
        [](const db::Record& r) {
            return QVariant(r.asString(QStringLiteral("GLPeriod")) + QLatin1Char('/') + r.asString(QStringLiteral("GLYear")));
        },
        7);
    // For example, Source "AP" and TransType "Inv" give "AP Inv", the same codes that the filter's
    // source choices compare.
    query().addCalculatedField(
        QStringLiteral("SourceType"), db::ColType::String,
        [](const db::Record& r) {
            return QVariant(r.asString(QStringLiteral("Source")) + QLatin1Char(' ') + r.asString(QStringLiteral("TransType")));
        },
        6);
    // Wide enough for "12/2025", "02 Apr 25" and "AR Pmt" in the desktop font.
    const int period = addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 60);
    addColumn(QStringLiteral("TransDate"), QStringLiteral("Tanggal"), 72);
    addColumn(QStringLiteral("JVNumber"), QStringLiteral("No. Jurnal"), 70);
    addColumn(QStringLiteral("SourceType"), QStringLiteral("Sumber"), 62);
    addColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi"), 189);
    addColumn(QStringLiteral("Amount"), QStringLiteral("Jumlah"), 80);
    addColumn(QStringLiteral("GLAccountwSubs"), QStringLiteral("Kode Akun"), 82);
    addColumn(QStringLiteral("AccountNamewSubs"), QStringLiteral("Name"), 221);
    query().declareField(QStringLiteral("TransDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    query().declareField(QStringLiteral("Amount")).setDisplayFormat(ui::MoneyFormat);
    // Right alignment lines up one-digit and two-digit periods at the year.
    model()->column(period).alignment = Qt::AlignRight | Qt::AlignVCenter;

    btnFind->hide();
    mnuSource = ui::namedAction(this, "mnuSource", QStringLiteral("&Sumber"));
    mnuJV = ui::namedAction(this, "mnuJV", QStringLiteral("&Jurnal"));
    connect(mnuSource, &QAction::triggered, this, &TfrmGLHistory::mnuSourceClick);
    connect(mnuJV, &QAction::triggered, this, &TfrmGLHistory::mnuJVClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuSource);
    mnuData->addAction(mnuJV);
    // The popup gets separate actions with captions without accelerators; each one triggers its
    // menu action, so both places run the same slot.
    auto* popupSource = new QAction(QStringLiteral("Sumber"), this);
    auto* popupJV = new QAction(QStringLiteral("Jurnal"), this);
    connect(popupSource, &QAction::triggered, mnuSource, &QAction::trigger);
    connect(popupJV, &QAction::triggered, mnuJV, &QAction::trigger);
    popupGrid->addAction(popupSource);
    popupGrid->addAction(popupJV);
    openList();
}

void TfrmGLHistory::showAccount(int64_t glAccountId)
{
    ui::reportFailures(this, [&] {
        ui::WaitCursor wait;
        // The filter dialog shows the account the list is filtered by, also when this is its
        // first use: a "Filter" pressed without a change then keeps the account.
        // The reset comes first also on a new dialog: it records the empty choices that its
        // "&Reset" brings back.
        if (auto* dialog = ui::WindowRegistry::instance().findOrCreate<TfrmGLHistoryFilter>(kFilterDialog)) {
            dialog->btnResetClick();
            dialog->setGLAccountID(glAccountId);
        }
        // The list's filter is set directly, using the same condition text and parameter name that
        // conditions() produces for an account, so the dialog and the list agree.
        applyFilter(ui::FilterConditions().add(QStringLiteral("(H.GLAccountID = :fGLAccountID)"),
                                               {{QStringLiteral("fGLAccountID"), QVariant::fromValue<qlonglong>(glAccountId)}}));
        ui::showListAt(*this, QVariant());
    });
}

void TfrmGLHistory::mnuSourceClick()
{
    // Does nothing on an empty list or on a line without a journal number.
    if (query().isEmpty() || query().isNull(QStringLiteral("JVNumber"))) return;
    const db::Record line = query().current();
    const ledger::HistorySource* rule =
        ledger::historySourceFor(line.asString(QStringLiteral("Source")), line.asString(QStringLiteral("TransType")));
    // A source that no module registered, or a rule without an opener, does nothing.
    if (!rule || !rule->open) return;
    // The opened module's right is checked first; the rule's title names it in a refusal.
    if (!core::SecurityCheck(core::Session::current(), rule->right, rule->title)) return;
    guarded([&] { rule->open(line); });
}

void TfrmGLHistory::mnuJVClick()
{
    // The journal command always uses the GL rule, whatever the line's source, so an AP line also
    // opens its voucher through JVID.
    if (query().isEmpty() || query().isNull(QStringLiteral("JVNumber"))) return;
    const ledger::HistorySource* journal = ledger::historySourceFor(QStringLiteral("GL"), {});
    if (!journal || !core::SecurityCheck(core::Session::current(), journal->right, journal->title)) return;
    guarded([&] { journal->open(query().current()); });
}

bool TfrmGLHistory::rowActivated()
{
    // Enter and a double click open the line's source document.
    mnuSourceClick();
    // Always reports the activation as handled.
    return true;
}

void TfrmGLHistory::printList()
{
    report::ListLayout l;
    l.title = kTitle;
    // The short columns as wide as their captions and a date need at the readable floor.
    l.columns = {{QStringLiteral("GLAccountwSubs"), QStringLiteral("No. Akun"), 60},
                 report::ListColumn(QStringLiteral("AccountNamewSubs"), QStringLiteral("Nama"), 110).growing(),
                 {QStringLiteral("JVNumber"), QStringLiteral("No. Jurnal"), 50, Qt::AlignRight},
                 {QStringLiteral("Amount"), QStringLiteral("Jumlah"), 60, Qt::AlignRight, ui::MoneyFormat},
                 {QStringLiteral("TransDate"), QStringLiteral("Tanggal"), 52, Qt::AlignLeft, ui::ShortDateFormat},
                 report::ListColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi"), 110).growing(),
                 {QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 42, Qt::AlignRight},
                 {QStringLiteral("SourceType"), QStringLiteral("Sumber"), 42}};
    // No total band for an empty list.
    if (!query().isEmpty()) l.totals << QStringLiteral("Amount");
    report::ListReport::preview(l, query(), TfrmBS1::quickReportA4());
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmGLHistoryFilter::TfrmGLHistoryFilter(QWidget* parent)
    : ledger::AccountYearFilter(kFilterDialog, QStringLiteral("Filter Histori Buku Besar"), parent)
{
    editGLAccount = new QLineEdit(choices);
    editGLAccount->setObjectName(QStringLiteral("editGLAccount"));
    // The event filter below checks the account number when the box loses focus.
    editGLAccount->setMaxLength(10);
    editGLAccount->installEventFilter(this);
    cboGLAccount = new QComboBox(choices);
    cboGLAccount->setObjectName(QStringLiteral("cboGLAccount"));
    cboGLAccount->setMinimumWidth(220);
    cboSource = new QComboBox(choices);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    // Items go in kSources order, and index -1 leaves no source chosen.
    for (const SourceChoice& s : kSources) cboSource->addItem(QLatin1String(s.caption));
    cboSource->setCurrentIndex(-1);
    // The period starts at "<All>" with "Semua" checked, which means no period condition.
    editPeriod = new QLineEdit(kAll, choices);
    editPeriod->setObjectName(QStringLiteral("editPeriod"));
    editPeriod->installEventFilter(this);
    chkPeriodAll = new QCheckBox(QStringLiteral("Semua"), choices);
    chkPeriodAll->setObjectName(QStringLiteral("chkPeriodAll"));
    chkPeriodAll->setChecked(true);

    // Row 0 puts the account above the inherited rows, and row 2 puts the source after the
    // inherited type row; the period row goes last. The tab order below follows the same sequence.
    auto* form = qobject_cast<QFormLayout*>(choices->layout());
    auto* account = new QHBoxLayout;
    account->addWidget(editGLAccount);
    account->addWidget(cboGLAccount, 1);
    form->insertRow(0, QStringLiteral("Akun:"), account);
    form->insertRow(2, QStringLiteral("Sumber:"), cboSource);
    auto* period = new QHBoxLayout;
    period->addWidget(editPeriod);
    period->addWidget(chkPeriodAll);
    form->addRow(QStringLiteral("Periode:"), period);
    // The focus order follows the rows.
    setTabOrder(editGLAccount, cboGLAccount);
    setTabOrder(cboGLAccount, cboAccountType);
    setTabOrder(cboAccountType, cboSource);
    setTabOrder(cboSource, editYear);
    setTabOrder(chkYearAll, editPeriod);
    setTabOrder(editPeriod, chkPeriodAll);

    // Account and type exclude each other.
    connect(editGLAccount, &QLineEdit::textEdited, this,
            [this](const QString& number) { ledger::chooseAccountByNumber(cboGLAccount, number); });
    // Choosing a name writes its number into the number box and clears the type.
    connect(cboGLAccount, &QComboBox::activated, this, [this](int index) {
        editGLAccount->setText(ledger::accountNumberOf(cboGLAccount->itemData(index)));
        cboAccountType->setCurrentIndex(-1);
    });
    // An index of -1 comes from clearing the name box; the number box then empties too.
    connect(cboGLAccount, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0) editGLAccount->clear();   // Delete in the name box
    });
    // Choosing a type clears the account, both in the combo and in the number box.
    connect(cboAccountType, &QComboBox::activated, this, [this] { setGLAccountID(0); });
    connect(chkPeriodAll, &QCheckBox::toggled, this, [this](bool all) {
        // While the user is typing in the period box, toggling the check box leaves the text
        // alone. Otherwise checking it writes "<All>" and unchecking it writes "1".
        if (!editPeriod->hasFocus()) editPeriod->setText(all ? kAll : QStringLiteral("1"));
    });
    // Typing a period turns "Semua" off, so the typed period is used.
    connect(editPeriod, &QLineEdit::textEdited, this, [this] { chkPeriodAll->setChecked(false); });
}

int64_t TfrmGLHistoryFilter::GLAccountID() const
{
    // The combo's item data is the account key; with nothing chosen the result is 0.
    return cboGLAccount->currentIndex() >= 0 ? cboGLAccount->currentData().toLongLong() : 0;
}

void TfrmGLHistoryFilter::setGLAccountID(int64_t id)
{
    // The names are filled first, so findData searches the current list of accounts.
    ledger::fillAccountNames(cboGLAccount);
    // An id of zero or less clears both the combo and the number box.
    const int index = id > 0 ? cboGLAccount->findData(QVariant::fromValue<qlonglong>(id)) : -1;
    cboGLAccount->setCurrentIndex(index);
    editGLAccount->setText(index >= 0 ? ledger::accountNumberOf(cboGLAccount->itemData(index)) : QString());
}

void TfrmGLHistoryFilter::editGLAccountExit()
{
    const QString number = editGLAccount->text();
    // An empty number is accepted and leaves the current choice alone.
    if (number.isEmpty()) return;
    ledger::chooseAccountByNumber(cboGLAccount, number);
    if (cboGLAccount->currentIndex() < 0)
        ui::refuseAt(editGLAccount, QStringLiteral("Account no. '") + number + QStringLiteral("'") +
                                        QStringLiteral(" not found"));
    // Reached only with a known number, because refuseAt throws on an unknown one; the type is
    // then cleared.
    cboAccountType->setCurrentIndex(-1);
}

void TfrmGLHistoryFilter::showEvent(QShowEvent* event)
{
    try {
        // A failure while filling the names is reported, and showing the dialog goes on.
        ledger::fillAccountNames(cboGLAccount);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    ledger::AccountYearFilter::showEvent(event);
    // Restores "<All>" if the box was left with other text while "Semua" stayed checked.
    if (chkPeriodAll->isChecked()) editPeriod->setText(kAll);
    editGLAccount->setFocus();
    editGLAccount->selectAll();
}

bool TfrmGLHistoryFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Focus changes are handled only while the dialog is visible, so losing focus during hiding
    // checks nothing.
    if (event->type() == QEvent::FocusOut && isVisible()) {
        const QWidget* next = QApplication::focusWidget();
        // Leaving the number box checks it, unless the user is cancelling or resetting.
        if (watched == editGLAccount && next != btnCancel && next != btnReset && next != btnOK) {
            // The refusal is reported here instead of letting it escape the event handler.
            try {
                editGLAccountExit();
            } catch (const std::exception& e) {
                ui::reportError(e, this);
            }
        }
        // Leaving the period box empty puts "<All>" back.
        if (watched == editPeriod && editPeriod->text().trimmed().isEmpty()) {
            chkPeriodAll->setChecked(true);
            editPeriod->setText(kAll);
        }
    }
    // Every event is passed on to the base filter, whether it was handled here or not.
    return ledger::AccountYearFilter::eventFilter(watched, event);
}

ui::FilterConditions TfrmGLHistoryFilter::conditions() const
{
    ui::FilterConditions c;
    // A number that was typed but never resolved is checked now; pressing OK skips the focus-out
    // check. An unknown number makes conditions() throw.
    if (!editGLAccount->text().isEmpty() && cboGLAccount->currentIndex() < 0)
        const_cast<TfrmGLHistoryFilter*>(this)->editGLAccountExit();
    if (const int64_t account = GLAccountID(); account > 0) {
        cboAccountType->setCurrentIndex(-1);   // an account chosen ignores the type
        c.add(QStringLiteral("(H.GLAccountID = :fGLAccountID)"),
              {{QStringLiteral("fGLAccountID"), QVariant::fromValue<qlonglong>(account)}});
    }
    if (const int s = cboSource->currentIndex(); s >= 0) {
        const SourceChoice& choice = kSources[s];
        // A choice with a type filters on both codes; "GL JVs" filters on the source alone.
        if (choice.transType)
            c.add(QStringLiteral("(H.Source = :fSource) AND (H.TransType = :fTransType)"),
                  {{QStringLiteral("fSource"), QLatin1String(choice.source)},
                   {QStringLiteral("fTransType"), QLatin1String(choice.transType)}});
        else
            c.add(QStringLiteral("(H.Source = :fSource)"), {{QStringLiteral("fSource"), QLatin1String(choice.source)}});
    }
    // The type and year as the totals window builds them, their parameters with them.
    const ui::FilterConditions typeAndYear = ledger::AccountYearFilter::conditions();
    // The inherited parameters go with the first inherited condition only, so each parameter is
    // added once.
    bool first = true;
    for (const QString& cond : typeAndYear.conditions()) {
        c.add(cond, first ? typeAndYear.params() : QVariantMap());
        first = false;
    }
    // A period condition is added only when "Semua" is off and the text is not "<All>".
    if (!chkPeriodAll->isChecked() && editPeriod->text() != kAll) {
        int period = 0;
        try {
            period = ledger::readFilterPeriod(editPeriod->text());
        } catch (...) {
            ui::focusControl(editPeriod);
            throw;
        }
        c.add(QStringLiteral("(H.GLPeriod = :fGLPeriod)"), {{QStringLiteral("fGLPeriod"), period}});
    }
    return c;
}
