#pragma once

#include <QString>
#include <QStringList>

namespace vestra {

// How a started program's window first appears.
enum class ShowState { Normal, Maximised };

// The desktop as the operating aids reach it: start programs, open documents
// and addresses, find the windows of companion programs.
class Desktop {
public:
    virtual ~Desktop() = default;
    // Starts the program detached, without a shell; false when it cannot start.
    virtual bool StartDetached(const QString& program, const QStringList& arguments, ShowState show) = 0;
    // Hands a web address or a local file to the desktop's opener.
    virtual bool Open(const QString& target) = 0;
    // Restores a top-level window of this class and title; false when none.
    virtual bool RestoreWindow(const QString& windowClass, const QString& title) = 0;
};

// The real desktop: QProcess, QDesktopServices and, on X11, the window
// manager's properties.
class SystemDesktop : public Desktop {
public:
    bool StartDetached(const QString& program, const QStringList& arguments, ShowState show) override;
    bool Open(const QString& target) override;
    bool RestoreWindow(const QString& windowClass, const QString& title) override;
};

}  // namespace vestra
