/*
 * Adds each line to one LineSums in order, then lets it work out the totals from the document's
 * taxes, shipping cost and amount already settled.
 */
#include "receivables/InvoiceTotals.h"

#include "receivables/RunningLineSums.h"

namespace receivables {

InvoiceTotals invoiceTotals(const std::vector<TaxedLine>& lines, const DocumentTaxes& taxes, db::Money shippingCost,
                            db::Money paidAndSettled)
{
    LineSums sums;
    for (const TaxedLine& line : lines) sums.add(line);
    return sums.totals(taxes, shippingCost, paidAndSettled);
}

}  // namespace receivables
