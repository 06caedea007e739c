/*
 * A window showing the bank book of the bank chosen in a combo, as a read-only grid filled from
 * bank::BankBook. The grid is rebuilt when the user activates a bank, presses Refresh, or when a
 * bank is set by code while the window is visible. Each show by the program refills the combo and
 * rebuilds. registerBankBookWindow makes it a company window and hooks the main menu so that each
 * opening points it at the company's default bank. Build failures go to ui::reportFailures on the
 * window rather than escaping the slot.
 */
#include "bank/BankBookForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <vector>

#include "bank/BankBook.h"
#include "bank/DefaultBank.h"
#include "core/LookUpsData.h"
#include "core/ModuleOpener.h"
#include "core/Session.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/WindowSizing.h"

namespace {

// One name serves as the object name, the registry key and the hook key, keeping the three in
// step.
const QString WindowName = QStringLiteral("frmBankBook");

// Each grid column's header caption, design width, alignment and optional sample value that it
// must show whole.
struct Column {
    const char* caption;
    int width;
    bool amount;          // right-aligned, its header centred
    const char* sample;   // a value that must show whole, or nullptr
};
const Column columns[] = {
    {"Tanggal", 58, false, "00 Mmm 00"},         {"Bayar/Deposit", 100, false, nullptr},
    {"Keterangan", 278, false, nullptr},         {"Jumlah", 82, true, "(99,999,999.00)"},
    {"Saldo", 82, true, "(999,999,999.00)"},
};
// Must match the number of entries in columns; the loops index columns[c] up to it.
constexpr int ColumnCount = 5;

}  // namespace

namespace bank {

void registerBankBookWindow()
{
    ui::WindowRegistry::instance().registerFactory(WindowName, core::companyWindow<TfrmBankBook>());
    // The main menu opens the book on the company's default bank, every time.
    core::ModuleHooks hooks;
    // The hook acts only on widgets that are a BankChooser; for any other widget dynamic_cast
    // yields null and nothing is done.
    hooks.bankDefault = [](QWidget* w) {
        if (auto* book = dynamic_cast<BankChooser*>(w)) book->SetDefaultBankID();
    };
    core::ModuleOpener::setHooks(WindowName, hooks);
}

}  // namespace bank

TfrmBankBook::TfrmBankBook(db::Database& db, QWidget* parent) : QWidget(parent), db_(db)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("Buku Tabungan"));

    panelTop = new QWidget(this);
    panelTop->setObjectName(QStringLiteral("panelTop"));
    cboBank = new QComboBox(panelTop);
    cboBank->setObjectName(QStringLiteral("cboBank"));
    cboBank->setMinimumContentsLength(24);
    btnRefresh = new QPushButton(QStringLiteral("Refresh"), panelTop);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    auto* top = new QHBoxLayout(panelTop);
    top->addWidget(new QLabel(QStringLiteral("Bank:"), panelTop));
    top->addWidget(cboBank);
    top->addStretch(1);
    top->addWidget(btnRefresh);
    // A way out that shows, and Esc, as the other windows of the bank have.
    btnClose = new QPushButton(QStringLiteral("&Tutup"), panelTop);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    top->addWidget(btnClose);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    // The grid starts with one empty row, the same state that showNoRows returns it to.
    stgBank = new QTableWidget(1, ColumnCount, this);
    stgBank->setObjectName(QStringLiteral("stgBank"));
    stgBank->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stgBank->setSelectionBehavior(QAbstractItemView::SelectRows);
    stgBank->setSelectionMode(QAbstractItemView::SingleSelection);
    stgBank->verticalHeader()->hide();
    stgBank->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    ui::setCompactRows(stgBank);
    for (int c = 0; c < ColumnCount; ++c) {
        auto* header = new QTableWidgetItem(QString::fromLatin1(columns[c].caption));
        header->setTextAlignment((columns[c].amount ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        stgBank->setHorizontalHeaderItem(c, header);
        stgBank->setColumnWidth(c, columns[c].width);
    }
    // Widths are scaled first so that fitting to samples below only widens past the scaled width
    // and is not undone.
    ui::ScreenScale::instance().scaleColumns(stgBank);
    // Dates and amounts must show whole in the desktop's font, which may be larger than the design's.
    std::vector<int> widths;
    for (int c = 0; c < ColumnCount; ++c) {
        if (columns[c].sample) ui::fitColumnToSample(stgBank, c, QString::fromLatin1(columns[c].sample));
        // Widths are collected after fitting, so the window's width covers the final columns.
        widths.push_back(stgBank->columnWidth(c));
    }
    resize(ui::ScreenScale::instance().listClientWidth(widths), height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelTop);
    layout->addWidget(stgBank, 1);
    sizer_ = new ui::GridRowsSizer(this, stgBank, 12, panelTop);

    // activated fires only on the user's choice, not when chooseBank sets the combo by code; that
    // is why chooseBank rebuilds itself.
    connect(cboBank, &QComboBox::activated, this, [this] { rebuild(); });
    connect(btnRefresh, &QPushButton::clicked, this, [this] { rebuild(); });
    showNoRows();
}

qint64 TfrmBankBook::BankID() const { return bank::comboBankId(*cboBank); }

void TfrmBankBook::setBankID(qint64 bankId) { chooseBank(bankId); }

void TfrmBankBook::SetDefaultBankID() { chooseBank(bank::companyDefaultBankId()); }

void TfrmBankBook::chooseBank(std::optional<qint64> bankId)
{
    bank::chooseComboBank(*cboBank, bankId);
    // A window on the screen shows the new bank's book at once; a hidden one builds it when shown.
    if (isVisible()) rebuild();
}

void TfrmBankBook::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous show, such as the window system restoring the window, skips sizing and
    // refilling; only a show by the program runs them.
    if (event->spontaneous()) return;
    sizer_->firstShow();
    FormShow();
}

void TfrmBankBook::FormShow()
{
    ui::reportFailures(this, [&] {
        // The combo is refilled before rebuild, so rebuild reads the bank from the current list.
        bank::fillBankCombo(*cboBank);
        rebuild();
    });
}

void TfrmBankBook::showNoRows()
{
    stgBank->clearContents();
    stgBank->setRowCount(1);
}

void TfrmBankBook::rebuild()
{
    ui::reportFailures(this, [&] {
        const qint64 bankId = BankID();
        // BankID 0 means no bank is chosen; the grid drops back to one empty row.
        if (bankId == 0) return showNoRows();
        ui::WaitCursor wait;
        const QVariant account =
            core::dmLookUps().tblBank().lookup(QStringLiteral("BankID"), QVariant(bankId), QStringLiteral("BankGLAccountID"));
        const std::vector<bank::BankBookRow> rows = bank::BankBook(db_).rows(account.toLongLong());
        if (rows.empty()) return showNoRows();
        // Old items are cleared before the row count changes, so no cell from a previous bank
        // survives.
        stgBank->clearContents();
        stgBank->setRowCount(static_cast<int>(rows.size()));
        int r = 0;
        for (const bank::BankBookRow& row : rows) {
            const QString cells[ColumnCount] = {ui::formatDate(row.date, QStringLiteral("dd mmm yy")), row.kind,
                                                row.description, ui::formatMoney(row.amount, ui::MoneyFormat),
                                                ui::formatMoney(row.balance, ui::MoneyFormat)};
            for (int c = 0; c < ColumnCount; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                item->setTextAlignment((columns[c].amount ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
                stgBank->setItem(r, c, item);
            }
            ++r;
        }
        // Rows are oldest first, so the last row is the newest line; rows is non-empty here, so r
        // - 1 is a valid row.
        stgBank->selectRow(r - 1);
        stgBank->scrollToBottom();
    });
}
