/*
 * Holds what the account totals and budget windows share: text helpers for the combined account
 * and name columns, checks for a typed filter year or period, the list SQL and print layout built
 * from a table and alias, a list window that keeps its key columns in view while the amount
 * columns step, and the type and year filter. The constructor adds the calculated name fields to
 * the window's query before addAmountColumns binds grid columns to them. Scroll-bar steps and row
 * clicks change the FrozenAmountColumns state, and applyHidden copies it to the grid. The filter's
 * proposed year comes from one static shared by every dialog.
 */
#include "ledger/AccountAmountsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include "core/Security.h"
#include "core/Session.h"
#include "platform/db/Database.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowRegistry.h"

namespace ledger {

QString accountWithSubs(const QString& account, const QString& sub1, const QString& sub2, const QString& sub3)
{
    // Example: account "1100", subs "", "02", "" gives "1100- " at slot 1, since a later slot is
    // set, then "1100- -02"; slot 3 adds nothing, because no slot follows it.
    const QString subs[3] = {sub1, sub2, sub3};
    QString text = account;
    for (int i = 0; i < 3; ++i) {
        if (!subs[i].isEmpty()) text += QLatin1Char('-') + subs[i];
        else if (std::any_of(subs + i + 1, subs + 3, [](const QString& s) { return !s.isEmpty(); }))
            text += QStringLiteral("- ");
    }
    return text;
}

QString nameWithSubs(const QString& name, const QString& sub1, const QString& sub2, const QString& sub3)
{
    QString text = name;
    // Empty names leave no placeholder: "Cash", "", "Petty", "" gives "Cash - Petty".
    for (const QString& s : {sub1, sub2, sub3})
        if (!s.isEmpty()) text += QStringLiteral(" - ") + s;
    return text;
}

void FrozenAmountColumns::stepRight()
{
    // With first 3 and last 15, hidden_ stops at 12, so columns 3 to 14 can be hidden and column
    // 15 always shows.
    if (first_ + hidden_ < last_) ++hidden_;
}

void FrozenAmountColumns::stepLeft()
{
    if (hidden_ > 0) --hidden_;
}

// Example: " 2024 " passes as 2024, and "0" passes; "2051", "+1999", "-5" and "20a4" are refused.
// The digit check catches the signs that toInt alone would accept.
int readFilterYear(const QString& text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int year = t.toInt(&ok);
    const bool digits = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    if (!ok || !digits || year > 2050)
        throw ui::InputError(QStringLiteral("Tahun '%1' tidak sesuai.\rMasukkan tahun 4 digit (0 - 2050).").arg(text));
    return year;
}

int readFilterPeriod(const QString& text)
{
    const QString t = text.trimmed();
    // Two digits at most, checked before toInt: "07" gives 7, while "007", "0", "13" and "" are
    // refused.
    const bool digits = !t.isEmpty() && t.size() <= 2 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    const int period = digits ? t.toInt() : 0;
    if (period < 1 || period > 12)
        throw ui::InputError(QStringLiteral("Periode '%1' tidak sesuai.\rMasukkan periode 1 - 12.").arg(text));
    return period;
}

QString accountAmountsOrder(const QString& alias, bool byName)
{
    // The year comes last, so each account's years follow each other. Example: alias "t" by number
    // gives "ORDER BY g.GLAccount, s1.SubAccount, s2.SubAccount, s3.SubAccount, t.GLYear".
    return byName ? QStringLiteral("ORDER BY g.AccountName, s1.SubAccountName, s2.SubAccountName, s3.SubAccountName, %1.GLYear")
                        .arg(alias)
                  : QStringLiteral("ORDER BY g.GLAccount, s1.SubAccount, s2.SubAccount, s3.SubAccount, %1.GLYear").arg(alias);
}

ui::ListSettings accountAmountsList(const QString& title, const QString& filterDialog, const QString& rowColumns,
                                    const QString& table, const QString& alias, const QString& join)
{
    const QString unfiltered = QStringLiteral("WHERE g.DeletedAt IS NULL");
    ui::ListSettings s;
    s.title = title;
    s.filterMark = QStringLiteral(" (Filtered)");
    s.sql = {
        QStringLiteral("SELECT g.GLAccountID, g.GLAccount, g.AccountName, g.AccountType,"),
        rowColumns,
        QStringLiteral("s1.SubAccount as SubAccount1, s1.SubAccountName as SubAccount1Name,"),
        QStringLiteral("s2.SubAccount as SubAccount2, s2.SubAccountName as SubAccount2Name,"),
        QStringLiteral("s3.SubAccount as SubAccount3, s3.SubAccountName as SubAccount3Name"),
        QStringLiteral("FROM GLAccnt g"),
        QStringLiteral("LEFT OUTER JOIN %1 %2 on g.GLAccountID = %2.GLAccountID%3").arg(table, alias, join),
        QStringLiteral("LEFT OUTER JOIN GLAcSub1 s1 on %1.SubAccount1ID = s1.SubAccountID").arg(alias),
        QStringLiteral("LEFT OUTER JOIN GLAcSub2 s2 on %1.SubAccount2ID = s2.SubAccountID").arg(alias),
        QStringLiteral("LEFT OUTER JOIN GLAcSub3 s3 on %1.SubAccount3ID = s3.SubAccountID").arg(alias),
        unfiltered,
        accountAmountsOrder(alias, false),
    };
    // The WHERE and ORDER BY are the eleventh and twelfth entries of sql; adding or removing an
    // entry before them shifts both.
    s.conditionLine = 11;
    s.orderLine = 12;
    // The same live-accounts predicate serves as the starting condition, the reset condition and
    // the soft-delete test.
    s.defaultCondition = unfiltered;
    s.softDelete = QStringLiteral("g.DeletedAt IS NULL");
    s.keyField = QStringLiteral("GLAccountID");
    s.filterDialog = filterDialog;
    s.findDialog = QStringLiteral("frmGLAccountsFind");
    s.hasEditor = false;
    s.hasPrint = true;
    s.deleteMode = ui::DeleteMode::None;
    return s;
}

report::ListLayout accountAmountsLayout(const QString& title, const QString& periodField, const QString& format)
{
    report::ListLayout l;
    l.title = title;
    l.landscape = true;
    // Thirteen amounts at the money bound take more than a landscape page, so each account
    // prints on two lines: number, year, opening balance and periods 1-6 on the first; its name
    // and periods 7-12, each under its half-year's twin, on the second, where the name can wrap.
    const QString account = QStringLiteral("GLAccountwSubs");
    l.columns = {{account, QStringLiteral("No. Akun"), 60},
                 {QStringLiteral("GLYear"), QStringLiteral("Tahun"), 36, Qt::AlignCenter},
                 {QStringLiteral("OpeningBal"), QStringLiteral("Saldo Awal"), 54, Qt::AlignRight, format}};
    l.columns.push_back(report::ListColumn(QStringLiteral("AccountNamewSubs"), QStringLiteral("Nama"), 130)
                            .growing()
                            .under(account));
    const auto period = [&](int p) {
        return report::ListColumn(periodField + QString::number(p), QStringLiteral("Periode %1").arg(p), 52,
                                  Qt::AlignRight, format);
    };
    // Each pass adds period p, then period p + 6 placed under it, so the vector runs 1, 7, 2, 8, …
    // 6, 12.
    for (int p = 1; p <= 6; ++p) {
        l.columns.push_back(period(p));
        l.columns.push_back(period(p + 6).under(periodField + QString::number(p)));
    }
    return l;
}

void openAccountListAt(const QString& instance, int64_t glAccountId)
{
    auto& registry = ui::WindowRegistry::instance();
    auto* list = registry.findOrCreate<AccountAmountsWindow>(instance);
    // Nothing opens and nothing is reported when the registry returns no window.
    if (!list) return;
    ui::reportFailures(list, [&] {
        ui::WaitCursor wait;
        if (auto* dialog = registry.find<ui::FilterDialog>(list->settings().filterDialog)) {
            try {
                // The dialog's reset runs first, so its fields match the cleared filter the list
                // is re-read with below.
                dialog->btnResetClick();
            } catch (...) {
                // A failed reset must not keep the window from opening.
            }
        }
        list->setFilterChecked(false);
        list->reopenWithCondition(list->settings().defaultCondition);
        // The key goes as a qlonglong variant to match the GLAccountID key field.
        ui::showListAt(*list, QVariant::fromValue<qlonglong>(glAccountId));
    });
}

// ---------------------------------------------------------------------------------------

namespace {

// The sub-account field names; adding "Name" gives the name fields, e.g. "SubAccount1Name".
const QString kSubs[3] = {QStringLiteral("SubAccount1"), QStringLiteral("SubAccount2"), QStringLiteral("SubAccount3")};

}  // namespace

std::vector<ui::ExportColumn> accountExportColumns()
{
    return {
        {QStringLiteral("GLAccount"), QStringLiteral("Akun")},
        {QStringLiteral("SubAccount1"), QStringLiteral("Sub1")},
        {QStringLiteral("SubAccount2"), QStringLiteral("Sub2")},
        {QStringLiteral("SubAccount3"), QStringLiteral("Sub3")},
        {QStringLiteral("AccountName"), QStringLiteral("Nama Akun")},
        {QStringLiteral("SubAccount1Name"), QStringLiteral("NamaSub1")},
        {QStringLiteral("SubAccount2Name"), QStringLiteral("NamaSub2")},
        {QStringLiteral("SubAccount3Name"), QStringLiteral("NamaSub3")},
    };
}

void addAccountNameFields(db::Query& query)
{
    // Both fields are added before the query opens, and each reads the current record whenever it
    // is evaluated; 28 and 89 are passed as given.
    query.addCalculatedField(
        QStringLiteral("GLAccountwSubs"), db::ColType::String,
        [](const db::Record& r) {
            return QVariant(accountWithSubs(r.asString(QStringLiteral("GLAccount")), r.asString(kSubs[0]),
                                            r.asString(kSubs[1]), r.asString(kSubs[2])));
        },
        28);
    query.addCalculatedField(
        QStringLiteral("AccountNamewSubs"), db::ColType::String,
        [](const db::Record& r) {
            return QVariant(nameWithSubs(r.asString(QStringLiteral("AccountName")), r.asString(kSubs[0] + "Name"),
                                         r.asString(kSubs[1] + "Name"), r.asString(kSubs[2] + "Name")));
        },
        89);
}

AccountAmountsWindow::AccountAmountsWindow(db::Database& db, ui::ListSettings settings, QWidget* parent)
    : ui::ListWindow(db, std::move(settings), parent)
{
    addAccountNameFields(query());
    // Row clicks in the grid reach eventFilter, which shows every amount column again.
    grid()->viewport()->installEventFilter(this);
    // Each step of the horizontal scroll bar moves the amount columns by one while the key
    // columns stay; the bar itself does not move the view.
    QScrollBar* bar = grid()->horizontalScrollBar();
    // actionTriggered comes before the slider's value changes; setting the slider back to the
    // current value cancels the move, so only the column step takes effect. Drags and other
    // actions pass through.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
        const bool right = action == QAbstractSlider::SliderSingleStepAdd || action == QAbstractSlider::SliderPageStepAdd;
        const bool left = action == QAbstractSlider::SliderSingleStepSub || action == QAbstractSlider::SliderPageStepSub;
        if (!right && !left) return;
        if (left && frozen_.hiddenCount() == 0) return;   // at the left edge the bar scrolls as usual
        bar->setSliderPosition(bar->value());
        stepAmountColumns(right);
    });
}

// Columns go in grid order 0 account, 1 name, 2 year, 3 opening balance, 4 to 15 periods;
// frozen_{3, 15} and applyHidden depend on these indices.
void AccountAmountsWindow::addAmountColumns(int yearWidth, int amountWidth, int periodWidth,
                                            const QString& periodField, const QString& amountFormat)
{
    addColumn(QStringLiteral("GLAccountwSubs"), QStringLiteral("Kode Akun"), 82);
    addColumn(QStringLiteral("AccountNamewSubs"), QStringLiteral("Nama"), 231);
    addColumn(QStringLiteral("GLYear"), QStringLiteral("Tahun"), yearWidth);
    // The amount fields are known before the query opens only when they are calculated.
    const auto format = [&](const QString& name) {
        // A calculated field already exists; any other is declared so that its format is in place
        // when the query opens.
        db::Field* f = query().findField(name);
        (f ? *f : query().declareField(name)).setDisplayFormat(amountFormat);
    };
    addColumn(QStringLiteral("OpeningBal"), QStringLiteral("Saldo Awal"), amountWidth);
    format(QStringLiteral("OpeningBal"));
    for (int p = 1; p <= 12; ++p) {
        const QString field = periodField + QString::number(p);
        addColumn(field, QStringLiteral("Periode %1").arg(p), periodWidth);
        format(field);
    }
}

void AccountAmountsWindow::openAccountView(const QString& right, const QString& title,
                                     const std::function<void(int64_t)>& view)
{
    const std::optional<int64_t> account = currentAccount();
    // With no current account, or no view function, the rights check is skipped and nothing opens.
    if (!account || !view) return;
    if (!core::SecurityCheck(core::Session::current(), right, title)) return;
    guarded([&] { view(*account); });
}

void AccountAmountsWindow::stepAmountColumns(bool right)
{
    if (right) frozen_.stepRight();
    else frozen_.stepLeft();
    applyHidden();
}

void AccountAmountsWindow::applyHidden()
{
    // Example: with two hidden, columns 3 and 4 are hidden and 5 to 15 show.
    for (int c = 3; c <= 15; ++c) grid()->setColumnHidden(c, frozen_.isHidden(c));
}

std::optional<int64_t> AccountAmountsWindow::currentAccount() const
{
    // query() is not const, hence the cast. An invalid or null id gives no account.
    const QVariant id = const_cast<AccountAmountsWindow*>(this)->query().value(QStringLiteral("GLAccountID"));
    if (!id.isValid() || id.isNull()) return std::nullopt;
    return db::variantToInt(id);
}

bool AccountAmountsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click on another row shows every amount column again.
    if (watched == grid()->viewport() && event->type() == QEvent::MouseButtonPress && frozen_.hiddenCount() > 0) {
        const QModelIndex at = grid()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // Clicks outside any row, or on the current row, keep the hidden columns; the base filter
        // runs in every case.
        if (at.isValid() && at.row() != grid()->currentIndex().row()) {
            frozen_.showAll();
            applyHidden();
        }
    }
    return ui::ListWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// Filter

namespace {

const QString kAll = QStringLiteral("<All>");

int companyFiscalYear()
{
    // Returns 0 when there is no database, no row for company 1, or a null fiscal year.
    db::Database* db = core::Session::current().database();
    if (!db) return 0;
    auto st = db->prepare("SELECT FiscalYear FROM Company WHERE CompanyNo = 1");
    return st.step() && !st.isNull(0) ? st.getInt(0) : 0;
}

}  // namespace

int& AccountYearFilter::fiscalYear()
{
    // Shared by every filter dialog; any value of 0 or more replaces the company's fiscal year.
    static int year = -1;   // -1: read from the company record
    return year;
}

AccountYearFilter::AccountYearFilter(const QString& instance, const QString& caption, QWidget* parent)
    : ui::FilterDialog(parent)
{
    setObjectName(instance);
    setWindowTitle(caption);
    cboAccountType = new QComboBox(choices);
    cboAccountType->setObjectName(QStringLiteral("cboAccountType"));
    cboAccountType->addItems({QStringLiteral("Asset"), QStringLiteral("Liability"), QStringLiteral("Revenue"),
                              QStringLiteral("Expense"), QStringLiteral("Equity")});
    // Index -1 means no type is chosen, so conditions() adds no type test.
    cboAccountType->setCurrentIndex(-1);
    editYear = new QLineEdit(kAll, choices);
    editYear->setObjectName(QStringLiteral("editYear"));
    editYear->installEventFilter(this);
    chkYearAll = new QCheckBox(QStringLiteral("Semua"), choices);
    chkYearAll->setObjectName(QStringLiteral("chkYearAll"));
    chkYearAll->setChecked(true);
    connect(chkYearAll, &QCheckBox::toggled, this, [this](bool all) {
        // While the user types in the box, a toggle leaves the text alone; the textEdited handler
        // below unchecks the box, and without this check that would replace what was typed.
        if (editYear->hasFocus()) return;
        if (all) editYear->setText(kAll);
        else {
            const int fy = fiscalYear() >= 0 ? fiscalYear() : companyFiscalYear();
            // Example: override -1 and a company year of 0 give "1997"; a company year of 2023
            // gives "2023".
            editYear->setText(QString::number(fy > 0 ? fy : 1997));
        }
    });
    // textEdited fires only on user edits, not on setText, so writing "<All>" does not uncheck the
    // box.
    connect(editYear, &QLineEdit::textEdited, this, [this] { chkYearAll->setChecked(false); });
    auto* year = new QHBoxLayout;
    year->addWidget(editYear);
    year->addWidget(chkYearAll);
    auto* form = new QFormLayout(choices);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("Tipe:"), cboAccountType);
    form->addRow(QStringLiteral("Tahun:"), year);
}

void AccountYearFilter::showEvent(QShowEvent* event)
{
    ui::FilterDialog::showEvent(event);
    // Drops any year left from before when "Semua" is checked.
    if (chkYearAll->isChecked()) editYear->setText(kAll);
}

bool AccountYearFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the year box empty puts "<All>" back.
    if (watched == editYear && event->type() == QEvent::FocusOut && editYear->text().trimmed().isEmpty()) {
        chkYearAll->setChecked(true);
        // Written after the check as well, since the toggle handler skips its own setText while
        // the box still has focus.
        editYear->setText(kAll);
    }
    return ui::FilterDialog::eventFilter(watched, event);
}

ui::FilterConditions AccountYearFilter::conditions() const
{
    ui::FilterConditions c;
    if (cboAccountType->currentIndex() >= 0)
        c.add(QStringLiteral("(AccountType = :fAccountType)"),
              {{QStringLiteral("fAccountType"), cboAccountType->currentIndex() + 1}});
    // An unchecked box that still reads "<All>" adds no year test.
    if (!chkYearAll->isChecked() && editYear->text() != kAll) {
        int year = 0;
        try {
            year = readFilterYear(editYear->text());
        } catch (...) {
            // The bad text is selected for retyping, then the error goes on to the caller, and no
            // condition is returned.
            editYear->setFocus();
            editYear->selectAll();
            throw;
        }
        // The year is bound as a parameter, not pasted into the SQL.
        c.add(QStringLiteral("(GLYear = :fGLYear)"), {{QStringLiteral("fGLYear"), year}});
    }
    return c;
}

}  // namespace ledger
