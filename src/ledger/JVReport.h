#pragma once
// The print of one journal voucher ("Jurnal:  1005"): its date, description, source and
// period, the mark "Auto-Reverse" for a voucher reversed in the next period, one line per
// voucher line with the account and sub-accounts, debit or credit, and the totals.

#include <cstdint>

#include "platform/report/ListReport.h"

class TrptJV : public report::ListReport {
public:
    TrptJV(db::Database& db, int64_t selectedJVID, int64_t jvNumber, bool quickReportA4);
};
