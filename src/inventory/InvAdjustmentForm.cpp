/*
 * Builds the inventory adjustment editor on DocumentEditor in two modes. An ordinary adjustment
 * has an optional source warehouse and a description; opening stock has a unit cost column and a
 * fixed description. The header binds the warehouses, the date and the GL period. The lines are
 * read from IAdjDet in Seq order, with item number and description looked up from a private Item
 * query. New documents get an id and dated defaults at once; posting needs a valid period, some
 * lines, and an item on each line, which is chosen through a picker.
 */
#include "inventory/InvAdjustmentForm.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>

#include <optional>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/AdjustmentCommands.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/WarehousesForm.h"
#include "ledger/JVsCommands.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"

namespace {

// The quantity is the first line column in both modes; firstLineColumn and enterInGrid depend on
// this.
constexpr int QuantityColumn = 0;

const QString OpeningStockDescription = QStringLiteral("Saldo Awal Persediaan");

// The mode picks the window and list names given to the settings, while both modes edit IAdjust
// keyed by AdjustmentID.
ui::EditorSettings editorSettings(bool isBalance)
{
    ui::EditorSettings s = ui::tableEditorSettings(
        isBalance ? QStringLiteral("frmInvAdjustmentBalance") : QStringLiteral("frmInvAdjustment"),
        QStringLiteral("IAdjust"), QStringLiteral("AdjustmentID"),
        isBalance ? QStringLiteral("frmInvAdjustmentsBalance") : QStringLiteral("frmInvAdjustments"));
    s.messages.changed = QStringLiteral(
        "Tidak dapat menambah atau mengubah penyesuaian persedian...\rData telah "
        "diubah atau dihapus sejak terakhir data ditampilkan.");
    s.messages.prefix = QStringLiteral("Tidak dapat menambah atau mengubah penyesuaian persediaan...");
    s.rowsShown = 10;
    s.firstLineColumn = QuantityColumn;
    return s;
}

}  // namespace

// tblItem_ is constructed here but only opened in buildLines, just before the lookup fields that
// read it are added.
TfrmInvAdjustment::TfrmInvAdjustment(db::Database& db, bool isBalance, QWidget* parent)
    : core::DocumentEditor(db, editorSettings(isBalance), parent),
      isBalance_(isBalance),
      tblItem_(db, {QStringLiteral("SELECT ItemID, ItemNo, ItemDescription"), QStringLiteral("FROM Item")})
{
    setWindowTitle(isBalance ? OpeningStockDescription : QStringLiteral("Penyesuaian Inventori"));
    buildHeader();
    buildLines();
    // Every new header row goes through newDocument, which gives it its id and its defaults.
    header().onNewRecord += [this](db::Dataset& ds) { newDocument(ds); };
    // The caption and the posted mark are refreshed on each change of the header.
    followHeader([this] { showState(); });

    // As wide as the lines' columns (scaled), with room for the scroll bar and the frame.
    const ui::ScreenScale& scale = ui::ScreenScale::instance();
    // The width follows the scaled line columns but is never less than 520.
    resize(std::max(scale.listClientWidth(scale.scaleColumns(linesGrid()), 16), 520), height());
}

void TfrmInvAdjustment::buildHeader()
{
    QWidget* panel = headerPanel();
    // Builds one warehouse combo bound to field together with its "..." button, and hands the
    // button back through the reference parameter.
    const auto warehouseChoice = [&](const char* comboName, const char* buttonName, const QString& field,
                                     QToolButton*& button) {
        auto* combo = ui::named(new QComboBox(panel), comboName);
        combo->setMinimumContentsLength(24);
        button = ui::named(new QToolButton(panel), buttonName);
        button->setText(QStringLiteral("..."));
        // The button takes no focus, so Tab moves from combo to combo.
        button->setFocusPolicy(Qt::NoFocus);
        // The warehouse list (after its rights check) at the chosen warehouse.
        connect(button, &QToolButton::clicked, this, [this, field] {
            // With no open header or a null field, the warehouse list opens without a position.
            const QVariant id = header().isActive() ? header().value(field) : QVariant();
            core::openMasterListAt(inventory::warehousesMaster(),
                                   id.isNull() ? std::nullopt : std::optional<int>(id.toInt()));
        });
        bindCombo(combo, field, core::dmLookUps().tblWarehse(), QStringLiteral("WarehouseID"),
                  QStringLiteral("WarehouseName"));
        return combo;
    };
    cboWarehouse = warehouseChoice("cboWarehouse", "btnWarehouse", QStringLiteral("WarehouseID"), btnWarehouse);
    // In opening-stock mode these stay null, and every later use is guarded by isBalance_.
    cboFromWarehouse = nullptr;
    btnFromWarehouse = nullptr;
    if (!isBalance_)
        cboFromWarehouse = warehouseChoice("cboFromWarehouse", "btnFromWarehouse", QStringLiteral("FromWarehouseID"),
                                           btnFromWarehouse);
    editAdjDescription = ui::named(new QLineEdit(panel), "editAdjDescription");
    editAdjDate = ui::named(new ui::DateEdit(panel), "editAdjDate");
    editAdjDate->setMinimumWidth(120);
    addPeriodEdits(editGLPeriod, editGLYear);
    lblPosted = addPostedMark();

    auto* grid = new QGridLayout(panel);
    int row = 0;
    const auto addRow = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(caption, panel), row, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* w : widgets) line->addWidget(w);
        line->addStretch(1);
        grid->addLayout(line, row++, 1);
    };
    addRow(QStringLiteral("Gudang:"), {cboWarehouse, btnWarehouse});
    if (!isBalance_) {
        auto* note = new QLabel(QStringLiteral("* Dipilih jika mutasi stok gudang"), panel);
        addRow(QStringLiteral("Dari Gudang:"), {cboFromWarehouse, btnFromWarehouse, note});
        grid->addWidget(new QLabel(QStringLiteral("Deskripsi:"), panel), row, 0);
        grid->addWidget(editAdjDescription, row++, 1);
    } else {
        // Opening stock keeps its description field but hides the edit; newDocument fills the
        // field with OpeningStockDescription.
        editAdjDescription->hide();
    }
    addRow(QStringLiteral("Tanggal:"), {editAdjDate});
    addRow(QStringLiteral("Periode:"), {editGLPeriod, editGLYear});
    grid->addWidget(lblPosted, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    db::Query& h = header();
    h.declareField(QStringLiteral("AdjDate"))
        .setDisplayLabel(QStringLiteral("Date"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(QStringLiteral("AdjDescription")).setDisplayLabel(QStringLiteral("Description")).setRequired(true);
    // FromWarehouseID is not marked required, so a transfer source may be left empty.
    h.declareField(QStringLiteral("WarehouseID")).setDisplayLabel(QStringLiteral("Warehouse")).setRequired(true);

    bindEdit(editAdjDescription, QStringLiteral("AdjDescription"));
    bindDate(editAdjDate, QStringLiteral("AdjDate"), QStringLiteral("Adjustment Date"));
    bindPeriod(editGLPeriod, editGLYear);

    // Down the form, then the lines; Shift+Tab from the first cell comes back to the last edit.
    std::vector<QWidget*> order{cboWarehouse};
    if (!isBalance_) order.insert(order.end(), {cboFromWarehouse, editAdjDescription});
    order.insert(order.end(), {editAdjDate->lineEdit(), editGLPeriod, editGLYear, linesGrid()});
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    // Shift+Tab from the lines goes back to the year in opening-stock mode, because there the
    // description edit is hidden.
    setLastHeaderEdit(isBalance_ ? editGLYear : editAdjDescription);
}

void TfrmInvAdjustment::buildLines()
{
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM IAdjDet"),
                             QStringLiteral("WHERE AdjustmentID = :AdjustmentID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("AdjustmentID"), QStringLiteral("Seq"));
    // A unit cost keeps four decimals.
    l.declareField(QStringLiteral("UnitCost"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00##;(#,###,##0.00##)"))
        .setEditFormat(QStringLiteral("0.00##"));
    // ItemNo and ItemDescription below are computed from each line's ItemID against this query, so
    // it must be open first.
    tblItem_.open();
    l.addLookupField(QStringLiteral("ItemNo"), db::ColType::String, QStringLiteral("ItemID"), tblItem_,
                     QStringLiteral("ItemID"), QStringLiteral("ItemNo"), 20);
    l.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, QStringLiteral("ItemID"), tblItem_,
                     QStringLiteral("ItemID"), QStringLiteral("ItemDescription"), 50);

    linesModel()->addColumn(QStringLiteral("Quantity"), QStringLiteral("Jumlah"), 80);
    // Only opening stock has UnitCost, so the item columns shift by one between the two modes; the
    // code reaches them through itemNoColumn() and itemDescriptionColumn().
    if (isBalance_) linesModel()->addColumn(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 100);
    linesModel()->addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 110);
    linesModel()->addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 260);
    auto* pickButton = new ui::PickButtonDelegate(linesGrid());
    for (int c : {itemNoColumn(), itemDescriptionColumn()}) {
        // The lookup columns cannot be typed into; an item is set only through the picker, which
        // writes ItemID.
        linesModel()->column(c).readOnly = true;
        linesGrid()->setItemDelegateForColumn(c, pickButton);
    }
    setPickColumns({itemNoColumn(), itemDescriptionColumn()}, QStringLiteral("ItemID"),
                   [this](int column, QChar typed) { pickItem(column, typed); });
    linesModel()->attachView(linesGrid());
    // The description takes the room the window has beyond the columns.
    ui::stretchWidestColumn(linesGrid());
    // Reapplied after each model reset, for example when another document's lines are loaded.
    connect(linesModel(), &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });

    if (isBalance_) {
        // The opening stock's line menu speaks of new and deleted lines.
        if (auto* add = findChild<QAction*>(QStringLiteral("mnuNew"))) add->setText(QStringLiteral("New"));
        if (auto* remove = findChild<QAction*>(QStringLiteral("mnuDelete"))) remove->setText(QStringLiteral("Delete"));
    }
}

// ---------------------------------------------------------------------------------------
// New document and the rules of header and lines

void TfrmInvAdjustment::newDocument(db::Dataset& ds)
{
    // Taken at once, outside the document's own save: an abandoned document uses it up.
    ds.setValue(QStringLiteral("AdjustmentID"), qint64(inventory::takeAdjustmentId(ds.database())));
    // IsBalance tells the two kinds apart within the same table.
    ds.setValue(QStringLiteral("IsBalance"), isBalance_);
    ds.setValue(QStringLiteral("Posted"), false);
    // TimeCollected records when the document was begun, taken from the shared clock.
    ds.setValue(QStringLiteral("TimeCollected"), db::Clock::instance().now());
    core::CompanyRecord company;
    company.load(ds.database());
    const int year = company.number(QStringLiteral("DefaultPeriodYYYY"));
    const int period = company.number(QStringLiteral("DefaultPeriodPP"));
    const QDate today = db::Clock::instance().today();
    // Both branches start from the company's default year and period and today's date; opening
    // stock uses openingStockStart, while an adjustment uses the journal voucher defaults.
    if (isBalance_) {
        const inventory::OpeningStockStart start = inventory::openingStockStart(year, period, today);
        ds.setValue(QStringLiteral("AdjDescription"), OpeningStockDescription);
        ds.setValue(QStringLiteral("GLYear"), start.GLYear);
        ds.setValue(QStringLiteral("GLPeriod"), start.GLPeriod);
        ds.setValue(QStringLiteral("AdjDate"), start.AdjDate);
    } else {
        const ledger::NewVoucherDefaults d = ledger::journalVoucherDefaults(year, period, today);
        ds.setValue(QStringLiteral("GLYear"), d.GLYear);
        ds.setValue(QStringLiteral("GLPeriod"), d.GLPeriod);
        ds.setValue(QStringLiteral("AdjDate"), d.TransDate);
    }
}

// Shown when a posted adjustment is changed; undoing it takes a new document with opposite
// quantities.
QString TfrmInvAdjustment::postedMessage() const
{
    return QStringLiteral(
        "Posting penyesuaian tidak dapat diubah...\r\rUntuk membatalkan penyesuaian setelah posting, "
        "anda harus membuat data sebaliknya (masukkan lagi dengan jumlah yang berlawanan).");
}

void TfrmInvAdjustment::headerBeforePost()
{
    // The period test on the company record as it stands now, then the lines. Quantities are
    // not checked (zero and negative ones are the point of an adjustment), nor a transfer
    // within one warehouse.
    PeriodTest(ledger::checkCompanyPeriod(header().database(), int(header().asInt(QStringLiteral("GLYear"))),
                                          int(header().asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    // A document without lines is refused, with the refusal pointed at the grid.
    if (lines()->isEmpty()) ui::refuseAt(linesGrid(), QStringLiteral("Jumlah belum dimasukkan."));
}

void TfrmInvAdjustment::lineBeforePost(db::Dataset& ds)
{
    // A line with an item passes. Otherwise the grid first moves to that line's item number cell,
    // so the user lands on the missing value.
    if (!ds.isNull(QStringLiteral("ItemID"))) return;
    if (ds.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(ds.currentRow(), itemNoColumn()));
    ui::refuseAt(linesGrid(),
                 QStringLiteral("Data 'No. Item' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan"));
}

void TfrmInvAdjustment::showState()
{
    db::Query& h = header();
    // Nothing is shown while the header is closed or has no current row.
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString description = h.asString(QStringLiteral("AdjDescription"));
    setWindowTitle(captionFor(description, QStringLiteral("Penyesuaian Stok Baru")));
    // The posted mark follows the current header row.
    lblPosted->setVisible(isPosted());
}

// ---------------------------------------------------------------------------------------
// Lines grid: keys and the item picker

void TfrmInvAdjustment::enterInGrid()
{
    // Opening stock goes through its columns in turn; an adjustment jumps from the quantity to
    // the line's last column and from there to the next line's quantity.
    if (isBalance_) return core::DocumentEditor::enterInGrid();
    const QModelIndex current = linesGrid()->currentIndex();
    // With no valid cell the quantity column is assumed. For example, Enter on row 2's quantity
    // moves to row 2's description, and Enter anywhere else goes to the next line's quantity.
    const int column = current.isValid() ? current.column() : QuantityColumn;
    // Without a current line there is nothing to jump within, so Enter falls through to nextLine.
    if (column == QuantityColumn && lines()->currentRow() >= 0) {
        linesGrid()->setCurrentIndex(linesModel()->index(lines()->currentRow(), itemDescriptionColumn()));
        return;
    }
    nextLine(QuantityColumn);
}

void TfrmInvAdjustment::pickItem(int column, QChar typed)
{
    db::Query& l = *lines();
    try {
        // A posted document says why it refuses before any picker opens.
        if (isPosted()) {
            // Starting an edit on a posted header lets the editor's posted check refuse with its
            // message; no picker opens.
            header().edit();
            return;
        }
        // The pick writes to the current or editing line if there is one; otherwise it appends a
        // new line, but only after an item is chosen.
        const bool onLine = l.isEditing() || l.currentRow() >= 0;
        inventory::ItemPick pick;
        // Typed into an adjustment's cell, the search runs over every item; the picker never
        // hands back a deleted one.
        if (!typed.isNull() && !isBalance_) pick.rows = [](const db::Record&) { return true; };
        pick.byDescription = column == itemDescriptionColumn();
        // The line's current item is passed to the picker, or 0 when there is no line.
        pick.currentItemId = onLine ? l.value(QStringLiteral("ItemID")).toLongLong() : 0;
        pick.passedKey = typed;
        // With no current row, the picker is placed at row 0's cell of the column.
        const QModelIndex cell = linesModel()->index(std::max(l.currentRow(), 0), column);
        const std::optional<qint64> chosen = inventory::pickItemForCell(linesGrid(), cell, pick);
        // A cancelled pick changes nothing, not even the appending of a line.
        if (!chosen) return;
        if (!onLine)
            l.append();
        else if (!l.isEditing())
            l.edit();
        // Setting ItemID makes the two lookup fields fill from tblItem_.
        l.setValue(QStringLiteral("ItemID"), *chosen);
        // An item added since the editor opened is looked up once more.
        if (l.isNull(QStringLiteral("ItemNo"))) {
            // The item query is read again and the whole row is signalled, so the grid shows the
            // new item's number and description.
            tblItem_.refresh();
            emit linesModel()->dataChanged(linesModel()->index(l.currentRow(), 0),
                                           linesModel()->index(l.currentRow(), linesModel()->columnCount() - 1));
        }
    } catch (const std::exception& e) {
        // Failures, including the posted refusal, are reported in a message instead of leaving the
        // picker's key or click handling.
        ui::reportError(e, this);
    }
}
