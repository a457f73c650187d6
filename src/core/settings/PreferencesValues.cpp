/*
 * Moves the operator's preferences between the live Settings and the dialog's PreferencesValues,
 * and checks the integer boxes before anything is stored. ReadPreferences copies each setting out,
 * folding the two FFT flags into one waterfall item and turning each integer box's number into
 * text; ApplyPreferences does the reverse. IntegerBoxOf ties each box to its text member and its
 * Settings member through member pointers, so reading, checking and applying all walk one table.
 * Nothing may be stored before FirstInvalidInteger passes, because the apply step dereferences
 * StrictInteger's result unchecked.
 */
#include "core/settings/PreferencesValues.h"

#include "core/terminal/Terminal.h"
#include "core/tx/Macros.h"

#include <algorithm>
#include <limits>

namespace vestra {

namespace {

// A list ending in CR LF splits into an empty last piece, which is dropped so the index of each
// name stays its device index; an empty list gives no names at all.
QStringList DeviceNames(const QString& list)
{
    QStringList names = list.split(QStringLiteral("\r\n"));
    if (!names.isEmpty() && names.last().isEmpty()) names.removeLast();
    return names;
}

// The FFT being off wins over FFTLog and gives 2; otherwise 0 is logarithmic and 1 is linear, the
// same items ApplyPreferences unfolds.
int WaterfallItem(const Settings& s)
{
    if (!s.FFTEnabled) return 2;
    return s.FFTLog ? 0 : 1;
}

}  // namespace

const IntegerBoxInfo& IntegerBoxOf(IntegerBox box)
{
    // A Min to Max range lets every int through, so these boxes fail only on text that is not a
    // whole number.
    constexpr int Min = std::numeric_limits<int>::min();
    constexpr int Max = std::numeric_limits<int>::max();
    // The boxes added for the station's other programs hold only values those
    // programs take; the original boxes take any whole number.
    static const IntegerBoxInfo boxes[IntegerBoxCount] = {
        {&PreferencesValues::minBuffer, &Settings::MinBuffer, Min, Max},
        {&PreferencesValues::centerFreq, &Settings::CenterFreq, Min, Max},
        {&PreferencesValues::cwSpeedWpm, &Settings::CWSpeedWPM, Min, Max},
        {&PreferencesValues::idleCharacter, &Settings::IdleCharacter, Min, Max},
        {&PreferencesValues::slantCorrection, &Settings::SlantCorrection, Min, Max},
        {&PreferencesValues::lineWrapping, &Settings::LineWrapping, Min, Max},
        {&PreferencesValues::hamlibModel, &Settings::HamlibModel, 1, Max},
        {&PreferencesValues::hamlibSpeed, &Settings::HamlibSpeed, 0, Max},
        {&PreferencesValues::udpAdifPort, &Settings::UdpAdifPort, 1, 65535},
        {&PreferencesValues::wsjtxLogPort, &Settings::WsjtxLogPort, 1, 65535},
    };
    // The row is picked by the enum's value, so the rows must stay in IntegerBox order.
    return boxes[static_cast<int>(box)];
}

PreferencesValues ReadPreferences(const Terminal& terminal)
{
    const Settings& s = terminal.settings;
    PreferencesValues v;
    v.callSign = s.CallSign;
    v.waterfall = WaterfallItem(s);
    v.computerSpeed = s.ComputerSpeed;
    v.slowType = s.SlowType;
    v.forceUppercase = s.ForceUppercase;
    v.utcTimeLog = s.UTCTimeLog;
    v.pttPort = s.PTTPort;
    v.beepPtt = s.BeepPTT;
    v.branokProgram = s.BRANOKProgram;
    v.loadBranok = s.LoadBRANOK;
    v.closeBranok = s.CloseBRANOK;
    v.hamlibPort = s.HamlibPort;
    v.inSoundCard = s.InSoundCard;
    v.outSoundCard = s.OutSoundCard;
    v.pskSmooth = s.PSKSmooth;
    v.logProgram = s.LogProgram;
    v.mixerProgram = s.MixerProgram;
    v.psk31Program = s.PSK31Program;
    v.mt63Program = s.MT63Program;
    v.streamProgram = s.StreamProgram;
    v.cqString = s.CQString;
    v.preamble = s.Preamble;
    v.postamble = s.Postamble;
    v.udpAdifEnabled = s.UdpAdifEnabled;
    v.udpAdifHost = s.UdpAdifHost;
    v.wsjtxLogEnabled = s.WsjtxLogEnabled;
    v.wsjtxLogHost = s.WsjtxLogHost;
    // Each box's text is the decimal form of its setting, e.g. CenterFreq 1300 gives "1300", so an
    // unchanged dialog always passes the check.
    for (int box = 0; box < IntegerBoxCount; ++box) {
        const IntegerBoxInfo& info = IntegerBoxOf(static_cast<IntegerBox>(box));
        v.*info.text = QString::number(s.*info.setting);
    }
    return v;
}

PreferencesChoices ReadPreferenceChoices(Terminal& terminal)
{
    PreferencesChoices c;
    c.captureDevices = DeviceNames(terminal.sound.ListCaptureDevices());
    c.playbackDevices = DeviceNames(terminal.sound.ListPlaybackDevices());
    // COM item n (1 to 4) pairs with comDevices[n - 1], as pttPort values 1 to 4 do.
    for (int n = 1; n <= 4; ++n) c.comDevices[n - 1] = terminal.ptt.DevicePath(n);
    return c;
}

// Worked case: " -$1F" skips the blank, takes the minus, sees "$" for base 16 and reads "1F" as
// 31, giving -31; "0x" alone leaves no digits and fails.
std::optional<int> StrictInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') && text[i + 1].toLower() == QLatin1Char('x')) {
        base = 16;
        i += 2;
    }
    const QString digits = text.mid(i);
    if (digits.isEmpty()) return std::nullopt;
    // Any character outside the base rejects the whole text, so trailing blanks fail; the decimal
    // test also demands ASCII because isDigit accepts other scripts' digits.
    for (QChar c : digits)
        if (!(base == 10 ? c.isDigit() && c.unicode() < 128 : QStringLiteral("0123456789abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    // The magnitude is read in 64 bits so that -2147483648, whose magnitude does not fit an int,
    // still comes through the sign; a magnitude too big even for 64 bits fails here.
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok) return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(value);
}

QString IntegerBoxText(const PreferencesValues& values, IntegerBox box)
{
    return values.*IntegerBoxOf(box).text;
}

// Meant for a box that already failed: text that parses is reported as out of range without
// rechecking. UdpAdifPort "0" gives "'0' is out of range: 1 to 65535", while HamlibModel, with no
// upper bound, names only its lower one.
QString IntegerBoxProblem(const PreferencesValues& values, IntegerBox box)
{
    const QString text = IntegerBoxText(values, box);
    if (!StrictInteger(text)) return QStringLiteral("'%1' is not a valid integer value").arg(text);
    const IntegerBoxInfo& range = IntegerBoxOf(box);
    if (range.high == std::numeric_limits<int>::max())
        return QStringLiteral("'%1' is out of range: at least %2").arg(text).arg(range.low);
    return QStringLiteral("'%1' is out of range: %2 to %3").arg(text).arg(range.low).arg(range.high);
}

// With several bad boxes only the first in enum order is reported.
std::optional<IntegerBox> FirstInvalidInteger(const PreferencesValues& values)
{
    for (int n = 0; n < IntegerBoxCount; ++n) {
        const auto box = static_cast<IntegerBox>(n);
        const IntegerBoxInfo& info = IntegerBoxOf(box);
        const std::optional<int> value = StrictInteger(values.*info.text);
        if (!value || *value < info.low || *value > info.high) return box;
    }
    return std::nullopt;
}

bool ApplyPreferences(Terminal& terminal, const PreferencesValues& v)
{
    // Checked before anything changes: a bad box must not leave half the
    // preferences applied and the other half lost.
    if (const auto bad = FirstInvalidInteger(v)) {
        terminal.Operator().ShowMessage(IntegerBoxProblem(v, *bad), QStringLiteral("VESTRA Hellschreiber"),
                                        MessageIcon::Error);
        return false;
    }
    // The dereference holds only because every box passed FirstInvalidInteger above.
    const auto integer = [&v](IntegerBox box) { return *StrictInteger(IntegerBoxText(v, box)); };
    Settings& s = terminal.settings;

    // The keying program is not started from here, whatever LoadBRANOK says.
    // The rig is let go before its new address takes effect.
    terminal.ptt.ClosePort();
    s.HamlibModel = integer(IntegerBox::HamlibModel);
    s.HamlibPort = v.hamlibPort.trimmed();
    s.HamlibSpeed = integer(IntegerBox::HamlibSpeed);
    s.PTTPort = v.pttPort;
    terminal.ptt.SetPort(s.PTTPort);
    terminal.ptt.OpenPort();

    s.BRANOKProgram = v.branokProgram;
    s.LoadBRANOK = v.loadBranok;
    s.CloseBRANOK = v.closeBranok;

    s.CallSign = v.callSign;
    s.ForceUppercase = v.forceUppercase;
    s.UTCTimeLog = v.utcTimeLog;

    s.MinBuffer = integer(IntegerBox::MinBuffer);
    s.CenterFreq = integer(IntegerBox::CenterFreq);

    // Item 2 turns the FFT off and also stores FFTLog false; 0 is enabled and logarithmic, 1
    // enabled and linear.
    s.FFTEnabled = v.waterfall != 2;
    s.FFTLog = v.waterfall == 0;

    // The box takes any int, so the speed is clamped here: 500 becomes 200 and 0 becomes 1.
    s.CWSpeedWPM = ClampCwSpeed(integer(IntegerBox::CWSpeedWPM));

    // The filters are reloaded and the smoothing reset only when the value actually changed.
    if (v.computerSpeed != s.ComputerSpeed) {
        s.ComputerSpeed = v.computerSpeed;
        terminal.receiver.LoadReceiveFilters();
    }
    if (v.pskSmooth != s.PSKSmooth) {
        s.PSKSmooth = v.pskSmooth;
        terminal.receiver.SetPskSmoothing();
    }
    // Neither direction is restarted: the operator starts reception again.
    if (v.inSoundCard != s.InSoundCard || v.outSoundCard != s.OutSoundCard) {
        s.InSoundCard = v.inSoundCard;
        s.OutSoundCard = v.outSoundCard;
        terminal.sound.StopReceive();
        terminal.sound.StopTransmit();
    }
    terminal.RefreshStatus();

    s.IdleCharacter = integer(IntegerBox::IdleCharacter);
    s.SlowType = v.slowType;

    // 9000 is stored as 5000 before the receiver picks up the setting.
    s.SlantCorrection = std::clamp(integer(IntegerBox::SlantCorrection), -MaxSlantCorrection, MaxSlantCorrection);
    terminal.receiver.ApplySlantSetting();

    s.LogProgram = v.logProgram;
    s.MixerProgram = v.mixerProgram;
    s.PSK31Program = v.psk31Program;
    s.MT63Program = v.mt63Program;
    s.StreamProgram = v.streamProgram;
    s.CQString = v.cqString;
    s.Preamble = v.preamble;
    s.Postamble = v.postamble;

    s.LineWrapping = integer(IntegerBox::LineWrapping);
    s.BeepPTT = v.beepPtt;

    s.UdpAdifEnabled = v.udpAdifEnabled;
    s.UdpAdifHost = v.udpAdifHost.trimmed();
    s.UdpAdifPort = integer(IntegerBox::UdpAdifPort);
    s.WsjtxLogEnabled = v.wsjtxLogEnabled;
    s.WsjtxLogHost = v.wsjtxLogHost.trimmed();
    s.WsjtxLogPort = integer(IntegerBox::WsjtxLogPort);

    terminal.View().LayoutMacroButtons();
    terminal.modes.EditFreqChange();
    WarnAboutSelfReferringMacros(terminal);
    return true;
}

}  // namespace vestra
