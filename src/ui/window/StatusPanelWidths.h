#pragma once

#include <array>

class QFontMetrics;
class QLocale;

namespace vestra {

// The widths of the five status panels: 70, 130, 145, 145 and 50 px, each
// widened just enough when the face, the desktop's font size or the
// language's day and month names make a text the panel can show longer.
// Fixed once, so a changing text never moves a neighbour.
std::array<int, 5> StatusPanelWidths(const QFontMetrics& metrics, const QLocale& locale);

}  // namespace vestra
