#include "support/Fakes.h"

#include "core/terminal/Terminal.h"
#include "core/tx/Macros.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace vestra {
namespace {

class RecordingVolume : public PlaybackVolume {
public:
    void SetPlaybackVolume(uint32_t volume) override { volumes.push_back(volume); }
    std::vector<uint32_t> volumes;
};

class MacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        t.settings.CallSign = "DL1ABC";
        t.settings.ButtonText[0] = "FIRST";
        t.settings.ButtonText[11] = "LAST $QRZ";
        t.OtherCall = "F5XYZ";
        t.OtherName = "Jean";
        t.OtherQth = "Lyon";
        t.RstReceived = "599";
        t.RstSent = "579";
        t.transmit.playbackVolume = &volume;
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    test::FakeClock clock;  // 12 December 2026, 17:30:05 UTC
    test::FakeView view;
    RecordingVolume volume;
    Terminal t{{nullptr, &clock, &view}};
};

TEST_F(MacroTest, TextTokensAreReplaced)
{
    const std::vector<std::pair<QByteArray, QByteArray>> cases = {
        {"CQ", "CQ CQ CQ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ DE $QRZ $QRZ $QRZ PSE KKK"},
        {"QRZ", "DL1ABC"},
        {"TIME", "17:30:05"},
        {"UTC", "17:30:05"},
        {"DATEUTC", "12/12/2026"},
        {"DATE", "12/12/2026"},
        {"TUNE", "||||||||||||||||"},
        {"BUTTON1", " FIRST"},
        {"BUTTON12", " LAST $QRZ"},
        {"BUTTON13", "$BUTTON13"},
        {"OTHER", "F5XYZ"},
        {"OTHERNAME", "Jean"},
        {"OTHERQTH", "Lyon"},
        {"OTHERRST", "599"},
        {"RST", "579"},
        {"C65", "A"},
        {"C255", "\xFF"},
        {"C0", " "},
        {"C256", " "},
        {"C", " "},
        {"CALL", " "},
        {"qrz", "$qrz"},
        {"QRZX", "$QRZX"},
        {"", "$"},
    };
    for (const auto& [token, replacement] : cases)
        EXPECT_EQ(ExpandMacroToken(t, token), replacement) << token.constData();
}

TEST_F(MacroTest, ModeTokensSwitchAndSendNothing)
{
    const char* tokens[] = {"FELD", "PSK105", "PSK245", "FSK105", "FSK245", "DUPLO", "CMT", "CW", nullptr, "HELL80"};
    for (int mode = ModeHell80; mode >= ModeFeld; --mode) {
        if (!tokens[mode]) continue;
        EXPECT_EQ(ExpandMacroToken(t, tokens[mode]), "");
        EXPECT_EQ(t.OperatingMode, mode);
        EXPECT_EQ(CurrentModeToken(mode), QByteArray("$") + tokens[mode]);
    }
    EXPECT_EQ(CurrentModeToken(ModeMsDuplo), "");
}

TEST_F(MacroTest, IdentificationAndTestSignalReturnToTheCurrentMode)
{
    t.SwitchMode(ModePsk245);
    EXPECT_EQ(ExpandMacroToken(t, "CWID"), " $CW $QRZ $PSK245");
    EXPECT_EQ(ExpandMacroToken(t, "IMD"), " $PSK105" + QByteArray(22, ' ') + "$PSK245");
    t.SwitchMode(ModeHell80);
    EXPECT_EQ(ExpandMacroToken(t, "CWID"), " $CW $QRZ $HELL80");
    t.SelectMeteorScatter(MsSpeed::X10);
    EXPECT_EQ(ExpandMacroToken(t, "CWID"), " $CW $QRZ ");
}

TEST_F(MacroTest, StateTokensChangeTheTerminal)
{
    const int refreshes = view.statusChanges;
    EXPECT_EQ(ExpandMacroToken(t, "DXON"), "");
    EXPECT_TRUE(t.DxMode);
    EXPECT_EQ(ExpandMacroToken(t, "DXOFF"), "");
    EXPECT_FALSE(t.DxMode);
    EXPECT_EQ(ExpandMacroToken(t, "NOQSO"), "");
    EXPECT_EQ(t.OtherCall, "");
    EXPECT_EQ(view.statusChanges, refreshes + 3);
}

TEST_F(MacroTest, VolumeTokensDriveThePlaybackDeviceOnlyWhileTransmitting)
{
    EXPECT_EQ(ExpandMacroToken(t, "P128"), "");
    EXPECT_TRUE(volume.volumes.empty());
    t.TransmitRunning = true;
    for (const char* token : {"P128", "P300", "PSK31", "P-5"}) EXPECT_EQ(ExpandMacroToken(t, token), "");
    EXPECT_EQ(volume.volumes, (std::vector<uint32_t>{0x80008000u, 0xFFFFFFFFu, 0u, 0u}));
}

}  // namespace
}  // namespace vestra
