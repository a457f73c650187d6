/*
 * Binds each Settings member to a key, a type and a default text in the options store, and
 * corrects loaded values that the rest of the program cannot use. RegisterSettings must run before
 * the store loads, since only registered entries are filled, and its Add order is the file order.
 * NormaliseLoadedSettings runs after loading: it clamps or resets values without a word, except
 * for Frequency, whose replacement it reports.
 */
#include "core/settings/Settings.h"

#include <algorithm>

namespace vestra {

void RegisterSettings(TOptions& o, Settings& s)
{
    // Each default text matches the member's own initialiser in Settings, so a missing key and a
    // fresh struct agree.
    o.Add(QStringLiteral("BigDisplay"), otOnOff, QStringLiteral("on"), &s.BigDisplay);
    o.Add(QStringLiteral("FFTEnabled"), otOnOff, QStringLiteral("on"), &s.FFTEnabled);
    o.Add(QStringLiteral("FFTLog"), otOnOff, QStringLiteral("on"), &s.FFTLog);
    o.Add(QStringLiteral("FFTSize"), otInteger, QStringLiteral("512"), &s.FFTSize);
    o.Add(QStringLiteral("FFTInterval"), otInteger, QStringLiteral("512"), &s.FFTInterval);
    o.Add(QStringLiteral("CenterFreq"), otInteger, QStringLiteral("1300"), &s.CenterFreq);
    // The type tag must match the member's C++ type, because the store keeps only a void pointer:
    // Frequency is a float, so it is otFloat, not otDouble.
    o.Add(QStringLiteral("Frequency"), otFloat, QStringLiteral("1300"), &s.Frequency);
    o.Add(QStringLiteral("ForceUppercase"), otOnOff, QStringLiteral("on"), &s.ForceUppercase);
    o.Add(QStringLiteral("AutoSaveBitmap"), otOnOff, QStringLiteral("off"), &s.AutoSaveBitmap);
    o.Add(QStringLiteral("PauseMode"), otOnOff, QStringLiteral("off"), &s.PauseMode);
    o.Add(QStringLiteral("CallSign"), otText, QStringLiteral("<NOCALL>"), &s.CallSign);
    o.Add(QStringLiteral("Palette"), otText, QStringLiteral("none"), &s.Palette);
    o.Add(QStringLiteral("AGCEnabled"), otOnOff, QStringLiteral("off"), &s.AGCEnabled);
    o.Add(QStringLiteral("AGCRelease"), otInteger, QStringLiteral("28"), &s.AGCRelease);
    o.Add(QStringLiteral("IdleCharacter"), otInteger, QStringLiteral("95"), &s.IdleCharacter);
    o.Add(QStringLiteral("SendFileFolder"), otText, QStringLiteral("c:\\windows\\desktop"), &s.SendFileFolder);
    o.Add(QStringLiteral("ComputerSpeed"), otInteger, QStringLiteral("0"), &s.ComputerSpeed);
    o.Add(QStringLiteral("BlockLenMultipler"), otInteger, QStringLiteral("3"), &s.BlockLenMultipler);
    o.Add(QStringLiteral("SlowType"), otOnOff, QStringLiteral("on"), &s.SlowType);
    o.Add(QStringLiteral("SlantCorrection"), otInteger, QStringLiteral("0"), &s.SlantCorrection);
    o.Add(QStringLiteral("LineWrapping"), otInteger, QStringLiteral("14"), &s.LineWrapping);
    o.Add(QStringLiteral("MinBuffer"), otInteger, QStringLiteral("4"), &s.MinBuffer);
    o.Add(QStringLiteral("LogState"), otOnOff, QStringLiteral("off"), &s.LogState);
    o.Add(QStringLiteral("UTCTimeLog"), otOnOff, QStringLiteral("off"), &s.UTCTimeLog);
    o.Add(QStringLiteral("LogProgram"), otText, QString(), &s.LogProgram);
    o.Add(QStringLiteral("MixerProgram"), otText, QStringLiteral("SNDVOL32"), &s.MixerProgram);
    o.Add(QStringLiteral("PSK31Program"), otText, QString(), &s.PSK31Program);
    o.Add(QStringLiteral("MT63Program"), otText, QString(), &s.MT63Program);
    o.Add(QStringLiteral("StreamProgram"), otText, QString(), &s.StreamProgram);
    o.Add(QStringLiteral("PTTPort"), otInteger, QStringLiteral("0"), &s.PTTPort);
    o.Add(QStringLiteral("BeepPTT"), otOnOff, QStringLiteral("off"), &s.BeepPTT);
    o.Add(QStringLiteral("InSoundCard"), otInteger, QStringLiteral("0"), &s.InSoundCard);
    o.Add(QStringLiteral("OutSoundCard"), otInteger, QStringLiteral("0"), &s.OutSoundCard);
    o.Add(QStringLiteral("BRANOKProgram"), otText, QString(), &s.BRANOKProgram);
    o.Add(QStringLiteral("LoadBRANOK"), otOnOff, QStringLiteral("off"), &s.LoadBRANOK);
    o.Add(QStringLiteral("CloseBRANOK"), otOnOff, QStringLiteral("off"), &s.CloseBRANOK);
    o.Add(QStringLiteral("WindowTop"), otInteger, QStringLiteral("0"), &s.WindowTop);
    o.Add(QStringLiteral("WindowLeft"), otInteger, QStringLiteral("0"), &s.WindowLeft);
    o.Add(QStringLiteral("WindowWidth"), otInteger, QStringLiteral("0"), &s.WindowWidth);
    o.Add(QStringLiteral("WindowHeight"), otInteger, QStringLiteral("0"), &s.WindowHeight);
    o.Add(QStringLiteral("WindowMaximized"), otOnOff, QStringLiteral("on"), &s.WindowMaximized);
    o.Add(QStringLiteral("FontName"), otText, QStringLiteral("FELDNARR"), &s.FontName);
    o.Add(QStringLiteral("FontSize"), otInteger, QStringLiteral("11"), &s.FontSize);
    o.Add(QStringLiteral("FontBold"), otOnOff, QStringLiteral("off"), &s.FontBold);
    o.Add(QStringLiteral("FontCharset"), otInteger, QStringLiteral("0"), &s.FontCharset);
    o.Add(QStringLiteral("CWSpeedWPM"), otInteger, QStringLiteral("22"), &s.CWSpeedWPM);
    o.Add(QStringLiteral("ScopeLow"), otInteger, QStringLiteral("100"), &s.ScopeLow);
    o.Add(QStringLiteral("ScopeHigh"), otInteger, QStringLiteral("3000"), &s.ScopeHigh);
    o.Add(QStringLiteral("ScopeSpeed"), otInteger, QStringLiteral("4"), &s.ScopeSpeed);
    o.Add(QStringLiteral("PSKSmooth"), otInteger, QStringLiteral("10"), &s.PSKSmooth);
    // The button keys interleave in the file: Button1Label, Button1Text, Button2Label and so on,
    // with ButtonLabel[n] under key n + 1.
    for (int n = 0; n < 12; ++n) {
        o.Add(QStringLiteral("Button%1Label").arg(n + 1), otText, QString(), &s.ButtonLabel[n]);
        o.Add(QStringLiteral("Button%1Text").arg(n + 1), otText, QString(), &s.ButtonText[n]);
    }
    o.Add(QStringLiteral("CQString"), otText,
          QStringLiteral("CQ CQ CQ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ PSE KKK"), &s.CQString);
    o.Add(QStringLiteral("Preamble"), otText, QStringLiteral("RRR RRR $OTHER DE $QRZ ="), &s.Preamble);
    o.Add(QStringLiteral("Postamble"), otText, QStringLiteral("= $OTHER DE $QRZ PSE KN"), &s.Postamble);
    // These 11 keys follow the first 77, making 88 registrations against the store's Capacity of
    // 100.
    o.Add(QStringLiteral("AutoLevel"), otOnOff, QStringLiteral("on"), &s.AutoLevel);
    o.Add(QStringLiteral("AFC"), otOnOff, QStringLiteral("off"), &s.AFC);
    o.Add(QStringLiteral("HamlibModel"), otInteger, QStringLiteral("2"), &s.HamlibModel);
    o.Add(QStringLiteral("HamlibPort"), otText, QStringLiteral("localhost:4532"), &s.HamlibPort);
    o.Add(QStringLiteral("HamlibSpeed"), otInteger, QStringLiteral("0"), &s.HamlibSpeed);
    o.Add(QStringLiteral("UdpAdifEnabled"), otOnOff, QStringLiteral("off"), &s.UdpAdifEnabled);
    o.Add(QStringLiteral("UdpAdifHost"), otText, QStringLiteral("127.0.0.1"), &s.UdpAdifHost);
    o.Add(QStringLiteral("UdpAdifPort"), otInteger, QStringLiteral("2333"), &s.UdpAdifPort);
    o.Add(QStringLiteral("WsjtxLogEnabled"), otOnOff, QStringLiteral("off"), &s.WsjtxLogEnabled);
    o.Add(QStringLiteral("WsjtxLogHost"), otText, QStringLiteral("127.0.0.1"), &s.WsjtxLogHost);
    o.Add(QStringLiteral("WsjtxLogPort"), otInteger, QStringLiteral("2237"), &s.WsjtxLogPort);
}

QStringList NormaliseLoadedSettings(Settings& s)
{
    // The PSK display smoothing divides 520; the preferences slider keeps it
    // within 10..40, and so does loading.
    s.PSKSmooth = std::clamp(s.PSKSmooth, 10, 40);
    // A UDP port outside 1..65535 cannot be sent to: the default port again.
    if (s.UdpAdifPort < 1 || s.UdpAdifPort > 65535) s.UdpAdifPort = 2333;
    if (s.WsjtxLogPort < 1 || s.WsjtxLogPort > 65535) s.WsjtxLogPort = 2237;
    // A speed of 0 becomes 1 and 300 becomes 200.
    s.CWSpeedWPM = ClampCwSpeed(s.CWSpeedWPM);
    s.SlantCorrection = std::clamp(s.SlantCorrection, -MaxSlantCorrection, MaxSlantCorrection);
    // The tuning takes only frequencies above 100 and below 2700 Hz; one it
    // refuses would still be used to transmit.
    QStringList problems;
    // The test is written negated so that a NaN, which fails every comparison, is replaced too;
    // 2700 exactly also gets 1300 and a message.
    if (!(s.Frequency > 100 && s.Frequency < 2700)) {
        // The only correction that produces text for the operator.
        problems << QStringLiteral("The setting Frequency holds \"%1\", which is outside 100 to 2700 Hz; 1300 is used.")
                        .arg(static_cast<double>(s.Frequency));
        s.Frequency = 1300;
    }
    return problems;
}

}  // namespace vestra
