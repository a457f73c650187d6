/*
 * Stores the text and label of macro button 1..12 in the terminal settings, has the view lay the
 * buttons out again, then warns about self-referring macros.
 */
#include "core/tx/ButtonDefinition.h"

#include "core/terminal/Terminal.h"
#include "core/tx/Macros.h"

namespace vestra {

void ApplyButtonDefinition(Terminal& terminal, int button, const QString& text, const QString& label)
{
    if (button < 1 || button > 12) return;
    terminal.settings.ButtonText[button - 1] = text;
    terminal.settings.ButtonLabel[button - 1] = label;
    terminal.View().LayoutMacroButtons();
    WarnAboutSelfReferringMacros(terminal);
}

}  // namespace vestra
