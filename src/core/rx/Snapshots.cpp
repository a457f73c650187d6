#include "core/terminal/Terminal.h"

#include <QLocale>

namespace vestra {

bool Terminal::TakeSnapshot()
{
    const QString name = QLocale::c().toString(Time().NowLocal(), QStringLiteral("dd-MMM-yy hh.mm.ss"));
    const QString path = UserFolder + QStringLiteral("Snapshots/") + name + QStringLiteral(".bmp");
    if (HellImage().save(path, "BMP")) return true;
    Operator().ShowMessage(QStringLiteral("Cannot save the snapshot ") + path +
                               QStringLiteral(" (does the folder Snapshots exist beside the program?)"),
                           QStringLiteral("Snapshot"), MessageIcon::Error);
    return false;
}

void Terminal::ButtonSnapClick()
{
    if (Operator().AskYesNo(QStringLiteral("Take a snapshot of current display?"), QStringLiteral("Snapshot")))
        TakeSnapshot();
}

}  // namespace vestra
