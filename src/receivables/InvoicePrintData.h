#pragma once
// What the printed receivables invoice reads: the invoices with their customer, delivery
// address, warehouse, currency, taxes and staff member, each with the fields the form shows
// worked out (address lines, terms, tax texts and amounts, the subtotal), and the lines of the
// current invoice with their amounts. The report's variables (company phone and address, the
// staff member, the first seven lines) are answered from here too.

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

#include "platform/db/Money.h"

namespace db {
class Database;
}
namespace report {
class MemoryDataSource;
}

namespace receivables {

// "Terms: Tunai" for a cash invoice; else "Terms: " with the discount ("2% 10   ") when it is
// above 0, then "Net <days>", "Bayar saat penerimaan item" for 0 days or "Net 0" when unset.
QString printedInvoiceTerms(bool cod, double discPC, const QVariant& discDays, const QVariant& netDays);

// "<description> @ <rate>%", or the description alone for a rate of 0 or less or a Quebec tax.
QString taxDescriptionRate(const QString& description, const QString& taxName, double rate);

// The tax letters of a line (up to three, in order) that are one of the invoice's two taxes.
QString applicableTaxCodes(const QString& lineCodes, const QString& tax1Code, const QString& tax2Code);

struct PrintedInvoiceLine {
    QString itemDescription;
    double quantity = 0;
    double unitWgtGross = 0;  // the item's; 0 without one
    db::Money unitPrice;
    db::Money extAmount;
    QString applicableTaxCodes;
};

class InvoicePrintData {
public:
    // The invoices of one print: the invoice `invoiceId` (identifier 0 is the first invoice), or
    // without one every live invoice not printed yet.
    // Reads the company record once for the whole run.
    InvoicePrintData(db::Database& db, std::optional<qint64> invoiceId);
    ~InvoicePrintData();

    // The printed invoices in `InvoiceNo` order.
    QList<qint64> invoiceIds() const;

    // The data set "fdbInvoice": every column of the invoice query and the worked-out fields.
    // Owned here; the current row is the invoice the variables answer for.
    report::MemoryDataSource& invoices();

    // The lines of an invoice in `Seq` order.
    std::vector<PrintedInvoiceLine> lines(qint64 invoiceId) const;

    // The report's value callback: Phone, Address, Admin and the variables of lines 1 to 7 of
    // the current invoice; any other name, and a line the invoice does not have, keeps `value`.
    void answer(const QString& name, QVariant& value);

private:
    db::Database& db_;
    std::unique_ptr<report::MemoryDataSource> invoices_;
    QString companyName_, phone_, address_;
    qint64 linesOf_ = -1;  // the invoice whose lines are held
    std::vector<PrintedInvoiceLine> lines_;
};

}  // namespace receivables
