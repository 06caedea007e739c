#include "payables/AgedPayablesReport.h"

#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace payables {

int invoiceAge(const QDate& asOf, const QDate& invoiceDate)
{
    if (!asOf.isValid() || !invoiceDate.isValid()) return 0;
    return static_cast<int>(invoiceDate.daysTo(asOf));
}

int agePeriodOf(int age)
{
    if (age < 31) return 1;
    if (age <= 60) return 2;
    if (age <= 90) return 3;
    return 4;
}

}  // namespace payables

namespace {

using payables::PayablesColumn;
using report::Context;

constexpr double Line = payables::PayablesReportLine;
constexpr double Width = payables::PayablesReportWidth;

// The six amount columns from the right edge: "Jumlah", "Hutang" and the four ages.
PayablesColumn amountColumn(const QString& caption, int index)
{
    return {caption, Width - (6 - index) * 82 + 2, 80, true};
}

const PayablesColumn OwingColumn = amountColumn(QStringLiteral("Hutang"), 1);
const QString AgeCaptions[] = {QStringLiteral("Saat ini"), QStringLiteral("Lebih 30"), QStringLiteral("Lebih 60"),
                               QStringLiteral("Lebih 90")};

PayablesColumn ageColumn(int period) { return amountColumn(AgeCaptions[period - 1], period + 1); }

std::vector<PayablesColumn> columnsOf(bool summary)
{
    std::vector<PayablesColumn> columns;
    if (summary) {
        columns.push_back({QStringLiteral("Supplier"), 0, 200});
    } else {
        columns = {{QStringLiteral("Supplier"), 0, 50},
                   {QStringLiteral("No. Invoice"), 52, 66},
                   {QStringLiteral("Tanggal"), 120, 60},
                   {QStringLiteral("Umur"), 182, 36, true},
                   amountColumn(QStringLiteral("Jumlah"), 0)};
    }
    columns.push_back(OwingColumn);
    for (int period = 1; period <= 4; ++period) columns.push_back(ageColumn(period));
    return columns;
}

QString agePeriodName(int period, bool domestic)
{
    return QStringLiteral("AgePeriod%1Amt").arg(period) + (domestic ? QStringLiteral("Domestic") : QString());
}

QVariant vendorNamePhone(const Context& c)
{
    return (c.value(QStringLiteral("VendorName")).toString() + QStringLiteral("   ") +
            c.value(QStringLiteral("Phone")).toString())
        .left(63);
}

}  // namespace

TrptAgedPayables::TrptAgedPayables(db::Database& db, bool quickReportA4) : TrptAgedPayables(db, false, quickReportA4) {}

TrptAgedPayablesSummary::TrptAgedPayablesSummary(db::Database& db, bool quickReportA4)
    : TrptAgedPayables(db, true, quickReportA4)
{}

TrptAgedPayables::TrptAgedPayables(db::Database& db, bool summary, bool quickReportA4) : summary_(summary)
{
    title = summary ? QStringLiteral("Rekap Umur Hutang") : QStringLiteral("Umur Hutang");
    page.switchToA4(quickReportA4);
    auto rows = std::make_unique<report::SqlDataSource>(db, statement(QString()));
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    payables::setPayablesTitleBand(*this, title, QStringLiteral("lblAsOf")).beforePrint = [this](Context&) {
        Multicurrency = false;
    };
    payables::setPayablesColumns(*this, columnsOf(summary));

    const report::ValueFn owing = [](const Context& c) {
        return db::moneyValue(payables::moneyField(c, QStringLiteral("Owing")));
    };
    const report::ValueFn domestic = [](const Context& c) { return db::moneyValue(payables::owingDomestic(c)); };
    const auto ageValue = [this](int period, bool domesticAmount) -> report::ValueFn {
        return [this, period, domesticAmount](const Context& c) { return ageAmount(c, period, domesticAmount); };
    };
    const auto sumAt = [](report::Band& band, const QString& sum, const PayablesColumn& column, double y) {
        band.computed(
                sum, [sum](const Context& c) { return payables::moneySum(c, sum); }, column.at(y),
                payables::PayablesAmountFormat)
            .alignRight();
    };

    report::Group& vendors = master().addGroup(QStringLiteral("VendorNo"));
    report::Band& line = master().detail();
    line.height = Line;
    if (summary) {
        line.visible = false;  // the invoices still count into the vendor's sums
    } else {
        report::Band& header = vendors.setHeader(Line + 4);
        header.field(QStringLiteral("VendorNo"), {0, 2, 110, Line}, {}, QStringLiteral("VendorNo")).setBold();
        header.computed(QStringLiteral("VendorNamePhone"), vendorNamePhone, {114, 2, 440, Line}).setBold();

        const std::vector<PayablesColumn> columns = columnsOf(false);
        line.computed(QStringLiteral("Posted"), payables::postedText, columns[0].at());
        line.field(QStringLiteral("InvoiceNo"), columns[1].at(), {}, QStringLiteral("InvoiceNo"));
        line.field(QStringLiteral("InvoiceDate"), columns[2].at(), payables::PayablesDateFormat,
                   QStringLiteral("InvoiceDate"));
        line.computed(
                QStringLiteral("Age"), [this](const Context& c) { return QVariant(ageOf(c)); }, columns[3].at())
            .alignRight();
        line.field(QStringLiteral("InvoiceAmount"), columns[4].at(), payables::PayablesAmountFormat,
                   QStringLiteral("InvoiceAmount"))
            .alignRight();
        line.field(QStringLiteral("Owing"), OwingColumn.at(), payables::PayablesAmountFormat, QStringLiteral("Owing"))
            .alignRight();
        for (int period = 1; period <= 4; ++period)
            line.computed(agePeriodName(period, false), ageValue(period, false), ageColumn(period).at(),
                          payables::PayablesAmountFormat)
                .alignRight();
    }

    // The vendor's footer: its sums, and their domestic line when its currency converts. The
    // sums restart after the footer's turn, whether it printed or not.
    report::Band& footer = vendors.setFooter(2 * Line + 8);
    addSum(QStringLiteral("VendorOwing"), owing, master(), &footer);
    addSum(QStringLiteral("VendorOwingDomestic"), domestic, master(), &footer);
    for (int period = 1; period <= 4; ++period) {
        addSum(QStringLiteral("VendorAge%1").arg(period), ageValue(period, false), master(), &footer);
        addSum(QStringLiteral("VendorAge%1Domestic").arg(period), ageValue(period, true), master(), &footer);
    }
    const double top = summary ? 1 : 3;
    if (summary) {
        footer.field(QStringLiteral("VendorNo"), {0, top, 70, Line}, {}, QStringLiteral("VendorNo"));
        footer.computed(QStringLiteral("VendorNamePhone"), vendorNamePhone, {72, top, OwingColumn.x - 76, Line});
        footer
            .label(QStringLiteral("Domestic:"), {OwingColumn.x - 124, top + Line, 120, Line},
                   QStringLiteral("lblVendorDomestic"))
            .alignRight();
    } else {
        footer.line({OwingColumn.x + 20, 1}, {Width, 1});
        footer
            .label(QStringLiteral("Vendor Totals:"), {OwingColumn.x - 204, top, 200, Line},
                   QStringLiteral("lblVendorTotal"))
            .alignRight();
        footer
            .label(QStringLiteral("Vendor Totals (Domestic):"), {OwingColumn.x - 204, top + Line, 200, Line},
                   QStringLiteral("lblVendorDomestic"))
            .alignRight();
    }
    sumAt(footer, QStringLiteral("VendorOwing"), OwingColumn, top);
    sumAt(footer, QStringLiteral("VendorOwingDomestic"), OwingColumn, top + Line);
    for (int period = 1; period <= 4; ++period) {
        sumAt(footer, QStringLiteral("VendorAge%1").arg(period), ageColumn(period), top);
        sumAt(footer, QStringLiteral("VendorAge%1Domestic").arg(period), ageColumn(period), top + Line);
    }
    footer.beforePrint = [this, top](Context& c) {
        const bool converts = payables::convertsToDomestic(c);
        if (converts) Multicurrency = true;
        report::Band& b = c.band();
        for (report::Item& item : b.items())
            if (item.rect.top() >= top + Line) item.visible = converts;
        b.height = (converts ? 2 * Line : Line) + top + 4;
    };

    // The report's totals, in the company's currency.
    const QString owingTotal = QStringLiteral("totROwingDomestic");
    addSum(owingTotal, domestic, master());
    report::Band& total = setBand(report::BandKind::Summary, Line + 8);
    total.line({OwingColumn.x, 2}, {Width, 2});
    total.label(QStringLiteral("Total:"), {OwingColumn.x - 204, 4, 200, Line}, QStringLiteral("lblTotal"))
        .setBold()
        .alignRight();
    sumAt(total, owingTotal, OwingColumn, 4);
    for (int period = 1; period <= 4; ++period) {
        const QString name = QStringLiteral("totR") + agePeriodName(period, true);
        addSum(name, ageValue(period, true), master());
        sumAt(total, name, ageColumn(period), 4);
    }
    for (report::Item& item : total.items()) item.setBold();
    total.beforePrint = [this](Context& c) {
        c.band().item(QStringLiteral("lblTotal"))->text =
            Multicurrency ? QStringLiteral("Total (Domestic):") : QStringLiteral("Total:");
    };
}

QString TrptAgedPayables::statement(const QString& conditions) const
{
    const QString columns = summary_ ? QStringLiteral("SELECT I.InvoiceDate, I.InvoiceAmount, I.Owing, I.VendorID, ")
                                     : QStringLiteral(
                                           "SELECT I.InvoiceNo, I.InvoiceDate, I.InvoiceAmount, I.Owing, "
                                           "I.VendorID, I.Posted, ");
    const QString order = summary_ ? QStringLiteral("ORDER BY V.VendorName, V.VendorNo")
                                   : QStringLiteral("ORDER BY V.VendorName, V.VendorNo, I.InvoiceDate, I.InvoiceNo");
    return columns +
           QStringLiteral(
               "V.VendorNo, V.VendorName, V.CurrencyID, V.Phone, Cu.ExchangeRate FROM APInv I INNER JOIN "
               "Vendor V ON I.VendorID = V.VendorID INNER JOIN Currency Cu ON V.CurrencyID = Cu.CurrencyID "
               "WHERE I.Owing <> 0 AND I.DeletedAt IS NULL ") +
           conditions + QLatin1Char('\n') + order;
}

void TrptAgedPayables::setAsOfDate(const QDate& asOf)
{
    asOf_ = asOf;
    payables::setPayablesTitleCaption(
        *this, QStringLiteral("lblAsOf"),
        QStringLiteral("Pada Tanggal: ") + ui::formatDate(asOf, payables::PayablesDateFormat));
}

void TrptAgedPayables::setSelection(const payables::PayablesSelection& selection)
{
    query_->setSql(statement(selection.conditions(QStringLiteral("I.VendorID"))));
    selection.bind(*query_);
    payables::setPayablesTitleCaption(*this, QStringLiteral("lblSelection"), selection.label());
}

void TrptAgedPayables::open() { query_->open(); }

int TrptAgedPayables::ageOf(const Context& c) const
{
    return payables::invoiceAge(asOf_, c.value(QStringLiteral("InvoiceDate")).toDate());
}

QVariant TrptAgedPayables::ageAmount(const Context& c, int period, bool domestic) const
{
    if (payables::agePeriodOf(ageOf(c)) != period) return {};
    return db::moneyValue(domestic ? payables::owingDomestic(c) : payables::moneyField(c, QStringLiteral("Owing")));
}
