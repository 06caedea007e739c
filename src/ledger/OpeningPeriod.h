#pragma once
// The period and date a new opening document (an opening receivable or payable) takes: the
// period before the company's default one, or without a default period the month before
// `today`; the year is the company's default year where it has one. The date is the last day
// of that period's month (29 February only in a leap year).

#include <QDate>

namespace ledger {

struct OpeningPeriod {
    int GLYear = 0;
    int GLPeriod = 0;
    QDate InvoiceDate;
};

OpeningPeriod openingPeriod(const QDate& today, int defaultPeriod, int defaultYear);

// The same from the clock and the current company's default period and year.
OpeningPeriod companyOpeningPeriod();

}  // namespace ledger
