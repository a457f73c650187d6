#include "core/keying/QtSerialLines.h"

#include <QFileInfo>

#include <termios.h>

namespace vestra {

bool QtSerialLines::Open(const QString& device)
{
    Close();
    // Qt names a port by its node in /dev; a link is followed to it.
    const QString target = QFileInfo(device).canonicalFilePath();
    if (target.isEmpty()) return false;
    port.setPortName(target);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) return false;
    // The kernel raises DTR and RTS as it opens the port; drop them before
    // anything else, so the transmitter sees as short a pulse as can be.
    port.setDataTerminalReady(false);
    port.setRequestToSend(false);
    // Hang up on last close: when the process dies in any way, the kernel
    // drops DTR and RTS and the transmitter is released.
    termios tio{};
    if (::tcgetattr(port.handle(), &tio) == 0 && !(tio.c_cflag & HUPCL)) {
        tio.c_cflag |= HUPCL;
        ::tcsetattr(port.handle(), TCSANOW, &tio);
    }
    port.setBaudRate(QSerialPort::Baud1200);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    return true;
}

bool QtSerialLines::SetLines(bool dtr, bool rts)
{
    if (!port.isOpen()) return false;
    const bool dtrSet = port.setDataTerminalReady(dtr);
    const bool rtsSet = port.setRequestToSend(rts);
    return dtrSet && rtsSet;
}

void QtSerialLines::Close()
{
    if (port.isOpen()) port.close();
}

}  // namespace vestra
