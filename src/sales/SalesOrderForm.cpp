/*
 * The sales order editor: a header of order fields over SOrder and a grid of order lines over
 * SOrdDet, both run by the shared sales document editor. Header controls are bound to fields,
 * except the status and freight combos, whose index is mapped to a 1-to-4 code by hand in
 * showState and the two change handlers. Once the stored NumberOfShipments is above 0, the order
 * number, customer, items and line count are refused and the status may not become Quote or
 * Cancelled. Figures (taxes and total) are recomputed after every line post or delete and again
 * before the header is posted. openCopy starts a new order from an existing one, line by line.
 */
#include "sales/SalesOrderForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <iterator>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/LotColumns.h"
#include "receivables/SellingPrice.h"
#include "sales/SalesOrdersForm.h"

namespace {

const QString CustomerID = QStringLiteral("CustomerID");
const QString ItemID = QStringLiteral("ItemID");
const QString OrderStatus = QStringLiteral("OrderStatus");
const QString FrtPaymentMethod = QStringLiteral("FrtPaymentMethod");
const QString NumberOfShipments = QStringLiteral("NumberOfShipments");
// Amounts show at least two and at most three decimals; the part after the semicolon prints
// negatives in parentheses.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
// The reason appended to every refusal that applies once the order has shipments.
const QString ShipmentsMade = QStringLiteral("Pengiriman telah dilakukan");

// The freight terms the combo offers, in the order of their codes 1 to 4.
const char* const FreightTerms[] = {"Dibayar Penjual", "Bayar ke Penjual", "Bayar ke Ekspedisi/Kurir",
                                    "Diambil Sendiri"};
// The names FreightPaymentMethodSold is matched against; a match's position plus 1 is the stored
// FrtPaymentMethod. These must stay in the same code order as FreightTerms.
const char* const FreightMethods[] = {"Prepaid", "Prepaid & Charge", "Collect", "Pick-up"};

// Editor settings: the SOrder table keyed by OrderID, the list window to refresh, the uniqueness
// message for the order number, five visible line rows, and Qty as the column a new line starts
// in.
ui::EditorSettings orderSettings()
{
    ui::EditorSettings s = ui::tableEditorSettings(
        QString::fromLatin1(TfrmSalesOrder::InstanceName), QStringLiteral("SOrder"), QStringLiteral("OrderID"),
        QStringLiteral("frmSalesOrders"), QStringLiteral("No. Order harus unik."));
    s.messages.changed = QStringLiteral(
        "Tidak dapat menambah atau menguah order...\rData telah diubah atau dihapus sejak terakhir ditampilkan.");
    s.messages.prefix = QStringLiteral("Tidak dapat menambah atau menguah order...");
    s.rowsShown = 5;
    s.firstLineColumn = TfrmSalesOrder::QtyColumn;
    return s;
}

}  // namespace

namespace sales {

void registerSalesOrderWindows()
{
    // The list opens the editor; the list and its dialogs are what the menus open by name.
    registerSalesOrderListWindows();
}

}  // namespace sales

TfrmSalesOrder::TfrmSalesOrder(db::Database& db, QWidget* parent)
    : sales::SalesDocumentEditor(db, orderSettings(), parent)
{
    // The caption passed here is the window's title until showState sets one from the order.
    buildEditor(QStringLiteral("Order Penjualan"));
    widenToLines();
}

void TfrmSalesOrder::buildHeader()
{
    core::TdmLookUps& lookups = core::dmLookUps();
    QWidget* panel = headerPanel();
    const auto edit = [panel](const char* name, int length, int width) {
        auto* e = ui::named(new QLineEdit(panel), name);
        e->setMaxLength(length);
        e->setMaximumWidth(width);
        return e;
    };
    const auto combo = [panel](const char* name, int length) {
        auto* c = ui::named(new QComboBox(panel), name);
        c->setMinimumContentsLength(length);
        return c;
    };
    const auto ellipsis = [panel](const char* name) {
        auto* button = ui::named(new QToolButton(panel), name);
        button->setText(QStringLiteral("..."));
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    editOrderNo = edit("editOrderNo", 10, 110);
    // Bound to PkSlipPrinted, the flag the picking slip run checks to find orders whose slip is
    // still to print.
    chkPkSlipPrinted = ui::named(new QCheckBox(QStringLiteral("Cetak Slip Pengambilan"), panel), "chkPkSlipPrinted");
    cboOrderStatus = combo("cboOrderStatus", 12);
    // Index 0 to 3 stands for OrderStatus codes 1 to 4; cboOrderStatusChange stores index + 1 and
    // showState maps back.
    cboOrderStatus->addItems({QStringLiteral("Quote"), QStringLiteral("On Order"), QStringLiteral("Completed"),
                              QStringLiteral("Cancelled")});
    editCustomerNo = edit("editCustomerNo", 10, 110);
    editCustomerNo->setMinimumWidth(90);
    cboCustomer = combo("cboCustomer", 24);
    btnCustomer = ellipsis("btnCustomer");
    editPurchaseOrderNo = edit("editPurchaseOrderNo", 10, 110);
    editPurchaseOrderNo->setToolTip(QStringLiteral("No. PO"));
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    cboShipto = combo("cboShipto", 24);
    btnShipto = ellipsis("btnShipto");
    lblShiptoSame = ui::named(new QLabel(QStringLiteral("Sama"), panel), "lblShiptoSame");
    txtShipToAddress = ui::named(new QLabel(panel), "txtShipToAddress");
    editOrderAmount = ui::named(new QLineEdit(panel), "editOrderAmount");
    editOrderAmount->setAlignment(Qt::AlignRight);
    editOrderAmount->setMaximumWidth(140);
    txtCurrencyName = ui::named(new QLabel(panel), "txtCurrencyName");
    editOrderDate = ui::named(new ui::DateEdit(panel), "editOrderDate");
    editOrderDate->setMinimumWidth(120);
    editRequestedShipDate = ui::named(new ui::DateEdit(panel), "editRequestedShipDate");
    editRequestedShipDate->setMinimumWidth(120);
    cboCarrier = combo("cboCarrier", 20);
    editDescription = ui::named(new QLineEdit(panel), "editDescription");
    editDescription->setMaxLength(60);
    cboFrtPaymentMethod = combo("cboFrtPaymentMethod", 20);
    // Item i stands for freight code i + 1, in the same order as FreightMethods.
    for (const char* term : FreightTerms) cboFrtPaymentMethod->addItem(QLatin1String(term));
    // Parented to the window, not the panel, because addBottomControl places it below the lines.
    lblTaxes = ui::named(new QLabel(this), "lblTaxes");

    db::Query& h = header();
    h.declareField(QStringLiteral("OrderNo")).setDisplayLabel(QStringLiteral("Order no.")).setRequired(true);
    // A display pattern in the dataset's own format codes, not Qt's: "mmm" gives the month's short
    // name.
    h.declareField(QStringLiteral("OrderDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    h.declareField(QStringLiteral("RequestedShipDate")).setDisplayFormat(QStringLiteral("dd mmm yy"));
    h.declareField(QStringLiteral("OrderAmount")).setDisplayFormat(AmountFormat);
    // Once the order has shipments, its number stays.
    h.declareField(QStringLiteral("OrderNo")).onValidate += [this](db::Field& f, const QVariant& value) {
        // Only a real change is refused, so re-entering the same number passes. The error returns
        // focus to editOrderNo.
        if (numberOfShipments() > 0 && !db::sameValue(f.value(), value))
            throw ui::InputError(QStringLiteral("No. Order tidak bisa diubah... \r") + ShipmentsMade +
                                     QStringLiteral(".\rTekan Esc untuk membatalkan"),
                                 editOrderNo);
    };

    bindEdit(editOrderNo, QStringLiteral("OrderNo"));
    setDuplicateFocus(editOrderNo);
    bindCheck(chkPkSlipPrinted, QStringLiteral("PkSlipPrinted"));
    bindCustomer(editCustomerNo, cboCustomer, cboShipto, editPurchaseOrderNo);
    connectCustomerButtons(btnCustomer, btnShipto);
    bindEdit(editPurchaseOrderNo, QStringLiteral("PurchaseOrderNo"));
    bindEdit(editOrderAmount, QStringLiteral("OrderAmount"));
    // The total is read-only; figuresChanged and headerBeforePost write it from the lines.
    explainReadOnly(editOrderAmount, QStringLiteral("Total order dihitung dari item-item order."));
    bindDate(editOrderDate, QStringLiteral("OrderDate"), QStringLiteral("Order Date"));
    bindDate(editRequestedShipDate, QStringLiteral("RequestedShipDate"), QStringLiteral("Requested Ship Date"));
    bindCombo(cboCarrier, QStringLiteral("CarrierID"), lookups.tblCarrier(), QStringLiteral("CarrierID"),
              QStringLiteral("CarrierName"));
    bindEdit(editDescription, QStringLiteral("Description"));
    // These two get a control for focus and error placement but no binding: showState fills them
    // and the change handlers write the codes.
    setFieldControl(FrtPaymentMethod, cboFrtPaymentMethod);
    setFieldControl(OrderStatus, cboOrderStatus);
    // QComboBox::activated fires only on a user's choice, so showState setting the index does not
    // call these handlers back.
    connect(cboOrderStatus, &QComboBox::activated, this, &TfrmSalesOrder::cboOrderStatusChange);
    connect(cboFrtPaymentMethod, &QComboBox::activated, this, &TfrmSalesOrder::cboFrtPaymentMethodChange);

    h.onNewRecord += [this](db::Dataset& ds) { newOrder(ds); };
    // Runs only for a shown, stored order. The database is asked about posted shipments only when
    // the order has shipments at all.
    h.afterOpen += [this](db::Dataset& ds) {
        if (ds.isEditing() || ds.isEmpty()) return;
        hasPostedShipment_ =
            numberOfShipments() > 0 && sales::hasPostedShipment(ds.database(), ds.asInt(QStringLiteral("OrderID")));
        // The customer is loaded before the tax label and the state are drawn, since both read
        // what it brings.
        storedCustomerOpened();
        GetBillToData();
        showState();
    };

    // Captions sit in columns 0 and 2, controls in 1 and 3. Column 4 is left empty and stretches,
    // keeping the fields to the left on a wide window.
    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return ui::captionLabel(panel, text); };
    const auto line = &ui::controlRow;
    grid->addWidget(caption("No. Order:"), 0, 0);
    grid->addLayout(line({editOrderNo, chkPkSlipPrinted}), 0, 1);
    grid->addWidget(caption("Status:"), 0, 2);
    grid->addLayout(line({cboOrderStatus}), 0, 3);
    grid->addWidget(caption("Konsumen:"), 1, 0);
    grid->addLayout(line({editCustomerNo, cboCustomer, btnCustomer}), 1, 1);
    grid->addWidget(caption("Total:"), 1, 2);
    grid->addLayout(line({editOrderAmount, txtCurrencyName}), 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    grid->addWidget(caption("PO:"), 2, 2);
    grid->addLayout(line({editPurchaseOrderNo}), 2, 3);
    grid->addWidget(caption("Tujuan Pengiriman:"), 3, 0);
    grid->addLayout(line({cboShipto, btnShipto, lblShiptoSame}), 3, 1);
    grid->addWidget(caption("Tanggal:"), 3, 2);
    grid->addLayout(line({editOrderDate}), 3, 3);
    grid->addWidget(txtShipToAddress, 4, 1);
    grid->addWidget(caption("Tgl. Permintan dikirim:"), 4, 2);
    grid->addLayout(line({editRequestedShipDate}), 4, 3);
    grid->addWidget(caption("Deskripsi:"), 5, 0);
    grid->addWidget(editDescription, 5, 1);
    grid->addWidget(caption("Kurir:"), 5, 2);
    grid->addLayout(line({cboCarrier}), 5, 3);
    grid->addWidget(caption("Biaya Kirim:"), 6, 2);
    grid->addLayout(line({cboFrtPaymentMethod}), 6, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    addBottomControl(lblTaxes);

    // The last entry is the lines grid, so Tab from the freight combo enters the lines.
    QWidget* order[] = {editOrderNo,
                        chkPkSlipPrinted,
                        cboOrderStatus,
                        editCustomerNo,
                        cboCustomer,
                        editPurchaseOrderNo,
                        cboShipto,
                        editOrderDate->lineEdit(),
                        editRequestedShipDate->lineEdit(),
                        cboCarrier,
                        editDescription,
                        cboFrtPaymentMethod,
                        linesGrid()};
    // Chains each widget to the next: 13 widgets give 12 pairs; i + 1 < size keeps the last from
    // pairing past the end.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(cboFrtPaymentMethod);
}

void TfrmSalesOrder::buildLines()
{
    // Lines of the current order in Seq order; the two last arguments name the link to the header
    // and the line-order field.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM SOrdDet"),
                             QStringLiteral("WHERE OrderID =:OrderID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("OrderID"), QStringLiteral("Seq"));
    // Called each time backorder quantities are worked out, so they always follow the header's
    // current shipments, status, AllowBackorders and hasPostedShipment_, not a copy taken here.
    sales::addOrderLineFields(l, items(), [this] {
        const db::Query& h = header();
        return sales::BackorderTerms{numberOfShipments(), int(h.asInt(OrderStatus)),
                                     h.asBool(QStringLiteral("AllowBackorders")), hasPostedShipment_};
    });
    // A new line starts not completed, so the picking slip still counts it.
    l.onNewRecord += [](db::Dataset& ds) { ds.setValue(QStringLiteral("Completed"), false); };
    // Once shipments exist, a line's item may not be swapped; refusing only a real change lets an
    // unchanged value pass.
    l.declareField(ItemID).onValidate += [this](db::Field& f, const QVariant& value) {
        if (numberOfShipments() > 0 && !db::sameValue(f.value(), value)) throw ui::InputError(itemChangeRefusal());
    };
    l.declareField(ItemID).onChange += [this](db::Field& f) { itemChanged(f.dataset()); };
    // Once the order has shipments, its lines stay as they are.
    l.beforeInsert += [this](db::Dataset&) {
        // Adding or deleting lines is refused once shipments exist, since shipped quantities refer
        // to these lines.
        if (numberOfShipments() > 0)
            throw ui::InputError(
                QStringLiteral("Detail order tidak bisa ditambahkan... \rPengiriman sudah dilakukan."));
    };
    l.beforeDelete += [this](db::Dataset&) {
        if (numberOfShipments() > 0)
            throw ui::InputError(QStringLiteral("Detail order tidak bisa dihapus... \rPengiriman sudah dilakukan."));
    };
    // Both post and delete recompute, so the total and tax label always match the lines in the
    // grid.
    l.afterPost += [this](db::Dataset&) { figuresChanged(); };
    l.afterDelete += [this](db::Dataset&) { figuresChanged(); };

    ui::DatasetModel* m = linesModel();
    // The columns are added in the order the column constants below address them (read-only,
    // hidden and enterInGrid); adding or moving one shifts all of them.
    m->addColumn(QStringLiteral("QtyOrdered"), QStringLiteral("Qty"), 70);
    m->addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90);
    m->addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    receivables::addLotColumn(*m);
    m->addColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 100);
    // Lets the price caption say whether the price is per lot.
    receivables::captionPricePerLot(*m, PriceColumn);
    m->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Total"), 110);
    m->addColumn(QStringLiteral("ItemOvDesc"), QStringLiteral("Override Description"), 160);
    m->addColumn(QStringLiteral("QtyShipped"), QStringLiteral("Qty Kirim"), 70);
    m->addColumn(QStringLiteral("QtyOnBackorder"), QStringLiteral("Re-Order"), 70);
    // The Completed flag as text, without a caption; it is changed only by setCompleted through
    // keys and clicks.
    m->addColumn(QStringLiteral("CompletedText"), QString(), 40);
    setItemColumns(ItemNoColumn, DescriptionColumn);
    // Computed or shipment-driven columns; Completed is read-only for typing because lineKeyTyped
    // handles its keys.
    for (int c : {int(AmountColumn), int(ShippedColumn), int(BackorderColumn), int(CompletedColumn)})
        m->column(c).readOnly = true;
    // Attached before hiding, since the view has no columns to hide until the model is set.
    m->attachView(linesGrid());
    // The override text, the shipped and the backordered quantities are kept, not shown: the
    // grid then fits the window without a scroll bar.
    for (int c : {int(OvDescColumn), int(ShippedColumn), int(BackorderColumn)}) linesGrid()->setColumnHidden(c, true);
    // Repeated on every model reset, which can lay the columns out afresh.
    ui::stretchWidestColumn(linesGrid());
    connect(m, &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });
}

// ---------------------------------------------------------------------------------------
// The header

void TfrmSalesOrder::newOrder(db::Dataset& ds)
{
    // The new order's ID, number, dates and flags are set as the record is created.
    db::Database& db = ds.database();
    // Taken at once, outside the order's own save: an abandoned order uses them up.
    const receivables::DocumentNumbers taken = receivables::InvoiceNumbering::takeOrder(db);
    // The clock's today, not the system date, for both the order and requested ship dates.
    const QDate today = db::Clock::instance().today();
    ds.setValue(QStringLiteral("OrderID"), qint64(taken.id));
    ds.setValue(QStringLiteral("OrderNo"), taken.number);
    ds.setValue(QStringLiteral("OrderDate"), today);
    ds.setValue(QStringLiteral("RequestedShipDate"), today);
    // Code 2 is shown as "On Order" (combo index 1).
    ds.setValue(OrderStatus, 2);
    ds.setValue(QStringLiteral("PkSlipPrinted"), false);
    // Cleared because this window may last have shown an order with posted shipments.
    hasPostedShipment_ = false;
}

// Gives 0 while the header is closed, or has no current row and no edit in progress, so the guards
// never read a field of a missing row.
int TfrmSalesOrder::numberOfShipments() const
{
    const db::Query& h = header();
    return h.isActive() && (h.currentRow() >= 0 || h.isEditing()) ? int(h.asInt(NumberOfShipments)) : 0;
}

void TfrmSalesOrder::customerGuard(const QVariant& customerId)
{
    // New orders and orders without shipments may change customer freely; choosing the stored
    // customer again always passes.
    if (isNewDocument() || numberOfShipments() <= 0) return;
    const QVariant stored = header().value(CustomerID);
    if (db::sameValue(stored, customerId)) return;
    const QString storedNo =
        core::dmLookUps().tblCustomer().lookup(CustomerID, stored, QStringLiteral("CustomerNo")).toString();
    QString message = QStringLiteral("Konsumen tidak dapat diubah... \r") + ShipmentsMade;
    // Esc is offered only when the number shown no longer matches the stored customer's number.
    if (editCustomerNo->text() != storedNo) message += QStringLiteral("\rPress Esc to reset");
    throw ui::InputError(message, editCustomerNo);
}

void TfrmSalesOrder::cboOrderStatusChange(int index)
{
    // Index -1 (no item) is not a choice.
    if (index < 0) return;
    const QString chosen = cboOrderStatus->itemText(index);
    try {
        // With shipments, Quote (index 0) and Cancelled (index 3) are refused; showState puts the
        // stored status back in the combo before the error appears.
        if (numberOfShipments() > 0 && (index == 0 || index == 3)) {
            showState();  // the stored status again
            ui::showError(QStringLiteral("Status tidak dapat diubah ke '") + chosen + QStringLiteral("'") +
                              QStringLiteral("...") + QStringLiteral("\r") + ShipmentsMade,
                          this);
            return;
        }
        db::Query& h = header();
        if (!h.isEditing()) h.edit();
        // The code is index + 1: choosing "Completed" at index 2 stores 3.
        h.setValue(OrderStatus, index + 1);
        // The backorder quantities follow the status.
        if (numberOfShipments() > 0) linesGrid()->viewport()->update();
    } catch (const std::exception& e) {
        // Any failure, such as the header refusing edit, restores the combo to the stored status.
        showState();
        ui::reportError(e, this);
    }
}

void TfrmSalesOrder::cboFrtPaymentMethodChange(int index)
{
    if (index < 0) return;
    // The chosen text is mapped to a method name, then that name's position in FreightMethods
    // gives the code. A name not in the list stores nothing.
    const QString method = core::TdmLookUps::FreightPaymentMethodSold(cboFrtPaymentMethod->itemText(index));
    try {
        for (int code = 0; code < int(std::size(FreightMethods)); ++code)
            if (method == QLatin1String(FreightMethods[code])) {
                db::Query& h = header();
                if (!h.isEditing()) h.edit();
                h.setValue(FrtPaymentMethod, code + 1);
            }
    } catch (const std::exception& e) {
        showState();
        ui::reportError(e, this);
    }
}

void TfrmSalesOrder::figuresChanged()
{
    // Nothing to do before both datasets exist.
    db::Query& h = header();
    if (!h.isActive() || !lines()) return;
    const sales::SalesFigures f = sales::orderFigures(*lines(), sales::documentTaxes(h));
    // The header is written only while being edited, so browsing an order never starts an edit;
    // the label is refreshed either way.
    if (h.isEditing()) {
        sales::storeFigures(h, f);
        // An order without lines has no total.
        if (lines()->recordCount() == 0) h.clearValue(QStringLiteral("OrderAmount"));
    }
    lblTaxes->setText(sales::taxesText(h, f));
}

bool TfrmSalesOrder::openCopy(qint64 sourceId)
{
    db::Database& db = header().database();
    // Columns 0 to 6: customer, the five copied fields, then status; the loops below index them in
    // this order.
    auto src = db.prepare(
        "SELECT CustomerID, ShiptoID, PurchaseOrderNo, CarrierID, FrtPaymentMethod, Description, OrderStatus\n"
        "FROM SOrder WHERE OrderID = :id");
    src.bind(":id", QVariant(qlonglong(sourceId)));
    // An unknown source gives false and leaves the window as it was.
    if (!src.step()) return false;
    QVariantList source;
    // Nulls stay null so the copy's fields stay empty rather than 0 or "".
    for (int i = 0; i < 7; ++i) source << (src.isNull(i) ? QVariant() : src.getValue(i));
    // Released before openNew starts the new order.
    src.reset();
    // Set before openNew so showState titles the window as a copy.
    copy_ = true;
    openNew();
    db::Query& h = header();
    // Only a Quote (code 1) carries over; any other status keeps the one the new order starts
    // with.
    if (source[6].toInt() == 1) h.setValue(OrderStatus, 1);
    try {
        // Setting the customer runs its checks. If one fails, the error is shown and true is
        // returned with the new order open but nothing more copied.
        if (!source[0].isNull()) h.setValue(CustomerID, source[0]);  // the whole customer test
    } catch (const std::exception& e) {
        ui::reportError(e, this);
        return true;
    }
    const char* const fields[] = {"ShiptoID", "PurchaseOrderNo", "CarrierID", "FrtPaymentMethod", "Description"};
    // fields[i] takes source[i + 1], following the SELECT's order.
    for (int i = 0; i < 5; ++i) h.setValue(QString::fromLatin1(fields[i]), source[i + 1]);

    db::Query& l = *lines();
    auto st = db.prepare(
        "SELECT Seq, QtyOrdered, ItemID, UnitPrice, ItemOvDesc FROM SOrdDet\n"
        "WHERE OrderID = :id ORDER BY Seq");
    st.bind(":id", QVariant(qlonglong(sourceId)));
    // Each source line is appended with its own Seq, its quantity, item and override text.
    while (st.step()) {
        const qint64 seq = st.getInt64(0);
        l.append();
        l.setValue(QStringLiteral("Seq"), seq);
        if (!st.isNull(1)) l.setValue(QStringLiteral("QtyOrdered"), st.getDouble(1));
        // Setting the item fills in the current default price first, which the source price is
        // then compared with.
        if (!st.isNull(2)) l.setValue(ItemID, qint64(st.getInt64(2)));  // brings the default price
        const QVariant copied = st.isNull(3) ? QVariant() : db::moneyValue(st.getMoney(3));
        // They differ when exactly one is null or both are set and unequal. Source 12.50 against a
        // default of 13.00 asks; answering No keeps 12.50, Yes keeps 13.00.
        const bool differs = l.isNull(QStringLiteral("UnitPrice"))
                                 ? !copied.isNull()
                                 : copied.isNull() || st.getMoney(3) != l.asMoney(QStringLiteral("UnitPrice"));
        if (differs &&
            !ui::askYesNo(QStringLiteral("'") + l.asString(QStringLiteral("ItemDescription")) + QStringLiteral("'") +
                              QStringLiteral(" harga defaul tidak sama dengan harga asli.") + QStringLiteral("\r") +
                              QStringLiteral("Gunakan harga default?"),
                          this)) {
            if (copied.isNull())
                l.clearValue(QStringLiteral("UnitPrice"));
            else
                l.setValue(QStringLiteral("UnitPrice"), copied);
        }
        if (!st.isNull(4)) l.setValue(QStringLiteral("ItemOvDesc"), st.getText(4));
        l.post();
        // Keeps new lines after the copied ones: source Seqs 1, 2 and 5 leave the next number at
        // 6.
        NextDetailLineNo = std::max<qint64>(NextDetailLineNo, seq + 1);
    }
    // Back to the first line so the grid opens at the top.
    if (l.recordCount() > 0) l.first();
    return true;
}

// Draws the label from the figures stored on the order, without recomputing the lines.
void TfrmSalesOrder::GetBillToData() { lblTaxes->setText(sales::taxesText(header(), sales::storedFigures(header()))); }

void TfrmSalesOrder::headerBeforePost()
{
    db::Query& h = header();
    // Checks run in order: customer, freight method, then at least one line.
    if (h.isNull(CustomerID)) ui::refuseAt(editCustomerNo, QStringLiteral("Data 'Konsumen' harus diisi!"));
    if (h.isNull(FrtPaymentMethod))
        ui::refuseAt(cboFrtPaymentMethod, QStringLiteral("Data 'Metode Pembayaran biaya kirim' harus dipilih!"));
    if (!lines() || lines()->isEmpty()) {
        // The grid is shown first so the refusal can point at it.
        linesGrid()->show();
        ui::refuseAt(linesGrid(), QStringLiteral("Belum memasukan data item."));
    }
    // The stored total and buckets are those of the lines as they are written.
    try {
        // Too many tax letters or an amount beyond Money's range is refused at the grid rather
        // than saved.
        sales::storeFigures(h, sales::orderFigures(*lines(), sales::documentTaxes(h)));
    } catch (const receivables::TooManyTaxes&) {
        ui::refuseAt(linesGrid(), sales::tooManyTaxesMessage());
    } catch (const db::MoneyOverflow& e) {
        ui::refuseAt(linesGrid(), QString::fromUtf8(e.what()));
    }
}

void TfrmSalesOrder::showState()
{
    db::Query& h = header();
    // Nothing to show without a current or edited row.
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const QString number = h.asString(QStringLiteral("OrderNo"));
    const bool customer = !h.isNull(CustomerID);
    if (copy_ && isNewDocument())
        setWindowTitle(QStringLiteral("New (copied) Sales Order"));
    else
        setWindowTitle(isNewDocument() && (!customer || number.isEmpty())
                           ? QStringLiteral("Order Penjualan Baru")
                           : QStringLiteral("Order penjualan ") + number);
    // Codes 1 to 4 map to index 0 to 3; null or out-of-range gives -1, which blanks the combo.
    // Code 3 gives index 2, "Completed".
    const auto codeIndex = [&h](const QString& field) {
        const qint64 code = h.asInt(field);
        return !h.isNull(field) && code >= 1 && code <= 4 ? int(code - 1) : -1;
    };
    cboOrderStatus->setCurrentIndex(codeIndex(OrderStatus));
    cboFrtPaymentMethod->setCurrentIndex(codeIndex(FrtPaymentMethod));
    txtAddress->setText(customerAddress());
    txtAddress->setVisible(customer);
    txtShipToAddress->setText(shiptoAddress());
    txtShipToAddress->setVisible(customer);
    // "Sama" appears only for a customer order without its own ship-to address.
    lblShiptoSame->setVisible(customer && h.isNull(QStringLiteral("ShiptoID")));
    const QVariant currency = h.value(QStringLiteral("CurrencyID"));
    // Empty without a currency, else the currency's name from the lookups.
    txtCurrencyName->setText(currency.isNull()
                                 ? QString()
                                 : core::dmLookUps()
                                       .tblCurrency()
                                       .lookup(QStringLiteral("CurrencyID"), currency, QStringLiteral("CurrencyName"))
                                       .toString());
}

// ---------------------------------------------------------------------------------------
// The lines

QString TfrmSalesOrder::itemChangeRefusal() const
{
    // Empty without shipments; the validator throws only when shipments exist, so that empty text
    // is never shown.
    return numberOfShipments() > 0 ? QStringLiteral("Item tidak bisa diubah... \r") + ShipmentsMade : QString();
}

void TfrmSalesOrder::itemChanged(db::Dataset& l)
{
    // The customer's price list only: without its price the line has none.
    const QVariant priceList = header().value(QStringLiteral("PriceListID"));
    // The default price is the customer's price-list price or none.
    takeItemDefaults(l, receivables::priceListPrice(l.database(), priceList, l.value(ItemID)));
}

void TfrmSalesOrder::lineBeforePost(db::Dataset& ds)
{
    // A line without an item is refused at the item column.
    requireLineValue(ds, ItemID, ItemNoColumn,
                     QStringLiteral("Data 'No. Item' harus diisi...\rSilahkan masukkan item atau tekan Esc untuk "
                                    "membatalkan."));
    // A line bringing a fourth tax letter is refused before it is taken, so the line, the
    // buckets and the total stay as they were.
    try {
        // Only the exceptions matter here; the figures are discarded and computed again after the
        // post.
        sales::orderFigures(ds, sales::documentTaxes(header()));
    } catch (const receivables::TooManyTaxes&) {
        ui::refuseAt(linesGrid(), sales::tooManyTaxesMessage());
    } catch (const db::MoneyOverflow& e) {
        ui::refuseAt(linesGrid(), QString::fromUtf8(e.what()));
    }
}

// An empty value toggles the flag; true or false sets it.
void TfrmSalesOrder::setCompleted(std::optional<bool> completed)
{
    try {
        db::Query& l = *lines();
        // Nothing to change on an empty grid with no line being added.
        if (l.currentRow() < 0 && !l.isEditing()) return;
        if (!l.isEditing()) l.edit();
        l.setValue(QStringLiteral("Completed"), completed.value_or(!l.asBool(QStringLiteral("Completed"))));
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

bool TfrmSalesOrder::lineKeyTyped(int column, QChar key)
{
    // Other columns keep the shared editor's keys.
    if (column != CompletedColumn) return sales::SalesDocumentEditor::lineKeyTyped(column, key);
    const QChar k = key.toLower();
    // y and n set the flag, space toggles it, and every other key is swallowed, returning true so
    // no text reaches the cell.
    if (k == QLatin1Char('y'))
        setCompleted(true);
    else if (k == QLatin1Char('n'))
        setCompleted(false);
    else if (k == QLatin1Char(' '))
        setCompleted(std::nullopt);
    return true;
}

bool TfrmSalesOrder::lineDoubleClick(int column)
{
    // A double click or a click on the Completed column toggles the flag; other columns go to the
    // shared editor.
    if (column != CompletedColumn) return sales::SalesDocumentEditor::lineDoubleClick(column);
    setCompleted(std::nullopt);
    return true;
}

bool TfrmSalesOrder::lineClicked(const QModelIndex& cell)
{
    if (cell.column() != CompletedColumn) return sales::SalesDocumentEditor::lineClicked(cell);
    setCompleted(std::nullopt);
    return true;
}

void TfrmSalesOrder::enterInGrid()
{
    const QModelIndex current = linesGrid()->currentIndex();
    // Without a current cell, Enter acts as if on Qty.
    const int column = current.isValid() ? current.column() : QtyColumn;
    // Row 0 on an empty grid keeps the index valid.
    const int row = std::max(lines()->currentRow(), 0);
    const auto moveTo = [&](int c) { linesGrid()->setCurrentIndex(linesModel()->index(row, c)); };
    // Skips the computed lot column between the description and the price.
    if (column == DescriptionColumn) return moveTo(PriceColumn);   // the lot count is computed
    // The amount is computed and the columns after it hidden, but for the completed flag.
    if (column >= PriceColumn) {
        // With shipments, Enter from the price stops at Completed; without them Completed is
        // skipped. Qty, item, description, price then goes to the next line's Qty.
        if (numberOfShipments() > 0 && column < CompletedColumn) return moveTo(CompletedColumn);
        return nextLine(QtyColumn);
    }
    moveTo(column + 1);
}

// ---------------------------------------------------------------------------------------
// After the save

void TfrmSalesOrder::afterSave(bool inserted)
{
    // Only a new order is looked for in the list.
    if (inserted) sales::SalesDocumentEditor::afterSave(inserted);
}
