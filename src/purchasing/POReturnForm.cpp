/*
 * Edits a purchase return raised against one posted receipt. Its lines return quantities of that
 * receipt's items at the receipt's unit cost. When the receipt changes, receiptChanged copies the
 * receipt's number, order, vendor and warehouse into the return header, drops the existing lines
 * in memory, and reopens qryReceiptLines_. That query feeds the pick-list each line's item is
 * chosen from. Line amounts come from receiptLineAmount, and updateTotal rewrites ReturnAmount
 * after every line post or delete. headerBeforePost checks the GL period, that there is at least
 * one line, and the total before the header saves. showState redraws the title, the posted mark
 * and the read-only vendor and warehouse boxes from the header's stored ids.
 */
#include "purchasing/POReturnForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include <iterator>

#include "ledger/PeriodTest.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"
#include "platform/ui/WindowParts.h"
#include "purchasing/PurchaseDocumentParts.h"
#include "purchasing/ReceiptOrderSearchForm.h"
#include "purchasing/ReceiptRules.h"
#include "purchasing/ReturnPosting.h"

namespace {

const QString ReceiptID = QStringLiteral("ReceiptID");
const QString VendorID = QStringLiteral("VendorID");
const QString WarehouseID = QStringLiteral("WarehouseID");
const QString VItemID = QStringLiteral("VItemID");
const QString UnitCost = QStringLiteral("UnitCost");
// Negative amounts show in parentheses, with at least two decimals and up to three.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

ui::EditorSettings returnSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmPOReturn::InstanceName), QStringLiteral("POReturn"),
                                QStringLiteral("ReturnID"), QStringLiteral("frmPOReturns"));
    // The lines grid shows nine rows, and a new line starts at the quantity column.
    s.rowsShown = 9;
    s.firstLineColumn = TfrmPOReturn::QtyColumn;
    return s;
}

// A box showing what the return takes from its receipt: grey, out of the Tab order.
QLineEdit* shownBox(QWidget* panel, const char* name, int width)
{
    auto* box = ui::named(new QLineEdit(panel), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    // The window background makes the box look inactive. It is still read-only text that can be
    // clicked and selected.
    box->setStyleSheet(QStringLiteral("background-color: palette(window);"));
    box->setMinimumWidth(width);
    return box;
}

// The "No. Item" drop-down: it lives while its list is open.
class ReceiptLineBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // deleteLater defers the deletion to the event loop, so the activated handler that runs when
    // an item is chosen can still read the box's item data. Each pick then builds a new box.
    void hidePopup() override
    {
        QComboBox::hidePopup();
        deleteLater();
    }
};

}  // namespace

// qryReceiptLines_ holds the chosen receipt's lines in Seq order and is opened with the ReceiptID
// parameter in openReceiptLines. vendorItems_ is the lookup source for every vendor item; its LEFT
// JOIN keeps items that have no Item row.
TfrmPOReturn::TfrmPOReturn(db::Database& db, QWidget* parent)
    : purchasing::PurchaseDocumentEditor(db, returnSettings(), parent),
      qryReceiptLines_(
          db, {QStringLiteral("SELECT R.ReceiptID, R.Seq, R.QtyReceived, R.UnitCost, R.VItemID, "
                              "VI.VItemNo, I.ItemDescription"),
               QStringLiteral("FROM IRecDet R "), QStringLiteral("JOIN VendItem VI ON VI.VItemID = R.VItemID"),
               QStringLiteral("JOIN Item I ON I.ItemID = VI.ItemID"), QStringLiteral("WHERE R.ReceiptID =:ReceiptID"),
               QStringLiteral("ORDER BY R.Seq")}),
      vendorItems_(db, {QStringLiteral("SELECT VI.VItemID, VI.VItemNo, I.ItemDescription"),
                        QStringLiteral("FROM VendItem VI"), QStringLiteral("LEFT JOIN Item I ON I.ItemID = VI.ItemID")})
{
    buildEditor(QStringLiteral("Retur Pembelian"));
    widenToLines();
}

void TfrmPOReturn::buildHeader()
{
    QWidget* panel = headerPanel();
    editReceiptNo = ui::named(new QLineEdit(panel), "editReceiptNo");
    editReceiptNo->setMaximumWidth(110);
    btnPurchaseOrderNo = ui::named(new QToolButton(panel), "btnPurchaseOrderNo");
    btnPurchaseOrderNo->setText(QStringLiteral("..."));
    btnPurchaseOrderNo->setFocusPolicy(Qt::NoFocus);
    editReturnNo = addNumberEdit("editReturnNo");
    editVendorNo = shownBox(panel, "editVendorNo", 90);
    editVendorNo->setMaximumWidth(110);
    editVendorName = shownBox(panel, "editVendorName", 220);
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    // The address label starts hidden; showVendorAddress fills it in showState.
    txtAddress->hide();
    editWarehouse = shownBox(panel, "editWarehouse", 180);
    editReturnDate = addDateEdit("editReturnDate");
    addPeriodEdits(editGLPeriod, editGLYear);
    editReturnAmount = shownBox(panel, "editReturnAmount", 110);
    editReturnAmount->setAlignment(Qt::AlignRight);
    editReturnAmount->setMaximumWidth(140);
    memoComments = ui::named(new QPlainTextEdit(panel), "memoComments");
    memoComments->setTabChangesFocus(true);
    // The memo is three text lines tall plus 10 pixels.
    memoComments->setMaximumHeight(memoComments->fontMetrics().lineSpacing() * 3 + 10);
    lblPosted = addPostedMark();

    db::Query& h = header();
    h.declareField(QStringLiteral("ReturnDate"))
        .setDisplayLabel(QStringLiteral("Tanggal"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    h.declareField(WarehouseID).setDisplayLabel(QStringLiteral("Gudang")).setRequired(true);
    h.declareField(QStringLiteral("Posted")).setRequired(true);
    h.declareField(QStringLiteral("ReturnAmount")).setDisplayFormat(AmountFormat);
    // A change to ReceiptID, whether picked or typed, reloads the receipt-derived fields and
    // clears the lines through receiptChanged.
    h.declareField(ReceiptID).onChange += [this](db::Field& f) { receiptChanged(f.dataset()); };
    h.onNewRecord += [this](db::Dataset& ds) { newReturn(ds); };

    // The receipt by number through the pick dialog of posted receipts.
    receiptBox_ = new ui::MasterNumberBox(*this, editReceiptNo, ReceiptID);
    // The box shows the ReceiptNo that receiptChanged copied into the header, not a number looked
    // up from the id.
    receiptBox_->numberOf = [this](const QVariant&) { return header().asString(QStringLiteral("ReceiptNo")); };
    receiptBox_->pick = [](QWidget* edit, qint64 current, QChar key) -> std::optional<qint64> {
        const auto chosen = purchasing::pickPostedReceipt(edit, current, key);
        // A cancelled pick returns nullopt, which leaves the current receipt as it is.
        if (!chosen) return std::nullopt;
        return chosen->receiptId;
    };
    // Without a receipt the return has no warehouse: the receipt box is where to put it right.
    setFieldControl(WarehouseID, editReceiptNo);
    connect(btnPurchaseOrderNo, &QToolButton::clicked, this, &TfrmPOReturn::btnPurchaseOrderNoClick);
    bindEdit(editReturnNo, QStringLiteral("ReturnNo"));
    bindDate(editReturnDate, QStringLiteral("ReturnDate"), QStringLiteral("Tgl Pengerimaan"));
    bindPeriod(editGLPeriod, editGLYear);
    bindEdit(editReturnAmount, QStringLiteral("ReturnAmount"));
    new ui::MemoBinder(memoComments, h, QStringLiteral("Comments"));
    setFieldControl(QStringLiteral("Comments"), memoComments);

    // Captions go in columns 0 and 2 and controls in 1 and 3. The posted mark sits in column 4,
    // the memo spans columns 1 to 4, and columns 1 and 4 take the extra width.
    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return ui::captionLabel(panel, text); };
    grid->addWidget(caption("No. Penerimaan:"), 0, 0);
    grid->addLayout(ui::controlRow({editReceiptNo, btnPurchaseOrderNo}), 0, 1);
    grid->addWidget(caption("No. Retur:"), 0, 2);
    grid->addWidget(editReturnNo, 0, 3);
    grid->addWidget(lblPosted, 0, 4, Qt::AlignRight);
    grid->addWidget(caption("Supplier:"), 1, 0);
    grid->addLayout(ui::controlRow({editVendorNo, editVendorName}), 1, 1);
    grid->addWidget(caption("Tanggal:"), 1, 2);
    grid->addLayout(ui::controlRow({editReturnDate}), 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    grid->addWidget(caption("Periode:"), 2, 2);
    grid->addLayout(ui::controlRow({editGLPeriod, editGLYear}), 2, 3);
    grid->addWidget(caption("Gudang:"), 3, 0);
    grid->addLayout(ui::controlRow({editWarehouse}), 3, 1);
    grid->addWidget(caption("Total:"), 3, 2);
    grid->addWidget(editReturnAmount, 3, 3);
    grid->addWidget(caption("Keterangan:"), 4, 0, Qt::AlignTop);
    grid->addWidget(memoComments, 4, 1, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);

    // Only editable controls are in the chain; the grey boxes are left out. The chain ends at the
    // lines grid.
    QWidget* order[] = {editReceiptNo, editReturnNo, editReturnDate->lineEdit(), editGLPeriod, editGLYear,
                        memoComments,  linesGrid()};
    // Links each control to the next; the bound i + 1 < size stops before the last entry, which
    // has no successor.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(editGLYear);
}

void TfrmPOReturn::buildLines()
{
    // Lines come from PORetDet for the header's ReturnID, in Seq order, with ReturnID as the
    // master link and Seq as the line sequence field.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM PORetDet"),
                             QStringLiteral("WHERE ReturnID =:ReturnID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("ReturnID"), QStringLiteral("Seq"));
    // Costs display to cents with thousands separators and are edited with up to four decimals.
    l.declareField(UnitCost).setDisplayFormat(AmountFormat).setEditFormat(QStringLiteral("0.00##"));
    // vendorItems_ must be open before the lookup fields below read from it.
    vendorItems_.open();
    // Both lookups match the line's VItemID against vendorItems_. They give the item number (20
    // characters) and the description (40 characters), which are shown but not stored.
    l.addLookupField(QStringLiteral("VItemNo"), db::ColType::String, VItemID, vendorItems_, VItemID,
                     QStringLiteral("VItemNo"), 20);
    l.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, VItemID, vendorItems_, VItemID,
                     QStringLiteral("ItemDescription"), 40);
    // The posting takes the same cents-rounded amounts, so the total is what it posts.
    l.addCalculatedField(QStringLiteral("ExtAmount"), db::ColType::Currency, [](const db::Record& r) {
         return purchasing::receiptLineAmount(r.value(QStringLiteral("QtyReturn")), r.value(UnitCost));
     }).setDisplayFormat(AmountFormat);
    // Each new line carries the header's ReceiptID, tying the line to the same receipt the header
    // names.
    l.onNewRecord += [this](db::Dataset& ds) { ds.setValue(ReceiptID, header().value(ReceiptID)); };
    // ReturnAmount follows every saved or deleted line, not just the header save.
    l.afterPost += [this](db::Dataset&) { updateTotal(); };
    l.afterDelete += [this](db::Dataset&) { updateTotal(); };

    // The model's columns follow these calls in order: quantity, item number, description, cost,
    // subtotal.
    linesModel()->addColumn(QStringLiteral("QtyReturn"), QStringLiteral("Qty"), 70);
    linesModel()->addColumn(QStringLiteral("VItemNo"), QStringLiteral("No. Item"), 100);
    linesModel()->addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 250);
    linesModel()->addColumn(UnitCost, QStringLiteral("Harga"), 100);
    linesModel()->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 110);
    // Typing, "..." and a double click in the item's columns choose among the receipt's lines.
    setPickColumns({VItemNoColumn, DescriptionColumn}, VItemID,
                   [this](int column, QChar typed) { pickVendorItem(column, typed); });
    // Both item columns are read-only in the model and show a pick button, so their values change
    // only through pickVendorItem.
    auto* dropDown = new ui::PickButtonDelegate(linesGrid());
    for (int c : {int(VItemNoColumn), int(DescriptionColumn)}) {
        linesModel()->column(c).readOnly = true;
        linesGrid()->setItemDelegateForColumn(c, dropDown);
    }
    // The subtotal is the calculated ExtAmount, so it cannot be edited.
    linesModel()->column(SubtotalColumn).readOnly = true;
    linesModel()->attachView(linesGrid());
    ui::stretchWidestColumn(linesGrid());
    // The widest column is stretched again after each reset, since a reload can change column
    // contents.
    connect(linesModel(), &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });
}

// ---------------------------------------------------------------------------------------
// New return, the receipt, and the rules of header and lines

void TfrmPOReturn::newReturn(db::Dataset& ds)
{
    // Taken at once, outside the return's own save: an abandoned return uses them up.
    const purchasing::ReturnNumbers taken = purchasing::takeReturnNumbers(ds.database());
    ds.setValue(QStringLiteral("ReturnID"), qint64(taken.returnId));
    ds.setValue(QStringLiteral("ReturnNo"), taken.returnNo);
    // The return date's default is set along with the shared new-document defaults.
    newDocumentDefaults(ds, QStringLiteral("ReturnDate"));
}

void TfrmPOReturn::btnPurchaseOrderNoClick()
{
    // mayPick runs first, so a posted return refuses before the picker opens.
    if (!mayPick()) return;
    receiptBox_->openPicker();
}

void TfrmPOReturn::receiptChanged(db::Dataset& h)
{
    // The return takes the receipt's vendor, warehouse and order; the order link as the
    // receipt's order still stands.
    auto st = h.database().prepare(
        "SELECT I.ReceiptNo, O.OrderID, I.PurchaseOrderNo, I.VendorID, I.WarehouseID\n"
        "FROM IReceipt I\n"
        "LEFT JOIN POrder O ON O.OrderID = I.OrderID\n"
        "WHERE I.ReceiptID = :ReceiptID");
    // The bind happens before the null check, but step() runs only when ReceiptID is set.
    st.bind(":ReceiptID", h.value(ReceiptID));
    // With no receipt, or no row for it, all five fields below are cleared.
    const bool found = !h.isNull(ReceiptID) && st.step();
    const QString fields[] = {QStringLiteral("ReceiptNo"), QStringLiteral("OrderID"), QStringLiteral("PurchaseOrderNo"),
                              VendorID, WarehouseID};
    // fields[i] names the SELECT's column i. For example, i = 1 copies O.OrderID, which is null
    // when the receipt's order no longer exists, even though PurchaseOrderNo (i = 2) still holds
    // the receipt's stored number.
    for (int i = 0; i < int(std::size(fields)); ++i) h.setValue(fields[i], found ? st.getValue(i) : QVariant());
    // The lines named the old receipt's items: they go, in memory, so "&Batal" keeps them.
    if (db::Query* l = lines()) {
        // A pending line edit is cancelled first so that remove() acts on saved rows. Removing the
        // first row until none are left empties the lines whatever their order.
        if (l->isEditing()) l->cancel();
        while (l->recordCount() > 0) {
            l->first();
            l->remove();
        }
    }
    // With every line gone, the old total no longer applies.
    h.clearValue(QStringLiteral("ReturnAmount"));
    openReceiptLines();
}

void TfrmPOReturn::openReceiptLines()
{
    qryReceiptLines_.close();
    // With the header inactive, the parameter is null; ReceiptID = NULL matches no row in SQL, so
    // the pick-list comes up empty.
    qryReceiptLines_.setParam(ReceiptID, header().isActive() ? header().value(ReceiptID) : QVariant());
    qryReceiptLines_.open();
}

void TfrmPOReturn::pickVendorItem(int column, QChar)
{
    try {
        if (!mayPick()) return;
        if (header().isNull(ReceiptID))
            ui::refuseAt(editReceiptNo, QStringLiteral("Pilih No. Penerimaan terlebih dahulu."));
        db::Query& l = *lines();
        auto* box = new ReceiptLineBox(linesGrid()->viewport());
        box->setObjectName(QStringLiteral("cboReceiptLine"));
        // The current item is read only when a line is being edited or one is current; otherwise
        // nothing is preselected.
        const QVariant current = l.isEditing() || l.currentRow() >= 0 ? l.value(VItemID) : QVariant();
        for (int row = 0; row < qryReceiptLines_.recordCount(); ++row) {
            const db::Record r = qryReceiptLines_.record(row);
            // Each entry shows the vendor item number and description separated by two spaces. Its
            // data is the row index in qryReceiptLines_, which chooseReceiptLine reads back.
            box->addItem(r.asString(QStringLiteral("VItemNo")) + QStringLiteral("  ") +
                             r.asString(QStringLiteral("ItemDescription")),
                         row);
            if (!current.isNull() && db::sameValue(r.value(VItemID), current)) box->setCurrentIndex(row);
        }
        // The handler runs later, outside this function's try, so it catches and reports its own
        // errors.
        connect(box, &QComboBox::activated, this, [this, box](int index) {
            try {
                chooseReceiptLine(box->itemData(index).toInt());
            } catch (const std::exception& e) {
                ui::reportError(e, this);
            }
        });
        // With no current line, currentRow is below 0, and the box is placed over row 0.
        const int row = std::max(l.currentRow(), 0);
        QRect cell = linesGrid()->visualRect(linesModel()->index(row, column));
        // If the cell has no visible rectangle, the box goes at the viewport's top left, 200
        // pixels wide and one default row high.
        if (!cell.isValid()) cell = QRect(0, 0, 200, linesGrid()->verticalHeader()->defaultSectionSize());
        box->setGeometry(cell.x(), cell.y(), std::max(cell.width(), 200), cell.height());
        box->show();
        box->setFocus();
        box->showPopup();
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

void TfrmPOReturn::chooseReceiptLine(int row)
{
    // An index outside the receipt's lines does nothing.
    if (row < 0 || row >= qryReceiptLines_.recordCount()) return;
    const db::Record chosen = qryReceiptLines_.record(row);
    db::Query& l = *lines();
    // With no line at all, a new one is appended. A current saved line is put into edit mode. A
    // line already being edited is changed in place.
    const bool onLine = l.isEditing() || l.currentRow() >= 0;
    if (!onLine)
        l.append();
    else if (!l.isEditing())
        l.edit();
    l.setValue(VItemID, chosen.value(VItemID));
    // Only the item and the receipt's unit cost are set; the quantity is left for the user.
    l.setValue(UnitCost, chosen.value(UnitCost));
    // The whole row is signalled as changed so that the looked-up number and description and the
    // subtotal repaint along with the item.
    emit linesModel()->dataChanged(linesModel()->index(l.currentRow(), 0),
                                   linesModel()->index(l.currentRow(), linesModel()->columnCount() - 1));
}

bool TfrmPOReturn::mayPick()
{
    // A posted return says why it refuses before any choice opens.
    if (!isPosted()) return true;
    // The header's edit() call is what leads to the refusal; this function returns false for any
    // posted return whatever that call does.
    header().edit();
    return false;
}

QString TfrmPOReturn::postedMessage() const
{
    return QStringLiteral(
        "Retur beli yang telah diposting tidak dapat diubah...\r\rUntuk membatalkan nya setelah memposting, Anda "
        "harus \"membalikkannya\" (masukkan lagi dengan jumlah yang berlawanan).");
}

void TfrmPOReturn::headerBeforePost()
{
    db::Query& h = header();
    // The period check runs before the line checks, against the company's GL year and period.
    // editGLPeriod is the control it points at.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    if (!lines() || lines()->isEmpty()) ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada item yang dimasukkan"));
    // updateTotal returns false when the sum overflows; the refusal then uses MoneyOverflow's
    // message.
    if (!updateTotal()) ui::refuseAt(linesGrid(), db::MoneyOverflow().what());
}

bool TfrmPOReturn::updateTotal()
{
    // Sums the lines' QtyReturn-based amounts into the header's ReturnAmount. The boolean result
    // reports whether the sum fit.
    return purchasing::updateOrderAmount(header(), lines(), QStringLiteral("QtyReturn"),
                                         QStringLiteral("ReturnAmount"));
}

void TfrmPOReturn::showState()
{
    db::Query& h = header();
    // With no active header, or no current row and no edit in progress, there is nothing to show.
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    // The receipt lines are reopened only when they belong to another receipt or are closed.
    // Moving between returns therefore keeps the pick-list in step without requerying on every
    // redraw.
    if (!db::sameValue(qryReceiptLines_.param(ReceiptID), h.value(ReceiptID)) || !qryReceiptLines_.isActive())
        openReceiptLines();
    const QString receiptNo = h.asString(QStringLiteral("ReceiptNo"));
    // A new return is titled "Retur Pembelian Baru" while it lacks a receipt number or an OrderID.
    // A new return on receipt "R-5" whose order is gone keeps that title; a saved one shows "Retur
    // R-5".
    setWindowTitle(isNewDocument() && (receiptNo.isEmpty() || h.isNull(QStringLiteral("OrderID")))
                       ? QStringLiteral("Retur Pembelian Baru")
                       : QStringLiteral("Retur ") + receiptNo);
    lblPosted->setVisible(isPosted());
    // The vendor number and name come from the stored VendorID, not from the receipt.
    const purchasing::StoredVendor vendor = purchasing::storedVendor(h.database(), h.value(VendorID));
    editVendorNo->setText(vendor.number);
    editVendorName->setText(vendor.name);
    purchasing::showVendorAddress(txtAddress, h.value(VendorID));
    QString warehouse;
    // A null or unknown warehouse id leaves the warehouse box empty.
    if (!h.isNull(WarehouseID)) {
        auto st = h.database().prepare("SELECT WarehouseName FROM Warehse WHERE WarehouseID = :id");
        st.bind(":id", h.value(WarehouseID));
        if (st.step()) warehouse = st.getText(0);
    }
    editWarehouse->setText(warehouse);
}
