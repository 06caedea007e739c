/*
 * Keeps one query per named master list, built on first use from the kLookups table for the
 * current company database. lookup builds the SELECT from a definition, makes it writable against
 * its table keyed on the first field (or read-only), adds the list's calculated columns, caches
 * it, and opens it whenever it is inactive. closeAll drops every cached query and the scratch
 * query, so the next access rebuilds them against the session's database at that time. Static
 * helpers format names, addresses, vendor terms, month bounds and freight terms.
 */
#include "core/LookUpsData.h"

#include <QLocale>

#include "core/Session.h"
#include "core/SharedRoutines.h"
#include "platform/db/DbError.h"

namespace core {

namespace {

// Live lists add "WHERE DeletedAt IS NULL"; All lists read every row.
enum class Rows { Live, All };

struct LookupDef {
    const char* name;
    const char* table;
    Rows rows;
    // An empty string means no ORDER BY clause.
    const char* order;   // "" = in stored order
    const char* fields;
    // Read-only lists get no update table and no key fields.
    bool readOnly = false;
};

// One entry per master list. The first field is the key.
const LookupDef kLookups[] = {
    {"tblTax", "Tax", Rows::Live, "TaxName", "TaxID, TaxName, Rate, TaxCode, TaxDescription, TaxGLAccountID"},
    {"tblSalesman", "Salesman", Rows::Live, "LastName COLLATE NOCASE, FirstName COLLATE NOCASE",
     "SalesmanID, LastName, FirstName"},
    {"tblCusType", "CusType", Rows::Live, "TypeName", "CustomerTypeID, TypeName"},
    {"tblCurrency", "Currency", Rows::All, "CurrencyName",
     "CurrencyID, CurrencyName, ExchangeRate, GainLossExchangeGLAccntID, APGLAccountID, APDiscGLAccountID, "
     "ARGLAccountID, ARDiscGLAccountID, DfltWriteOffGLAccountID"},
    {"tblItem", "Item", Rows::Live, "ItemDescription",
     "ItemID, ItemNo, ItemDescription, TaxCodes, Suspended, ItemTypeID, "
     "SalesGLAccountID, SalesSubAccount1ID, SalesSubAccount2ID, SalesSubAccount3ID, "
     "COGSGLAccountID, COGSSubAccount1ID, COGSSubAccount2ID, COGSSubAccount3ID, "
     "InventoryGLAccountID, InventorySubAccount1ID, InventorySubAccount2ID, InventorySubAccount3ID, "
     "WgtAvgCost, StandardCost, Backorderable, UnitWgtGross, Notes, QtyProducedPerBatch, MtlResPerBatch, "
     "MinimumQty, Purchased, Sold, Manufactured, Material, Location, ItemSubtypeID, HSCode"},
    {"tblCustomer", "Customer", Rows::Live, "CustomerName",
     "CustomerID, CustomerNo, CustomerName, AddressLine1, AddressLine2, City, StateProv, ZipCode, Country, "
     "Suspended, DiscPC, DiscDays, NetDays, COD, Tax1ID, Tax2ID, Tax1ExemptionNo, Tax2ExemptionNo, "
     "CustomerTypeID, PriceListID, SalesmanID, CurrencyID, Phone, EMail, AllowBackorders, CreditLimit"},
    {"tblGLAccnt", "GLAccnt", Rows::All, "AccountName", "GLAccountID, GLAccount, AccountName, Suspended, AccountType"},
    {"tblVendor", "Vendor", Rows::Live, "VendorName",
     "VendorID, VendorNo, VendorName, AddressLine1, AddressLine2, City, StateProv, ZipCode, Country, "
     "NetDays, DiscDays, DelayDays, DiscPC, DefaultInvDescription, Suspended, CurrencyID, Phone, EMail"},
    {"tblBank", "Bank", Rows::Live, "BankName", "BankID, BankName, CurrencyID, BankGLAccountID"},
    {"tblItemType", "ItemType", Rows::Live, "TypeName", "ItemTypeID, TypeName, Inventory, CostingMethod"},
    {"tblWarehse", "Warehse", Rows::Live, "WarehouseName",
     "WarehouseID, WarehouseName, WHAddressLine1, WHAddressLine2, WHAddressLine3, WHAddressLine4"},
    {"tblCarrier", "Carrier", Rows::Live, "CarrierName", "CarrierID, CarrierName"},
    {"tblLogo", "Logo", Rows::All, "", "LogoID, Logo"},
    {"tblVendItem", "VendItem", Rows::Live, "VItemDescription",
     "VItemID, VItemNo, VItemDescription, VCost, VendorID, ItemID, QtyPerVItem, Suspended"},
    {"tblGLAcSub1", "GLAcSub1", Rows::All, "SubAccountName", "SubAccountID, SubAccount, SubAccountName, Suspended"},
    {"tblGLAcSub2", "GLAcSub2", Rows::All, "SubAccountName", "SubAccountID, SubAccount, SubAccountName, Suspended"},
    {"tblGLAcSub3", "GLAcSub3", Rows::All, "SubAccountName", "SubAccountID, SubAccount, SubAccountName, Suspended"},
    {"tblPriceLst", "PriceLst", Rows::Live, "PriceListName", "PriceListID, PriceListName"},
    {"tblVendType", "VendType", Rows::Live, "TypeName", "VendorTypeID, TypeName"},
    {"tblResource", "Resource", Rows::Live, "ResourceName", "ResourceID, ResourceName, StandardCostHr", true},
    {"tblLot", "Lot", Rows::All, "", "LotID, ItemID, LotNo, ExpiryDate, Completed", true},
};

// Searches the fixed table in order; an unknown name returns null, which lookup turns into a
// DbError.
const LookupDef* findDef(const QString& name)
{
    for (const LookupDef& d : kLookups)
        if (name == QLatin1String(d.name)) return &d;
    return nullptr;
}

QString text(const db::Record& row, const char* field) { return row.asString(QLatin1String(field)); }

// Integers shown as typed; an empty one as "0".
QString numberOrZero(const db::Record& row, const char* field)
{
    // A null DiscDays gives "0", and 10 gives "10".
    return row.isNull(QLatin1String(field)) ? QStringLiteral("0") : QString::number(row.asInt(QLatin1String(field)));
}

// Only four lists get calculated columns; the rest keep their stored fields. The address and terms
// lengths match the cuts their helpers make (100 and 60).
void addCalculatedFields(const QString& name, db::Query& q)
{
    if (name == QLatin1String("tblSalesman")) {
        q.addCalculatedField(
            QStringLiteral("FullName"), db::ColType::String,
            [](const db::Record& r) { return TdmLookUps::fullName(text(r, "FirstName"), text(r, "LastName")); }, 60);
    } else if (name == QLatin1String("tblCustomer")) {
        q.addCalculatedField(QStringLiteral("Address"), db::ColType::String, &TdmLookUps::addressText, 100);
    } else if (name == QLatin1String("tblVendor")) {
        q.addCalculatedField(QStringLiteral("Address"), db::ColType::String, &TdmLookUps::addressText, 100);
        q.addCalculatedField(QStringLiteral("Terms"), db::ColType::String, &TdmLookUps::vendorTerms, 60);
    } else if (name == QLatin1String("tblGLAccnt")) {
        // AccountName30 is a copy of AccountName.
        q.addCalculatedField(
            QStringLiteral("AccountName30"), db::ColType::String,
            [](const db::Record& r) { return text(r, "AccountName"); }, 50);
    }
}

}  // namespace

TdmLookUps& TdmLookUps::instance()
{
    // A function-local static: one module for the whole program, built on first call.
    static TdmLookUps module;
    return module;
}

// Read on every call, so queries built after a company switch use the session's current database;
// throws when no database is open.
db::Database& TdmLookUps::database() const
{
    db::Database* db = Session::current().database();
    if (!db) throw db::DbError(db::DbErrorKind::Other, "Tidak ada database perusahaan yang terbuka.");
    return *db;
}

// Example: the first lookup("tblBank") builds "SELECT BankID, BankName, CurrencyID,
// BankGLAccountID", "FROM Bank", "WHERE DeletedAt IS NULL", "ORDER BY BankName", with update table
// Bank and key BankID. Later calls return the same query.
db::Query& TdmLookUps::lookup(const QString& name)
{
    auto it = lookups_.find(name);
    if (it == lookups_.end()) {
        const LookupDef* def = findDef(name);
        if (!def) throw db::DbError(db::DbErrorKind::Other, "Lookup '" + name.toStdString() + "' tidak dikenal.");
        const QString fields = QLatin1String(def->fields);
        auto q = std::make_unique<db::Query>(
            database(),
            QStringList{QStringLiteral("SELECT ") + fields, QStringLiteral("FROM ") + QLatin1String(def->table),
                        def->rows == Rows::Live ? QStringLiteral("WHERE DeletedAt IS NULL") : QString(),
                        *def->order ? QStringLiteral("ORDER BY ") + QLatin1String(def->order) : QString()});
        if (def->readOnly) {
            q->setReadOnly(true);
        } else {
            q->setUpdateTable(QLatin1String(def->table));
            // The key is the text before the first comma, trimmed: "TaxID" from "TaxID, TaxName,
            // ...".
            q->setKeyFields(fields.section(QLatin1Char(','), 0, 0).trimmed());
        }
        addCalculatedFields(name, *q);
        it = lookups_.emplace(name, std::move(q)).first;
    }
    // An inactive cached query is reopened rather than rebuilt.
    if (!it->second->isActive()) it->second->open();
    return *it->second;
}

// Never builds a query, so refreshIfOpen refreshes only lists already in use and opens none.
bool TdmLookUps::isOpen(const QString& name) const
{
    auto it = lookups_.find(name);
    return it != lookups_.end() && it->second->isActive();
}

void TdmLookUps::refreshIfOpen(const QString& name)
{
    if (isOpen(name)) lookups_.at(name)->refresh();
}

// Maps 1..3 to tblGLAcSub1..3; any other number throws with that number in the message.
db::Query& TdmLookUps::tblGLAcSub(int list)
{
    // The names come from this fixed list, never from a number pasted into a name.
    static const char* const names[] = {"tblGLAcSub1", "tblGLAcSub2", "tblGLAcSub3"};
    if (list < 1 || list > 3)
        throw db::DbError(db::DbErrorKind::Other, "Daftar sub akun " + std::to_string(list) + " tidak ada.");
    return lookup(QLatin1String(names[list - 1]));
}

db::Query& TdmLookUps::qryExecute()
{
    // Created on first use, with no statement, against the current database; closeAll resets it.
    if (!qryExecute_) qryExecute_ = std::make_unique<db::Query>(database());
    return *qryExecute_;
}

void TdmLookUps::closeAll()
{
    // Every query is rebuilt on its next access.
    lookups_.clear();
    qryExecute_.reset();
}

QString TdmLookUps::EncodeCounter(int counter) { return core::EncodeCounter(counter); }
QString TdmLookUps::AddNol(int value) { return core::AddNol(value); }
QDate TdmLookUps::LDOM(const QDate& date) { return core::LDOM(date); }
// Returns day 1 of the same month; the QDateTime overload gives that day at midnight.
QDate TdmLookUps::FDOM(const QDate& date) { return QDate(date.year(), date.month(), 1); }
QDateTime TdmLookUps::FDOM(const QDateTime& date) { return QDateTime(FDOM(date.date()), QTime(0, 0)); }

// Purchase freight terms: "Dibayar Supplier" gives "Prepaid", "Bayar ke Supplier" gives "Prepaid &
// Charge", and the courier term gives "Collect"; any other text, including empty, gives "Pick-up".
QString TdmLookUps::FreightPaymentMethod(const QString& term)
{
    if (term == QLatin1String("Dibayar Supplier")) return QStringLiteral("Prepaid");
    if (term == QLatin1String("Bayar ke Supplier")) return QStringLiteral("Prepaid & Charge");
    if (term == QLatin1String("Bayar ke Ekspedisi/Kurir")) return QStringLiteral("Collect");
    return QStringLiteral("Pick-up");
}

// Sales freight terms use the seller's wording ("Penjual") but share the courier term and the
// "Pick-up" fallback.
QString TdmLookUps::FreightPaymentMethodSold(const QString& term)
{
    if (term == QLatin1String("Dibayar Penjual")) return QStringLiteral("Prepaid");
    if (term == QLatin1String("Bayar ke Penjual")) return QStringLiteral("Prepaid & Charge");
    if (term == QLatin1String("Bayar ke Ekspedisi/Kurir")) return QStringLiteral("Collect");
    return QStringLiteral("Pick-up");
}

// "A" and "B" give "A B"; with only one part given, that part alone is returned with no space;
// both empty give "".
QString TdmLookUps::fullName(const QString& firstName, const QString& lastName)
{
    if (!firstName.isEmpty() && !lastName.isEmpty()) return firstName + QLatin1Char(' ') + lastName;
    return firstName + lastName;
}

// AddressLine1 "L1" and City "C", with the other parts empty, give "L1, C"; the result is cut to
// 100 characters.
QString TdmLookUps::addressText(const db::Record& row)
{
    // An empty first line still leads to ", " before the next part.
    QString address = text(row, "AddressLine1");
    for (const char* part : {"AddressLine2", "City", "StateProv", "ZipCode", "Country"}) {
        const QString value = text(row, part);
        if (!value.isEmpty()) address += QStringLiteral(", ") + value;
    }
    return address.left(100);
}

QStringList TdmLookUps::addressLines(const QString& addressLine2, const QString& city, const QString& stateProv,
                                     const QString& zipCode, const QString& country)
{
    QString locality = city;
    if (!stateProv.isEmpty()) locality += QStringLiteral(", ") + stateProv;
    if (!zipCode.isEmpty()) locality += QStringLiteral("     ") + zipCode;
    if (!addressLine2.isEmpty()) return {addressLine2, locality, country};
    return {locality, country, QString()};
}

// DiscPC 2, DiscDays 10 and a null DelayDays give "Kebijakan: 2% 10      Delay 0"; without a
// discount the result is "Kebijakan:    Delay 0". The decimal separator follows the default
// QLocale, and the text is cut to 60 characters.
QString TdmLookUps::vendorTerms(const db::Record& row)
{
    QString terms = QStringLiteral("Kebijakan: ");
    const double discount = row.asDouble(QStringLiteral("DiscPC"));
    if (discount > 0)
        terms += QLocale().toString(discount, 'g', QLocale::FloatingPointShortest) + QStringLiteral("% ") +
                 numberOrZero(row, "DiscDays") + QStringLiteral("   ");
    terms += QStringLiteral("   Delay ") + numberOrZero(row, "DelayDays");
    return terms.left(60);
}

}  // namespace core
