#pragma once

// A real rigctld with Hamlib's dummy rig on a free local port, and rigctl
// as an independent client that reads and sets it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <csignal>
#include <functional>

namespace vestra::test {

// A port nothing listens on at the moment.
inline quint16 FreeTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
inline bool WaitFor(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// The dummy rig keys through its own CAT command ("-P RIG"), as a real rig
// with CAT PTT does.
class Rigctld {
public:
    Rigctld() : port(FreeTcpPort())
    {
        process.start(QStringLiteral("rigctld"),
                      {QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-P"), QStringLiteral("RIG"),
                       QStringLiteral("-T"), QStringLiteral("127.0.0.1"), QStringLiteral("-t"), QString::number(port)});
        process.waitForStarted(3000);
        started = WaitFor([this] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200);
        });
    }
    ~Rigctld()
    {
        if (process.state() == QProcess::NotRunning) return;
        Continue();
        process.kill();
        process.waitForFinished(3000);
    }
    QString Address() const { return QStringLiteral("localhost:%1").arg(port); }
    bool Started() const { return started; }

    // Sends one rigctl command; the answer without the trailing newline.
    QString Command(const QStringList& words) const
    {
        QProcess rigctl;
        rigctl.start(QStringLiteral("rigctl"),
                     QStringList{QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-r"), Address()} + words);
        rigctl.waitForFinished(5000);
        return QString::fromLatin1(rigctl.readAllStandardOutput()).trimmed();
    }
    QString Ptt() const { return Command({QStringLiteral("t")}); }

    void Kill()
    {
        process.kill();
        process.waitForFinished(3000);
    }
    // Freezes it: connections stay open and nothing answers.
    void Stop() { ::kill(static_cast<pid_t>(process.processId()), SIGSTOP); }
    void Continue() { ::kill(static_cast<pid_t>(process.processId()), SIGCONT); }

private:
    quint16 port;
    QProcess process;
    bool started = false;
};

}  // namespace vestra::test
