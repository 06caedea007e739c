/*
 * The shipment editor window: it builds a header panel bound to the Shipment row and a grid over
 * its ShipDet lines, and keeps the header's amount and tax text following the lines as they are
 * stored. Each posted line runs figuresChanged, which writes the figures into the header only
 * while it is being edited and unposted; headerBeforePost recomputes them once more before the
 * header is saved. Picking a sales order first passes orderChanging (which may refuse) and then
 * orderChanged, which replaces the lines with the order's open lines while replacingLines_ lets
 * the deletes through. Around the write, orderSave_ gets documentWriting then documentWritten;
 * afterSave then runs ProcessNewShipment, whose failure sets keepOpen_ so the next close is
 * refused once.
 */
#include "sales/ShipmentForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <iterator>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/services/PrinterService.h"
#include "platform/ui/Binders.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/LotColumns.h"
#include "receivables/ItemSoldSearchForm.h"
#include "receivables/SellingPrice.h"
#include "sales/OrderLines.h"
#include "sales/SalesOrderSearchForm.h"

namespace {

// Field names used as keys on both the header and the lines datasets.
const QString CustomerID = QStringLiteral("CustomerID");
const QString ItemID = QStringLiteral("ItemID");
const QString OrderID = QStringLiteral("OrderID");
// At least two decimals and at most three, grouped by thousands; negatives are shown in
// parentheses.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

// The shared table-editor settings for the Shipment table keyed by ShipmentID, showing 9 line
// rows, with line editing starting at the quantity column.
ui::EditorSettings shipmentSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmShipment::InstanceName), QStringLiteral("Shipment"),
                                QStringLiteral("ShipmentID"), QStringLiteral("frmShipments"));
    s.rowsShown = 9;
    s.firstLineColumn = TfrmShipment::QtyColumn;
    return s;
}

// The warehouse a new shipment starts with: the first, by identifier, that holds a stock row of
// an item that is sold; 0 when none does.
qint64 firstSellingWarehouse(db::Database& db)
{
    auto st = db.prepare(
        "SELECT W.WarehouseID FROM Warehse W WHERE EXISTS (SELECT 1 FROM IBalance B JOIN Item I ON I.ItemID ="
        " B.ItemID WHERE B.WarehouseID = W.WarehouseID AND I.Sold = 1) ORDER BY W.WarehouseID LIMIT 1");
    // No matching warehouse gives 0, which newShipment stores as the new shipment's WarehouseID.
    return st.step() ? st.getInt64(0) : 0;
}

}  // namespace

namespace sales {

// One process-wide holder, created on first call; ProcessNewShipment reads its two callbacks, and
// an empty one is simply not called.
ShipmentFollowUp& shipmentFollowUp()
{
    static ShipmentFollowUp followUp;
    return followUp;
}

}  // namespace sales

TfrmShipment::TfrmShipment(db::Database& db, QWidget* parent)
    : sales::SalesDocumentEditor(db, shipmentSettings(), parent)
{
    // Asked for before buildEditor, which binds the admin and driver combos to this same table.
    core::dmLookUps().tblSalesman();
    buildEditor(QStringLiteral("Pengiriman"));
    widenToLines();
}

// Creates the header widgets, declares the header fields' rules, binds widgets to fields, hooks
// the order link, then lays out the grid and the tab order.
void TfrmShipment::buildHeader()
{
    core::TdmLookUps& lookups = core::dmLookUps();
    QWidget* panel = headerPanel();
    editOrderNo = ui::named(new QLineEdit(panel), "editOrderNo");
    editOrderNo->setMaxLength(10);
    editOrderNo->setMaximumWidth(110);
    editShippedDate = ui::named(new ui::DateEdit(panel), "editShippedDate");
    editShippedDate->setMinimumWidth(120);
    lblPosted = addPostedMark();
    editCustomerNo = ui::named(new QLineEdit(panel), "editCustomerNo");
    editCustomerNo->setMaxLength(10);
    editCustomerNo->setMinimumWidth(90);
    editCustomerNo->setMaximumWidth(110);
    cboCustomer = ui::named(new QComboBox(panel), "cboCustomer");
    cboCustomer->setMinimumContentsLength(24);
    // Every ellipsis button takes no focus, so Tab passes over it.
    const auto ellipsis = [panel](const char* name) {
        auto* button = ui::named(new QToolButton(panel), name);
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    btnCustomer = ellipsis("btnCustomer");
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    txtAddress->hide();
    cboShipto = ui::named(new QComboBox(panel), "cboShipto");
    cboShipto->setMinimumContentsLength(24);
    btnShipto = ellipsis("btnShipto");
    lblShiptoAddress = ui::named(new QLabel(panel), "lblShiptoAddress");
    editOrderAmount = ui::named(new QLineEdit(panel), "editOrderAmount");
    editOrderAmount->setAlignment(Qt::AlignRight);
    editOrderAmount->setMaximumWidth(140);
    editOrderAmount->setReadOnly(true);
    editOrderAmount->setFocusPolicy(Qt::ClickFocus);
    editOrderAmount->setStyleSheet(QStringLiteral("background-color: palette(window);"));
    cboAdmin = ui::named(new QComboBox(panel), "cboAdmin");
    cboAdmin->setMinimumContentsLength(20);
    cboDriver = ui::named(new QComboBox(panel), "cboDriver");
    cboDriver->setMinimumContentsLength(20);
    cboCarrier = ui::named(new QComboBox(panel), "cboCarrier");
    cboCarrier->setMinimumContentsLength(20);
    editShipingCost = ui::named(new QLineEdit(panel), "editShipingCost");
    editShipingCost->setAlignment(Qt::AlignRight);
    editShipingCost->setMaximumWidth(140);
    editShipingCost->setFocusPolicy(Qt::ClickFocus);  // skipped by Tab
    // Parented to the window, not the header panel, because it is placed below the lines through
    // addBottomControl rather than in the grid.
    lblTaxes = ui::named(new QLabel(this), "lblTaxes");
    editSOrderNo = ui::named(new QLineEdit(panel), "editSOrderNo");
    editSOrderNo->setMaxLength(10);
    editSOrderNo->setMaximumWidth(110);
    btnSOrder = ellipsis("btnSOrder");

    db::Query& h = header();
    h.declareField(QStringLiteral("ShippedDate")).setDisplayFormat(QStringLiteral("dd mmm yy")).setRequired(true);
    h.declareField(QStringLiteral("WarehouseID")).setDisplayLabel(QStringLiteral("Warehouse")).setRequired(true);
    h.declareField(QStringLiteral("CarrierID")).setDisplayLabel(QStringLiteral("Carrier")).setRequired(true);
    // A period outside 1 to 12 is refused by the field's range.
    h.declareField(QStringLiteral("GLPeriod"))
        .setDisplayLabel(QStringLiteral("Period"))
        .setRange(1, 12)
        .setRequired(true);
    h.declareField(QStringLiteral("GLYear")).setDisplayLabel(QStringLiteral("Year of Period")).setRequired(true);
    h.declareField(QStringLiteral("Posted")).setRequired(true);
    h.declareField(QStringLiteral("OrderAmount")).setDisplayFormat(AmountFormat);
    h.declareField(QStringLiteral("ShippingCost")).setDisplayFormat(AmountFormat);
    // Computed on each read, never stored: an OrderAmount of 1,250.00 and a ShippingCost of 75.00
    // show as 1,325.00 in the read-only total box.
    h.addCalculatedField(QStringLiteral("TotalAmount"), db::ColType::Currency, [](const db::Record& r) {
         return db::moneyValue(r.asMoney(QStringLiteral("OrderAmount")) + r.asMoney(QStringLiteral("ShippingCost")));
     }).setDisplayFormat(AmountFormat);

    bindEdit(editOrderNo, QStringLiteral("OrderNo"));
    setDuplicateFocus(editOrderNo);
    bindDate(editShippedDate, QStringLiteral("ShippedDate"), QStringLiteral("Shipped Date"));
    bindCustomer(editCustomerNo, cboCustomer, cboShipto, editShippedDate->lineEdit());
    bindEdit(editOrderAmount, QStringLiteral("TotalAmount"));
    bindCombo(cboAdmin, QStringLiteral("Salesman1ID"), lookups.tblSalesman(), QStringLiteral("SalesmanID"),
              QStringLiteral("FullName"));
    bindCombo(cboDriver, QStringLiteral("Salesman2ID"), lookups.tblSalesman(), QStringLiteral("SalesmanID"),
              QStringLiteral("FullName"));
    bindCombo(cboCarrier, QStringLiteral("CarrierID"), lookups.tblCarrier(), QStringLiteral("CarrierID"),
              QStringLiteral("CarrierName"));
    bindEdit(editShipingCost, QStringLiteral("ShippingCost"));

    // Every new header record is filled by newShipment.
    h.onNewRecord += [this](db::Dataset& ds) { newShipment(ds); };

    // The order is picked, never typed as free text.
    auto* orderBox = new ui::MasterNumberBox(*this, editSOrderNo, OrderID);
    // Shows the stored OrderID as its order number; a null id or an order no longer found shows
    // empty text.
    orderBox->numberOf = [this](const QVariant& id) {
        if (id.isNull()) return QString();
        auto st = header().database().prepare("SELECT OrderNo FROM SOrder WHERE OrderID = :OrderID");
        st.bind(":OrderID", id);
        return st.step() ? st.getText(0) : QString();
    };
    // The picker lists only open orders of the header's current customer, starting from the
    // current order or the key typed.
    orderBox->pick = [this](QWidget* edit, qint64 current, QChar key) {
        return sales::pickOpenSalesOrder(edit, header().asInt(CustomerID), current, key);
    };
    connect(btnSOrder, &QToolButton::clicked, this, [orderBox] { orderBox->openPicker(); });
    // The validate hook can refuse the new order by throwing; the change hook then loads its
    // lines.
    h.declareField(OrderID).onValidate += [this](db::Field&, const QVariant& v) { orderChanging(v); };
    h.declareField(OrderID).onChange += [this](db::Field&) { orderChanged(); };
    // Only a stored, non-empty shipment not being edited shows its stored taxes and addresses
    // here.
    h.afterOpen += [this](db::Dataset& ds) {
        if (ds.isEditing() || ds.isEmpty()) return;
        storedCustomerOpened();
        GetBillToData();
        showState();
    };

    connectCustomerButtons(btnCustomer, btnShipto);

    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return ui::captionLabel(panel, text); };
    const auto line = &ui::controlRow;
    grid->addWidget(caption("No. Surat:"), 0, 0);
    grid->addWidget(editOrderNo, 0, 1);
    grid->addWidget(caption("Tanggal:"), 0, 2);
    grid->addLayout(line({editShippedDate}), 0, 3);
    grid->addWidget(lblPosted, 0, 4, Qt::AlignRight);
    grid->addWidget(caption("Konsumen:"), 1, 0);
    grid->addLayout(line({editCustomerNo, cboCustomer, btnCustomer}), 1, 1);
    grid->addWidget(caption("Total:"), 1, 2);
    grid->addWidget(editOrderAmount, 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    grid->addWidget(caption("Admin:"), 2, 2);
    grid->addLayout(line({cboAdmin}), 2, 3);
    grid->addWidget(caption("Dikirim ke:"), 3, 0);
    grid->addLayout(line({cboShipto, btnShipto}), 3, 1);
    grid->addWidget(caption("Sopir:"), 3, 2);
    grid->addLayout(line({cboDriver}), 3, 3);
    grid->addWidget(lblShiptoAddress, 4, 1);
    grid->addWidget(caption("Kurir / Armada:"), 4, 2);
    grid->addLayout(line({cboCarrier}), 4, 3);
    grid->addWidget(caption("No. Order:"), 5, 0);
    grid->addLayout(line({editSOrderNo, btnSOrder}), 5, 1);
    grid->addWidget(caption("Biaya Kirim:"), 5, 2);
    grid->addWidget(editShipingCost, 5, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    addBottomControl(lblTaxes);

    // editShipingCost and the ellipsis buttons are left out of the chain, so Tab moves from the
    // order number straight to the lines grid.
    QWidget* order[] = {editOrderNo,    editShippedDate->lineEdit(),
                        editCustomerNo, cboCustomer,
                        cboShipto,      cboAdmin,
                        cboDriver,      cboCarrier,
                        editSOrderNo,   linesGrid()};
    // Links each widget to the next; stopping at i + 1 keeps the last index inside the array, so
    // ten widgets make nine links.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(editSOrderNo);
}

void TfrmShipment::buildLines()
{
    // The lines of the current shipment, in Seq order, keyed by ShipmentID and numbered by Seq.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM ShipDet"),
                             QStringLiteral("WHERE ShipmentID =:ShipmentID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("ShipmentID"), QStringLiteral("Seq"));
    sales::addLineFields(l, items());
    // A changed item clears the line's order link and brings its defaults.
    l.declareField(ItemID).onChange += [this](db::Field& f) { itemChanged(f.dataset()); };
    // The header follows every line stored; a line is never deleted here (its quantity is set
    // to 0 instead), so a delete is dropped without a word, except when an order's lines take
    // the shipment's place.
    l.afterPost += [this](db::Dataset&) { figuresChanged(); };
    l.beforeDelete += [this](db::Dataset&) {
        if (!replacingLines_) throw db::Abort();
    };

    linesModel()->addColumn(QStringLiteral("QtyShipped"), QStringLiteral("Qty"), 70);
    linesModel()->addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90);
    linesModel()->addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    linesModel()->addColumn(QStringLiteral("QtyLotCalc"), QStringLiteral("ZK"), 60);
    linesModel()->addColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 100);
    linesModel()->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 110);
    linesModel()->addColumn(QStringLiteral("Notes"), QStringLiteral("Keterangan"), 160);
    setItemColumns(ItemNoColumn, DescriptionColumn);
    // Lots, price and subtotal cannot be typed in the grid.
    for (int c : {int(LotsColumn), int(PriceColumn), int(SubtotalColumn)}) linesModel()->column(c).readOnly = true;
    receivables::captionPricePerLot(*linesModel(), PriceColumn);
    linesModel()->attachView(linesGrid());
    ui::stretchWidestColumn(linesGrid());
    // Each reset reloads the rows, so the widest column is stretched again to fit.
    connect(linesModel(), &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });
}

// ---------------------------------------------------------------------------------------
// The header: a new shipment, the customer, its taxes and delivery address

void TfrmShipment::newShipment(db::Dataset& ds)
{
    // Fills a new header: identifier and number, today's date, unposted, no bill of lading
    // printed, the period of today and a starting warehouse.
    db::Database& db = ds.database();
    const QDate today = db::Clock::instance().today();
    // Taken at once, outside the shipment's own save: an abandoned shipment uses them up.
    const receivables::DocumentNumbers taken = receivables::InvoiceNumbering::takeShipment(db, today);
    // The identifier is set at once, so lines can be keyed on it before the header is first saved.
    ds.setValue(QStringLiteral("ShipmentID"), qint64(taken.id));
    ds.setValue(QStringLiteral("OrderNo"), taken.number);
    ds.setValue(QStringLiteral("ShippedDate"), today);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("BillOfLadingPrinted"), false);
    setWorkingPeriod(ds, today);
    ds.setValue(QStringLiteral("WarehouseID"), firstSellingWarehouse(db));
}

// Recomputes from the lines and the header's taxes; does nothing while the header is closed or
// there are no lines.
void TfrmShipment::figuresChanged()
{
    db::Query& h = header();
    if (!h.isActive() || !lines()) return;
    const sales::SalesFigures f = sales::shipmentFigures(*lines(), sales::documentTaxes(h));
    if (h.isEditing() && !isPosted()) sales::storeFigures(h, f);
    // The tax text is refreshed even when nothing is stored, so a posted shipment still shows its
    // figures.
    lblTaxes->setText(sales::taxesText(h, f));
}

// Shows the figures as stored on the header, without recomputing them from the lines.
void TfrmShipment::GetBillToData() { lblTaxes->setText(sales::taxesText(header(), sales::storedFigures(header()))); }

QString TfrmShipment::postedMessage() const
{
    return QStringLiteral(
        "Data pengiriman tidak dapat diubah akrena sudah diposting...\r\rTo undo a shipment after posting, you must "
        "\"reverse\" it (enter it again with the opposite amount).");
}

void TfrmShipment::headerBeforePost()
{
    // Recomputed from the lines right before the header is written, with OrderAmount as the stored
    // amount.
    storeLinesFigures([this] { return sales::shipmentFigures(*lines(), sales::documentTaxes(header())); },
                      QStringLiteral("OrderAmount"));
}

void TfrmShipment::showState()
{
    db::Query& h = header();
    // Without a current row there is nothing to show, unless a new record is being edited.
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const QString number = h.asString(QStringLiteral("OrderNo"));
    // A new shipment's number is its own, taken ahead: it names no order yet.
    setWindowTitle(isNewDocument() ? QStringLiteral("Pengiriman Baru")
                                   : QStringLiteral("Pengiriman untuk Order ") + number);
    lblPosted->setVisible(isPosted());
    // Both address labels appear only once a customer is chosen.
    const bool customer = !h.isNull(CustomerID);
    txtAddress->setText(customerAddress());
    txtAddress->setVisible(customer);
    lblShiptoAddress->setText(shiptoAddress());
    lblShiptoAddress->setVisible(customer);
}

// ---------------------------------------------------------------------------------------
// The lines

void TfrmShipment::itemChanged(db::Dataset& l)
{
    // A line given another item no longer ships its order line.
    if (!l.isNull(OrderID)) l.setValue(OrderID, QVariant());
    // Without a price-list price the item's cost.
    takeItemDefaults(l, receivables::defaultSellingPrice(l.database(), header().value(QStringLiteral("PriceListID")),
                                                         l.value(ItemID)));
}

void TfrmShipment::lineBeforePost(db::Dataset& ds)
{
    // A line with no item is refused with this message, and the focus goes to the item number
    // column.
    requireLineValue(ds, ItemID, ItemNoColumn,
                     QStringLiteral("Data 'No. Item' harus diisi...\rSilahkan masukkan item atau tekan Esc untuk "
                                    "membatalkan."));
    // The lot count is derived from the line's current values on every store.
    ds.setValue(QStringLiteral("QtyLot1"), sales::lotCount(ds.current()));
    // A line bringing a fourth tax letter is refused before it is taken, so the line, the
    // buckets and the total stay as they were.
    linesFiguresOrRefuse([&] { return sales::shipmentFigures(ds, sales::documentTaxes(header())); });
}

QString TfrmShipment::itemChangeRefusal() const
{
    // An empty text means the item may be changed.
    return isPosted() ? QStringLiteral("Item tidak bisa diubah... \rPosting telah dilakukan") : QString();
}

void TfrmShipment::itemPicked(db::Dataset& l, const receivables::ItemSold& chosen)
{
    // A chosen warehouse of 0 is stored as null.
    l.setValue(QStringLiteral("WarehouseID"), chosen.warehouseId ? QVariant(chosen.warehouseId) : QVariant());
    l.setValue(QStringLiteral("UnitCost"), chosen.unitCost);
    sales::SalesDocumentEditor::itemPicked(l, chosen);
}

// ---------------------------------------------------------------------------------------
// The sales order link

void TfrmShipment::customerGuard(const QVariant& customerId)
{
    const db::Query& h = header();
    // Passes when there is no order, no customer yet, or the same customer; only a different
    // customer on a linked shipment is refused.
    if (h.isNull(OrderID) || h.isNull(CustomerID) || customerId == h.value(CustomerID)) return;
    throw ui::InputError(QStringLiteral("Konsumen tidak bisa diubah... \rPengiriman ini untuk order '") +
                         editSOrderNo->text() + QStringLiteral("'. Kosongkan No. Order lebih dulu."));
}

void TfrmShipment::orderChanging(const QVariant& orderId)
{
    db::Query& h = header();
    // A cleared or unchanged order needs no check and asks nothing.
    if (orderId.isNull() || orderId == h.value(OrderID)) return;
    // The order is looked up for this customer before the user is asked about replacing lines;
    // orderChanged reads it again.
    sales::openSalesOrder(h.database(), orderId.toLongLong(), h.asInt(CustomerID));
    // Declining the replacement aborts the change, so the old order stays.
    if (!core::mayReplaceLines(lines(), QStringLiteral("pengiriman"), this)) throw db::Abort();
}

void TfrmShipment::orderChanged()
{
    db::Query& h = header();
    db::Query* l = lines();
    // A cleared order keeps the lines but unlinks them.
    if (h.isNull(OrderID)) {
        // The lines stay as goods shipped without their order lines.
        if (l) core::unlinkLines(*l);
        return;
    }
    const sales::OpenSalesOrder order = sales::openSalesOrder(h.database(), h.asInt(OrderID), h.asInt(CustomerID));
    // The order's customer is taken only when none is set; an existing customer is kept.
    if (h.isNull(CustomerID)) h.setValue(CustomerID, order.customerId);
    if (!order.shiptoId.isNull()) h.setValue(QStringLiteral("ShiptoID"), order.shiptoId);
    if (!l) return;
    // Lets the lines' beforeDelete hook accept the deletions replaceLines makes; it is cleared
    // again on both the normal and the throwing path.
    replacingLines_ = true;
    try {
        // The next line number comes back from replaceLines.
        NextDetailLineNo = core::replaceLines(*l, [&] {
            for (const sales::OpenSalesOrderLine& o : order.lines) {
                l->append();
                l->setValue(QStringLiteral("Seq"), o.seq);
                l->setValue(ItemID, o.itemId);
                // The order's own prices and taxes, over the defaults the item brought.
                l->setValue(QStringLiteral("UnitPrice"), o.unitPrice);
                l->setValue(QStringLiteral("PercentDiscount"), o.percentDiscount);
                l->setValue(QStringLiteral("UnitPriceB4Disc"), o.unitPriceB4Disc);
                if (!o.unitCost.isNull()) l->setValue(QStringLiteral("UnitCost"), o.unitCost);
                l->setValue(QStringLiteral("TaxCodes"), o.taxCodes);
                l->setValue(QStringLiteral("ItemOvDesc"), o.itemOvDesc);
                // Each line ships what is still open on its order line.
                l->setValue(sales::ShippedQuantity, o.open);
                // The grid has no warehouse: the goods leave from the shipment's.
                l->setValue(QStringLiteral("WarehouseID"), h.value(QStringLiteral("WarehouseID")));
                l->setValue(OrderID, order.orderId);
                l->post();
            }
        });
    } catch (...) {
        replacingLines_ = false;
        throw;
    }
    replacingLines_ = false;
    // Run once more after all lines are in, as a final recompute of the header figures.
    figuresChanged();
}

// Called before the shipment is written; it is given the shipment id and whether it is posted.
void TfrmShipment::documentWriting()
{
    // What the stored shipment held of its order goes back before the shipment takes it again;
    // an invoiced shipment keeps what it took.
    orderSave_.writing(header().database(), header().asInt(QStringLiteral("ShipmentID")), isPosted());
}

// After the write, orderSave_ settles its part first; a posted shipment then touches no order
// status.
void TfrmShipment::documentWritten()
{
    db::Database& db = header().database();
    orderSave_.written(db, header().asInt(QStringLiteral("ShipmentID")));
    if (isPosted()) return;
    const qint64 orderId = header().asInt(OrderID);
    const qint64 previous = orderSave_.previousOrderId();
    // Saving moves no goods, so it completes no order; an order the shipment no longer names,
    // or now leaves some of, may have something to ship again.
    if (orderId > 0) sales::settleOrderStatus(db, orderId, /*complete=*/false);
    // The previous order is settled only when it differs from the current one, so one order is
    // never settled twice.
    if (previous > 0 && previous != orderId) sales::settleOrderStatus(db, previous, /*complete=*/false);
}

// Enter moves Qty to Description, Item No to Lots, Description to Notes; any other column starts
// the next line at Qty. No current cell counts as the quantity column, and row -1 counts as 0.
void TfrmShipment::enterInGrid()
{
    const QModelIndex current = linesGrid()->currentIndex();
    const int column = current.isValid() ? current.column() : QtyColumn;
    const int row = std::max(lines()->currentRow(), 0);
    const auto moveTo = [&](int c) { linesGrid()->setCurrentIndex(linesModel()->index(row, c)); };
    switch (column) {
        case QtyColumn:
            return moveTo(DescriptionColumn);
        case ItemNoColumn:
            return moveTo(LotsColumn);
        case DescriptionColumn:
            return moveTo(NotesColumn);
        default:
            nextLine(QtyColumn);
    }
}

// ---------------------------------------------------------------------------------------
// After the save

void TfrmShipment::afterSave(bool inserted)
{
    sales::SalesDocumentEditor::afterSave(inserted);
    if (inserted) qrySOrderInserted_ = true;
    // A failed follow-up sets keepOpen_, so the next close of the window is refused once.
    keepOpen_ = !ProcessNewShipment();
}

bool TfrmShipment::ProcessNewShipment()
{
    db::Query& h = header();
    // Before the shipment's first insert, or without an identifier, there is nothing to follow up
    // and the window may close.
    if (!qrySOrderInserted_ || h.isNull(QStringLiteral("ShipmentID"))) return true;
    // Without a default printer nothing is printed or created, and the window is kept open.
    if (!services::PrinterService::instance().hasDefaultPrinter()) {
        ui::showError(services::PrinterService::missingPrinterMessage(), this);
        return false;
    }
    // By the shipment's identifier: its number may repeat after 999 or be typed over.
    const qint64 id = h.asInt(QStringLiteral("ShipmentID"));
    try {
        sales::ShipmentFollowUp& followUp = sales::shipmentFollowUp();
        {
            ui::WaitCursor wait;
            // The wait cursor is scoped to the printing alone.
            if (followUp.printBillOfLading) followUp.printBillOfLading(id);
        }
        core::CompanyRecord company;
        company.load(h.database());
        // The printed flag is read back from the database after printing, not taken from the
        // header.
        auto st = h.database().prepare("SELECT BillOfLadingPrinted FROM Shipment WHERE ShipmentID = :ShipmentID");
        st.bind(":ShipmentID", static_cast<int64_t>(id));
        const bool printed = st.step() && st.getBool(0);
        // An invoice is created only when the company flag is set, the bill of lading is not
        // marked printed, and a callback is present.
        if (company.flag(QStringLiteral("AutoCreateInvoice")) && !printed && followUp.createInvoice) {
            ui::WaitCursor wait;
            followUp.createInvoice(id, this);
        }
    } catch (const std::exception& e) {
        ui::reportError(e, this);
        return false;
    }
    return true;
}

void TfrmShipment::closeEvent(QCloseEvent* event)
{
    // The shipment is stored but what follows its save failed: the window stays.
    if (keepOpen_) {
        // Cleared first, so the next close attempt goes through.
        keepOpen_ = false;
        event->ignore();
        return;
    }
    sales::SalesDocumentEditor::closeEvent(event);
}
