#pragma once
// The bands of a history of invoices and payments by vendor or customer: a group per party
// under its number and name, a line per invoice or payment (the rows' `RecordType` is "I" or
// "P"), and at the end the count and total of each kind. Amounts of different currencies add
// as they stand.
//
// Item names, for the page model: group headers "<P>No", "<P>Name"; lines "InvoiceNo",
// "ChequeNo", `dateField`, "Amount"; "lblTotal", "InvoiceTotals" and "ChequeTotals" at the end.

#include <vector>

#include "core/PartyReportFrame.h"

namespace core {

// "12 invoice   1,500.00", or "0 invoice" when there are none; alike with " pembayaran".
QString historyCountText(qint64 count, const QString& noun, db::Money total);

// `columns`: party number, name, invoice number, payment reference, date, amount. `prefix`
// names the party's columns ("Vendor": VendorNo, VendorName).
void setHistoryBands(report::Report& report, const std::vector<ReportColumn>& columns, const QString& prefix,
                     const QString& dateField);

}  // namespace core
