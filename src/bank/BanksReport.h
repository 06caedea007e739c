#pragma once
// The printed bank list ("Bank dan Kas"): name and currency of every bank, deleted ones too,
// since documents that name a deleted bank keep it.

#include "platform/report/ListReport.h"

class TrptBanks : public report::ListReport {
public:
    TrptBanks(db::Database& db, bool quickReportA4);
};
