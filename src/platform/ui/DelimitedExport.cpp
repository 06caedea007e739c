/*
 * Writes a dataset as delimited text: a heading line from the ExportColumn headings, then one line
 * per row that forEachRow gives. Each cell comes from cellText, which writes plain values (text
 * optionally quoted, numbers through db::variantToString) rather than display formats. LineMaker
 * resolves the columns' fields once and joins the cells of each record. delimitedLines collects
 * every line in memory, while writeDelimited streams UTF-8 lines ending in CR LF into a QSaveFile
 * in blocks and commits only when every write succeeded.
 */
#include "platform/ui/DelimitedExport.h"

#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

#include "platform/db/Dataset.h"
#include "platform/ui/Formats.h"
#include "platform/ui/YesNo.h"

namespace ui {

QString QuoteCsvField(const QString& text)
{
    // The text He said "hi" becomes "He said ""hi""".
    if (text.isEmpty()) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QChar exportSeparator(const QString& fileName, const QString& defaultExtension)
{
    // With defaultExtension "txt", "list.TXT" gets a TAB and "list.csv" a comma; only the part
    // after the last dot counts.
    return QFileInfo(fileName).suffix().compare(defaultExtension, Qt::CaseInsensitive) == 0 ? QLatin1Char('\t')
                                                                                            : QLatin1Char(',');
}

// A cell as the export writes it: the field's plain value, not its display format.
static QString cellText(const db::Field& f, const db::Record& r, bool plainText)
{
    const QVariant v = r.value(f);
    // A null value is an empty cell whatever the field's type.
    if (v.isNull()) return {};
    switch (f.type()) {
    case db::ColType::String: return plainText ? v.toString() : QuoteCsvField(v.toString());
    case db::ColType::Boolean:
        // A flag uses its field's display format and falls back to YesNo.
        return formatBool(db::variantToBool(v), f.displayFormat().isEmpty() ? ui::YesNo : f.displayFormat());
    case db::ColType::Date: return formatDate(db::variantToDate(v), ShortDateFormat);
    case db::ColType::DateTime:
        return formatDateTime(db::variantToDateTime(v), ShortDateFormat + QStringLiteral(" hh:nn:ss"));
    // Images leave their cell empty.
    case db::ColType::Graphic: return {};
    default: return db::variantToString(v);   // numbers and money: '.' as the decimal point
    }
}

namespace {

QString headingLine(const std::vector<ExportColumn>& columns, QChar separator)
{
    QStringList cells;
    for (const ExportColumn& c : columns) cells << c.heading;
    return cells.join(separator);
}

// Turns records into lines of the export's columns.
class LineMaker {
public:
    LineMaker(const db::Dataset& ds, const std::vector<ExportColumn>& columns, QChar separator)
        : columns_(columns), separator_(separator)
    {
        // Fields are looked up once here rather than per row; the maker keeps a reference to
        // columns, which must outlive it.
        for (const ExportColumn& c : columns) fields_.push_back(&ds.field(c.field));
    }
    QString line(const db::Record& r) const
    {
        QString out;
        for (size_t i = 0; i < fields_.size(); ++i) {
            // The separator goes only between cells, never after the last.
            if (i > 0) out += separator_;
            out += cellText(*fields_[i], r, columns_[i].plainText);
        }
        return out;
    }

private:
    const std::vector<ExportColumn>& columns_;
    QChar separator_;
    std::vector<const db::Field*> fields_;
};

}  // namespace

QStringList delimitedLines(const db::Dataset& ds, const std::vector<ExportColumn>& columns, QChar separator)
{
    // The heading line comes first, then one line per row.
    QStringList lines{headingLine(columns, separator)};
    const LineMaker maker(ds, columns, separator);
    ds.forEachRow([&](const db::Record& r) { lines << maker.line(r); });
    return lines;
}

void writeDelimited(const QString& fileName, const db::Dataset& ds, const std::vector<ExportColumn>& columns,
                    QChar separator)
{
    QSaveFile file(fileName);
    // A lambda, so the message takes the file's error text at the moment of failure.
    const auto failed = [&] {
        return std::runtime_error(
            QStringLiteral("Tidak dapat menulis file '%1'.\r%2").arg(fileName, file.errorString()).toStdString());
    };
    if (!file.open(QIODevice::WriteOnly)) throw failed();
    const LineMaker maker(ds, columns, separator);
    QByteArray buffer = headingLine(columns, separator).toUtf8() + "\r\n";
    bool ok = true;
    ds.forEachRow([&](const db::Record& r) {
        buffer += maker.line(r).toUtf8();
        buffer += "\r\n";
        // Written in blocks as the rows come: the export never holds the whole file.
        if (buffer.size() >= 1 << 16 && ok) {
            ok = file.write(buffer) == buffer.size();
            buffer.clear();
        }
    });
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failure
    // leaves any earlier file as it was.
    if (!ok || file.write(buffer) != buffer.size() || !file.commit()) throw failed();
}

}  // namespace ui
