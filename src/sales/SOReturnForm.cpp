/*
 * Builds the sales return editor on top of the shared sales document editor. It supplies the
 * header widgets and bound fields, the SORetDet lines with their grid columns, and the figures
 * kept in ReturnAmount and the taxes label. A new return is numbered in newReturn. Choosing a
 * ShipmentID first passes its validate hook, which refuses a change once lines exist and tests the
 * customer; then shipmentChanged copies the shipment's header values. Each line's item must appear
 * in the shipment's ShipDet and takes the QtyShipped and UnitCost of that row before posting.
 * figures() prices the lines by QtyReturn; its result is stored after each line post and again
 * before the header posts.
 */
#include "sales/SOReturnForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include <iterator>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "platform/ui/WindowRegistry.h"
#include "receivables/CustomerChecks.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/LotColumns.h"
#include "receivables/SellingPrice.h"
#include "sales/ShipmentLines.h"
#include "sales/ShipmentSearchForm.h"

namespace {

const QString ShipmentID = QStringLiteral("ShipmentID");
const QString CustomerID = QStringLiteral("CustomerID");
const QString ItemID = QStringLiteral("ItemID");
const QString QtyReturn = QStringLiteral("QtyReturn");
const QString ReturnAmount = QStringLiteral("ReturnAmount");
// Shows two or three decimals with thousands separators, and negatives in parentheses.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

ui::EditorSettings returnSettings()
{
    ui::EditorSettings s =
        ui::tableEditorSettings(QString::fromLatin1(TfrmSOReturn::InstanceName), QStringLiteral("SOReturn"),
                                QStringLiteral("SOReturnID"), QStringLiteral("frmSOReturns"));
    s.rowsShown = 5;
    s.firstLineColumn = TfrmSOReturn::QtyColumn;
    return s;
}

// The shipment's customer, for the customer test before the shipment is taken.
QVariant shipmentCustomer(db::Database& db, const QVariant& shipmentId)
{
    // A null or unknown shipment gives a null customer, and that null is passed on to
    // customerRefusal.
    auto st = db.prepare("SELECT CustomerID FROM Shipment WHERE ShipmentID = :id");
    st.bind(":id", shipmentId);
    return st.step() ? st.getValue(0) : QVariant();
}

}  // namespace

TfrmSOReturn::TfrmSOReturn(db::Database& db, QWidget* parent) : sales::SalesDocumentEditor(db, returnSettings(), parent)
{
    buildEditor(QStringLiteral("Retur Baru"));
    widenToLines();
}

void TfrmSOReturn::buildHeader()
{
    QWidget* panel = headerPanel();
    editShipmentNo = ui::named(new QLineEdit(panel), "editShipmentNo");
    editShipmentNo->setMaxLength(10);
    editShipmentNo->setMaximumWidth(110);
    btnShipment = ui::named(new QToolButton(panel), "btnShipment");
    btnShipment->setText(QStringLiteral("..."));
    btnShipment->setFocusPolicy(Qt::NoFocus);
    editReturnDate = ui::named(new ui::DateEdit(panel), "editReturnDate");
    editReturnDate->setMinimumWidth(120);
    editGLPeriod = ui::named(new QLineEdit(panel), "editGLPeriod");
    editGLPeriod->setMaximumWidth(40);
    editGLYear = ui::named(new QLineEdit(panel), "editGLYear");
    editGLYear->setMaximumWidth(40);
    lblPosted = addPostedMark();
    editCustomerNo = ui::named(new QLineEdit(panel), "editCustomerNo");
    editCustomerNo->setMaximumWidth(110);
    cboCustomer = ui::named(new QComboBox(panel), "cboCustomer");
    cboCustomer->setMinimumContentsLength(24);
    // The customer comes with the shipment.
    editCustomerNo->setEnabled(false);
    cboCustomer->setEnabled(false);
    txtAddress = ui::named(new QLabel(panel), "txtAddress");
    // Shown by showState only while the header has a customer.
    txtAddress->hide();
    cboShipto_ = ui::named(new QComboBox(panel), "cboShipto");
    // Bound through bindCustomer below but never shown.
    cboShipto_->hide();
    lblShipFrom = ui::named(new QLabel(panel), "lblShipFrom");
    editDescription = ui::named(new QLineEdit(panel), "editDescription");
    editDescription->setMaxLength(60);
    lblInvoiceNo = ui::named(new QLabel(panel), "lblInvoiceNo");
    lblInvoiceNo->setStyleSheet(QStringLiteral("color: red;"));
    editReturnAmount = ui::named(new QLineEdit(panel), "editReturnAmount");
    editReturnAmount->setAlignment(Qt::AlignRight);
    editReturnAmount->setMaximumWidth(140);
    // The total is read-only and is written only by storeFigures.
    editReturnAmount->setReadOnly(true);
    editReturnAmount->setFocusPolicy(Qt::ClickFocus);
    editReturnAmount->setStyleSheet(QStringLiteral("background-color: palette(window);"));
    // Parented to the window rather than the header panel because it goes to the bottom area
    // through addBottomControl.
    lblTaxes = ui::named(new QLabel(this), "lblTaxes");

    db::Query& h = header();
    h.declareField(QStringLiteral("ReturnDate")).setDisplayFormat(QStringLiteral("dd mmm yy")).setRequired(true);
    h.declareField(QStringLiteral("WarehouseID")).setDisplayLabel(QStringLiteral("Warehouse")).setRequired(true);
    h.declareField(QStringLiteral("CarrierID")).setDisplayLabel(QStringLiteral("Carrier")).setRequired(true);
    h.declareField(QStringLiteral("Posted")).setRequired(true);
    h.declareField(ReturnAmount).setDisplayFormat(AmountFormat);

    bindEdit(editShipmentNo, QStringLiteral("ShipmentNo"));
    bindDate(editReturnDate, QStringLiteral("ReturnDate"), QStringLiteral("Tanggal Retur"));
    bindPeriod(editGLPeriod, editGLYear);
    bindCustomer(editCustomerNo, cboCustomer, cboShipto_, editReturnDate->lineEdit());
    bindEdit(editDescription, QStringLiteral("Description"));
    bindEdit(editReturnAmount, ReturnAmount);

    // Ties the number edit to ShipmentID; numberOf shows the header's ShipmentNo, which
    // shipmentChanged sets.
    shipmentBox_ = new ui::MasterNumberBox(*this, editShipmentNo, ShipmentID);
    shipmentBox_->numberOf = [this](const QVariant&) { return header().asString(QStringLiteral("ShipmentNo")); };
    shipmentBox_->pick = [](QWidget* edit, qint64 current, QChar key) {
        return sales::pickPostedShipment(edit, current, key);
    };
    // The shipment's customer is tested before the shipment is taken: a refusal keeps the one before.
    h.declareField(ShipmentID).onValidate += [this](db::Field&, const QVariant& value) {
        // The lines are the chosen shipment's goods and are never deleted: another shipment
        // would carry items it never shipped.
        const db::Query* l = lines();
        // Refused only when lines exist and the new value differs. Choosing the same shipment
        // again, or any shipment before the first line, passes.
        if (l && l->isActive() && l->recordCount() > 0 && !db::sameValue(value, header().value(ShipmentID)))
            throw ui::InputError(
                QStringLiteral("Retur ini sudah berisi item dari pengiriman yang dipilih. Pengiriman tidak dapat "
                               "diganti; buat retur baru untuk pengiriman lain."));
        // Clearing the shipment skips the customer test.
        if (value.isNull()) return;
        const QString refusal =
            receivables::customerRefusal(header().database(), shipmentCustomer(header().database(), value));
        if (!refusal.isEmpty()) throw ui::InputError(refusal);
    };
    // Runs only after the validate hook above accepted the value.
    h.declareField(ShipmentID).onChange += [this](db::Field& f) { shipmentChanged(f.dataset()); };
    connect(btnShipment, &QToolButton::clicked, this, [this] { btnShipmentClick(); });

    h.onNewRecord += [this](db::Dataset& ds) { newReturn(ds); };
    h.afterOpen += [this](db::Dataset& ds) {
        // A new record (editing) or an empty result is skipped; only a stored return is shown
        // here.
        if (ds.isEditing() || ds.isEmpty()) return;
        storedCustomerOpened();
        // Uses the stored ReturnAmount figures, not figures recomputed from the lines.
        lblTaxes->setText(sales::taxesText(header(), sales::storedFigures(header(), ReturnAmount)));
        showState();
    };

    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return ui::captionLabel(panel, text); };
    const auto line = &ui::controlRow;
    grid->addWidget(caption("No. Kirim:"), 0, 0);
    grid->addLayout(line({editShipmentNo, btnShipment}), 0, 1);
    grid->addWidget(caption("Tanggal:"), 0, 2);
    grid->addLayout(line({editReturnDate}), 0, 3);
    grid->addWidget(lblPosted, 0, 4, Qt::AlignRight);
    grid->addWidget(caption("Konsumen:"), 1, 0);
    grid->addLayout(line({editCustomerNo, cboCustomer}), 1, 1);
    grid->addWidget(caption("Periode:"), 1, 2);
    grid->addLayout(line({editGLPeriod, editGLYear}), 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    invoiceCaption_ = caption("No. Invoice:");
    grid->addWidget(invoiceCaption_, 2, 2);
    grid->addWidget(lblInvoiceNo, 2, 3);
    grid->addWidget(caption("Dari :"), 3, 0);
    grid->addWidget(lblShipFrom, 3, 1);
    grid->addWidget(caption("Total:"), 3, 2);
    grid->addWidget(editReturnAmount, 3, 3);
    grid->addWidget(caption("Deskripsi:"), 4, 0);
    grid->addWidget(editDescription, 4, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    addBottomControl(lblTaxes);

    // Six widgets give five setTabOrder pairs. The shipment button takes no focus, and the
    // customer controls are disabled.
    QWidget* order[] = {editShipmentNo, editReturnDate->lineEdit(), editGLPeriod, editGLYear, editDescription,
                        linesGrid()};
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(editDescription);
}

void TfrmSOReturn::buildLines()
{
    // The lines are keyed by SOReturnID and numbered in Seq.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM SORetDet"),
                             QStringLiteral("WHERE SOReturnID =:SOReturnID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("SOReturnID"), QStringLiteral("Seq"));
    // QtyReturn is the line quantity that the lot and amount fields work from.
    sales::addLineFields(l, items(), QtyReturn);
    l.declareField(ItemID).onChange += [this](db::Field& f) {
        db::Dataset& ds = f.dataset();
        // The customer's price-list price only: none leaves the price empty.
        takeItemDefaults(ds, receivables::priceListPrice(ds.database(), header().value(QStringLiteral("PriceListID")),
                                                         ds.value(ItemID)));
    };
    // Only what the shipment carried comes back.
    l.declareField(ItemID).onValidate += [this](db::Field& f, const QVariant& value) {
        // An empty item passes here; lineBeforePost then requires one.
        if (value.isNull()) return;
        // Any one ShipDet row of the item on the header's shipment is enough.
        auto st = f.dataset().database().prepare(
            "SELECT 1 FROM ShipDet WHERE ShipmentID = :ShipmentID AND ItemID = :ItemID LIMIT 1");
        st.bind(":ShipmentID", header().value(ShipmentID)).bind(":ItemID", value);
        if (!st.step()) throw ui::InputError(QStringLiteral("Item ini tidak ada pada pengiriman yang diretur."));
    };
    // Every posted line recomputes the total and the taxes label.
    l.afterPost += [this](db::Dataset&) { figuresChanged(); };
    // A return's lines are never deleted.
    l.beforeDelete += [](db::Dataset&) { throw db::Abort(); };

    // The columns must be added in LineColumn order: Qty 0, ItemNo 1, Description 2, the lot
    // column 3, Price 4 and Subtotal 5.
    linesModel()->addColumn(QtyReturn, QStringLiteral("Qty"), 70);
    linesModel()->addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 90);
    linesModel()->addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 220);
    // The lots the price applies to, as on the shipment.
    receivables::addLotColumn(*linesModel());
    linesModel()->addColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 100);
    linesModel()->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 110);
    setItemColumns(ItemNoColumn, DescriptionColumn);
    // The price comes from the price list and the subtotal from the figures, so neither is typed
    // in.
    for (int c : {int(PriceColumn), int(SubtotalColumn)}) linesModel()->column(c).readOnly = true;
    receivables::captionPricePerLot(*linesModel(), PriceColumn);
    linesModel()->attachView(linesGrid());
    ui::stretchWidestColumn(linesGrid());
}

void TfrmSOReturn::newReturn(db::Dataset& ds)
{
    db::Database& db = ds.database();
    // Today comes from the database clock, and the working period below is derived from it.
    const QDate today = db::Clock::instance().today();
    // Taken at once, outside the return's own save: an abandoned return uses them up.
    const receivables::DocumentNumbers taken = receivables::InvoiceNumbering::takeReturn(db);
    ds.setValue(QStringLiteral("SOReturnID"), qint64(taken.id));
    ds.setValue(QStringLiteral("ReturnNo"), taken.number);
    ds.setValue(QStringLiteral("ReturnDate"), today);
    ds.setValue(QStringLiteral("Posted"), false);
    ds.setValue(QStringLiteral("BillOfLadingPrinted"), false);
    setWorkingPeriod(ds, today);
    // Takes the lowest WarehouseID. With no warehouses the field stays null, and its required flag
    // refuses the save.
    auto first = db.prepare("SELECT MIN(WarehouseID) FROM Warehse");
    if (first.step() && !first.isNull(0)) ds.setValue(QStringLiteral("WarehouseID"), qint64(first.getInt64(0)));
}

void TfrmSOReturn::btnShipmentClick()
{
    // For a posted return, edit() raises the posted refusal with its message, and the Abort is
    // swallowed so the picker never opens.
    if (isPosted()) {
        try {
            header().edit();  // says why
        } catch (const db::Abort&) {}
        return;
    }
    shipmentBox_->openPicker();
}

void TfrmSOReturn::shipmentChanged(db::Dataset& h)
{
    // The LEFT JOIN keeps a shipment without a ShipTo row; its columns 7 to 13 then come back
    // null.
    auto st = h.database().prepare(
        "SELECT o.WarehouseID, o.CustomerID, o.CarrierID, o.FrtPaymentMethod, o.Description, o.OrderNo,\n"
        "  o.ShiptoID, S.ShipToName, S.ShipToAddressLine1, S.ShipToAddressLine2, S.ShipToCity, S.ShipToStateProv,\n"
        "  S.ShipToZipCode, S.ShipToCountry\n"
        "FROM Shipment o\n"
        "LEFT JOIN ShipTo S ON S.ShiptoID = o.ShiptoID\n"
        "WHERE o.ShipmentID = :ShipmentID");
    st.bind(":ShipmentID", h.value(ShipmentID));
    // An unknown shipment leaves the header as it was.
    if (!st.step()) return;
    h.setValue(QStringLiteral("WarehouseID"), st.getValue(0));
    h.setValue(CustomerID, st.getValue(1));
    h.setValue(QStringLiteral("CarrierID"), st.getValue(2));
    h.setValue(QStringLiteral("FrtPaymentMethod"), st.getValue(3));
    h.setValue(QStringLiteral("Description"), st.getValue(4));
    // The shipment's OrderNo column becomes ShipmentNo, the number the box and the window title
    // show.
    h.setValue(QStringLiteral("ShipmentNo"), st.getValue(5));
    // A null ShiptoID means the goods went to the customer's main address.
    if (st.isNull(6)) {
        lblShipFrom->setText(QStringLiteral("Alamat Utama"));
    } else {
        QString address = st.getText(8);
        for (int c = 9; c <= 13; ++c)
            if (!st.getText(c).isEmpty()) address += QStringLiteral(", ") + st.getText(c);
        lblShipFrom->setText(st.getText(7) + QLatin1Char('\n') + address);
    }
}

sales::SalesFigures TfrmSOReturn::figures() const
{
    // The taxes come from the header's customer, and the lines are priced by QtyReturn as shipment
    // lines are priced by their shipped quantity.
    return sales::shipmentFigures(*lines(), sales::documentTaxes(header()), QtyReturn);
}

void TfrmSOReturn::figuresChanged()
{
    db::Query& h = header();
    // Does nothing before the header is open or the lines exist.
    if (!h.isActive() || !lines()) return;
    const sales::SalesFigures f = figures();
    // The figures are stored only while the header is being edited and not posted; the label is
    // refreshed in every case.
    if (h.isEditing() && !isPosted()) sales::storeFigures(h, f, ReturnAmount);
    lblTaxes->setText(sales::taxesText(h, f));
}

QString TfrmSOReturn::postedMessage() const
{
    return QStringLiteral(
        "Data pengiriman tidak dapat diubah akrena sudah diposting...\r\rTo undo a shipment after posting, you must "
        "\"reverse\" it (enter it again with the opposite amount).");
}

QString TfrmSOReturn::itemChangeRefusal() const
{
    // The posted test comes first, so a posted return gives that message even when it has a
    // shipment. An empty string allows the change.
    if (isPosted()) return QStringLiteral("Detail order tidak bisa ditambahkan... \rPengiriman sudah dilakukan.");
    if (header().isNull(ShipmentID)) return QStringLiteral("Pilih No. Kirim terlebih dahulu.");
    return {};
}

void TfrmSOReturn::headerBeforePost()
{
    db::Query& h = header();
    // The period is checked against the company's periods from the header's GLYear and GLPeriod,
    // with editGLPeriod passed alongside.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    // Stores the figures of all lines in ReturnAmount before the header is written.
    storeLinesFigures([this] { return figures(); }, ReturnAmount);
}

void TfrmSOReturn::lineBeforePost(db::Dataset& ds)
{
    requireLineValue(ds, ItemID, ItemNoColumn,
                     QStringLiteral("Data 'No. Item' harus diisi...\rSilahkan masukkan item atau tekan Esc untuk "
                                    "membatalkan."));
    // Each line carries the header's shipment.
    ds.setValue(ShipmentID, header().value(ShipmentID));
    // What the shipment's line of the item carried, for the return document and the posting.
    auto shipped = ds.database().prepare(
        "SELECT QtyShipped, UnitCost FROM ShipDet WHERE ShipmentID = :ShipmentID AND ItemID = :ItemID ORDER BY Seq"
        " LIMIT 1");
    shipped.bind(":ShipmentID", header().value(ShipmentID)).bind(":ItemID", ds.value(ItemID));
    // When the item appears on several shipment lines, the lowest Seq wins. When none is found,
    // both values are set to null.
    const bool found = shipped.step();
    ds.setValue(QStringLiteral("QtyShipped"), found ? shipped.getValue(0) : QVariant());
    // A null cost stays null rather than becoming a money value.
    ds.setValue(QStringLiteral("UnitCost"),
                found && !shipped.isNull(1) ? db::moneyValue(shipped.getMoney(1)) : QVariant());
    // Gets the figures through the same figures() that figuresChanged uses.
    linesFiguresOrRefuse([this] { return figures(); });
}

void TfrmSOReturn::showState()
{
    db::Query& h = header();
    // With no current record and no insert in progress, there is nothing to show.
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const QString number = h.asString(QStringLiteral("ShipmentNo"));
    // For example, a new return with no shipment is titled "Retur Baru"; with ShipmentNo "1001"
    // the title becomes "Retur untuk Order/Pengiriman 1001".
    setWindowTitle(isNewDocument() && number.isEmpty() ? QStringLiteral("Retur Baru")
                                                       : QStringLiteral("Retur untuk Order/Pengiriman ") + number);
    lblPosted->setVisible(isPosted());
    const QString invoiceNo = h.asString(QStringLiteral("InvoiceNo"));
    lblInvoiceNo->setText(invoiceNo);
    // The invoice number and its caption are hidden together while the number is empty.
    lblInvoiceNo->setVisible(!invoiceNo.isEmpty());
    invoiceCaption_->setVisible(!invoiceNo.isEmpty());
    const bool customer = !h.isNull(CustomerID);
    txtAddress->setText(customerAddress());
    // The address label shows only while the header has a customer.
    txtAddress->setVisible(customer);
}
