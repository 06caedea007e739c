#pragma once
// The receivables aging ("Umur Piutang") and its summary ("Rekap Umur Piutang"): every invoice
// that still owes something and is not deleted, posted or not (an unposted one reads "Not
// Posted"), aged on the as-of date by customer (see core::AgedReport; the party prefix of the
// item names is "Customer"). A minimum owed or a minimum age leaves out the customers that
// miss it, judged on all their open invoices.

#include "core/AgedReport.h"

namespace db {
class Database;
}

namespace receivables {

// A selection of a currency and a customer for the receivables reports.
core::PartySelection customerSelection();

}  // namespace receivables

class TrptAgedTrialBalance : public core::AgedReport {
public:
    TrptAgedTrialBalance(db::Database& db, bool quickReportA4);

protected:
    TrptAgedTrialBalance(db::Database& db, bool summary, bool quickReportA4);
};

class TrptAgedReceivablesSummary : public TrptAgedTrialBalance {
public:
    TrptAgedReceivablesSummary(db::Database& db, bool quickReportA4);
};
