#pragma once

#include <QObject>

class QSocketNotifier;

namespace vestra {

// Turns SIGTERM, SIGINT, SIGHUP and SIGQUIT (a desktop logout, Ctrl+C, the
// terminal that started us closing, Ctrl+\) into a call on the GUI thread,
// so the program leaves by its orderly path.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

signals:
    void Received();

private:
    QSocketNotifier* notifier = nullptr;
};

}  // namespace vestra
