#include "payables/AgedPayablesReport.h"

#include "payables/PayablesReportFrame.h"

namespace {

// Under "Supplier" a posted invoice shows nothing and an unposted one says so, as the aging of
// receivables marks its unposted invoices.
QVariant unpostedMark(const report::Context& c)
{
    return c.value(QStringLiteral("Posted")).toBool() ? QString() : QStringLiteral("Belum Posting");
}

core::AgedParty vendors()
{
    return {QStringLiteral("Vendor"),
            QStringLiteral("V"),
            QStringLiteral("APInv"),
            QStringLiteral("Supplier"),
            QStringLiteral("Hutang"),
            QStringLiteral("Vendor Totals:"),
            QStringLiteral("Vendor Totals (Domestic):"),
            unpostedMark};
}

}  // namespace

TrptAgedPayables::TrptAgedPayables(db::Database& db, bool quickReportA4) : TrptAgedPayables(db, false, quickReportA4) {}

TrptAgedPayables::TrptAgedPayables(db::Database& db, bool summary, bool quickReportA4)
    : core::AgedReport(db, vendors(), summary,
                       summary ? QStringLiteral("Rekap Umur Hutang") : QStringLiteral("Umur Hutang"), quickReportA4)
{}

TrptAgedPayablesSummary::TrptAgedPayablesSummary(db::Database& db, bool quickReportA4)
    : TrptAgedPayables(db, true, quickReportA4)
{}
