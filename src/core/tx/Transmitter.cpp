#include "core/tx/Transmitter.h"

#include "core/audio/SoundCard.h"
#include "core/modes/OperatingModes.h"
#include "core/rx/SampleSlant.h"
#include "core/settings/Settings.h"
#include "core/terminal/ViewInterface.h"
#include "core/text/TextEncoding.h"
#include "core/text/TextReading.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace vestra {

namespace {

constexpr char Enter = 13;
constexpr char Space = ' ';
constexpr char PauseMarker = '*';

// Upper case of a Windows-1252 letter, as the entry line holds it while
// ForceUppercase is on.
char UpperCp1252(char ch)
{
    const auto b = static_cast<unsigned char>(ch);
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A:
            return static_cast<char>(0x8A);
        case 0x9C:
            return static_cast<char>(0x8C);
        case 0x9E:
            return static_cast<char>(0x8E);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return ch;
    }
}

struct Expansion {
    QByteArray replacement;
    QByteArray rest;
};

// `text` starts with "$" and holds a space at `space`: the token's expansion
// and the text after the token. A token ends at the first space or at a
// second "$", and that delimiter stays in the rest.
Expansion ExpandFrontMacro(const std::function<QByteArray(const QByteArray&)>& expand, const QByteArray& text,
                           qsizetype space)
{
    QByteArray token = text.mid(1, space - 1);
    qsizetype cut = space;
    const qsizetype dollar = token.indexOf('$');
    if (dollar == 0)
        token.clear();  // "$$": one "$" goes out, the rest of the word is dropped
    else if (dollar > 0) {
        cut = 1 + dollar;
        token.truncate(dollar);
    }
    return {expand ? expand(token) : QByteArray(), text.mid(cut)};
}

// The text as the entry line holds it.
QByteArray HeldText(const QByteArray& text, bool upperCase)
{
    QByteArray held = text;
    held.removeIf([](char ch) { return ch == 0; });  // a NUL would read as "nothing to send"
    if (upperCase)
        for (char& ch : held) ch = UpperCp1252(ch);
    return held;
}

}  // namespace

Transmitter::Transmitter(Settings& settings, const OperatingModes& modes, SampleSlant& slant, SoundCard& sound,
                         ViewInterface& view)
    : settings(settings), modes(modes), slant(slant), sound(sound), view(view)
{
}

void Transmitter::SetTransmitBuffer(const QByteArray& text)
{
    const QByteArray held = HeldText(text, settings.ForceUppercase);
    heldUpperCase = settings.ForceUppercase;
    TransmitBuffer = held;
    TransmitCaret = static_cast<int>(held.size());
    view.TransmitBufferChanged();
}

int Transmitter::NextTransmitChar()
{
    QByteArray text = TransmitBuffer;
    const qsizetype n = text.size();
    if (n == 0) return 0;
    const qsizetype space = text.indexOf(Space);
    // A zero idle code would read as "nothing to send" and end the
    // transmission under the operator's unfinished word; a space stands in.
    int idle = modes.OperatingMode == ModeCw ? Space : (settings.IdleCharacter & 0xFF);
    if (idle == 0) idle = Space;
    // An unfinished word is held back while the operator types it; so is a
    // macro token that nothing delimits yet.
    if (space < 0 && (n <= settings.MinBuffer || text.at(0) == '$')) return idle;
    SlowTypeColumn = n < 15 && settings.SlowType && !BulkSend;
    if (text.at(0) == '$') {
        // A token that expands to nothing and is followed directly by the
        // next token ("$CW$QRZ") hands the front to that token at once
        // instead of sending its "$" as a character.
        for (;;) {
            Expansion e = ExpandFrontMacro(expandMacro, text, text.indexOf(Space));
            text = e.replacement + e.rest;
            if (!e.replacement.isEmpty() || !e.rest.startsWith('$')) break;
        }
        text = HeldText(text, settings.ForceUppercase);
    }
    const auto c = static_cast<unsigned char>(text.at(0));
    // The queue lets go of its text first, so that taking the front
    // character off moves no byte: a copy for every character would cost
    // the whole queue each time.
    TransmitBuffer = QByteArray();
    text.remove(0, 1);
    // What is left is held as the entry line holds it already (a macro's
    // text was brought to that form above), so it is not cleaned again -
    // that too would cost the whole queue for every character - unless upper
    // case was turned on since.
    if (settings.ForceUppercase && !heldUpperCase) {
        SetTransmitBuffer(text);
    } else {
        TransmitBuffer = std::move(text);
        TransmitCaret = static_cast<int>(TransmitBuffer.size());
        view.TransmitBufferChanged();
    }
    return c;
}

void Transmitter::EditHellKeyPress(char& key)
{
    const qsizetype n = TransmitBuffer.size();
    if (key == Enter) {
        key = Space;
        if (n > 0 && TransmitBuffer.front() == PauseMarker) {
            SetTransmitBuffer(TransmitBuffer.mid(1));
            TransmitCaret = static_cast<int>(n - 1);
        }
        BulkSend = true;
    }
    if (n == 0 && key == Space) key = 0;
    if (!sound.TransmitRunning && key == Space && !TransmitBuffer.startsWith(PauseMarker)) {
        if (sound.ReceiveRunning && !modes.SatelliteMode) {
            sound.SwitchPending = true;
            sound.StopReceive();
        } else {
            sound.StartTransmit();
        }
    }
}

void Transmitter::TypeTransmitKey(char key)
{
    EditHellKeyPress(key);
    if (key == 0) return;
    const int caret = std::clamp(TransmitCaret, 0, static_cast<int>(TransmitBuffer.size()));
    QByteArray text = TransmitBuffer;
    text.insert(caret, key);
    SetTransmitBuffer(text);
    TransmitCaret = caret + 1;
}

void Transmitter::SendString(const QByteArray& text, bool append)
{
    const QByteArray queued = text + Space;
    char key = append ? Space : Enter;
    SetTransmitBuffer(append ? TransmitBuffer + queued : queued);
    EditHellKeyPress(key);
    view.FocusTransmitField();
    TransmitCaret = static_cast<int>(TransmitBuffer.size());
    BulkSend = true;
}

bool Transmitter::SendFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    settings.SendFileFolder = fileName;
    // Each line after a space: line breaks become spaces.
    QByteArray text;
    for (const QByteArray& line : SplitLines(content)) text += Space + ToCp1252(DecodeSettingsLine(line));
    SendString(text, true);
    return true;
}

void Transmitter::ClearTxBuffer()
{
    // Only a running transmission is turned round to reception; with none
    // running, nothing may be left pending that would key the transmitter.
    if (sound.TransmitRunning || sound.streaming.playbackOpen) {
        sound.SwitchPending = true;
        sound.StopTransmit();
    }
    SetTransmitBuffer({});
}

void Transmitter::EndOfTransmission()
{
    // The first fills run while the device is still opening: a single
    // character runs dry there already. Its done notification ends the
    // transmission instead, once it can be stopped (and the pause marker
    // would otherwise hold it open for good).
    if (!sound.TransmitRunning) return;
    sound.SwitchPending = true;
    sound.StopTransmit();
    BulkSend = false;
    if (settings.PauseMode) SetTransmitBuffer(QByteArray(1, PauseMarker));
}

bool Transmitter::ProduceTransmitBuffer(std::vector<uint8_t>& samples)
{
    const int c = NextTransmitChar();
    if (c == 0) return false;
    ModulationInput input;
    input.mode = modes.OperatingMode;
    input.frequency = settings.Frequency;
    input.samplesPerPixel = modes.SamplesPerPixel;
    input.dxMode = DxMode;
    input.slowTypeColumn = SlowTypeColumn;
    input.cwSpeedWpm = settings.CWSpeedWPM;
    input.font = {settings.FontName, settings.FontSize, settings.FontBold, chain.FontColour};
    chain.Modulate(static_cast<unsigned char>(c), input);

    const Tracer& tracer = chain.tracer;
    if (slant.Active && modes.OperatingMode == ModeFeld)
        chain.clockCorrection.Apply(tracer.Samples.data(), tracer.SampleCount, slant.Counter, slant.Interval,
                                    slant.Skip, samples);
    else
        samples.assign(tracer.Samples.begin(), tracer.Samples.begin() + tracer.SampleCount);
    return true;
}

}  // namespace vestra
