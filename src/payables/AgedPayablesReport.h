#pragma once
// The aged payables ("Umur Hutang") and their summary ("Rekap Umur Hutang"): the invoices that
// still owe something, as the open payables select them, aged on the as-of date (see
// core::AgedReport; the party prefix of the item names is "Vendor").

#include "core/AgedReport.h"

namespace db {
class Database;
}

class TrptAgedPayables : public core::AgedReport {
public:
    TrptAgedPayables(db::Database& db, bool quickReportA4);

protected:
    TrptAgedPayables(db::Database& db, bool summary, bool quickReportA4);
};

class TrptAgedPayablesSummary : public TrptAgedPayables {
public:
    TrptAgedPayablesSummary(db::Database& db, bool quickReportA4);
};
