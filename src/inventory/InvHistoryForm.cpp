/*
 * Shows stock movements from IHist, joined to their item and warehouse, newest first, as a
 * read-only list with a filter, a print and a delimited export. Each row's TransType drives its
 * type text and the "&Sumber" command, which opens the document behind the movement. Adjustments
 * open in the adjustment editor; invoices and receipts open through hooks in core::moduleLinks,
 * which may be unset. The command's enabled state and tooltip are refreshed when the row changes
 * and when a menu opens. The filter dialog adds a type combo and year and period boxes to the item
 * and warehouse filter, and builds bound conditions through stockHistoryConditions, which
 * openInvHistoryFor also uses.
 */
#include "inventory/InvHistoryForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "core/BS1Form.h"
#include "core/ModuleLinks.h"
#include "core/Session.h"
#include "inventory/InvAdjustmentForm.h"
#include "inventory/InvHistoryReport.h"
#include "inventory/ItemsForm.h"
#include "ledger/AccountAmountsWindow.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/AllNumberBox.h"
#include "platform/ui/Formats.h"
#include "platform/ui/ListOpening.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"

namespace {

const QString ListName = QStringLiteral("frmInvHistory");
const QString FilterName = QStringLiteral("frmInvHistoryFilter");
const QString Title = QStringLiteral("Histori Inventori");
const QString All = QStringLiteral("<All>");
// Shows at least two and at most five decimals, with negatives in parentheses.
const QString CostFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");

// Each entry is a field and its heading. The type is exported through TransTypePrint, the text
// that leaves type 6 blank.
std::vector<ui::ExportColumn> exportColumns()
{
    return {
        {QStringLiteral("GLYear"), QStringLiteral("GLYear")},
        {QStringLiteral("GLPeriod"), QStringLiteral("Periode")},
        {QStringLiteral("TransDate"), QStringLiteral("Date")},
        {QStringLiteral("ItemNo"), QStringLiteral("No. Item")},
        {QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi")},
        {QStringLiteral("TransTypePrint"), QStringLiteral("Tipe"), true},
        {QStringLiteral("Quantity"), QStringLiteral("Qty")},
        {QStringLiteral("UnitCost"), QStringLiteral("Harga")},
        {QStringLiteral("WarehouseName"), QStringLiteral("Gudang")},
        {QStringLiteral("TransDescription"), QStringLiteral("Deskripsi Transaksi")},
    };
}

// The statement has eight parts. The empty seventh part is where conditionLine 7 points, and the
// eighth holds the order that orderLine 8 points to. The list has no editor and no delete.
ui::ListSettings historyList()
{
    ui::ListSettings s;
    s.title = Title;
    s.sql = {
        QStringLiteral("SELECT H.*,"),
        QStringLiteral("I.ItemNo, I.ItemDescription,"),
        QStringLiteral("W.WarehouseName"),
        QStringLiteral("FROM IHist H"),
        QStringLiteral("LEFT OUTER JOIN Item I ON I.ItemID = H.ItemID"),
        QStringLiteral("LEFT OUTER JOIN Warehse W ON W.WarehouseID = H.WarehouseID"),
        QString(),
        QStringLiteral("ORDER BY GLYear DESC, GLPeriod DESC, TransDate DESC, IHistID DESC"),
    };
    s.conditionLine = 7;
    s.orderLine = 8;
    s.keyField = QStringLiteral("IHistID");
    s.filterDialog = FilterName;
    s.hasEditor = false;
    s.hasPrint = true;
    s.deleteMode = ui::DeleteMode::None;
    s.rowsShown = 11;
    s.leadingColumns = 8;  // the last column may lie beyond the window's right edge
    s.exportColumns = exportColumns();
    s.exportFileName = Title;
    return s;
}

// A NULL TransType reads as 0, which matches no type text and no source case.
int typeOf(const db::Record& r)
{
    const QVariant type = r.value(QStringLiteral("TransType"));
    return type.isNull() ? 0 : int(db::variantToInt(type));
}

}  // namespace

namespace inventory {

// Ids count only when they are above 0. Year and period are added whenever they are present, 0
// included. For example, item 12, warehouse 0, type 2, no year and period 3 give three conditions:
// item, type and period.
ui::FilterConditions stockHistoryConditions(qint64 itemId, qint64 warehouseId, int transType, std::optional<int> glYear,
                                            std::optional<int> glPeriod)
{
    ui::FilterConditions c;
    if (itemId > 0) c.add(QStringLiteral("(H.ItemID = :fItemID)"), {{QStringLiteral("fItemID"), itemId}});
    if (warehouseId > 0)
        c.add(QStringLiteral("(H.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouseId}});
    if (transType > 0) c.add(QStringLiteral("(TransType = :fTransType)"), {{QStringLiteral("fTransType"), transType}});
    if (glYear) c.add(QStringLiteral("(GLYear = :fGLYear)"), {{QStringLiteral("fGLYear"), *glYear}});
    if (glPeriod) c.add(QStringLiteral("(GLPeriod = :fGLPeriod)"), {{QStringLiteral("fGLPeriod"), *glPeriod}});
    return c;
}

// The lambda sets the dialog's item and warehouse so that it agrees with the conditions applied,
// which hold only those two.
QWidget* openInvHistoryFor(qint64 itemId, qint64 warehouseId)
{
    // The filter dialog shows the item and warehouse, every type, year and period.
    return openStockViewFiltered(
        ListName, FilterName, QStringLiteral("InvHistory"), QStringLiteral("Inventory History"),
        [&](StockFilterDialog& d) {
            d.setItemID(itemId);
            d.setWarehouseID(warehouseId);
        },
        stockHistoryConditions(itemId, warehouseId));
}

// Besides the two factories, hooks are set so other modules and the item views can open the
// history filtered to an item.
void registerInvHistoryWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    registry.registerFactory(ListName, core::companyWindow<TfrmInvHistory>());
    registry.registerFactory(FilterName, []() -> QWidget* { return new TfrmInvHistoryFilter; });
    core::moduleLinks().openInvHistoryFor = [](qint64 itemId, qint64 warehouseId) {
        openInvHistoryFor(itemId, warehouseId);
    };
    // The current item views are copied, only history is replaced, and the set is put back, so the
    // other views stay as registered.
    ItemViews views = itemViews();
    views.history = [](qint64 itemId) { openInvHistoryFor(itemId); };
    setItemViews(std::move(views));
}

}  // namespace inventory

// ---------------------------------------------------------------------------------------
// List window

TfrmInvHistory::TfrmInvHistory(db::Database& db, QWidget* parent) : ui::ListWindow(db, historyList(), parent)
{
    setObjectName(ListName);
    ledger::addPeriodField(query());
    // Two texts of the type: TransTypeText for the grid, and TransTypePrint (type 6 blank) for the
    // export.
    query().addCalculatedField(
        QStringLiteral("TransTypeText"), db::ColType::String,
        [](const db::Record& r) { return QVariant(inventory::stockMovementText(typeOf(r))); }, 11);
    query().addCalculatedField(
        QStringLiteral("TransTypePrint"), db::ColType::String,
        [](const db::Record& r) { return QVariant(inventory::stockMovementPrintText(typeOf(r))); }, 11);
    query().declareField(QStringLiteral("TransDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    query().declareField(QStringLiteral("UnitCost")).setDisplayFormat(CostFormat);
    const int period = addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 55);
    addColumn(QStringLiteral("TransDate"), QStringLiteral("Tanggal"), 74);
    addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 80);
    addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 180);
    addColumn(QStringLiteral("TransTypeText"), QStringLiteral("Tipe"), 84);
    addColumn(QStringLiteral("Quantity"), QStringLiteral("Qty"), 60);
    addColumn(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 80);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 100);
    addColumn(QStringLiteral("TransDescription"), QStringLiteral("Deskripsi Transaksi"), 250);
    model()->column(period).alignment = Qt::AlignRight | Qt::AlignVCenter;

    // "&Sumber" goes in the data menu and also, as the first entry, in the grid's popup. Both
    // actions run mnuSourceClick.
    mnuSource = ui::namedAction(this, "mnuSource", QStringLiteral("&Sumber"));
    connect(mnuSource, &QAction::triggered, this, &TfrmInvHistory::mnuSourceClick);
    mnuData->addSeparator();
    mnuData->addAction(mnuSource);
    popupSource_ = ui::namedAction(this, "mnuPopupSource", QStringLiteral("Sumber"));
    connect(popupSource_, &QAction::triggered, this, &TfrmInvHistory::mnuSourceClick);
    // actions().value(0) is null on an empty popup, and insertAction then appends the entry.
    popupGrid->insertAction(popupGrid->actions().value(0), popupSource_);

    // "&Data" and "Cari" are not offered; "Filter" is a button, F5 still refreshes.
    mnuData->menuAction()->setVisible(false);
    mnuFind->setVisible(false);
    btnFind->hide();
    addAction(mnuRefresh);

    // The reason a disabled "&Sumber" gives shows in the menus; they look at the row again as they open.
    for (QMenu* menu : {mnuData, popupGrid}) {
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, &TfrmInvHistory::updateSourceCommand);
    }
    openList();
    // Moving the current row also re-checks the source command, not only opening a menu.
    connect(grid()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmInvHistory::updateSourceCommand);
}

QString TfrmInvHistory::sourceUnavailable() const
{
    // With no row the reason is empty and the command stays enabled; mnuSourceClick then returns
    // at once.
    if (!hasRow()) return {};
    const core::ModuleLinks& links = core::moduleLinks();
    // Only types 2 and 3 need a hook from another module. Type 1 opens within this module, and the
    // other types have no source, so none of them has a reason.
    switch (typeOf(query().current())) {
        case 2:
            return links.openARInvoice
                       ? QString()
                       : core::notPluggedInReason(QStringLiteral("Piutang"), QStringLiteral("faktur piutang"));
        case 3:
            return links.openInvReceipt
                       ? QString()
                       : core::notPluggedInReason(QStringLiteral("Pembelian"), QStringLiteral("penerimaan persediaan"));
        default:
            return {};
    }
}

void TfrmInvHistory::updateSourceCommand()
{
    const QString reason = sourceUnavailable();
    for (QAction* a : {mnuSource, popupSource_}) {
        a->setEnabled(reason.isEmpty());
        a->setToolTip(reason);  // empty: the caption, as every other entry
    }
}

void TfrmInvHistory::mnuSourceClick()
{
    // Nothing is opened without an active, non-empty query and a current row.
    if (!query().isActive() || query().isEmpty() || query().currentRow() < 0) return;
    const db::Record row = query().current();
    // A NULL key field gives nothing, so a movement without its document's id opens nothing.
    const auto key = [&](const char* field) -> std::optional<qint64> {
        const QVariant v = row.value(QString::fromLatin1(field));
        return v.isNull() ? std::nullopt : std::optional<qint64>(db::variantToInt(v));
    };
    if (const QString reason = sourceUnavailable(); !reason.isEmpty()) {
        // Only reached when the command was not disabled in time; it says why all the same.
        ui::showInformation(reason, this);
        return;
    }
    const core::ModuleLinks& links = core::moduleLinks();
    // The wait cursor lasts until the document is open or the attempt ends.
    guarded([&] {
        ui::WaitCursor wait;
        switch (typeOf(row)) {
            case 1:
                if (const auto id = key("AdjustmentID")) openAdjustment(*id);
                break;
            case 2:
                if (const auto id = key("ARInvoiceID")) links.openARInvoice(*id);
                break;
            case 3:
                if (const auto id = key("ReceiptID")) links.openInvReceipt(*id);
                break;
            default:
                break;  // production receipts, usage and returns open nothing
        }
    });
}

void TfrmInvHistory::openAdjustment(qint64 adjustmentId)
{
    // Opening stock is shown in its own form of the editor.
    auto st = query().database().prepare("SELECT IsBalance FROM IAdjust WHERE AdjustmentID = :id");
    st.bind(":id", static_cast<int64_t>(adjustmentId));
    if (!st.step()) return;  // the document is gone: nothing opens, as for any missing row
    // A NULL IsBalance counts as an adjustment, not opening stock.
    const bool isBalance = !st.isNull(0) && st.getInt(0) != 0;
    st.reset();
    auto editor = std::make_unique<TfrmInvAdjustment>(query().database(), isBalance);
    // Ownership passes to the window only when the record opens; otherwise the unique_ptr deletes
    // the editor on return.
    if (editor->openRecord(QVariant(adjustmentId))) editor.release()->show();  // it frees itself when closed
}

bool TfrmInvHistory::rowActivated()
{
    // Activating a row does what "&Sumber" does, including showing the reason.
    mnuSourceClick();
    return true;
}

void TfrmInvHistory::printList()
{
    std::unique_ptr<report::Report> report;
    {
        // The wait cursor covers only building the report; the preview shows after the cursor is
        // restored.
        ui::WaitCursor wait;
        report = std::make_unique<TrptInvHistory>(query().database(), listStatement(), listParameters(),
                                                  TfrmBS1::quickReportA4());
    }
    TfrmPreview::preview(std::move(report));
}

// ---------------------------------------------------------------------------------------
// Filter

namespace {

// The company's FiscalYear, or 1997 when that value is not above 0.
int fiscalYearOr1997()
{
    const int year = core::Session::current().company().number(QStringLiteral("FiscalYear"));
    return year > 0 ? year : 1997;
}

}  // namespace

// The year box runs from 0 to 2050 and starts at the fiscal year; the period box runs from 1 to 12
// and starts at 1. Each has a Semua check for all.
struct TfrmInvHistoryFilter::Boxes {
    ui::AllNumberBox year{0, 2050, fiscalYearOr1997, QStringLiteral("Semua")};
    ui::AllNumberBox period{1, 12, [] { return 1; }, QStringLiteral("Semua")};
};

TfrmInvHistoryFilter::TfrmInvHistoryFilter(QWidget* parent)
    : inventory::StockFilterDialog(FilterName, QStringLiteral("Filter Histori Persediaan"),
                                   QStringLiteral(" tidak ditemukkan"), parent),
      boxes_(std::make_unique<Boxes>())
{
    cboTransType = ui::named(new QComboBox(choices), "cboTransType");
    cboTransType->addItems({QStringLiteral("Adjustments"), QStringLiteral("Sales"), QStringLiteral("PO Receipts")});
    // No type is chosen at the start.
    cboTransType->setCurrentIndex(-1);
    form()->addRow(QStringLiteral("Tipe Transaksi:"), cboTransType);

    ui::AllNumberBox& year = boxes_->year;
    form()->addRow(QStringLiteral("Tahun:"), year.build(choices, "editYear", "udYearUp", "udYearDown", "chkYearAll"));
    ui::AllNumberBox& period = boxes_->period;
    form()->addRow(QStringLiteral("Periode:"),
                   period.build(choices, "editPeriod", "udPeriodUp", "udPeriodDown", "chkPeriodAll"));
    // The boxes' widgets are copied to the public fields, which the event filter and the readers
    // below use.
    editYear = year.edit;
    udYearUp = year.up;
    udYearDown = year.down;
    chkYearAll = year.all;
    editPeriod = period.edit;
    udPeriodUp = period.up;
    udPeriodDown = period.down;
    chkPeriodAll = period.all;
    // Leaving a box by focus runs its leave(), which eventFilter catches.
    editYear->installEventFilter(this);
    editPeriod->installEventFilter(this);
    resize(380, 230);
}

TfrmInvHistoryFilter::~TfrmInvHistoryFilter() = default;

bool TfrmInvHistoryFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == editYear) boxes_->year.leave();
        if (watched == editPeriod) boxes_->period.leave();
    }
    // Every event still goes on to the base filter.
    return inventory::StockFilterDialog::eventFilter(watched, event);
}

// The typed text never reaches the statement: a whole number in the box's range is bound,
// anything else is refused with the box focused.
std::optional<int> TfrmInvHistoryFilter::yearChosen() const
{
    // With Semua checked there is no year condition, whatever the box holds.
    if (chkYearAll->isChecked()) return std::nullopt;
    try {
        return ledger::readFilterYear(editYear->text());
    } catch (...) {
        ui::focusControl(editYear);
        throw;
    }
}

std::optional<int> TfrmInvHistoryFilter::periodChosen() const
{
    // With Semua checked there is no period condition.
    if (chkPeriodAll->isChecked()) return std::nullopt;
    try {
        return ledger::readFilterPeriod(editPeriod->text());
    } catch (...) {
        ui::focusControl(editPeriod);
        throw;
    }
}

ui::FilterConditions TfrmInvHistoryFilter::conditions() const
{
    // checkItemNumber is reached through const_cast from this const override, and it runs before
    // the boxes are read.
    const_cast<TfrmInvHistoryFilter*>(this)->checkItemNumber();
    // The box being typed in is left first: an empty one reads "<All>".
    if (editYear->hasFocus()) boxes_->year.leave();
    if (editPeriod->hasFocus()) boxes_->period.leave();
    // The year is read before the period, so when both are refused the year box gets the focus and
    // the period is never read.
    const std::optional<int> year = yearChosen();
    const std::optional<int> period = periodChosen();
    // The type is the combo's index plus 1: no choice (-1) gives 0 and no condition, "Sales"
    // (index 1) gives type 2, and "PO Receipts" gives 3.
    return inventory::stockHistoryConditions(ItemID(), WarehouseID(), cboTransType->currentIndex() + 1, year, period);
}
