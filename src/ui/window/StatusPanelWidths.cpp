#include "ui/window/StatusPanelWidths.h"

#include "core/modes/ModeTable.h"
#include "core/terminal/StatusModel.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QStringList>

#include <algorithm>

namespace vestra {

namespace {

// Room between a panel's text and its neighbour's.
constexpr int Padding = 4;

int Widest(const QFontMetrics& metrics, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest + Padding;
}

QStringList ModeTexts()
{
    // Feld Hell at a meteor-scatter speed adds "MS ".
    QStringList texts = {QStringLiteral("Mode: MS ") + QString::fromLatin1(ModeTable[ModeFeld].statusText)};
    for (const ModeInfo& mode : ModeTable) texts << QStringLiteral("Mode: ") + QString::fromLatin1(mode.statusText);
    return texts;
}

// The clock as the status shows it, on every weekday of every month with
// two-digit days and late hours.
QStringList ClockTexts(const QLocale& locale)
{
    QStringList texts;
    for (int month = 1; month <= 12; ++month)
        for (int day = 22; day <= 28; ++day)
            texts << ClockPanelText(QDateTime(QDate(2026, month, day), QTime(23, 58, 58), Qt::UTC), locale);
    return texts;
}

}  // namespace

std::array<int, 5> StatusPanelWidths(const QFontMetrics& metrics, const QLocale& locale)
{
    std::array<int, 5> widths = {70, 130, 145, 145, 50};
    widths[0] = std::max(widths[0], Widest(metrics, {QStringLiteral("Paused"), QStringLiteral("To go: 4")}));
    widths[1] = std::max(widths[1], Widest(metrics, ModeTexts()));
    widths[3] = std::max(widths[3], Widest(metrics, ClockTexts(locale)));
    return widths;
}

}  // namespace vestra
