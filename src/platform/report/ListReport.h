#pragma once
// The columnar list report every list window prints: a title band with the report title, a
// bold column header between two rules, one detail line per row, an optional "Total:" line
// with running sums, and a page footer under a rule with the print time on the left and the
// page number on the right. A layout switches to A4 when the default printer uses A4. It
// prints a page also when there are no rows.
//
// Columns set under others print each row on two lines, the rows separated by a thin rule.
//
// Item names, for the page model: the column's field for its values, "hdr" + field for its
// caption, "tot" + field for its total ("lblTotal" its caption; with totals per value the lines
// after the first name theirs the same way), and "title", "printTime", "pageNo".

#include <QString>
#include <QVariantMap>

#include <memory>
#include <utility>
#include <vector>

#include "platform/report/Report.h"

namespace db {
class Database;
class Dataset;
}

namespace report {

struct ListColumn {
    ListColumn(QString field, QString caption, double width, int align = Qt::AlignLeft, QString format = {})
        : field(std::move(field)), caption(std::move(caption)), width(width), align(align), format(std::move(format))
    {
    }
    // Long text grows downwards, and the line with it.
    ListColumn& growing() { stretch = true; return *this; }
    // A value made from the row (a type name) in place of a field; `field` names it.
    ListColumn& computedBy(ValueFn fn) { compute = std::move(fn); return *this; }
    // Printed on a second line of each row, under the first-line column `upper` (its caption
    // under that one's caption): a list with more amounts than a page holds side by side prints
    // each row on two lines. The two share the place and width; a growing text belongs here,
    // on the last line, where it can grow downwards.
    ListColumn& under(QString upper) { above = std::move(upper); return *this; }
    // A flag (printed, posted) read "Ya"/"Tidak", whether the rows give it as 0/1 or true/false.
    ListColumn& yesNo();

    QString field;     // a field of the rows, or the name of the computed value
    QString caption;
    double width;      // report units
    int align;
    QString format;    // display format (ui/Formats.h)
    bool stretch = false;
    ValueFn compute;
    QString above;     // the first-line column this one prints under; empty on the first line
};

struct ListLayout {
    QString title;
    std::vector<ListColumn> columns;
    QStringList totals;  // fields (or computed values) summed over the rows into a "Total:" line
    QString totalsCaption = QStringLiteral("Total:");   // the caption of the totals' first line
    // A field whose values the totals never add together (a currency name): when the rows hold
    // more than one, the totals print one line per value, "Total " + the value + ":", in the
    // order the values are met.
    QString totalsPer = {};
    // Of the totals, those that add every row whatever its totalsPer value (amounts already in
    // the company's currency, quantities). With more than one value they keep the first line,
    // under the caption, and each value's line under it holds the other totals.
    QStringList totalsOverAll = {};
    // Names of labels on the title's line, right of the title, the last at the right edge; they
    // start empty and take the caller's selection texts (setTitleLabel).
    QStringList titleLabels = {};
    bool landscape = false;
    QString printTimePattern = QStringLiteral("Printed at %1");
    QString pageNumberPattern = QStringLiteral("Page %1");
};

// The furniture every columnar report shares: a column header of `height` between two rules
// `ruleWidth` thick (captions go at y 3), and the page footer under a rule with the print
// time on the left ("printTime") and the page number on the right ("pageNo").
Band& setRuledColumnHeader(Report& report, double width, double height, double ruleWidth = 1);
Band& setPrintedAtFooter(Report& report, double width,
                         const QString& printTimePattern = QStringLiteral("Printed at %1"),
                         const QString& pageNumberPattern = QStringLiteral("Page %1"));

// One column of a row of columns laid across the page, for fitColumns.
struct ColumnFit {
    double width;          // as designed, report units
    QString format;        // an amount format makes it an amount column (amountFormatDecimals)
    bool growing = false;  // its text wraps, so it gives up room first
    Font font = {};        // the font its values print in
};

// The widths that print every amount of a row of columns whole on the page: each amount
// column at least wholeAmountWidth of its format; where the row then overruns the page's width,
// the text columns give up room (those whose text wraps first) down to about half their width;
// where even that is not enough the page turns to landscape. The designed widths where they fit.
std::vector<double> fitColumns(PageSetup& page, const std::vector<ColumnFit>& columns, double gap);
// The width of the page between its margins, in report units.
double bodyWidth(const PageSetup& page);

// A row of columns fitted to the page by fitColumns, `gap` apart: where each one's cells go.
class ColumnRow {
public:
    ColumnRow(PageSetup& page, const std::vector<ColumnFit>& columns, double gap);
    double x(size_t i) const { return x_[i]; }
    double width(size_t i) const { return widths_[i]; }
    // From the left of the first column to the right of the last.
    double total() const { return total_; }
    QRectF cell(size_t i, double y, double height) const { return {x_[i], y, widths_[i], height}; }
    // Over columns `from` to `to` and the gaps between them.
    QRectF span(size_t from, size_t to, double y, double height) const
    {
        return {x_[from], y, x_[to] + widths_[to] - x_[from], height};
    }

private:
    std::vector<double> widths_, x_;
    double total_ = 0;
};

class ListReport : public Report {
public:
    // `quickReportA4`: the main window's flag that the default printer uses A4.
    ListReport(const ListLayout& layout, std::unique_ptr<DataSource> rows, bool quickReportA4);

    // The rows of a statement with its bound parameters (names with or without ':').
    static std::unique_ptr<DataSource> sqlRows(db::Database& db, const QString& sql, const QVariantMap& params = {});
    // The rows of a dataset as it stands (filter and calculated fields included).
    static std::unique_ptr<DataSource> datasetRows(const db::Dataset& dataset);

    // The text of one of the layout's title labels.
    void setTitleLabel(const QString& name, const QString& text);

    // The report of a dataset as it stands, built under the hourglass and shown in the preview.
    static void preview(const ListLayout& layout, const db::Dataset& dataset, bool quickReportA4);

    static constexpr double kLineHeight = 16;
    static constexpr double kColumnGap = 4;
};

}  // namespace report
