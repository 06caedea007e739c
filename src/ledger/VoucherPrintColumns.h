#pragma once
// The columns the voucher prints share (journal list and voucher, bank voucher lists and
// vouchers): the period as "3/2025" and the account with its sub-accounts, codes and names,
// read from the rows' `GLPeriod`/`GLYear`, `GLAccount`/`AccountName` and
// `SubAccount1`..`3` / `SubAccount1Name`..`3Name`.

#include <QVariant>

#include "platform/report/ListReport.h"

namespace db {
class Query;
}
namespace ui {
class ListWindow;
}

namespace ledger {

// `Periodppyyyy` of the row ("3/2025").
QVariant periodValue(const report::Context& c);
report::ListColumn periodColumn(double width);
// `GLAccountwSubs` ("Kode Akun") and `AccountNamewSubs` ("Nama", growing).
report::ListColumn accountWithSubsColumn(double width);
report::ListColumn accountNameWithSubsColumn(double width);

// The list query's calculated `Periodppyyyy` (7 characters), from `GLPeriod` and `GLYear`.
void addPeriodField(db::Query& query);
// A list window's "Periode" column over that field, aligned so where given.
int addPeriodColumn(ui::ListWindow& list, int width, Qt::Alignment alignment = {});
// The document lists' calculated `Age`: the days from the row's `dateField` to today (empty
// without a date).
void addAgeField(db::Query& query, const QString& dateField);
// The same as a list report's column "Umur", in whole days.
report::ListColumn ageColumn(const QString& dateField, double width);

}  // namespace ledger
