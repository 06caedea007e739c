#pragma once
// Display formats of report values: number formats such as "#,###,##0.00#;(#,###,##0.00#)",
// "#,##0" or "0.#######" and date formats such as "dd mmm yyyy" or "dd mmmm yyyy", with the
// separators and month names of the program's locale. Money is formatted from its exact
// ten-thousandths, never through a double.

#include <QString>
#include <QVariant>

namespace report {

// The text of `value` under `format`. An empty format gives the plain text of the value; an
// empty value gives an empty text; text values are shown as they are.
QString formatValue(const QVariant& value, const QString& format);

}  // namespace report
