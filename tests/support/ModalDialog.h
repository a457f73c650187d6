#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

namespace vestra::test {

// Runs `act` on the next modal dialog of type T once it is shown; a test
// calls this before the code under test opens the dialog.
template <typename T>
void WhenModalShown(std::function<void(T*)> act)
{
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget()); dialog && dialog->isVisible())
            act(dialog);
        else
            WhenModalShown<T>(act);
    });
}

}  // namespace vestra::test
