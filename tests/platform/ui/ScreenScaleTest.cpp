/*
 * These tests check how ScreenScale turns design pixel sizes into screen pixels. Sizes are either
 * rounded half to even or truncated. A list window's columns are widened and the window's width is
 * fitted to them. Column widths also follow the text factor, which is measured from a widget's
 * font. Each FixedScreenScale becomes ScreenScale::instance() for its scope. Once the last one
 * goes, the instance is the system scale again.
 */
#include <QStandardItemModel>
#include <QWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include "platform/ui/ScreenScale.h"
#include "support/TestDoubles.h"

using ui::FixedScreenScale;
using ui::ScreenScale;

namespace {
// A list window's grid with columns of the given design widths.
struct GridWindow {
    // The model gets one column per design width, and each is then set on the grid. For example,
    // {64, 227} gives two columns of 64 and 227 design pixels.
    explicit GridWindow(std::initializer_list<int> design) : model(0, int(design.size()))
    {
        // The 300 height is something the fit must leave alone; only the width is fitted.
        window.resize(500, 300);
        grid.setModel(&model);
        int c = 0;
        for (int w : design) grid.setColumnWidth(c++, w);
    }
    QWidget window;
    QTableView grid{&window};
    QStandardItemModel model;
};
}  // namespace

TEST(ScreenScaleTest, SizesRoundHalvesToEvenOrDropTheFraction)
{
    FixedScreenScale scale(1.25);
    // Constructing the fixed scale installs it as the process-wide instance, so code that asks
    // ScreenScale::instance() sees 1.25.
    EXPECT_EQ(&ScreenScale::instance(), &scale);
    struct Case {
        int design, rounded, truncated;
    };
    // At 1.25, 14 gives 17.5, which rounds to even 18 and truncates to 17. 227 gives 283.75, so
    // 284 and 283. 10 gives 12.5, which rounds to even 12.
    for (const Case& c : {Case{64, 80, 80}, Case{10, 12, 12}, Case{14, 18, 17}, Case{545, 681, 681},
                          Case{227, 284, 283}, Case{20, 25, 25}})
    {
        EXPECT_EQ(scale.round(c.design), c.rounded) << c.design;
        EXPECT_EQ(scale.trunc(c.design), c.truncated) << c.design;
    }
}

TEST(ScreenScaleTest, AListWindowScalesItsColumnsAndFitsItsWidthToThem)
{
    QWidget window;
    window.resize(500, 300);
    QTableView grid(&window);
    QStandardItemModel model(0, 3);
    grid.setModel(&model);
    const int design[] = {64, 227, 60};
    auto setDesign = [&] {
        for (int c = 0; c < 3; ++c) grid.setColumnWidth(c, design[c]);
    };

    {
        FixedScreenScale scale(1.5);
        setDesign();
        // round(16 × 1.5) + 4 + 3 columns + 96 + 340 (340.5 to even) + 90
        EXPECT_EQ(scale.fitListWindow(&window, &grid), 24 + 4 + 3 + 96 + 340 + 90);
        EXPECT_EQ(window.width(), 557);
        EXPECT_EQ(grid.columnWidth(1), 340);
        EXPECT_EQ(window.height(), 300);
    }
    {
        // The window is still 557 wide from the block above. At scale 1 the fit reports that
        // width, and the columns keep their design widths.
        FixedScreenScale scale(1.0);   // at 1 the designed layout stays
        setDesign();
        EXPECT_EQ(scale.fitListWindow(&window, &grid), 557);
        EXPECT_EQ(grid.columnWidth(1), 227);
        scale.scaleClientSize(&window);
        EXPECT_EQ(window.size(), QSize(557, 300));
    }
    {
        FixedScreenScale scale(1.25);
        window.resize(545, 301);
        scale.scaleClientSize(&window);
        // 545 × 1.25 = 681.25 gives 681, and 301 × 1.25 = 376.25 gives 376, so both sides scale.
        EXPECT_EQ(window.size(), QSize(681, 376));
    }
    EXPECT_EQ(&ScreenScale::instance(), &ui::SystemScreenScale::system());
}

// Columns given in design pixels grow with our font against the design font as well as with
// the screen; a font no larger than the design font changes nothing.
TEST(ScreenScaleTest, ColumnsAlsoFollowTheFontAgainstTheDesignFont)
{
    GridWindow list{64, 227};
    QWidget& window = list.window;
    QTableView& grid = list.grid;
    {
        // The second argument is the text factor. Only columns use it; other sizes keep the screen
        // factor of 1.0.
        FixedScreenScale scale(1.0, 1.5);
        EXPECT_FALSE(scale.columnsAsDesigned());
        EXPECT_EQ(scale.round(64), 64);   // other design sizes follow the screen only
        // round(16) + 4 + 2 columns + 96 + 340 (340.5 to even)
        EXPECT_EQ(scale.fitListWindow(&window, &grid), 16 + 4 + 2 + 96 + 340);
        EXPECT_EQ(grid.columnWidth(0), 96);
    }

    // A fresh SystemScreenScale measures a widget whose font has the given pixel size, and the
    // resulting text factor is returned.
    const auto measured = [](int pixelSize) {
        QWidget w;
        QFont f = w.font();
        f.setPixelSize(pixelSize);
        w.setFont(f);
        ui::SystemScreenScale s;
        s.measure(&w);
        return s.textFactor();
    };
    // An 8-pixel font is no larger than the design font, so the factor stays exactly 1.0.
    EXPECT_EQ(measured(8), 1.0);
    const double twice = measured(26);
    EXPECT_GT(twice, 1.8);
    EXPECT_GT(measured(26), measured(13));
}
