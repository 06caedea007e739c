/*
 * Turns the company record's fiscal year and two period windows into a verdict. Each window
 * compares year × 100 + period: the error window refuses and the warning window only warns.
 * checkPeriod() runs its refusals in a fixed order, and checkTypedPeriod() adds the refusals of
 * empty fields around it. The overloads that take the database load the record again on each call.
 */
#include "ledger/PeriodTest.h"

#include "core/Session.h"

namespace ledger {

PeriodWindows PeriodWindows::fromCompany(const std::function<int(const QString& column)>& number)
{
    auto n = [&](const char* column) { return number(QString::fromLatin1(column)); };
    PeriodWindows w;
    w.FiscalYear = n("FiscalYear");
    w.EPeriodFromYYYY = n("EPeriodFromYYYY");
    w.EPeriodFromPP = n("EPeriodFromPP");
    w.EPeriodToYYYY = n("EPeriodToYYYY");
    w.EPeriodToPP = n("EPeriodToPP");
    w.WPeriodFromYYYY = n("WPeriodFromYYYY");
    w.WPeriodFromPP = n("WPeriodFromPP");
    w.WPeriodToYYYY = n("WPeriodToYYYY");
    w.WPeriodToPP = n("WPeriodToPP");
    return w;
}

bool isLedgerPeriod(int glPeriod) { return glPeriod >= 1 && glPeriod <= 12; }

QString periodRangeMessage() { return QStringLiteral("Periode akuntansi harus antara 1 sampai 12."); }

// Outside [from, to]; an upper bound of 0 or less leaves the window open upwards, the lower
// bound always applies (0 lets everything through).
static bool outside(int p, int fromYYYY, int fromPP, int toYYYY, int toPP)
{
    // Example: a window from 2024/1 to 2024/12 gives 202401 and 202412; 2025/3 gives 202503, which
    // lies above the top, so it is outside.
    const int from = fromYYYY * 100 + fromPP;
    const int to = toYYYY * 100 + toPP;
    return p < from || (to > 0 && p > to);
}

PeriodCheck checkPeriod(const PeriodWindows& c, int glYear, int glPeriod)
{
    // The range test comes first, so a period such as 13 is refused before any company field is
    // looked at.
    if (!isLedgerPeriod(glPeriod)) return {PeriodVerdict::Refuse, periodRangeMessage()};
    if (c.FiscalYear == 0)
        return {PeriodVerdict::Refuse, QStringLiteral("Tahun pembukuan tidak ditemukan...\rLihat data \"Perusahaan\"")};
    if (glYear < c.FiscalYear)
        return {PeriodVerdict::Refuse,
                QStringLiteral("Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\"")};
    const int p = glYear * 100 + glPeriod;
    if (outside(p, c.EPeriodFromYYYY, c.EPeriodFromPP, c.EPeriodToYYYY, c.EPeriodToPP))
        return {PeriodVerdict::Refuse,
                QStringLiteral("Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\"")};
    // Reached only inside the error window; the warning window follows the same rule for its
    // bounds.
    if (outside(p, c.WPeriodFromYYYY, c.WPeriodFromPP, c.WPeriodToYYYY, c.WPeriodToPP))
        return {PeriodVerdict::Warn,
                QStringLiteral("Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\".")};
    return {};
}

static PeriodWindows companyWindows(db::Database& db)
{
    core::CompanyRecord company;
    company.load(db);
    return PeriodWindows::fromCompany([&](const QString& c) { return company.number(c); });
}

PeriodCheck checkCompanyPeriod(db::Database& db, int glYear, int glPeriod)
{
    return checkPeriod(companyWindows(db), glYear, glPeriod);
}

PeriodCheck checkTypedPeriod(const PeriodWindows& c, int glYear, int glPeriod)
{
    // The year's refusals come before the empty period's: the test of period 1 gives them.
    if (c.FiscalYear != 0 && glYear == 0)
        return {PeriodVerdict::Refuse, QStringLiteral("Data 'Tahun Periode' harus diisi"), true};
    if (c.FiscalYear == 0 || glYear < c.FiscalYear) {
        // Period 1 always passes the range test, so this returns the fiscal-year refusal: either a
        // missing fiscal year or a year before it.
        PeriodCheck year = checkPeriod(c, glYear, 1);
        year.yearAtFault = true;
        return year;
    }
    // Reached only with a year at or after the fiscal year, so an empty period is reported once
    // the year is right; yearAtFault stays false.
    if (glPeriod == 0) return {PeriodVerdict::Refuse, QStringLiteral("Data 'Periode' harus diisi")};
    return checkPeriod(c, glYear, glPeriod);
}

PeriodCheck checkTypedPeriod(db::Database& db, int glYear, int glPeriod)
{
    return checkTypedPeriod(companyWindows(db), glYear, glPeriod);
}

}  // namespace ledger
