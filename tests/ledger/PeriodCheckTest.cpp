/*
 * Checks the company period rules against a table of cases, comparing both verdict and message for
 * each, then builds the same windows from a record read by column name. Together the cases set the
 * order of the checks: a missing fiscal year, a period before the fiscal year, then the error
 * window, then the warning window. Only periods 1 to 12 pass the range check.
 */
#include <QMap>

#include <gtest/gtest.h>

#include "ledger/PeriodTest.h"

using ledger::checkPeriod;
using ledger::PeriodVerdict;
using ledger::PeriodWindows;

namespace {

// The messages are compared whole, carriage return included, so every character counts: the
// warning message ends with a full stop and the error message does not.
const QString NoFiscalYear = QStringLiteral("Tahun pembukuan tidak ditemukan...\rLihat data \"Perusahaan\"");
const QString BeforeFiscalYear =
    QStringLiteral("Periode akuntansi kurang dari tahun pembukuan \ryang ada pada data \"Perusahaan\"");
const QString OutsideErrorWindow = QStringLiteral("Periode akuntansi diluar batas \ryang ada pada data \"Perusahaan\"");
const QString OutsideWarningWindow =
    QStringLiteral("Periode akuntansi berada diluar batas \ryang ada pada data \"Perusahaan\".");

// Fiscal year, error window from/to and warning window from/to as YYYYPP.
PeriodWindows company(int fiscalYear, int errorFrom, int errorTo, int warnFrom, int warnTo)
{
    // YYYYPP is split by /100 and %100, so 202406 becomes year 2024 and period 6; a 0 gives year 0
    // and period 0, which the cases treat as no bound.
    PeriodWindows w;
    w.FiscalYear = fiscalYear;
    w.EPeriodFromYYYY = errorFrom / 100;
    w.EPeriodFromPP = errorFrom % 100;
    w.EPeriodToYYYY = errorTo / 100;
    w.EPeriodToPP = errorTo % 100;
    w.WPeriodFromYYYY = warnFrom / 100;
    w.WPeriodFromPP = warnFrom % 100;
    w.WPeriodToYYYY = warnTo / 100;
    w.WPeriodToPP = warnTo % 100;
    return w;
}

}  // namespace

TEST(PeriodTest, RefusesWarnsOrPassesAsTheCompanyWindowsSay)
{
    struct Case {
        PeriodWindows company;
        int year, period;
        PeriodVerdict verdict;
        QString message;
    };
    // No windows at all, so only the fiscal-year and range checks apply: 2023/12 is refused and
    // 2099/12 passes.
    const PeriodWindows open = company(2024, 0, 0, 0, 0);
    const PeriodWindows errorsFrom2024 = company(2020, 202401, 0, 0, 0);
    // Both bounds are inclusive: 2024/6 passes and 2024/7 is refused.
    const PeriodWindows errorsIn2024H1 = company(2020, 202401, 202406, 0, 0);
    // Outside the warning window gives Warn on either side (2023/12 and 2025/1), never Refuse.
    const PeriodWindows warn2024 = company(2020, 0, 0, 202401, 202412);
    const Case cases[] = {
        {company(0, 0, 0, 0, 0), 2025, 3, PeriodVerdict::Refuse, NoFiscalYear},
        {open, 2023, 12, PeriodVerdict::Refuse, BeforeFiscalYear},
        {open, 2024, 1, PeriodVerdict::Pass, {}},
        {open, 2099, 12, PeriodVerdict::Pass, {}},
        // An upper bound of 0 leaves the error window open upwards.
        {errorsFrom2024, 2023, 12, PeriodVerdict::Refuse, OutsideErrorWindow},
        {errorsFrom2024, 2024, 1, PeriodVerdict::Pass, {}},
        {errorsFrom2024, 2030, 12, PeriodVerdict::Pass, {}},
        {errorsIn2024H1, 2024, 6, PeriodVerdict::Pass, {}},
        {errorsIn2024H1, 2024, 7, PeriodVerdict::Refuse, OutsideErrorWindow},
        {warn2024, 2024, 12, PeriodVerdict::Pass, {}},
        {warn2024, 2025, 1, PeriodVerdict::Warn, OutsideWarningWindow},
        {warn2024, 2023, 12, PeriodVerdict::Warn, OutsideWarningWindow},
        // The error window is tested before the warning window.
        {company(2020, 202401, 0, 202401, 202412), 2023, 12, PeriodVerdict::Refuse, OutsideErrorWindow},
        // Only periods 1 to 12 carry totals.
        {open, 2024, 0, PeriodVerdict::Refuse, ledger::periodRangeMessage()},
        {open, 2024, 13, PeriodVerdict::Refuse, ledger::periodRangeMessage()},
    };
    for (const Case& c : cases) {
        const auto got = checkPeriod(c.company, c.year, c.period);
        // The year and period are streamed into the failure text, because the cases carry no names
        // of their own.
        EXPECT_EQ(got.verdict, c.verdict) << c.year << "/" << c.period;
        EXPECT_EQ(got.message, c.message) << c.year << "/" << c.period;
    }
}

TEST(PeriodTest, ReadsTheCompanyRecordByColumnName)
{
    // Error window 2024/2..2024/11 and warning window 2024/3..2024/10, so the expected verdicts go
    // Refuse, Warn, Pass, Pass, Warn, Refuse across periods 1, 2, 3, 10, 11 and 12.
    const QMap<QString, int> record{{"FiscalYear", 2024},     {"EPeriodFromYYYY", 2024}, {"EPeriodFromPP", 2},
                                    {"EPeriodToYYYY", 2024},  {"EPeriodToPP", 11},       {"WPeriodFromYYYY", 2024},
                                    {"WPeriodFromPP", 3},     {"WPeriodToYYYY", 2024},   {"WPeriodToPP", 10}};
    // QMap::value returns 0 for a key it does not hold, so a column read under a wrong name would
    // act as an empty bound.
    const PeriodWindows w = PeriodWindows::fromCompany([&](const QString& column) { return record.value(column); });
    EXPECT_EQ(checkPeriod(w, 2024, 1).verdict, PeriodVerdict::Refuse);
    EXPECT_EQ(checkPeriod(w, 2024, 2).verdict, PeriodVerdict::Warn);
    EXPECT_EQ(checkPeriod(w, 2024, 3).verdict, PeriodVerdict::Pass);
    EXPECT_EQ(checkPeriod(w, 2024, 10).verdict, PeriodVerdict::Pass);
    EXPECT_EQ(checkPeriod(w, 2024, 11).verdict, PeriodVerdict::Warn);
    EXPECT_EQ(checkPeriod(w, 2024, 12).verdict, PeriodVerdict::Refuse);
}
