/*
 * The purchase order window built on the purchase document editor, with POrder as its header and
 * POrdDet as its lines. Once the header's NumberOfReceipts is above zero, validation handlers on
 * the header fields and on the lines refuse changing the vendor, number, warehouse and vendor
 * items, and refuse adding or deleting lines. The order total is recomputed after each line is
 * posted or deleted and again before the header is posted. Each line's back-order quantity is a
 * calculated field that reads the header and a per-order cache of whether a posted receipt exists;
 * a status change resets that cache. The "Komplit" column and where Enter leads both depend on
 * whether the order has receipts.
 */
#include "purchasing/PurchaseOrderForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include <iterator>

#include "core/CalendarForm.h"
#include "core/FirstWarehouse.h"
#include "core/LookUpsData.h"
#include "core/SharedRoutines.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"
#include "platform/ui/ScreenScale.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/YesNo.h"
#include "purchasing/PurchaseDocumentParts.h"
#include "purchasing/PurchaseOrderRules.h"
#include "purchasing/ReceiptRules.h"
#include "purchasing/VendorItemSearchForm.h"

namespace {

const QString VendorID = QStringLiteral("VendorID");
const QString VItemID = QStringLiteral("VItemID");
const QString NumberOfReceipts = QStringLiteral("NumberOfReceipts");
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
const QString Failure = QStringLiteral("Tidak dapat menambah atau mengubah order...");
const QString ReceiptsMade = QStringLiteral("\rPenerimaan item telah dilakukan");

// The lines start editing at the quantity column; the other arguments name the table, its key, the
// list window and the two refusal messages.
ui::EditorSettings orderSettings()
{
    ui::EditorSettings s = core::documentEditorSettings(
        QString::fromLatin1(TfrmPurchaseOrder::InstanceName), QStringLiteral("POrder"), QStringLiteral("OrderID"),
        QStringLiteral("frmPurchaseOrders"), QStringLiteral("No. Order harus unik."), Failure, 5);
    s.firstLineColumn = TfrmPurchaseOrder::QtyColumn;
    return s;
}

// One entry per status from WorkSheet through Cancelled, assuming the status values are
// consecutive integers.
std::vector<std::pair<QString, QVariant>> statusEntries()
{
    std::vector<std::pair<QString, QVariant>> entries;
    for (int status = purchasing::WorkSheet; status <= purchasing::Cancelled; ++status)
        entries.emplace_back(core::OrderStatusName(status), status);
    return entries;
}

}  // namespace

TfrmPurchaseOrder::TfrmPurchaseOrder(db::Database& db, QWidget* parent)
    : purchasing::PurchaseDocumentEditor(db, orderSettings(), parent)
{
    buildEditor(QStringLiteral("Order Pembelian"));
    widenToLines();
}

void TfrmPurchaseOrder::buildHeader()
{
    QWidget* panel = headerPanel();
    editOrderNo = addNumberEdit("editOrderNo");
    editOrderDate = addDateEdit("editOrderDate");
    editRequestedReceiptDate = addDateEdit("editRequestedReceiptDate");
    cboOrderStatus = ui::named(new QComboBox(panel), "cboOrderStatus");
    cboOrderStatus->setMinimumContentsLength(12);
    chkPrinted = ui::named(new QCheckBox(QStringLiteral("Cetak"), panel), "chkPrinted");
    editOrderedBy = addNumberEdit("editOrderedBy");

    db::Query& h = header();
    h.declareField(QStringLiteral("PurchaseOrderNo")).setDisplayLabel(QStringLiteral("No. Order")).setRequired(true);
    h.declareField(QStringLiteral("OrderDate"))
        .setDisplayLabel(QStringLiteral("Tanggal"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(QStringLiteral("RequestedReceiptDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));

    // What receipts made against a stored order fix; checked before the vendor's own rules.
    h.declareField(VendorID).onValidate += [this](db::Field&, const QVariant&) {
        // These checks apply only to a stored order. A new order has no receipts to protect.
        if (!isNewDocument()) {
            if (hasReceipts() &&
                editVendorNo->text() != purchasing::storedVendor(header().database(), header().value(VendorID)).number)
                refuseWithReceipts(QStringLiteral("Supplier tidak bisa diubah... ") + ReceiptsMade +
                                   QStringLiteral("\rTekan Esc untuk membatalkan."));
            refuseWithReceipts(QStringLiteral("Supplier tidak bisa diubah... ") + ReceiptsMade);
        }
    };

    bindEdit(editOrderNo, QStringLiteral("PurchaseOrderNo"));
    setDuplicateFocus(editOrderNo);
    // Hands the editor's own pointers to the shared builder, which creates the controls and writes
    // them back. The lambda words the refusal of a suspended vendor using its number and name.
    vendorBox_ = buildVendorAndShipping(panel,
                                        {editVendorNo, cboVendor, btnVendor, txtAddress, cboWarehouse, cboCarrier,
                                         cboFrtPaymentMethod, memoComments, editOrderAmount},
                                        [](const purchasing::StoredVendor& v) {
                                            return QStringLiteral("Supplier '") + v.number + QStringLiteral(": ") +
                                                   v.name + QStringLiteral("'") +
                                                   QStringLiteral(" telah ditangguhkan.");
                                        });
    bindDate(editOrderDate, QStringLiteral("OrderDate"), QStringLiteral("Order Date"));
    // The requested receipt date box also gets a calendar picker inside its line edit.
    bindDate(editRequestedReceiptDate, QStringLiteral("RequestedReceiptDate"),
             QStringLiteral("Permintaan Tanggal Terima"))
        ->pickDateInBox =
        CalendarPicker(editRequestedReceiptDate->lineEdit(), QStringLiteral("Requested Receipt Date"));
    // The status combo stores the status integers from statusEntries. Registering it as the
    // field's control lets refusals focus it.
    new ui::ComboBinder(cboOrderStatus, h, QStringLiteral("OrderStatus"), statusEntries());
    setFieldControl(QStringLiteral("OrderStatus"), cboOrderStatus);
    bindCheck(chkPrinted, QStringLiteral("Printed"));
    bindEdit(editOrderedBy, QStringLiteral("OrderedBy"));
    // Enter in the vendor number box moves on to the order date.
    vendorBox_->enterMovesTo = editOrderDate->lineEdit();

    h.declareField(QStringLiteral("PurchaseOrderNo")).onValidate += [this](db::Field&, const QVariant&) {
        if (!isNewDocument())
            refuseWithReceipts(QStringLiteral("No. Order tidak bisa diubah... ") + ReceiptsMade +
                               QStringLiteral(".\rTekan Esc untuk membatalkan."));
    };
    h.declareField(QStringLiteral("WarehouseID")).onValidate += [this](db::Field&, const QVariant&) {
        if (!isNewDocument()) refuseWithReceipts(QStringLiteral("Gudang tidak bisa diubah... ") + ReceiptsMade);
    };
    // Whether a status is allowed depends on the chosen value and the receipts count. Any
    // non-empty refusal aborts the change.
    h.declareField(QStringLiteral("OrderStatus")).onValidate += [this](db::Field&, const QVariant& value) {
        const QString refusal =
            purchasing::statusRefusal(int(value.toLongLong()), int(header().asInt(NumberOfReceipts)));
        if (!refusal.isEmpty()) throw ui::InputError(refusal);
    };
    h.declareField(QStringLiteral("OrderStatus")).onChange += [this](db::Field&) {
        // The back-order quantities follow the status of an order with receipts: read again.
        if (!hasReceipts() || !lines()) return;
        // Setting the cache key to -1 makes the next QtyOnBackorder calculation query the
        // posted-receipt flag again. Emitting dataChanged over the whole grid forces that column
        // to recalculate.
        postedReceiptFor_ = -1;
        ui::DatasetModel* m = linesModel();
        if (m->rowCount() > 0) emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
    };
    h.onNewRecord += [this](db::Dataset& ds) { newOrder(ds); };

    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return ui::captionLabel(panel, text); };
    grid->addWidget(caption("No Order:"), 0, 0);
    grid->addWidget(editOrderNo, 0, 1);
    grid->addWidget(caption("Tanggal:"), 0, 2);
    grid->addLayout(ui::controlRow({editOrderDate}), 0, 3);
    grid->addWidget(caption("Supplier:"), 1, 0);
    grid->addLayout(ui::controlRow({editVendorNo, cboVendor, btnVendor}), 1, 1);
    grid->addWidget(caption("Terima Tgl:"), 1, 2);
    grid->addLayout(ui::controlRow({editRequestedReceiptDate}), 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    grid->addWidget(caption("Status:"), 2, 2);
    grid->addLayout(ui::controlRow({cboOrderStatus, chkPrinted}), 2, 3);
    grid->addWidget(caption("Gudang:"), 3, 0);
    grid->addLayout(ui::controlRow({cboWarehouse}), 3, 1);
    grid->addWidget(caption("Kurir:"), 3, 2);
    grid->addLayout(ui::controlRow({cboCarrier}), 3, 3);
    grid->addWidget(caption("Ongkos Kirim:"), 4, 0);
    grid->addLayout(ui::controlRow({cboFrtPaymentMethod}), 4, 1);
    grid->addWidget(caption("Diorder oleh:"), 4, 2);
    grid->addWidget(editOrderedBy, 4, 3);
    grid->addWidget(caption("Keterangan:"), 5, 0, Qt::AlignTop);
    grid->addWidget(memoComments, 5, 1);
    grid->addWidget(caption("Total:"), 5, 2, Qt::AlignTop);
    grid->addWidget(editOrderAmount, 5, 3, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The tab order runs through the header in reading order and ends in the lines grid. Date
    // boxes take part through their inner line edits.
    QWidget* order[] = {editOrderNo,
                        editVendorNo,
                        cboVendor,
                        editOrderDate->lineEdit(),
                        editRequestedReceiptDate->lineEdit(),
                        cboOrderStatus,
                        chkPrinted,
                        cboWarehouse,
                        cboCarrier,
                        cboFrtPaymentMethod,
                        editOrderedBy,
                        memoComments,
                        linesGrid()};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    // The freight term box is the last header control, not the comments. The editor treats it as
    // the end of the header.
    setLastHeaderEdit(cboFrtPaymentMethod);
}

void TfrmPurchaseOrder::buildLines()
{
    // Lines are loaded per OrderID and numbered by Seq.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM POrdDet"),
                             QStringLiteral("WHERE OrderID = :OrderID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("OrderID"), QStringLiteral("Seq"));
    addVendorItemFields(l, cboVendor);
    // The amount of a line follows the same rounding as a receipt's.
    l.addCalculatedField(QStringLiteral("ExtAmount"), db::ColType::Currency, [](const db::Record& r) {
         return purchasing::receiptLineAmount(r.value(QStringLiteral("QtyOrdered")),
                                              r.value(QStringLiteral("UnitCost")));
     }).setDisplayFormat(AmountFormat);
    l.addCalculatedField(QStringLiteral("QtyOnBackorder"), db::ColType::Float, [this](const db::Record& r) {
        const db::Query& h = header();
        // The back-order quantity is empty while the header has no row or edit.
        if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return QVariant();
        purchasing::BackOrderInput in;
        in.numberOfReceipts = int(h.asInt(NumberOfReceipts));
        in.orderStatus = int(h.asInt(QStringLiteral("OrderStatus")));
        in.lineCompleted = !r.isNull(QStringLiteral("Completed")) && r.value(QStringLiteral("Completed")).toBool();
        in.qtyOrdered = r.value(QStringLiteral("QtyOrdered"));
        in.qtyReceived = r.value(QStringLiteral("QtyReceived"));
        // The posted-receipt flag is queried once per order id, not once per line. A grid of ten
        // lines on order 42 makes one query until the id changes or a status change resets the
        // cache. Without receipts the flag keeps its default.
        if (in.numberOfReceipts >= 1) {
            const int id = int(h.asInt(QStringLiteral("OrderID")));
            if (postedReceiptFor_ != id) {
                postedReceipt_ = purchasing::hasPostedReceipt(h.database(), id);
                postedReceiptFor_ = id;
            }
            in.hasPostedReceipt = postedReceipt_;
        }
        const std::optional<double> q = purchasing::backOrderQty(in);
        return q ? QVariant(*q) : QVariant();
    });
    // Once receipts exist, changing a line's vendor item, adding a line and deleting a line all
    // throw from these handlers.
    l.declareField(VItemID).onValidate += [this](db::Field&, const QVariant&) {
        refuseWithReceipts(QStringLiteral("Item supplier tidak bisa diubah... ") + ReceiptsMade);
    };
    l.beforeInsert += [this](db::Dataset&) {
        refuseWithReceipts(QStringLiteral("Detail order tidak bisa ditambah... ") + ReceiptsMade + QStringLiteral("."));
    };
    l.beforeDelete += [this](db::Dataset&) {
        refuseWithReceipts(QStringLiteral("Detail order tidak bisa ditambah... ") + ReceiptsMade);
    };
    // Every posted or deleted line resets the header's OrderAmount.
    l.afterPost += [this](db::Dataset&) { updateTotal(); };
    l.afterDelete += [this](db::Dataset&) { updateTotal(); };

    ui::DatasetModel* m = linesModel();
    // The columns are added in the order the LineColumn enum and the extra column constants used
    // below count them: quantity 0, item number 1, description 2, price 3, subtotal 4, then
    // override description, received, back order and complete.
    m->addColumn(QStringLiteral("QtyOrdered"), QStringLiteral("Qty"), 70);
    m->addColumn(QStringLiteral("VItemNo"), QStringLiteral("No. Item"), 100);
    m->addColumn(QStringLiteral("VItemDescription"), QStringLiteral("Deskripsi"), 250);
    m->addColumn(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 100);
    m->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 110);
    m->addColumn(QStringLiteral("ItemOvDesc"), QStringLiteral("Ubah Deskripsi"), 150);
    m->addColumn(QStringLiteral("QtyReceived"), QStringLiteral("Qty Terima"), 70);
    m->addColumn(QStringLiteral("QtyOnBackorder"), QStringLiteral("Qty Re-Order"), 70);
    m->addColumn(QStringLiteral("Completed"), QStringLiteral("Komplit"), 60);
    auto* pickButton = new ui::PickButtonDelegate(linesGrid());
    // The vendor item's number and description are never typed into. They get a pick button
    // delegate that opens the vendor-item dialog.
    for (int c : {int(VItemNoColumn), int(DescriptionColumn)}) {
        m->column(c).readOnly = true;
        linesGrid()->setItemDelegateForColumn(c, pickButton);
    }
    // "Komplit" is set by its keys and a click, never typed into.
    l.declareField(QStringLiteral("Completed")).setDisplayFormat(ui::YesNo);
    for (int c : {int(SubtotalColumn), int(QtyReceivedColumn), int(BackorderColumn), int(CompletedColumn)})
        m->column(c).readOnly = true;
    m->attachView(linesGrid());
    // The override description, received, back-order and complete columns start hidden; showState
    // brings "Komplit" back when the order has receipts.
    for (int c : {int(OvDescColumn), int(QtyReceivedColumn), int(BackorderColumn), int(CompletedColumn)})
        linesGrid()->setColumnHidden(c, true);
    ui::stretchWidestColumn(linesGrid());
    // After each reset the widest column is stretched again, so reloaded lines refill the grid's
    // width.
    connect(m, &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });
}

// ---------------------------------------------------------------------------------------
// New order, copy, and the rules of header and lines

void TfrmPurchaseOrder::newOrder(db::Dataset& ds)
{
    // Taken at once, outside the order's own save: an abandoned order uses them up.
    const purchasing::PurchaseOrderNumbers taken = purchasing::takePurchaseOrderNumbers(ds.database());
    // The requested receipt date defaults to the day after the order date. A new order starts on
    // order, unprinted, with no receipts and the first warehouse.
    ds.setValue(QStringLiteral("OrderID"), qint64(taken.orderId));
    ds.setValue(QStringLiteral("PurchaseOrderNo"), taken.orderNo);
    const QDate today = db::Clock::instance().today();
    ds.setValue(QStringLiteral("OrderDate"), today);
    ds.setValue(QStringLiteral("RequestedReceiptDate"), today.addDays(1));
    ds.setValue(QStringLiteral("OrderStatus"), purchasing::OnOrder);
    ds.setValue(QStringLiteral("Printed"), false);
    ds.setValue(NumberOfReceipts, 0);
    ds.setValue(QStringLiteral("WarehouseID"), core::firstWarehouseId());
}

bool TfrmPurchaseOrder::openCopy(qint64 sourceId)
{
    // openNew runs newOrder first, so the copy gets fresh numbers, today's dates and defaults.
    // Only non-null source values replace those defaults.
    openNew();
    db::Database& db = header().database();
    auto src = db.prepare(
        "SELECT VendorID, WarehouseID, CarrierID, FrtPaymentMethod, OrderStatus, Comments, OrderedBy\n"
        "FROM POrder WHERE OrderID = :id AND DeletedAt IS NULL");
    src.bind(":id", QVariant(qlonglong(sourceId)));
    // A missing or deleted source returns false and leaves the new, empty order open.
    if (!src.step()) return false;
    db::Query& h = header();
    const char* fields[] = {"VendorID", "WarehouseID", "CarrierID", "FrtPaymentMethod"};
    // The loop index matches the first four columns of the SELECT with the fields array in the
    // same order.
    for (int i = 0; i < 4; ++i)
        if (!src.isNull(i)) h.setValue(QString::fromLatin1(fields[i]), qlonglong(src.getInt64(i)));
    // Only a worksheet stays a worksheet; any other source status, null included, becomes on
    // order.
    h.setValue(QStringLiteral("OrderStatus"), !src.isNull(4) && src.getInt64(4) == purchasing::WorkSheet
                                                  ? purchasing::WorkSheet
                                                  : purchasing::OnOrder);
    if (!src.isNull(5)) h.setValue(QStringLiteral("Comments"), src.getText(5));
    if (!src.isNull(6)) h.setValue(QStringLiteral("OrderedBy"), src.getText(6));
    db::Query& l = *lines();
    auto st = db.prepare(
        "SELECT Seq, QtyOrdered, VItemID, UnitCost, ItemOvDesc, Notes FROM POrdDet\n"
        "WHERE OrderID = :id ORDER BY Seq");
    st.bind(":id", QVariant(qlonglong(sourceId)));
    while (st.step()) {
        l.append();
        // Sequence numbers are copied as they are.
        l.setValue(QStringLiteral("Seq"), qlonglong(st.getInt64(0)));
        if (!st.isNull(1)) l.setValue(QStringLiteral("QtyOrdered"), st.getDouble(1));
        l.setValue(VItemID, qlonglong(st.getInt64(2)));  // brings the vendor item's price ...
        if (st.isNull(3))                                // ... which the copied price replaces
            l.clearValue(QStringLiteral("UnitCost"));
        else
            l.setValue(QStringLiteral("UnitCost"), db::moneyValue(st.getMoney(3)));
        if (!st.isNull(4)) l.setValue(QStringLiteral("ItemOvDesc"), st.getText(4));
        if (!st.isNull(5)) l.setValue(QStringLiteral("Notes"), st.getText(5));
        l.post();
        // The next line number moves past the highest copied Seq: sources numbered 1, 2 and 5
        // leave it at 6.
        NextDetailLineNo = std::max<qint64>(NextDetailLineNo, st.getInt64(0) + 1);
    }
    updateTotal();
    return true;
}

// Receipts count only when the header has a row or an edit and its NumberOfReceipts is positive.
bool TfrmPurchaseOrder::hasReceipts() const
{
    const db::Query& h = header();
    return h.isActive() && (h.currentRow() >= 0 || h.isEditing()) && h.asInt(NumberOfReceipts) > 0;
}

void TfrmPurchaseOrder::refuseWithReceipts(const QString& message) const
{
    if (hasReceipts()) throw ui::InputError(message);
}

// Without a value the flag toggles, and a null flag counts as false, so it becomes true. Errors
// are reported to the user here instead of passed to the key or click handler.
void TfrmPurchaseOrder::setCompleted(std::optional<bool> completed)
{
    db::Query* l = lines();
    if (!l || l->currentRow() < 0) return;
    try {
        const bool now = !l->isNull(QStringLiteral("Completed")) && l->asBool(QStringLiteral("Completed"));
        if (!l->isEditing()) l->edit();
        l->setValue(QStringLiteral("Completed"), completed.value_or(!now));
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

bool TfrmPurchaseOrder::lineKeyTyped(int column, QChar key)
{
    if (column != CompletedColumn) return purchasing::PurchaseDocumentEditor::lineKeyTyped(column, key);
    // Y sets the flag, N clears it and space toggles it.
    if (key == QLatin1Char('y') || key == QLatin1Char('Y'))
        setCompleted(true);
    else if (key == QLatin1Char('n') || key == QLatin1Char('N'))
        setCompleted(false);
    else if (key == QLatin1Char(' '))
        setCompleted(std::nullopt);
    return true;  // no other key goes into the flag
}

bool TfrmPurchaseOrder::lineClicked(const QModelIndex& cell)
{
    if (cell.column() != CompletedColumn) return purchasing::PurchaseDocumentEditor::lineClicked(cell);
    // The clicked cell is made current first so the toggle applies to the clicked row.
    linesGrid()->setCurrentIndex(cell);
    setCompleted(std::nullopt);
    return true;
}

void TfrmPurchaseOrder::enterInGrid()
{
    // On an order with receipts a line is closed through "Komplit" before the next one.
    const QModelIndex current = linesGrid()->currentIndex();
    // With receipts, Enter from the price or any later column (except "Komplit") goes to "Komplit"
    // on the same row instead of the next line.
    if (hasReceipts() && current.isValid() && current.column() >= PriceColumn && current.column() != CompletedColumn) {
        linesGrid()->setCurrentIndex(linesModel()->index(current.row(), CompletedColumn));
        return;
    }
    // Enter from "Komplit" always starts the next line at its quantity.
    if (current.isValid() && current.column() == CompletedColumn) {
        nextLine(QtyColumn);
        return;
    }
    purchasing::PurchaseDocumentEditor::enterInGrid();
}

void TfrmPurchaseOrder::headerBeforePost()
{
    // Each refusal is checked in order (vendor, freight term, at least one line, then a vendor
    // that still exists), so the first failing one focuses its control.
    db::Query& h = header();
    if (h.isNull(VendorID)) ui::refuseAt(editVendorNo, QStringLiteral("Data 'Supplier' harus diisi!"));
    if (h.isNull(QStringLiteral("FrtPaymentMethod")))
        ui::refuseAt(cboFrtPaymentMethod, purchasing::freightTermMissing());
    if (!lines() || lines()->isEmpty()) ui::refuseAt(linesGrid(), QStringLiteral("Item supplier belum dimasukkan."));
    // A vendor deleted since it was chosen fails here with the number it was stored with.
    const purchasing::StoredVendor vendor = purchasing::storedVendor(h.database(), h.value(VendorID));
    if (!vendor.live) ui::refuseAt(editVendorNo, purchasing::vendorNotFound(vendor.number));
    // The vendor may have been changed after the lines were picked from the old one's items.
    purchasing::checkLinesAgainstVendor(h, *lines(), linesGrid(), linesModel(), VItemNoColumn, QStringLiteral("order"));
    // A false result means some line's amount or the sum is beyond what is accepted; it is refused
    // with the overflow message.
    if (!updateTotal()) ui::refuseAt(linesGrid(), db::MoneyOverflow().what());
}

bool TfrmPurchaseOrder::updateTotal()
{
    return purchasing::updateOrderAmount(header(), lines(), QStringLiteral("QtyOrdered"));
}

void TfrmPurchaseOrder::showState()
{
    db::Query& h = header();
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const QString number = h.asString(QStringLiteral("PurchaseOrderNo"));
    // The title reads as a new order until both a number and a vendor are present.
    setWindowTitle(isNewDocument() && (number.isEmpty() || h.isNull(VendorID))
                       ? QStringLiteral("Order Pembelian Baru")
                       : QStringLiteral("Order Pembelian ") + number);
    // This fills the address label the same way showVendorAddress does: line breaks become ", "
    // and the label is hidden without a vendor.
    const QVariant vendorId = h.value(VendorID);
    QString address;
    if (!vendorId.isNull()) {
        db::Query& vendors = core::dmLookUps().tblVendor();
        const int row = vendors.findRow(VendorID, {vendorId});
        if (row >= 0)
            address = vendors.record(row)
                          .asString(QStringLiteral("Address"))
                          .replace(QLatin1Char('\n'), QStringLiteral(", "));
    }
    txtAddress->setText(address);
    txtAddress->setVisible(!vendorId.isNull());
    // "Komplit" is where Enter leads on an order with receipts; otherwise it stays out of the way.
    if (linesGrid()->isColumnHidden(CompletedColumn) == hasReceipts()) {
        // The window grows by the column it shows, so the other columns keep their room.
        const int column = ui::ScreenScale::instance().column(linesModel()->column(CompletedColumn).width);
        linesGrid()->setColumnHidden(CompletedColumn, !hasReceipts());
        if (hasReceipts()) linesGrid()->setColumnWidth(CompletedColumn, column);
        // A maximized window is not resized. Otherwise the window widens or narrows by exactly
        // that column width.
        if (!isMaximized()) resize(width() + (hasReceipts() ? column : -column), height());
    }
}

// ---------------------------------------------------------------------------------------
// Lines grid: keys and the vendor-item picker
