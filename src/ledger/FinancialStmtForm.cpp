/*
 * Holds the statement designer and the small dialog that picks which standard template to build.
 * TfrmFinancialStmt keeps the statement in `editor_`, an FStmtEditor, and the grids only show it.
 * Each edit is handed to `editor_`, then fillLines and fillProperties rebuild the grids, setting
 * `filling_` so the grids' own change signals during the rebuild are ignored. The line chosen in
 * DBGrid1 shows its ranges in gridAccounts and its memberships in gridTotals. There
 * `pendingRange_` and `pendingTotal_` add a blank row that exists only on screen until it is
 * filled in. Saving emits saved(id), and closing asks about changes unless `closing_` is set.
 */
#include "ledger/FinancialStmtForm.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

#include "ledger/AccountPickers.h"
#include "platform/db/Database.h"
#include "platform/services/Prompter.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"

using namespace ledger;

using ui::named;

namespace {

const QString NewCaption = QStringLiteral("Laporan Keuangan Baru");
// Shown before a template replaces lines that are already present.
const QString ReplaceLines = QStringLiteral("Buat Otomatis akan mengganti baris laporan sebelumnya.");

// A pick list in a grid cell; the choice is handed to `chosen` (the form applies it to the
// statement and refills the grid), never written into the cell directly.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using Choices = std::function<std::vector<std::pair<QString, int>>()>;
    using Chosen = std::function<void(const QModelIndex&, const QString&, int)>;
    // Choices are fetched anew each time an editor opens, so a list such as the total lines
    // follows the statement's current state.
    ChoiceDelegate(Choices choices, Chosen chosen, QObject* parent)
        : QStyledItemDelegate(parent), choices_(std::move(choices)), chosen_(std::move(chosen))
    {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* box = new QComboBox(parent);
        for (const auto& [text, data] : choices_()) box->addItem(text, data);
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // A cell text that is not among the choices leaves the box with no choice.
        box->setCurrentIndex(box->findText(index.data().toString()));
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* box = static_cast<QComboBox*>(editor);
        // With no choice, nothing is applied and the cell keeps its text.
        if (box->currentIndex() < 0) return;
        // After the editor has gone: applying refills the grid the editor sits in.
        const QPersistentModelIndex at(index);
        const QString text = box->currentText();
        const int data = box->currentData().toInt();
        // The call is queued to run once the editor has closed. The index is persistent and the
        // text and data are copied, because the editor is gone by then. const_cast is needed
        // because this override is const while invokeMethod takes a non-const context object.
        QMetaObject::invokeMethod(
            const_cast<ChoiceDelegate*>(this), [this, at, text, data] { chosen_(at, text, data); },
            Qt::QueuedConnection);
    }

private:
    Choices choices_;
    Chosen chosen_;
};

// The grid takes ownership of the item once it is set.
QTableWidgetItem* cell(const QString& text, bool editable = true)
{
    auto* item = new QTableWidgetItem(text);
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// A pop-up command whose shortcut works while its grid has the focus.
QAction* action(QWidget* owner, const char* name, const QString& text, const QKeySequence& key)
{
    // Added to its owner so that the shortcut works at all; the context confines it to that grid
    // and its children.
    QAction* a = ui::namedAction(owner, name, text);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(a);
    return a;
}

void popUp(QTableWidget* grid, const QList<QAction*>& actions)
{
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [grid, actions](const QPoint& at) {
        QMenu menu(grid);
        for (QAction* a : actions) {
            if (a)
                menu.addAction(a);
            else
                menu.addSeparator();
        }
        menu.exec(grid->viewport()->mapToGlobal(at));
    });
}

// Returns 0 when no account has that number.
int accountId(db::Database& db, const QString& number)
{
    db::Statement st = db.prepare("SELECT GLAccountID FROM GLAccnt WHERE GLAccount = :n");
    st.bind(":n", number);
    return st.step() ? st.getInt(0) : 0;
}

// Returns an empty string when no account has that id.
QString accountNumber(db::Database& db, int id)
{
    db::Statement st = db.prepare("SELECT GLAccount FROM GLAccnt WHERE GLAccountID = :id");
    st.bind(":id", id);
    return st.step() ? st.getText(0) : QString();
}

}  // namespace

// ---------------------------------------------------------------------------------------

TfrmFinancialStmtAuto::TfrmFinancialStmtAuto(const QString& columnFormat, QWidget* parent) : QDialog(parent)
{
    // The type is preselected from the current format: balance sheet when the format starts with
    // "Neraca", income statement otherwise.
    setObjectName(QStringLiteral("frmFinancialStmtAuto"));
    setWindowTitle(QStringLiteral("Membuat Lap. Keuangan Otomatis"));
    auto* group = new QGroupBox(QStringLiteral("Tipe Laporan"), this);
    optIncomeStmt = named(new QRadioButton(QStringLiteral("Laba/Rugi"), group), "optIncomeStmt");
    optBalanceSheet = named(new QRadioButton(QStringLiteral("Neraca"), group), "optBalanceSheet");
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(optIncomeStmt);
    choices->addWidget(optBalanceSheet);
    (columnFormat.startsWith(QLatin1String("Neraca")) ? optBalanceSheet : optIncomeStmt)->setChecked(true);
    const ui::ButtonRow buttons = ui::okCancelRow(this, ui::OkCaption);
    btnOK = buttons.ok;
    btnCancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons.layout);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

// A balance sheet is read as "income statement not chosen".
bool TfrmFinancialStmtAuto::incomeStatementChosen() const { return optIncomeStmt->isChecked(); }

// ---------------------------------------------------------------------------------------

TfrmFinancialStmt::~TfrmFinancialStmt() { ui::quietForTeardown(this); }

// An id that loads nothing opens an empty statement, just as a new one does. The window deletes
// itself once closed.
TfrmFinancialStmt::TfrmFinancialStmt(db::Database& db, std::optional<int> stmtId, QWidget* parent)
    : QWidget(parent, Qt::Window),
      db_(db),
      editor_(stmtId ? loadFStmt(db, *stmtId).value_or(FStmtStatement{}) : FStmtStatement{})
{
    setObjectName(QStringLiteral("frmFinancialStmt"));
    setAttribute(Qt::WA_DeleteOnClose);
    const ui::ScreenScale& scale = ui::ScreenScale::instance();

    editStmtTitle = named(new QLineEdit(this), "editStmtTitle");
    editStmtTitle->setMaxLength(40);
    cboColumnFormat = named(new QComboBox(this), "cboColumnFormat");
    // Each format shows its caption and carries its code as item data, which the setters and
    // findData lookups below use.
    for (FStmtFormat f : fstmtFormats()) cboColumnFormat->addItem(fstmtFormatCaption(f), fstmtFormatCode(f));
    auto* header = new QGridLayout;
    header->addWidget(new QLabel(QStringLiteral("Judul:"), this), 0, 0);
    header->addWidget(editStmtTitle, 0, 1);
    header->addWidget(new QLabel(QStringLiteral("Format:"), this), 1, 0);
    header->addWidget(cboColumnFormat, 1, 1);
    header->setColumnStretch(1, 1);

    DBGrid1 = named(new QTableWidget(0, 2, this), "DBGrid1");
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Judul Baris"), QStringLiteral("Tipe")});
    DBGrid1->setColumnWidth(0, scale.round(156));
    // The type column shows its longest type ("Detail Pendapatan") whole in the window's font.
    int typeWidth = scale.round(95);
    // Each type text's advance plus 12 scaled pixels of padding sets the width. The extra width
    // beyond 95 widens the grid's minimum and the window by the same amount.
    for (const QString& t : fstmtLineTypeTexts())
        typeWidth = std::max(typeWidth, DBGrid1->fontMetrics().horizontalAdvance(t) + scale.round(12));
    const int typeExtra = typeWidth - scale.round(95);
    DBGrid1->setColumnWidth(1, typeWidth);
    DBGrid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setMinimumWidth(scale.round(156 + 95 + 40) + typeExtra);
    // The type column edits through a pick list of the type texts; the item data is unused here.
    DBGrid1->setItemDelegateForColumn(1, new ChoiceDelegate(
                                             [] {
                                                 std::vector<std::pair<QString, int>> v;
                                                 for (const QString& t : fstmtLineTypeTexts()) v.emplace_back(t, 0);
                                                 return v;
                                             },
                                             [this](const QModelIndex& at, const QString& text, int) {
                                                 // The row is turned into a Seq before apply(),
                                                 // because apply rebuilds the very grid the row
                                                 // belongs to.
                                                 const FStmtLine* l = editor_.lineAt(at.row());
                                                 if (!l) return;
                                                 const int seq = l->seq;
                                                 apply([&] { editor_.setType(seq, text); });
                                             },
                                             this));
    // eventFilter handles typing in all three grids and double-clicks on the bottom panel.
    DBGrid1->installEventFilter(this);

    GroupBox1 = named(new QGroupBox(QStringLiteral(" Properti detail perbaris "), this), "GroupBox1");
    lblLineHeading = named(new QLabel(GroupBox1), "lblLineHeading");
    QFont bold = lblLineHeading->font();
    bold.setBold(true);
    lblLineHeading->setFont(bold);
    PageControl1 = named(new QTabWidget(GroupBox1), "PageControl1");
    auto* accountsPage = new QWidget;
    gridAccounts = named(new QTableWidget(0, 2, accountsPage), "gridAccounts");
    gridAccounts->setHorizontalHeaderLabels({QStringLiteral("Dari"), QStringLiteral("Ke")});
    gridAccounts->setColumnWidth(0, scale.round(84));
    gridAccounts->setColumnWidth(1, scale.round(84));
    gridAccounts->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the edit key opens a range cell for typing; a typed character opens the account picker
    // instead.
    gridAccounts->setEditTriggers(QAbstractItemView::EditKeyPressed);
    gridAccounts->installEventFilter(this);
    auto* accountsLayout = new QVBoxLayout(accountsPage);
    accountsLayout->addWidget(new QLabel(QStringLiteral("Akun pada detail laporan... "), accountsPage));
    accountsLayout->addWidget(gridAccounts);
    PageControl1->addTab(accountsPage, QStringLiteral("Akun"));
    auto* totalsPage = new QWidget;
    gridTotals = named(new QTableWidget(0, 1, totalsPage), "gridTotals");
    gridTotals->horizontalHeader()->hide();
    gridTotals->setColumnWidth(0, scale.round(170));
    gridTotals->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any click or key opens the pick list of totals.
    gridTotals->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridTotals->setItemDelegateForColumn(
        0, new ChoiceDelegate(
               [this] {
                   std::vector<std::pair<QString, int>> v;
                   // The choices are every current total line, shown by heading and carrying its
                   // Seq as data.
                   for (const FStmtLine* t : editor_.totalLines()) v.emplace_back(t->heading, t->seq);
                   return v;
               },
               [this](const QModelIndex& at, const QString&, int totalSeq) { totalChosen(at.row(), totalSeq); }, this));
    gridTotals->installEventFilter(this);
    for (QTableWidget* grid : {DBGrid1, gridAccounts, gridTotals}) ui::setCompactRows(grid);
    for (QTableWidget* grid : {gridAccounts, gridTotals}) grid->horizontalHeader()->setStretchLastSection(true);
    auto* totalsLayout = new QVBoxLayout(totalsPage);
    totalsLayout->addWidget(new QLabel(QStringLiteral("Tambahkan pada baris total"), totalsPage));
    totalsLayout->addWidget(gridTotals);
    PageControl1->addTab(totalsPage, QStringLiteral("Totals"));
    // The lines keep their width whether or not the current line shows its properties.
    QSizePolicy keepPlace = GroupBox1->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    GroupBox1->setSizePolicy(keepPlace);
    auto* groupLayout = new QVBoxLayout(GroupBox1);
    groupLayout->addWidget(lblLineHeading);
    groupLayout->addWidget(PageControl1);

    btnAutoCreate = named(new QPushButton(QStringLiteral("&Buat Otomatis"), this), "btnAutoCreate");
    btnUp = named(new QPushButton(QStringLiteral("▲"), this), "btnUp");
    btnUp->setToolTip(QStringLiteral("Move selected line up"));
    btnDown = named(new QPushButton(QStringLiteral("▼"), this), "btnDown");
    btnDown->setToolTip(QStringLiteral("Move selected line down"));
    for (QPushButton* arrow : {btnUp, btnDown}) arrow->setFixedWidth(scale.round(28));
    btnOK = named(new QPushButton(QStringLiteral("&Simpan"), this), "btnOK");
    btnCancel = named(new QPushButton(QStringLiteral("&Batal"), this), "btnCancel");

    // Each grid's shortcuts act only while that grid or a child of it has the focus, so the same
    // keys serve the line list and both property lists.
    popNew = action(DBGrid1, "popNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    popDelete = action(DBGrid1, "popDelete", QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    popMoveUp = action(DBGrid1, "popMoveUp", QStringLiteral("Move Up"), QKeySequence(Qt::CTRL | Qt::Key_U));
    popMoveDown = action(DBGrid1, "popMoveDown", QStringLiteral("Move Down"), QKeySequence(Qt::CTRL | Qt::Key_D));
    popUp(DBGrid1, {popNew, popDelete, nullptr, popMoveUp, popMoveDown});
    popAccountsNew =
        action(gridAccounts, "popAccountsNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    popAccountsDelete =
        action(gridAccounts, "popAccountsDelete", QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    popUp(gridAccounts, {popAccountsNew, popAccountsDelete});
    popTotalsNew = action(gridTotals, "popTotalsNew", QStringLiteral("New"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    popTotalsDelete =
        action(gridTotals, "popTotalsDelete", QStringLiteral("Delete"), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    popUp(gridTotals, {popTotalsNew, popTotalsDelete});

    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 3);
    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    arrows->addWidget(btnUp);
    arrows->addWidget(btnDown);
    arrows->addStretch();
    middle->addLayout(arrows);
    middle->addWidget(GroupBox1, 2);
    panelBottom = named(new QWidget(this), "panelBottom");
    panelBottom->installEventFilter(this);
    auto* bottom = new QHBoxLayout(panelBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(btnAutoCreate);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(middle, 1);
    layout->addWidget(panelBottom);
    // Tall enough for the line list to show 16 rows; a double-click on the bottom panel
    // brings this size back.
    resize(scale.round(680) + typeExtra, DBGrid1->verticalHeader()->defaultSectionSize() * 16 + scale.round(170));
    openingSize_ = size();

    // textEdited fires only for the user's typing, so setting the title from the statement below
    // does not mark it as changed.
    connect(editStmtTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        editor_.setTitle(text);
        updateCaption();
    });
    // activated likewise fires only on a user's choice, not on setCurrentIndex.
    connect(cboColumnFormat, &QComboBox::activated, this,
            [this](int index) { editor_.setColumnFormat(cboColumnFormat->itemData(index).toString()); });
    connect(DBGrid1, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only headings are edited in place; the type column goes through its delegate.
        if (!filling_ && item->column() == 0) lineEdited(item->row(), 0);
    });
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        // A move within the same row keeps the properties as they are; a new row drops any blank
        // row not yet filled in.
        if (filling_ || row == previous) return;
        pendingRange_ = pendingTotal_ = false;
        fillProperties();
    });
    connect(gridAccounts, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_) rangeEdited(item->row(), item->column(), item->text().trimmed());
    });
    // A double-click opens the account picker with no key to search from.
    connect(gridAccounts, &QTableWidget::cellDoubleClicked, this, [this] { gridAccountsEditButtonClick(0); });
    // A membership row whose total was never chosen goes when the list is left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        const auto inTotals = [this](QWidget* w) { return w && (w == gridTotals || gridTotals->isAncestorOf(w)); };
        // Focus leaving the application entirely, with `now` null, keeps the blank row.
        if (pendingTotal_ && inTotals(old) && now && !inTotals(now)) {
            pendingTotal_ = false;
            fillProperties();
        }
    });
    connect(btnOK, &QPushButton::clicked, this, &TfrmFinancialStmt::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmFinancialStmt::btnCancelClick);
    connect(btnUp, &QPushButton::clicked, this, &TfrmFinancialStmt::btnUpClick);
    connect(btnDown, &QPushButton::clicked, this, &TfrmFinancialStmt::btnDownClick);
    connect(btnAutoCreate, &QPushButton::clicked, this, &TfrmFinancialStmt::btnAutoCreateClick);
    connect(popNew, &QAction::triggered, this, &TfrmFinancialStmt::popNewClick);
    connect(popDelete, &QAction::triggered, this, &TfrmFinancialStmt::popDeleteClick);
    connect(popMoveUp, &QAction::triggered, this, &TfrmFinancialStmt::btnUpClick);
    connect(popMoveDown, &QAction::triggered, this, &TfrmFinancialStmt::btnDownClick);
    connect(popAccountsNew, &QAction::triggered, this, &TfrmFinancialStmt::popAccountsNewClick);
    connect(popAccountsDelete, &QAction::triggered, this, &TfrmFinancialStmt::popAccountsDeleteClick);
    connect(popTotalsNew, &QAction::triggered, this, &TfrmFinancialStmt::popTotalsNewClick);
    connect(popTotalsDelete, &QAction::triggered, this, &TfrmFinancialStmt::popTotalsDeleteClick);

    editStmtTitle->setText(editor_.statement().title);
    const std::optional<FStmtFormat> format = editor_.statement().format();
    // A format not in the list leaves the box blank.
    cboColumnFormat->setCurrentIndex(format ? cboColumnFormat->findData(fstmtFormatCode(*format)) : -1);
    const FStmtLine* first = editor_.lineAt(0);
    fillLines(first ? first->seq : 0);
    updateCaption();
}

int TfrmFinancialStmt::currentSeq() const
{
    // Returns 0 when there is no current row; callers take 0 as "no line".
    const FStmtLine* l = editor_.lineAt(DBGrid1->currentRow());
    return l ? l->seq : 0;
}

void TfrmFinancialStmt::selectLine(int seq)
{
    // An unknown Seq leaves the selection where it is; the current column is kept.
    const int row = editor_.rowOf(seq);
    if (row >= 0) DBGrid1->setCurrentCell(row, qMax(0, DBGrid1->currentColumn()));
}

void TfrmFinancialStmt::updateCaption()
{
    const QString& title = editor_.statement().title;
    // Only a new statement with an empty title shows NewCaption; a stored statement shows its
    // title even when that is blank.
    setWindowTitle(editor_.isNew() && title.isEmpty() ? NewCaption : title);
}

void TfrmFinancialStmt::fillLines(int selectSeq)
{
    // `filling_` holds the itemChanged and currentCellChanged handlers off while the rows are
    // replaced, so the rebuild never writes back into the editor.
    filling_ = true;
    const std::vector<FStmtLine>& lines = editor_.statement().lines;
    const int column = qMax(0, DBGrid1->currentColumn());
    DBGrid1->setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        const FStmtLine& l = lines[static_cast<size_t>(row)];
        DBGrid1->setItem(row, 0, cell(l.heading));
        DBGrid1->setItem(row, 1, cell(fstmtLineTypeText(l.type)));
    }
    const int row = editor_.rowOf(selectSeq);
    // A Seq that is not in the list selects the first line, or nothing when there are no lines;
    // selectSeq 0 on a non-empty list selects row 0.
    DBGrid1->setCurrentCell(row >= 0 ? row : (lines.empty() ? -1 : 0), column);
    filling_ = false;
    // Runs after `filling_` is cleared, because fillProperties sets and clears the flag itself.
    fillProperties();
}

void TfrmFinancialStmt::fillProperties()
{
    filling_ = true;
    const FStmtLine* l = editor_.statement().line(currentSeq());
    // Headings and totals have no ranges and no totals of their own.
    const bool detail = l && fstmtHasRanges(l->type);
    // The group keeps its space while hidden, through the size policy set in the constructor.
    GroupBox1->setVisible(detail);
    lblLineHeading->setText(l ? l->heading : QString());
    const int rangeRows = detail ? static_cast<int>(l->ranges.size()) : 0;
    // The blank row goes after the stored ranges, so a row index below the range count always
    // names a stored range.
    gridAccounts->setRowCount(rangeRows + (detail && pendingRange_ ? 1 : 0));
    for (int row = 0; row < rangeRows; ++row) {
        gridAccounts->setItem(row, 0, cell(l->ranges[static_cast<size_t>(row)].accountFrom));
        gridAccounts->setItem(row, 1, cell(l->ranges[static_cast<size_t>(row)].accountTo));
    }
    if (detail && pendingRange_) {
        gridAccounts->setItem(rangeRows, 0, cell({}));
        gridAccounts->setItem(rangeRows, 1, cell({}));
    }
    const int totalRows = detail ? static_cast<int>(l->totals.size()) : 0;
    gridTotals->setRowCount(totalRows + (detail && pendingTotal_ ? 1 : 0));
    for (int row = 0; row < totalRows; ++row) {
        // A membership whose total line no longer exists shows a blank heading.
        const FStmtLine* total = editor_.statement().line(l->totals[static_cast<size_t>(row)]);
        gridTotals->setItem(row, 0, cell(total ? total->heading : QString()));
    }
    if (detail && pendingTotal_) gridTotals->setItem(totalRows, 0, cell({}));
    filling_ = false;
}

// Takes the current line's Seq before the change, so the selection follows that line even when the
// change moves it. A thrown change is reported, and the grids are rebuilt either way, so a refused
// edit shows the editor's old state again. When the line is gone, the selection stays on whatever
// line now stands at the current row.
template <class F> void TfrmFinancialStmt::apply(F&& change)
{
    const int seq = currentSeq();
    try {
        change();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    fillLines(editor_.rowOf(seq) >= 0 ? seq : currentSeq());
    updateCaption();
}

void TfrmFinancialStmt::lineEdited(int row, int column)
{
    const FStmtLine* l = editor_.lineAt(row);
    if (!l || column != 0) return;
    const int seq = l->seq;
    // Headings are cut to 40 characters, the same length the templates cut account names to.
    const QString text = DBGrid1->item(row, 0)->text().left(40);
    apply([&] { editor_.setHeading(seq, text); });
}

// A row past the stored ranges is the blank row and is added; any other row is changed. Only the
// edited column is replaced while the other keeps its value, and the account is cut to 10
// characters.
void TfrmFinancialStmt::rangeEdited(int row, int column, const QString& account)
{
    const int seq = currentSeq();
    const FStmtLine* l = editor_.statement().line(seq);
    if (!l) return;
    const bool existing = row < static_cast<int>(l->ranges.size());
    FStmtRange range = existing ? l->ranges[static_cast<size_t>(row)] : FStmtRange{};
    (column == 0 ? range.accountFrom : range.accountTo) = account.left(10);
    int at = row;
    const int keep = seq;
    try {
        // changeRange and addRange return the row where the range now stands, which is used for
        // the selection below. After a failure the cursor stays on the edited row, and a failed
        // add keeps the blank row.
        at = existing ? editor_.changeRange(seq, row, range) : editor_.addRange(seq, range);
        if (!existing) pendingRange_ = false;
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    fillLines(keep);
    // Clamped, because the rebuild may leave fewer rows than `at`.
    gridAccounts->setCurrentCell(qMin(at, gridAccounts->rowCount() - 1), column);
}

// Unlike a range, a membership that fails to be added also drops the blank row.
void TfrmFinancialStmt::totalChosen(int row, int totalSeq)
{
    const int seq = currentSeq();
    const FStmtLine* l = editor_.statement().line(seq);
    if (!l) return;
    const bool existing = row < static_cast<int>(l->totals.size());
    try {
        if (existing)
            editor_.changeTotal(seq, row, totalSeq);
        else {
            editor_.addTotal(seq, totalSeq);
            pendingTotal_ = false;
        }
    } catch (const std::exception& e) {
        pendingTotal_ = false;
        ui::reportError(e, this);
    }
    fillLines(seq);
}

// With no current line there is nothing to edit, and an empty grid first gets a blank row.
// `passedKey` is 0 from a double-click, or the typed character the picker searches from. The
// chosen account goes through rangeEdited as its number, just as typed text would.
void TfrmFinancialStmt::gridAccountsEditButtonClick(int passedKey)
{
    const int seq = currentSeq();
    if (!seq) return;
    if (gridAccounts->rowCount() == 0) popAccountsNewClick();
    const int row = qMax(0, gridAccounts->currentRow());
    const int column = qMax(0, gridAccounts->currentColumn());
    QTableWidgetItem* item = gridAccounts->item(row, column);
    // The cell's number is looked up so the picker starts on that account; it is 0 when the cell
    // is empty or the number unknown.
    const int current = item ? accountId(db_, item->text()) : 0;
    const std::optional<int> chosen =
        pickAccountForCell(gridAccounts, gridAccounts->model()->index(row, column), current, passedKey, false, true);
    if (chosen) rangeEdited(row, column, accountNumber(db_, *chosen));
}

void TfrmFinancialStmt::popNewClick()
{
    // appendLine returns the new line's Seq; the cursor then goes to that line's heading cell.
    const int seq = editor_.appendLine();
    fillLines(seq);
    DBGrid1->setCurrentCell(editor_.rowOf(seq), 0);
    DBGrid1->setFocus();
}

void TfrmFinancialStmt::popDeleteClick()
{
    const int seq = currentSeq();
    if (!seq) return;
    const int row = editor_.rowOf(seq);
    editor_.deleteLine(seq);
    // Selects the line now at the same row, or the last line when the last one was deleted:
    // deleting row 4 of 5 lines selects row 3. With no lines left, nothing is selected.
    const FStmtLine* next = editor_.lineAt(qMin(row, static_cast<int>(editor_.statement().lines.size()) - 1));
    fillLines(next ? next->seq : 0);
}

void TfrmFinancialStmt::btnUpClick()
{
    const int seq = currentSeq();
    // The grid is rebuilt only when the editor reports that the line moved.
    if (seq && editor_.moveUp(seq)) fillLines(seq);
}

void TfrmFinancialStmt::btnDownClick()
{
    const int seq = currentSeq();
    if (seq && editor_.moveDown(seq)) fillLines(seq);
}

void TfrmFinancialStmt::newPropertyRow(QTableWidget* grid, bool& pending)
{
    // Property rows exist only for lines that take ranges, and since `pending` is a flag, each
    // list shows at most one blank row.
    const FStmtLine* l = editor_.statement().line(currentSeq());
    if (!l || !fstmtHasRanges(l->type)) return;
    pending = true;
    fillProperties();
    grid->setCurrentCell(grid->rowCount() - 1, 0);
    grid->setFocus();
}

// `remove` is deleteRange or deleteTotal. The grid row is the index into the line's ranges or
// totals, because fillProperties lists them in the same order.
void TfrmFinancialStmt::deletePropertyRow(QTableWidget* grid, bool& pending,
                                          void (FStmtEditor::*remove)(int seq, int index))
{
    const int seq = currentSeq();
    const int row = grid->currentRow();
    if (!seq || row < 0) return;
    // The row not yet filled in is only on the screen.
    if (pending && row == grid->rowCount() - 1)
        pending = false;
    else
        (editor_.*remove)(seq, row);
    fillProperties();
}

void TfrmFinancialStmt::popAccountsNewClick() { newPropertyRow(gridAccounts, pendingRange_); }

void TfrmFinancialStmt::popAccountsDeleteClick()
{
    deletePropertyRow(gridAccounts, pendingRange_, &FStmtEditor::deleteRange);
}

void TfrmFinancialStmt::popTotalsNewClick() { newPropertyRow(gridTotals, pendingTotal_); }

void TfrmFinancialStmt::popTotalsDeleteClick()
{
    deletePropertyRow(gridTotals, pendingTotal_, &FStmtEditor::deleteTotal);
}

void TfrmFinancialStmt::AutoCreateFinancialStmt(bool balance)
{
    ui::WaitCursor wait;
    // The designer reads the chart in account-number order, with deleted accounts included.
    editor_.autoCreate(balance ? FStmtKind::BalanceSheet : FStmtKind::IncomeStatement, readFStmtChartByNumber(db_));
    // Title and format are re-read into the widgets, since the template may replace both; setText
    // emits no textEdited, so nothing feeds back into the editor.
    editStmtTitle->setText(editor_.statement().title);
    const std::optional<FStmtFormat> format = editor_.statement().format();
    cboColumnFormat->setCurrentIndex(format ? cboColumnFormat->findData(fstmtFormatCode(*format)) : -1);
    // Blank rows belonged to the old lines and are dropped.
    pendingRange_ = pendingTotal_ = false;
    const FStmtLine* first = editor_.lineAt(0);
    fillLines(first ? first->seq : 0);
    updateCaption();
}

void TfrmFinancialStmt::btnAutoCreateClick()
{
    TfrmFinancialStmtAuto dialog(editor_.statement().columnFormat, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // The question comes only when there are lines to lose.
    if (!editor_.statement().lines.empty() && !ui::confirmDeletion(ReplaceLines, this)) return;
    AutoCreateFinancialStmt(!dialog.incomeStatementChosen());
    DBGrid1->setFocus();
    if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(0, 0);
}

bool TfrmFinancialStmt::save()
{
    try {
        // A stored statement without changes writes nothing and emits nothing; a new statement is
        // always saved, so its checks always run.
        if (!editor_.isNew() && !editor_.modified()) return true;
        ui::WaitCursor wait;
        const int id = editor_.save(db_);
        // The wait cursor is released before `saved` reaches its receivers.
        wait.release();
        emit saved(id);
        return true;
    } catch (const ui::InputError& e) {
        // Focus goes to the title when it is empty and to the format box otherwise, which is also
        // where any other refused input leaves it.
        ui::reportError(e, this);
        (editor_.statement().title.trimmed().isEmpty() ? static_cast<QWidget*>(editStmtTitle)
                                                       : static_cast<QWidget*>(cboColumnFormat))
            ->setFocus();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
    return false;
}

void TfrmFinancialStmt::btnOKClick()
{
    if (!save()) return;
    // Set so that closeEvent does not ask again about what was just saved.
    closing_ = true;
    close();
}

void TfrmFinancialStmt::btnCancelClick()
{
    // Discards the changes without a question.
    closing_ = true;
    close();
}

void TfrmFinancialStmt::closeEvent(QCloseEvent* event)
{
    // A new statement whose title and format were never set is dropped without a question.
    if (closing_ || !editor_.modified() || (editor_.isNew() && !editor_.headerModified())) {
        event->accept();
        return;
    }
    // Yes closes only when the save succeeds; No closes and drops the changes; any other answer
    // keeps the window open.
    const int answer = ui::askSaveChanges(this);
    if (answer == services::mrYes && save())
        event->accept();
    else if (answer == services::mrNo)
        event->accept();
    else
        event->ignore();
}

void TfrmFinancialStmt::keyPressEvent(QKeyEvent* event)
{
    // A focused button takes the key first.
    if (ui::pressFocusedButton(this, event)) return;
    // Escape leaves the designer as its close box does: with the question about changes.
    if (event->key() == Qt::Key_Escape && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // close() runs closeEvent with `closing_` unset, so unsaved changes are asked about.
        close();
        return;
    }
    // Page Down outside the line list goes to its first line.
    if (event->key() == Qt::Key_PageDown) {
        DBGrid1->setFocus();
        if (DBGrid1->rowCount() > 0) DBGrid1->setCurrentCell(0, 0);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool TfrmFinancialStmt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == panelBottom && event->type() == QEvent::MouseButtonDblClick) {
        // Restores the size the window opened with.
        resize(openingSize_);
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // An open cell editor gets its keys itself: the grids see only keys typed over a cell.
    if (watched == DBGrid1) {
        const int row = DBGrid1->currentRow(), column = DBGrid1->currentColumn();
        // In the line list Page Down adds a new line, whereas elsewhere it goes to the first line.
        if (key->key() == Qt::Key_PageDown) {
            popNewClick();
            return true;
        }
        // Enter moves on to the next column, and from the type to the next line (a new one
        // after the last).
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && row >= 0) {
            if (column == 0)
                DBGrid1->setCurrentCell(row, 1);
            else if (row + 1 < DBGrid1->rowCount())
                DBGrid1->setCurrentCell(row + 1, 0);
            else
                popNewClick();
            return true;
        }
        // Shift+Tab on the first cell leaves the grid for the format box.
        if (key->key() == Qt::Key_Backtab && row <= 0 && column <= 0) {
            cboColumnFormat->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // In the type column h, d and t choose the type; d and t again choose the revenue kind.
        const int seq = currentSeq();
        const FStmtLine* l = editor_.statement().line(seq);
        if (l && DBGrid1->currentColumn() == 1 && key->text().size() == 1) {
            const QChar c = key->text().at(0).toLower();
            QString type;
            // Example: d on a Detail line gives DetailRevenue and on any other type gives Detail;
            // t likewise switches between Total and TotalRevenue. Other keys fall through to the
            // grid.
            if (c == QLatin1Char('h'))
                type = fstmtLineTypeText(FStmtLineType::Heading);
            else if (c == QLatin1Char('d'))
                type = fstmtLineTypeText(l->type == FStmtLineType::Detail ? FStmtLineType::DetailRevenue
                                                                          : FStmtLineType::Detail);
            else if (c == QLatin1Char('t'))
                type = fstmtLineTypeText(l->type == FStmtLineType::Total ? FStmtLineType::TotalRevenue
                                                                         : FStmtLineType::Total);
            if (!type.isEmpty()) {
                apply([&] { editor_.setType(seq, type); });
                return true;
            }
        }
    } else if (watched == gridAccounts) {
        // A typed character opens the account picker, which searches from it.
        const QString text = key->text();
        // Codes up to 27, Escape among them, and Ctrl combinations are left to the grid and the
        // shortcuts.
        if (text.size() == 1 && text.at(0).unicode() > 27 && !(key->modifiers() & Qt::ControlModifier)) {
            gridAccountsEditButtonClick(text.at(0).unicode());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
