/*
 * Runs the program: a main window rooted in the executable's folder, closed through its normal
 * close path when QuitOnSignal reports a signal.
 */
#include "app/MainWindow.h"
#include "app/QuitOnSignal.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VESTRA Hellschreiber"));

    vestra::MainWindow window(QCoreApplication::applicationDirPath());
    vestra::QuitOnSignal quitOnSignal;
    QObject::connect(&quitOnSignal, &vestra::QuitOnSignal::Received, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
