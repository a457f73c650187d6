#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>

namespace vestra {

// What RefreshStatus decides for menus, tool buttons and the status bar.
struct StatusModel {
    std::array<QString, 5> panels;
    bool transmitStartEnabled = false;
    bool transmitStopEnabled = false;
    bool receiveStartEnabled = true;
    bool receiveStopEnabled = false;
    bool startRxDown = false;
    bool logDown = false;
    bool zoomDown = false;
    bool doubleDown = false;
    bool autoSaveChecked = false;
    bool pauseChecked = false;
    int checkedMode = 0;  // -1: no mode item checked (mode 8)
    bool zoomEnabled = true;
    bool doubleEnabled = true;
    bool agcEnabled = true;
    bool agcDown = false;
    bool upperCase = true;
    bool afcChecked = false;
    bool autoLevelDown = true;
    QString inputLevel;  // peak of the captured input, e.g. "In -12 dBFS"
    bool inputClipping = false;
};

// The input level meter's text for a peak deviation from 128 (0..128, -1
// before any audio).
QString InputLevelText(int peak);

// The clock panel's text for a UTC time, in the locale's day and month names.
QString ClockPanelText(const QDateTime& utc, const QLocale& locale);

}  // namespace vestra
