#pragma once

#include "core/modes/Hell80.h"

#include <array>

namespace vestra {

// Operating modes; the id is the value of OperatingMode.
enum ModeId {
    ModeFeld = 0,
    ModePsk105 = 1,
    ModePsk245 = 2,
    ModeFsk105 = 3,
    ModeFsk245 = 4,
    ModeDuplo = 5,
    ModeCmt = 6,
    ModeCw = 7,
    ModeMsDuplo = 8,
    ModeHell80 = 9,
};
constexpr int ModeCount = 10;

// The check item of the meteor-scatter submenu.
enum class MsSpeed { Disabled, Eighth, X5, X9, X10 };

struct ModeInfo {
    const char* menuCaption;  // nullptr: no menu item
    const char* statusText;   // panel 1, without the "MS " prefix
    const char* token;        // "$" token, nullptr for none
    bool agcEnabled;          // toolbar AGC button usable
    bool dxEnabled;           // toolbar DX button usable
    bool tunesMarkers;        // tuning moves the spectrum markers
    float upperMarker;        // marker offsets from the tuned frequency, Hz
    float lowerMarker;
};

inline constexpr std::array<ModeInfo, ModeCount> ModeTable = {{
    {"Feld &Hell", "Feld Hell", "FELD", true, true, true, 61.25f, -61.25f},
    {"&PSK Hell (105 baud)", "PSK Hell 105 baud", "PSK105", false, true, true, 52.5f, -52.5f},
    {"PSK Hell (245 baud)", "PSK Hell 245 baud", "PSK245", false, true, true, 122.5f, -122.5f},
    {"&FM Hell (105 baud)", "FM Hell 105 baud", "FSK105", false, true, true, 52.5f, 0},
    {"FM Hell (245 baud)", "FM Hell 245 baud", "FSK245", false, true, true, 122.5f, 0},
    {"&Duplo Hell", "Duplo Hell", "DUPLO", true, true, true, 245, 0},
    {"C/&MT Hell", "C/MT Hell", "CMT", false, true, true, 125, -125},
    {"&CW", "CW", "CW", false, false, true, 0, 0},
    {nullptr, "MS-Duplo", nullptr, true, true, false, 0, 0},
    {"Hell &80", "Hell 80", "HELL80", false, true, true, Hell80Shift, 0},
}};

}  // namespace vestra
