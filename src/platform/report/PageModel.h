#pragma once
// The page model: the rendered pages of a report as positioned text, lines, boxes and
// images. The preview, the printer, PDF and the spreadsheet export all draw from it, and
// tests read it. Positions and sizes are report units of 1/96 inch from the page's top left.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace report {

constexpr double kUnitsPerInch = 96.0;
constexpr double kUnitsPerMm = kUnitsPerInch / 25.4;
constexpr double kUnitsPerPoint = kUnitsPerInch / 72.0;

// The smallest size a text is shrunk to so that it fits its box; beyond it, it wraps or is cut.
constexpr double kMinReadablePoints = 7;

inline double mmToUnits(double mm) { return mm * kUnitsPerMm; }
inline double unitsToMm(double units) { return units / kUnitsPerMm; }

// A report failure the user is told about (missing report file, unwritable export, ...).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

struct Font {
    QString family = QStringLiteral("Arial");
    double size = 8;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const Font&) const = default;
};

// Which sides of a box are ruled.
struct Frame {
    bool left = false, top = false, right = false, bottom = false;
    double width = 1;   // units
    bool any() const { return left || top || right || bottom; }
    static Frame all(double width = 1) { return Frame{true, true, true, true, width}; }
};

// Where an item came from; exports use it to leave out page furniture.
enum class BandKind {
    Title, PageHeader, ColumnHeader, GroupHeader, GroupFooter, DetailHeader, Detail, SubDetail,
    DetailFooter, Child, Summary, PageFooter
};

enum class PageItemKind { Text, Line, Box, Image };

struct PageItem {
    PageItemKind kind = PageItemKind::Text;
    QString name;          // the layout item's name (empty for anonymous items)
    BandKind band = BandKind::Detail;
    QRectF rect;           // Line: from rect.topLeft() to rect.bottomRight()
    // Text
    QString text;
    QVariant value;        // the value a field or computed item showed (for exports)
    QString format;        // its display format
    Font font;
    int align = 0;         // Qt::Alignment flags
    bool wordWrap = false;
    // Line, Box, frames of texts
    Frame frame;
    double lineWidth = 1;
    QColor color = Qt::black;
    // Image
    QImage image;
};

// The fixed decimals of a display format that prints amounts or quantities: a number format
// with a decimal part ("#,##0.00#" has 2, "#,##0.####" 0); -1 for any other format (whole
// numbers, dates, none).
int amountFormatDecimals(const QString& format);
// The width a box needs to print every amount up to the money bound (parentheses or sign
// included) in `format` whole at the readable floor: at `font`'s size only where that is below
// the floor. Columns of amounts are at least this wide.
double wholeAmountWidth(const QString& format, const Font& font);

// Whether a text item's text, at the size it prints, stays inside its box: on one line, or
// where it wraps, over no more than the box's height.
bool textFitsBox(const PageItem& item);

struct Page {
    int number = 1;        // the printed page number (restarts where a layout asks)
    std::vector<PageItem> items;

    // Texts of the items with this name, top to bottom.
    QStringList texts(const QString& itemName) const;
    // Every text on the page, top to bottom and left to right.
    QStringList allTexts() const;
    bool hasText(const QString& text) const;
};

struct Document {
    QString title;
    QSizeF pageSize;           // units
    bool landscape = false;
    QString printerName;       // the printer the layout asks for ("" = default)
    int copies = 1;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    // Texts of the items with this name, page by page.
    QStringList texts(const QString& itemName) const;
    QSizeF pageSizeMm() const { return {unitsToMm(pageSize.width()), unitsToMm(pageSize.height())}; }
};

}  // namespace report
