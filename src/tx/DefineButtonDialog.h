#pragma once

class QWidget;

namespace vestra {

class Terminal;

// The definition dialog of macro button `button` (1..12).
void RunDefineButtonDialog(Terminal& terminal, int button, QWidget* parent);

}  // namespace vestra
