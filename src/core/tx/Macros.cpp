/*
 * Expands the "$" macro tokens of the transmit text and keeps tokens from leading back to
 * themselves. ExpandMacroToken returns the replacement text and may switch mode, set the DX flag,
 * clear the other station's call or set the playback volume. Texts that can hold further tokens
 * (CQ, QRZ, CWID, BUTTON1..12) are split by References and followed recursively by Reaches.
 * WithoutLoops then removes each reference that leads back to the token being expanded.
 * SelfReferringTokens runs the same search over every candidate token so that the operator can be
 * warned.
 */
#include "core/tx/Macros.h"

#include "core/settings/Options.h"
#include "core/terminal/Terminal.h"
#include "core/text/TextEncoding.h"
#include "core/text/TextReading.h"
#include "core/tx/PlaybackVolume.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace vestra {

namespace {

// The locale's long time format without a time-zone name, as a clock shows it.
QString LongTime(const QTime& time)
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Removes each run of 't' together with the spaces around it: "HH:mm:ss t" becomes "HH:mm:ss "
    // and is then trimmed.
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
    // Skips the token's first byte, so "P50" hands "50" to LeadingInteger.
    return LeadingInteger(token.mid(1).toStdString());
}

// The tokens whose expansion is text that may hold further tokens, with
// that text as the entry line will hold it (upper case when forced, since
// a lower-case token becomes one there).
std::optional<QByteArray> TokenSource(const Settings& s, const QByteArray& token)
{
    QByteArray text;
    if (token == "CQ")
        text = ToCp1252(s.CQString);
    else if (token == "QRZ")
        text = ToCp1252(s.CallSign);
    else if (token == "CWID")
        text = " $CW $QRZ ";
    else if (token.startsWith("BUTTON")) {
        bool ok = false;
        const int n = token.mid(6).toInt(&ok);
        // Only the exact spelling is accepted: "BUTTON07" parses as 7 but differs from "BUTTON7",
        // and "BUTTON13" is out of range, so neither has a source.
        if (!ok || n < 1 || n > 12 || token != "BUTTON" + QByteArray::number(n)) return std::nullopt;
        text = ToCp1252(s.ButtonText[static_cast<size_t>(n - 1)]);
    } else
        return std::nullopt;
    return s.ForceUppercase ? text.toUpper() : text;
}

// A "$" reference in a text: where it starts, how long it is, the token.
struct Reference {
    qsizetype at;
    qsizetype length;
    QByteArray token;
};

// A token runs from its "$" to the next space or "$", as at the front of
// the entry line.
QList<Reference> References(const QByteArray& text)
{
    QList<Reference> found;
    // In "de $QRZ$QRZ k" this finds QRZ at 3 (length 4) and QRZ at 7 (length 4). A "$" followed
    // directly by a space, another "$" or the end gives no reference.
    for (qsizetype i = text.indexOf('$'); i >= 0; i = text.indexOf('$', i + 1)) {
        qsizetype end = i + 1;
        while (end < text.size() && text[end] != ' ' && text[end] != '$') ++end;
        if (end > i + 1) found.push_back({i, end - i, text.mid(i + 1, end - i - 1)});
    }
    return found;
}

bool Reaches(const Settings& s, const QByteArray& from, const QByteArray& target, QList<QByteArray>& seen)
{
    // `seen` ends the search on cycles that avoid the target, such as CQ -> BUTTON1 -> BUTTON1, so
    // each token is expanded at most once per search.
    if (seen.contains(from)) return false;
    seen.push_back(from);
    const std::optional<QByteArray> text = TokenSource(s, from);
    // A token with no text (TIME, a mode name, an unknown word) ends that path.
    if (!text) return false;
    for (const Reference& r : References(*text))
        if (r.token == target || Reaches(s, r.token, target, seen)) return true;
    return false;
}

bool Reaches(const Settings& s, const QByteArray& from, const QByteArray& target)
{
    QList<QByteArray> seen;
    return Reaches(s, from, target, seen);
}

// The expansion of `token` without the references that lead back to it.
QByteArray WithoutLoops(const Settings& s, const QByteArray& token, QByteArray text)
{
    // References are found in the upper-cased copy when case is forced, matching what TokenSource
    // scans. toUpper keeps the byte length, so the positions still hold in the original text.
    const QList<Reference> refs = References(s.ForceUppercase ? text.toUpper() : text);
    // Removing from the end backwards keeps the positions of earlier references valid.
    for (auto r = refs.crbegin(); r != refs.crend(); ++r)
        if (r->token == token || Reaches(s, r->token, token)) text.remove(r->at, r->length);
    return text;
}

}  // namespace

QByteArray CurrentModeToken(int operatingMode)
{
    // An out-of-range mode, or a mode with no token in the table, gives an empty result.
    if (operatingMode < 0 || operatingMode >= ModeCount || !ModeTable[static_cast<size_t>(operatingMode)].token)
        return {};
    return QByteArray("$") + ModeTable[static_cast<size_t>(operatingMode)].token;
}

QList<QByteArray> SelfReferringTokens(const Settings& s)
{
    // Fourteen candidates: CQ, QRZ and BUTTON1..12. CWID is not among them.
    QList<QByteArray> tokens = {"CQ", "QRZ"};
    for (int n = 1; n <= 12; ++n) tokens.push_back("BUTTON" + QByteArray::number(n));
    QList<QByteArray> looping;
    for (const QByteArray& token : std::as_const(tokens))
        if (Reaches(s, token, token)) looping.push_back(token);
    return looping;
}

void WarnAboutSelfReferringMacros(Terminal& t)
{
    const QList<QByteArray> looping = SelfReferringTokens(t.settings);
    if (looping.isEmpty()) return;
    QStringList names;
    for (const QByteArray& token : looping) names << QStringLiteral("$") + QString::fromLatin1(token);
    t.Operator().ShowMessage(
        QStringLiteral("%1 refers to itself, directly or through other tokens. Such a reference would repeat "
                       "for ever: it is left out when the text is sent.")
            .arg(names.join(QStringLiteral(", "))),
        QStringLiteral("Macros"), MessageIcon::Warning);
}

uint32_t PlaybackVolumeFor(int n)
{
    // Widening to long long keeps n * 256 from overflowing. For example, n = 50 gives 12800 =
    // 0x3200 on each channel, so 0x32003200; n >= 256 saturates at 0xFFFF and a negative n gives
    // 0.
    const long long scaled = std::clamp(static_cast<long long>(n) * 256, 0LL, 0xFFFFLL);
    const auto channel = static_cast<uint32_t>(scaled);
    return channel | (channel << 16);
}

QByteArray ExpandMacroToken(Terminal& t, const QByteArray& token)
{
    const Settings& s = t.settings;
    if (token == "CQ") return WithoutLoops(s, token, ToCp1252(s.CQString));
    if (token == "QRZ") return WithoutLoops(s, token, ToCp1252(s.CallSign));
    if (token == "TIME") return ToCp1252(LongTime(t.Time().NowLocal().time()));
    if (token == "UTC") return ToCp1252(LongTime(t.Time().NowUtc().time()));
    if (token == "DATEUTC") return ToCp1252(ShortDate(t.Time().NowUtc().date()));
    if (token == "DATE") return ToCp1252(ShortDate(t.Time().NowLocal().date()));
    // Sixteen '|' characters, each of which GlyphRenderer sends as the tune character in Feld and
    // the PSK modes.
    if (token == "TUNE") return QByteArray(16, '|');
    for (int mode = 0; mode < ModeCount; ++mode) {
        const char* name = ModeTable[static_cast<size_t>(mode)].token;
        if (name && token == name) {
            // The only effect is the mode switch; the token adds no text.
            t.modes.SwitchMode(mode);
            return {};
        }
    }
    for (int n = 1; n <= 12; ++n)
        if (token == "BUTTON" + QByteArray::number(n))
            return " " + WithoutLoops(s, token, ToCp1252(s.ButtonText[static_cast<size_t>(n - 1)]));
    if (token == "OTHER") return ToCp1252(t.qso.OtherCall);
    if (token == "OTHERNAME") return ToCp1252(t.qso.OtherName);
    if (token == "OTHERQTH") return ToCp1252(t.qso.OtherQth);
    if (token == "OTHERRST") return ToCp1252(t.qso.RstReceived);
    if (token == "RST") return ToCp1252(t.qso.RstSent);
    if (token == "NOQSO") {
        t.qso.OtherCall.clear();
        t.RefreshStatus();
        return {};
    }
    // The loop-free " $CW $QRZ " is followed by the current mode's token. IMD below sends $PSK105
    // and 22 spaces in the same way.
    if (token == "CWID") return WithoutLoops(s, token, " $CW $QRZ ") + CurrentModeToken(t.modes.OperatingMode);
    if (token == "IMD") return " $PSK105" + QByteArray(22, ' ') + CurrentModeToken(t.modes.OperatingMode);
    if (token == "DXON" || token == "DXOFF") {
        t.transmitter.DxMode = token == "DXON";
        t.RefreshStatus();
        return {};
    }
    // Reached only after every named token, so CQ, CWID and any mode names that start with 'C' are
    // matched above. "C65" gives 'A', while "C0" and "C300" each give a space.
    if (token.startsWith('C')) {
        const int code = NumberAfterFirstLetter(token);
        return QByteArray(1, code < 1 || code > 255 ? ' ' : static_cast<char>(code));
    }
    if (token.startsWith('P')) {
        // The first characters of a transmission are made while the device
        // opens, before TransmitRunning is set: a leading "$P<n>" counts too.
        if ((t.sound.TransmitRunning || t.sound.streaming.playbackOpen) && t.transmitter.chain.playbackVolume)
            t.transmitter.chain.playbackVolume->SetPlaybackVolume(PlaybackVolumeFor(NumberAfterFirstLetter(token)));
        return {};
    }
    // An unknown token is passed through unchanged, with its "$" restored.
    return "$" + token;
}

}  // namespace vestra
