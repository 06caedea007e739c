/*
 * Reads a customer's invoicing data and works out an invoice header's taxes, terms and labels.
 * invoiceCustomer refuses missing, deleted or suspended customers and drops any tax the customer
 * is exempt from. copyTaxCodeAndRate writes a tax's letter and rate into the header. headerTaxes
 * and headerTaxLabel then work from those stored letters and rates, not from the current Tax
 * table.
 */
#include "receivables/InvoiceCustomer.h"

#include <QLocale>

#include <cmath>

#include "core/LookUpsData.h"
#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Messages.h"
#include "receivables/TaxBuckets.h"

namespace receivables {

namespace {

// A database null becomes an invalid QVariant rather than a typed zero, so callers can tell
// "unset" apart from 0.
QVariant columnValue(db::Statement& st, int column) { return st.isNull(column) ? QVariant() : st.getValue(column); }

}  // namespace

QVariant taxUnlessExempt(const QVariant& taxId, const QString& exemptionNo)
{
    // Any non-empty exemption number drops the tax; the number itself is not checked.
    return exemptionNo.isEmpty() ? taxId : QVariant();
}

std::optional<int64_t> taxUnlessExempt(std::optional<int64_t> taxId, const QString& exemptionNo)
{
    return exemptionNo.isEmpty() ? taxId : std::nullopt;
}

InvoiceCustomer invoiceCustomer(db::Database& db, const QVariant& customerId)
{
    db::Statement st(db,
                     "SELECT CustomerNo, CustomerName, Suspended, Tax1ID, Tax1ExemptionNo, Tax2ID, Tax2ExemptionNo,\n"
                     " DiscPC, DiscDays, NetDays, COD, CurrencyID, PriceListID\n"
                     "FROM Customer WHERE CustomerID = :id AND DeletedAt IS NULL");
    st.bind(":id", customerId);
    // The DeletedAt filter means a deleted customer gets the same "not found" refusal as a missing
    // one.
    if (!st.step()) throw ui::InputError(QStringLiteral("Konsumen tidak ditemukan"));
    InvoiceCustomer c;
    c.number = st.getText(0);
    c.name = st.getText(1);
    // A null Suspended counts as not suspended.
    if (!st.isNull(2) && st.getBool(2))
        throw ui::InputError(QStringLiteral("Konsumen '") + c.number + QStringLiteral(": ") + c.name +
                             QStringLiteral("'") + QStringLiteral(" telah ditangguhkan"));
    c.tax1Id = taxUnlessExempt(columnValue(st, 3), st.getText(4));
    c.tax2Id = taxUnlessExempt(columnValue(st, 5), st.getText(6));
    c.discPC = columnValue(st, 7);
    c.discDays = columnValue(st, 8);
    c.netDays = columnValue(st, 9);
    c.cod = !st.isNull(10) && st.getBool(10);
    c.currencyId = columnValue(st, 11);
    c.priceListId = columnValue(st, 12);
    return c;
}

QVariant customerPriceList(db::Database& db, const QVariant& customerId)
{
    // Unlike invoiceCustomer, this query does not filter on DeletedAt or Suspended. It returns an
    // empty QVariant when there is no row or no price list.
    db::Statement st(db, "SELECT PriceListID FROM Customer WHERE CustomerID = :id");
    st.bind(":id", customerId);
    return st.step() ? columnValue(st, 0) : QVariant();
}

QString invoiceTerms(const db::Record& h)
{
    QString terms = QStringLiteral("Terms: ");
    // COD takes priority, so any discount and net days are left out.
    if (!h.isNull(QStringLiteral("COD")) && h.asBool(QStringLiteral("COD"))) return terms + QStringLiteral("C.O.D.");
    const double discount = h.isNull(QStringLiteral("DiscPC")) ? 0.0 : h.asDouble(QStringLiteral("DiscPC"));
    // For example, DiscPC 2, DiscDays 10 and NetDays 30 give "Terms: 2% 10   Net 30". A DiscPC of
    // 2.5 prints in the current locale's shortest form, and a zero or null discount gives "Terms:
    // Net 30".
    if (discount > 0)
        terms += QLocale().toString(discount, 'g', QLocale::FloatingPointShortest) + QStringLiteral("% ") +
                 QString::number(h.asInt(QStringLiteral("DiscDays"))) + QStringLiteral("   ");
    return terms + QStringLiteral("Net ") + QString::number(h.asInt(QStringLiteral("NetDays")));
}

QString shiptoAddress(const db::Record& s)
{
    QString address = s.asString(QStringLiteral("ShipToAddressLine1"));
    // The later parts are appended only when they are non-empty, each after ", ".
    for (const char* part : {"ShipToAddressLine2", "ShipToCity", "ShipToStateProv", "ShipToZipCode", "ShipToCountry"}) {
        const QString value = s.asString(QLatin1String(part));
        if (!value.isEmpty()) address += QStringLiteral(", ") + value;
    }
    return address;
}

double currencyRate(db::Database& db, const QVariant& currencyId)
{
    // A null currency returns 0 without querying. A missing row or a null rate also gives 0.
    if (currencyId.isNull()) return 0;
    db::Statement st(db, "SELECT ExchangeRate FROM Currency WHERE CurrencyID = :id");
    st.bind(":id", currencyId);
    return st.step() && !st.isNull(0) ? st.getDouble(0) : 0.0;
}

void copyTaxCodeAndRate(db::Dataset& h, int which)
{
    const QString n = QString::number(which);
    const QVariant tax = h.value(QStringLiteral("Tax%1ID").arg(n));
    QVariant code, rate;
    if (!tax.isNull()) {
        db::Statement st(h.database(), "SELECT TaxCode, Rate FROM Tax WHERE TaxID = :id");
        st.bind(":id", tax);
        if (st.step()) {
            // The buckets hold one letter each: a longer code is known by its first.
            if (!st.isNull(0)) code = st.getText(0).left(1);
            if (!st.isNull(1)) rate = st.getDouble(1);
        }
    }
    // Both fields are written even when there is no tax or no Tax row, so an old letter and rate
    // are cleared to null.
    h.setValue(QStringLiteral("Tax%1Code").arg(n), code);
    h.setValue(QStringLiteral("Tax%1Rate").arg(n), rate);
}

HeaderTaxes headerTaxes(const db::Record& h)
{
    TaxBuckets buckets;
    // The header's three taxable buckets, TaxableAmtCode1..3 with TaxableAmount1..3, are loaded by
    // index. Each tax then comes from TaxBuckets::taxOn, applied to the tax's stored letter and
    // rate.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        buckets.buckets[static_cast<size_t>(i)] = {h.asString(QStringLiteral("TaxableAmtCode") + n),
                                                   h.asMoney(QStringLiteral("TaxableAmount") + n)};
    }
    return {buckets.taxOn(h.asString(QStringLiteral("Tax1Code")), h.asDouble(QStringLiteral("Tax1Rate"))),
            buckets.taxOn(h.asString(QStringLiteral("Tax2Code")), h.asDouble(QStringLiteral("Tax2Rate")))};
}

QString headerTaxLabel(const db::Record& h, const HeaderTaxes& taxes)
{
    const db::Query& tax = core::dmLookUps().tblTax();
    const auto description = [&](const char* field) {
        // The description comes from the lookup module's tax table, matched on the header's Tax1ID
        // or Tax2ID.
        return tax.lookup(QStringLiteral("TaxID"), h.value(QLatin1String(field)), QStringLiteral("TaxDescription"))
            .toString();
    };
    return TaxBuckets::label(description("Tax1ID"), taxes.tax1, description("Tax2ID"), taxes.tax2);
}

}  // namespace receivables
