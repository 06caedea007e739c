/*
 * Provides the process-wide screen scale and the sizing helpers built on it. instance() returns
 * the scale installed by setInstance, or else the single SystemScreenScale, whose factor stays 1
 * until measure() reads the main window. round and trunc multiply a design size by the factor.
 * column also multiplies by the text factor. The grid and window helpers resize widgets in place
 * through these, so sizes scale only when the scale is measured before windows are created.
 */
#include "platform/ui/ScreenScale.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ui {

// The scale installed by setInstance; while null, instance() falls back to the system scale.
static ScreenScale* current = nullptr;

SystemScreenScale& SystemScreenScale::system()
{
    // Function-local static: created on first call, one per process, never replaced.
    static SystemScreenScale scale;
    return scale;
}

ScreenScale& ScreenScale::instance() { return current ? *current : SystemScreenScale::system(); }
void ScreenScale::setInstance(ScreenScale* scale) { current = scale; }

// std::nearbyint rounds halves to even in the default rounding mode.
int ScreenScale::round(double designSize) const { return static_cast<int>(std::nearbyint(designSize * factor())); }
// Drops the fraction toward zero: design 15 at factor 1.25 is 18.75, giving 18 here where round
// gives 19.
int ScreenScale::trunc(double designSize) const { return static_cast<int>(std::trunc(designSize * factor())); }

int ScreenScale::column(double designWidth) const
{
    // Example: design width 100 at factor 1.25 and text factor 1.1 is 137.5, which rounds to the
    // even 138.
    return static_cast<int>(std::nearbyint(designWidth * factor() * textFactor()));
}

std::vector<int> ScreenScale::scaleColumns(QTableView* grid) const
{
    std::vector<int> widths;
    const int n = grid->horizontalHeader()->count();
    for (int c = 0; c < n; ++c) {
        // The column's current width is taken as its design width, so a second call scales the
        // grid again.
        const int w = column(grid->columnWidth(c));
        grid->setColumnWidth(c, w);
        widths.push_back(w);
    }
    return widths;
}

int ScreenScale::listClientWidth(const std::vector<int>& scaledWidths, int fixed) const
{
    // Example: widths {50, 80}, factor 1.5, fixed 4: round(16) = 24, plus 4, plus 2 for the
    // columns, plus 130, gives 160.
    return round(16) + fixed + static_cast<int>(scaledWidths.size()) +
           std::accumulate(scaledWidths.begin(), scaledWidths.end(), 0);
}

int ScreenScale::fitListWindow(QWidget* window, QTableView* grid, int fixed) const
{
    if (columnsAsDesigned()) return window->width();
    const int width = listClientWidth(scaleColumns(grid), fixed);
    window->resize(width, window->height());
    return width;
}

void ScreenScale::scaleClientSize(QWidget* window) const
{
    if (isOne()) return;
    window->resize(trunc(window->width()), trunc(window->height()));
}

namespace {
// The windows were laid out for an 8-point sans serif at 96 dpi: 13 pixels high, its letters
// 5.5 pixels wide on average.
constexpr double kDesignTextHeight = 13.0;
constexpr double kDesignLetterWidth = 5.5;
}  // namespace

void SystemScreenScale::measure(const QWidget* window)
{
    // Example: 120 logical dpi gives 1.25.
    factor_ = window->logicalDpiX() / 96.0;
    const QFontMetricsF metrics(window->font(), window);
    static const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // The mean advance over the 52 letters, upper and lower case.
    const double letterWidth = metrics.horizontalAdvance(letters) / letters.size();
    // Dividing by factor_ leaves only the font's own growth. Example: factor 1.25 and a 19.5-pixel
    // line: 19.5 / 13 = 1.5, divided by 1.25 gives 1.2.
    const double ratio =
        std::max(metrics.height() / kDesignTextHeight, letterWidth / kDesignLetterWidth) / factor_;
    // Floored at 1, so a font smaller than the design one never narrows columns.
    textFactor_ = std::max(1.0, ratio);
}

}  // namespace ui
