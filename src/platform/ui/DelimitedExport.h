#pragma once
// The lists' export to delimited text: a heading line, then one line per row in the list's
// order and filter. The file is UTF-8 with CR LF line ends; numbers use '.' as the decimal
// point, dates the short date format, flags their display texts ("Ya"/"Tidak"); text columns
// are quoted.

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Dataset;
}

namespace ui {

struct ExportColumn {
    QString field;
    QString heading;
    bool plainText = false;   // a text written as it stands, unquoted (a code word such as a type)
};

// A text cell: each double quote doubled and a non-empty text enclosed in double quotes; an
// empty text stays empty.
QString QuoteCsvField(const QString& text);

// The separator a chosen file gets: TAB when it keeps the default extension, else a comma.
QChar exportSeparator(const QString& fileName, const QString& defaultExtension);

// The lines of the export (heading first), without line ends.
QStringList delimitedLines(const db::Dataset& ds, const std::vector<ExportColumn>& columns, QChar separator);
// Writes the export to `fileName` as the rows are read (a list read by page runs its statement
// once); the file appears whole or not at all. Throws std::runtime_error when the file cannot
// be written.
void writeDelimited(const QString& fileName, const db::Dataset& ds, const std::vector<ExportColumn>& columns,
                    QChar separator);

}  // namespace ui
