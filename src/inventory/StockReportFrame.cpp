/*
 * Builds the title band that every stock report shares, fills its two right-hand labels by name,
 * and writes a StockSelection into a report's query. The caption setters look the labels up in the
 * title band, so setStockTitleBand() must run first. The band's print hook places the period label
 * when the page prints, after the captions are set.
 */
#include "inventory/StockReportFrame.h"

#include "platform/report/DataSource.h"
#include "platform/report/ListReport.h"

namespace inventory {

report::Band& setStockTitleBand(report::Report& report, const QString& title)
{
    // Across the page as the columns turned it.
    constexpr double Line = StockReportLine;
    const double Width = report::bodyWidth(report.page);
    // Height 2 × 16 + 10 = 42: the 24-high title on the left, and two right-hand label lines at y
    // 0 and y 20.
    report::Band& band = report.setBand(report::BandKind::Title, 2 * Line + 10);
    band.label(title, {0, 0, 440, 24}, QStringLiteral("title")).setBold().setSize(14);
    band.label(QString(), {440, 0, Width - 440, Line}, QStringLiteral("lblPeriod")).alignRight();
    band.label(QString(), {300, Line + 4, Width - 300, Line}, QStringLiteral("lblSelection")).alignRight();
    band.beforePrint = [](report::Context& c) {
        report::Band& b = c.band();
        const bool selection = !b.item(QStringLiteral("lblSelection"))->text.isEmpty();
        // With a selection, the period label prints at y 0 above it; with an empty selection it
        // moves down to y 20 and takes the selection's line.
        b.item(QStringLiteral("lblPeriod"))->rect.moveTop(selection ? 0 : Line + 4);
    };
    return band;
}

void setStockSelectionCaption(report::Report& report, const QString& caption)
{
    report.band(report::BandKind::Title)->item(QStringLiteral("lblSelection"))->text = caption;
}

void setStockPeriodCaption(report::Report& report, const QString& caption)
{
    report.band(report::BandKind::Title)->item(QStringLiteral("lblPeriod"))->text = caption;
}

void selectStock(report::SqlDataSource& source, QStringList lines, int at, const StockSelection& selection)
{
    // `lines` is a copy, so the caller's list keeps its default line and can be used again for a
    // later selection.
    lines[at] = selection.condition();
    source.setSql(lines.join(QLatin1Char('\n')));
    const QVariantMap values = selection.parameters();
    for (auto it = values.begin(); it != values.end(); ++it) source.setParameter(it.key(), it.value());
}

}  // namespace inventory
