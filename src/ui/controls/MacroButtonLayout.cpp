/*
 * Computes the two rows of macro buttons, and both rows get identical places.
 */
#include "ui/controls/MacroButtonLayout.h"

namespace vestra {

std::array<MacroButtonPlace, 12> PlaceMacroButtons(int panelWidth, int firstLeft)
{
    // For a panel 500 wide with firstLeft 48, the width is 448 / 6 - 1 = 73, the lefts are 48, 122
    // … 418, and the last button ends at 491 < 500, so it is visible. For a very narrow panel the
    // width goes to zero or below and every button is hidden.
    const int width = (panelWidth - firstLeft - 4) / 6 - 1;
    std::array<MacroButtonPlace, 12> places{};
    for (int row = 0; row < 2; ++row) {
        int left = firstLeft;
        for (int i = 0; i < 6; ++i) {
            MacroButtonPlace& place = places[row * 6 + i];
            place.left = left;
            place.width = width;
            place.visible = left + width < panelWidth && width > 0;
            left += width + 1;
        }
    }
    return places;
}

}  // namespace vestra
