/*
 * Saves the Hell strip picture as a BMP in the Snapshots folder under the user folder, named by
 * local time. It writes through a save file, reports any failure to the operator and returns
 * whether the file was committed.
 */
#include "core/rx/Receiver.h"

#include "core/settings/SaveFile.h"
#include "core/terminal/Clock.h"
#include "core/terminal/OperatorInterface.h"

#include <QDir>
#include <QImageWriter>
#include <QLocale>

namespace vestra {

namespace {

// The snapshot's file name from the time of day; a second snapshot within
// the same second gets " (2)", " (3)"... instead of replacing the first.
QString UnusedSnapshotPath(const QString& folder, const QString& name)
{
    QString path = folder + name + QStringLiteral(".bmp");
    // If "name.bmp" and "name (2).bmp" already exist, the loop stops at "name (3).bmp".
    for (int n = 2; QFile::exists(path); ++n) path = folder + name + QStringLiteral(" (%1).bmp").arg(n);
    return path;
}

}  // namespace

bool Receiver::TakeSnapshot()
{
    const QString folder = userFolder + QStringLiteral("Snapshots/");
    // The C locale keeps the month abbreviation in the same language whatever the system's
    // language is.
    const QString name = QLocale::c().toString(clock.NowLocal(), QStringLiteral("dd-MMM-yy hh.mm.ss"));
    const QString path = UnusedSnapshotPath(folder, name);
    QSaveFile file(path);
    QString reason;
    if (OpenSaveFile(file)) {
        QImageWriter writer(&file, "BMP");
        // The writer's error is taken only when the file itself reports none; otherwise the file's
        // error is left for CommitSaveFile.
        if (!writer.write(HellImage()) && file.error() == QFileDevice::NoError) {
            reason = writer.errorString();
            file.cancelWriting();
        }
    }
    // The reason pointer is passed only while the reason is empty, so a writer error already
    // recorded is not overwritten.
    if (CommitSaveFile(file, reason.isEmpty() ? &reason : nullptr)) return true;
    QString text = QStringLiteral("Cannot save the snapshot ") + path + QStringLiteral(": ") + reason;
    if (!QDir(folder).exists()) text += QStringLiteral(" (does the folder Snapshots exist beside the program?)");
    op.ShowMessage(text, QStringLiteral("Snapshot"), MessageIcon::Error);
    return false;
}

void Receiver::ButtonSnapClick()
{
    // The result is not used here, because TakeSnapshot reports its own failure.
    if (op.AskYesNo(QStringLiteral("Take a snapshot of current display?"), QStringLiteral("Snapshot"))) TakeSnapshot();
}

}  // namespace vestra
