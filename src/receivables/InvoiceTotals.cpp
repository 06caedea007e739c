#include "receivables/InvoiceTotals.h"

namespace receivables {

InvoiceTotals invoiceTotals(const std::vector<TaxedLine>& lines, const DocumentTaxes& taxes, db::Money shippingCost,
                            db::Money paidAndSettled)
{
    InvoiceTotals t;
    for (const TaxedLine& line : lines) {
        if (!line.amount) continue;
        t.buckets.addLine(line.taxCodes, *line.amount);
        t.lines += *line.amount;
    }
    t.tax1 = t.buckets.taxOn(taxes.code1, taxes.rate1);
    t.tax2 = t.buckets.taxOn(taxes.code2, taxes.rate2);
    t.invoiceAmount = t.lines + t.tax1 + t.tax2 + shippingCost;
    t.owing = t.invoiceAmount - paidAndSettled;
    return t;
}

}  // namespace receivables
