/*
 * A list window over ICount lines joined to their item and warehouse, with a calculated Variance
 * column. Only the physical quantity cell is editable, and Enter moves down the count column. Save
 * errors come back through the model's onError. A Changed or Deleted conflict then cancels the
 * typed value and rereads the list. Each menu command first saves any typed count, then runs its
 * dialog modally through runDialog, which rereads the list after OK. Applying variances may then
 * open the adjustment posting dialog. The filter dialog supplies conditions for warehouse, counted
 * state and nonzero variance.
 */
#include "inventory/PhysicalCountForm.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "inventory/AdjustmentPosting.h"
#include "inventory/InvHistoryForm.h"
#include "inventory/PhysicalCountDialogs.h"
#include "inventory/PhysicalCountReport.h"
#include "platform/db/DbError.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScreenPlacement.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

// Used as the registry key and as the window's object name; FilterName is also what the list names
// as its filter dialog.
const QString ListName = QStringLiteral("frmPhysicalCount");
const QString FilterName = QStringLiteral("frmPhysicalCountFilter");
// SQLite reads the unfiltered condition line as a comment.
const QString Unfiltered = QStringLiteral("/*  WHERE */");

ui::ListSettings countList()
{
    ui::ListSettings s;
    s.title = QStringLiteral("Hitung Fisik");
    // Left outer joins keep a count line whose item or warehouse row is missing, with empty names,
    // rather than dropping it; lines come in ICountID order.
    s.setQuery({QStringLiteral("SELECT C.*,"), QStringLiteral("I.ItemNo, I.ItemDescription,"),
                QStringLiteral("W.WarehouseName"), QStringLiteral("FROM ICount C"),
                QStringLiteral("LEFT OUTER JOIN Item I ON I.ItemID = C.ItemID"),
                QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = C.WarehouseID")},
               Unfiltered, QStringLiteral("ORDER BY C.ICountID"));
    s.updateTable = QStringLiteral("ICount");
    s.keyField = QStringLiteral("ICountID");
    s.filterDialog = FilterName;
    s.findDialog = QStringLiteral("frmItemsFind");
    s.hasEditor = false;
    s.hasPrint = true;
    // With no editor and no delete mode, lines change only through typed counts and the count
    // dialogs.
    s.deleteMode = ui::DeleteMode::None;
    return s;
}

}  // namespace

namespace inventory {

void registerPhysicalCountWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    // The list is built per company window; the filter is registered with ui::Lifetime::Program
    // instead.
    registry.registerFactory(ListName, core::companyWindow<TfrmPhysicalCount>());
    registry.registerFactory(
        FilterName, [] { return new TfrmPhysicalCountFilter; }, ui::Lifetime::Program);
}

}  // namespace inventory

// ---------------------------------------------------------------------------------------
// The list

TfrmPhysicalCount::TfrmPhysicalCount(db::Database& db, QWidget* parent) : ui::ListWindow(db, countList(), parent)
{
    setObjectName(ListName);

    db::Query& q = query();
    q.declareField(QStringLiteral("CountDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    // A line counted 7 against a system 10 shows -3; the format prints up to seven decimals and
    // drops trailing zeros.
    q.addCalculatedField(QStringLiteral("Variance"), db::ColType::Float, [](const db::Record& r) -> QVariant {
         // An uncounted line counts as 0.
         return r.asDouble(QStringLiteral("PhysicalQtyOnHand")) - r.asDouble(QStringLiteral("SystemQtyOnHand"));
     }).setDisplayFormat(QStringLiteral("0.#######"));

    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 80);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 110);
    addColumn(QStringLiteral("CountDate"), QStringLiteral("Tanggal"), 70);
    addColumn(QStringLiteral("SystemQtyOnHand"), QStringLiteral("Qty Sistem"), 75);
    countColumn_ = addColumn(QStringLiteral("PhysicalQtyOnHand"), QStringLiteral("Qty Fisik"), 75);
    varianceColumn_ = addColumn(QStringLiteral("Variance"), QStringLiteral("Selisih"), 75);
    // Every column except the physical quantity is read-only, so the variance and system quantity
    // cannot be typed over.
    for (int c = 0; c < model()->columnCount(); ++c) model()->column(c).readOnly = c != countColumn_;

    // Only the counted quantity is typed; rows are neither added nor deleted.
    grid()->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid()->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    // A failed write of a typed count from the grid's model is handled by countRefused rather than
    // thrown out of the view.
    model()->onError = [this](const std::exception& e) { countRefused(e); };
    // Enter in the cell's editor goes on to the next line's count.
    connect(grid()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // SubmitModelCache is the hint given when the editor is closed with Enter; Tab or
                // Escape give other hints and do not move rows.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    guarded([&] { moveToCountColumn(grid()->currentIndex().row() + 1); });
            });

    mnuStartCount = ui::namedAction(this, "mnuStartCount", QStringLiteral("&Mulai Hitung..."));
    mnuDeleteCount = ui::namedAction(this, "mnuDeleteCount", QStringLiteral("&Hapus Perhitungan..."));
    mnuApplyVariances = ui::namedAction(this, "mnuApplyVariances", QStringLiteral("&Simpan Perhitungan Selisih..."));
    mnuHistory = ui::namedAction(this, "mnuHistory", QStringLiteral("&Histori"));
    // The three count commands go before Refresh, followed by a separator; History goes before
    // Outstanding.
    for (QAction* a : {mnuStartCount, mnuDeleteCount, mnuApplyVariances}) mnuData->insertAction(mnuRefresh, a);
    mnuData->insertSeparator(mnuRefresh);
    mnuData->insertAction(mnuOutstanding, mnuHistory);
    // The grid's right-click menu keeps only History.
    popupGrid->clear();
    popupGrid->addAction(mnuHistory);
    connect(mnuStartCount, &QAction::triggered, this, &TfrmPhysicalCount::mnuStartCountClick);
    connect(mnuDeleteCount, &QAction::triggered, this, &TfrmPhysicalCount::mnuDeleteCountClick);
    connect(mnuApplyVariances, &QAction::triggered, this, &TfrmPhysicalCount::mnuApplyVariancesClick);
    connect(mnuHistory, &QAction::triggered, this, &TfrmPhysicalCount::mnuHistoryClick);

    btnStartCount = ui::commandButton(panelButtons, "btnStartCount", QStringLiteral("Hitung"), mnuStartCount);
    btnApplyVariances =
        ui::commandButton(panelButtons, "btnApplyVariances", QStringLiteral("Simpan"), mnuApplyVariances);
    auto* buttons = static_cast<QHBoxLayout*>(panelButtons->layout());
    // Each button is inserted before the panel layout's last item, so Hitung comes before Simpan.
    buttons->insertWidget(buttons->count() - 1, btnStartCount);
    buttons->insertWidget(buttons->count() - 1, btnApplyVariances);

    // The list opens only after the calculated field and the columns exist.
    openList();
}

static bool isConflict(const std::exception& e)
{
    // Only DbError kinds Changed and Deleted count as conflicts; any other error is just reported
    // and the typed value stays.
    const auto* error = dynamic_cast<const db::DbError*>(&e);
    return error && (error->kind() == db::DbErrorKind::Changed || error->kind() == db::DbErrorKind::Deleted);
}

void TfrmPhysicalCount::dropRefusedCount()
{
    // Discards the typed value when the line is still being edited, then reloads so stored values
    // show.
    if (query().isEditing()) query().cancel();
    rerunQuery();
}

void TfrmPhysicalCount::countRefused(const std::exception& e)
{
    ui::reportError(e, this);
    // A line another user changed or removed (applying the count) is not written over: once
    // the user is told, the typed count goes and the lines show as they are stored now. The
    // grid is still moving when this runs, so the list is read again afterwards.
    if (isConflict(e)) QTimer::singleShot(0, this, [this] { guarded([&] { dropRefusedCount(); }); });
}

QWidget* TfrmPhysicalCount::cellEditor() const
{
    // Any focused widget inside the grid other than the grid itself counts as an open cell editor;
    // focus on the grid or outside it gives null.
    QWidget* focus = QApplication::focusWidget();
    return focus && focus != grid() && grid()->isAncestorOf(focus) ? focus : nullptr;
}

void TfrmPhysicalCount::moveToCountColumn(int row)
{
    // Rows past the end are ignored: Enter on the last of 20 lines asks for row 20 and the cursor
    // stays put.
    if (row < 0 || row >= model()->rowCount()) return;
    grid()->setCurrentIndex(model()->index(row, countColumn_));
}

bool TfrmPhysicalCount::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Enter with no open editor is handled here; Enter inside an editor arrives through
        // closeEditor instead.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !cellEditor()) {
            // Enter goes to the count; from the count or the variance to the next line's count.
            const QModelIndex at = grid()->currentIndex();
            if (at.isValid()) {
                const bool onCount = at.column() == countColumn_ || at.column() == varianceColumn_;
                // On row 4, from ItemNo the cursor goes to row 4's count; from the count or
                // variance it goes to row 5's count.
                guarded([&] { moveToCountColumn(onCount ? at.row() + 1 : at.row()); });
            }
            // The key is consumed even when no cell is current, so the base class never sees Enter
            // on the grid.
            return true;
        }
    }
    return ui::ListWindow::eventFilter(watched, event);
}

void TfrmPhysicalCount::saveTypedCount()
{
    // A cell still open hands its text over first; the line is then saved as leaving it would.
    if (QWidget* editor = cellEditor()) {
        // commitData and closeEditor are protected slots of the view, so they are called through
        // the meta-object system.
        QMetaObject::invokeMethod(grid(), "commitData", Q_ARG(QWidget*, editor));
        QMetaObject::invokeMethod(grid(), "closeEditor", Q_ARG(QWidget*, editor),
                                  Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    }
    if (!query().isActive()) return;
    try {
        // A refused save still propagates after a conflict is dropped, so the calling command
        // stops and its dialog never opens over stale lines.
        query().checkBrowseMode();
    } catch (const std::exception& e) {
        if (isConflict(e)) dropRefusedCount();
        throw;
    }
}

bool TfrmPhysicalCount::runDialog(QDialog& dialog)
{
    // Returns false for anything but Accepted, leaving the list as it was.
    ui::moveCentredOver(&dialog, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    // After OK the list is reread and, when not empty, placed on its first line.
    rerunQuery();
    if (!query().isEmpty()) query().first();
    return true;
}

void TfrmPhysicalCount::mnuStartCountClick()
{
    guarded([&] {
        saveTypedCount();
        TfrmStartCount dialog(query().database(), this);
        runDialog(dialog);
    });
}

void TfrmPhysicalCount::mnuDeleteCountClick()
{
    guarded([&] {
        saveTypedCount();
        TfrmDeleteCount dialog(query().database(), this);
        runDialog(dialog);
    });
}

void TfrmPhysicalCount::mnuApplyVariancesClick()
{
    guarded([&] {
        saveTypedCount();
        TfrmApplyVariances dialog(query().database(), this);
        if (!runDialog(dialog)) return;
        // The adjustments just made are offered for posting, with any others waiting.
        TfrmInvAdjustmentsPost posting(query().database());
        if (posting.documentCount() == 0) return;
        ui::moveCentredOver(&posting, this);
        posting.exec();
    });
}

void TfrmPhysicalCount::mnuHistoryClick()
{
    // Without a current line there is no item or warehouse to show.
    if (!hasRow()) return;
    // The history checks its right and shows the line's item in its warehouse.
    guarded([&] {
        inventory::openInvHistoryFor(query().value(QStringLiteral("ItemID")).toLongLong(),
                          query().value(QStringLiteral("WarehouseID")).toLongLong());
    });
}

void TfrmPhysicalCount::printList()
{
    // The report gets the list's own statement and parameters, so it prints exactly the lines the
    // current filter selects.
    TfrmPreview::preview(std::make_unique<TrptPhysicalCount>(query().database(), listStatement(), listParameters(),
                                                             TfrmBS1::quickReportA4()));
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmPhysicalCountFilter::TfrmPhysicalCountFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Hitung Fisik"));
    // The controls sit in the filter dialog's `choices` area, which receives the form layout
    // below.
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    cboWarehouse->setMinimumWidth(180);
    auto* counted = ui::named(new QGroupBox(QStringLiteral(" Telah Dihitung "), choices), "rgCounted");
    optCountedYes = ui::named(new QRadioButton(QStringLiteral("Ya"), counted), "optCountedYes");
    optCountedNo = ui::named(new QRadioButton(QStringLiteral("Tidak"), counted), "optCountedNo");
    optCountedAll = ui::named(new QRadioButton(QStringLiteral("Semua"), counted), "optCountedAll");
    // Semua is the default and adds no counted condition.
    optCountedAll->setChecked(true);
    auto* radios = new QHBoxLayout(counted);
    for (QRadioButton* b : {optCountedYes, optCountedNo, optCountedAll}) radios->addWidget(b);
    chkVariancesOnly = ui::named(new QCheckBox(QStringLiteral("Hanya yang Selisih"), choices), "chkVariancesOnly");
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(counted);
    form->addRow(chkVariancesOnly);
}

int TfrmPhysicalCountFilter::WarehouseID() const { return ui::chosenKey(cboWarehouse); }

void TfrmPhysicalCountFilter::showEvent(QShowEvent* event)
{
    ui::reportFailures(this, [&] {
        // Refilled on every show while keeping the current choice; a failure is reported and the
        // dialog still opens.
        ui::refillKeepingChoice(cboWarehouse, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                                QStringLiteral("WarehouseName"));
    });
    ui::FilterDialog::showEvent(event);
}

ui::FilterConditions TfrmPhysicalCountFilter::conditions() const
{
    ui::FilterConditions c;
    // A warehouse of 0, meaning nothing chosen, adds no condition; the column is qualified with C
    // because the joined warehouse table has WarehouseID too.
    if (const int warehouse = WarehouseID(); warehouse > 0)
        c.add(QStringLiteral("(C.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouse}});
    if (optCountedYes->isChecked()) c.add(QStringLiteral("(PhysicalQtyOnHand Is Not null)"));
    if (optCountedNo->isChecked()) c.add(QStringLiteral("(PhysicalQtyOnHand Is null)"));
    // Nulls count as 0: physical null against system 5 is listed, and physical 5 against system 5
    // is not.
    if (chkVariancesOnly->isChecked())
        c.add(QStringLiteral("(COALESCE(PhysicalQtyOnHand,0) <> COALESCE(SystemQtyOnHand,0))"));
    return c;
}
