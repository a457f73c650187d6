#pragma once

#include <QString>

namespace vestra {

class Terminal;

// Stores the text and label of macro button n (1..12) and has the buttons
// relabelled and laid out again. A number outside 1..12 changes nothing.
void ApplyButtonDefinition(Terminal& terminal, int button, const QString& text, const QString& label);

}  // namespace vestra
