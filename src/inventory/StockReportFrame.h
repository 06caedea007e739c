#pragma once
// What the stock reports share: the title band with the report title on the left and, on the
// right, the period label ("lblPeriod", perpetual reports only) above the selection label
// ("lblSelection"), or on the selection's line when there is no selection to show; and the
// selection written into the report's query.

#include <QString>
#include <QStringList>

#include "inventory/StockSelection.h"
#include "platform/report/Report.h"

namespace report {
class SqlDataSource;
}

namespace inventory {

constexpr double StockReportWidth = 718;  // A4 portrait inside the margins
constexpr double StockReportLine = 16;
// The format every stock report prints its quantities in.
inline const QString StockQuantityFormat = QStringLiteral("#,###,##0.00#;(#,###,##0.00#)");

report::Band& setStockTitleBand(report::Report& report, const QString& title);
// The title band's labels.
void setStockSelectionCaption(report::Report& report, const QString& caption);
void setStockPeriodCaption(report::Report& report, const QString& caption);

// `lines` with line `at` replaced by the selection's condition, as the source's statement,
// with the selection's values bound.
void selectStock(report::SqlDataSource& source, QStringList lines, int at, const StockSelection& selection);

}  // namespace inventory
