/*
 * Builds the production receipt editor on ProductionEditor. It has a header (receipt, order, item,
 * dates, warehouses, quantities and total) and three line sets on tabs: composition, materials and
 * resources. Picking an order (takeOrder) sets the item and the batch count. A change of item,
 * batch count or material warehouse runs calculate, which rebuilds all three line sets from the
 * item's bill and the current costs. Line changes call showTotal, which keeps TotalAmount at the
 * material plus resource cost while the receipt is unposted. On save, headerBeforePost checks the
 * header; documentWritten moves the receipt count from the order the receipt was opened with to
 * the one it now names, and afterSave makes that order the original.
 */
#include "manufacturing/MfgReceiptForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "inventory/AverageCost.h"
#include "inventory/ResourceLookup.h"
#include "ledger/JVsCommands.h"
#include "ledger/PeriodTest.h"
#include "manufacturing/ManufacturedItemBox.h"
#include "manufacturing/MfgOrderSearchForm.h"
#include "manufacturing/MfgReceiptCommands.h"
#include "manufacturing/ReceiptCalculation.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/LookupCellDelegate.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"

namespace {

// Field names shared by the header, the line queries and the item lookup.
const QString ReceiptID = QStringLiteral("ReceiptID");
const QString ReceiptNo = QStringLiteral("ReceiptNo");
const QString OrderID = QStringLiteral("OrderID");
const QString MfgOrderNo = QStringLiteral("MfgOrderNo");
const QString ItemID = QStringLiteral("ItemID");
const QString QtyReceived = QStringLiteral("QtyReceived");
const QString PerBatch = QStringLiteral("QtyProducedPerBatch");
const QString QtyMixing = QStringLiteral("QtyMixing");
const QString MtlWarehouseID = QStringLiteral("MtlWarehouseID");
const QString WarehouseID = QStringLiteral("WarehouseID");
const QString TotalAmount = QStringLiteral("TotalAmount");
const QString MaterialItemID = QStringLiteral("MaterialItemID");
const QString ExtAmount = QStringLiteral("ExtAmount");
const QString Seq = QStringLiteral("Seq");
// Display patterns for dates, quantities (up to four decimals), money (two decimals) and unit
// prices. Negatives show in parentheses.
const QString DateFormat = QStringLiteral("dd mmm yyyy");
const QString QtyFormat = QStringLiteral("#,###,##0.####;(#,###,##0.####)");
const QString MoneyFormat = QStringLiteral("#,##0.00;(#,##0.00)");
const QString PriceFormat = QStringLiteral("#,##0.####;(#,##0.####)");
// Used only by the remaining-characters text of the comments label.
constexpr int CommentsLength = 200;

// Thrown with a trailing full stop when a line is inserted, and without one when a line is
// deleted.
const QString PostedLines = QStringLiteral("Detail order tidak bisa ditambah... \rPosting telah dilakukan");

// The editor works on MReceipt keyed by ReceiptID. It names the receipts list and passes the
// messages for a duplicate number and a refused save. The last argument is passed as given.
ui::EditorSettings editorSettings()
{
    return core::documentEditorSettings(QString::fromLatin1(TfrmMfgReceipt::InstanceName), QStringLiteral("MReceipt"),
                                        ReceiptID, QStringLiteral("frmMfgReceipts"),
                                        QStringLiteral("No. Penerimaan harus unik"),
                                        QStringLiteral("Tidak bisa menambah atau mengubah penerimaan..."), 9);
}

// Example: linesSql("MRecRes") gives SELECT * FROM MRecRes WHERE ReceiptID = :ReceiptID ORDER BY
// Seq.
QStringList linesSql(const char* table)
{
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(table),
            QStringLiteral("WHERE ReceiptID = :ReceiptID"), QStringLiteral("ORDER BY Seq")};
}

bool isEnterKey(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

// The warehouse lookup table. The line grids' warehouse cells both show and edit through it.
const db::Dataset& warehouses() { return core::dmLookUps().tblWarehse(); }

QString warehouseName(const QVariant& id)
{
    return warehouses().lookup(WarehouseID, id, QStringLiteral("WarehouseName")).toString();
}

}  // namespace

// The item lookup adds QtyProducedPerBatch and MtlResPerBatch, which itemChosen copies into the
// header, and Manufactured, which the ItemID check requires.
TfrmMfgReceipt::TfrmMfgReceipt(db::Database& db, QWidget* parent)
    : manufacturing::ProductionEditor(db, editorSettings(), parent,
                                      QStringLiteral("SELECT ItemID, ItemNo, ItemDescription, QtyProducedPerBatch, "
                                                     "MtlResPerBatch, Manufactured, DeletedAt"))
{
    core::dmLookUps().tblWarehse();
    buildEditor(QStringLiteral("Penerimaan Produksi"));
    // An unposted receipt shows its cost as it stands now (a resource's hourly cost may have
    // changed since its save): saved again, that is what the posting books.
    whenShown(
        [this] {
            showState();
            showTotal();
        },
        pageControl, tabFormula, editReceiptNo);
    fitToGrid(grdFormula, 720, 560);
}

void TfrmMfgReceipt::buildHeader()
{
    QWidget* panel = headerPanel();
    // Header fields get their display formats and required flags before any editor binds to them.
    db::Query& h = header();
    h.declareField(QStringLiteral("ReceiptDate")).setDisplayFormat(DateFormat);
    h.declareField(QStringLiteral("ExpiryDate")).setDisplayFormat(DateFormat);
    h.declareField(QtyReceived).setDisplayFormat(QtyFormat);
    h.declareField(QtyMixing).setDisplayFormat(QtyFormat);
    h.declareField(TotalAmount).setDisplayFormat(MoneyFormat);
    h.declareField(WarehouseID).setDisplayLabel(QStringLiteral("Warehouse")).setRequired(true);
    h.declareField(MtlWarehouseID).setRequired(true);
    h.declareField(ItemID).setRequired(true);
    h.declareField(QStringLiteral("ReceiptDate")).setRequired(true);

    // A read-only box that keyboard focus skips. It is used for the order number, Total (Kg) and
    // Total.
    const auto readOnlyEdit = [panel](const char* name) {
        auto* e = ui::named(new QLineEdit(panel), name);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        return e;
    };
    editReceiptNo = ui::named(new QLineEdit(panel), "editReceiptNo");
    ui::fitTextWidth(editReceiptNo, QStringLiteral("0000000000"));
    bindEdit(editReceiptNo, ReceiptNo);
    // A duplicate receipt number sends the focus back to this box.
    setDuplicateFocus(editReceiptNo);
    editMfgOrderNo = readOnlyEdit("editMfgOrderNo");
    // A click puts the focus here, so what is typed next goes to the order picker, not to the
    // box that had the focus before.
    editMfgOrderNo->setFocusPolicy(Qt::ClickFocus);
    ui::fitTextWidth(editMfgOrderNo, QStringLiteral("0000000000"));
    bindEdit(editMfgOrderNo, MfgOrderNo);
    // Keys in the order box go to eventFilter. Delete clears the order, Ctrl+Enter opens the
    // picker, and a printable key opens it with that key.
    editMfgOrderNo->installEventFilter(this);
    btnOrders = ui::named(new QToolButton(panel), "btnOrders");
    btnOrders->setText(QStringLiteral("..."));
    btnOrders->setFocusPolicy(Qt::NoFocus);
    connect(btnOrders, &QToolButton::clicked, this, [this] { pickOrder(); });

    editItemNo = ui::named(new QLineEdit(panel), "editItemNo");
    editItemNo->setMaxLength(20);
    ui::fitTextWidth(editItemNo, QStringLiteral("00000000000000"));
    // ManufacturedItemBox ties the item number box to the header's ItemID through the items
    // lookup. The drop-down and the picker button are added beside it.
    itemBox_ = new manufacturing::ManufacturedItemBox(editItemNo, h, items());
    cboItem = addItemCombo(editItemNo);
    btnItems = addItemsButton();
    // An empty QChar opens the picker with no character typed yet.
    connect(btnItems, &QToolButton::clicked, this, [this] { pickReceiptItem(QChar()); });

    editReceiptDate = ui::named(new ui::DateEdit(panel), "editReceiptDate");
    editReceiptDate->setMinimumWidth(140);
    bindDate(editReceiptDate, QStringLiteral("ReceiptDate"), QStringLiteral("Tgl Pengerimaan"));
    editExpiryDate = ui::named(new ui::DateEdit(panel), "editExpiryDate");
    editExpiryDate->setMinimumWidth(140);
    bindDate(editExpiryDate, QStringLiteral("ExpiryDate"), QStringLiteral("Tgl Kadaluarsa"));
    // The GL period and year boxes that headerBeforePost checks against the company's period.
    addPeriodEdits(editGLPeriod, editGLYear);
    bindPeriod(editGLPeriod, editGLYear);

    cboWarehouse = ui::named(new QComboBox(panel), "cboWarehouse");
    bindCombo(cboWarehouse, WarehouseID, core::dmLookUps().tblWarehse(), WarehouseID, QStringLiteral("WarehouseName"));
    cboMtlWarehouse = ui::named(new QComboBox(panel), "cboMtlWarehouse");
    bindCombo(cboMtlWarehouse, MtlWarehouseID, core::dmLookUps().tblWarehse(), WarehouseID,
              QStringLiteral("WarehouseName"));
    // Delete in these three drop-downs clears their field (see eventFilter).
    for (QComboBox* box : {cboItem, cboWarehouse, cboMtlWarehouse}) box->installEventFilter(this);

    editQtyReceived = ui::named(new QLineEdit(panel), "editQtyReceived");
    editQtyReceived->setMaximumWidth(110);
    bindEdit(editQtyReceived, QtyReceived);
    editQtyMixing = readOnlyEdit("editQtyMixing");
    editQtyMixing->setMaximumWidth(110);
    bindEdit(editQtyMixing, QtyMixing);
    editTotalAmount = readOnlyEdit("editTotalAmount");
    editTotalAmount->setMaximumWidth(130);
    editTotalAmount->setAlignment(Qt::AlignRight);
    editTotalAmount->setToolTip(QStringLiteral(
        "Biaya produksi: komposisi dan material ditambah jam sumber daya dengan biaya standar per jam."));
    bindEdit(editTotalAmount, TotalAmount);
    lblCostSplit = ui::named(new QLabel(panel), "lblCostSplit");

    lblComments = ui::named(new QLabel(QStringLiteral("Keterangan:"), panel), "lblComments");
    memoComments = ui::named(new QPlainTextEdit(panel), "memoComments");
    memoComments->setMaximumHeight(44);
    // MemoBinder keeps the memo and the header's Comments field in step; setFieldControl names the
    // memo as that field's control.
    new ui::MemoBinder(memoComments, h, QStringLiteral("Comments"));
    setFieldControl(QStringLiteral("Comments"), memoComments);
    connect(memoComments, &QPlainTextEdit::textChanged, this, &TfrmMfgReceipt::showCommentsLeft);
    memoComments->installEventFilter(this);

    lblPosted = addPostedMark();

    // Six rows of label and value pairs in four columns, then the tabs across all four columns
    // taking the spare height.
    auto* grid = new QGridLayout(panel);
    const auto label = [panel](const char* text) { return new QLabel(QString::fromLatin1(text), panel); };
    const auto row = [](std::initializer_list<QWidget*> widgets, bool stretch = true) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : widgets) l->addWidget(w);
        if (stretch) l->addStretch(1);
        return l;
    };
    grid->addWidget(label("No. Penerimaan:"), 0, 0);
    grid->addLayout(row({editReceiptNo, lblPosted}), 0, 1);
    grid->addWidget(label("Tanggal:"), 0, 2);
    grid->addWidget(editReceiptDate, 0, 3);
    grid->addWidget(label("No. Order:"), 1, 0);
    grid->addLayout(row({editMfgOrderNo, btnOrders}), 1, 1);
    grid->addWidget(label("Periode:"), 1, 2);
    grid->addLayout(row({editGLPeriod, editGLYear}), 1, 3);
    grid->addWidget(label("Item:"), 2, 0);
    auto* item = new QHBoxLayout;
    item->addWidget(editItemNo);
    item->addWidget(cboItem, 1);
    item->addWidget(btnItems);
    grid->addLayout(item, 2, 1);
    grid->addWidget(label("Kadaluarsa:"), 2, 2);
    grid->addWidget(editExpiryDate, 2, 3);
    grid->addWidget(label("Gudang Produk:"), 3, 0);
    grid->addWidget(cboWarehouse, 3, 1);
    grid->addWidget(label("Batch:"), 3, 2);
    grid->addWidget(editQtyReceived, 3, 3);
    grid->addWidget(label("Gudang Material:"), 4, 0);
    grid->addWidget(cboMtlWarehouse, 4, 1);
    grid->addWidget(label("Total (Kg):"), 4, 2);
    grid->addWidget(editQtyMixing, 4, 3);
    grid->addWidget(lblComments, 5, 0, Qt::AlignTop);
    grid->addWidget(memoComments, 5, 1);
    grid->addWidget(label("Total:"), 5, 2, Qt::AlignTop);
    auto* totalBox = new QVBoxLayout;
    totalBox->addWidget(editTotalAmount);
    totalBox->addWidget(lblCostSplit);
    totalBox->addStretch(1);
    grid->addLayout(totalBox, 5, 3);
    grid->setColumnStretch(1, 1);

    pageControl = ui::named(new QTabWidget(panel), "pageControl");
    grid->addWidget(pageControl, 6, 0, 1, 4);
    grid->setRowStretch(6, 1);
    stretchHeader();

    // The tab order runs through the editable header boxes. The order number box is not in it and
    // is reached by a click.
    const std::vector<QWidget*> order{editReceiptNo,
                                      editItemNo,
                                      cboItem,
                                      editReceiptDate->lineEdit(),
                                      editGLPeriod,
                                      editGLYear,
                                      editExpiryDate->lineEdit(),
                                      cboWarehouse,
                                      cboMtlWarehouse,
                                      editQtyReceived,
                                      memoComments};
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(memoComments);
}

// Builds the composition or the materials grid. The composition query reuses the editor's own
// lines grid and model, while any other query gets a new view and DatasetModel here. The six
// columns are added in the order that the *Column index constants refer to, so the two must change
// together.
QTableView* TfrmMfgReceipt::buildMaterialGrid(db::Query& l, QWidget* page, const char* name, const QString& qtyCaption,
                                              const QString& priceField)
{
    addMaterialLookups(l);
    l.declareField(QStringLiteral("QtyUsed")).setDisplayFormat(QtyFormat);
    l.declareField(priceField).setDisplayFormat(PriceFormat);
    // Warehouse cells show the name for the stored warehouse ID.
    l.declareField(WarehouseID).onGetText = [](const db::Record& r) { return warehouseName(r.value(WarehouseID)); };
    l.field(ExtAmount).setDisplayFormat(MoneyFormat);

    QTableView* grid = nullptr;
    ui::DatasetModel* model = nullptr;
    // Compared by address: only the composition query is the base editor's main lines query.
    if (&l == &formula()) {
        grid = linesGrid();
        grid->setObjectName(QString::fromLatin1(name));
        model = linesModel();
    } else {
        grid = ui::named(new QTableView(page), name);
        grid->verticalHeader()->hide();
        ui::setCompactRows(grid);
        model = new ui::DatasetModel(l, this);
        model->onError = [this](const std::exception& e) { ui::reportError(e, this); };
        addLinesGrid(grid, l);
    }
    (new QVBoxLayout(page))->addWidget(grid);
    model->addColumn(QStringLiteral("QtyUsed"), qtyCaption, 80);
    model->addColumn(QStringLiteral("MaterialNo"), QStringLiteral("No. Item"), 90);
    model->addColumn(QStringLiteral("MaterialDescription"), QStringLiteral("Deskripsi"), 220);
    model->addColumn(WarehouseID, QStringLiteral("Gudang"), 120);
    model->addColumn(priceField, QStringLiteral("Harga"), 85);
    model->addColumn(ExtAmount, QStringLiteral("Subtotal"), 95);
    model->column(WarehouseColumn).alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Every column except the warehouse is read-only, so the warehouse is the one cell a user
    // edits on a material line.
    for (int c : {QtyColumn, ItemNoColumn, DescriptionColumn, PriceColumn, SubtotalColumn})
        model->column(c).readOnly = true;
    // Only the model made here is attached; the composition grid already has the base editor's
    // model.
    if (&l != &formula()) model->attachView(grid);
    // Warehouse cells are edited through a drop-down over the warehouses table.
    grid->setItemDelegateForColumn(WarehouseColumn,
                                   new ui::LookupCellDelegate(&warehouses, WarehouseID, QStringLiteral("WarehouseName"),
                                                              QStringLiteral("cboLineWarehouse"), this, grid));
    ui::stretchWidestColumn(grid);
    // Re-stretched after every reset, because new rows can change which column is widest.
    connect(model, &QAbstractItemModel::modelReset, this, [grid] { ui::stretchWidestColumn(grid); });
    return grid;
}

void TfrmMfgReceipt::buildLines()
{
    // Three line queries, each keyed by ReceiptID and ordered by Seq. MRecMtl is the main lines
    // query that formula() returns, MRecMtl2 holds the materials and MRecRes the resources.
    db::Query& f = addLines(linesSql("MRecMtl"), ReceiptID, Seq);
    materials_ = &addLines(linesSql("MRecMtl2"), ReceiptID, Seq);
    resources_ = &addLines(linesSql("MRecRes"), ReceiptID, Seq);

    // A line's amount: its cost at cents, as the posting books it (a formula line's share of
    // what the run produces, worked out from the material's unrounded cost when calculated).
    const auto lineAmount = [](const db::Record& r) -> QVariant {
        // A line without QtyUsed has no amount. Otherwise the amount is UnitPrice rounded to
        // cents: for example, 12.3456 gives 12.35.
        if (r.isNull(QStringLiteral("QtyUsed"))) return {};
        return db::moneyValue(r.asMoney(QStringLiteral("UnitPrice")).roundedToCents());
    };
    // Resource lines get no ExtAmount; cost() prices them from their hours instead.
    f.addCalculatedField(ExtAmount, db::ColType::Currency, lineAmount);
    materials_->addCalculatedField(ExtAmount, db::ColType::Currency, lineAmount);

    tabFormula = ui::named(new QWidget, "tabFormula");
    tabMaterial = ui::named(new QWidget, "tabMaterial");
    tabResources = ui::named(new QWidget, "tabResources");
    pageControl->addTab(tabFormula, QStringLiteral("Komposisi"));
    pageControl->addTab(tabMaterial, QStringLiteral("Material"));
    pageControl->addTab(tabResources, QStringLiteral("Sumber Daya"));

    // Both material grids show UnitFormulaPrice as the price column, while their subtotal comes
    // from UnitPrice.
    grdFormula =
        buildMaterialGrid(f, tabFormula, "grdFormula", QStringLiteral("Qty (Kg)"), QStringLiteral("UnitFormulaPrice"));
    grdMaterials = buildMaterialGrid(*materials_, tabMaterial, "grdMaterials", QStringLiteral("Qty"),
                                     QStringLiteral("UnitFormulaPrice"));

    resources_->declareField(QStringLiteral("HoursUsed")).setDisplayFormat(QtyFormat);
    resources_->declareField(QStringLiteral("ResourceID")).onGetText = [](const db::Record& r) {
        return inventory::resourceName(r.value(QStringLiteral("ResourceID")));
    };
    grdResources = ui::named(new QTableView(tabResources), "grdResources");
    grdResources->verticalHeader()->hide();
    ui::setCompactRows(grdResources);
    (new QVBoxLayout(tabResources))->addWidget(grdResources);
    auto* resourceModel = new ui::DatasetModel(*resources_, this);
    resourceModel->onError = [this](const std::exception& e) { ui::reportError(e, this); };
    addLinesGrid(grdResources, *resources_);
    resourceModel->addColumn(QStringLiteral("Task"), QStringLiteral("Pekerjaan"), 220);
    resourceModel->addColumn(QStringLiteral("HoursUsed"), QStringLiteral("Jam"), 70);
    resourceModel->addColumn(QStringLiteral("ResourceID"), QStringLiteral("Sumber Daya"), 160);
    // Column 2 is ResourceID, shown by name and left-aligned.
    resourceModel->column(2).alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // All three resource columns are read-only.
    for (int c = 0; c < 3; ++c) resourceModel->column(c).readOnly = true;
    resourceModel->attachView(grdResources);
    ui::stretchWidestColumn(grdResources);
    connect(resourceModel, &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(grdResources); });
}

// ---------------------------------------------------------------------------------------
// The receipt's rules

void TfrmMfgReceipt::buildRules()
{
    db::Query& h = header();
    // An unchanged, null or 0 item passes. Any other item must be in the items lookup and marked
    // Manufactured, or it is refused with the focus on the item number box.
    h.declareField(ItemID).onValidate += [this](db::Field& f, const QVariant& item) {
        if (db::sameValue(f.value(), item) || item.isNull() || db::variantToInt(item) == 0) return;
        const int row = itemRow(item);
        if (row < 0 || !items().record(row).asBool(QStringLiteral("Manufactured")))
            throw ui::InputError(QStringLiteral("Item tidak ditemukan."), editItemNo);
    };
    // itemChosen runs first because calculate reads the PerBatch value and bill_ that it loads.
    h.declareField(ItemID).onChange += [this](db::Field&) {
        itemChosen();
        calculate();
    };
    h.declareField(QtyReceived).onChange += [this](db::Field&) { calculate(); };
    // Every calculated line takes the material warehouse: a new one calculates them again.
    h.declareField(MtlWarehouseID).onChange += [this](db::Field&) { calculate(); };

    // On all three line sets, inserting and deleting are refused once the receipt is posted. Each
    // posted or deleted line updates the total.
    for (db::Query* l : {&formula(), materials_, resources_}) {
        l->beforeInsert += [this](db::Dataset&) {
            if (isPosted()) throw ui::InputError(PostedLines + QStringLiteral("."));
        };
        l->beforeDelete += [this](db::Dataset&) {
            if (isPosted()) throw ui::InputError(PostedLines);
        };
        // A line change is a change of the receipt: its total follows.
        l->afterPost += [this](db::Dataset&) { showTotal(); };
        l->afterDelete += [this](db::Dataset&) { showTotal(); };
    }
    // A stored receipt calculates new batches from its item's bill as it stands now.
    h.afterOpen += [this](db::Dataset& ds) {
        // bill_ is empty when there is no row or the item is 0. The order the receipt names on
        // open becomes the original that documentWritten moves the count away from.
        bill_ = ds.isEmpty() || ds.asInt(ItemID) == 0 ? inventory::BillOfMaterials{}
                                                      : inventory::readBill(ds.database(), ds.asInt(ItemID));
        OrderIDOriginal = ds.isEmpty() ? 0 : ds.asInt(OrderID);
        orderNoOriginal_ = ds.isEmpty() ? QString() : ds.asString(MfgOrderNo);
    };
    h.onNewRecord += [this](db::Dataset& ds) { newReceipt(ds); };
}

void TfrmMfgReceipt::itemChosen()
{
    db::Query& h = header();
    // An item of 0 or one missing from the lookup leaves both per-batch fields null and bill_
    // empty.
    const qint64 item = h.asInt(ItemID);
    const int row = item ? items().findRow(ItemID, {item}) : -1;
    h.setValue(PerBatch, row >= 0 ? items().record(row).value(PerBatch) : QVariant());
    h.setValue(QStringLiteral("MtlResPerBatch"),
               row >= 0 ? items().record(row).value(QStringLiteral("MtlResPerBatch")) : QVariant());
    bill_ = item ? inventory::readBill(h.database(), item) : inventory::BillOfMaterials{};
    itemBox_->showItemNo();
}

void TfrmMfgReceipt::calculate()
{
    db::Query& h = header();
    // Skipped while already calculating and whenever the header is not being edited, so opening or
    // browsing a receipt never rewrites its lines.
    if (calculating_ || !h.isEditing()) return;
    // Passes the bill, its material costs, the batch count, the per-batch quantity and the
    // material warehouse.
    const std::optional<manufacturing::ReceiptLines> calculated =
        manufacturing::calculateReceipt(bill_, manufacturing::materialCosts(h.database(), bill_),
                                        h.asDouble(QtyReceived), h.asDouble(PerBatch), int(h.asInt(MtlWarehouseID)));
    // No batches: the receipt keeps its lines.
    if (!calculated) return;
    // The flag stops re-entry, and makes showTotal, showState's cost and lineBeforePost stand
    // aside while the lines are rewritten.
    calculating_ = true;
    try {
        // QtyFormula and QtyMixing both take the quantity the batches produce.
        h.setValue(QStringLiteral("QtyFormula"), calculated->qtyProduced);
        h.setValue(QtyMixing, calculated->qtyProduced);
        // The lines of an earlier calculation give way to those of the new batches.
        for (db::Query* l : {&formula(), materials_, resources_}) {
            // An open line edit is cancelled first. Rows are then removed from the top until the
            // set is empty.
            if (l->isEditing()) l->cancel();
            while (!l->isEmpty()) {
                l->first();
                l->remove();
            }
        }
        const auto writeMaterials = [](db::Query& l, const std::vector<manufacturing::ReceiptMaterialLine>& lines) {
            for (const manufacturing::ReceiptMaterialLine& line : lines) {
                l.append();
                l.setValue(Seq, line.seq);
                l.setValue(MaterialItemID, line.materialItemId);
                // A warehouse of 0 or less is stored as null, and headerBeforePost refuses the
                // save until one is chosen.
                l.setValue(WarehouseID, line.warehouseId > 0 ? QVariant(line.warehouseId) : QVariant());
                l.setValue(QStringLiteral("QtyFormula"), line.qtyFormula);
                l.setValue(QStringLiteral("UnitFormulaPrice"), line.unitFormulaPrice);
                l.setValue(QStringLiteral("QtyUsed"), line.qtyUsed);
                l.setValue(QStringLiteral("UnitPrice"), line.unitPrice);
                l.setValue(QStringLiteral("UnitCost"), line.unitCost);
                l.setValue(QStringLiteral("WastePC"), line.wastePC);
                l.post();
            }
        };
        writeMaterials(formula(), calculated->formula);
        writeMaterials(*materials_, calculated->materials);
        for (const manufacturing::ReceiptResourceLine& line : calculated->resources) {
            resources_->append();
            resources_->setValue(Seq, line.seq);
            resources_->setValue(QStringLiteral("ResourceID"), line.resourceId);
            resources_->setValue(QStringLiteral("HoursUsed"), line.hoursUsed);
            // An empty task is stored as null.
            resources_->setValue(QStringLiteral("Task"), line.task.isEmpty() ? QVariant() : QVariant(line.task));
            resources_->post();
        }
        // Each set that has lines goes back to its first row.
        for (db::Query* l : {&formula(), materials_, resources_})
            if (!l->isEmpty()) l->first();
    } catch (...) {
        calculating_ = false;
        throw;
    }
    calculating_ = false;
    // The total is shown once, after every line is written.
    showTotal();
}

// The material cost is the sum of ExtAmount over the composition and material lines. The resource
// cost comes from resourceLinesCost over each line's (ResourceID, HoursUsed) pair.
TfrmMfgReceipt::Cost TfrmMfgReceipt::cost() const
{
    Cost c;
    for (const db::Query* l : {&formula(), materials_})
        for (int row = 0; row < l->recordCount(); ++row) c.materials += l->record(row).asMoney(ExtAmount);
    std::vector<std::pair<qint64, double>> hours;
    for (int row = 0; row < resources_->recordCount(); ++row) {
        const db::Record r = resources_->record(row);
        hours.emplace_back(r.asInt(QStringLiteral("ResourceID")), r.asDouble(QStringLiteral("HoursUsed")));
    }
    c.resources = manufacturing::resourceLinesCost(header().database(), hours);
    return c;
}

void TfrmMfgReceipt::showTotal()
{
    db::Query& h = header();
    // There is nothing to show without an open header row, or while calculate is rewriting the
    // lines.
    if (calculating_ || !h.isActive() || h.currentRow() < 0) return;
    const Cost c = cost();
    showCostSplit(c);
    // A posted receipt shows the split, but its stored TotalAmount is left alone.
    if (isPosted()) return;
    const db::Money total = c.materials + c.resources;
    // An equal, non-null total leaves the header untouched, so showing a receipt does not put it
    // into editing. A null total is written even when the sum is 0.
    if (h.asMoney(TotalAmount) == total && !h.isNull(TotalAmount)) return;
    if (!h.isEditing()) h.edit();
    h.setValue(TotalAmount, total);
}

void TfrmMfgReceipt::showCostSplit(const Cost& c)
{
    lblCostSplit->setText(QStringLiteral("Material ") + ui::formatMoney(c.materials, MoneyFormat) +
                          QStringLiteral("  Sumber Daya ") + ui::formatMoney(c.resources, MoneyFormat));
}

// ---------------------------------------------------------------------------------------
// Checks before the receipt is stored

void TfrmMfgReceipt::headerBeforePost()
{
    db::Query& h = header();
    // PeriodTest gets the result of the company-period check and the period box to point at.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    // Null and non-positive quantities are refused separately; for example, 0 gets the "lebih
    // besar dari 0" message.
    if (h.isNull(QtyReceived)) ui::refuseAt(editQtyReceived, QStringLiteral("Data 'Jumlah' harus diisi."));
    if (!(h.asDouble(QtyReceived) > 0))
        ui::refuseAt(editQtyReceived, QStringLiteral("Data 'Jumlah' harus lebih besar dari 0."));
    // What the posting puts into stock and divides the costs by.
    if (!(h.asDouble(QtyMixing) > 0))
        ui::refuseAt(editQtyReceived,
                     QStringLiteral("Total (Kg) harus lebih besar dari 0.\rIsi 'Jumlah per Batch' pada data item '") +
                         editItemNo->text() + QStringLiteral("'."));
    // Whichever of the item editor's tabs holds the bill: the receipt consumes it.
    if (formula().isEmpty() && materials_->isEmpty()) {
        // The composition tab is brought forward so that the refusal points at a visible grid.
        pageControl->setCurrentWidget(tabFormula);
        ui::refuseAt(grdFormula, QStringLiteral("Tidak ada item yang dimasukkan"));
    }
    // Every composition and material line needs a warehouse. The first line without one is
    // selected on its tab and refused.
    for (db::Query* l : {&formula(), materials_})
        for (int row = 0; row < l->recordCount(); ++row)
            if (l->record(row).isNull(WarehouseID)) {
                QTableView* grid = l == materials_ ? grdMaterials : grdFormula;
                pageControl->setCurrentWidget(l == materials_ ? tabMaterial : tabFormula);
                grid->setCurrentIndex(grid->model()->index(row, WarehouseColumn));
                ui::refuseAt(grid, QStringLiteral("Data 'Gudang' harus diisi."));
            }
    // The total is brought up to date as the last step before the save.
    showTotal();
}

void TfrmMfgReceipt::lineBeforePost(db::Dataset& lines)
{
    // Skipped during calculate and for resource lines. Only composition and material lines need a
    // material item.
    if (calculating_ || &lines == resources_) return;
    // The user is leaving with "&Batal": the line goes, unchecked.
    if (cancelHasFocus()) throw db::Abort();
    // A line that names its material item passes.
    if (!lines.isNull(MaterialItemID)) return;
    QTableView* grid = &lines == materials_ ? grdMaterials : grdFormula;
    pageControl->setCurrentWidget(&lines == materials_ ? tabMaterial : tabFormula);
    // The cursor goes to the missing item number cell only when the grid has a model and a current
    // row.
    if (grid->model() && lines.currentRow() >= 0)
        grid->setCurrentIndex(grid->model()->index(lines.currentRow(), ItemNoColumn));
    ui::refuseAt(grid,
                 QStringLiteral("Data 'No. Item Material' harus diisi...\rIsi atau tekan Esc untuk membatalkan."));
}

void TfrmMfgReceipt::documentWritten()
{
    const db::Query& h = header();
    // Example: a receipt opened with no order and saved with order 7 adds one to order 7 only.
    // Moving it from 7 to 8 adds one to 8 and takes one from 7.
    manufacturing::moveReceiptToOrder(h.database(), {OrderIDOriginal, orderNoOriginal_},
                                      {h.asInt(OrderID), h.asString(MfgOrderNo)});
}

void TfrmMfgReceipt::afterSave(bool inserted)
{
    // After a save the order now named becomes the original, so a second save with no order change
    // moves no count.
    OrderIDOriginal = header().asInt(OrderID);
    orderNoOriginal_ = header().asString(MfgOrderNo);
    manufacturing::ProductionEditor::afterSave(inserted);
}

QString TfrmMfgReceipt::postedMessage() const
{
    return QStringLiteral(
        "Tanda terima yang telah diposting tidak dapat diubah...\r\rUntuk membatalkan tanda terima setelah "
        "memposting, Anda harus \"membalikkannya\" (masukkan lagi dengan jumlah yang berlawanan).");
}

void TfrmMfgReceipt::newReceipt(db::Dataset& ds)
{
    // Taken at once, outside the receipt's own save: an abandoned receipt uses them up.
    const manufacturing::MfgReceiptNumbers numbers = manufacturing::takeMfgReceiptNumbers(ds.database());
    // The identifier and number are taken when the new record starts.
    ds.setValue(ReceiptID, qint64(numbers.receiptId));
    ds.setValue(ReceiptNo, numbers.receiptNo);
    core::CompanyRecord company;
    company.load(ds.database());
    // The date, GL year and GL period come from the ledger defaults for the company's default
    // period and today's date.
    const ledger::NewVoucherDefaults d = ledger::journalVoucherDefaults(
        company.number(QStringLiteral("DefaultPeriodYYYY")), company.number(QStringLiteral("DefaultPeriodPP")),
        db::Clock::instance().today());
    ds.setValue(QStringLiteral("ReceiptDate"), d.TransDate);
    ds.setValue(QStringLiteral("GLYear"), d.GLYear);
    ds.setValue(QStringLiteral("GLPeriod"), d.GLPeriod);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("BillofMtlPrinted"), false);
    // A new receipt starts with no original order and no bill, so its first save only adds to the
    // order it names.
    OrderIDOriginal = 0;
    orderNoOriginal_.clear();
    bill_ = {};
}

// ---------------------------------------------------------------------------------------
// What the window shows

void TfrmMfgReceipt::showCommentsLeft()
{
    // Example: with 150 characters typed and the memo focused, the label reads "Keterangan (sisa
    // 50 karakter)".
    const int left = CommentsLength - int(memoComments->toPlainText().size());
    lblComments->setText(memoComments->hasFocus() ? QStringLiteral("Keterangan (sisa ") + QString::number(left) +
                                                        QStringLiteral(" karakter)")
                                                  : QStringLiteral("Keterangan:"));
}

void TfrmMfgReceipt::showState()
{
    const db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(ReceiptNo);
    // A new receipt is titled as new until it has both a number and an order; otherwise the title
    // is "Penerimaan" and its number.
    setWindowTitle(isNewDocument() && (number.isEmpty() || h.asInt(OrderID) == 0)
                       ? QStringLiteral("Penerimaan Produk Baru")
                       : QStringLiteral("Penerimaan ") + number);
    // The item number is redrawn only while the user is not typing in it.
    if (!editItemNo->hasFocus()) itemBox_->showItemNo();
    lblPosted->setVisible(isPosted());
    // The cost split is skipped during calculate, which shows the total itself when done.
    if (!calculating_) showCostSplit(cost());
}

// ---------------------------------------------------------------------------------------
// Choosing the item and the order

void TfrmMfgReceipt::pickReceiptItem(QChar typed) { itemBox_->pick(typed); }

void TfrmMfgReceipt::pickOrder(QChar typed)
{
    ui::reportFailures(this, [&] {
        if (isPosted()) header().edit();  // refused with the posted message
        // The picker starts from the current OrderID and the typed character. Choosing nothing
        // leaves the receipt as it was.
        const std::optional<qint64> chosen = manufacturing::pickMfgOrder(editMfgOrderNo, header().asInt(OrderID), typed);
        if (chosen) takeOrder(*chosen);
    });
}

void TfrmMfgReceipt::takeOrder(qint64 orderId)
{
    db::Query& h = header();
    // Refused (naming the item) before anything changes when the batches cannot be counted.
    const manufacturing::OrderForReceipt order = manufacturing::orderForReceipt(h.database(), orderId);
    if (!h.isEditing()) h.edit();
    // Setting ItemID runs its check and its change handlers (itemChosen, calculate). Setting
    // QtyReceived last runs calculate once more with the order's batch count. An item that fails
    // the check throws after edit() has been called.
    h.setValue(ItemID, order.itemId > 0 ? QVariant(qint64(order.itemId)) : QVariant());
    h.setValue(MfgOrderNo, order.mfgOrderNo);
    h.setValue(OrderID, qint64(order.orderId));
    h.setValue(QtyReceived, order.batches);
}

// ---------------------------------------------------------------------------------------
// Keys

void TfrmMfgReceipt::keyPressEvent(QKeyEvent* event)
{
    // Page Down, with the keypad modifier allowed and no other modifier, moves the focus to the
    // first cell of the current tab's grid when it has rows. The key is consumed even when that
    // grid is empty.
    if (event->key() == Qt::Key_PageDown && !(event->modifiers() & ~Qt::KeypadModifier)) {
        QTableView* grid = pageControl->currentWidget() == tabMaterial    ? grdMaterials
                           : pageControl->currentWidget() == tabResources ? grdResources
                                                                          : grdFormula;
        if (grid->model() && grid->model()->rowCount() > 0) {
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentIndex(grid->model()->index(0, 0));
        }
        return;
    }
    manufacturing::ProductionEditor::keyPressEvent(event);
}

bool TfrmMfgReceipt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad modifier is dropped so that keypad Delete and Enter count as plain keys.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        const bool plainDelete = key->key() == Qt::Key_Delete && mods == Qt::NoModifier;
        // Delete in a drop-down or the order box clears its choice.
        const std::pair<QObject*, QString> clears[] = {
            {cboItem, ItemID}, {cboWarehouse, WarehouseID}, {cboMtlWarehouse, MtlWarehouseID}};
        // Clearing goes through edit(), so on a posted receipt it is refused and reported like any
        // other edit.
        for (const auto& [box, field] : clears)
            if (watched == box && plainDelete) {
                ui::reportFailures(this, [&] {
                    if (!header().isEditing()) header().edit();
                    header().clearValue(field);
                });
                return true;
            }
        // Delete in the order box clears both OrderID and MfgOrderNo; the item and the batch count
        // stay as they are.
        if (watched == editMfgOrderNo && plainDelete) {
            ui::reportFailures(this, [&] {
                if (!header().isEditing()) header().edit();
                header().clearValue(OrderID);
                header().clearValue(MfgOrderNo);
            });
            return true;
        }
        // Ctrl+Enter opens the picker with no character typed.
        if (watched == editMfgOrderNo && isEnterKey(key) && mods == Qt::ControlModifier) {
            pickOrder();
            return true;
        }
        // Typing a number in the order box looks the order up in the picker.
        if (watched == editMfgOrderNo && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            pickOrder(key->text().at(0));
            return true;
        }
    }
    // Focus entering or leaving the memo switches its label between the counter and the plain
    // caption. The event still goes on to the base filter.
    if (watched == memoComments && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        showCommentsLeft();
    return manufacturing::ProductionEditor::eventFilter(watched, event);
}
