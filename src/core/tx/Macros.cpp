#include "core/tx/Macros.h"

#include "core/settings/Options.h"
#include "core/terminal/Terminal.h"
#include "core/text/TextEncoding.h"
#include "core/text/TextReading.h"
#include "core/tx/PlaybackVolume.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace vestra {

namespace {

// The locale's long time format without a time-zone name, as a clock shows it.
QString LongTime(const QTime& time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    format.replace(zone, QStringLiteral(" "));
    return QLocale().toString(time, format.trimmed());
}

QString ShortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

int NumberAfterFirstLetter(const QByteArray& token)
{
    return LeadingInteger(token.mid(1).toStdString());
}

}  // namespace

QByteArray CurrentModeToken(int operatingMode)
{
    if (operatingMode < 0 || operatingMode >= ModeCount || !ModeTable[static_cast<size_t>(operatingMode)].token)
        return {};
    return QByteArray("$") + ModeTable[static_cast<size_t>(operatingMode)].token;
}

uint32_t PlaybackVolumeFor(int n)
{
    const long long scaled = std::clamp(static_cast<long long>(n) * 256, 0LL, 0xFFFFLL);
    const auto channel = static_cast<uint32_t>(scaled);
    return channel | (channel << 16);
}

QByteArray ExpandMacroToken(Terminal& t, const QByteArray& token)
{
    const Settings& s = t.settings;
    if (token == "CQ") return ToCp1252(s.CQString);
    if (token == "QRZ") return ToCp1252(s.CallSign);
    if (token == "TIME") return ToCp1252(LongTime(t.Time().NowLocal().time()));
    if (token == "UTC") return ToCp1252(LongTime(t.Time().NowUtc().time()));
    if (token == "DATEUTC") return ToCp1252(ShortDate(t.Time().NowUtc().date()));
    if (token == "DATE") return ToCp1252(ShortDate(t.Time().NowLocal().date()));
    if (token == "TUNE") return QByteArray(16, '|');
    for (int mode = 0; mode < ModeCount; ++mode) {
        const char* name = ModeTable[static_cast<size_t>(mode)].token;
        if (name && token == name) {
            t.SwitchMode(mode);
            return {};
        }
    }
    for (int n = 1; n <= 12; ++n)
        if (token == "BUTTON" + QByteArray::number(n)) return " " + ToCp1252(s.ButtonText[static_cast<size_t>(n - 1)]);
    if (token == "OTHER") return ToCp1252(t.OtherCall);
    if (token == "OTHERNAME") return ToCp1252(t.OtherName);
    if (token == "OTHERQTH") return ToCp1252(t.OtherQth);
    if (token == "OTHERRST") return ToCp1252(t.RstReceived);
    if (token == "RST") return ToCp1252(t.RstSent);
    if (token == "NOQSO") {
        t.OtherCall.clear();
        t.RefreshStatus();
        return {};
    }
    if (token == "CWID") return " $CW $QRZ " + CurrentModeToken(t.OperatingMode);
    if (token == "IMD") return " $PSK105" + QByteArray(22, ' ') + CurrentModeToken(t.OperatingMode);
    if (token == "DXON" || token == "DXOFF") {
        t.DxMode = token == "DXON";
        t.RefreshStatus();
        return {};
    }
    if (token.startsWith('C')) {
        const int code = NumberAfterFirstLetter(token);
        return QByteArray(1, code < 1 || code > 255 ? ' ' : static_cast<char>(code));
    }
    if (token.startsWith('P')) {
        // The first characters of a transmission are made while the device
        // opens, before TransmitRunning is set: a leading "$P<n>" counts too.
        if ((t.TransmitRunning || t.streaming.playbackOpen) && t.transmit.playbackVolume)
            t.transmit.playbackVolume->SetPlaybackVolume(PlaybackVolumeFor(NumberAfterFirstLetter(token)));
        return {};
    }
    return "$" + token;
}

}  // namespace vestra
