/*
 * Builds the receivables history report from one SQL statement that unions the invoices and
 * payments that are not deleted. Each half is filtered by the same year, period, date and party
 * tests, with the date test applied to that half's own date column. The constructor lays out the
 * bands over an unfiltered statement. setSelection then replaces the SQL and binds exactly the
 * parameters its conditions name, and open runs the query.
 */
#include "receivables/ARHistoryReport.h"

#include <QStringList>

#include "core/PartyHistoryReport.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"
#include "receivables/AgedReceivablesReport.h"

namespace {

// Each entry gives a caption, a left position and a width; the columns are spaced two units apart,
// for example "Nama" at 78 after "Konsumen" at 0 with width 76.
const std::vector<core::ReportColumn> Columns = {
    {QStringLiteral("Konsumen"), 0, 76},      {QStringLiteral("Nama"), 78, 200},
    {QStringLiteral("No. Invoice"), 280, 80}, {QStringLiteral("No. Ref"), 362, 80},
    {QStringLiteral("Tanggal"), 444, 60},     {QStringLiteral("Jumlah"), 598, 120, true},
};

core::PartySelection parties(const receivables::HistorySelection& s)
{
    // Starts from the customer selection and replaces only the currency and customer values, so
    // zeros in the history selection are passed on unchanged.
    core::PartySelection out = receivables::customerSelection();
    out.currencyId = s.currencyId;
    out.currencyName = s.currencyName;
    out.partyId = s.customerId;
    out.partyName = s.customerName;
    return out;
}

// The conditions of one half, `alias` the invoices (I) or the payments (P), values bound.
QString conditions(const receivables::HistorySelection& s, const QString& alias, const QString& dateColumn)
{
    const QString date = alias + QLatin1Char('.') + dateColumn;
    QString out;
    // Each test is written only when its value is set, and setSelection binds under exactly the
    // same tests, so the SQL's parameter names and the bound values stay matched. For example,
    // year 2024, period 0, `from` set and `to` null gives " AND (I.GLYear = :GLYear) AND
    // (I.InvoiceDate >= :DateFrom)".
    if (s.year > 0) out += QStringLiteral(" AND (%1.GLYear = :GLYear)").arg(alias);
    if (s.period > 0) out += QStringLiteral(" AND (%1.GLPeriod = :GLPeriod)").arg(alias);
    if (s.from.isValid() && s.to.isValid())
        out += QStringLiteral(" AND (%1 BETWEEN :DateFrom AND :DateTo)").arg(date);
    else if (s.from.isValid())
        out += QStringLiteral(" AND (%1 >= :DateFrom)").arg(date);
    else if (s.to.isValid())
        out += QStringLiteral(" AND (%1 <= :DateTo)").arg(date);
    // The party conditions are tied to the half's own CustomerID, so both halves filter customers
    // in the same way.
    return out + parties(s).conditions(alias + QStringLiteral(".CustomerID"));
}

// Every invoice and payment counts, also two alike (UNION ALL); each customer's rows come
// together, since the report groups consecutive rows.
QString statement(const receivables::HistorySelection& s)
{
    // The invoice half puts a blank literal where the cheque number goes, and the payment half
    // puts one where the invoice number goes, so the two halves line up column by column. The
    // ORDER BY sorts the whole union, and within a customer 'I' sorts before 'P', so invoices come
    // before payments.
    return QStringList{
        QStringLiteral("SELECT 'I' RecordType, I.InvoiceNo, '        ' ChequeNo, I.InvoiceDate InvPmtDate, "
                       "I.InvoiceAmount Amount,"),
        QStringLiteral("C.CustomerNo, C.CustomerName"),
        QStringLiteral("FROM ARInv I"),
        QStringLiteral("LEFT OUTER JOIN Customer C ON I.CustomerID = C.CustomerID"),
        QStringLiteral("WHERE I.DeletedAt IS NULL") + conditions(s, QStringLiteral("I"), QStringLiteral("InvoiceDate")),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 'P' RecordType, '          ', P.ChequeNo, P.PaymentDate InvPmtDate, P.ChequeAmount "
                       "Amount,"),
        QStringLiteral("C.CustomerNo, C.CustomerName"),
        QStringLiteral("FROM ARPmt P"),
        QStringLiteral("LEFT OUTER JOIN Customer C ON P.CustomerID = C.CustomerID"),
        QStringLiteral("WHERE P.DeletedAt IS NULL") + conditions(s, QStringLiteral("P"), QStringLiteral("PaymentDate")),
        QStringLiteral("ORDER BY CustomerName, CustomerNo, RecordType, InvoiceNo, ChequeNo"),
    }
        .join(QLatin1Char('\n'));
}

}  // namespace

namespace receivables {

QString historyPeriodCaption(const HistorySelection& s)
{
    // A date range takes precedence over period and year. The period is padded to two digits, so
    // period 3 of 2024 gives "Periode: 03/2024"; the padded text is built even for period 0 but is
    // used only when the period is above 0.
    const auto date = [](const QDate& d) { return ui::formatDate(d, core::PartyDateFormat); };
    if (s.from.isValid() && s.to.isValid()) return date(s.from) + QStringLiteral(" - ") + date(s.to);
    if (s.from.isValid()) return QStringLiteral("Dari: ") + date(s.from);
    if (s.to.isValid()) return QStringLiteral("Sampai: ") + date(s.to);
    const QString period = QStringLiteral("Periode: %1").arg(s.period, 2, 10, QLatin1Char('0'));
    if (s.period > 0 && s.year > 0) return period + QLatin1Char('/') + QString::number(s.year);
    if (s.period > 0) return period;
    if (s.year > 0) return QStringLiteral("Period: Semua ") + QString::number(s.year);
    return {};
}

}  // namespace receivables

TrptARHistory::TrptARHistory(db::Database& db, bool quickReportA4)
{
    title = QStringLiteral("Histori Piutang");
    page.switchToA4(quickReportA4);
    // An empty selection produces a statement with no conditions, so the bands can be laid out
    // before any selection is made; the rows stay unfiltered until setSelection runs.
    auto rows = std::make_unique<report::SqlDataSource>(db, statement({}));
    rows->setMoneyFields({QStringLiteral("Amount")});
    rows->setDateFields({QStringLiteral("InvPmtDate")});
    // A raw pointer is kept to the data source whose ownership passes to the report on the next
    // line; it stays valid for as long as the report lives.
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    core::setPartyTitleBand(*this, title, QStringLiteral("lblPeriod"));
    core::setHistoryBands(*this, Columns, QStringLiteral("Customer"), QStringLiteral("InvPmtDate"));
}

void TrptARHistory::setSelection(const receivables::HistorySelection& selection)
{
    // The new SQL goes in first, and each parameter is then bound only under the test conditions()
    // used to write it into that SQL.
    query_->setSql(statement(selection));
    if (selection.year > 0) query_->setParameter(QStringLiteral("GLYear"), selection.year);
    if (selection.period > 0) query_->setParameter(QStringLiteral("GLPeriod"), selection.period);
    if (selection.from.isValid()) query_->setParameter(QStringLiteral("DateFrom"), selection.from);
    if (selection.to.isValid()) query_->setParameter(QStringLiteral("DateTo"), selection.to);
    // The party binding and the selection caption come from the same derived selection as the
    // SQL's party conditions.
    parties(selection).bind(*query_);
    core::setTitleCaption(*this, QStringLiteral("lblPeriod"), receivables::historyPeriodCaption(selection));
    core::setTitleCaption(*this, QStringLiteral("lblSelection"), parties(selection).label());
}

// Only runs the current SQL; without an earlier setSelection this is every invoice and payment
// that is not deleted.
void TrptARHistory::open() { query_->open(); }
