#include "ui/window/MainWindow.h"
#include "ui/window/QuitOnSignal.h"

#include <QApplication>
#include <QTimer>

#include <optional>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VESTRA Hellschreiber"));

    // Listening before the window exists: its start-up may already wait in a
    // message box (no sound card, no serial port), which a termination
    // request then answers, so the program still leaves by its orderly path.
    vestra::QuitOnSignal quitOnSignal;
    std::optional<vestra::MainWindow> window;
    bool quitRequested = false;
    QTimer answerMessages;
    answerMessages.setInterval(50);
    QObject::connect(&answerMessages, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
    });
    QObject::connect(&quitOnSignal, &vestra::QuitOnSignal::Received, [&] {
        quitRequested = true;
        answerMessages.start();
        if (QWidget* box = QApplication::activeModalWidget()) box->close();
        if (window && window->isVisible()) window->close();
    });

    window.emplace(QCoreApplication::applicationDirPath());
    if (quitRequested) {
        window->close();
        return 0;
    }
    window->show();
    return QApplication::exec();
}
