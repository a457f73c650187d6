#include "core/aids/LogBook.h"

#include "core/aids/AdifMode.h"
#include "core/keying/CompanionBus.h"
#include "core/terminal/Terminal.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>

namespace vestra {

namespace {

// The longest clipboard text kept across the hand-off.
constexpr int SavedClipboardLength = 2047;

QClipboard* Clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Emits "VESTRA" and returns once the bus has passed it to every listener.
void BroadcastLogNotify(const QByteArray& record)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage signal = QDBusMessage::createSignal(CompanionPath, CompanionInterface, QStringLiteral("VESTRA"));
    signal << 0 << 0 << QString::fromUtf8(record);
    if (!bus.send(signal)) return;
    // The bus handles one connection's messages in order: its answer to this
    // call means the signal has been routed, as the synchronous send was.
    bus.call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                       QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")),
        QDBus::Block, 2000);
}

}  // namespace

bool AppendToLogFile(const QString& path, const QByteArray& header, const QByteArray& record)
{
    QFile file(path);
    const bool existed = file.exists();
    // Unbuffered, so that a failed write leaves nothing pending to undo.
    const QIODevice::OpenMode mode = existed ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::NewOnly;
    if (!file.open(mode | QIODevice::Unbuffered)) return false;
    const qint64 oldSize = file.size();
    const QByteArray bytes = existed ? record : header + record;
    if (file.seek(oldSize) && file.write(bytes) == bytes.size() && file.flush()) return true;
    // A short write (disk full, size limit) must not leave half a record.
    if (existed) {
        file.resize(oldSize);
        file.close();
    } else {
        file.close();
        file.remove();
    }
    return false;
}

QByteArray WriteLogEntry(Terminal& terminal, const LogEntry& entry)
{
    if (entry.call.isEmpty()) return {};
    const QDateTime stamp = terminal.Time().NowUtc();
    const QByteArray record =
        AdifRecord(entry, AdifModeOf(terminal.modes.OperatingMode, terminal.modes.MeteorScatter), stamp);
    if (!AppendToLogFile(terminal.UserFolder + QStringLiteral("hell.adi"), AdifFileHeader(stamp), record)) {
        terminal.Operator().ShowMessage(QStringLiteral("Cannot write to log"), QStringLiteral("VESTRA Hellschreiber"),
                                        MessageIcon::Error);
        return {};
    }
    return record;
}

void HandRecordToLoggers(const QByteArray& record)
{
    QClipboard* clipboard = Clipboard();
    const QString saved = clipboard ? clipboard->text().left(SavedClipboardLength) : QString();
    if (clipboard) clipboard->setText(QString::fromUtf8(record));
    BroadcastLogNotify(record);
    if (clipboard) clipboard->setText(saved);
}

void SetClipboardText(const QString& text)
{
    if (QClipboard* clipboard = Clipboard()) clipboard->setText(text);
}

}  // namespace vestra
