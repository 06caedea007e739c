#pragma once
// The period test every ledger document applies before it stores its header (journal
// vouchers, invoices, payments, cheques, receipts, adjustments, returns, bank vouchers,
// opening balances): the company's fiscal year, its error window and its warning window.

#include <QString>

#include <functional>

namespace db {
class Database;
}

namespace ledger {

// The company record's fields the test reads; an empty field reads as 0.
struct PeriodWindows {
    int FiscalYear = 0;
    int EPeriodFromYYYY = 0, EPeriodFromPP = 0, EPeriodToYYYY = 0, EPeriodToPP = 0;
    int WPeriodFromYYYY = 0, WPeriodFromPP = 0, WPeriodToYYYY = 0, WPeriodToPP = 0;

    // Taken from any reader of the company record's number columns.
    static PeriodWindows fromCompany(const std::function<int(const QString& column)>& number);
};

enum class PeriodVerdict {
    Pass,
    Warn,     // outside the warning window: store only when the user confirms `message`
    Refuse,   // `message` says why
};

struct PeriodCheck {
    PeriodVerdict verdict = PeriodVerdict::Pass;
    QString message;
    bool yearAtFault = false;  // the year, not the period, is to be put right
};

// Caption of the confirmation asked outside the warning window (OK and Cancel, Cancel the
// default; anything but OK abandons the save silently).
inline constexpr const char* PeriodWarningCaption = "Warning";

// A period number the ledger keeps totals for. Anything else would put lines into the
// history that no total carries, so it is refused wherever a ledger document is stored.
bool isLedgerPeriod(int glPeriod);
QString periodRangeMessage();

PeriodCheck checkPeriod(const PeriodWindows& company, int glYear, int glPeriod);

// The test on the company record as it stands in the file now (another user may have moved
// the windows since the editor opened).
PeriodCheck checkCompanyPeriod(db::Database& db, int glYear, int glPeriod);

// The test of a dialog whose period and year are typed and may still be 0 (applying a count's
// variances): the fiscal year first, then an empty year, a year before the fiscal year, an
// empty period, and then the windows, each refusal in that order.
PeriodCheck checkTypedPeriod(const PeriodWindows& company, int glYear, int glPeriod);
PeriodCheck checkTypedPeriod(db::Database& db, int glYear, int glPeriod);

}  // namespace ledger
