#include "app/PreferencesDialog.h"
#include "tx/DefineButtonDialog.h"

// Stand-ins until the two dialogs join the program.
namespace vestra {

bool RunPreferencesDialog(Terminal&, QWidget*)
{
    return false;
}

void RunDefineButtonDialog(Terminal&, int, QWidget*) {}

}  // namespace vestra
