#include "platform/report/ListReport.h"

#include "platform/report/PreviewForm.h"
#include "platform/ui/WaitCursor.h"
#include "platform/ui/YesNo.h"

#include "platform/db/Dataset.h"

#include <algorithm>
#include <stdexcept>

namespace report {

ListColumn& ListColumn::yesNo()
{
    const QString name = field;
    return computedBy([name](const Context& c) -> QVariant { return ui::yesNoText(c.value(name).toBool()); });
}

namespace {

constexpr double kTitleHeight = 30;
constexpr double kHeaderHeight = 22;
constexpr double kFooterHeight = 22;
constexpr double kNarrowestFooter = 300;

QString sumName(const QString& field) { return QStringLiteral("sum") + field; }

QString totalCaption(const QVariant& key)
{
    const QString value = key.toString().trimmed();
    return value.isEmpty() ? QStringLiteral("Total:") : QStringLiteral("Total %1:").arg(value);
}

}  // namespace

ListReport::ListReport(const ListLayout& layout, std::unique_ptr<DataSource> rows, bool quickReportA4)
{
    title = layout.title;
    page.landscape = layout.landscape;
    page.switchToA4(quickReportA4);
    addDataSource(QStringLiteral("rows"), std::move(rows));
    master().source = QStringLiteral("rows");

    // Each column's place across the page: a first-line column its own, one printed under
    // another the place of that one. Amount columns wide enough for the money bound, text
    // columns narrower where needed; a place is as wide as the wider of its two columns needs.
    std::vector<size_t> places;   // per column
    std::vector<ColumnFit> fits;
    std::vector<size_t> upper;    // per place, its first-line column
    for (size_t i = 0; i < layout.columns.size(); ++i)
        if (layout.columns[i].above.isEmpty()) upper.push_back(i);
    const auto fitOf = [&layout](const ListColumn& c) {
        Font bold;
        bold.bold = layout.totals.contains(c.field);
        return ColumnFit{c.width, c.format, c.stretch, bold};
    };
    for (size_t i : upper) fits.push_back(fitOf(layout.columns[i]));
    int lines = 1;
    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const ListColumn& c = layout.columns[i];
        if (c.above.isEmpty()) {
            places.push_back(static_cast<size_t>(std::find(upper.begin(), upper.end(), i) - upper.begin()));
            continue;
        }
        size_t at = 0;
        while (at < upper.size() && layout.columns[upper[at]].field != c.above) ++at;
        if (at == upper.size())
            throw std::logic_error("ListReport: no first-line column " + c.above.toStdString());
        places.push_back(at);
        lines = 2;
        ColumnFit& fit = fits[at];
        const ColumnFit lower = fitOf(c);
        const auto whole = [](const ColumnFit& f) {
            return amountFormatDecimals(f.format) >= 0 ? wholeAmountWidth(f.format, f.font) : 0.0;
        };
        if (whole(lower) > whole(fit)) {
            fit.format = lower.format;
            fit.font = lower.font;
        }
        fit.width = qMax(fit.width, lower.width);
        fit.growing = fit.growing || lower.growing;
    }
    const ColumnRow row(page, fits, kColumnGap);
    const double width = row.total();
    const double rowHeight = lines * kLineHeight;
    // Where a column's cell is: its place, on its line.
    const auto cellOf = [&](size_t i, double y) {
        return row.cell(places[i], y + (layout.columns[i].above.isEmpty() ? 0 : kLineHeight), kLineHeight);
    };

    Band& titleBand = setBand(BandKind::Title, kTitleHeight);
    titleBand.label(layout.title, {0, 0, width, 24}, QStringLiteral("title")).setBold().setSize(14);
    if (!layout.titleLabels.isEmpty()) {
        // The title keeps the left third; the labels share the rest, centred in their shares
        // but the last one, which keeps to the right edge.
        const double left = width / 3;
        const double slot = (width - left) / layout.titleLabels.size();
        for (int i = 0; i < layout.titleLabels.size(); ++i) {
            Item& label = titleBand.label(QString(), {left + i * slot, 4, slot, kLineHeight}, layout.titleLabels[i]);
            if (i == layout.titleLabels.size() - 1)
                label.alignRight();
            else
                label.alignCenter();
        }
    }

    Band& header = setRuledColumnHeader(*this, width, kHeaderHeight + rowHeight - kLineHeight);

    Band& detail = master().detail();
    detail.height = rowHeight;
    if (lines > 1) {
        // Rows of two lines read apart by a thin rule over each but the first.
        detail.line({0, 0}, {width, 0}, 0.5, QStringLiteral("rowRule"));
        detail.beforePrint = [](Context& ctx) {
            ctx.band().item(QStringLiteral("rowRule"))->visible = ctx.masterRowsPrinted() > 0;
        };
    }
    Band* summary = layout.totals.isEmpty() ? nullptr : &setBand(BandKind::Summary, rowHeight + 4);
    // Totals per value: a total kept apart sums each value's rows on a line of its own; one over
    // every row stays on the first line.
    const auto keptApart = [&layout](const QString& field) {
        return !layout.totalsPer.isEmpty() && layout.totals.contains(field) && !layout.totalsOverAll.contains(field);
    };
    QString keyedSum;   // a sum per value, whose values name the lines
    for (const QString& field : layout.totals)
        if (keptApart(field)) {
            keyedSum = sumName(field);
            break;
        }
    const bool overAllLine = !keyedSum.isEmpty() && std::any_of(layout.totals.begin(), layout.totals.end(),
                                                                [&](const QString& f) { return !keptApart(f); });
    // With several values, which value the first line under the summary's shows: the first where
    // the summary's line holds the totals over every row, else the second.
    const int firstBelow = overAllLine ? 0 : 1;
    // The caption of a line reaches to the first column whose place holds one of its totals.
    const auto captionBefore = [&](const std::function<bool(const QString&)>& totalled) {
        double width = 0;
        for (size_t at = 0; at < upper.size(); ++at) {
            bool holds = false;
            for (size_t i = 0; i < layout.columns.size(); ++i)
                holds = holds || (places[i] == at && totalled(layout.columns[i].field));
            if (holds) break;
            width += row.width(at) + kColumnGap;
        }
        return QRectF(0, 0, qMax(60.0, width - kColumnGap), kLineHeight);
    };
    Band* furtherTotals = nullptr;
    if (summary) {
        summary->line({0, 1}, {width, 1});
        if (keyedSum.isEmpty()) {
            summary->label(layout.totalsCaption, {0, 3, 60, kLineHeight}, QStringLiteral("lblTotal")).setBold();
        } else {
            const QRectF caption =
                captionBefore([&layout](const QString& f) { return layout.totals.contains(f); });
            summary
                ->computed(
                    QStringLiteral("lblTotal"),
                    [keyedSum, overAllLine, own = layout.totalsCaption](const Context& ctx) {
                        const auto by = ctx.sumsBy(keyedSum);
                        return by.size() > 1 && !overAllLine ? totalCaption(by.front().first) : own;
                    },
                    caption.translated(0, 3))
                .setBold();
            furtherTotals = &summary->addChild(rowHeight);
            furtherTotals->beforePrint = [keyedSum, firstBelow](Context& ctx) {
                const int values = static_cast<int>(ctx.sumsBy(keyedSum).size());
                ctx.print = values > 1;
                ctx.band().repeat = values - firstBelow;
            };
            furtherTotals
                ->computed(
                    QStringLiteral("lblTotal"),
                    [keyedSum, firstBelow](const Context& ctx) {
                        const auto by = ctx.sumsBy(keyedSum);
                        const size_t at = static_cast<size_t>(ctx.line() - 1 + firstBelow);
                        return at < by.size() ? totalCaption(by[at].first) : QString();
                    },
                    captionBefore(keptApart))
                .setBold();
        }
    }

    for (size_t i = 0; i < layout.columns.size(); ++i) {
        const ListColumn& c = layout.columns[i];
        const QRectF cell = cellOf(i, 0);
        header.label(c.caption, cell.translated(0, 3), QStringLiteral("hdr") + c.field).setBold().align =
            c.align | Qt::AlignTop;
        Item& value = c.compute ? detail.computed(c.field, c.compute, cell, c.format)
                                : detail.field(c.field, cell, c.format, c.field);
        value.align = c.align | Qt::AlignTop;
        if (c.stretch) value.setStretch();
        if (summary && layout.totals.contains(c.field)) {
            const QString name = sumName(c.field);
            const bool apart = keptApart(c.field);
            if (apart)
                c.compute ? addSumBy(name, layout.totalsPer, c.compute, master())
                          : addSumBy(name, layout.totalsPer, c.field, master());
            else if (c.compute)
                addSum(name, c.compute, master());
            else
                addSum(name, c.field, master());
            // With values apart, the first line holds the first value's total, or none where it
            // holds the totals over every row.
            Item& total = summary->computed(
                QStringLiteral("tot") + c.field,
                [name, apart, overAllLine](const Context& ctx) {
                    if (apart)
                        if (const auto by = ctx.sumsBy(name); by.size() > 1)
                            return overAllLine ? QVariant() : by.front().second;
                    return ctx.sum(name);
                },
                cell.translated(0, 3), c.format);
            total.align = c.align | Qt::AlignTop;
            total.setBold();
            if (apart) {
                Item& further = furtherTotals->computed(
                    QStringLiteral("tot") + c.field,
                    [name, firstBelow](const Context& ctx) {
                        const auto by = ctx.sumsBy(name);
                        const size_t at = static_cast<size_t>(ctx.line() - 1 + firstBelow);
                        return at < by.size() ? by[at].second : QVariant();
                    },
                    cell, c.format);
                further.align = c.align | Qt::AlignTop;
                further.setBold();
            }
        }
    }

    setPrintedAtFooter(*this, width, layout.printTimePattern, layout.pageNumberPattern);
}

double bodyWidth(const PageSetup& page)
{
    return mmToUnits(page.sizeMm().width() - page.leftMm - page.rightMm);
}

std::vector<double> fitColumns(PageSetup& page, const std::vector<ColumnFit>& columns, double gap)
{
    std::vector<double> widths;
    std::vector<double> floors;
    double total = 0;
    for (const ColumnFit& c : columns) {
        const bool amount = amountFormatDecimals(c.format) >= 0;
        const double w = amount ? qMax(c.width, wholeAmountWidth(c.format, c.font)) : c.width;
        widths.push_back(w);
        // A text that wraps keeps 40 % of its width, a long one (a name) its first 100 units, a
        // short one (a code, a date, a caption) all of it.
        floors.push_back(amount ? w : c.growing ? qMin(w, qMax(60.0, w * 0.4)) : qMin(w, qMax(100.0, w / 2)));
        total += w + gap;
    }
    total -= columns.empty() ? 0 : gap;
    const double room = bodyWidth(page);
    if (total <= room + 0.01) return widths;
    // The text columns give up the excess, the wrapping ones first, each in proportion to what
    // it can spare.
    double excess = total - room;
    for (bool growing : {true, false}) {
        double spare = 0;
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].growing == growing) spare += widths[i] - floors[i];
        if (spare <= 0) continue;
        const double take = qMin(excess, spare);
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].growing == growing) widths[i] -= take * (widths[i] - floors[i]) / spare;
        excess -= take;
        if (excess <= 0.01) return widths;
    }
    if (!page.landscape) {
        page.landscape = true;
        return fitColumns(page, columns, gap);
    }
    // More amounts than even a landscape page holds at the bound: they stay on the page, each
    // giving back what it was widened by in proportion, and the widest print smaller.
    double widened = 0;
    for (size_t i = 0; i < columns.size(); ++i) widened += widths[i] - qMin(widths[i], columns[i].width);
    if (widened > 0) {
        const double back = qMin(excess, widened);
        for (size_t i = 0; i < columns.size(); ++i)
            widths[i] -= back * (widths[i] - qMin(widths[i], columns[i].width)) / widened;
    }
    return widths;
}

ColumnRow::ColumnRow(PageSetup& page, const std::vector<ColumnFit>& columns, double gap)
    : widths_(fitColumns(page, columns, gap))
{
    double x = 0;
    for (double w : widths_) {
        x_.push_back(x);
        x += w + gap;
    }
    total_ = widths_.empty() ? 0 : x - gap;
}

Band& setRuledColumnHeader(Report& report, double width, double height, double ruleWidth)
{
    Band& header = report.setBand(BandKind::ColumnHeader, height);
    header.line({0, 1}, {width, 1}, ruleWidth);
    header.line({0, height - 2}, {width, height - 2}, ruleWidth);
    return header;
}

Band& setPrintedAtFooter(Report& report, double width, const QString& printTimePattern,
                         const QString& pageNumberPattern)
{
    Band& footer = report.setBand(BandKind::PageFooter, kFooterHeight);
    // A list narrower than the print time and the page number take (one column of names) has
    // its footer reach past it, so that both print whole.
    width = qMax(width, kNarrowestFooter);
    footer.line({0, 2}, {width, 2});
    // The print time takes two thirds; the page number keeps to the right edge.
    footer.printTime(printTimePattern, {0, 5, width * 2 / 3, ListReport::kLineHeight}, {}, QStringLiteral("printTime"));
    footer.pageNumber(pageNumberPattern, {width * 2 / 3, 5, width / 3, ListReport::kLineHeight},
                      QStringLiteral("pageNo"))
        .alignRight();
    return footer;
}

void ListReport::setTitleLabel(const QString& name, const QString& text)
{
    band(BandKind::Title)->item(name)->text = text;
}

std::unique_ptr<DataSource> ListReport::sqlRows(db::Database& db, const QString& sql, const QVariantMap& params)
{
    auto rows = std::make_unique<SqlDataSource>(db, sql);
    for (auto it = params.begin(); it != params.end(); ++it) rows->setParameter(it.key(), it.value());
    return rows;
}

std::unique_ptr<DataSource> ListReport::datasetRows(const db::Dataset& dataset)
{
    auto rows = std::make_unique<MemoryDataSource>();
    QStringList names;
    for (int i = 0; i < dataset.fieldCount(); ++i) names << dataset.field(i).name();
    rows->setFields(names);
    // A list read by page gives its rows from one read, not page by page.
    dataset.forEachRow([&](const db::Record& record) {
        QVariantList values;
        for (int i = 0; i < dataset.fieldCount(); ++i) values << record.value(dataset.field(i));
        rows->addRow(std::move(values));
    });
    return rows;
}

void ListReport::preview(const ListLayout& layout, const db::Dataset& dataset, bool quickReportA4)
{
    std::unique_ptr<Report> rpt;
    {
        ui::WaitCursor wait;
        rpt = std::make_unique<ListReport>(layout, datasetRows(dataset), quickReportA4);
    }
    TfrmPreview::preview(std::move(rpt));
}

}  // namespace report
