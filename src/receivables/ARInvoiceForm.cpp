/*
 * Edits receivables invoices: an ARInv header with ARInvDet lines, plus item and ship-to lookups
 * kept open beside them. A new record takes its number at once. Setting the customer fills the
 * terms, taxes and default delivery address, and choosing an item fills its price and tax letters.
 * Every stored or deleted line recomputes the header totals through RunningLineSums. The save
 * refuses incomplete or unsettleable invoices and may post the invoice in the same write, with any
 * refusal shown after saving. oldCustomerId_ records which customer qryShipto_ holds, and
 * postingMessage_ carries the posting result from documentWritten to afterSave.
 */
#include "receivables/ARInvoiceForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "core/FirstWarehouse.h"
#include "core/LookUpsData.h"
#include "core/ModuleLinks.h"
#include "core/Security.h"
#include "core/Session.h"
#include "ledger/PeriodTest.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "receivables/ReceivablesInvoicePosting.h"
#include "platform/ui/PickButtonDelegate.h"
#include "platform/ui/WindowParts.h"
#include "receivables/ARInvoiceBalanceForm.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/InvoiceCustomer.h"
#include "receivables/InvoiceNumbering.h"
#include "receivables/InvoiceTotals.h"
#include "receivables/ItemSoldSearchForm.h"
#include "receivables/LineAmount.h"
#include "receivables/LotColumns.h"
#include "receivables/RunningLineSums.h"
#include "receivables/SellingPrice.h"

namespace {

// Declared ahead so buildLines can hand it to the running sums; it is defined below with the other
// header helpers.
receivables::TaxedLine taxedLine(const db::Record& r, const db::Query& items);

const QString CustomerID = QStringLiteral("CustomerID");
const QString ShiptoID = QStringLiteral("ShiptoID");
const QString ItemID = QStringLiteral("ItemID");
// Negative amounts show in parentheses; amounts keep two decimals plus an optional third.
const QString AmountFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");
// Prices show two to five decimals, so a unit price like 1.23456 is not rounded on screen.
const QString PriceFormat = QStringLiteral("#,###,##0.00###;(#,###,##0.00###)");
// Leads both the changed-record message and every other save failure message.
const QString Failure = QStringLiteral("Tidak dapat menambah atau mengubah invoice...");

// Ties the editor to ARInv keyed by ARInvoiceID and to the frmARInvoices list, shows five line
// rows, and starts new lines in the quantity column.
ui::EditorSettings invoiceSettings()
{
    ui::EditorSettings s = ui::tableEditorSettings(
        QString::fromLatin1(TfrmARInvoice::InstanceName), QStringLiteral("ARInv"), QStringLiteral("ARInvoiceID"),
        QStringLiteral("frmARInvoices"), QStringLiteral("No. invoice harus unik"));
    s.messages.changed = Failure + QStringLiteral("\rData telah diubah atau dihapus sejak terakhir kali ditampilkan.");
    s.messages.prefix = Failure;
    s.rowsShown = 5;
    s.firstLineColumn = TfrmARInvoice::QtyColumn;
    return s;
}

// A null value leaves a money field blank instead of showing zero, which is how a fresh invoice
// with nothing entered stays empty.
QVariant moneyOrEmpty(db::Money m, bool empty) { return empty ? QVariant() : db::moneyValue(m); }

}  // namespace

// The ship-to query matches on CustomerID, so with a null parameter it returns no rows until a
// customer is chosen; the item table is ordered by description for the lookups.
TfrmARInvoice::TfrmARInvoice(db::Database& db, QWidget* parent)
    : core::DocumentEditor(db, invoiceSettings(), parent),
      qryShipto_(db, {QStringLiteral("SELECT *"), QStringLiteral("FROM Shipto"),
                      QStringLiteral("WHERE CustomerID =:CustomerID")}),
      tblItem_(db, {QStringLiteral("SELECT ItemID, ItemNo, ItemDescription, TaxCodes, UnitWgtGross"),
                    QStringLiteral("FROM Item"), QStringLiteral("ORDER BY ItemDescription")})
{
    setWindowTitle(QStringLiteral("Piutang"));
    core::TdmLookUps& lookups = core::dmLookUps();
    // The lookup tables read by the combo boxes and by showState are requested here, before any
    // binding.
    lookups.tblTax();
    lookups.tblCustomer();
    lookups.tblWarehse();
    lookups.tblCurrency();
    tblItem_.open();
    qryShipto_.setParam(CustomerID, QVariant());
    // The address is computed per ship-to row and must be added before the query opens.
    qryShipto_.addCalculatedField(
        QStringLiteral("ShiptoAddress"), db::ColType::String,
        [](const db::Record& r) { return receivables::shiptoAddress(r); }, 200);
    qryShipto_.open();
    buildHeader();
    buildLines();
    // The listener is added only after both builds, so that calls it receives find every control
    // in place.
    header().addListener(this);
    widenToLines();
}

// Removing the listener keeps the header from calling into an editor that is being destroyed.
TfrmARInvoice::~TfrmARInvoice() { header().removeListener(this); }

void TfrmARInvoice::buildHeader()
{
    QWidget* panel = headerPanel();
    const auto edit = [panel](const char* name, int maxLength = 0) {
        auto* e = ui::named(new QLineEdit(panel), name);
        if (maxLength > 0) e->setMaxLength(maxLength);
        return e;
    };
    const auto label = [panel](const char* name, const QString& text = {}) {
        return ui::named(new QLabel(text, panel), name);
    };
    // Invoice and customer numbers are both capped at ten characters.
    editInvoiceNo = edit("editInvoiceNo", 10);
    editInvoiceNo->setMaximumWidth(110);
    chkPrinted = ui::named(new QCheckBox(QStringLiteral("Cetak"), panel), "chkPrinted");
    editCustomerNo = edit("editCustomerNo", 10);
    editCustomerNo->setMinimumWidth(90);
    editCustomerNo->setMaximumWidth(110);
    cboCustomer = ui::named(new QComboBox(panel), "cboCustomer");
    cboCustomer->setMinimumContentsLength(24);
    btnCustomer = ui::named(new QToolButton(panel), "btnCustomer");
    btnCustomer->setText(QStringLiteral("..."));
    btnCustomer->setFocusPolicy(Qt::NoFocus);
    txtAddress = label("txtAddress");
    cboShipto = ui::named(new QComboBox(panel), "cboShipto");
    cboShipto->setMinimumContentsLength(24);
    btnShipto = ui::named(new QToolButton(panel), "btnShipto");
    btnShipto->setText(QStringLiteral("..."));
    btnShipto->setFocusPolicy(Qt::NoFocus);
    lblNoShipto = label("lblNoShipto", QStringLiteral("#"));
    txtShiptoAddress = label("txtShiptoAddress");
    editInvoiceDate = ui::named(new ui::DateEdit(panel), "editInvoiceDate");
    editInvoiceDate->setMinimumWidth(120);
    editGLPeriod = edit("editGLPeriod", 2);
    editGLPeriod->setMaximumWidth(40);
    editGLYear = edit("editGLYear");
    editGLYear->setMinimumWidth(50);
    editGLYear->setMaximumWidth(60);
    txtTerms = label("txtTerms");
    txtCurrency = label("txtCurrency");
    editDescription = edit("editDescription", 60);
    editPurchaseOrderNo = edit("editPurchaseOrderNo", 10);
    editPurchaseOrderNo->setToolTip(QStringLiteral("No Order Penjualan"));
    editPurchaseOrderNo->setMaximumWidth(110);
    editInvoiceAmount = edit("editInvoiceAmount");
    editShippingCost = edit("editShippingCost");
    editPaidAmount = edit("editPaidAmount");
    editOwing = edit("editOwing");
    for (QLineEdit* e : {editInvoiceAmount, editShippingCost, editPaidAmount, editOwing}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(140);
    }
    lblPosted = label("lblPosted", QStringLiteral("POSTED"));
    lblPosted->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblPosted->hide();
    // The tax summary sits under the lines grid rather than in the header panel, so it is parented
    // to the editor.
    lblTaxes = ui::named(new QLabel(this), "lblTaxes");
    addBottomControl(lblTaxes);

    db::Query& h = header();
    // The display labels are the names used when a required field is refused.
    h.declareField(QStringLiteral("InvoiceNo")).setDisplayLabel(QStringLiteral("No. Invoice")).setRequired(true);
    h.declareField(QStringLiteral("InvoiceDate"))
        .setDisplayLabel(QStringLiteral("Tanggal"))
        .setDisplayFormat(QStringLiteral("dd mmm yy"))
        .setRequired(true);
    // The four money fields share one display format and edit with two to three decimals.
    for (const char* f : {"InvoiceAmount", "ShippingCost", "PaidAmount", "Owing"})
        h.declareField(QString::fromLatin1(f)).setDisplayFormat(AmountFormat).setEditFormat(QStringLiteral("0.00#"));

    bindEdit(editInvoiceNo, QStringLiteral("InvoiceNo"));
    setDuplicateFocus(editInvoiceNo);
    bindCheck(chkPrinted, QStringLiteral("Printed"));
    bindCombo(cboCustomer, CustomerID, core::dmLookUps().tblCustomer(), CustomerID, QStringLiteral("CustomerName"))
        ->addListColumn(QStringLiteral("CustomerNo"));
    bindCombo(cboShipto, ShiptoID, qryShipto_, ShiptoID, QStringLiteral("ShipToName"))
        ->addListColumn(QStringLiteral("ShipToAddressLine1"));
    bindDate(editInvoiceDate, QStringLiteral("InvoiceDate"), QStringLiteral("Invoice Date"));
    bindPeriod(editGLPeriod, editGLYear);
    bindEdit(editDescription, QStringLiteral("Description"));
    bindEdit(editPurchaseOrderNo, QStringLiteral("PurchaseOrderNo"));
    bindEdit(editInvoiceAmount, QStringLiteral("InvoiceAmount"));
    bindEdit(editShippingCost, QStringLiteral("ShippingCost"));
    bindEdit(editPaidAmount, QStringLiteral("PaidAmount"));
    bindEdit(editOwing, QStringLiteral("Owing"));
    // Invoice amount and owing are written by recalcTotals, and the paid amount comes from
    // payments; only the shipping cost among the money edits is typed.
    explainReadOnly(editInvoiceAmount,
                    QStringLiteral("Jumlah invoice tidak dapat diubah...\r\rNilai total invoice hasil "
                                   "kalkulasi berdasarkan total item dan pajak."));
    explainReadOnly(editPaidAmount, QStringLiteral("Jumlah pembayaran tidak dapat diubah...\r\rNilai pembayaran hasil "
                                                   "kalkulasi dari data pembayaran yang dimasukkan untuk faktur ini."));
    explainReadOnly(editOwing, QStringLiteral("Jumlah piutang tidak dapat diubah...\r\rNilai piutang hasil kalkulasi "
                                              "jumlah invoice dikurangi jumlah pembayaran dan potongan."));

    // The customer by number through the customer pick dialog; the box shows the stored one.
    customerBox_ = new ui::MasterNumberBox(*this, editCustomerNo, CustomerID);
    // The number shown comes from the Customer table each time, and an id with no row shows an
    // empty box.
    customerBox_->numberOf = [&db = h.database()](const QVariant& id) {
        db::Statement st(db, "SELECT CustomerNo FROM Customer WHERE CustomerID = :id");
        st.bind(":id", id);
        return st.step() ? st.getText(0) : QString();
    };
    // The dialog opens on the current customer, with the key typed into the box passed on as the
    // start of the search.
    customerBox_->pick = [](QWidget* box, qint64 current, QChar key) {
        receivables::CustomerPick pick;
        pick.currentCustomerId = current;
        pick.passedKey = key;
        return receivables::pickCustomer(box, pick);
    };
    // After a customer is accepted, Enter goes on to the delivery address.
    customerBox_->enterMovesTo = cboShipto;
    setFieldControl(CustomerID, editCustomerNo);
    // The result is discarded: the call is made for what it refuses. openCopy catches the
    // ui::InputError that setting such a customer raises.
    h.declareField(CustomerID).setDisplayLabel(QStringLiteral("Konsumen")).onValidate +=
        [this](db::Field&, const QVariant& value) {
            if (!value.isNull()) receivables::invoiceCustomer(header().database(), value);
        };
    // A customer change refills the terms and addresses; a tax id change copies that tax's code
    // and rate; a shipping cost change recomputes the totals.
    h.declareField(CustomerID).onChange += [this](db::Field&) { customerChanged(); };
    h.declareField(QStringLiteral("Tax1ID")).onChange += [this](db::Field&) { taxChanged(1); };
    h.declareField(QStringLiteral("Tax2ID")).onChange += [this](db::Field&) { taxChanged(2); };
    h.declareField(QStringLiteral("ShippingCost")).onChange += [this](db::Field&) { recalcTotals(); };
    h.onNewRecord += [this](db::Dataset& ds) { newInvoice(ds); };

    // Opens the customer list positioned on the invoice's current customer, if it has one.
    connect(btnCustomer, &QToolButton::clicked, this, [this] {
        core::openListAt(this, &header(), CustomerID,
                         [](std::optional<qint64> id) { receivables::openCustomersAt(id); });
    });
    // Does nothing without an active header and a customer, and any failure is reported rather
    // than thrown out of the click.
    connect(btnShipto, &QToolButton::clicked, this, [this] {
        ui::reportFailures(this, [this] {
            if (header().isActive() && !header().isNull(CustomerID))
                receivables::openCustomerEditor(header().asInt(CustomerID), true);
        });
    });

    // The grid has four columns: captions, inputs, right-hand captions and amounts; only the input
    // column stretches.
    auto* grid = new QGridLayout(panel);
    const auto caption = [panel](const char* text) { return new QLabel(QString::fromUtf8(text), panel); };
    const auto line = [](std::initializer_list<QWidget*> widgets, bool stretch = true) {
        auto* l = new QHBoxLayout;
        for (QWidget* w : widgets) l->addWidget(w);
        if (stretch) l->addStretch(1);
        return l;
    };
    grid->addWidget(caption("No. Invoice:"), 0, 0);
    grid->addLayout(line({editInvoiceNo, chkPrinted}), 0, 1);
    grid->addWidget(txtCurrency, 0, 2);
    grid->addWidget(lblPosted, 0, 3, Qt::AlignRight);
    grid->addWidget(caption("Konsumen:"), 1, 0);
    grid->addLayout(line({editCustomerNo, cboCustomer, btnCustomer}, false), 1, 1);
    grid->addWidget(caption("Jumlah:"), 1, 2);
    grid->addWidget(editInvoiceAmount, 1, 3);
    grid->addWidget(txtAddress, 2, 1);
    grid->addWidget(caption("Biaya Kirim:"), 2, 2);
    grid->addWidget(editShippingCost, 2, 3);
    grid->addWidget(caption("Kirim ke:"), 3, 0);
    grid->addLayout(line({cboShipto, btnShipto, lblNoShipto}, false), 3, 1);
    grid->addWidget(caption("Pembayaran:"), 3, 2);
    grid->addWidget(editPaidAmount, 3, 3);
    grid->addWidget(txtShiptoAddress, 4, 1);
    grid->addWidget(caption("Piutang:"), 4, 2);
    grid->addWidget(editOwing, 4, 3);
    grid->addWidget(caption("Taggal:"), 5, 0);
    grid->addLayout(line({editInvoiceDate, caption("Periode:"), editGLPeriod, editGLYear}), 5, 1);
    grid->addWidget(txtTerms, 5, 2, 1, 2);
    grid->addWidget(caption("Deskripsi:"), 6, 0);
    grid->addWidget(editDescription, 6, 1);
    grid->addWidget(caption("No Surat:"), 6, 2);
    grid->addWidget(editPurchaseOrderNo, 6, 3);
    grid->setColumnStretch(1, 1);

    // Tab runs through the header in reading order and leaves the shipping cost for the lines
    // grid.
    QWidget* order[] = {
        editInvoiceNo, chkPrinted, editCustomerNo,  cboCustomer,         cboShipto,        editInvoiceDate->lineEdit(),
        editGLPeriod,  editGLYear, editDescription, editPurchaseOrderNo, editShippingCost, linesGrid()};
    // Each widget is chained to the next, so twelve entries make eleven links.
    for (size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
    setLastHeaderEdit(editShippingCost);
}

void TfrmARInvoice::buildLines()
{
    // Lines belong to the header through ARInvoiceID and are numbered and ordered by Seq.
    db::Query& l = addLines({QStringLiteral("SELECT *"), QStringLiteral("FROM ARInvDet"),
                             QStringLiteral("WHERE ARInvoiceID =:ARInvoiceID"), QStringLiteral("ORDER BY Seq")},
                            QStringLiteral("ARInvoiceID"), QStringLiteral("Seq"));
    l.declareField(QStringLiteral("UnitPrice")).setDisplayFormat(PriceFormat).setEditFormat(QStringLiteral("0.00##"));
    // Item number, description and gross unit weight are looked up from tblItem_ through the
    // line's ItemID.
    l.addLookupField(QStringLiteral("ItemNo"), db::ColType::String, ItemID, tblItem_, ItemID, QStringLiteral("ItemNo"),
                     20);
    l.addLookupField(QStringLiteral("ItemDescription"), db::ColType::String, ItemID, tblItem_, ItemID,
                     QStringLiteral("ItemDescription"), 40);
    l.addLookupField(QStringLiteral("UnitWgtGross"), db::ColType::Float, ItemID, tblItem_, ItemID,
                     QStringLiteral("UnitWgtGross"));
    // The subtotal is recomputed from quantity, unit price and unit weight. A missing quantity or
    // price can give no amount, and an overflow shows an empty cell instead of failing the whole
    // grid.
    l.addCalculatedField(QStringLiteral("ExtAmount"), db::ColType::Currency, [](const db::Record& r) -> QVariant {
         try {
             const auto amount = receivables::lineAmount(
                 r.isNull(QStringLiteral("Quantity")) ? std::nullopt
                                                      : std::optional<double>(r.asDouble(QStringLiteral("Quantity"))),
                 r.isNull(QStringLiteral("UnitPrice"))
                     ? std::nullopt
                     : std::optional<db::Money>(r.asMoney(QStringLiteral("UnitPrice"))),
                 r.asDouble(QStringLiteral("UnitWgtGross")));
             return amount ? db::moneyValue(*amount) : QVariant();
         } catch (const db::MoneyOverflow&) {
             return {};
         }
     }).setDisplayFormat(AmountFormat);
    // Adds the lot count derived from the quantity, shown in the lot column.
    receivables::addLotCountField(l, QStringLiteral("Quantity"));
    l.declareField(ItemID).onChange += [this](db::Field& f) { itemChanged(f.dataset()); };
    // The total follows every line stored, dropped or deleted.
    lineSums_ = std::make_unique<receivables::RunningLineSums>(
        l, [this](const db::Record& r) { return taxedLine(r, tblItem_); }, &tblItem_);
    // Both a stored line and a deleted line change the invoice total, so both recompute it.
    l.afterPost += [this](db::Dataset&) { recalcTotals(); };
    l.afterDelete += [this](db::Dataset&) { recalcTotals(); };

    ui::DatasetModel* m = linesModel();
    // The column constants used below address columns by position, so this order decides what they
    // point at.
    m->addColumn(QStringLiteral("Quantity"), QStringLiteral("Qty"), 70);
    m->addColumn(QStringLiteral("ItemNo"), QStringLiteral("No. Item"), 100);
    m->addColumn(QStringLiteral("ItemDescription"), QStringLiteral("Deskripsi"), 250);
    receivables::addLotColumn(*m);
    m->addColumn(QStringLiteral("UnitPrice"), QStringLiteral("Harga"), 100);
    receivables::captionPricePerLot(*m, PriceColumn);
    m->addColumn(QStringLiteral("ExtAmount"), QStringLiteral("Subtotal"), 110);
    m->addColumn(QStringLiteral("ItemOvDesc"), QStringLiteral("Override Description"), 150);
    auto* pickButton = new ui::PickButtonDelegate(linesGrid());
    // Item number and description are not typed in place; a pick button on each opens the item
    // dialog through pickItem.
    for (int c : {int(ItemNoColumn), int(DescriptionColumn)}) {
        m->column(c).readOnly = true;
        linesGrid()->setItemDelegateForColumn(c, pickButton);
    }
    // The subtotal is computed, so it is never edited.
    m->column(SubtotalColumn).readOnly = true;
    setPickColumns({ItemNoColumn, DescriptionColumn}, ItemID,
                   [this](int column, QChar typed) { pickItem(column, typed); });
    m->attachView(linesGrid());
    // The override description keeps its column but stays hidden.
    linesGrid()->setColumnHidden(OvDescColumn, true);
    ui::stretchWidestColumn(linesGrid());
    // A model reset rebuilds the columns, so the widest column is stretched again each time.
    connect(m, &QAbstractItemModel::modelReset, this, [this] { ui::stretchWidestColumn(linesGrid()); });
}

// ---------------------------------------------------------------------------------------
// A new invoice and what the customer brings

void TfrmARInvoice::newInvoice(db::Dataset& ds)
{
    // Taken at once, outside the invoice's own save: an abandoned invoice uses them up.
    const receivables::DocumentNumbers taken = receivables::InvoiceNumbering::takeInvoice(ds.database());
    // The id and number come from one reservation, so the two always belong together.
    ds.setValue(QStringLiteral("ARInvoiceID"), qint64(taken.id));
    ds.setValue(QStringLiteral("InvoiceNo"), taken.number);
    const QDate today = db::Clock::instance().today();
    ds.setValue(QStringLiteral("InvoiceDate"), today);
    // A new invoice starts unprinted, unposted, not an opening balance and not from a sales order.
    for (const char* f : {"Printed", "Posted", "IsBalance", "SOInvoice"}) ds.setValue(QString::fromLatin1(f), false);
    const core::CompanyRecord& company = core::Session::current().company();
    // A company default of zero falls back to today: with no default set, an invoice dated in
    // month 3 gets GLPeriod 3 and today's year.
    const int pp = company.number(QStringLiteral("DefaultPeriodPP"));
    const int yyyy = company.number(QStringLiteral("DefaultPeriodYYYY"));
    ds.setValue(QStringLiteral("GLPeriod"), pp > 0 ? pp : today.month());
    ds.setValue(QStringLiteral("GLYear"), yyyy > 0 ? yyyy : today.year());
    ds.setValue(QStringLiteral("WarehouseID"), core::firstWarehouseId());
    // Clearing the remembered customer makes the first customer on this invoice count as a change,
    // even when it matches the previous invoice's, so its addresses and default ship-to load.
    oldCustomerId_ = QVariant();
}

// With no customer the six terms are cleared and COD is false. With a customer they are copied
// from its record, and the ship-to list and default address follow only when the customer actually
// changed. The totals are then redone under the new taxes.
void TfrmARInvoice::customerChanged()
{
    db::Query& h = header();
    const QVariant customer = h.value(CustomerID);
    // Field names and customer values are matched by index, so both arrays must keep the same
    // order.
    const char* terms[] = {"Tax1ID", "Tax2ID", "DiscPC", "DiscDays", "NetDays", "CurrencyID"};
    if (customer.isNull()) {
        for (const char* f : terms) h.clearValue(QString::fromLatin1(f));
        h.setValue(QStringLiteral("COD"), false);
    } else {
        const receivables::InvoiceCustomer c = receivables::invoiceCustomer(h.database(), customer);
        const QVariant values[] = {c.tax1Id, c.tax2Id, c.discPC, c.discDays, c.netDays, c.currencyId};
        for (size_t i = 0; i < std::size(terms); ++i) h.setValue(QString::fromLatin1(terms[i]), values[i]);
        h.setValue(QStringLiteral("COD"), c.cod);
    }
    // Setting the same customer again keeps the delivery address already chosen.
    if (!db::sameValue(customer, oldCustomerId_)) {
        followCustomer();
        h.clearValue(ShiptoID);
        // The first address flagged as default wins. With none flagged, ShiptoID stays empty and
        // showState shows the no-address marker.
        for (int row = 0; row < qryShipto_.recordCount(); ++row) {
            const db::Record s = qryShipto_.record(row);
            if (s.asBool(QStringLiteral("DefaultShipto"))) {
                h.setValue(ShiptoID, s.value(ShiptoID));
                break;
            }
        }
    }
    recalcTotals();
}

// The delivery addresses offered are the current customer's.
void TfrmARInvoice::followCustomer()
{
    // Records which customer the addresses belong to; an inactive header gives a null customer and
    // so an empty list.
    const QVariant customer = header().isActive() ? header().value(CustomerID) : QVariant();
    oldCustomerId_ = customer;
    // The parameter only takes effect when the query is reopened.
    qryShipto_.close();
    qryShipto_.setParam(CustomerID, customer);
    qryShipto_.open();
}

// `which` is 1 or 2, for the Tax1ID or Tax2ID change that called it.
void TfrmARInvoice::taxChanged(int which) { receivables::copyTaxCodeAndRate(header(), which); }

// ---------------------------------------------------------------------------------------
// Lines and totals

void TfrmARInvoice::itemChanged(db::Dataset& l)
{
    db::Database& db = l.database();
    const QVariant item = l.value(ItemID);
    QString description, taxCodes;
    if (!item.isNull()) {
        // An item added since the table was opened is not in it yet, so the table is refreshed
        // once before the lookups.
        if (tblItem_.findRow(ItemID, {item}) < 0) tblItem_.refresh();
        description = tblItem_.lookup(ItemID, item, QStringLiteral("ItemDescription")).toString();
        taxCodes = tblItem_.lookup(ItemID, item, QStringLiteral("TaxCodes")).toString();
    }
    const db::Query& h = header();
    // Without a customer there is no price list, and the default selling price is taken without
    // one.
    const QVariant priceList =
        h.isNull(CustomerID) ? QVariant() : receivables::customerPriceList(db, h.value(CustomerID));
    db::Money price = receivables::defaultSellingPrice(db, priceList, item);
    const double rate = receivables::currencyRate(db, h.value(QStringLiteral("CurrencyID")));
    // The converted price is offered only when the currency rate calls for it and the price is
    // non-zero; if the user declines, the default price stays.
    if (receivables::offersConversion(rate) && price != db::Money() &&
        ui::askYesNo(receivables::conversionQuestion(description, rate, QStringLiteral("Nilai tukar:")), this))
        price = receivables::convertedPrice(price, rate);
    l.setValue(QStringLiteral("UnitPrice"), db::moneyValue(price));
    // An item without tax codes stores null rather than an empty string.
    l.setValue(QStringLiteral("TaxCodes"), taxCodes.isEmpty() ? QVariant() : QVariant(taxCodes));
}

namespace {

// Gives the running sums one line's tax letters and amount, with the weight looked up by ItemID in
// `items`.
receivables::TaxedLine taxedLine(const db::Record& r, const db::Query& items)
{
    receivables::TaxedLine t;
    t.taxCodes = r.asString(QStringLiteral("TaxCodes"));
    const double weight = items.lookup(ItemID, r.value(ItemID), QStringLiteral("UnitWgtGross")).toDouble();
    t.amount = receivables::lineAmount(
        r.isNull(QStringLiteral("Quantity")) ? std::nullopt
                                             : std::optional<double>(r.asDouble(QStringLiteral("Quantity"))),
        r.isNull(QStringLiteral("UnitPrice")) ? std::nullopt
                                              : std::optional<db::Money>(r.asMoney(QStringLiteral("UnitPrice"))),
        weight);
    return t;
}

// Carries the header's two tax codes and rates to the totals calculation.
receivables::DocumentTaxes documentTaxes(const db::Record& h)
{
    receivables::DocumentTaxes t;
    t.code1 = h.asString(QStringLiteral("Tax1Code"));
    t.rate1 = h.asDouble(QStringLiteral("Tax1Rate"));
    t.code2 = h.asString(QStringLiteral("Tax2Code"));
    t.rate2 = h.asDouble(QStringLiteral("Tax2Rate"));
    return t;
}

// Everything already settled against the invoice: a paid amount of 100, a discount of 5 and no
// write-off give 105, which the totals subtract to get the amount owing.
db::Money settled(const db::Record& h)
{
    return h.asMoney(QStringLiteral("PaidAmount")) + h.asMoney(QStringLiteral("DiscTakenAmount")) +
           h.asMoney(QStringLiteral("WriteOffAmount"));
}

}  // namespace

// Recomputes the tax buckets, invoice amount and owing from the current lines, shipping cost and
// settlement, and writes them into the header. The header is put into edit mode for this if
// needed.
void TfrmARInvoice::recalcTotals()
{
    db::Query& h = header();
    // A posted invoice keeps its stored figures, and no row means nothing to total.
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing()) || isPosted()) return;
    const db::Record r = h.current();
    // lineSums_ is made in buildLines, after buildHeader has already hooked recalcTotals to field
    // changes; until then the sums are empty.
    const receivables::LineSums sums = lineSums_ ? lineSums_->sums() : receivables::LineSums();
    const db::Money shipping = r.asMoney(QStringLiteral("ShippingCost"));
    // Totals can throw TooManyTaxes or MoneyOverflow; they are computed before h.edit(), so a
    // throw leaves the header state as it was.
    const receivables::InvoiceTotals t = sums.totals(documentTaxes(r), shipping, settled(r));
    if (!h.isEditing()) h.edit();
    const bool noLines = !lines() || lines()->recordCount() == 0;
    // The invoice amount goes blank only with no lines and no shipping cost. Owing also needs
    // nothing settled, so a blank invoice with 50 paid still shows owing.
    const bool empty = noLines && r.isNull(QStringLiteral("ShippingCost"));
    // Three tax buckets map to TaxableAmtCode1..3 and TaxableAmount1..3; a bucket with no letter
    // and a zero amount stores nulls.
    for (int i = 0; i < 3; ++i) {
        const receivables::TaxBucket& b = t.buckets.buckets[static_cast<size_t>(i)];
        const QString n = QString::number(i + 1);
        h.setValue(QStringLiteral("TaxableAmtCode") + n, b.letter.isEmpty() ? QVariant() : QVariant(b.letter));
        h.setValue(QStringLiteral("TaxableAmount") + n,
                   moneyOrEmpty(b.amount, b.letter.isEmpty() && b.amount == db::Money()));
    }
    h.setValue(QStringLiteral("InvoiceAmount"), moneyOrEmpty(t.invoiceAmount, empty));
    h.setValue(QStringLiteral("Owing"), moneyOrEmpty(t.owing, empty && settled(r) == db::Money()));
    showTaxes();
}

// Refreshes the tax label and amounts for the invoice now shown; openInvoice calls it after
// opening a record.
void TfrmARInvoice::GetBillToData() { showTaxes(); }

void TfrmARInvoice::showTaxes()
{
    const db::Query& h = header();
    // The amounts are zeroed first, so with no row they read zero and the label is blank.
    Tax1Amount = Tax2Amount = db::Money();
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) {
        lblTaxes->clear();
        return;
    }
    const db::Record r = h.current();
    const receivables::HeaderTaxes taxes = receivables::headerTaxes(r);
    Tax1Amount = taxes.tax1;
    Tax2Amount = taxes.tax2;
    lblTaxes->setText(receivables::headerTaxLabel(r, taxes));
}

// Refuses a line without an item, then checks that the invoice totals can still be computed.
void TfrmARInvoice::lineBeforePost(db::Dataset& ds)
{
    requireLineValue(
        ds, ItemID, ItemNoColumn,
        QStringLiteral("Data 'No. Item' harus diisi...\rLakukan perubahan atau tekan Esc untuk membatalkan"));
    // The line enters only where the invoice can take it: a fourth tax letter, or an amount
    // beyond what money holds, is refused before anything changes.
    try {
        // The result is discarded: only the exceptions matter, and each becomes a refusal at the
        // lines grid.
        lineSums_->sums().totals(documentTaxes(header().current()),
                                 header().current().asMoney(QStringLiteral("ShippingCost")),
                                 settled(header().current()));
    } catch (const receivables::TooManyTaxes&) {
        ui::refuseAt(linesGrid(), receivables::TooManyTaxes::message());
    } catch (const db::MoneyOverflow& e) {
        ui::refuseAt(linesGrid(), QString::fromUtf8(e.what()));
    }
}

// Enter in the quantity column moves to the description on the same row, and from any other column
// to the next line's quantity; with no current cell it behaves as in the quantity column.
void TfrmARInvoice::enterInGrid()
{
    const QModelIndex current = linesGrid()->currentIndex();
    const int column = current.isValid() ? current.column() : QtyColumn;
    if (column == QtyColumn) {
        // With no current line, row 0 is used.
        linesGrid()->setCurrentIndex(linesModel()->index(std::max(lines()->currentRow(), 0), DescriptionColumn));
        return;
    }
    nextLine(QtyColumn);
}

void TfrmARInvoice::pickItem(int column, QChar typed)
{
    try {
        db::Query& l = *lines();
        // Choosing an item changes the invoice: a posted one refuses here, before the dialog.
        if (isPosted()) {
            header().edit();
            return;
        }
        // An empty lines grid gets a new row for the chosen item to land in.
        if (l.isEmpty() && !l.isEditing()) l.append();
        receivables::ItemSoldPick pick;
        pick.byDescription = column == DescriptionColumn;
        // Zero tells the dialog there is no current item.
        pick.currentItemId = l.isNull(ItemID) ? 0 : l.asInt(ItemID);
        pick.passedKey = typed;
        const QModelIndex cell = linesModel()->index(std::max(l.currentRow(), 0), column);
        const std::optional<receivables::ItemSold> chosen = receivables::pickItemSold(linesGrid(), cell, pick);
        // A cancelled pick leaves the line unchanged.
        if (!chosen) return;
        if (!l.isEditing()) l.edit();
        // Setting ItemID fires itemChanged, which fills the price and tax letters.
        l.setValue(ItemID, chosen->itemId);
    } catch (const std::exception& e) {
        // Any failure, including a refusal raised while editing, is reported here instead of
        // leaving the grid callback.
        ui::reportError(e, this);
    }
}

// ---------------------------------------------------------------------------------------
// Refusals and the save

void TfrmARInvoice::headerBeforeEdit()
{
    const db::Query& h = header();
    // An invoice made from a sales order shipment is refused for editing; a header with no current
    // row is not checked.
    if (h.currentRow() >= 0 && h.asBool(QStringLiteral("SOInvoice")))
        throw ui::InputError(QStringLiteral("Faktur yang dibuat oleh pengiriman order penjualan tidak dapat diubah"));
}

QString TfrmARInvoice::postedMessage() const
{
    return QStringLiteral(
        "Posting invoice tidak dapat diubah...\r\rUntuk membatalkan setalah posting, Anda harus membuat data "
        "sebaliknya (buat invoice dengan nominal sebaliknya (-)). Anda dapat mengahpus invoice/piutang jika "
        "memungkinkan dengan memasukkan data pembayaran palsu.");
}

// Checks in order the customer, the ledger period, that there are lines, and then that the totals
// can be computed.
void TfrmARInvoice::headerBeforePost()
{
    db::Query& h = header();
    if (h.isNull(CustomerID)) ui::refuseAt(editCustomerNo, QStringLiteral("Data 'Konsumen' harus diisi"));
    // The year and period are checked against the company, and editGLPeriod is the control tied to
    // that check.
    PeriodTest(ledger::checkCompanyPeriod(h.database(), int(h.asInt(QStringLiteral("GLYear"))),
                                          int(h.asInt(QStringLiteral("GLPeriod")))),
               editGLPeriod);
    if (!lines() || lines()->recordCount() == 0)
        ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada Item yang dimasukkan"));
    // The figures stored are those of the lines as they stand.
    try {
        // The stored figures are recomputed here, so a total that cannot be formed blocks the save
        // at the grid.
        recalcTotals();
    } catch (const receivables::TooManyTaxes&) {
        ui::refuseAt(linesGrid(), receivables::TooManyTaxes::message());
    } catch (const db::MoneyOverflow& e) {
        ui::refuseAt(linesGrid(), QString::fromUtf8(e.what()));
    }
}

void TfrmARInvoice::documentWritten()
{
    // Where the company posts invoices on saving, the invoice is posted whole (voucher, stock,
    // balance) in the same transaction; an invoice posted already is never posted again. One
    // the posting refuses is saved unposted and the reason is told after the save.
    postingMessage_.clear();
    // postingMessage_ was cleared just before, so a save that does not post shows no message left
    // over from an earlier one.
    if (isPosted() || !core::Session::current().company().flag(QStringLiteral("AutoCreateAR"))) return;
    postingMessage_ = receivables::ReceivablesInvoicePosting(header().database())
                          .postOne(header().value(QStringLiteral("ARInvoiceID")).toLongLong())
                          .message();
}

// Runs the base save handling first, then shows the posting result once; std::exchange empties the
// message as it is shown.
void TfrmARInvoice::afterSave(bool inserted)
{
    core::DocumentEditor::afterSave(inserted);
    if (!postingMessage_.isEmpty()) ui::showInformation(std::exchange(postingMessage_, QString()), this);
}

// ---------------------------------------------------------------------------------------
// What the header shows

void TfrmARInvoice::datasetReset(db::Dataset&)
{
    // An invoice opened: its customer's delivery addresses, its taxes.
    if (header().isActive() && !db::sameValue(header().value(CustomerID), oldCustomerId_)) followCustomer();
    showTaxes();
    showState();
}

// Updates the title, posted marker and customer-dependent texts for the current header row.
void TfrmARInvoice::showState()
{
    const db::Query& h = header();
    if (!h.isActive() || (h.currentRow() < 0 && !h.isEditing())) return;
    const db::Record r = h.current();
    const QString number = r.asString(QStringLiteral("InvoiceNo"));
    const bool withCustomer = !r.isNull(CustomerID);
    // A new invoice is titled as new until it has both a number and a customer; otherwise the
    // title carries its number.
    setWindowTitle(isNewDocument() && (number.isEmpty() || !withCustomer) ? QStringLiteral("Invoice Baru")
                                                                          : QStringLiteral("Invoice ") + number);
    const bool posted = isPosted();
    lblPosted->setVisible(posted);
    // A posted invoice shows the red marker, and its customer number cannot be typed over.
    editCustomerNo->setReadOnly(posted);
    core::TdmLookUps& lookups = core::dmLookUps();
    txtAddress->setText(
        withCustomer
            ? lookups.tblCustomer().lookup(CustomerID, r.value(CustomerID), QStringLiteral("Address")).toString()
            : QString());
    const QVariant shipto = r.value(ShiptoID);
    txtShiptoAddress->setText(
        shipto.isNull() ? QString() : qryShipto_.lookup(ShiptoID, shipto, QStringLiteral("ShiptoAddress")).toString());
    txtTerms->setText(withCustomer ? receivables::invoiceTerms(r) : QString());
    txtCurrency->setText(
        lookups.tblCurrency()
            .lookup(QStringLiteral("CurrencyID"), r.value(QStringLiteral("CurrencyID")), QStringLiteral("CurrencyName"))
            .toString());
    // Address, delivery address and terms show only with a customer.
    for (QWidget* w :
         {static_cast<QWidget*>(txtAddress), static_cast<QWidget*>(txtShiptoAddress), static_cast<QWidget*>(txtTerms)})
        w->setVisible(withCustomer);
    // The marker appears when a customer is set but no delivery address is.
    lblNoShipto->setVisible(withCustomer && shipto.isNull());
}

// ---------------------------------------------------------------------------------------
// The copy

bool TfrmARInvoice::openCopy(qint64 sourceInvoiceId)
{
    db::Database& db = header().database();
    auto src = db.prepare(
        "SELECT CustomerID, ShiptoID, WarehouseID, Description, PurchaseOrderNo\n"
        "FROM ARInv WHERE ARInvoiceID = :id");
    src.bind(":id", int64_t(sourceInvoiceId));
    if (!src.step()) return false;
    const auto column = [&src](int i) { return src.isNull(i) ? QVariant() : src.getValue(i); };
    const QVariant customer = column(0), shipto = column(1), warehouse = column(2), description = column(3),
                   orderNo = column(4);
    // The source row is read into values and the statement reset before openNew starts the new
    // record.
    src.reset();
    openNew();
    db::Query& h = header();
    if (!customer.isNull()) {
        try {
            h.setValue(CustomerID, customer);  // brings the terms, taxes and default address
        } catch (const ui::InputError&) {
            // A customer suspended or removed since: the copy goes without it, as typed anew.
        }
    }
    // Applied after the customer so it replaces the default address customerChanged picked, and
    // skipped when the customer was refused.
    if (!h.isNull(CustomerID)) h.setValue(ShiptoID, shipto);
    if (!warehouse.isNull()) h.setValue(QStringLiteral("WarehouseID"), warehouse);
    // Description and order number are copied even when null, so the copy matches the source.
    h.setValue(QStringLiteral("Description"), description);
    h.setValue(QStringLiteral("PurchaseOrderNo"), orderNo);

    db::Query& l = *lines();
    auto st = db.prepare(
        "SELECT Seq, Quantity, ItemID, UnitPrice, ItemOvDesc FROM ARInvDet\n"
        "WHERE ARInvoiceID = :id ORDER BY Seq");
    st.bind(":id", int64_t(sourceInvoiceId));
    // Each source line is appended in Seq order and keeps its Seq.
    while (st.step()) {
        const qint64 seq = st.getInt64(0);
        l.append();
        l.setValue(QStringLiteral("Seq"), seq);
        if (!st.isNull(1)) l.setValue(QStringLiteral("Quantity"), st.getDouble(1));
        if (!st.isNull(2)) l.setValue(ItemID, qint64(st.getInt64(2)));  // brings the default price and tax letters
        const QVariant copied = st.isNull(3) ? QVariant() : db::moneyValue(st.getMoney(3));
        const db::Money defaultPrice = l.asMoney(QStringLiteral("UnitPrice"));
        // The user is asked only when the copied price differs from the new default; answering no
        // keeps the source invoice's price.
        if (!copied.isNull() && st.getMoney(3) != defaultPrice &&
            !ui::askYesNo(QStringLiteral("'") + l.current().asString(QStringLiteral("ItemDescription")) +
                              QStringLiteral("'") +
                              QStringLiteral(" harga default tidak sama dengan harga faktur asli.") +
                              QStringLiteral("\r") + QStringLiteral("Gunakan harga default?"),
                          this))
            l.setValue(QStringLiteral("UnitPrice"), copied);
        if (!st.isNull(4)) l.setValue(QStringLiteral("ItemOvDesc"), st.getText(4));
        // Each line is stored at once, passing through lineBeforePost and recomputing the totals.
        l.post();
        NextDetailLineNo = std::max<qint64>(NextDetailLineNo, seq + 1);
    }
    // Positions on the first copied line, if there are any.
    if (l.recordCount() > 0) l.first();
    setWindowTitle(QStringLiteral("New (copied) Invoice"));
    return true;
}

// ---------------------------------------------------------------------------------------

namespace receivables {

// Opens an invoice by id in the editor that fits it. It returns null without a session database,
// when the invoice is missing, or when the record will not open.
QWidget* openInvoice(qint64 arInvoiceId)
{
    db::Database* db = core::Session::current().database();
    if (!db) return nullptr;
    db::Statement kind(*db, "SELECT IsBalance FROM ARInv WHERE ARInvoiceID = :id");
    kind.bind(":id", int64_t(arInvoiceId));
    if (!kind.step()) return nullptr;
    // An opening invoice has no lines: it opens in its own editor.
    if (!kind.isNull(0) && kind.getBool(0)) return openOpeningInvoice(arInvoiceId);
    auto editor = std::make_unique<TfrmARInvoice>(*db);
    if (!editor->openRecord(arInvoiceId)) return nullptr;
    editor->GetBillToData();
    // Ownership passes to the window, so the pointer is released rather than destroyed with
    // `editor`.
    TfrmARInvoice* shown = editor.release();  // frees itself when closed
    shown->show();
    return shown;
}

}  // namespace receivables
