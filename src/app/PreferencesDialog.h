#pragma once

class QWidget;

namespace vestra {

class Terminal;

// The preferences dialog; true when the operator confirmed it.
bool RunPreferencesDialog(Terminal& terminal, QWidget* parent);

}  // namespace vestra
