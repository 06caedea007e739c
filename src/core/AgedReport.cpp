/*
 * Builds the aged payables or receivables report on the platform's report model, in a detailed or
 * a summary layout. The constructor creates one SQL source named "rows", a group per party number
 * with header, detail and footer bands, and a closing summary band. Every printed value is a
 * lambda that reads the current row through a Context. An AgingCalculator owned by the report
 * works out each invoice's age and age column at print time and decides whether a party prints at
 * all; it reads its figures lazily through the source set here. The Multicurrency flag is cleared
 * by the title band, set by footers whose currency converts, and read by the summary band to
 * choose its label.
 */
#include "core/AgedReport.h"

#include "platform/db/DatasetField.h"
#include "platform/report/DataSource.h"
#include "platform/ui/Formats.h"

namespace {

using core::ReportColumn;
using report::Context;

// Height of one text line, used for band heights and for the offset of a footer's second row.
constexpr double Line = core::PartyReportLine;
// Six figure columns of hundreds of billions ("(987,654,321,098.00)") beside the invoice's
// number, date and age do not fit across a portrait page at the report's size: the aging is
// printed across a landscape page, its summary too so that both read alike.
constexpr double Width = core::PartyReportLandscapeWidth;
constexpr double AmountWidth = 112;
// Each amount column is 112 wide with a 4-point gap to the next.
constexpr double AmountPitch = AmountWidth + 4;

// The six amount columns from the right edge: "Jumlah", the owing and the four ages.
ReportColumn amountColumn(const QString& caption, int index)
{
    // Columns are placed from the right edge: index 0 ("Jumlah") starts at Width - 6*116 + 4 =
    // Width - 692, and index 5 (the fourth age) starts at Width - 112, so it ends exactly at
    // Width.
    return {caption, Width - (6 - index) * AmountPitch + 4, AmountWidth, true};
}

// Captions in age-column order; AgingCalculator::bucketOf numbers them 1 to 4, so a period reads
// AgeCaptions[period - 1].
const QString AgeCaptions[] = {QStringLiteral("Saat ini"), QStringLiteral("Lebih 30"), QStringLiteral("Lebih 60"),
                               QStringLiteral("Lebih 90")};

// Periods 1 to 4 map to amount indexes 2 to 5, to the right of "Jumlah" and the owing column.
ReportColumn ageColumn(int period) { return amountColumn(AgeCaptions[period - 1], period + 1); }

// The detail code below reads these columns by position (0 caption, 1 invoice number, 2 date, 3
// age, 4 amount), so this order must stay as it is. The summary has only one wide caption column
// before the amounts.
std::vector<ReportColumn> columnsOf(const core::AgedParty& party, bool summary)
{
    std::vector<ReportColumn> columns;
    if (summary) {
        columns.push_back({party.partyCaption, 0, 200});
    } else {
        // The first column holds the party's caption and "Not Posted" whole.
        columns = {{party.partyCaption, 0, 76},
                   {QStringLiteral("No. Invoice"), 80, 86},
                   {QStringLiteral("Tanggal"), 170, 62},
                   {QStringLiteral("Umur"), 236, 40, true},
                   amountColumn(QStringLiteral("Jumlah"), 0)};
    }
    // The owing column (index 1) comes before the four age columns in both layouts.
    columns.push_back(amountColumn(party.owingCaption, 1));
    for (int period = 1; period <= 4; ++period) columns.push_back(ageColumn(period));
    return columns;
}

// For example, period 2 with domestic set gives "AgePeriod2AmtDomestic". Line items use the plain
// name, and the report totals add the "totR" prefix to the domestic one.
QString agePeriodName(int period, bool domestic)
{
    return QStringLiteral("AgePeriod%1Amt").arg(period) + (domestic ? QStringLiteral("Domestic") : QString());
}

}  // namespace

namespace core {

// The construction order matters: the source must be registered before master() points at it, and
// the title band must exist before the column headings and "lblAsOf" are placed.
AgedReport::AgedReport(db::Database& db, AgedParty party, bool summary, const QString& reportTitle, bool quickReportA4)
    : party_(std::move(party)), summary_(summary)
{
    title = reportTitle;
    page.switchToA4(quickReportA4);
    // Landscape is set after switchToA4, so the paper choice does not undo it.
    page.landscape = true;
    // With no conditions the statement covers every open invoice; setSelection later replaces the
    // SQL on this same source.
    auto rows = std::make_unique<report::SqlDataSource>(db, statement(QString()));
    // The raw pointer stays valid after the unique_ptr moves into the report, because moving a
    // unique_ptr keeps the object where it is. The report owns the source from here on.
    query_ = rows.get();
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");
    // The source captures db by reference and copies the table and column names (for example
    // "APInv" and "VendorID"). It runs only when a minimum is set, on the first party test, so db
    // must still exist at print time.
    aging_.setFiguresSource([&db, invoices = party_.invoices, column = party_.prefix + QStringLiteral("ID")] {
        return AgingCalculator::readFigures(db, invoices, column);
    });

    const QString P = party_.prefix;
    const ReportColumn owingColumn = amountColumn(party_.owingCaption, 1);
    // The title prints first on every run, so each print pass begins with Multicurrency false and
    // the totals label starts as "Total:".
    setPartyTitleBand(*this, title, QStringLiteral("lblAsOf"), Width).beforePrint = [this](Context&) {
        Multicurrency = false;
    };
    setPartyColumns(*this, columnsOf(party_, summary), Width);

    // Both sums read the current row: owing is in the party's currency, and domestic goes through
    // owingDomestic into the company's currency.
    const report::ValueFn owing = [](const Context& c) {
        return db::moneyValue(moneyField(c, QStringLiteral("Owing")));
    };
    const report::ValueFn domestic = [](const Context& c) { return db::moneyValue(owingDomestic(c)); };
    // Each period gets its own value function. It yields the invoice's owing only in the column of
    // its age and an empty value in the other three, so every amount is shown and summed exactly
    // once.
    const auto ageValue = [this](int period, bool domesticAmount) -> report::ValueFn {
        return [this, period, domesticAmount](const Context& c) { return ageAmount(c, period, domesticAmount); };
    };
    // Places a right-aligned computed item that shows the running sum named `sum` at the column's
    // x and the given row y.
    const auto sumAt = [](report::Band& band, const QString& sum, const ReportColumn& column, double y) {
        band.computed(
                sum, [sum](const Context& c) { return moneySum(c, sum); }, column.at(y), PartyAmountFormat)
            .alignRight();
    };
    // Joins the name and the phone with three spaces and cuts the result to 63 characters.
    const auto namePhone = [P](const Context& c) {
        return QVariant((c.value(P + QStringLiteral("Name")).toString() + QStringLiteral("   ") +
                         c.value(QStringLiteral("Phone")).toString())
                            .left(63));
    };
    // A party that misses a minimum prints none of its bands; its rows count nowhere.
    const report::Hook testParty = [this](Context& c) { c.print = partyPrints(c); };

    // The group breaks whenever the party number changes; the statement orders by name and then
    // number, so each party's rows arrive together.
    report::Group& parties = master().addGroup(P + QStringLiteral("No"));
    report::Band& line = master().detail();
    line.beforePrint = testParty;
    // In the summary the detail band still runs for every invoice, so the sums keep adding up even
    // though nothing is printed for it.
    if (summary) {
        line.height = 0;  // the invoices only count into the party's sums
    } else {
        line.height = Line;
        // The header is 4 taller than a line, so the bold number and name can sit 2 below its top.
        report::Band& header = parties.setHeader(Line + 4);
        header.beforePrint = testParty;
        header.field(P + QStringLiteral("No"), {0, 2, 110, Line}, {}, P + QStringLiteral("No")).setBold();
        header.computed(P + QStringLiteral("NamePhone"), namePhone, {114, 2, 440, Line}).setBold();

        // A fresh copy of the detail columns; the indexes below depend on the order that columnsOf
        // builds.
        const std::vector<ReportColumn> columns = columnsOf(party_, false);
        line.computed(QStringLiteral("Posted"), party_.posted, columns[0].at());
        line.field(QStringLiteral("InvoiceNo"), columns[1].at(), {}, QStringLiteral("InvoiceNo"));
        line.field(QStringLiteral("InvoiceDate"), columns[2].at(), PartyDateFormat, QStringLiteral("InvoiceDate"));
        // The age is computed when the line prints, from the as-of date in effect at that moment.
        line.computed(
                QStringLiteral("Age"), [this](const Context& c) { return QVariant(ageOf(c)); }, columns[3].at())
            .alignRight();
        line.field(QStringLiteral("InvoiceAmount"), columns[4].at(), PartyAmountFormat, QStringLiteral("InvoiceAmount"))
            .alignRight();
        line.field(QStringLiteral("Owing"), owingColumn.at(), PartyAmountFormat, QStringLiteral("Owing")).alignRight();
        // Four items per line, one for each age column; only the column of the invoice's age shows
        // a figure.
        for (int period = 1; period <= 4; ++period)
            line.computed(agePeriodName(period, false), ageValue(period, false), ageColumn(period).at(),
                          PartyAmountFormat)
                .alignRight();
    }

    // The party's footer: its sums, and their domestic line when its currency converts. The
    // sums restart after the footer's turn, whether it printed or not.
    report::Band& footer = parties.setFooter(2 * Line + 8);
    // Ten sums in all: owing and its domestic form, plus the four age columns in both forms, each
    // restarting at this footer.
    addSum(P + QStringLiteral("Owing"), owing, master(), &footer);
    addSum(P + QStringLiteral("OwingDomestic"), domestic, master(), &footer);
    for (int period = 1; period <= 4; ++period) {
        addSum(P + QStringLiteral("Age%1").arg(period), ageValue(period, false), master(), &footer);
        addSum(P + QStringLiteral("Age%1Domestic").arg(period), ageValue(period, true), master(), &footer);
    }
    // A detail footer starts its figures at 3, under the rule drawn at y 1; a summary footer has
    // no rule and starts at 1.
    const double top = summary ? 1 : 3;
    if (summary) {
        // The summary has no party header, so the footer itself carries the party's number and
        // name.
        footer.field(P + QStringLiteral("No"), {0, top, 70, Line}, {}, P + QStringLiteral("No"));
        // The name runs from 72 up to 4 short of the owing column.
        footer.computed(P + QStringLiteral("NamePhone"), namePhone, {72, top, owingColumn.x - 76, Line});
        footer
            .label(QStringLiteral("Domestic:"), {owingColumn.x - 124, top + Line, 120, Line},
                   QStringLiteral("lbl") + P + QStringLiteral("Domestic"))
            .alignRight();
    } else {
        // The rule spans from 20 past the owing column's left edge to the right edge, over the
        // figures that follow it.
        footer.line({owingColumn.x + 20, 1}, {Width, 1});
        footer
            .label(party_.totalCaption, {owingColumn.x - 204, top, 200, Line},
                   QStringLiteral("lbl") + P + QStringLiteral("Total"))
            .alignRight();
        footer
            .label(party_.domesticCaption, {owingColumn.x - 204, top + Line, 200, Line},
                   QStringLiteral("lbl") + P + QStringLiteral("Domestic"))
            .alignRight();
    }
    // The first row holds the party-currency sums at `top`; the second row, one line lower, holds
    // their domestic forms.
    sumAt(footer, P + QStringLiteral("Owing"), owingColumn, top);
    sumAt(footer, P + QStringLiteral("OwingDomestic"), owingColumn, top + Line);
    for (int period = 1; period <= 4; ++period) {
        sumAt(footer, P + QStringLiteral("Age%1").arg(period), ageColumn(period), top);
        sumAt(footer, P + QStringLiteral("Age%1Domestic").arg(period), ageColumn(period), top + Line);
    }
    // Every item whose top is at or below top + Line belongs to the domestic row and is shown only
    // when the currency converts. For a detail footer (top 3) the height becomes 2*Line + 7 when
    // it converts and Line + 7 when it does not.
    footer.beforePrint = [this, top](Context& c) {
        c.print = partyPrints(c);
        if (!c.print) return;
        const bool converts = convertsToDomestic(c);
        // The flag is never cleared here, so one converting party is enough for the totals to be
        // labelled as domestic.
        if (converts) Multicurrency = true;
        report::Band& b = c.band();
        for (report::Item& item : b.items())
            if (item.rect.top() >= top + Line) item.visible = converts;
        b.height = (converts ? 2 * Line : Line) + top + 4;
    };

    // The report's totals, in the company's currency, over the rows that printed.
    const QString owingTotal = QStringLiteral("totROwingDomestic");
    // With no footer given, this sum is never restarted and runs over the whole report.
    addSum(owingTotal, domestic, master());
    report::Band& total = setBand(report::BandKind::Summary, Line + 8);
    // A double-weight rule at y 2 runs from the owing column to the right edge above the totals.
    total.line({owingColumn.x, 2}, {Width, 2});
    total.label(QStringLiteral("Total:"), {owingColumn.x - 204, 4, 200, Line}, QStringLiteral("lblTotal"))
        .setBold()
        .alignRight();
    sumAt(total, owingTotal, owingColumn, 4);
    for (int period = 1; period <= 4; ++period) {
        // For example, period 1 gives "totRAgePeriod1AmtDomestic".
        const QString name = QStringLiteral("totR") + agePeriodName(period, true);
        addSum(name, ageValue(period, true), master());
        sumAt(total, name, ageColumn(period), 4);
    }
    // This loop runs after every total item is added, so all of them, the label included, print
    // bold.
    for (report::Item& item : total.items()) item.setBold();
    // The label is chosen when the summary band prints, after every footer has had its chance to
    // set Multicurrency.
    total.beforePrint = [this](Context& c) {
        c.band().item(QStringLiteral("lblTotal"))->text =
            Multicurrency ? QStringLiteral("Total (Domestic):") : QStringLiteral("Total:");
    };
}

// Only open invoices (Owing not 0) that are not deleted are selected. `conditions` is placed
// directly after that WHERE filter, then a newline and the ORDER BY. With prefix "Vendor", alias
// "V" and invoices "APInv" the join reads "FROM APInv I INNER JOIN Vendor V ON I.VendorID =
// V.VendorID". The summary leaves out InvoiceNo and Posted and does not sort by date, because it
// prints no invoice lines.
QString AgedReport::statement(const QString& conditions) const
{
    const QString& P = party_.prefix;
    const QString& A = party_.alias;
    const QString columns = summary_ ? QStringLiteral("SELECT I.InvoiceDate, I.InvoiceAmount, I.Owing, I.%1ID, ").arg(P)
                                     : QStringLiteral(
                                           "SELECT I.InvoiceNo, I.InvoiceDate, I.InvoiceAmount, I.Owing, "
                                           "I.%1ID, I.Posted, ")
                                           .arg(P);
    const QString order = summary_
                              ? QStringLiteral("ORDER BY %1.%2Name, %1.%2No").arg(A, P)
                              : QStringLiteral("ORDER BY %1.%2Name, %1.%2No, I.InvoiceDate, I.InvoiceNo").arg(A, P);
    // Names come from the layout's own party, never from what a user typed.
    return columns +
           QStringLiteral(
               "%1.%2No, %1.%2Name, %1.CurrencyID, %1.Phone, Cu.ExchangeRate FROM %3 I INNER JOIN "
               "%2 %1 ON I.%2ID = %1.%2ID INNER JOIN Currency Cu ON %1.CurrencyID = Cu.CurrencyID "
               "WHERE I.Owing <> 0 AND I.DeletedAt IS NULL ")
               .arg(A, P, party_.invoices) +
           conditions + QLatin1Char('\n') + order;
}

void AgedReport::setAsOfDate(const QDate& asOf)
{
    // Ages are read from this date when lines and footers print, so it must be set before the
    // report is printed.
    aging_.asOfDate = asOf;
    setTitleCaption(*this, QStringLiteral("lblAsOf"),
                    QStringLiteral("Pada Tanggal: ") + ui::formatDate(asOf, PartyDateFormat));
}

void AgedReport::setMinimums(db::Money minOwing, int minDays)
{
    // Zero for either value turns that minimum off; see hasMinimums.
    aging_.minOwing = minOwing;
    aging_.minDays = minDays;
}

void AgedReport::setSelection(const PartySelection& selection)
{
    // The selection's conditions are written against the invoice's party column, for example
    // "I.VendorID". Its values are bound after setSql, so they attach to the new statement.
    query_->setSql(statement(selection.conditions(QStringLiteral("I.") + party_.prefix + QStringLiteral("ID"))));
    selection.bind(*query_);
    setTitleCaption(*this, QStringLiteral("lblSelection"), selection.label());
}

void AgedReport::setSelection2(const QString& text)
{
    report::Band& band = *this->band(report::BandKind::Title);
    // An existing label takes the new text, even an empty one, so repeated calls never add another
    // row.
    if (band.item(QStringLiteral("lblSelection2"))) {
        band.item(QStringLiteral("lblSelection2"))->text = text;
        return;
    }
    if (text.isEmpty()) return;
    // The label goes on the title's third line, from 250 to the right edge, and the band grows by
    // one line to hold it.
    band.label(text, {250, 2 * Line + 4, Width - 250, Line}, QStringLiteral("lblSelection2")).alignRight();
    band.height += Line;
}

void AgedReport::open() { query_->open(); }

// An invoice without a date gets age 0 and so falls in the first age column.
int AgedReport::ageOf(const Context& c) const { return aging_.ageOf(c.value(QStringLiteral("InvoiceDate")).toDate()); }

QVariant AgedReport::ageAmount(const Context& c, int period, bool domestic) const
{
    // An invoice whose age belongs to another column yields an empty value, which prints blank.
    if (AgingCalculator::bucketOf(ageOf(c)) != period) return {};
    return db::moneyValue(domestic ? owingDomestic(c) : moneyField(c, QStringLiteral("Owing")));
}

// This method is not const because prints may load and cache the party figures on first use.
bool AgedReport::partyPrints(const Context& c)
{
    return aging_.prints(c.value(party_.prefix + QStringLiteral("ID")).toLongLong());
}

}  // namespace core
