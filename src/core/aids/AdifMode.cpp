/*
 * Maps an operating mode, together with its Feld Hell speed, to the ADIF MODE and SUBMODE of a log
 * record. Every mode but CW is logged under MODE HELL.
 */
#include "core/aids/AdifMode.h"

namespace vestra {

namespace {

AdifMode Hell(const char* submode = "")
{
    return {QStringLiteral("HELL"), QString::fromLatin1(submode)};
}

AdifMode FeldHell(MsSpeed speed)
{
    // Only Feld Hell looks at the speed; Disabled and any other value give HELL with no submode.
    switch (speed) {
        case MsSpeed::Eighth:
            return Hell("SLOWHELL");
        case MsSpeed::X5:
            return Hell("HELLX5");
        case MsSpeed::X9:
            return Hell("HELLX9");
        default:
            return Hell();
    }
}

}  // namespace

AdifMode AdifModeOf(int operatingMode, MsSpeed speed)
{
    switch (operatingMode) {
        case ModeFeld:
            return FeldHell(speed);
        case ModePsk105:
        case ModePsk245:
            // Both PSK speeds share the one submode PSKHELL.
            return Hell("PSKHELL");
        case ModeFsk105:
            return Hell("FSKH105");
        case ModeFsk245:
            return Hell("FSKH245");
        case ModeCw:
            return {QStringLiteral("CW"), QString()};
        case ModeHell80:
            return Hell("HELL80");
        default:
            // Duplo, C/MT and 10X MS-Duplo have no ADIF submode.
            return Hell();
    }
}

}  // namespace vestra
