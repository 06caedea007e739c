#pragma once
// The printed transfer ("Transfer Bank/Kas:" and its number): one transfer on an A5 page with
// its number, period, date, both banks, description and amount. The page stays A5 also when
// the default printer uses A4.

#include <cstdint>

#include "platform/report/Report.h"

namespace db {
class Database;
}

class TrptBankTransfer : public report::Report {
public:
    TrptBankTransfer(db::Database& db, int64_t selectedId);
};
