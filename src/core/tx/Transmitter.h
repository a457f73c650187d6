#pragma once

#include "core/tx/TransmitChain.h"
#include "core/tx/TransmitSource.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vestra {

class OperatingModes;
class SoundCard;
class ViewInterface;
struct SampleSlant;
struct Settings;

// The transmit side: the entry line and its queue, the scheduler that takes
// one character at a time (macros expanded as they come), and the chain that
// turns it into audio. Keys the sound card round to transmit when a word is
// complete.
class Transmitter : public TransmitSource {
public:
    Transmitter(Settings& settings, const OperatingModes& modes, SampleSlant& slant, SoundCard& sound,
                ViewInterface& view);
    Transmitter(const Transmitter&) = delete;
    Transmitter& operator=(const Transmitter&) = delete;

    QByteArray TransmitBuffer;  // the entry line, Windows-1252 bytes
    int TransmitCaret = 0;
    bool BulkSend = false;
    bool SlowTypeColumn = false;
    bool DxMode = false;
    TransmitChain chain;

    // A macro token's text (without its "$"), as sent.
    std::function<QByteArray(const QByteArray& token)> expandMacro;

    int NextTransmitChar();
    void EditHellKeyPress(char& key);
    void SendString(const QByteArray& text, bool append);
    void ClearTxBuffer();
    // The entry line's text setter: upper case while ForceUppercase is on,
    // caret at the end.
    void SetTransmitBuffer(const QByteArray& text);
    // A key typed into the entry line: EditHellKeyPress, then the key (if
    // any is left) goes in at the caret.
    void TypeTransmitKey(char key);
    // "Send File...": the file's lines, each after a space, appended; false
    // (nothing queued) when the file cannot be read.
    bool SendFile(const QString& fileName);

    bool ProduceTransmitBuffer(std::vector<uint8_t>& samples) override;
    void EndOfTransmission() override;

private:
    bool heldUpperCase = false;  // the entry line was last held in upper case
    Settings& settings;
    const OperatingModes& modes;
    SampleSlant& slant;
    SoundCard& sound;
    ViewInterface& view;
};

}  // namespace vestra
