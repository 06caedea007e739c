/*
 * Extends core::DocumentEditor with the customer, tax, ship-to and item handling shared by sales
 * documents. bindCustomer wires the header's customer field to lookup fields, combos, a number box
 * with a picker, and validation and change handlers. A customer change re-reads that customer's
 * taxes, reopens qryShipto_ and picks the default ship-to. oldCustomerId_ tells a real change from
 * a reload, and storedCustomerOpened sets it for a stored document. Item picking, price
 * conversion, the working period and storing line totals with refusals complete the editor.
 */
#include "sales/SalesDocumentEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>

#include "core/LookUpsData.h"
#include "core/Session.h"
#include "platform/db/DatasetField.h"
#include "platform/ui/Binders.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/MasterNumberBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/PickButtonDelegate.h"
#include "receivables/CustomerChecks.h"
#include "receivables/CustomerForm.h"
#include "receivables/CustomerSearchForm.h"
#include "receivables/CustomersForm.h"
#include "receivables/InvoiceCustomer.h"
#include "receivables/ItemSoldSearchForm.h"
#include "receivables/SellingPrice.h"

namespace sales {

namespace {
const QString CustomerID = QStringLiteral("CustomerID");
const QString ShiptoID = QStringLiteral("ShiptoID");
const QString ItemID = QStringLiteral("ItemID");
}  // namespace

// The item table holds only the columns the editor reads. The ship-to query is reopened for each
// customer through its :CustomerID parameter.
SalesDocumentEditor::SalesDocumentEditor(db::Database& db, ui::EditorSettings settings, QWidget* parent)
    : core::DocumentEditor(db, std::move(settings), parent),
      tblItem_(db, {QStringLiteral("SELECT ItemID, ItemNo, ItemDescription, TaxCodes, UnitWgtGross, Backorderable"),
                    QStringLiteral("FROM Item")}),
      qryShipto_(db, {QStringLiteral("SELECT *"), QStringLiteral("FROM ShipTo"),
                      QStringLiteral("WHERE CustomerID =:CustomerID")})
{
    core::TdmLookUps& lookups = core::dmLookUps();
    lookups.tblCustomer();
    lookups.tblTax();
    lookups.tblCarrier();
    lookups.tblCurrency();
    tblItem_.open();
    // Each ship-to row gets a computed one-string address, up to 200 characters, which
    // shiptoAddress reads back.
    qryShipto_.addCalculatedField(QStringLiteral("ShiptoAddress"), db::ColType::String, &receivables::shiptoAddress,
                                  200);
    qryShipto_.setReadOnly(true);
    // A new record forgets the previous customer, so the first customer chosen counts as a change
    // and gets its default ship-to.
    header().onNewRecord += [this](db::Dataset&) {
        oldCustomerId_ = QVariant();
        openShipto(QVariant());
    };
}

void SalesDocumentEditor::bindCustomer(QLineEdit* numberBox, QComboBox* names, QComboBox* shiptos,
                                       QWidget* enterMovesTo)
{
    core::TdmLookUps& lookups = core::dmLookUps();
    db::Query& h = header();
    db::Query& customers = lookups.tblCustomer();
    // CustomerNo and CustomerName show on the header through CustomerID, 40 characters each.
    for (const char* f : {"CustomerNo", "CustomerName"})
        h.addLookupField(QLatin1String(f), db::ColType::String, CustomerID, customers, CustomerID, QLatin1String(f),
                         40);
    for (const char* f : {"PriceListID", "CurrencyID"})
        h.addLookupField(QLatin1String(f), db::ColType::Integer, CustomerID, customers, CustomerID, QLatin1String(f));
    h.addLookupField(QStringLiteral("AllowBackorders"), db::ColType::Boolean, CustomerID, customers, CustomerID,
                     QStringLiteral("AllowBackorders"));
    // Tax1Description and Tax2Description are looked up through the header's own tax ids, not
    // through the customer's.
    for (const char* n : {"1", "2"})
        h.addLookupField(QStringLiteral("Tax%1Description").arg(QLatin1String(n)), db::ColType::String,
                         QStringLiteral("Tax%1ID").arg(QLatin1String(n)), lookups.tblTax(), QStringLiteral("TaxID"),
                         QStringLiteral("TaxDescription"), 40);

    bindCombo(names, CustomerID, customers, CustomerID, QStringLiteral("CustomerName"))
        ->addListColumn(QStringLiteral("CustomerNo"));
    bindCombo(shiptos, ShiptoID, qryShipto_, ShiptoID, QStringLiteral("ShipToName"))
        ->addListColumn(QStringLiteral("ShipToAddressLine1"));

    // numberOf turns an id into the number shown. pick opens the customer search without suspended
    // customers, starting from the current id and any key typed.
    customerBox_ = new ui::MasterNumberBox(*this, numberBox, CustomerID);
    customerBox_->numberOf = [](const QVariant& id) {
        return core::dmLookUps().tblCustomer().lookup(CustomerID, id, QStringLiteral("CustomerNo")).toString();
    };
    customerBox_->pick = [](QWidget* edit, qint64 current, QChar key) {
        return receivables::pickCustomer(edit, {/*allowSuspended=*/false, current, key});
    };
    customerBox_->enterMovesTo = enterMovesTo;
    // A refusal keeps the customer before.
    h.declareField(CustomerID).onValidate += [this](db::Field&, const QVariant& value) {
        // customerGuard runs before the customer's own refusal; a non-empty refusal text aborts
        // the change with an InputError.
        customerGuard(value);
        const QString refusal = receivables::customerRefusal(header().database(), value);
        if (!refusal.isEmpty()) throw ui::InputError(refusal);
    };
    h.declareField(CustomerID).onChange += [this](db::Field&) { customerChanged(); };
    h.declareField(QStringLiteral("Tax1ID")).onChange += [this](db::Field&) { taxChanged(1); };
    h.declareField(QStringLiteral("Tax2ID")).onChange += [this](db::Field&) { taxChanged(2); };
}

void SalesDocumentEditor::connectCustomerButtons(QToolButton* btnCustomer, QToolButton* btnShipto)
{
    connect(btnCustomer, &QToolButton::clicked, this, [this] {
        const QVariant id = header().isActive() ? header().value(CustomerID) : QVariant();
        // The list opens at the current customer, or with no customer chosen when the header is
        // closed or empty.
        receivables::openCustomersAt(id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong()));
    });
    connect(btnShipto, &QToolButton::clicked, this, [this] {
        const QVariant id = header().isActive() ? header().value(CustomerID) : QVariant();
        // The ship-to button does nothing until a customer is chosen.
        if (!id.isNull()) receivables::openCustomerEditor(id.toLongLong(), true);
    });
}

void SalesDocumentEditor::setItemColumns(int itemNoColumn, int descriptionColumn)
{
    descriptionColumn_ = descriptionColumn;
    // Clicks and keys on either column go to pickItem with that column and the typed key. Both
    // columns are read-only in the model, so an item can be set only through the picker.
    setPickColumns({itemNoColumn, descriptionColumn}, ItemID, [this](int column, QChar key) { pickItem(column, key); });
    auto* pickButton = new ui::PickButtonDelegate(linesGrid());
    for (int c : {itemNoColumn, descriptionColumn}) {
        linesModel()->column(c).readOnly = true;
        linesGrid()->setItemDelegateForColumn(c, pickButton);
    }
}

// Takes the loaded customer as the old one, so opening a stored document keeps its ship-to, and
// shows that customer's ship-tos.
void SalesDocumentEditor::storedCustomerOpened()
{
    oldCustomerId_ = header().value(CustomerID);
    openShipto(oldCustomerId_);
}

// The taxes are reset from the customer row on every call, even when the customer stays the same.
// An empty customer, or one with no row, clears both taxes. The ship-to is reset only when the
// customer differs from oldCustomerId_: the first ship-to marked DefaultShipto is chosen, or none.
// figuresChanged runs last, after the taxes are set.
void SalesDocumentEditor::customerChanged()
{
    db::Query& h = header();
    const QVariant id = h.value(CustomerID);
    QVariant tax1, tax2;
    if (!id.isNull()) {
        // As stored now: another window may have changed the customer since this one opened. A
        // customer without a tax leaves it empty.
        auto st = h.database().prepare(
            "SELECT Tax1ID, Tax1ExemptionNo, Tax2ID, Tax2ExemptionNo FROM Customer WHERE CustomerID = :CustomerID");
        st.bind(":CustomerID", id);
        if (st.step()) {
            const auto taxId = [&st](int column) {
                return st.isNull(column) ? QVariant() : QVariant(qint64(st.getInt64(column)));
            };
            // An exemption number stored with the customer's tax can leave that tax empty, by
            // receivables::taxUnlessExempt.
            tax1 = receivables::taxUnlessExempt(taxId(0), st.getText(1));
            tax2 = receivables::taxUnlessExempt(taxId(2), st.getText(3));
        }
    }
    h.setValue(QStringLiteral("Tax1ID"), tax1);
    h.setValue(QStringLiteral("Tax2ID"), tax2);
    if (id != oldCustomerId_) {
        oldCustomerId_ = id;
        openShipto(id);
        QVariant shipto;
        for (int i = 0; i < qryShipto_.recordCount(); ++i)
            if (qryShipto_.record(i).asBool(QStringLiteral("DefaultShipto"))) {
                shipto = qryShipto_.record(i).value(ShiptoID);
                break;
            }
        h.setValue(ShiptoID, shipto);
    }
    figuresChanged();
}

// Copies the code and rate of tax 1 or tax 2 from the tax lookup onto the header. Both are cleared
// when that tax id is empty.
void SalesDocumentEditor::taxChanged(int which)
{
    db::Query& h = header();
    const QString n = QString::number(which);
    const QVariant taxId = h.value(QStringLiteral("Tax%1ID").arg(n));
    db::Query& taxes = core::dmLookUps().tblTax();
    h.setValue(QStringLiteral("Tax%1Code").arg(n),
               taxId.isNull() ? QVariant() : taxes.lookup(QStringLiteral("TaxID"), taxId, QStringLiteral("TaxCode")));
    h.setValue(QStringLiteral("Tax%1Rate").arg(n),
               taxId.isNull() ? QVariant() : taxes.lookup(QStringLiteral("TaxID"), taxId, QStringLiteral("Rate")));
}

void SalesDocumentEditor::openShipto(const QVariant& customerId)
{
    qryShipto_.close();
    // An empty customer binds 0 instead, so the query is still opened.
    qryShipto_.setParam(CustomerID, customerId.isNull() ? QVariant(qint64(0)) : customerId);
    qryShipto_.open();
}

QString SalesDocumentEditor::customerAddress() const
{
    const QVariant customerId = header().value(CustomerID);
    if (customerId.isNull()) return {};
    // Line breaks in the stored address become ", " so the address fits on one line.
    return core::dmLookUps()
        .tblCustomer()
        .lookup(CustomerID, customerId, QStringLiteral("Address"))
        .toString()
        .replace(QLatin1Char('\n'), QStringLiteral(", "));
}

QString SalesDocumentEditor::shiptoAddress() const
{
    const QVariant shipto = header().value(ShiptoID);
    // Empty unless a customer and a ship-to are both set and the ship-to query is open.
    if (header().isNull(CustomerID) || shipto.isNull() || !qryShipto_.isActive()) return {};
    return qryShipto_.lookup(ShiptoID, shipto, QStringLiteral("ShiptoAddress")).toString();
}

void SalesDocumentEditor::takeItemDefaults(db::Dataset& l, std::optional<db::Money> price)
{
    const QVariant item = l.value(ItemID);
    // An item missing from the cached table makes it reload, so an item added since the editor
    // opened can be found.
    if (!item.isNull() && tblItem_.findRow(ItemID, {item}) < 0) tblItem_.refresh();
    const QVariant currency = header().value(QStringLiteral("CurrencyID"));
    // An empty currency gives rate 0, which receivables::offersConversion judges.
    const double rate = currency.isNull()
                            ? 0
                            : core::dmLookUps()
                                  .tblCurrency()
                                  .lookup(QStringLiteral("CurrencyID"), currency, QStringLiteral("ExchangeRate"))
                                  .toDouble();
    // An emptied item or a missing price has nothing worth converting.
    if (!item.isNull() && price && receivables::offersConversion(rate) &&
        ui::askYesNo(receivables::conversionQuestion(l.asString(QStringLiteral("ItemDescription")), rate), this))
        price = receivables::convertedPrice(*price, rate);
    // A missing price clears UnitPrice, so no price from an earlier item stays on the line.
    if (price)
        l.setValue(QStringLiteral("UnitPrice"), *price);
    else
        l.clearValue(QStringLiteral("UnitPrice"));
    const QString taxCodes =
        item.isNull() ? QString() : tblItem_.lookup(ItemID, item, QStringLiteral("TaxCodes")).toString();
    // An empty item, or an item with no tax codes, clears the line's TaxCodes.
    if (taxCodes.isEmpty())
        l.clearValue(QStringLiteral("TaxCodes"));
    else
        l.setValue(QStringLiteral("TaxCodes"), taxCodes);
}

void SalesDocumentEditor::itemPicked(db::Dataset& lines, const receivables::ItemSold& chosen)
{
    // Only the item's id is written to the line here.
    lines.setValue(ItemID, chosen.itemId);
}

void SalesDocumentEditor::pickItem(int column, QChar typed)
{
    // Any error while picking is reported to the user instead of leaving this slot.
    try {
        const QString refusal = itemChangeRefusal();
        if (!refusal.isEmpty()) {
            ui::showError(refusal, this);
            return;
        }
        db::Query& l = *lines();
        // An empty grid gets a line first, so a pick has a row to fill; a row index of −1 falls
        // back to 0.
        if (l.isEmpty()) l.append();
        const int row = std::max(l.currentRow(), 0);
        const QModelIndex cell = linesModel()->index(row, column);
        linesGrid()->setCurrentIndex(cell);
        receivables::ItemSoldPick pick;
        // The search looks by description when it was opened from the description column, and by
        // item number otherwise.
        pick.byDescription = column == descriptionColumn_;
        pick.allowSuspended = false;
        pick.currentItemId = l.isNull(ItemID) ? 0 : l.asInt(ItemID);
        pick.passedKey = typed;
        const std::optional<receivables::ItemSold> chosen = receivables::pickItemSold(linesGrid(), cell, pick);
        // A cancelled search leaves the line as it was.
        if (!chosen) return;
        if (!l.isEditing()) l.edit();
        itemPicked(l, *chosen);
    } catch (const std::exception& e) {
        ui::reportError(e, this);
    }
}

// Uses the company's default period and year when they are 1 or more; otherwise today's month and
// year. For example, period 0 in March gives 3.
void SalesDocumentEditor::setWorkingPeriod(db::Dataset& ds, const QDate& today)
{
    core::CompanyRecord company;
    company.load(ds.database());
    const int period = company.number(QStringLiteral("DefaultPeriodPP"));
    const int year = company.number(QStringLiteral("DefaultPeriodYYYY"));
    ds.setValue(QStringLiteral("GLPeriod"), period >= 1 ? period : today.month());
    ds.setValue(QStringLiteral("GLYear"), year >= 1 ? year : today.year());
}

// Runs the line calculation and turns too many taxes or a money overflow into a refusal at the
// lines grid. Any other exception passes through to the caller.
SalesFigures SalesDocumentEditor::linesFiguresOrRefuse(const std::function<SalesFigures()>& work)
{
    try {
        return work();
    } catch (const receivables::TooManyTaxes&) {
        ui::refuseAt(linesGrid(), tooManyTaxesMessage());
    } catch (const db::MoneyOverflow& e) {
        ui::refuseAt(linesGrid(), QString::fromUtf8(e.what()));
    }
    return {};
}

void SalesDocumentEditor::storeLinesFigures(const std::function<SalesFigures()>& work, const QString& totalField)
{
    // With no lines, the grid is shown before the refusal, so the refusal can point at it.
    if (!lines() || lines()->isEmpty()) {
        linesGrid()->show();
        ui::refuseAt(linesGrid(), QStringLiteral("Tidak ada item yang dimasukkan."));
    }
    storeFigures(header(), linesFiguresOrRefuse(work), totalField);
}

}  // namespace sales
