/*
 * Builds the two stock document lists on one ListWindow, chosen by isBalance. adjustmentList gives
 * each list its statement, delete mode and options, and the registry gets a factory for each list
 * plus one for the filter. The constructor adds the columns. The editor, delete, print and posting
 * hooks all branch on the same isBalance_, so the opening stock list opens the opening stock
 * editor and posting scope. The filter dialog turns its warehouse combo and posted buttons into
 * bound conditions, and it refills its warehouses each time it is shown.
 */
#include "inventory/InvAdjustmentsForm.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>

#include "core/BS1Form.h"
#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/AdjustmentCommands.h"
#include "inventory/AdjustmentPosting.h"
#include "inventory/InvAdjustmentForm.h"
#include "inventory/InvAdjustmentsReport.h"
#include "ledger/VoucherPrintColumns.h"
#include "platform/report/PreviewForm.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/ui/YesNo.h"

namespace {

// These texts are both the windows' object names and their registry keys, so each window's name
// matches its registry entry.
const QString ListName = QStringLiteral("frmInvAdjustments");
const QString BalanceListName = QStringLiteral("frmInvAdjustmentsBalance");
const QString FilterName = QStringLiteral("frmInvAdjustmentsFilter");
// Sorted newest period first, then by date, then by the highest identifier, so documents of the
// same day keep a fixed order.
const QString Order = QStringLiteral("ORDER BY GLYear DESC, GLPeriod DESC, AdjDate DESC, AdjustmentID DESC");

// Both lists update IAdjust by AdjustmentID and offer posting. Only the adjustment list joins
// Warehse a second time for the source warehouse, has the filter and the print, and marks rows
// deleted instead of removing them.
ui::ListSettings adjustmentList(bool isBalance)
{
    ui::ListSettings s;
    if (isBalance) {
        s.title = QStringLiteral("Saldo Awal Persediaan");
        // Documents deleted from the adjustment list stay out of this list too.
        s.defaultCondition = QStringLiteral("WHERE IsBalance = 1 AND I.DeletedAt IS NULL");
        s.sql = {QStringLiteral("SELECT I.*, W.WarehouseName"),
                 QStringLiteral("FROM IAdjust I LEFT OUTER JOIN Warehse W ON W.WarehouseID = I.WarehouseID"),
                 s.defaultCondition, Order};
        // The list's deleteRow override sends these rows to deleteOpeningStock instead of the base
        // delete.
        s.deleteMode = ui::DeleteMode::Outright;
    } else {
        s.title = QStringLiteral("Penyesuaian Stok");
        s.defaultCondition = QStringLiteral("WHERE I.DeletedAt IS NULL");
        s.sql = {QStringLiteral("SELECT I.*, W.WarehouseName, FW.WarehouseName as FromWarehouse"),
                 QStringLiteral("FROM IAdjust I LEFT OUTER JOIN Warehse W ON W.WarehouseID = I.WarehouseID LEFT OUTER "
                                "JOIN Warehse FW ON FW.WarehouseID = I.FromWarehouseID"),
                 s.defaultCondition, Order};
        s.softDelete = QStringLiteral("I.DeletedAt IS NULL");
        s.filterDialog = FilterName;
        s.hasPrint = true;
        s.deleteMode = ui::DeleteMode::Soft;
    }
    s.updateTable = QStringLiteral("IAdjust");
    s.keyField = QStringLiteral("AdjustmentID");
    s.hasPosting = true;
    return s;
}

}  // namespace

namespace inventory {

void registerAdjustmentWindows()
{
    auto& registry = ui::WindowRegistry::instance();
    // One factory per list, each window getting the isBalance that matches its key: false for
    // frmInvAdjustments, true for frmInvAdjustmentsBalance.
    for (const bool isBalance : {false, true})
        registry.registerFactory(isBalance ? BalanceListName : ListName,
                                 core::companyWindow<TfrmInvAdjustments>(isBalance));
    // The filter keeps its last choices for as long as the program runs.
    registry.registerFactory(
        FilterName, [] { return new TfrmInvAdjustmentsFilter; }, ui::Lifetime::Program);
}

}  // namespace inventory

// ---------------------------------------------------------------------------------------
// The list

TfrmInvAdjustments::TfrmInvAdjustments(db::Database& db, bool isBalance, QWidget* parent)
    : ui::ListWindow(db, adjustmentList(isBalance), parent), isBalance_(isBalance)
{
    setObjectName(isBalance ? BalanceListName : ListName);

    db::Query& q = query();
    ledger::addPeriodField(q);
    // Display formats are set on the query before the columns that show these fields are added.
    q.declareField(QStringLiteral("AdjDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    q.declareField(QStringLiteral("Posted")).setDisplayFormat(ui::YesNo);

    const int period = addColumn(QStringLiteral("Periodppyyyy"), QStringLiteral("Periode"), 62);
    model()->column(period).alignment = Qt::AlignCenter;
    addColumn(QStringLiteral("AdjDate"), QStringLiteral("Tanggal"), 78);
    addColumn(QStringLiteral("AdjDescription"), QStringLiteral("Deskripsi"), 250);
    addColumn(QStringLiteral("WarehouseName"), QStringLiteral("Gudang"), 120);
    // Only the adjustment statement selects FromWarehouse, so the opening stock list has no such
    // column.
    if (!isBalance) addColumn(QStringLiteral("FromWarehouse"), QStringLiteral("Dari Gudang"), 120);
    const int posted = addColumn(QStringLiteral("Posted"), QStringLiteral("Posting"), 50);
    model()->column(posted).alignment = Qt::AlignCenter;

    // The list opens last, after every field and column has been declared.
    openList();
}

std::unique_ptr<ui::RecordEditor> TfrmInvAdjustments::createEditor()
{
    // The editor uses the list's database in the list's own mode, so an opening stock row opens in
    // the opening stock editor.
    return std::make_unique<TfrmInvAdjustment>(query().database(), isBalance_);
}

void TfrmInvAdjustments::deleteRow()
{
    // An adjustment is marked deleted; an opening stock document goes with its lines.
    if (!isBalance_) return ui::ListWindow::deleteRow();
    // The current row's key, read as a 64-bit number, names the document that is removed with its
    // lines.
    inventory::deleteOpeningStock(query().database(), currentKey().toLongLong());
}

void TfrmInvAdjustments::printList()
{
    // The report runs the list's current statement and parameters, so the print shows the rows
    // that the filter and order leave on screen.
    TfrmPreview::preview(std::make_unique<TrptInvAdjustments>(query().database(), listStatement(), listParameters(),
                                                              TfrmBS1::quickReportA4()));
}

std::unique_ptr<ui::PostingDialog> TfrmInvAdjustments::createPostingDialog()
{
    // The opening stock list posts only opening stock; the adjustment list posts with scope All.
    return std::make_unique<TfrmInvAdjustmentsPost>(
        query().database(), isBalance_ ? inventory::AdjustmentScope::OpeningStock : inventory::AdjustmentScope::All);
}

// ---------------------------------------------------------------------------------------
// Filter

TfrmInvAdjustmentsFilter::TfrmInvAdjustmentsFilter(QWidget* parent) : ui::FilterDialog(parent)
{
    setObjectName(FilterName);
    setWindowTitle(QStringLiteral("Filter Penyesuaian Persediaan"));
    // The combo starts empty; showEvent fills it.
    cboWarehouse = ui::named(new QComboBox(choices), "cboWarehouse");
    cboWarehouse->setMinimumWidth(180);
    auto* posted = ui::named(new QGroupBox(QStringLiteral("Posting"), choices), "rgPosted");
    optPostedYes = ui::named(new QRadioButton(QStringLiteral("Ya"), posted), "optPostedYes");
    optPostedNo = ui::named(new QRadioButton(QStringLiteral("Tidak"), posted), "optPostedNo");
    optPostedAll = ui::named(new QRadioButton(QStringLiteral("Semua"), posted), "optPostedAll");
    // Semua is checked at the start, and it adds no posted condition.
    optPostedAll->setChecked(true);
    auto* buttons = new QHBoxLayout(posted);
    for (QRadioButton* b : {optPostedYes, optPostedNo, optPostedAll}) buttons->addWidget(b);
    auto* form = new QFormLayout(choices);
    form->addRow(QStringLiteral("Gudang:"), cboWarehouse);
    form->addRow(posted);
}

int TfrmInvAdjustmentsFilter::WarehouseID() const
{
    // No choice (index -1) reads as 0, which conditions takes to mean every warehouse.
    return cboWarehouse->currentIndex() < 0 ? 0 : cboWarehouse->currentData().toInt();
}

void TfrmInvAdjustmentsFilter::showEvent(QShowEvent* event)
{
    // The warehouses as they are now; the chosen one stays chosen while it is live.
    ui::reportFailures(this, [&] {
        const int chosen = WarehouseID();
        ui::fillCombo(cboWarehouse, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                      QStringLiteral("WarehouseName"));
        // findData gives -1 when the chosen warehouse is missing from the refilled combo, and that
        // leaves nothing chosen.
        if (chosen) cboWarehouse->setCurrentIndex(cboWarehouse->findData(chosen));
    });
    ui::FilterDialog::showEvent(event);
}

ui::FilterConditions TfrmInvAdjustmentsFilter::conditions() const
{
    ui::FilterConditions c;
    // A warehouse of 0 adds nothing. Otherwise its id is bound: for example, 4 gives
    // (I.WarehouseID = :fWarehouseID) with fWarehouseID = 4.
    if (const int warehouse = WarehouseID(); warehouse > 0)
        c.add(QStringLiteral("(I.WarehouseID = :fWarehouseID)"), {{QStringLiteral("fWarehouseID"), warehouse}});
    // The three buttons share one group box, so at most one is checked. Semua adds no condition.
    if (optPostedYes->isChecked()) c.add(QStringLiteral("(Posted = 1)"));
    if (optPostedNo->isChecked()) c.add(QStringLiteral("(Posted <> 1)"));
    return c;
}
