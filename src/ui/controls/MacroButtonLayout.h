#pragma once

#include <array>

namespace vestra {

struct MacroButtonPlace {
    int left;
    int width;
    bool visible;
};

// Places of the twelve macro buttons (two rows of six) in a panel of the
// given width, the first of each row at `firstLeft`: equal widths, one
// pixel apart; a button that does not fit inside the panel, or that has no
// width left, is hidden (its label with it).
std::array<MacroButtonPlace, 12> PlaceMacroButtons(int panelWidth, int firstLeft);

}  // namespace vestra
