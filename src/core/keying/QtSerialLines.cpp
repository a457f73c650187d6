#include "core/keying/QtSerialLines.h"

#include <QFileInfo>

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
