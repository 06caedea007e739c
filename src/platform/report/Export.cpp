/*
 * Turns a rendered Document into output in three ways: direct printing through PagePrinter, a PDF
 * painted by paintDocument at 600 dpi, and an .xlsx sheet written with libxlsxwriter. The
 * spreadsheet is rebuilt only from the positions of non-blank text items. The left edges found
 * across the whole document define the columns, texts whose tops lie within a few units form one
 * row, and each text goes into the last edge at or just left of it. Numeric values are written as
 * numbers with their display format translated; everything else is written as strings. Failure to
 * open, paint or close the file throws ReportError.
 */
#include "platform/report/Export.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

#include "platform/db/DatasetField.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PagePrinter.h"
#include "platform/report/Report.h"

namespace report {
namespace {

QString cannotWrite(const QString& path)
{
    return QStringLiteral("File \"%1\" tidak dapat ditulis.\nPeriksa folder dan hak aksesnya, atau tutup file itu "
                          "bila sedang dibuka program lain.")
        .arg(QFileInfo(path).absoluteFilePath());
}

}  // namespace

bool printDirect(Report& report)
{
    const Document doc = report.render();
    services::PrintRequest request;
    request.printerName = doc.printerName;
    request.copies = doc.copies;
    // Collation is asked for only when more than one copy is printed.
    request.collate = doc.copies > 1;
    return PagePrinter::instance().print(doc, request);
}

void exportPdf(const Document& document, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("zuvoInvoice"));
    QSizeF mm = document.pageSizeMm();
    // The size is transposed when landscape so that the page's sides agree with the orientation
    // passed with it.
    if (document.landscape) mm.transpose();
    writer.setPageLayout(QPageLayout(QPageSize(mm, QPageSize::Millimeter),
                                     document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&writer) || !paintDocument(painter, writer, document, 1, 0, 1, false))
        throw ReportError(cannotWrite(path));
    // The PDF is finished when the painter ends, so a failure at that point is reported as well.
    if (!painter.end()) throw ReportError(cannotWrite(path));
}

namespace {

// These tolerances are in the same units as the item rectangles.
constexpr double kRowTolerance = 3;   // units: texts this close in height share a row
constexpr double kColumnTolerance = 6;

struct Cell {
    const PageItem* item;
    int column;
};

bool isNumber(const QVariant& v)
{
    // Money is a custom type outside the switch below, so it is checked first.
    if (db::isMoney(v)) return true;
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

double numberOf(const QVariant& v) { return db::isMoney(v) ? db::variantToMoney(v).toDouble() : v.toDouble(); }

// Left edges of every text in the document, merged where they lie close together.
std::vector<double> columnEdges(const Document& document)
{
    std::vector<double> xs;
    for (const Page& p : document.pages)
        for (const PageItem& it : p.items)
            if (it.kind == PageItemKind::Text && !it.text.trimmed().isEmpty()) xs.push_back(it.rect.left());
    std::sort(xs.begin(), xs.end());
    std::vector<double> edges;
    for (double x : xs)
        if (edges.empty() || x - edges.back() > kColumnTolerance) edges.push_back(x);
    return edges;
}

// Our display formats with their literal words quoted, as spreadsheet formats want them
// ("#,##0.00#CR" becomes "#,##0.00#\"CR\"").
QByteArray spreadsheetFormat(const QString& format)
{
    QString out;
    bool quoted = false;
    QChar quote;
    for (QChar c : format) {
        // Inside a quote, characters are copied as they are and the closing quote becomes '"', so
        // "0 'kg'" becomes "0 \"kg\"".
        if (!quote.isNull()) {
            out += c == quote ? QChar(u'"') : c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            // An open run of letters is closed before a quoted literal begins.
            if (quoted) { out += u'"'; quoted = false; }
            quote = c;
            out += u'"';
            continue;
        }
        const bool literal = c.isLetter();
        if (literal && !quoted) { out += u'"'; quoted = true; }
        if (!literal && quoted) { out += u'"'; quoted = false; }
        out += c;
    }
    // A run of letters still open at the end of the format is closed here.
    if (quoted) out += u'"';
    return out.toUtf8();
}

int columnOf(const std::vector<double>& edges, double x)
{
    // The first edge beyond x + 6 marks the end; the column is the edge before it. With edges 10
    // and 50: x = 47 gives column 1, x = 5 gives column 0, and anything left of the first edge
    // also gives column 0.
    auto it = std::upper_bound(edges.begin(), edges.end(), x + kColumnTolerance);
    return it == edges.begin() ? 0 : static_cast<int>(it - edges.begin()) - 1;
}

}  // namespace

void exportXlsx(const Document& document, const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook_options options = {};
    options.constant_memory = LXW_FALSE;
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) throw ReportError(cannotWrite(path));
    QByteArray sheetName = document.title.left(31).toUtf8();
    for (char& c : sheetName)
        if (QByteArrayView("[]:*?/\\").contains(c)) c = ' ';
    // A blank name passes nullptr so the library picks its default name. If a named sheet is
    // refused, a sheet with the default name is tried instead.
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.trimmed().isEmpty() ? nullptr : sheetName.trimmed().constData());
    if (!ws) ws = workbook_add_worksheet(wb, nullptr);

    const std::vector<double> edges = columnEdges(document);
    // One format is made per distinct display format and boldness, keyed as format plus "|b" when
    // bold, so cells sharing a style share one format.
    std::map<QString, lxw_format*> numberFormats;
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* boldRight = workbook_add_format(wb);
    format_set_bold(boldRight);
    format_set_align(boldRight, LXW_ALIGN_RIGHT);
    lxw_format* right = workbook_add_format(wb);
    format_set_align(right, LXW_ALIGN_RIGHT);

    lxw_row_t row = 0;
    // Every column starts at width 8.
    std::vector<int> widths(edges.size() + 1, 8);
    for (const Page& page : document.pages) {
        std::vector<const PageItem*> texts;
        for (const PageItem& it : page.items)
            if (it.kind == PageItemKind::Text && !it.text.trimmed().isEmpty()) texts.push_back(&it);
        // The sort is stable, so texts with equal tops keep the page's drawing order, which is
        // also the order they are joined in a shared cell.
        std::stable_sort(texts.begin(), texts.end(),
                         [](const PageItem* a, const PageItem* b) { return a->rect.top() < b->rect.top(); });
        size_t i = 0;
        while (i < texts.size()) {
            const double rowTop = texts[i]->rect.top();
            std::map<int, QString> joined;   // texts falling into one column share its cell
            std::map<int, const PageItem*> single;
            // Rows are measured from the row's first text, not chained. Tops 0, 2 and 4 give a row
            // of 0 and 2, and 4 starts the next row.
            for (; i < texts.size() && texts[i]->rect.top() - rowTop <= kRowTolerance; ++i) {
                const PageItem* it = texts[i];
                const int col = columnOf(edges, it->rect.left());
                // A second text in the same column of a row is appended with a space, and the cell
                // loses its single item. It is then written as a plain left-aligned, non-bold
                // string.
                if (joined.count(col)) {
                    joined[col] += QLatin1Char(' ') + it->text;
                    single.erase(col);
                } else {
                    joined[col] = it->text;
                    single[col] = it;
                }
            }
            for (const auto& [col, text] : joined) {
                const PageItem* it = single.count(col) ? single[col] : nullptr;
                const bool isRight = it && (it->align & Qt::AlignRight);
                const bool isBold = it && it->font.bold;
                // Numbers are written from the item's value, not its text, so the sheet holds the
                // number itself. The right alignment of such cells is not applied.
                if (it && isNumber(it->value)) {
                    lxw_format*& fmt = numberFormats[it->format + (isBold ? QStringLiteral("|b") : QString())];
                    if (!fmt) {
                        fmt = workbook_add_format(wb);
                        if (!it->format.isEmpty()) format_set_num_format(fmt, spreadsheetFormat(it->format).constData());
                        if (isBold) format_set_bold(fmt);
                    }
                    worksheet_write_number(ws, row, static_cast<lxw_col_t>(col), numberOf(it->value), fmt);
                } else {
                    lxw_format* fmt = isBold ? (isRight ? boldRight : bold) : (isRight ? right : nullptr);
                    worksheet_write_string(ws, row, static_cast<lxw_col_t>(col), text.toUtf8().constData(), fmt);
                }
                // The width is the longest text plus 2, capped at 60 and never below the starting
                // 8.
                widths[col] = std::max(widths[col], std::min(60, static_cast<int>(text.size()) + 2));
            }
            ++row;
        }
    }
    // Widths are applied after all rows are written because they depend on every row.
    for (size_t c = 0; c < edges.size(); ++c)
        worksheet_set_column(ws, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr);
    // workbook_close writes the file, so write errors show up here.
    if (workbook_close(wb) != LXW_NO_ERROR) throw ReportError(cannotWrite(path));
}

}  // namespace report
