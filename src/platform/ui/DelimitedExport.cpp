#include "platform/ui/DelimitedExport.h"

#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

#include "platform/db/Dataset.h"
#include "platform/ui/Formats.h"

namespace ui {

QString QuoteCsvField(const QString& text)
{
    if (text.isEmpty()) return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QChar exportSeparator(const QString& fileName, const QString& defaultExtension)
{
    return QFileInfo(fileName).suffix().compare(defaultExtension, Qt::CaseInsensitive) == 0 ? QLatin1Char('\t')
                                                                                            : QLatin1Char(',');
}

// A cell as the export writes it: the field's plain value, not its display format.
static QString cellText(const db::Field& f, const db::Record& r, bool plainText)
{
    const QVariant v = r.value(f);
    if (v.isNull()) return {};
    switch (f.type()) {
    case db::ColType::String: return plainText ? v.toString() : QuoteCsvField(v.toString());
    case db::ColType::Boolean:
        return formatBool(db::variantToBool(v), f.displayFormat().isEmpty() ? QStringLiteral("Yes;No") : f.displayFormat());
    case db::ColType::Date: return formatDate(db::variantToDate(v), ShortDateFormat);
    case db::ColType::DateTime:
        return formatDateTime(db::variantToDateTime(v), ShortDateFormat + QStringLiteral(" hh:nn:ss"));
    case db::ColType::Graphic: return {};
    default: return db::variantToString(v);   // numbers and money: '.' as the decimal point
    }
}

QStringList delimitedLines(const db::Dataset& ds, const std::vector<ExportColumn>& columns, QChar separator)
{
    QStringList lines;
    QStringList cells;
    for (const ExportColumn& c : columns) cells << c.heading;
    lines << cells.join(separator);
    std::vector<const db::Field*> fields;
    for (const ExportColumn& c : columns) fields.push_back(&ds.field(c.field));
    for (int row = 0; row < ds.recordCount(); ++row) {
        const db::Record r = ds.record(row);
        cells.clear();
        for (size_t i = 0; i < fields.size(); ++i) cells << cellText(*fields[i], r, columns[i].plainText);
        lines << cells.join(separator);
    }
    return lines;
}

void writeDelimited(const QString& fileName, const QStringList& lines)
{
    QSaveFile file(fileName);
    QByteArray data;
    for (const QString& line : lines) {
        data += line.toUtf8();
        data += "\r\n";
    }
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw std::runtime_error(
            QStringLiteral("Tidak dapat menulis file '%1'.\r%2").arg(fileName, file.errorString()).toStdString());
}

}  // namespace ui
