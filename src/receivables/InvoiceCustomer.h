#pragma once
// What a customer brings to an invoice (and to the sales documents that follow its rules): the
// taxes unless the customer is exempt from them, the discount and payment terms, the currency
// and price list; the terms as the invoice shows them; an item's default price for the
// customer, and its conversion into the customer's currency.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

#include "platform/db/Money.h"

namespace db {
class Database;
class Dataset;
class Record;
}  // namespace db

namespace receivables {

struct InvoiceCustomer {
    QString number;
    QString name;
    QVariant tax1Id;  // empty where the customer has an exemption number for it
    QVariant tax2Id;
    QVariant discPC, discDays, netDays;
    bool cod = false;
    QVariant currencyId;
    QVariant priceListId;
};

// A customer's tax as its documents take it: none where the customer holds an exemption
// number for it.
QVariant taxUnlessExempt(const QVariant& taxId, const QString& exemptionNo);
std::optional<int64_t> taxUnlessExempt(std::optional<int64_t> taxId, const QString& exemptionNo);

// The live customer of `customerId`, refused (ui::InputError) when it is not there ("Konsumen
// tidak ditemukan") or suspended ("Konsumen '<no>: <name>' telah ditangguhkan").
InvoiceCustomer invoiceCustomer(db::Database& db, const QVariant& customerId);

// The customer's price list (empty without one).
QVariant customerPriceList(db::Database& db, const QVariant& customerId);

// "Terms: C.O.D.", or "Terms: " with the discount ("2% 10   ") when there is one, then "Net <days>".
QString invoiceTerms(const db::Record& header);

// A delivery address on one line: its address lines, city, province, postal code and country,
// the non-empty ones joined by ", ".
QString shiptoAddress(const db::Record& shipto);

// After the header's `Tax1ID` (`which` 1) or `Tax2ID` changed: the tax's letter and rate as
// they stand now travel with the document (`Tax1Code`/`Tax1Rate`), empty without a tax.
void copyTaxCodeAndRate(db::Dataset& header, int which);

// The two taxes of a header, each from the first of its tax buckets with the tax's letter.
struct HeaderTaxes {
    db::Money tax1, tax2;
};
HeaderTaxes headerTaxes(const db::Record& header);
// The tax label of a header with those taxes ("PPN 11%: 11.00     ").
QString headerTaxLabel(const db::Record& header, const HeaderTaxes& taxes);

// The current exchange rate of a currency (0 when it has none).
double currencyRate(db::Database& db, const QVariant& currencyId);

}  // namespace receivables
