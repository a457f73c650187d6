/*
 * Stands in for the desktop: each start, open or window restore becomes a text line in log instead
 * of acting. A test sets the outcome through missingPrograms, windows and the beforeStart hook.
 */
#pragma once

#include "core/aids/Desktop.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vestra::test {

// Records what would have been started, opened or restored.
class FakeDesktop : public Desktop {
public:
    bool StartDetached(const QString& program, const QStringList& arguments, ShowState show) override
    {
        // The hook runs before the entry is logged, so a test can change state at the moment of
        // launch.
        if (beforeStart) beforeStart();
        // Program a with arguments x and y, maximised, logs "start a [x|y] max".
        log << QStringLiteral("start %1 [%2]%3")
                   .arg(program, arguments.join(QLatin1Char('|')),
                        show == ShowState::Maximised ? QStringLiteral(" max") : QString());
        return !missingPrograms.contains(program);
    }
    bool Open(const QString& target) override
    {
        log << QStringLiteral("open ") + target;
        return true;
    }
    bool RestoreWindow(const QString& windowClass, const QString& title) override
    {
        const QString window = windowClass + QLatin1Char('/') + title;
        // Unknown windows are not logged, so log lists only restores that succeeded.
        if (!windows.contains(window)) return false;
        log << QStringLiteral("restore ") + window;
        return true;
    }

    QStringList log;
    QStringList windows;          // "class/title" of open top-level windows
    QStringList missingPrograms;  // programs that cannot start
    std::function<void()> beforeStart;
};

}  // namespace vestra::test
