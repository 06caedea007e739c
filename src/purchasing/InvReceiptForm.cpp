/*
 * The receipt of goods editor, built on PurchaseDocumentEditor from the settings made by
 * receiptSettings. buildHeader declares and binds the IReceipt fields and hangs the vendor and
 * order rules on their field events, and buildLines opens the IRecDet lines, whose stores and
 * deletes refresh the total. Choosing an order runs in two steps: orderChanging checks the order
 * on the field's validate event and may abort, then orderChanged copies the order's number,
 * vendor, warehouse and open lines. Before a save, headerBeforePost runs the checks. Around the
 * write, documentWriting and documentWritten hand the receipt's ID to orderSave_, so the order's
 * quantities follow the stored receipt.
 */
#include "purchasing/InvReceiptForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <iterator>

#include "core/FirstWarehouse.h"
#include "core/LookUpsData.h"
#include "ledger/PeriodTest.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"
#include "platform/ui/WindowParts.h"
#include "purchasing/PurchaseDocumentParts.h"
#include "purchasing/ReceiptOrderSearchForm.h"
#include "purchasing/ReceiptRules.h"
#include "purchasing/VendorItemSearchForm.h"

namespace {

using purchasing::storedVendor;
using purchasing::StoredVendor;
using purchasing::vendorNotFound;

// Field names shared by the header and the line datasets. OrderID is on both: on the header it
// names the receipt's order, and on a line it names the order that line receives.
const QString VendorID = QStringLiteral("VendorID");
const QString VItemID = QStringLiteral("VItemID");
const QString OrderID = QStringLiteral("OrderID");
const QString PurchaseOrderNo = QStringLiteral("PurchaseOrderNo");
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
// The general failure text handed to the editor settings, beside the duplicate-number text.
const QString Failure = QStringLiteral("Tidak bisa menambah atau mengubah penerimaan...");

// Runs before the base constructor, so it can only use static data: the instance name, the
// IReceipt table with its key ReceiptID, the list window's name, the two messages and the count 9.
ui::EditorSettings receiptSettings()
{
    ui::EditorSettings s = core::documentEditorSettings(
        QString::fromLatin1(TfrmInvReceipt::InstanceName), QStringLiteral("IReceipt"), QStringLiteral("ReceiptID"),
        QStringLiteral("frmInvReceipts"), QStringLiteral("No. Penerimaan harus unik"), Failure, 9);
    // The quantity is the first column buildLines adds, so it is the column a new line starts in.
    s.firstLineColumn = TfrmInvReceipt::QtyColumn;
    return s;
}

// The refusal text for a suspended vendor, built from its number; the vendor box gets it through
// the lambda in buildHeader.
QString vendorSuspended(const QString& number)
{
    return QStringLiteral("No. Supplier '") + number + QStringLiteral("'") + QStringLiteral(" sudah ditangguhkan.");
}

}  // namespace

// receiptSettings() is evaluated as the base constructor's argument; the editor is built first and
// widened afterwards, once its lines grid exists.
TfrmInvReceipt::TfrmInvReceipt(db::Database& db, QWidget* parent)
    : purchasing::PurchaseDocumentEditor(db, receiptSettings(), parent)
{
    buildEditor(QStringLiteral("Penerimaan Persediaan"));
    widenToLines();
}

// Creates the header widgets, declares and binds the fields, hooks the vendor and order rules,
// then lays out the grid and the tab order; bindings need both the widget and the declared field
// to exist.
void TfrmInvReceipt::buildHeader()
{
    QWidget* panel = headerPanel();
    editReceiptNo = addNumberEdit("editReceiptNo");
    editReceiptDate = addDateEdit("editReceiptDate");
    addPeriodEdits(editGLPeriod, editGLYear);
    editPO = addNumberEdit("editPO");
    btnPO = ui::named(new QToolButton(panel), "btnPO");
    btnPO->setText(QStringLiteral("..."));
    // Kept out of the tab chain: the tab order below goes from editPO straight to cboWarehouse,
    // and the button is reached by mouse.
    btnPO->setFocusPolicy(Qt::NoFocus);
    editVendorFeesByCost = ui::named(new QLineEdit(panel), "editVendorFeesByCost");
    editVendorFeesByCost->setAlignment(Qt::AlignRight);
    editVendorFeesByCost->setMaximumWidth(140);
    lblPosted = addPostedMark();

    db::Query& h = header();
    h.declareField(QStringLiteral("ReceiptNo")).setDisplayLabel(QStringLiteral("No. Penerimaan")).setRequired(true);
    h.declareField(QStringLiteral("ReceiptDate"))
        .setDisplayLabel(QStringLiteral("Tanggal"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(QStringLiteral("WarehouseID")).setDisplayLabel(QStringLiteral("Gudang")).setRequired(true);
    h.declareField(QStringLiteral("Posted")).setRequired(true);

    bindEdit(editReceiptNo, QStringLiteral("ReceiptNo"));
    setDuplicateFocus(editReceiptNo);
    // The shared vendor and shipping part. The lambda gives the text shown when the chosen vendor
    // is suspended.
    vendorBox_ = buildVendorAndShipping(panel,
                                        {editVendorNo, cboVendor, btnVendor, txtAddress, cboWarehouse, cboCarrier,
                                         cboFrtPaymentMethod, memoComments, editOrderAmount},
                                        [](const StoredVendor& v) { return vendorSuspended(v.number); });
    bindDate(editReceiptDate, QStringLiteral("ReceiptDate"), QStringLiteral("Tgl Pengerimaan"));
    bindPeriod(editGLPeriod, editGLYear);
    h.declareField(QStringLiteral("VendorFeesByCost")).setDisplayFormat(AmountFormat);
    bindEdit(editVendorFeesByCost, QStringLiteral("VendorFeesByCost"));
    // The order is picked, never typed as free text: the box shows the linked order's number
    // (or, on a receipt saved before orders were linked, the text it carries).
    orderBox_ = new ui::MasterNumberBox(*this, editPO, OrderID);
    // The ID passed in is ignored: the box always shows the header's PurchaseOrderNo text, which
    // orderChanged keeps in step with OrderID.
    orderBox_->numberOf = [this](const QVariant&) { return header().asString(PurchaseOrderNo); };
    // The picker is limited by the header's current VendorID and opened at the current order and
    // any key typed into the edit.
    orderBox_->pick = [this](QWidget* edit, qint64 current, QChar key) {
        return purchasing::pickOpenPurchaseOrder(edit, header().asInt(VendorID), current, key);
    };
    connect(btnPO, &QToolButton::clicked, this, [this] { orderBox_->openPicker(); });
    // orderChanging runs on validate with the proposed ID and can throw to keep the old order;
    // orderChanged then reads the stored OrderID.
    h.declareField(OrderID).onValidate += [this](db::Field&, const QVariant& v) { orderChanging(v); };
    h.declareField(OrderID).onChange += [this](db::Field&) { orderChanged(); };
    // An order belongs to its vendor: the vendor stays while the receipt names the order.
    h.declareField(VendorID).onValidate += [this](db::Field&, const QVariant& v) {
        const db::Query& hd = header();
        if (hd.isNull(OrderID) || hd.isNull(VendorID) || v == hd.value(VendorID)) return;
        throw ui::InputError(
            QStringLiteral("Supplier tidak bisa diubah... \rPenerimaan ini untuk order '") +
            hd.asString(PurchaseOrderNo) + QStringLiteral("'. Kosongkan No. Order lebih dulu."));
    };
    // Enter in the vendor box jumps to the date's inner line edit rather than the next widget.
    vendorBox_->enterMovesTo = editReceiptDate->lineEdit();
    h.onNewRecord += [this](db::Dataset& ds) { newReceipt(ds); };

    // Column 0 and column 2 hold captions, columns 1 and 3 hold the edits, and column 4 holds the
    // posted mark; columns 1 and 4 take the spare width. line() ends each row with a stretch, so
    // its widgets keep their natural width.
    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return ui::captionLabel(panel, text); };
    const auto line = [](std::initializer_list<QWidget*> widgets, bool stretch = true) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : widgets) l->addWidget(w);
        if (stretch) l->addStretch(1);
        return l;
    };
    grid->addWidget(caption("No. Penerimaan:"), 0, 0);
    grid->addWidget(editReceiptNo, 0, 1);
    grid->addWidget(caption("Tanggal:"), 0, 2);
    grid->addLayout(line({editReceiptDate}), 0, 3);
    grid->addWidget(lblPosted, 0, 4, Qt::AlignRight);
    grid->addWidget(caption("Supplier:"), 1, 0);
    grid->addLayout(line({editVendorNo, cboVendor, btnVendor}), 1, 1);
    grid->addWidget(caption("Periode:"), 1, 2);
    grid->addLayout(line({editGLPeriod, editGLYear}), 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    grid->addWidget(caption("No. Order:"), 2, 2);
    grid->addLayout(line({editPO, btnPO}), 2, 3);
    grid->addWidget(caption("Gudang:"), 3, 0);
    grid->addLayout(line({cboWarehouse}), 3, 1);
    grid->addWidget(caption("Kurir:"), 3, 2);
    grid->addLayout(line({cboCarrier}), 3, 3);
    grid->addWidget(caption("Ongkos Kirim:"), 4, 0);
    grid->addLayout(line({cboFrtPaymentMethod}), 4, 1);
    grid->addWidget(caption("Total:"), 4, 2);
    grid->addWidget(editOrderAmount, 4, 3);
    grid->addWidget(caption("Biaya Supplier:"), 5, 2);
    grid->addWidget(editVendorFeesByCost, 5, 3);
    grid->addWidget(caption("Keterangan:"), 6, 0, Qt::AlignTop);
    grid->addWidget(memoComments, 6, 1, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // Each neighbouring pair is linked, so these 13 widgets give 12 setTabOrder calls. Tab from
    // the comments enters the lines grid.
    QWidget* order[] = {editReceiptNo, editVendorNo,        cboVendor,    editReceiptDate->lineEdit(),
                        editGLPeriod,  editGLYear,          editPO,       cboWarehouse,
                        cboCarrier,    cboFrtPaymentMethod, editVendorFeesByCost, memoComments, linesGrid()};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(editGLYear);
}

// The lines are those of IRecDet for this receipt's ReceiptID, in Seq order; ReceiptID links them
// to the header, and Seq numbers them.
void TfrmInvReceipt::buildLines()
{
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM IRecDet"),
                             QStringLiteral("WHERE ReceiptID =:ReceiptID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("ReceiptID"), QStringLiteral("Seq"));
    addVendorItemFields(l, cboVendor);
    // A Currency field calculated per record from QtyReceived and UnitCost, not read from the
    // table.
    l.addCalculatedField(QStringLiteral("ExtAmount"), db::ColType::Currency, [](const db::Record& r) {
         return purchasing::receiptLineAmount(r.value(QStringLiteral("QtyReceived")),
                                              r.value(QStringLiteral("UnitCost")));
     }).setDisplayFormat(AmountFormat);
    // The total follows every line stored or deleted.
    l.afterPost += [this](db::Dataset&) { updateTotal(); };
    // A line given another vendor item no longer receives its order line.
    l.declareField(VItemID).onChange += [](db::Field& f) {
        // A line of order 40 given another item becomes a plain received line. The null check
        // skips writing when the line has no order already.
        if (!f.dataset().isNull(OrderID)) f.dataset().setValue(OrderID, QVariant());
    };
    // Deleting a line lowers the total as storing one raises it.
    l.afterDelete += [this](db::Dataset&) { updateTotal(); };

    // The column constants used in this file (QtyColumn, VItemNoColumn, DescriptionColumn,
    // SubtotalColumn) index this order: quantity, item number, description, price, subtotal.
    linesModel()->addColumn(QStringLiteral("QtyReceived"), QStringLiteral("Qty"), 70);
    linesModel()->addColumn(QStringLiteral("VItemNo"), QStringLiteral("No. Item"), 100);
    linesModel()->addColumn(QStringLiteral("VItemDescription"), QStringLiteral("Deskripsi"), 250);
    linesModel()->addColumn(QStringLiteral("UnitCost"), QStringLiteral("Harga"), 100);
    linesModel()->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 110);
    // One delegate serves both item columns; with the cells read-only, the item is changed only
    // through the pick button, never typed.
    auto* pickButton = new ui::PickButtonDelegate(linesGrid());
    for (int c : {int(VItemNoColumn), int(DescriptionColumn)}) {
        linesModel()->column(c).readOnly = true;
        linesGrid()->setItemDelegateForColumn(c, pickButton);
    }
    linesModel()->column(SubtotalColumn).readOnly = true;
    // Attached only after every column and flag is set.
    linesModel()->attachView(linesGrid());
    ui::stretchWidestColumn(linesGrid());
    // A reload resets the model, and the widest column changes with the new content, so the
    // stretch is redone.
    connect(linesModel(), &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });
}

// ---------------------------------------------------------------------------------------
// New receipt and the rules of header and lines

void TfrmInvReceipt::newReceipt(db::Dataset& ds)
{
    // Taken at once, outside the receipt's own save: an abandoned receipt uses them up.
    const purchasing::ReceiptNumbers taken = purchasing::takeReceiptNumbers(ds.database());
    // The counter's ID is stored as a 64-bit value, like every other record key here.
    ds.setValue(QStringLiteral("ReceiptID"), qint64(taken.receiptId));
    ds.setValue(QStringLiteral("ReceiptNo"), taken.receiptNo);
    newDocumentDefaults(ds, QStringLiteral("ReceiptDate"));
    // Set after the date defaults, so a new receipt always starts in the first warehouse.
    ds.setValue(QStringLiteral("WarehouseID"), core::firstWarehouseId());
}

// The text the editor gives when a posted receipt is to be changed; it tells the user to enter an
// opposite receipt instead.
QString TfrmInvReceipt::postedMessage() const
{
    return QStringLiteral(
        "Tanda terima yang telah diposting tidak dapat diubah...\r\rUntuk membatalkan tanda terima setelah "
        "memposting, Anda harus \"membalikkannya\" (masukkan lagi dengan jumlah yang berlawanan).");
}

// The checks run in this order, and each failure points at its widget: period, freight term, any
// lines, vendor given, vendor stored, lines belonging to the vendor, and a total within range.
void TfrmInvReceipt::headerBeforePost()
{
    db::Query& h = header();
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    if (h.isNull(QStringLiteral("FrtPaymentMethod"))) {
        // Shown first, so the refusal can point at the combo even while it is hidden.
        cboFrtPaymentMethod->show();
        ui::refuseAt(cboFrtPaymentMethod, purchasing::freightTermMissing());
    }
    // lines() can be null, which counts the same as no lines.
    if (!lines() || lines()->isEmpty()) ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada item yang dimasukkan"));
    // The posting converts at the vendor's rate and writes prices back into its items: a
    // receipt with lines needs its vendor, and the lines need to be that vendor's items.
    if (h.isNull(VendorID)) ui::refuseAt(editVendorNo, QStringLiteral("Data 'Supplier' harus diisi!"));
    // Read from the database: a vendor set on the header may since have been deleted.
    const StoredVendor vendor = storedVendor(h.database(), h.value(VendorID));
    if (!vendor.live) ui::refuseAt(editVendorNo, vendorNotFound(vendor.number));
    purchasing::checkLinesAgainstVendor(h, *lines(), linesGrid(), linesModel(), VItemNoColumn,
                                        QStringLiteral("penerimaan"));
    // Recomputing here also catches a sum that grew beyond the accepted amounts after the last
    // line was stored.
    if (!updateTotal()) ui::refuseAt(linesGrid(), db::MoneyOverflow().what());
}

// Clearing the order, or choosing the same one again, needs no check. Otherwise openPurchaseOrder
// refuses an order that is not this vendor's or not on order; its result is not kept. Then the
// user is asked whether the current lines may be replaced, and a no aborts.
void TfrmInvReceipt::orderChanging(const QVariant& orderId)
{
    db::Query& h = header();
    if (orderId.isNull() || orderId == h.value(OrderID)) return;
    purchasing::openPurchaseOrder(h.database(), orderId.toLongLong(), h.asInt(VendorID));
    if (!core::mayReplaceLines(lines(), QStringLiteral("penerimaan"), this)) throw db::Abort();
}

// A cleared order blanks its number and leaves the lines as plain received goods. A new order is
// read again for its number, vendor and warehouse, and its open lines replace the receipt's lines.
void TfrmInvReceipt::orderChanged()
{
    db::Query& h = header();
    db::Query* l = lines();
    if (h.isNull(OrderID)) {
        h.setValue(PurchaseOrderNo, QVariant());
        // The lines stay as received goods without their order lines.
        if (l) core::unlinkLines(*l);
        orderBox_->showNumber();
        return;
    }
    const purchasing::OpenPurchaseOrder order =
        purchasing::openPurchaseOrder(h.database(), h.asInt(OrderID), h.asInt(VendorID));
    h.setValue(PurchaseOrderNo, order.number);
    // Only an empty vendor is filled in; a set one already passed orderChanging's vendor check.
    if (h.isNull(VendorID)) h.setValue(VendorID, order.vendorId);
    // An order without a warehouse keeps the receipt's current one.
    if (!order.warehouseId.isNull()) h.setValue(QStringLiteral("WarehouseID"), order.warehouseId);
    orderBox_->showNumber();
    if (!l) return;
    // Each order line becomes a stored receipt line keeping its Seq, item, cost and OrderID, with
    // the open quantity to receive. For example, 10 ordered and 4 already received gives 6.
    // replaceLines returns the next line number, and it is kept for lines added by hand.
    NextDetailLineNo = core::replaceLines(*l, [&] {
        for (const purchasing::OpenOrderLine& o : order.lines) {
            l->append();
            l->setValue(QStringLiteral("Seq"), o.seq);
            l->setValue(VItemID, o.vendorItemId);
            l->setValue(QStringLiteral("UnitCost"), o.unitCost);
            l->setValue(QStringLiteral("QtyReceived"), o.open);
            l->setValue(OrderID, order.orderId);
            l->post();
        }
    });
    // Once more after the whole set, the same way a single line store or delete does.
    updateTotal();
}

// Passes the posted state along with the ID, because a posted receipt's hold on its order is
// treated by the link object.
void TfrmInvReceipt::documentWriting()
{
    // What the stored receipt held of its order goes back before the receipt takes it again.
    orderSave_.writing(header().database(), header().asInt(QStringLiteral("ReceiptID")), isPosted());
}

// The second half of the order link, once the receipt and its lines are written.
void TfrmInvReceipt::documentWritten()
{
    orderSave_.written(header().database(), header().asInt(QStringLiteral("ReceiptID")));
}

// Sums the lines by their QtyReceived; the result says whether the total stayed within the amounts
// accepted.
bool TfrmInvReceipt::updateTotal()
{
    return purchasing::updateOrderAmount(header(), lines(), QStringLiteral("QtyReceived"));
}

// Returns early when the header is closed, or has no row and is not being edited, so an empty
// dataset changes no title. An unsaved receipt without a number reads as a new receipt.
void TfrmInvReceipt::showState()
{
    db::Query& h = header();
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const QString number = h.asString(QStringLiteral("ReceiptNo"));
    setWindowTitle(isNewDocument() && number.isEmpty() ? QStringLiteral("Penerimaan Pembelian Baru")
                                                       : QStringLiteral("Penerimaan ") + number);
    lblPosted->setVisible(isPosted());
    purchasing::showVendorAddress(txtAddress, h.value(VendorID));
}

// ---------------------------------------------------------------------------------------
// Lines grid: keys and the vendor-item picker

bool TfrmInvReceipt::mayPick()
{
    // A posted receipt says why it refuses before any picker opens.
    if (!isPosted()) return true;
    // edit() on a posted receipt brings up the refusal, and false keeps the picker from opening.
    header().edit();
    return false;
}
