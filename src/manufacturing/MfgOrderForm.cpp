/*
 * Production order editor built on ProductionEditor. It has a header of order fields, a materials
 * grid on the editor's own line model, and a resources grid with its own model and key handling.
 * Choosing an item reads its bill of materials and batch size, and changing the ordered quantity
 * explodes that bill into fresh material and resource lines, asking first when the lines differ
 * from both the new plan and the last plan. Once receipts exist (frozen()), changes to the item,
 * the order number and the lines are refused, and the status cannot go to Work Sheet or Cancelled.
 * Checks before posting and a material picker complete the editing path.
 */
#include "manufacturing/MfgOrderForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/LookUpsData.h"
#include "inventory/ItemSearchForm.h"
#include "inventory/ItemsForm.h"
#include "inventory/ResourceLookup.h"
#include "manufacturing/ManufacturedItemBox.h"
#include "manufacturing/MfgOrderCommands.h"
#include "manufacturing/OrderExplosion.h"
#include "platform/db/Clock.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Formats.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"
#include "platform/ui/WindowParts.h"

namespace {

const QString OrderID = QStringLiteral("OrderID");
const QString ItemID = QStringLiteral("ItemID");
const QString QtyOrdered = QStringLiteral("QtyOrdered");
// The item's QtyProducedPerBatch. It is copied into the header when an item is chosen and used as
// the batch size when exploding.
const QString Batch = QStringLiteral("QtyProducedPerBatch");
const QString MaterialItemID = QStringLiteral("MaterialItemID");
const QString ResourceID = QStringLiteral("ResourceID");
// The order's receipt count; any value above 0 freezes the order.
const QString Receipts = QStringLiteral("NumberOfReceipts");
const QString DateFormat = QStringLiteral("dd mmm yyyy");
const QString QtyFormat = QStringLiteral("#,###,##0.####;(#,###,##0.####)");

const QString ReceiptsMade = QStringLiteral("Penerimaan item telah dilakukan");

ui::EditorSettings editorSettings()
{
    return core::documentEditorSettings(QStringLiteral("frmMfgOrder"), QStringLiteral("MOrder"), OrderID,
                                        QStringLiteral("frmMfgOrders"), QStringLiteral("No. Order harus unik."),
                                        QStringLiteral("Tidak dapat menambah atau mengubah order..."), 5);
}

// Rows of one line table for the order bound to :OrderID, in Seq order.
QStringList linesSql(const char* table)
{
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(table),
            QStringLiteral("WHERE OrderID = :OrderID"), QStringLiteral("ORDER BY Seq")};
}

const std::vector<std::pair<QString, QVariant>>& statusItems()
{
    // Status codes 1 to 4. The status rule refers to 1 (Work Sheet) and 4 (Cancelled), and new
    // orders start at 2. The list is static so the returned reference stays valid.
    static const std::vector<std::pair<QString, QVariant>> items{{QStringLiteral("Work Sheet"), 1},
                                                                 {QStringLiteral("On Order"), 2},
                                                                 {QStringLiteral("Completed"), 3},
                                                                 {QStringLiteral("Cancelled"), 4}};
    return items;
}

}  // namespace

TfrmMfgOrder::TfrmMfgOrder(db::Database& db, QWidget* parent)
    : manufacturing::ProductionEditor(
          db, editorSettings(), parent,
          QStringLiteral("SELECT ItemID, ItemNo, ItemDescription, QtyProducedPerBatch, Suspended"))
{
    buildEditor(QStringLiteral("Order Produksi"));
    whenShown([this] { showState(); }, pageControl, tabMaterial, editMfgOrderNo);
    fitToGrid(grdMaterials, 620, 460);
}

void TfrmMfgOrder::buildHeader()
{
    QWidget* panel = headerPanel();
    db::Query& h = header();
    h.declareField(QStringLiteral("MfgOrderNo")).setDisplayLabel(QStringLiteral("Order no."));
    h.declareField(QStringLiteral("OrderDate")).setDisplayFormat(DateFormat);
    h.declareField(QStringLiteral("RequestedReceiptDate")).setDisplayFormat(DateFormat);
    h.declareField(QtyOrdered).setDisplayFormat(QtyFormat);

    editMfgOrderNo = ui::named(new QLineEdit(panel), "editMfgOrderNo");
    bindEdit(editMfgOrderNo, QStringLiteral("MfgOrderNo"));
    setDuplicateFocus(editMfgOrderNo);
    chkBillofMtlPrinted = ui::named(new QCheckBox(QStringLiteral("Cetak (BOM)"), panel), "chkBillofMtlPrinted");
    bindCheck(chkBillofMtlPrinted, QStringLiteral("BillofMtlPrinted"));
    cboOrderStatus = ui::named(new QComboBox(panel), "cboOrderStatus");
    setFieldControl(QStringLiteral("OrderStatus"), cboOrderStatus);
    // Binds the combo to OrderStatus with the statusItems() labels and codes.
    new ui::ComboBinder(cboOrderStatus, h, QStringLiteral("OrderStatus"), statusItems());

    editItemNo = ui::named(new QLineEdit(panel), "editItemNo");
    ui::fitTextWidth(editItemNo, QStringLiteral("0000000000"));
    setFieldControl(ItemID, editItemNo);
    cboItem = addItemCombo(editItemNo);
    btnItems = addItemsButton();
    connect(btnItems, &QToolButton::clicked, this, [this] {
        // Opens the items window at the order's item, or with no item when the header is inactive
        // or its item is 0.
        const qint64 item = header().isActive() ? header().asInt(ItemID) : 0;
        inventory::openItemsAt(item > 0 ? std::optional<qint64>(item) : std::nullopt);
    });
    editQtyOrdered = ui::named(new QLineEdit(panel), "editQtyOrdered");
    editQtyOrdered->setMaximumWidth(110);
    bindEdit(editQtyOrdered, QtyOrdered);
    editOrderDate = ui::named(new ui::DateEdit(panel), "editOrderDate");
    editOrderDate->setMinimumWidth(140);
    bindDate(editOrderDate, QStringLiteral("OrderDate"), QStringLiteral("Tanggal Order"));
    // The item box is created after the order date edit because it is handed that edit's line
    // editor.
    itemBox_ = new manufacturing::ManufacturedItemBox(editItemNo, h, items(), editOrderDate->lineEdit());
    editRequestedReceiptDate = ui::named(new ui::DateEdit(panel), "editRequestedReceiptDate");
    editRequestedReceiptDate->setMinimumWidth(140);
    bindDate(editRequestedReceiptDate, QStringLiteral("RequestedReceiptDate"),
             QStringLiteral("Permintaan Tanggal Terima"));
    memoComments = ui::named(new QPlainTextEdit(panel), "memoComments");
    memoComments->setMaximumHeight(48);
    new ui::MemoBinder(memoComments, h, QStringLiteral("Comments"));
    setFieldControl(QStringLiteral("Comments"), memoComments);

    auto* grid = new QGridLayout(panel);
    const auto label = [panel](const char* text) { return new QLabel(QString::fromLatin1(text), panel); };
    grid->addWidget(label("No. Order:"), 0, 0);
    auto* number = new QHBoxLayout;
    number->addWidget(editMfgOrderNo);
    number->addWidget(chkBillofMtlPrinted);
    number->addStretch(1);
    grid->addLayout(number, 0, 1);
    grid->addWidget(label("Status:"), 0, 2);
    grid->addWidget(cboOrderStatus, 0, 3);
    grid->addWidget(label("Item:"), 1, 0);
    auto* item = new QHBoxLayout;
    item->addWidget(editItemNo);
    item->addWidget(cboItem, 1);
    item->addWidget(btnItems);
    grid->addLayout(item, 1, 1);
    grid->addWidget(label("Tanggal Order:"), 1, 2);
    grid->addWidget(editOrderDate, 1, 3);
    grid->addWidget(label("Qty:"), 2, 0);
    grid->addWidget(editQtyOrdered, 2, 1, Qt::AlignLeft);
    grid->addWidget(label("Permintaan Selesai:"), 2, 2);
    grid->addWidget(editRequestedReceiptDate, 2, 3);
    grid->addWidget(label("Keterangan:"), 3, 0, Qt::AlignTop);
    grid->addWidget(memoComments, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);

    pageControl = ui::named(new QTabWidget(panel), "pageControl");
    grid->addWidget(pageControl, 4, 0, 1, 4);
    grid->setRowStretch(4, 1);
    stretchHeader();

    const std::vector<QWidget*> order{editMfgOrderNo,
                                      chkBillofMtlPrinted,
                                      cboOrderStatus,
                                      editItemNo,
                                      cboItem,
                                      editQtyOrdered,
                                      editOrderDate->lineEdit(),
                                      editRequestedReceiptDate->lineEdit(),
                                      memoComments};
    // Chains focus from each widget to the next in this list: nine widgets, eight setTabOrder
    // calls. The date edits take part through their line edits.
    for (size_t i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
}

void TfrmMfgOrder::buildLines()
{
    // Material lines get the editor's grid model and lookups. The resource lines query is kept in
    // resources_ for its own grid.
    db::Query& m = addLines(linesSql("MOrdMtl"), OrderID, QStringLiteral("Seq"));
    resources_ = &addLines(linesSql("MOrdRes"), OrderID);
    addMaterialLookups(m);
    m.declareField(QtyOrdered).setDisplayFormat(QtyFormat);
    // The resource column shows the resource's name in place of its ID.
    resources_->declareField(ResourceID).onGetText = [](const db::Record& r) {
        return inventory::resourceName(r.value(ResourceID));
    };
    // Resource lines number themselves: the material lines use the editor's line counter.
    resources_->afterOpen += [this](db::Dataset& ds) {
        // The counter starts at 1 and ends one past the highest Seq; stored Seqs 1, 2 and 5 give
        // 6, so gaps are not refilled.
        NextResLineNo = 1;
        for (int row = 0; row < ds.recordCount(); ++row)
            NextResLineNo = std::max<qint64>(NextResLineNo, ds.record(row).asInt(QStringLiteral("Seq")) + 1);
    };
    resources_->beforePost += [this](db::Dataset& ds) {
        // Only a line without a Seq takes the next number, so a stored line keeps its own when
        // posted again.
        if (ds.isNull(QStringLiteral("Seq"))) ds.setValue(QStringLiteral("Seq"), NextResLineNo++);
    };

    tabMaterial = ui::named(new QWidget, "tabMaterial");
    tabResources = ui::named(new QWidget, "tabResources");
    pageControl->addTab(tabMaterial, QStringLiteral("Material"));
    pageControl->addTab(tabResources, QStringLiteral("Sumber Daya"));

    grdMaterials = linesGrid();
    grdMaterials->setObjectName(QStringLiteral("grdMaterials"));
    (new QVBoxLayout(tabMaterial))->addWidget(grdMaterials);
    linesModel()->addColumn(QStringLiteral("MaterialNo"), QStringLiteral("No. Item"), 90);
    linesModel()->addColumn(QStringLiteral("MaterialDescription"), QStringLiteral("Deskripsi"), 220);
    linesModel()->addColumn(QtyOrdered, QStringLiteral("Qty"), 80);
    linesModel()->addColumn(QStringLiteral("WastePC"), QStringLiteral("Terbuang %"), 85);
    auto* pickButton = new ui::PickButtonDelegate(grdMaterials);
    // Number and description cells are read-only and show a pick button; they are filled through
    // pickMaterial(), not by typing.
    for (int c : {MaterialNoColumn, MaterialDescriptionColumn}) {
        linesModel()->column(c).readOnly = true;
        grdMaterials->setItemDelegateForColumn(c, pickButton);
    }
    linesModel()->attachView(grdMaterials);
    ui::stretchWidestColumn(grdMaterials);
    // Widths are stretched once now and again after every model reset.
    connect(linesModel(), &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(grdMaterials); });

    grdResources = ui::named(new QTableView(tabResources), "grdResources");
    grdResources->verticalHeader()->hide();
    ui::setCompactRows(grdResources);
    (new QVBoxLayout(tabResources))->addWidget(grdResources);
    auto* resourceModel = new ui::DatasetModel(*resources_, this);
    // Errors the resource model reports go to ui::reportError, with this window as the parent.
    resourceModel->onError = [this](const std::exception& e) { ui::reportError(e, this); };
    addLinesGrid(grdResources, *resources_);
    resourceModel->addColumn(QStringLiteral("Task"), QStringLiteral("Kerjaan"), 220);
    resourceModel->addColumn(QStringLiteral("HoursOrdered"), QStringLiteral("Jam"), 70);
    resourceModel->addColumn(ResourceID, QStringLiteral("Sumber Daya"), 160);
    // Left-aligns the resource names shown in place of the ID.
    resourceModel->column(ResourceColumn).alignment = Qt::AlignLeft | Qt::AlignVCenter;
    resourceModel->attachView(grdResources);
    ui::stretchWidestColumn(grdResources);
    connect(resourceModel, &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(grdResources); });
    grdResources->setItemDelegateForColumn(ResourceColumn, new inventory::ResourceCellDelegate(this, grdResources));
    // The window filters the grid's key presses; see eventFilter().
    grdResources->installEventFilter(this);

    popupResources_ = new QMenu(this);
    QAction* add = ui::namedAction(popupResources_, "mnuResourceNew", QStringLiteral("Tambah"));
    // Ctrl+Insert and Ctrl+Delete are also handled by eventFilter() while the grid has focus.
    add->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    QAction* remove = ui::namedAction(popupResources_, "mnuResourceDelete", QStringLiteral("Hapus"));
    remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    popupResources_->addAction(add);
    popupResources_->addAction(remove);
    connect(add, &QAction::triggered, this, &TfrmMfgOrder::newResourceLine);
    connect(remove, &QAction::triggered, this, &TfrmMfgOrder::deleteResourceLine);
    grdResources->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdResources, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupResources_->popup(grdResources->viewport()->mapToGlobal(at)); });
}

// ---------------------------------------------------------------------------------------
// The order's rules

void TfrmMfgOrder::buildRules()
{
    db::Query& h = header();
    // Throws only while frozen(); otherwise each rule goes on to its own checks. The control
    // argument names the widget the error points at.
    const auto refuseFrozen = [this](const QString& message, QWidget* control = nullptr) {
        if (frozen()) throw ui::InputError(message, control);
    };
    h.declareField(ItemID).onValidate += [this, refuseFrozen](db::Field& f, const QVariant& item) {
        // Setting the same item again passes, even on a frozen order.
        if (db::sameValue(f.value(), item)) return;
        refuseFrozen(QStringLiteral("Item tidak bisa diubah... \r") + ReceiptsMade, editItemNo);
        // Clearing the item (null or 0) is allowed here; headerBeforePost() later requires one.
        if (item.isNull() || db::variantToInt(item) == 0) return;
        const int row = itemRow(item);
        // An ID not found in the items list is refused. A suspended item is refused next, with its
        // number and description in the message.
        if (row < 0) throw ui::InputError(QStringLiteral("Item tidak ditemukan."), editItemNo);
        const db::Record r = items().record(row);
        if (r.asBool(QStringLiteral("Suspended")))
            throw ui::InputError(QStringLiteral("Item '") + r.asString(QStringLiteral("ItemNo")) +
                                     QStringLiteral(": ") + r.asString(QStringLiteral("ItemDescription")) +
                                     QStringLiteral("' telah ditangguhkan."),
                                 editItemNo);
    };
    h.declareField(ItemID).onChange += [this](db::Field&) { itemChosen(); };
    h.declareField(QtyOrdered).onValidate += [this](db::Field&, const QVariant& qty) {
        // A positive quantity for an item that has a bill needs a batch size above 0. A zero or
        // negative quantity, an item without a bill, or a batch size above 0 all pass.
        if (!(db::variantToDouble(qty) > 0) || bill_.isEmpty() || header().asDouble(Batch) > 0) return;
        throw ui::InputError(
            QStringLiteral("Jumlah per batch item '") + editItemNo->text() + QStringLiteral("' adalah ") +
                ui::formatNumber(header().asDouble(Batch), QtyFormat) +
                QStringLiteral(".\rIsi 'Jumlah per Batch' pada data item sebelum memasukkan jumlah order."),
            editQtyOrdered);
    };
    h.declareField(QtyOrdered).onChange += [this](db::Field&) { explode(); };
    h.declareField(QStringLiteral("OrderStatus")).onValidate += [this](db::Field&, const QVariant& status) {
        const qint64 s = db::variantToInt(status);
        // A status change is refused only when the order has receipts and the new code is 1 (Work
        // Sheet) or 4 (Cancelled); other codes pass.
        if (header().asInt(Receipts) <= 0 || (s != 1 && s != 4)) return;
        const QString text = s == 1 ? QStringLiteral("Work Sheet") : QStringLiteral("Cancelled");
        throw ui::InputError(
            QStringLiteral("Status tidak bisa diubah '") + text + QStringLiteral("'...\r") + ReceiptsMade,
            cboOrderStatus);
    };
    h.declareField(QStringLiteral("MfgOrderNo")).onValidate += [refuseFrozen, this](db::Field& f, const QVariant& no) {
        // As with the item, an unchanged number passes, and a changed one is refused while frozen.
        if (db::sameValue(f.value(), no)) return;
        refuseFrozen(QStringLiteral("No. Order tidak bisa diubah... \r") + ReceiptsMade +
                         QStringLiteral(".\rTekan Esc untuk membatalkan."),
                     editMfgOrderNo);
    };
    // Both line queries refuse inserts and deletes while frozen.
    for (db::Query* l : {&materials(), resources_}) {
        l->beforeInsert += [refuseFrozen](db::Dataset&) {
            refuseFrozen(QStringLiteral("Detail order tidak bisa ditambah... \r") + ReceiptsMade + QStringLiteral("."));
        };
        l->beforeDelete += [refuseFrozen](db::Dataset&) {
            refuseFrozen(QStringLiteral("Detail order tidak bisa ditambah... \r") + ReceiptsMade);
        };
    }
    // A material line's item cannot change while frozen; an unchanged value passes.
    materials().declareField(MaterialItemID).onValidate += [refuseFrozen](db::Field& f, const QVariant& item) {
        if (!db::sameValue(f.value(), item))
            refuseFrozen(QStringLiteral("Item material tidak bisa diubah... \r") + ReceiptsMade);
    };
    // A stored order explodes a new quantity from its item's bill as it stands now.
    h.afterOpen += [this](db::Dataset& ds) {
        // An empty header, or one with item 0, gets an empty bill.
        bill_ = ds.isEmpty() || ds.asInt(ItemID) == 0 ? inventory::BillOfMaterials{}
                                                      : inventory::readBill(ds.database(), ds.asInt(ItemID));
        // lastPlan_ is the plan for the stored quantity, which explode() compares with the lines
        // to see whether they were changed by hand. Without a batch size there is no plan, and
        // lastPlan_ stays empty.
        try {
            lastPlan_ = ds.isEmpty() ? manufacturing::OrderLines{}
                                     : manufacturing::explodeOrder(bill_, ds.asDouble(QtyOrdered), ds.asDouble(Batch));
        } catch (const manufacturing::NoBatchSize&) {
            lastPlan_ = {};
        }
    };
    h.onNewRecord += [this](db::Dataset& ds) { newOrder(ds); };
}

void TfrmMfgOrder::itemChosen()
{
    db::Query& h = header();
    const qint64 item = h.asInt(ItemID);
    // An item of 0, or one not in the list, leaves the batch size null.
    const int row = item ? items().findRow(ItemID, {item}) : -1;
    h.setValue(Batch, row >= 0 ? items().record(row).value(Batch) : QVariant());
    // The bill is reread on every change of item. Item 0 gets an empty bill, and explode() then
    // plans nothing.
    bill_ = item ? inventory::readBill(h.database(), item) : inventory::BillOfMaterials{};
    showItemNo();
}

void TfrmMfgOrder::explode()
{
    db::Query& h = header();
    const double qty = h.asDouble(QtyOrdered);
    // Receipts have fixed the lines; a quantity without a bill has nothing to plan.
    if (exploding_ || !(qty > 0) || frozen() || bill_.isEmpty()) return;
    // Plan for the new quantity. If the lines still match lastPalan_ exactly, changing the
    // quantity from 10 to 20 replaces them without a question.
    const manufacturing::OrderLines planned = manufacturing::explodeOrder(bill_, qty, h.asDouble(Batch));
    const manufacturing::OrderLines standing = linesAsTheyStand();
    // Lines added or changed by hand are not dropped without a word.
    if (!(standing == planned) && !(standing == lastPlan_) &&
        !ui::askYesNo(QStringLiteral("Rincian order ini telah diubah atau ditambah secara manual.\r"
                                     "Ganti semua rincian dengan rencana dari daftar material untuk jumlah order "
                                     "yang baru?"),
                      this))
        return;
    // lastPlan_ moves to the new plan before the lines change, so a later quantity change compares
    // against it.
    lastPlan_ = planned;
    // exploding_ stops calls made while lines are being replaced from starting a second explosion.
    // It is cleared on both the normal path and the throwing path.
    exploding_ = true;
    try {
        // The lines of an earlier explosion (or typed) give way to the plan for the new quantity.
        for (db::Query* l : {&materials(), resources_}) {
            // An edit in progress is cancelled first; then the first line is removed until none is
            // left.
            if (l->isEditing()) l->cancel();
            while (!l->isEmpty()) {
                l->first();
                l->remove();
            }
        }
        db::Query& m = materials();
        for (const manufacturing::OrderMaterialLine& line : planned.materials) {
            m.append();
            m.setValue(MaterialItemID, line.materialItemId);
            m.setValue(QtyOrdered, line.qtyOrdered);
            m.setValue(QStringLiteral("WastePC"), line.wastePC);
            m.post();
        }
        db::Query& r = *resources_;
        for (const manufacturing::OrderResourceLine& line : planned.resources) {
            r.append();
            r.setValue(ResourceID, line.resourceId);
            r.setValue(QStringLiteral("HoursOrdered"), line.hoursOrdered);
            // An empty task is stored as null.
            r.setValue(QStringLiteral("Task"), line.task.isEmpty() ? QVariant() : QVariant(line.task));
            r.post();
        }
        // Each grid that has lines ends on its first line.
        for (db::Query* l : {&materials(), resources_})
            if (!l->isEmpty()) l->first();
    } catch (...) {
        exploding_ = false;
        throw;
    }
    exploding_ = false;
}

manufacturing::OrderLines TfrmMfgOrder::linesAsTheyStand()
{
    // Lines are read in grid row order, with the same fields a plan carries, so explode() can
    // compare them with a plan.
    manufacturing::OrderLines out;
    db::Query& m = materials();
    for (int row = 0; row < m.recordCount(); ++row) {
        const db::Record r = m.record(row);
        out.materials.push_back(
            {r.asInt(MaterialItemID), r.asDouble(QtyOrdered), r.asDouble(QStringLiteral("WastePC"))});
    }
    for (int row = 0; row < resources_->recordCount(); ++row) {
        const db::Record r = resources_->record(row);
        out.resources.push_back(
            {r.asInt(ResourceID), r.asDouble(QStringLiteral("HoursOrdered")), r.asString(QStringLiteral("Task"))});
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Checks before the order is stored

void TfrmMfgOrder::headerBeforePost()
{
    db::Query& h = header();
    // Checked in turn: the item, the order number (blank after trimming), the quantity, and at
    // least one material line. The last check switches to the material tab first.
    if (h.asInt(ItemID) == 0) ui::refuseAt(editItemNo, QStringLiteral("Data 'Item' harus diisi!"));
    if (h.asString(QStringLiteral("MfgOrderNo")).trimmed().isEmpty())
        ui::refuseAt(editMfgOrderNo, QStringLiteral("Data 'No. Order' harus diisi!"));
    if (h.isNull(QtyOrdered)) ui::refuseAt(editQtyOrdered, QStringLiteral("Data 'Jumlah Order' harus diisi."));
    if (materials().isEmpty()) {
        pageControl->setCurrentWidget(tabMaterial);
        ui::refuseAt(grdMaterials, QStringLiteral("Material belum dimasukkan."));
    }
}

void TfrmMfgOrder::lineBeforePost(db::Dataset& lines)
{
    // The user is leaving with "&Batal": the line goes, unchecked.
    if (cancelHasFocus()) throw db::Abort();
    // Material and resource lines are told apart by the dataset's address.
    const bool material = &lines == &materials();
    // A line with its item or resource set passes; only an empty one is refused.
    if (!lines.isNull(material ? MaterialItemID : ResourceID)) return;
    QTableView* grid = material ? grdMaterials : grdResources;
    pageControl->setCurrentWidget(material ? tabMaterial : tabResources);
    // When the grid has a model and a current row, the line's row is selected in column 1 before
    // the refusal.
    if (grid->model() && lines.currentRow() >= 0) grid->setCurrentIndex(grid->model()->index(lines.currentRow(), 1));
    ui::refuseAt(grid, material
                           ? QStringLiteral("Data 'No. Item Material' harus diisi...\rIsi atau tekan Esc untuk "
                                            "membatalkan.")
                           : QStringLiteral("Data 'Kerjaan' harus diisi...\rIsi atau tekan Esc untuk membatalkan."));
}

// A new order is never frozen, nor is any order while the header is inactive; a stored order is
// frozen once its receipt count is above 0.
bool TfrmMfgOrder::frozen() const { return header().isActive() && !isNewDocument() && header().asInt(Receipts) > 0; }

void TfrmMfgOrder::newOrder(db::Dataset& ds)
{
    // Taken at once, outside the order's own save: an abandoned order uses them up.
    const manufacturing::MfgOrderNumbers numbers = manufacturing::takeMfgOrderNumbers(ds.database());
    // Defaults: today's order date, a receipt requested for the next day, status 2 (On Order), and
    // the bill not printed.
    ds.setValue(OrderID, qint64(numbers.orderId));
    ds.setValue(QStringLiteral("MfgOrderNo"), numbers.mfgOrderNo);
    const QDate today = db::Clock::instance().today();
    ds.setValue(QStringLiteral("OrderDate"), today);
    ds.setValue(QStringLiteral("RequestedReceiptDate"), today.addDays(1));
    ds.setValue(QStringLiteral("OrderStatus"), 2);
    ds.setValue(QStringLiteral("BillofMtlPrinted"), false);
    // Resource numbering, the bill and the last plan all start over for the new order.
    NextResLineNo = 1;
    bill_ = {};
    lastPlan_ = {};
}

// ---------------------------------------------------------------------------------------
// What the window shows

void TfrmMfgOrder::showItemNo()
{
    const db::Query& h = header();
    // Nothing is shown without a current header row.
    if (!h.isActive() || h.currentRow() < 0) return;
    itemBox_->showItemNo();
    // The quantity edit is shown only once an item is chosen.
    editQtyOrdered->setVisible(h.asInt(ItemID) != 0);
}

void TfrmMfgOrder::showState()
{
    const db::Query& h = header();
    if (!h.isActive() || h.currentRow() < 0) return;
    const QString number = h.asString(QStringLiteral("MfgOrderNo"));
    setWindowTitle(isNewDocument() && (number.isEmpty() || h.asInt(ItemID) == 0)
                       ? QStringLiteral("Order Produksi Baru")
                       : QStringLiteral("Order Produksi ") + number);
    // The item number is left alone while the user is typing in it.
    if (!editItemNo->hasFocus()) showItemNo();
    editQtyOrdered->setVisible(h.asInt(ItemID) != 0);
}

// ---------------------------------------------------------------------------------------
// The item box and the material cells' picker

void TfrmMfgOrder::pickOrderItem(QChar typed) { itemBox_->pick(typed); }

void TfrmMfgOrder::pickMaterial(int column, QChar typed)
{
    db::Query& l = materials();
    ui::reportFailures(this, [&] {
        inventory::ItemPick pick;
        // Only live, unsuspended materials, with filtering allowed. The description column
        // searches by description, and a typed key is passed on to the picker.
        pick.rows = inventory::isLiveMaterial;
        pick.byDescription = column == MaterialDescriptionColumn;
        pick.allowSuspended = false;
        pick.allowFilter = true;
        pick.passedKey = typed;
        // Nothing more happens when no item is picked.
        if (!inventory::pickItemIntoLine(grdMaterials, l, column, MaterialItemID, pick)) return;
        // When the pick leaves MaterialNo empty, the items list is refreshed.
        if (l.isNull(QStringLiteral("MaterialNo"))) items().refresh();
        // When the pick began from a typed key, the cursor moves on to the quantity cell.
        if (!typed.isNull()) grdMaterials->setCurrentIndex(linesModel()->index(l.currentRow(), MaterialQtyColumn));
    });
}

void TfrmMfgOrder::lineDeleteKey(int column)
{
    // Delete in the description or quantity cell clears the line's material item.
    if (column == MaterialDescriptionColumn || column == MaterialQtyColumn) materials().clearValue(MaterialItemID);
}

bool TfrmMfgOrder::lineKeyTyped(int column, QChar key)
{
    // Keys typed in the number or description cells open the picker with that key; returning true
    // marks the key as handled.
    if (column != MaterialNoColumn && column != MaterialDescriptionColumn) return false;
    pickMaterial(column, key);
    return true;
}

bool TfrmMfgOrder::lineDoubleClick(int column)
{
    if (column != MaterialNoColumn && column != MaterialDescriptionColumn) return false;
    pickMaterial(column, QChar());
    return true;
}

bool TfrmMfgOrder::lineClicked(const QModelIndex& cell)
{
    // A click in those cells makes the cell current, then opens the picker.
    if (cell.column() != MaterialNoColumn && cell.column() != MaterialDescriptionColumn) return false;
    grdMaterials->setCurrentIndex(cell);
    pickMaterial(cell.column(), QChar());
    return true;
}

void TfrmMfgOrder::enterInGrid()
{
    const QModelIndex current = grdMaterials->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    // Moves to the next column, wrapping to 0 after the last; with 4 columns, column 3 goes to 0.
    // With no current row, row 0 is used.
    const int next = column + 1 < linesModel()->columnCount() ? column + 1 : 0;
    grdMaterials->setCurrentIndex(linesModel()->index(std::max(materials().currentRow(), 0), next));
}

void TfrmMfgOrder::keyPressEvent(QKeyEvent* event)
{
    // PageDown alone (the keypad modifier is ignored) on the resources tab adds a new line when
    // there are none; otherwise it goes to the first line's Task cell.
    if (event->key() == Qt::Key_PageDown && pageControl->currentWidget() == tabResources &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        if (resources_->isEmpty() && !resources_->isEditing()) return newResourceLine();
        grdResources->setFocus(Qt::OtherFocusReason);
        resources_->first();
        grdResources->setCurrentIndex(grdResources->model()->index(0, TaskColumn));
        return;
    }
    manufacturing::ProductionEditor::keyPressEvent(event);
}

void TfrmMfgOrder::newResourceLine()
{
    ui::reportFailures(this, [&] {
        pageControl->setCurrentWidget(tabResources);
        grdResources->setFocus(Qt::OtherFocusReason);
        resources_->append();
        // The appended line's Task cell becomes current.
        grdResources->setCurrentIndex(grdResources->model()->index(resources_->currentRow(), TaskColumn));
    });
}

void TfrmMfgOrder::deleteResourceLine()
{
    ui::reportFailures(this, [&] {
        // An unsaved new line is cancelled instead of deleted; otherwise the current line, if
        // there is one, is removed.
        if (resources_->isEditing() && resources_->state() == db::DatasetState::Insert) return resources_->cancel();
        if (resources_->currentRow() >= 0) resources_->remove();
    });
}

bool TfrmMfgOrder::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled here only for the resources grid while it has focus; everything else goes
    // to the base class.
    if (watched == grdResources && event->type() == QEvent::KeyPress && grdResources->hasFocus()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Insert && mods == Qt::ControlModifier) {
            newResourceLine();
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            deleteResourceLine();
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
            const int column = grdResources->currentIndex().column();
            // Delete alone in the hours or resource column clears the line's resource, opening the
            // line for edit first; an empty grid is left as it is. The key counts as handled in
            // every column.
            if (column == HoursColumn || column == ResourceColumn)
                ui::reportFailures(this, [&] {
                    if (resources_->isEmpty() && !resources_->isEditing()) return;
                    if (!resources_->isEditing()) resources_->edit();
                    resources_->clearValue(ResourceID);
                });
            return true;
        }
        // PageDown inside the grid always appends a new line, unlike PageDown from elsewhere on
        // the tab.
        if (key->key() == Qt::Key_PageDown && mods == Qt::NoModifier) {
            newResourceLine();
            return true;
        }
        // Escape cancels the line being edited; with no edit in progress, the key goes to the base
        // class.
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && resources_->isEditing()) {
            ui::reportFailures(this, [&] { resources_->cancel(); });
            return true;
        }
    }
    return manufacturing::ProductionEditor::eventFilter(watched, event);
}
