#pragma once
// Layouts that keep their columns as small structs with an x and a width place them across the
// page here, through fitColumns: every amount column as wide as the money bound needs, the text
// columns giving up room for them or the page turning landscape.

#include <type_traits>
#include <vector>

#include "platform/report/ListReport.h"

namespace report {

// Sets the x and width of each of `cells` (structs, or pointers to them) from their designed
// widths, `gap` apart; `formatOf(cell)` names the display format of what the cell prints (empty
// for text), `font` the font the values print in (bold where a bold total shares the column).
// Gives the width of the whole row.
template <class Cells, class FormatOf>
double placeAcross(PageSetup& page, Cells& cells, double gap, FormatOf formatOf, const Font& font = {})
{
    const auto cellOf = [](auto& c) -> auto& {
        if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(c)>>)
            return *c;
        else
            return c;
    };
    std::vector<ColumnFit> fits;
    for (auto& c : cells) fits.push_back({cellOf(c).width, formatOf(cellOf(c)), false, font});
    const ColumnRow row(page, fits, gap);
    size_t i = 0;
    for (auto& c : cells) {
        cellOf(c).x = row.x(i);
        cellOf(c).width = row.width(i);
        ++i;
    }
    return row.total();
}

}  // namespace report
