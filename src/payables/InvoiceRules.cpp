/*
 * Header rules for payables invoices that each stand alone. They look up and vet the vendor,
 * derive the due and discount dates from the vendor's day counts, do the owing and discount
 * arithmetic in Money, word the lines-versus-amount message, and check whether a receipt may be
 * invoiced. Only the vendor and receipt functions read the database, each through its own
 * statements.
 */
#include "payables/InvoiceRules.h"

#include "core/SharedRoutines.h"
#include "platform/db/Database.h"
#include "platform/ui/Formats.h"
#include "platform/ui/Messages.h"

namespace payables {

InvoiceVendor invoiceVendor(db::Database& db, int64_t vendorId, bool allowSuspended)
{
    db::Statement st(db,
                     "SELECT VendorNo, VendorName, DefaultInvDescription, CurrencyID, DiscPC, DelayDays, DiscDays,"
                     " Suspended\nFROM Vendor\nWHERE VendorID = :VendorID AND DeletedAt IS NULL");
    st.bind(":VendorID", vendorId);
    // DeletedAt IS NULL makes a deleted vendor read as not found.
    if (!st.step()) throw ui::InputError(QStringLiteral("Vendor not found"));
    InvoiceVendor v;
    v.VendorID = vendorId;
    v.VendorNo = st.getText(0);
    v.VendorName = st.getText(1);
    // A null Suspended counts as not suspended; the check comes before the other fields are filled
    // because a refused vendor returns nothing.
    if (!allowSuspended && !st.isNull(7) && st.getBool(7))
        throw ui::InputError(QStringLiteral("Vendor '") + v.VendorNo + QStringLiteral(": ") + v.VendorName +
                             QStringLiteral("'") + QStringLiteral(" has been suspended"));
    v.DefaultInvDescription = st.getText(2);
    // Kept as a QVariant so a null currency stays null and is not turned into 0.
    v.CurrencyID = st.getValue(3);
    v.DiscPC = st.isNull(4) ? 0 : st.getDouble(4);
    v.DelayDays = st.isNull(5) ? 0 : st.getInt(5);
    v.DiscDays = st.isNull(6) ? 0 : st.getInt(6);
    return v;
}

QDate invoiceDueDate(const QDate& invoiceDate, const InvoiceVendor& vendor)
{
    // Null delay days were read as 0, which makes the due date the invoice date itself.
    return invoiceDate.addDays(vendor.DelayDays);
}

std::optional<QDate> invoiceDiscountDate(const QDate& invoiceDate, const InvoiceVendor& vendor)
{
    // Zero or negative discount days, including a null read as 0, mean there is no discount date.
    if (vendor.DiscDays < 1) return std::nullopt;
    return invoiceDate.addDays(vendor.DiscDays);
}

db::Money invoiceOwing(db::Money amount, db::Money paid, db::Money discount, bool discountTaken)
{
    // For example, 1,000.00 with 400.00 paid and a 20.00 discount leaves 580.00 once the discount
    // is taken, and 600.00 before.
    return amount - paid - (discountTaken ? discount : db::Money());
}

std::optional<db::Money> invoiceDiscount(db::Money amount, double discountPercent)
{
    // The negated comparison also turns away a NaN percent.
    if (amount.isZero() || !(discountPercent > 0)) return std::nullopt;
    // amount × percent / 100, in cents: RoundIt(amount × percent) / 100.
    const long double cents =
        core::RoundIt(static_cast<long double>(amount.raw()) * discountPercent / db::Money::Scale);
    return db::Money::fromRaw(static_cast<int64_t>(cents) * (db::Money::Scale / 100));
}

QString invoiceLinesMismatch(db::Money amount, db::Money linesTotal)
{
    // A positive difference means the lines fall short; an amount of 500.00 against lines of
    // 480.00 asks to increase them by 20.00, and the reverse asks to decrease them by the same
    // 20.00, printed from -d.
    const db::Money d = amount - linesTotal;
    if (d.isZero()) return {};
    const QString format = QStringLiteral("#,###,##0.00#");
    return QStringLiteral("Invoice Amount does not match the total of the GL Amounts: ") +
           ui::formatMoney(linesTotal, format) + QStringLiteral("\r") + QStringLiteral("If the invoice amount ") +
           ui::formatMoney(amount, format) +
           (d > db::Money()
                ? QStringLiteral(" is correct, increase the GL amount(s) by ") + ui::formatMoney(d, format)
                : QStringLiteral(" is correct, decrease the GL amount(s) by ") + ui::formatMoney(-d, format));
}

std::optional<QString> receiptToInvoice(db::Database& db, int64_t receiptId, const QVariant& exceptInvoice)
{
    db::Statement receipt(db, "SELECT ReceiptNo, Posted FROM IReceipt WHERE ReceiptID = :ReceiptID");
    receipt.bind(":ReceiptID", receiptId);
    // A missing receipt gives none rather than an error, so the caller decides what that means.
    if (!receipt.step()) return std::nullopt;
    const QString number = receipt.getText(0);
    // A null Posted counts as unposted.
    if (receipt.isNull(1) || !receipt.getBool(1))
        throw ui::InputError(QStringLiteral("Silahkan posting terlebih dahulu No Penerimaan '") + number +
                             QStringLiteral("'") + QStringLiteral(" ini, baru buat invoicenya"));
    // Deleted invoices count too: their receipt stays taken.
    db::Statement taken(db,
                        "SELECT 1 FROM APInv\n"
                        "WHERE (ReceiptID = :ReceiptID OR PurchaseOrderNo = :PurchaseOrderNo)\n"
                        "AND APInvoiceID IS NOT :APInvoiceID\n"
                        "LIMIT 1");
    // IS NOT compares without treating null as unknown, so a row is left out only when its id
    // matches exceptInvoice. Matching PurchaseOrderNo against the receipt number also catches
    // invoices that name the receipt only by that number.
    taken.bind(":ReceiptID", receiptId).bind(":PurchaseOrderNo", number).bind(":APInvoiceID", exceptInvoice);
    if (taken.step())
        throw ui::InputError(QStringLiteral("Sudah ada invoice untuk No Penerimaan '") + number + QStringLiteral("'") +
                             QStringLiteral("."));
    return number;
}

}  // namespace payables
