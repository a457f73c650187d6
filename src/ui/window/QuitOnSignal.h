#pragma once

#include <QObject>

class QSocketNotifier;

namespace vestra {

// Turns SIGTERM and SIGINT (a desktop logout, Ctrl+C in a terminal) into a
// call on the GUI thread, so the program leaves by its orderly path.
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
