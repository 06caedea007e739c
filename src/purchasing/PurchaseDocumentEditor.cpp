/*
 * Shared base of the purchase document editors. It builds and binds the vendor and shipping header
 * controls, fills a new document's defaults, and wires the lines' vendor item to a cached VendItem
 * table, so the item number and description follow the line's VItemID and its price follows the
 * item. addVendorItemFields must run before the lines are used: it opens the cache, adds the
 * lookup fields and stores the vendor combo that pickVendorItem reads. Line posting insists on a
 * vendor item, Enter moves along the grid, and the vendor item picker reports its errors in place.
 */
#include "purchasing/PurchaseDocumentEditor.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "payables/VendorSearchForm.h"
#include "payables/VendorsForm.h"
#include "platform/db/Clock.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/MemoBinder.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowParts.h"
#include "purchasing/PurchaseDocumentParts.h"

namespace purchasing {

namespace {
const QString VItemID = QStringLiteral("VItemID");
const QString VendorID = QStringLiteral("VendorID");
}  // namespace

// The cache holds every vendor item's id, number, description, vendor and cost; it is opened in
// addVendorItemFields.
PurchaseDocumentEditor::PurchaseDocumentEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent)
    : core::DocumentEditor(db, std::move(settings), parent),
      tblVendItem_(db, {QStringLiteral("SELECT VItemID, VItemNo, VItemDescription, VendorID, VCost"),
                        QStringLiteral("FROM VendItem")})
{}

// Creates the controls into the caller's slots in `c`; `suspended` builds the message shown when
// the chosen vendor is suspended.
ui::MasterNumberBox* PurchaseDocumentEditor::buildVendorAndShipping(
    QWidget* panel, const VendorAndShipping& c, std::function<QString(const StoredVendor&)> suspended)
{
    core::TdmLookUps& lookups = core::dmLookUps();
    c.vendorNo = ui::named(new QLineEdit(panel), "editVendorNo");
    c.vendorNo->setMaxLength(10);
    c.vendorNo->setMinimumWidth(90);
    c.vendorNo->setMaximumWidth(110);
    c.vendor = ui::named(new QComboBox(panel), "cboVendor");
    c.vendor->setMinimumContentsLength(24);
    c.vendorButton = ui::named(new QToolButton(panel), "btnVendor");
    c.vendorButton->setText(QStringLiteral("..."));
    c.vendorButton->setFocusPolicy(Qt::NoFocus);
    c.address = ui::named(new QLabel(panel), "txtAddress");
    c.address->hide();
    c.warehouse = ui::named(new QComboBox(panel), "cboWarehouse");
    c.warehouse->setMinimumContentsLength(20);
    c.carrier = ui::named(new QComboBox(panel), "cboCarrier");
    c.carrier->setMinimumContentsLength(20);
    c.freightPayment = ui::named(new QComboBox(panel), "cboFrtPaymentMethod");
    c.freightPayment->setMinimumContentsLength(20);
    c.comments = ui::named(new QPlainTextEdit(panel), "memoComments");
    c.comments->setTabChangesFocus(true);
    // Three text lines high, plus a margin.
    c.comments->setMaximumHeight(c.comments->fontMetrics().lineSpacing() * 3 + 10);
    c.amount = ui::named(new QLineEdit(panel), "editOrderAmount");
    c.amount->setAlignment(Qt::AlignRight);
    c.amount->setMaximumWidth(140);
    // Computed from the lines: grey, out of the Tab order, and nothing to type.
    c.amount->setReadOnly(true);
    c.amount->setFocusPolicy(Qt::ClickFocus);
    c.amount->setStyleSheet(QStringLiteral("background-color: palette(window);"));

    db::Query& h = header();
    // Negative amounts appear in parentheses: -1234.5 shows as (1,234.50).
    h.declareField(QStringLiteral("OrderAmount")).setDisplayFormat(QStringLiteral("#,###,##0.00#;(#,###,##0.00#)"));
    // The vendor combo stores VendorID, shows VendorName and also lists VendorNo.
    bindCombo(c.vendor, VendorID, lookups.tblVendor(), VendorID, QStringLiteral("VendorName"))
        ->addListColumn(QStringLiteral("VendorNo"));
    bindCombo(c.warehouse, QStringLiteral("WarehouseID"), lookups.tblWarehse(), QStringLiteral("WarehouseID"),
              QStringLiteral("WarehouseName"));
    bindCombo(c.carrier, QStringLiteral("CarrierID"), lookups.tblCarrier(), QStringLiteral("CarrierID"),
              QStringLiteral("CarrierName"));
    new ui::ComboBinder(c.freightPayment, h, QStringLiteral("FrtPaymentMethod"), freightTerms());
    setFieldControl(QStringLiteral("FrtPaymentMethod"), c.freightPayment);
    new ui::MemoBinder(c.comments, h, QStringLiteral("Comments"));
    setFieldControl(QStringLiteral("Comments"), c.comments);
    bindEdit(c.amount, QStringLiteral("OrderAmount"));

    // The vendor by number through the vendor pick dialog; the box shows the stored vendor.
    auto* vendorBox = new ui::MasterNumberBox(*this, c.vendorNo, VendorID);
    // The number box shows the stored number of the vendor id it holds.
    vendorBox->numberOf = [&db = h.database()](const QVariant& id) { return storedVendor(db, id).number; };
    // The pick dialog does not offer suspended vendors; the current vendor and the key typed into
    // the box are passed along.
    vendorBox->pick = [](QWidget* edit, qint64 current, QChar key) {
        payables::VendorPick pick;
        pick.allowSuspended = false;
        pick.currentVendorId = current;
        pick.passedKey = key;
        return payables::pickVendorForEdit(edit, pick);
    };
    // A vendor is stored only while it exists and is not suspended.
    h.declareField(VendorID).onValidate += [this, suspended = std::move(suspended)](db::Field&, const QVariant& value) {
        // A null vendor passes, so clearing the vendor is allowed.
        if (value.isNull()) return;
        const StoredVendor v = storedVendor(header().database(), value);
        // When no live vendor is found the message names the stored number, or the raw id when
        // that number is empty: for id 42 with no vendor row, it names "42".
        if (!v.live) throw ui::InputError(vendorNotFound(v.number.isEmpty() ? value.toString() : v.number));
        if (v.suspended) throw ui::InputError(suspended(v));
    };
    connect(c.vendorButton, &QToolButton::clicked, this, [this] {
        // Without an active header, the vendor list opens without a vendor to show.
        const QVariant id = header().isActive() ? header().value(VendorID) : QVariant();
        payables::openVendorsAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });
    return vendorBox;
}

void PurchaseDocumentEditor::newDocumentDefaults(db::Dataset& ds, const QString& dateField)
{
    // Today is taken from the database clock.
    const QDate today = db::Clock::instance().today();
    ds.setValue(dateField, today);
    ds.setValue(QStringLiteral("Posted"), false);
    // Not printed yet, as the lists show it and the print of the unprinted ones finds it.
    if (ds.findField(QStringLiteral("Printed"))) ds.setValue(QStringLiteral("Printed"), false);
    core::CompanyRecord company;
    company.load(ds.database());
    const int period = company.number(QStringLiteral("DefaultPeriodPP"));
    const int year = company.number(QStringLiteral("DefaultPeriodYYYY"));
    // The company's default period is used when it is above zero, otherwise today's month and
    // year: with DefaultPeriodPP 0 in month 7, GLPeriod becomes 7.
    ds.setValue(QStringLiteral("GLPeriod"), period > 0 ? period : today.month());
    ds.setValue(QStringLiteral("GLYear"), year > 0 ? year : today.year());
}

void PurchaseDocumentEditor::addVendorItemFields(db::Query& l, QComboBox* vendorBox)
{
    // Kept so that pickVendorItem can pass the vendor's name to the picker.
    vendorBox_ = vendorBox;
    // Both the item number column and the description column open the vendor item picker.
    setPickColumns({VItemNoColumn, DescriptionColumn}, VItemID,
                   [this](int column, QChar typed) { pickVendorItem(column, typed); });
    // Prices show up to five decimals and are edited with two to four.
    l.declareField(QStringLiteral("UnitCost"))
        .setDisplayFormat(QStringLiteral("#,###,##0.00###;(#,###,##0.00###)"))
        .setEditFormat(QStringLiteral("0.00##"));
    // Opened before the lookup fields that read from it are added.
    tblVendItem_.open();
    // VItemNo and VItemDescription are not stored; they follow VItemID through the cache.
    l.addLookupField(QStringLiteral("VItemNo"), db::ColType::String, VItemID, tblVendItem_, VItemID,
                     QStringLiteral("VItemNo"), 20);
    l.addLookupField(QStringLiteral("VItemDescription"), db::ColType::String, VItemID, tblVendItem_, VItemID,
                     QStringLiteral("VItemDescription"), 40);
    // Every change of VItemID sets the price again.
    l.declareField(VItemID).onChange += [this](db::Field& f) { vendorItemChanged(f.dataset()); };
}

QVariant PurchaseDocumentEditor::vendorItemValue(const QVariant& vendorItemId, const QString& field)
{
    // An item missing from the cache, such as one added in another window, triggers one refresh
    // before the lookup.
    if (tblVendItem_.findRow(VItemID, {vendorItemId}) < 0) tblVendItem_.refresh();
    return tblVendItem_.lookup(VItemID, vendorItemId, field);
}

void PurchaseDocumentEditor::vendorItemChanged(db::Dataset& lines)
{
    // Every new vendor item brings its own price, over whatever was typed before: the price as
    // stored now, which another window may have changed since this one opened.
    const QVariant id = lines.value(VItemID);
    QVariant price;
    if (!id.isNull()) {
        vendorItemValue(id, VItemID);  // listed, so the line shows its number and description
        // The price is read straight from the database, not from the cache.
        auto st = lines.database().prepare("SELECT VCost FROM VendItem WHERE VItemID = :VItemID");
        st.bind(":VItemID", id);
        if (st.step() && !st.isNull(0)) price = db::moneyValue(st.getMoney(0));
    }
    // When there is no item, no row or a null VCost, the typed price is cleared rather than kept.
    if (price.isNull())
        lines.clearValue(QStringLiteral("UnitCost"));
    else
        lines.setValue(QStringLiteral("UnitCost"), price);
}

void PurchaseDocumentEditor::lineBeforePost(db::Dataset& ds)
{
    // Leaving through "&Batal" drops the line without a word.
    if (cancelHasFocus()) throw db::Abort();
    // A line with a vendor item passes; the lines below handle a line without one.
    if (!ds.isNull(VItemID)) return;
    // Puts the cursor on the item number cell of the offending line before refusing it.
    if (ds.currentRow() >= 0) linesGrid()->setCurrentIndex(linesModel()->index(ds.currentRow(), VItemNoColumn));
    ui::refuseAt(linesGrid(),
                 QStringLiteral("Data 'No. Item Supplier' harus diisi...\rIsi atau tekan Esc untuk membatalkan."));
}

void PurchaseDocumentEditor::enterInGrid()
{
    const QModelIndex current = linesGrid()->currentIndex();
    // With no current cell, Enter acts as if it were in the quantity column; the row clamps -1 to
    // 0.
    const int column = current.isValid() ? current.column() : QtyColumn;
    const int row = std::max(lines()->currentRow(), 0);
    // Enter moves from quantity or item number to the description, then to the price, and from any
    // other column to the quantity of the next line.
    switch (column) {
        case QtyColumn:
        case VItemNoColumn:
            linesGrid()->setCurrentIndex(linesModel()->index(row, DescriptionColumn));
            return;
        case DescriptionColumn:
            linesGrid()->setCurrentIndex(linesModel()->index(row, PriceColumn));
            return;
        default:
            nextLine(QtyColumn);
    }
}

void PurchaseDocumentEditor::pickVendorItem(int column, QChar typed)
{
    try {
        // A subclass can refuse the pick through mayPick().
        if (!mayPick()) return;
        LineVendorItemPick pick;
        pick.header = &header();
        pick.lines = lines();
        pick.grid = linesGrid();
        pick.model = linesModel();
        pick.column = column;
        // The picker searches by description only when it is opened from the description column.
        pick.byDescription = column == DescriptionColumn;
        pick.vendorName = vendorBox_ ? vendorBox_->currentText() : QString();
        pick.typed = typed;
        // The picker resolves an item's vendor through the cache.
        pick.vendorOfItem = [this](qint64 item) { return vendorItemValue(item, QStringLiteral("VendorID")); };
        pickLineVendorItem(pick);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

}  // namespace purchasing
