/*
 * Shows the bank reconciliation: a bank combo, a balance label, a grid of the chosen bank's lines
 * and buttons that tick, untick and reconcile them. The window owns rec_, which loads and stores
 * the lines; ReconciliationModel reads them by reference, so a command that changes the line set
 * ends in a model reset and a single tick ends in lineChanged. refresh loads the lines for the
 * bank's ledger account on show, on a bank pick and by "&Refresh". "&Sumber" and "&Jurnal" open
 * the document or journal voucher behind the current line, the first through openers other modules
 * plug into ModuleLinks.
 */
#include "bank/BankRecForm.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <vector>

#include "bank/BankBook.h"
#include "bank/DefaultBank.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/ModuleOpener.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/JVForm.h"
#include "ledger/JournalTexts.h"
#include "platform/db/Database.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowSizing.h"
#include "platform/ui/YesNo.h"

namespace {

// Both the registry key and the window's object name, so the two match.
const QString WindowName = QStringLiteral("frmBankRec");

// The payables or receivables document a line came from, and the opener its module plugs in.
struct SourceDocument {
    // Points at an opener slot in the shared ModuleLinks; the slot is empty while its module has
    // not plugged an opener in, which callers test before calling it.
    const core::DocumentOpener* opener;
    qint64 key;
    const char* module;    // the module's name, as the menus show it
    const char* document;  // what the document is called
};

// Picks opener and key from source and type: "AP"/"Inv" uses apInvoiceId, "AP"/"Chq" chequeId,
// "AR"/"Inv" arInvoiceId and "AR"/"Pmt" paymentId; any other pair, such as a "GL" line, gives
// nullopt.
std::optional<SourceDocument> sourceDocument(const bank::ReconciliationLine& l)
{
    const core::ModuleLinks& links = core::moduleLinks();
    const auto is = [&](const char* source, const char* type) {
        return l.source == QLatin1String(source) && l.transType == QLatin1String(type);
    };
    if (is("AP", "Inv")) return SourceDocument{&links.openAPInvoice, l.apInvoiceId, "Hutang", "faktur hutang"};
    if (is("AP", "Chq")) return SourceDocument{&links.openAPCheque, l.chequeId, "Hutang", "pembayaran hutang"};
    if (is("AR", "Inv")) return SourceDocument{&links.openARInvoice, l.arInvoiceId, "Piutang", "faktur piutang"};
    if (is("AR", "Pmt")) return SourceDocument{&links.openARPayment, l.paymentId, "Piutang", "penerimaan piutang"};
    return std::nullopt;
}

// Why "&Sumber" cannot open the document of a module not plugged in yet.
QString notPluggedIn(const SourceDocument& d)
{
    return core::notPluggedInReason(QLatin1String(d.module), QLatin1String(d.document));
}

// ColumnCount stays last, so it counts the columns and sizes the columns table.
enum Column { ColTick, ColDate, ColPeriod, ColSource, ColCheque, ColDescription, ColAmount, ColumnCount };

struct ColumnDef {
    const char* caption;
    int width;
    Qt::Alignment cell;
    Qt::Alignment title;
};
// Widths in pixels before scaleColumns adjusts them; the first alignment is for cells, the second
// for the column title.
const ColumnDef columns[ColumnCount] = {
    {"Pilih", 35, Qt::AlignLeft, Qt::AlignLeft},         {"Tanggal", 76, Qt::AlignLeft, Qt::AlignLeft},
    {"Periode", 56, Qt::AlignRight, Qt::AlignHCenter},   {"Sumber", 52, Qt::AlignLeft, Qt::AlignLeft},
    {"Bayar/Deposit", 90, Qt::AlignLeft, Qt::AlignLeft}, {"Deskripsi", 278, Qt::AlignLeft, Qt::AlignLeft},
    {"Jumlah", 100, Qt::AlignRight, Qt::AlignHCenter},
};

QPushButton* namedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// "&Jurnal": the voucher whose key the line carries, when it is the voucher that wrote the
// line (a bank voucher's lines carry their own voucher's key in `JVID`, which may be the key of
// an unrelated journal voucher). The rights check first; the warning when it is not there.
void openJournalOf(db::Database& db, const bank::ReconciliationLine& line, QWidget* parent)
{
    // Returns at once when the session may not use "JVs"; nothing is queried then.
    if (!core::SecurityCheck(core::Session::current(), QStringLiteral("JVs"), QString())) return;
    ui::WaitCursor wait;
    // A line only counts as this voucher's when key, number and source all match one JV row;
    // step() is true when such a row exists.
    auto st = db.prepare("SELECT JVAmount FROM JV WHERE JVID = :id AND JVNumber = :number AND Source = :source");
    st.bind(":id", static_cast<int64_t>(line.jvId))
        .bind(":number", static_cast<int64_t>(line.jvNumber))
        .bind(":source", line.source);
    const bool matches = st.step();
    // The stored amount is read now to fill the opened editor's totals.
    const db::Money amount = matches ? st.getMoney(0) : db::Money();
    std::unique_ptr<TfrmJV> editor;
    if (matches) {
        editor = std::make_unique<TfrmJV>(db);
        // A voucher that matched but will not open gets the same warning as one not found.
        if (!editor->openRecord(QVariant(line.jvId))) editor.reset();
    }
    if (!editor) {
        // The busy cursor is dropped before the warning box appears.
        wait.release();
        ui::showWarning(
            QStringLiteral("JV '") + QString::number(line.jvNumber) +
                QStringLiteral("' tidak ditemukan...\rKemugkinan sudah di hapus atau dibatalkan postingnya."),
            parent);
        return;
    }
    // The totals label gets the stored amount and its negation, e.g. 250.00 and -250.00.
    editor->lblTotals->setText(ledger::voucherTotalsText(amount, -amount));
    editor.release()->show();  // the editor frees itself when closed
}

}  // namespace

namespace bank {

// The listed lines as the grid shows them; the record indicator marks the current line.
class ReconciliationModel : public QAbstractTableModel {
public:
    // Reads the lines straight from rec_, never a copy, so the window must report changes through
    // reset or lineChanged.
    ReconciliationModel(const BankReconciliation& rec, QObject* parent) : QAbstractTableModel(parent), rec_(rec) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat table: no row has children.
        return parent.isValid() ? 0 : static_cast<int>(rec_.lines().size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Guards against an index the view still holds after rec_ lost lines and before the next
        // reset.
        if (!index.isValid() || index.row() >= rowCount()) return {};
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns[index.column()].cell | Qt::AlignVCenter);
        if (role != Qt::DisplayRole) return {};
        const ReconciliationLine& l = rec_.lines()[static_cast<size_t>(index.row())];
        switch (index.column()) {
            case ColTick:
                // Ticked lines show the yes text; unticked ones stay blank.
                return l.ticked ? ui::yesNoText(true) : QString();
            case ColDate:
                return ui::formatDate(l.transDate, QStringLiteral("dd mmm yy"));
            case ColPeriod:
                return ledger::periodText(l.glPeriod, l.glYear);
            case ColSource:
                return ledger::sourceTypeText(l.source, l.transType);
            case ColCheque:
                return chequeDeposit(l.source, l.transDescription);
            case ColDescription:
                return lineDescription(l.source, l.vendorId, l.customerId, l.transDescription);
            case ColAmount:
                return ui::formatMoney(l.amount, ui::MoneyFormat);
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical) {
            // The vertical header is the record indicator: a triangle on the current row only.
            if (role == Qt::DisplayRole) return section == current_ ? QStringLiteral("\u25B6") : QString();
            return {};
        }
        if (section < 0 || section >= ColumnCount) return {};
        if (role == Qt::DisplayRole) return QString::fromLatin1(columns[section].caption);
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(columns[section].title | Qt::AlignVCenter);
        return {};
    }

    // The old current row may not exist after a reset, so the indicator is cleared; callers set a
    // new current row afterwards.
    void reset()
    {
        beginResetModel();
        current_ = -1;
        endResetModel();
    }
    void lineChanged(int row) { emit dataChanged(index(row, 0), index(row, ColumnCount - 1)); }
    void setCurrent(int row)
    {
        const int before = current_;
        current_ = row;
        // Repaints the section losing the indicator when it still exists, and the one gaining it;
        // a row of -1 paints nothing.
        if (before >= 0 && before < rowCount()) emit headerDataChanged(Qt::Vertical, before, before);
        if (row >= 0) emit headerDataChanged(Qt::Vertical, row, row);
    }

private:
    const BankReconciliation& rec_;
    int current_ = -1;
};

void registerBankRecWindow()
{
    ui::WindowRegistry::instance().registerFactory(WindowName, core::companyWindow<TfrmBankRec>());
    // The main menu opens the reconciliation on the company's default bank, every time.
    core::ModuleHooks hooks;
    hooks.bankDefault = [](QWidget* w) {
        // Windows that are no BankChooser are left as they are.
        if (auto* rec = dynamic_cast<BankChooser*>(w)) rec->SetDefaultBankID();
    };
    core::ModuleOpener::setHooks(WindowName, hooks);
}

}  // namespace bank

TfrmBankRec::TfrmBankRec(db::Database& db, QWidget* parent) : QMainWindow(parent), rec_(db)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Rekonsil Saldo Bank"));
    // Closing the window deletes it.
    setAttribute(Qt::WA_DeleteOnClose);

    mnuClose = ui::namedAction(this, "mnuClose", QStringLiteral("&Tutup"));
    mnuClose->setShortcut(QKeySequence(Qt::Key_Escape));   // Esc closes it as it closes the lists
    mnuUnreconcile = ui::namedAction(this, "mnuUnreconcile", QStringLiteral("&Batalkan semua data rekonsil"));
    mnuRefresh = ui::namedAction(this, "mnuRefresh", QStringLiteral("&Refresh"));
    mnuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    mnuSource = ui::namedAction(this, "mnuSource", QStringLiteral("&Sumber"));
    mnuJournal = ui::namedAction(this, "mnuJournal", QStringLiteral("&Jurnal"));
    QMenu* mnuFunction = menuBar()->addMenu(QStringLiteral("&Fungsi"));
    mnuFunction->setObjectName(QStringLiteral("mnuFunction"));
    mnuFunction->addAction(mnuClose);
    QMenu* mnuData = menuBar()->addMenu(QStringLiteral("&Data"));
    mnuData->setObjectName(QStringLiteral("mnuData"));
    mnuData->addAction(mnuUnreconcile);
    mnuData->addSeparator();
    mnuData->addAction(mnuRefresh);
    mnuData->addSeparator();
    mnuData->addAction(mnuSource);
    mnuData->addAction(mnuJournal);

    auto* central = new QWidget(this);
    auto* panelTop = new QWidget(central);
    panelTop->setObjectName(QStringLiteral("panelTop"));
    cboBank = new QComboBox(panelTop);
    cboBank->setObjectName(QStringLiteral("cboBank"));
    cboBank->setMinimumContentsLength(24);
    lblBalance = new QLabel(panelTop);
    lblBalance->setObjectName(QStringLiteral("lblBalance"));
    auto* top = new QHBoxLayout(panelTop);
    top->addWidget(new QLabel(QStringLiteral("Bank:"), panelTop));
    top->addWidget(cboBank);
    top->addSpacing(12);
    top->addWidget(lblBalance, 1);

    DBGrid1 = new QTableView(central);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    model_ = new bank::ReconciliationModel(rec_, this);
    DBGrid1->setModel(model_);
    // No cell is edited in place; ticks change through clicks and the y and n keys.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::setCompactRows(DBGrid1);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setFixedWidth(14);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    for (int c = 0; c < ColumnCount; ++c) DBGrid1->setColumnWidth(c, columns[c].width);
    // Widths are scaled, then read back, so the window width set below fits the scaled columns
    // plus the indicator column.
    ui::ScreenScale::instance().scaleColumns(DBGrid1);
    std::vector<int> widths;
    for (int c = 0; c < ColumnCount; ++c) widths.push_back(DBGrid1->columnWidth(c));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see the grid's keys before the view handles them.
    DBGrid1->installEventFilter(this);

    auto* panelBottom = new QWidget(central);
    panelBottom->setObjectName(QStringLiteral("panelBottom"));
    btnSelectAll = namedButton(panelBottom, "btnSelectAll", QStringLiteral("Pilih Semua"));
    btnUnselectAll = namedButton(panelBottom, "btnUnselectAll", QStringLiteral("Tidak dipilih"));
    btnReconcile = namedButton(panelBottom, "btnReconcile", QStringLiteral("Rekonsil"));
    btnOK = namedButton(panelBottom, "btnOK", QStringLiteral("Simpan"));
    auto* bottom = new QHBoxLayout(panelBottom);
    bottom->addWidget(btnSelectAll);
    bottom->addWidget(btnUnselectAll);
    bottom->addStretch(1);
    bottom->addWidget(btnReconcile);
    bottom->addWidget(btnOK);

    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelTop);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(panelBottom);
    setCentralWidget(central);
    resize(ui::ScreenScale::instance().listClientWidth(widths) + DBGrid1->verticalHeader()->width(), height());
    sizer_ = new ui::GridRowsSizer(this, DBGrid1, 12, panelTop);
    panelBottom->installEventFilter(sizer_);

    popupGrid = new QMenu(this);
    popupGrid->setObjectName(QStringLiteral("popupGrid"));
    // Kept in popupSource_ so updateSourceCommand can enable and explain it along with mnuSource.
    auto* popupSource = popupSource_ = ui::namedAction(this, "mnuPopupSource", QStringLiteral("Sumber"));
    auto* popupJournal = ui::namedAction(this, "mnuPopupJournal", QStringLiteral("Jurnal"));
    auto* popupRefresh = ui::namedAction(this, "mnuPopupRefresh", QStringLiteral("Refresh"));
    popupGrid->addAction(popupSource);
    popupGrid->addAction(popupJournal);
    popupGrid->addAction(popupRefresh);

    connect(mnuClose, &QAction::triggered, this, &QWidget::close);
    connect(btnOK, &QPushButton::clicked, this, &QWidget::close);  // every tick is stored already
    connect(mnuUnreconcile, &QAction::triggered, this, &TfrmBankRec::mnuUnreconcileClick);
    for (QAction* a : {mnuRefresh, popupRefresh}) connect(a, &QAction::triggered, this, &TfrmBankRec::refresh);
    for (QAction* a : {mnuSource, popupSource}) connect(a, &QAction::triggered, this, &TfrmBankRec::mnuSourceClick);
    for (QAction* a : {mnuJournal, popupJournal}) connect(a, &QAction::triggered, this, &TfrmBankRec::mnuJournalClick);
    connect(btnSelectAll, &QPushButton::clicked, this, &TfrmBankRec::btnSelectAllClick);
    connect(btnUnselectAll, &QPushButton::clicked, this, &TfrmBankRec::btnUnselectAllClick);
    connect(btnReconcile, &QPushButton::clicked, this, &TfrmBankRec::btnReconcileClick);
    // activated fires only on a user's pick; a bank chosen in code goes through chooseBank, which
    // refreshes itself, so no load runs twice.
    connect(cboBank, &QComboBox::activated, this, &TfrmBankRec::refresh);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupGrid->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    // A click on a "Pilih" cell toggles its tick; clicks on the titles or the record
    // indicator never reach a cell.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (index.column() == ColTick) toggle(index.row());
    });
    // Moves the indicator and judges "&Sumber" again for the new current line.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                model_->setCurrent(current.isValid() ? current.row() : -1);
                updateSourceCommand();
            });
    // The reason a disabled "&Sumber" gives shows in the menus; they look at the line again as they open.
    for (QMenu* menu : {mnuData, popupGrid}) {
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, &TfrmBankRec::updateSourceCommand);
    }
}

TfrmBankRec::~TfrmBankRec() = default;

// 0 when no bank is chosen.
qint64 TfrmBankRec::BankID() const { return bank::comboBankId(*cboBank); }

void TfrmBankRec::setBankID(qint64 bankId) { chooseBank(bankId); }

void TfrmBankRec::SetDefaultBankID() { chooseBank(bank::companyDefaultBankId()); }

// A hidden window only takes the choice; FormShow loads it on the next show after refilling the
// combo.
void TfrmBankRec::chooseBank(std::optional<qint64> bankId)
{
    bank::chooseComboBank(*cboBank, bankId);
    if (isVisible()) refresh();
}

void TfrmBankRec::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows the window system makes, such as a restore, reload nothing.
    if (event->spontaneous()) return;
    sizer_->firstShow();
    FormShow();
}

void TfrmBankRec::FormShow()
{
    ui::reportFailures(this, [&] {
        // The combo is refilled before refresh, so refresh reads the bank still chosen after the
        // refill.
        bank::fillBankCombo(*cboBank);
        refresh();
    });
}

void TfrmBankRec::refresh()
{
    ui::reportFailures(this, [&] {
        const qint64 bankId = BankID();
        // No bank: lines, grid and balance are emptied instead of loaded.
        if (bankId == 0) {
            rec_.clear();
            model_->reset();
            lblBalance->clear();
            return;
        }
        ui::WaitCursor wait;
        // The lines belong to the bank's ledger account in tblBank; a null lookup becomes key 0
        // through toLongLong.
        const QVariant account = core::dmLookUps().tblBank().lookup(QStringLiteral("BankID"), QVariant(bankId),
                                                                    QStringLiteral("BankGLAccountID"));
        try {
            rec_.refresh(account.toLongLong());
        } catch (...) {
            // Reset on failure too, since rec_'s lines may have changed partway and the view must
            // not keep row counts from before; the error then goes on to reportFailures.
            model_->reset();
            throw;
        }
        model_->reset();
        // The first line becomes current when there is one.
        if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, ColTick));
        showStatus();
    });
}

void TfrmBankRec::showStatus() { lblBalance->setText(rec_.statusText()); }

void TfrmBankRec::toggle(int row, std::optional<bool> ticked)
{
    if (row < 0 || row >= model_->rowCount()) return;
    // With no value given the tick flips, so a ticked line is unticked; rows outside the lines are
    // ignored.
    const bool wanted = ticked.value_or(!rec_.lines()[static_cast<size_t>(row)].ticked);
    ui::reportFailures(this, [&] {
        // The line and the sums show what is stored, also when the write failed.
        struct Repaint {
            TfrmBankRec* w;
            int row;
            ~Repaint()
            {
                w->model_->lineChanged(row);
                w->showStatus();
            }
        } repaint{this, row};
        rec_.setTicked(row, wanted);
    });
}

// Runs a command over the lines with the grid's painting off; Release's destructor resets the
// model and turns painting back on whether the command returns or throws, so the grid never stays
// frozen.
void TfrmBankRec::overAllLines(const std::function<void()>& command)
{
    ui::reportFailures(this, [&] {
        ui::WaitCursor wait;
        DBGrid1->setUpdatesEnabled(false);
        struct Release {
            TfrmBankRec* w;
            ~Release()
            {
                w->model_->reset();
                w->DBGrid1->setUpdatesEnabled(true);
            }
        } release{this};
        command();
    });
}

void TfrmBankRec::btnSelectAllClick()
{
    // Remembered before the reset clears the current row, and put back afterwards when that row
    // still exists.
    const int row = DBGrid1->currentIndex().row();
    overAllLines([&] { rec_.tickAll(); });
    showStatus();
    if (row >= 0 && row < model_->rowCount()) DBGrid1->setCurrentIndex(model_->index(row, ColTick));
    DBGrid1->setFocus();
}

void TfrmBankRec::btnUnselectAllClick()
{
    overAllLines([&] { rec_.untickAll(); });
    showStatus();
    // Unticking all returns to the top line.
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, ColTick));
    DBGrid1->setFocus();
}

// The status label keeps what it showed: the reconciled lines were ticked, so the sums stand.
void TfrmBankRec::btnReconcileClick()
{
    overAllLines([&] { rec_.reconcile(); });
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, ColTick));
    // Focus goes back to the bank combo.
    cboBank->setFocus();
}

void TfrmBankRec::mnuUnreconcileClick()
{
    // Answering no leaves every stored reconciliation as it is.
    if (!ui::askYesNo(QStringLiteral("Unreconcile all previously reconciled transactions for this bank account?"),
                      this))
        return;
    overAllLines([&] { rec_.unreconcileAll(); });
    if (model_->rowCount() > 0) DBGrid1->setCurrentIndex(model_->index(0, ColTick));
}

// Points into rec_'s lines and holds only until they change; mnuSourceClick and mnuJournalClick
// copy the line before calling anything that might reload them.
const bank::ReconciliationLine* TfrmBankRec::currentLine() const
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(rec_.lines().size())) return nullptr;
    return &rec_.lines()[static_cast<size_t>(row)];
}

// Disables "&Sumber" only when the current line maps to a document whose module has no opener,
// giving the reason as tooltip; lines without a source document leave it enabled, and a click then
// does nothing or opens the journal.
void TfrmBankRec::updateSourceCommand()
{
    const bank::ReconciliationLine* line = currentLine();
    // A jvNumber of 0 counts as a line with nothing behind it.
    const std::optional<SourceDocument> document = line && line->jvNumber != 0 ? sourceDocument(*line) : std::nullopt;
    const bool unplugged = document && !*document->opener;
    const QString reason = unplugged ? notPluggedIn(*document) : QString();
    for (QAction* a : {mnuSource, popupSource_}) {
        a->setEnabled(!unplugged);
        a->setToolTip(reason);  // empty: the caption, as every other entry
    }
}

void TfrmBankRec::mnuSourceClick()
{
    const bank::ReconciliationLine* line = currentLine();
    if (!line || line->jvNumber == 0) return;
    const bank::ReconciliationLine l = *line;
    // General ledger lines have no other document, so their journal opens instead.
    if (l.source == QLatin1String("GL")) return mnuJournalClick();
    const std::optional<SourceDocument> document = sourceDocument(l);
    if (!document) return;
    if (!*document->opener) {
        // Only reached when the command was not disabled in time; it says why all the same.
        ui::showInformation(notPluggedIn(*document), this);
        return;
    }
    ui::reportFailures(this, [&] {
        ui::WaitCursor wait;
        (*document->opener)(document->key);
    });
}

void TfrmBankRec::mnuJournalClick()
{
    const bank::ReconciliationLine* line = currentLine();
    if (!line || line->jvNumber == 0) return;
    const bank::ReconciliationLine l = *line;
    ui::reportFailures(this, [&] { openJournalOf(rec_.database(), l, this); });
}

bool TfrmBankRec::eventFilter(QObject* watched, QEvent* event)
{
    // Only the grid's key presses are handled here; everything else goes on to the base filter.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = DBGrid1->currentIndex();
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter goes to the first column of the next line.
            if (current.isValid() && current.row() + 1 < model_->rowCount())
                DBGrid1->setCurrentIndex(model_->index(current.row() + 1, ColTick));
            // Enter is swallowed on the last line too, so it never reaches the view.
            return true;
        }
        // Shift is masked out, so "Y" and "N" work as "y" and "n".
        const bool plain = (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier;
        if (current.isValid() && current.column() == ColTick && plain) {
            const QString text = key->text().toLower();
            const bool ticked = rec_.lines()[static_cast<size_t>(current.row())].ticked;
            // Only a change counts: "y" on an unticked line ticks it and "n" on a ticked one
            // unticks it; "y" on a ticked line goes on to the view.
            if ((text == QLatin1String("y") && !ticked) || (text == QLatin1String("n") && ticked)) {
                toggle(current.row(), text == QLatin1String("y"));
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
