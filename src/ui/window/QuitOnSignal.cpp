#include "ui/window/QuitOnSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vestra {

namespace {

// A desktop logout, Ctrl+C, the terminal or ssh session that started us
// going away (SIGHUP), Ctrl+\ (SIGQUIT): each ends the program in order, so
// the transmitter is released and the settings are saved.
constexpr int OrderlySignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

int signalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char byte = 1;
    // Only write() is safe here; the GUI thread does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[0], &byte, 1);
}

}  // namespace

QuitOnSignal::QuitOnSignal(QObject* parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[1], &byte, 1);
        emit Received();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : OrderlySignals) sigaction(sig, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    for (int sig : OrderlySignals) signal(sig, SIG_DFL);
}

}  // namespace vestra
