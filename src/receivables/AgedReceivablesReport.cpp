/*
 * Describes the customer side of the shared aging report: the customer table and alias, the
 * invoice table, the captions and totals, and a marker for unposted invoices. The trial balance
 * and its summary are one class that differs only in the summary flag and title.
 */
#include "receivables/AgedReceivablesReport.h"

namespace {

QVariant notPosted(const report::Context& c)
{
    // Unposted rows carry a "Not Posted" mark, and posted ones an empty text.
    return c.value(QStringLiteral("Posted")).toBool() ? QString() : QStringLiteral("Not Posted");
}

core::AgedParty customers()
{
    return {QStringLiteral("Customer"),
            QStringLiteral("C"),
            QStringLiteral("ARInv"),
            QStringLiteral("Konsumen"),
            QStringLiteral("Piutang"),
            QStringLiteral("Total Konsumen:"),
            QStringLiteral("Total Konsumen: (Domestic):"),
            notPosted};
}

}  // namespace

namespace receivables {

// The default selection over customers that the wizard narrows by currency and customer.
core::PartySelection customerSelection() { return {QStringLiteral("C"), QStringLiteral("Konsumen")}; }

}  // namespace receivables

TrptAgedTrialBalance::TrptAgedTrialBalance(db::Database& db, bool quickReportA4)
    : TrptAgedTrialBalance(db, false, quickReportA4)
{}

TrptAgedTrialBalance::TrptAgedTrialBalance(db::Database& db, bool summary, bool quickReportA4)
    : core::AgedReport(db, customers(), summary,
                       summary ? QStringLiteral("Rekap Umur Piutang") : QStringLiteral("Umur Piutang"), quickReportA4)
{}

TrptAgedReceivablesSummary::TrptAgedReceivablesSummary(db::Database& db, bool quickReportA4)
    : TrptAgedTrialBalance(db, true, quickReportA4)
{}
