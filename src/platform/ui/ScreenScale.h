#pragma once
// The screen scale factor: the main window's logical pixels per inch over 96, set once at
// start. Windows designed for 96 dpi multiply their sizes by it when they are created, and
// skip the work when it is 1. Tests install a FixedScreenScale.

#include <vector>

class QTableView;
class QWidget;

namespace ui {

class ScreenScale {
public:
    virtual ~ScreenScale() = default;
    virtual double factor() const = 0;
    // How much wider our font's text is than the design font's at the same screen scale
    // (never below 1): text laid out in design pixels needs this much more room.
    virtual double textFactor() const { return 1.0; }

    static ScreenScale& instance();
    static void setInstance(ScreenScale* scale);   // nullptr restores the screen's own

    bool isOne() const { return factor() == 1.0; }
    // A design size scaled to the nearest whole pixel, halves to the even one.
    int round(double designSize) const;
    // A design size scaled with the fraction dropped.
    int trunc(double designSize) const;

    // A grid column's design width for this screen and our font: times both factors,
    // rounded as `round`. Columns need no change when `columnsAsDesigned`.
    int column(double designWidth) const;
    bool columnsAsDesigned() const { return factor() * textFactor() == 1.0; }
    // Scales every column width of the grid as `column` does and returns the new widths, in
    // column order.
    std::vector<int> scaleColumns(QTableView* grid) const;
    // The client width that fits a list's columns: round(16 × factor) + `fixed` + one pixel
    // per column + the (already scaled) widths.
    int listClientWidth(const std::vector<int>& scaledWidths, int fixed = 4) const;
    // Both at once, as list windows do at creation; sets the window's client width and
    // returns it. Nothing changes when the columns stay as designed (the current width is
    // returned).
    int fitListWindow(QWidget* window, QTableView* grid, int fixed = 4) const;
    // An editor's or dialog's client size times the factor, fractions dropped; nothing
    // changes when the factor is 1.
    void scaleClientSize(QWidget* window) const;
};

// The real factor: 1 until measured from the main window.
class SystemScreenScale : public ScreenScale {
public:
    double factor() const override { return factor_; }
    double textFactor() const override { return textFactor_; }
    // Logical dpi / 96, and the window font's size against the design font's.
    void measure(const QWidget* window);
    void set(double factor) { factor_ = factor; }

    static SystemScreenScale& system();

private:
    double factor_ = 1.0;
    double textFactor_ = 1.0;
};

}  // namespace ui
