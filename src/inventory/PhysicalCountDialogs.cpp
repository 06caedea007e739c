/*
 * Three modal dialogs over inventory::PhysicalCount. TCountSelectionDialog gives Start and Delete
 * their warehouse and item type boxes and runWork. runWork runs a step with both buttons off and
 * accepts only when the step returns. TfrmApplyVariances keeps its date in a one-row query buffer
 * and its GL period and year in glPeriod_ and glYear_, edited through PeriodBoxes. Each OK handler
 * runs its checks and questions first and disables the buttons only after them, so any refusal or
 * declined question leaves the dialog usable.
 */
#include "inventory/PhysicalCountDialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CalendarForm.h"
#include "core/LookUpsData.h"
#include "core/PeriodReaders.h"
#include "core/Session.h"
#include "inventory/PhysicalCount.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"

using ui::named;

namespace {

// Used by both the selection dialog and the apply dialog, so both list warehouses from the same
// lookup table, keyed by WarehouseID.
void fillWarehouses(QComboBox* box)
{
    ui::fillCombo(box, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"), QStringLiteral("WarehouseName"));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Start and delete

TCountSelectionDialog::TCountSelectionDialog(db::Database& db, const QString& caption, const QString& okCaption,
                                             QWidget* parent)
    : QDialog(parent), db_(db)
{
    setWindowTitle(caption);
    // The list builds these dialogs as local objects and reads them after exec returns, so
    // deleting on close would free an object that still lives on its stack.
    setAttribute(Qt::WA_DeleteOnClose, false);
    cboWarehouse = named(new QComboBox(this), "cboWarehouse");
    cboItemType = named(new QComboBox(this), "cboItemType");
    for (QComboBox* box : {cboWarehouse, cboItemType}) {
        box->setMinimumWidth(180);
        // The filter lets the Delete key clear either box, see eventFilter.
        box->installEventFilter(this);
    }
    fillWarehouses(cboWarehouse);
    ui::fillCombo(cboItemType, core::dmLookUps().tblItemType(), QStringLiteral("ItemTypeID"),
                  QStringLiteral("TypeName"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(QStringLiteral("Tipe Item:"), cboItemType);
    const ui::ButtonRow row = ui::okCancelRow(this, okCaption);
    btnOK = named(row.ok, "btnOK");
    btnCancel = named(row.cancel, "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(row.layout);
}

int TCountSelectionDialog::WarehouseID() const { return ui::chosenKey(cboWarehouse); }
int TCountSelectionDialog::ItemTypeID() const { return ui::chosenKey(cboItemType); }
void TCountSelectionDialog::setWarehouseID(int id) { ui::chooseKey(cboWarehouse, id); }
void TCountSelectionDialog::setItemTypeID(int id) { ui::chooseKey(cboItemType, id); }

bool TCountSelectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on either box sets index -1, so no entry is chosen; the event still goes on to
    // QDialog::eventFilter and is not swallowed.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        if (auto* box = qobject_cast<QComboBox*>(watched)) box->setCurrentIndex(-1);
    return QDialog::eventFilter(watched, event);
}

void TCountSelectionDialog::runWork(const std::function<void()>& work)
{
    // Both buttons go off before the work, so a second click or a cancel cannot overlap a run in
    // progress.
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    try {
        // The wait cursor lives only inside the try, so it is restored before any error is
        // reported.
        ui::WaitCursor wait;
        work();
    } catch (const std::exception& e) {
        // On failure the buttons come back and the dialog stays open, so the user can change the
        // choice and try again.
        btnOK->setEnabled(true);
        btnCancel->setEnabled(true);
        ui::reportError(e, this);
        return;
    }
    // Reached only when the work returned normally; the list's runDialog rereads its lines only on
    // this Accepted result.
    accept();
}

TfrmStartCount::TfrmStartCount(db::Database& db, QWidget* parent)
    : TCountSelectionDialog(db, QStringLiteral("Mulai Hitung"), QStringLiteral("Proses"), parent)
{
    setObjectName(QStringLiteral("frmStartCount"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmStartCount::btnOKClick);
}

void TfrmStartCount::btnOKClick()
{
    inventory::PhysicalCount count(db_);
    // Both choices are read once, so the restart question and the start use the same warehouse and
    // type.
    const int warehouse = WarehouseID();
    const int type = ItemTypeID();
    QString question;
    try {
        // An empty question means nothing needs confirming; an error while building it is reported
        // and the dialog stays open.
        question = count.restartQuestion(warehouse, type);
    } catch (const std::exception& e) {
        return ui::reportError(e, this);
    }
    // A non-empty question answered No closes the dialog as rejected, so nothing starts and the
    // list is not reread.
    if (!question.isEmpty() && !ui::askYesNo(question, this)) return reject();
    // The count is stamped with db::Clock's time at the moment OK is pressed, and runs
    // synchronously inside runWork, so capturing `count` by reference holds.
    runWork([&] { count.start(warehouse, type, db::Clock::instance().now()); });
}

TfrmDeleteCount::TfrmDeleteCount(db::Database& db, QWidget* parent)
    : TCountSelectionDialog(db, QStringLiteral("Hapus Stok Opname"), QStringLiteral("Hapus"), parent)
{
    setObjectName(QStringLiteral("frmDeleteCount"));
    connect(btnOK, &QPushButton::clicked, this, &TfrmDeleteCount::btnOKClick);
}

void TfrmDeleteCount::btnOKClick()
{
    // Unlike Start, the choices here are read only when the work runs, after the line check.
    inventory::PhysicalCount count(db_);
    try {
        // Nothing to delete at all closes the dialog; an empty selection leaves it open.
        if (!count.hasLines()) {
            ui::showError(QStringLiteral("Tidak ada data stok opname...\rTidak ada data yang akan dihapus"), this);
            // Rejected rather than left open, since no other choice of warehouse or type could
            // find anything to delete.
            return reject();
        }
    } catch (const std::exception& e) {
        return ui::reportError(e, this);
    }
    runWork([&] { count.remove(WarehouseID(), ItemTypeID()); });
}

// ---------------------------------------------------------------------------------------
// Apply the variances

TfrmApplyVariances::TfrmApplyVariances(db::Database& db, QWidget* parent)
    : QDialog(parent), db_(db), dateBuffer_(db, {QStringLiteral("SELECT AdjDate FROM IAdjust WHERE 1=2")})
{
    setObjectName(QStringLiteral("frmApplyVariances"));
    setWindowTitle(QStringLiteral("Simpan Stok Opname"));

    // The company's default period and year when set, else today's.
    const QDate today = db::Clock::instance().today();
    // The period and year fall back to today independently: a company with DefaultPeriodPP 0 but a
    // set DefaultPeriodYYYY gets today's month with its stored year.
    core::CompanyRecord company;
    company.load(db);
    const int period = company.number(QStringLiteral("DefaultPeriodPP"));
    const int year = company.number(QStringLiteral("DefaultPeriodYYYY"));
    glPeriod_ = period > 0 ? period : today.month();
    glYear_ = year > 0 ? year : today.year();

    // `WHERE 1=2` matches no rows, so opening gives the AdjDate column shape with an empty set,
    // and the appended row is the only row.
    dateBuffer_.setUpdateTable(QStringLiteral("IAdjust"));
    // Cached updates keep the appended row in the buffer; nothing here applies it to IAdjust.
    dateBuffer_.setCachedUpdates(true);
    dateBuffer_.declareField(QStringLiteral("AdjDate"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setDisplayLabel(QStringLiteral("Tanggal"));
    dateBuffer_.open();
    dateBuffer_.append();
    // The date starts as today; AdjDate() reads it back from this row.
    dateBuffer_.setValue(QStringLiteral("AdjDate"), today);

    cboWarehouse = named(new QComboBox(this), "cboWarehouse");
    cboWarehouse->setMinimumWidth(180);
    cboWarehouse->installEventFilter(this);
    fillWarehouses(cboWarehouse);
    editAdjDate = named(new ui::DateEdit(this), "editAdjDate");
    auto* dates =
        new ui::DateBinder(editAdjDate->lineEdit(), editAdjDate->button(), dateBuffer_, QStringLiteral("AdjDate"));
    dates->pickDate = CalendarPicker(editAdjDate->lineEdit(), QStringLiteral("Adjustment Date"));
    editGLPeriod = named(new QLineEdit(this), "editGLPeriod");
    editGLPeriod->setMaxLength(2);
    editGLYear = named(new QLineEdit(this), "editGLYear");
    editGLYear->setMaxLength(4);
    periodBoxes_ =
        new core::PeriodBoxes(editGLPeriod, editGLYear, glPeriod_, glYear_, core::PeriodWindow::ApplyVariances, this);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* periodRow = new QHBoxLayout;
    editGLPeriod->setFixedWidth(40);
    editGLYear->setFixedWidth(56);
    periodRow->addWidget(editGLPeriod);
    periodRow->addWidget(editGLYear);
    periodRow->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(QStringLiteral("Tanggal:"), editAdjDate);
    form->addRow(QStringLiteral("Periode:"), periodRow);
    const ui::ButtonRow row = ui::okCancelRow(this, QStringLiteral("Proses"));
    btnOK = named(row.ok, "btnOK");
    btnCancel = named(row.cancel, "btnCancel");
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ProgressBar1);
    layout->addLayout(row.layout);
    connect(btnOK, &QPushButton::clicked, this, &TfrmApplyVariances::btnOKClick);
}

TfrmApplyVariances::~TfrmApplyVariances() = default;

int TfrmApplyVariances::WarehouseID() const { return ui::chosenKey(cboWarehouse); }
void TfrmApplyVariances::setWarehouseID(int id) { ui::chooseKey(cboWarehouse, id); }
QDate TfrmApplyVariances::AdjDate() const { return dateBuffer_.asDate(QStringLiteral("AdjDate")); }

void TfrmApplyVariances::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // PeriodBoxes is shown after the dialog's own show event on every show.
    periodBoxes_->show();
}

bool TfrmApplyVariances::eventFilter(QObject* watched, QEvent* event)
{
    // Only the warehouse box clears on Delete; the date and period edits keep the key for their
    // own text.
    if (watched == cboWarehouse && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete)
        cboWarehouse->setCurrentIndex(-1);
    return QDialog::eventFilter(watched, event);
}

void TfrmApplyVariances::btnOKClick()
{
    inventory::PhysicalCount count(db_);
    const int warehouse = WarehouseID();
    try {
        // Closes an open warehouse drop-down before any message or the run begins.
        cboWarehouse->hidePopup();
        // What is still being typed: the date through its binder, period or year here.
        if (editAdjDate->lineEdit()->hasFocus()) dateBuffer_.checkBrowseMode();
        periodBoxes_->readFocused();
        if (!AdjDate().isValid()) ui::refuseAt(editAdjDate->lineEdit(), QStringLiteral("Data 'Tanggal' harus diisi"));

        bool noCountAtAll = false;
        try {
            // An InputError from the check is reported. When there is no count at all the dialog
            // closes, since no warehouse could pass. Otherwise it stays open for another choice.
            // Other exceptions reach the outer catch.
            count.checkApply(warehouse, &noCountAtAll);
        } catch (const ui::InputError& e) {
            ui::reportError(e, this);
            if (noCountAtAll) reject();
            return;
        }

        const ledger::PeriodCheck check = ledger::checkTypedPeriod(db_, glYear_, glPeriod_);
        // yearAtFault picks which box takes the blame, so a refusal or a cancelled warning focuses
        // the year box rather than the period box.
        QWidget* periodBox = check.yearAtFault ? editGLYear : editGLPeriod;
        if (check.verdict == ledger::PeriodVerdict::Refuse) ui::refuseAt(periodBox, check.message);
        if (check.verdict == ledger::PeriodVerdict::Warn &&
            !ui::confirmOkCancel(QString::fromLatin1(ledger::PeriodWarningCaption), check.message, this)) {
            ui::focusControl(periodBox);
            return;
        }
        // The last question names the period being saved. With glPeriod_ 3 it begins "Simpan stok
        // opname periode 3/" followed by glYear_; No leaves the dialog open and unchanged.
        if (!ui::askYesNo(QStringLiteral("Simpan stok opname periode ") + QString::number(glPeriod_) +
                              QStringLiteral("/") + QString::number(glYear_) + QStringLiteral("?"),
                          this))
            return;
    } catch (const std::exception& e) {
        return ui::reportError(e, this);
    }

    // Buttons go off only after every check passed, the same pattern as runWork, written out here
    // because the run reports progress.
    btnOK->setEnabled(false);
    btnCancel->setEnabled(false);
    try {
        ui::WaitCursor wait;
        // The initial -1 makes the first callback always set the range.
        int shownWarehouse = -1;
        // The bar restarts per warehouse. Callbacks (1, 5, 40) then (2, 1, 10) set range 0..40 and
        // value 5, then switch to range 0..10 and value 1.
        count.applyVariances(warehouse, glYear_, glPeriod_, AdjDate(), [&](int w, int line, int lines) {
            if (w != shownWarehouse) {
                shownWarehouse = w;
                ProgressBar1->setRange(0, lines);
            }
            ProgressBar1->setValue(line);
        });
    } catch (const std::exception& e) {
        // After a failure the buttons return and the bar stays where the run stopped; the dialog
        // remains open.
        btnOK->setEnabled(true);
        btnCancel->setEnabled(true);
        return ui::reportError(e, this);
    }
    accept();
}
