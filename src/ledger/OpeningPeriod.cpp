#include "ledger/OpeningPeriod.h"

#include "core/Session.h"
#include "platform/db/Clock.h"

namespace ledger {

OpeningPeriod openingPeriod(const QDate& today, int defaultPeriod, int defaultYear)
{
    const QDate monthBefore = today.addMonths(-1);
    OpeningPeriod p;
    p.GLYear = defaultYear >= 1 ? defaultYear : monthBefore.year();
    if (defaultPeriod < 1) {
        p.GLPeriod = monthBefore.month();
    } else if (defaultPeriod == 1) {
        // The period before the first is the last one of the year before.
        p.GLPeriod = 12;
        p.GLYear -= 1;
    } else {
        p.GLPeriod = defaultPeriod - 1;
    }
    // From the first of the month, so no impossible date is ever built.
    const QDate first(p.GLYear, p.GLPeriod, 1);
    p.InvoiceDate = first.addDays(first.daysInMonth() - 1);
    return p;
}

OpeningPeriod companyOpeningPeriod()
{
    const core::CompanyRecord& company = core::Session::current().company();
    return openingPeriod(db::Clock::instance().today(), company.number(QStringLiteral("DefaultPeriodPP")),
                         company.number(QStringLiteral("DefaultPeriodYYYY")));
}

}  // namespace ledger
