#pragma once
// The rules of a payables invoice's header that do not need a window, shared by the invoice
// editor and the opening payables editor: the vendor a header may take and what it brings
// (description, currency, discount percent, due and discount dates), the amount owing, the
// early-payment discount, and the check that the lines add up to the invoice amount.

#include <QDate>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>

#include "platform/db/Money.h"

namespace db {
class Database;
}

namespace payables {

// The payables editors' refusal of a two-digit year outside 0 to 99, as the message box shows it
// (\r breaks the line).
inline const QString PayablesYearMessage = QStringLiteral("Period invalid...\rEnter year as 2 digits");

// What an invoice takes from its vendor.
struct InvoiceVendor {
    int64_t VendorID = 0;
    QString VendorNo, VendorName;
    QString DefaultInvDescription;
    QVariant CurrencyID;
    double DiscPC = 0;
    int DelayDays = 0;
    int DiscDays = 0;
};

// The live vendor an invoice may be stored with; throws ui::InputError with "Vendor not found"
// or, unless `allowSuspended`, the "has been suspended" message.
InvoiceVendor invoiceVendor(db::Database& db, int64_t vendorId, bool allowSuspended = false);

// The due date: the invoice date and the vendor's delay days.
QDate invoiceDueDate(const QDate& invoiceDate, const InvoiceVendor& vendor);
// The discount date: the invoice date and the vendor's discount days; none without them.
std::optional<QDate> invoiceDiscountDate(const QDate& invoiceDate, const InvoiceVendor& vendor);

// What is still owed: the amount less what was paid, less the discount once taken.
db::Money invoiceOwing(db::Money amount, db::Money paid, db::Money discount, bool discountTaken);
// The early-payment discount in whole cents, half away from zero; none without an amount or
// a percent.
std::optional<db::Money> invoiceDiscount(db::Money amount, double discountPercent);

// Why the lines do not add up to the amount, asking to increase or decrease them by the
// difference; empty when they do.
QString invoiceLinesMismatch(db::Money amount, db::Money linesTotal);

// A posted receipt of goods that no invoice names yet may be invoiced; throws ui::InputError
// with the message otherwise ("Silahkan posting terlebih dahulu …", "Sudah ada invoice untuk
// No Penerimaan …"). `exceptInvoice` is the invoice being saved from it, left out of the
// search. Returns the receipt's number; false when there is no such receipt.
std::optional<QString> receiptToInvoice(db::Database& db, int64_t receiptId, const QVariant& exceptInvoice = {});

}  // namespace payables
