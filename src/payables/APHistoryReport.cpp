/*
 * Builds the payables history report on one SQL data source that unites invoices and payments.
 * setPeriod binds the ledger period and year and writes them into the title. setSelection replaces
 * the statement with one that carries the vendor conditions, binds their values and shows the
 * selection's label. open runs the query. The bands and the column layout come from the shared
 * party history helpers, grouped on the vendor.
 */
#include "payables/APHistoryReport.h"

#include <QStringList>

#include "core/PartyHistoryReport.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

const std::vector<core::ReportColumn> Columns = {
    {QStringLiteral("No. Supplier"), 0, 76},  {QStringLiteral("Nama"), 78, 200},
    {QStringLiteral("No. Invoice"), 280, 80}, {QStringLiteral("No. Ref"), 362, 80},
    {QStringLiteral("Tanggal"), 444, 60},     {QStringLiteral("Jumlah"), 598, 120, true},
};

// Every invoice and payment counts, also two alike (UNION ALL); the payment's number comes as
// the stored text. The rows come in vendor order, since the report groups consecutive rows.
QString statement(const payables::PayablesSelection& selection)
{
    return QStringList{
        QStringLiteral("SELECT 'I' RecordType, I.InvoiceNo, CAST(NULL AS varchar(8)) ChequeNo, I.InvoiceDate "
                       "InvChqDate, I.InvoiceAmount Amount,"),
        QStringLiteral("V.VendorNo, V.VendorName"),
        QStringLiteral("FROM APInv I"),
        QStringLiteral("LEFT OUTER JOIN Vendor V ON I.VendorID = V.VendorID"),
        QStringLiteral("WHERE I.DeletedAt IS NULL AND (I.GLYear = :GLYear) AND (I.GLPeriod = :GLPeriod)") +
            selection.conditions(QStringLiteral("I.VendorID")),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT 'P' RecordType, '          ' as InvoiceNo, P.ChequeNo, P.ChequeDate InvChqDate, "
                       "P.ChequeAmount Amount,"),
        QStringLiteral("V.VendorNo, V.VendorName"),
        QStringLiteral("FROM APCheq P"),
        QStringLiteral("LEFT OUTER JOIN Vendor V ON P.VendorID = V.VendorID"),
        QStringLiteral("WHERE P.DeletedAt IS NULL AND (P.GLYear = :GLYear) AND (P.GLPeriod = :GLPeriod)") +
            selection.conditions(QStringLiteral("P.VendorID")),
        QStringLiteral("ORDER BY VendorName, VendorNo, RecordType, InvoiceNo, ChequeNo"),
    }
        .join(QLatin1Char('\n'));
}

}  // namespace

TrptAPHistory::TrptAPHistory(db::Database& db, bool quickReportA4)
{
    title = QStringLiteral("Histori Hutang");
    page.switchToA4(quickReportA4);
    // Starts with no vendor conditions until setSelection replaces the statement.
    auto rows = std::make_unique<report::SqlDataSource>(db, statement({}));
    // Amount is read as money and InvChqDate as a date for the lines and totals.
    rows->setMoneyFields({QStringLiteral("Amount")});
    rows->setDateFields({QStringLiteral("InvChqDate")});
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    core::setPartyTitleBand(*this, title, QStringLiteral("lblPeriod"));
    core::setHistoryBands(*this, Columns, QStringLiteral("Vendor"), QStringLiteral("InvChqDate"));
}

void TrptAPHistory::setPeriod(int period, int year)
{
    query_->setParameter(QStringLiteral("GLPeriod"), period);
    query_->setParameter(QStringLiteral("GLYear"), year);
    core::setTitleCaption(
        *this, QStringLiteral("lblPeriod"),
        QStringLiteral("Periode: %1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year, 4, 10, QLatin1Char('0')));
}

void TrptAPHistory::setSelection(const payables::PayablesSelection& selection)
{
    query_->setSql(statement(selection));
    // Bound after setSql because the values belong to the new statement's conditions.
    selection.bind(*query_);
    core::setTitleCaption(*this, QStringLiteral("lblSelection"), selection.label());
}

void TrptAPHistory::open() { query_->open(); }
