#pragma once

#include <QString>

namespace vestra {

// The DTR and RTS lines of one serial port; no data is ever sent or read.
class SerialLines {
public:
    virtual ~SerialLines() = default;
    // Opens the device for reading and writing, unshared, at 1200 8N1.
    virtual bool Open(const QString& device) = 0;
    // False when the port refuses to set the lines.
    virtual bool SetLines(bool dtr, bool rts) = 0;
    virtual void Close() = 0;
};

// A machine without serial ports.
class NoSerialLines : public SerialLines {
public:
    bool Open(const QString&) override { return false; }
    bool SetLines(bool, bool) override { return false; }
    void Close() override {}
};

}  // namespace vestra
