#include "payables/APHistoryReport.h"

#include <QStringList>

#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

using payables::PayablesColumn;
using report::Context;

constexpr double Line = payables::PayablesReportLine;
constexpr double Width = payables::PayablesReportWidth;

const std::vector<PayablesColumn> Columns = {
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

bool isInvoice(const Context& c) { return c.value(QStringLiteral("RecordType")).toString() == QLatin1String("I"); }

}  // namespace

QString TrptAPHistory::countText(qint64 count, const QString& noun, db::Money total)
{
    const QString counted = QString::number(count) + QLatin1Char(' ') + noun;
    if (count == 0) return counted;
    return counted + QStringLiteral("   ") + ui::formatValue(db::moneyValue(total), payables::PayablesAmountFormat);
}

TrptAPHistory::TrptAPHistory(db::Database& db, bool quickReportA4)
{
    title = QStringLiteral("Histori Hutang");
    page.switchToA4(quickReportA4);
    auto rows = std::make_unique<report::SqlDataSource>(db, statement({}));
    rows->setMoneyFields({QStringLiteral("Amount")});
    rows->setDateFields({QStringLiteral("InvChqDate")});
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    payables::setPayablesTitleBand(*this, title, QStringLiteral("lblPeriod"));
    payables::setPayablesColumns(*this, Columns);

    payables::addVendorGroup(*this, Columns[0], Columns[1].x);

    report::Band& line = master().detail();
    line.height = Line;
    line.field(QStringLiteral("InvoiceNo"), Columns[2].at(), {}, QStringLiteral("InvoiceNo"));
    line.field(QStringLiteral("ChequeNo"), Columns[3].at(), {}, QStringLiteral("ChequeNo"));
    line.field(QStringLiteral("InvChqDate"), Columns[4].at(), payables::PayablesDateFormat,
               QStringLiteral("InvChqDate"));
    line.field(QStringLiteral("Amount"), Columns[5].at(), payables::PayablesAmountFormat, QStringLiteral("Amount"))
        .alignRight();

    // The counts and totals of each kind, as the lines print.
    const auto count = [](bool invoices) -> report::ValueFn {
        return [invoices](const Context& c) { return QVariant(qlonglong(isInvoice(c) == invoices ? 1 : 0)); };
    };
    const auto amount = [](bool invoices) -> report::ValueFn {
        return [invoices](const Context& c) {
            return isInvoice(c) == invoices ? db::moneyValue(payables::moneyField(c, QStringLiteral("Amount")))
                                            : QVariant();
        };
    };
    addSum(QStringLiteral("totRInvoices"), count(true), master());
    addSum(QStringLiteral("totRCheques"), count(false), master());
    addSum(QStringLiteral("totRInvoiceAmount"), amount(true), master());
    addSum(QStringLiteral("totRChequeAmount"), amount(false), master());

    report::Band& summary = setBand(report::BandKind::Summary, 2 * Line + 8);
    summary.line({Columns[2].x, 2}, {Width, 2});
    summary.label(QStringLiteral("Total:"), {Columns[2].x, 4, 80, Line}, QStringLiteral("lblTotal")).setBold();
    const auto totals = [&](const QString& name, const QString& countSum, const QString& amountSum, const QString& noun,
                            double y) {
        summary
            .computed(name,
                      [countSum, amountSum, noun](const Context& c) {
                          return countText(c.sum(countSum).toLongLong(), noun,
                                           db::variantToMoney(payables::moneySum(c, amountSum)));
                      },
                      {Columns[3].x, y, Width - Columns[3].x, Line})
            .setBold()
            .alignRight();
    };
    totals(QStringLiteral("InvoiceTotals"), QStringLiteral("totRInvoices"), QStringLiteral("totRInvoiceAmount"),
           QStringLiteral("invoice"), 4);
    totals(QStringLiteral("ChequeTotals"), QStringLiteral("totRCheques"), QStringLiteral("totRChequeAmount"),
           QStringLiteral("pembayaran"), 4 + Line);
}

void TrptAPHistory::setPeriod(int period, int year)
{
    query_->setParameter(QStringLiteral("GLPeriod"), period);
    query_->setParameter(QStringLiteral("GLYear"), year);
    payables::setPayablesTitleCaption(
        *this, QStringLiteral("lblPeriod"),
        QStringLiteral("Periode: %1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year, 4, 10, QLatin1Char('0')));
}

void TrptAPHistory::setSelection(const payables::PayablesSelection& selection)
{
    query_->setSql(statement(selection));
    selection.bind(*query_);
    payables::setPayablesTitleCaption(*this, QStringLiteral("lblSelection"), selection.label());
}

void TrptAPHistory::open() { query_->open(); }
