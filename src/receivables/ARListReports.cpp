/*
 * Builds the two receivables list reports from fixed column sets. Member holds a list's plain and
 * outstanding titles, its columns and the fields it totals. layoutOf picks the title by the
 * outstanding flag and copies the rest. Each constructor hands that layout and the rows of the
 * given statement to ListReport, then keeps the summary band off an empty list.
 */
#include "receivables/ARListReports.h"

#include "ledger/VoucherPrintColumns.h"
#include "platform/ui/Formats.h"

namespace {

using report::ListColumn;

const QString ListDate = QStringLiteral("dd mmm yy");

struct Member {
    const char* title;
    const char* outstandingTitle;
    std::vector<ListColumn> columns;
    QStringList totals;
};

ListColumn money(const char* field, const char* caption)
{
    // Every amount column shares the 85 width, right alignment and money format, so the amounts
    // line up in both lists.
    return ListColumn(QString::fromLatin1(field), QString::fromLatin1(caption), 85, Qt::AlignRight, ui::MoneyFormat);
}

ListColumn yesNo(const char* field, const char* caption, double width)
{
    // Each flag column is drawn centred as yes or no at the width the caller gives it.
    return ListColumn(QString::fromLatin1(field), QString::fromLatin1(caption), width, Qt::AlignHCenter).yesNo();
}

report::ListLayout layoutOf(const Member& m, bool outstanding)
{
    report::ListLayout l;
    // The flag changes only the heading; the rows still come from the statement passed in,
    // whatever filter that statement holds.
    l.title = QString::fromUtf8(outstanding ? m.outstandingTitle : m.title);
    l.columns = m.columns;
    l.totals = m.totals;
    return l;
}

Member invoices()
{
    // Nine columns: age is taken from InvoiceDate through the ledger helper, only Nama grows to
    // fill the spare width, and only InvoiceAmount and Owing are totalled.
    return {
        "Faktur Piutang",
        "Faktur Piutang (Outstanding)",
        {ListColumn(QStringLiteral("InvoiceDate"), QStringLiteral("Tanggal"), 60, Qt::AlignLeft, ListDate),
         ledger::ageColumn(QStringLiteral("InvoiceDate"), 35),
         ListColumn(QStringLiteral("CustomerNo"), QStringLiteral("No.Konsumen"), 70),
         ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 130).growing(),
         ListColumn(QStringLiteral("InvoiceNo"), QStringLiteral("No. Faktur"), 65), money("InvoiceAmount", "Jumlah"),
         money("Owing", "Piutang"), yesNo("Printed", "Cetak", 40), ledger::periodColumn(45)},
        {QStringLiteral("InvoiceAmount"), QStringLiteral("Owing")}};
}

Member payments()
{
    // Six columns, with Nama as the only one that grows; only ChequeAmount is totalled.
    return {
        "Pembayaran Piutang",
        "Pembayaran (Outstanding)",
        {ListColumn(QStringLiteral("PaymentDate"), QStringLiteral("Tanggal"), 60, Qt::AlignLeft, ListDate),
         ListColumn(QStringLiteral("ChequeNo"), QStringLiteral("No. Ref"), 70), money("ChequeAmount", "Jumlah"),
         ListColumn(QStringLiteral("CustomerNo"), QStringLiteral("Konsumen"), 70),
         ListColumn(QStringLiteral("CustomerName"), QStringLiteral("Nama"), 180).growing(), ledger::periodColumn(45)},
        {QStringLiteral("ChequeAmount")}};
}

// An empty list prints its headers without a "Total:" line.
void totalsOnlyWithRows(report::Report& r)
{
    // A report without a summary band is left as it is.
    if (report::Band* summary = r.band(report::BandKind::Summary)) summary->onlyWithRows = true;
}

}  // namespace

TrptARInvoices::TrptARInvoices(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                               bool quickReportA4)
    : report::ListReport(layoutOf(invoices(), outstanding), sqlRows(db, statement, params), quickReportA4)
{
    title = QStringLiteral("AR Invoices");
    // Runs after the base constructor has built the bands from the layout, so the summary band can
    // be found.
    totalsOnlyWithRows(*this);
}

TrptARPayments::TrptARPayments(db::Database& db, const QString& statement, const QVariantMap& params, bool outstanding,
                               bool quickReportA4)
    : report::ListReport(layoutOf(payments(), outstanding), sqlRows(db, statement, params), quickReportA4)
{
    title = QStringLiteral("AR Payments");
    totalsOnlyWithRows(*this);
}
