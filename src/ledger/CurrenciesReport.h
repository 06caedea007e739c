#pragma once
// The printed currency list ("Mata Uang"): name and exchange rate of every live currency, by name.

#include "platform/report/ListReport.h"

class TrptCurrencies : public report::ListReport {
public:
    TrptCurrencies(db::Database& db, bool quickReportA4);
};
