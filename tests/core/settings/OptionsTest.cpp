/*
 * Drives the terminal's settings load and save through a real file in a temporary program folder,
 * checking the file rules: how keys, values, line ends and bad numbers are read, and how a save
 * rewrites known keys in place, keeps other lines and appends keys the file lacks. StoreFixture
 * binds a fake operator and a Terminal to the folder. Cycle writes the file, calls LoadSettings,
 * lets the test change the settings, calls SaveSettings and reads the bytes back, so a load comes
 * before each save. Each SettingsLoad case writes one file and inspects the loaded Settings, while
 * the SettingsStore tests look at the saved bytes and the operator's messages.
 */
#include "core/settings/Options.h"
#include "core/settings/Settings.h"
#include "core/terminal/Terminal.h"
#include "support/Fakes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vestra {
namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; a failed open is still reported and the empty read is returned.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT_TRUE here returns from this helper only, not from the calling test, so after a failed
// open the caller keeps running against whatever file exists.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A terminal whose program folder is a fresh temporary folder.
struct StoreFixture {
    // Removed with its contents when the fixture is destroyed, so every fixture starts with an
    // empty folder and no settings file.
    QTemporaryDir dir;
    test::FakeOperator op;
    // Declared after op, and members are built in declaration order, so &op points at a
    // constructed operator; only the operator port is given, the other two stay null.
    Terminal terminal{TerminalPorts{&op, nullptr, nullptr}};
    // The folder is set before any load or save, so every file these tests touch lies in the
    // temporary folder.
    StoreFixture() { terminal.SetProgramFolder(dir.path()); }
    QString Ini() const { return dir.filePath(QStringLiteral("vestra.ini")); }
    // Loads `file`, lets `change` act on the settings, saves, returns the file.
    QByteArray Cycle(const QByteArray& file, const std::function<void(Settings&)>& change = {})
    {
        // A null QByteArray means keep the file as it is, which lets a test start with no file at
        // all; an empty but non-null array would still write an empty file.
        if (!file.isNull())
            WriteAll(Ini(), file);
        // Loading comes before change so the callback edits the loaded values, and the save then
        // merges them into the same file.
        terminal.LoadSettings();
        if (change)
            change(terminal.settings);
        // Checked here so a failed save fails the test even when the caller only inspects the
        // returned bytes.
        EXPECT_TRUE(terminal.SaveSettings());
        return ReadAll(Ini());
    }
};

// One load case: name titles the generated test and its printout, file holds the raw bytes written
// as vestra.ini, and check inspects the settings after loading.
struct LoadCase {
    const char* name;
    QByteArray file;
    std::function<void(const Settings&)> check;
};

// gtest calls PrintTo to show a parameter in failure output; printing only the name avoids a dump
// of the file bytes and the function object.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class SettingsLoad : public testing::TestWithParam<LoadCase> {};

// Each case gets its own fixture, so no file or setting carries over from another case.
TEST_P(SettingsLoad, ReadsValuesByTheFileRules)
{
    StoreFixture f;
    WriteAll(f.Ini(), GetParam().file);
    f.terminal.LoadSettings();
    GetParam().check(f.terminal.settings);
}

// The last argument names each generated test after its case, so the names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, SettingsLoad,
    testing::Values(
        LoadCase{"KeyIgnoresCase", "bigdisplay=off\r\n", [](const Settings& s) { EXPECT_FALSE(s.BigDisplay); }},
        LoadCase{"BlankBeforeEqualsDoesNotMatch", "BigDisplay =off\r\n",
                 [](const Settings& s) { EXPECT_TRUE(s.BigDisplay); }},
        LoadCase{"OnOnlyExactly", "FFTLog=On\r\nFFTEnabled=1\r\nAutoSaveBitmap=on\r\n",
                 [](const Settings& s) {
                     // FFTEnabled is saved as on by default (see the save test below), so seeing
                     // it false proves that 1 is read as off rather than skipped; only the exact
                     // lower-case on is true.
                     EXPECT_FALSE(s.FFTLog);
                     EXPECT_FALSE(s.FFTEnabled);
                     EXPECT_TRUE(s.AutoSaveBitmap);
                 }},
        LoadCase{"IntegerLeadingDigits", "FontSize=12pt\r\nMinBuffer=pt\r\nSlantCorrection= -25x\r\n",
                 [](const Settings& s) {
                     // Integers take their leading digits: 12pt gives 12, pt gives 0 rather than a
                     // default, and a leading blank and minus sign are allowed, so " -25x" gives
                     // -25.
                     EXPECT_EQ(s.FontSize, 12);
                     EXPECT_EQ(s.MinBuffer, 0);
                     EXPECT_EQ(s.SlantCorrection, -25);
                 }},
        LoadCase{"EmptyValueIsMissing", "CallSign=\r\nFFTSize=\r\n",
                 [](const Settings& s) {
                     // An empty value counts as a missing key, so the defaults come back: <NOCALL>
                     // for the call sign and 512 for FFTSize, not 0.
                     EXPECT_EQ(s.CallSign, QStringLiteral("<NOCALL>"));
                     EXPECT_EQ(s.FFTSize, 512);
                 }},
        LoadCase{"TextUnchanged", "CallSign= iz8xyz \r\n",
                 [](const Settings& s) { EXPECT_EQ(s.CallSign, QStringLiteral(" iz8xyz ")); }},
        LoadCase{"FirstOfRepeatedKey", "CallSign=A1\r\nCallSign=B2\r\n",
                 [](const Settings& s) { EXPECT_EQ(s.CallSign, QStringLiteral("A1")); }},
        LoadCase{"AnyLineEnd", "FontSize=9\rMinBuffer=7\nCWSpeedWPM=30",
                 [](const Settings& s) {
                     // A lone CR, a lone LF and a final line with no line end each end a line.
                     EXPECT_EQ(s.FontSize, 9);
                     EXPECT_EQ(s.MinBuffer, 7);
                     EXPECT_EQ(s.CWSpeedWPM, 30);
                 }},
        LoadCase{"OlderFileGetsLevelAndAfcDefaults", "BigDisplay=off\r\nPostamble=KN\r\n",
                 [](const Settings& s) {
                     // A file that holds none of the newer keys leaves AutoLevel on and AFC off,
                     // the same values a fresh file is saved with.
                     EXPECT_TRUE(s.AutoLevel);
                     EXPECT_FALSE(s.AFC);
                 }},
        LoadCase{"LevelAndAfcStored", "AutoLevel=off\r\nAFC=on\r\n",
                 [](const Settings& s) {
                     EXPECT_FALSE(s.AutoLevel);
                     EXPECT_TRUE(s.AFC);
                 }},
        LoadCase{"AgcReleaseKeptAsStored", "AGCRelease=28\r\n",
                 [](const Settings& s) { EXPECT_EQ(s.AGCRelease, 28); }},
        LoadCase{"FrequencyEitherSeparator", "Frequency=1234,5\r\n",
                 [](const Settings& s) { EXPECT_FLOAT_EQ(s.Frequency, 1234.5f); }},
        LoadCase{"SlantClampedLow", "SlantCorrection=-2147483648\r\n",
                 [](const Settings& s) { EXPECT_EQ(s.SlantCorrection, -5000); }},
        LoadCase{"SlantClampedHigh", "SlantCorrection=3000000000\r\n",
                 [](const Settings& s) { EXPECT_EQ(s.SlantCorrection, 5000); }},
        LoadCase{"PskSmoothClampedLow", "PSKSmooth=0\r\n", [](const Settings& s) { EXPECT_EQ(s.PSKSmooth, 10); }},
        LoadCase{"PskSmoothClampedHigh", "PSKSmooth=99\r\n", [](const Settings& s) { EXPECT_EQ(s.PSKSmooth, 40); }},
        LoadCase{"UdpPortsOutOfRangeGetTheirDefaults", "UdpAdifPort=0\r\nWsjtxLogPort=70000\r\n",
                 [](const Settings& s) {
                     // An out-of-range port is not clamped to the nearest limit but replaced by
                     // its default: 0 becomes 2333 and 70000 becomes 2237.
                     EXPECT_EQ(s.UdpAdifPort, 2333);
                     EXPECT_EQ(s.WsjtxLogPort, 2237);
                 }},
        LoadCase{"StationKeysAsStored",
                 "PTTPort=6\r\nHamlibModel=1\r\nHamlibPort=/dev/ttyUSB0\r\nHamlibSpeed=38400\r\n"
                 "UdpAdifEnabled=on\r\nUdpAdifPort=2334\r\nWsjtxLogEnabled=on\r\nWsjtxLogHost=127.0.0.2\r\n",
                 [](const Settings& s) {
                     EXPECT_EQ(s.PTTPort, 6);
                     EXPECT_EQ(s.HamlibModel, 1);
                     EXPECT_EQ(s.HamlibPort, "/dev/ttyUSB0");
                     EXPECT_EQ(s.HamlibSpeed, 38400);
                     EXPECT_TRUE(s.UdpAdifEnabled && s.WsjtxLogEnabled);
                     EXPECT_EQ(s.UdpAdifPort, 2334);
                     EXPECT_EQ(s.WsjtxLogHost, "127.0.0.2");
                 }},
        LoadCase{"Windows1252Line", "CallSign=\xC9\x41\r\n",
                 [](const Settings& s) {
                     EXPECT_EQ(s.CallSign, QString::fromUtf8("\xC3\x89"
                                                             "A"));
                 }}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

// Cycle with a null array loads with no file present, so every key takes its default and the save
// creates the file.
TEST(SettingsStore, FreshFileHoldsTheNonEmptyKeysInRegistrationOrder)
{
    StoreFixture f;
    const QByteArray file = f.Cycle(QByteArray());
    // Splitting only on LF leaves a CR at the end of each line and one empty element after the
    // final CR LF, which is why the count below subtracts one.
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_TRUE(file.endsWith("\r\n"));
    // 77 keys minus 24 button texts and 5 empty commands, then the keys
    // added since, after the original ones.
    EXPECT_EQ(lines.size() - 1, 48 + 11);
    // The first line is the first registered key, with the on/off value written as the word.
    EXPECT_EQ(lines.first(), "BigDisplay=on\r");
    EXPECT_EQ(lines[6], "Frequency=1300\r");
    EXPECT_EQ(lines[47], "Postamble== $OTHER DE $QRZ PSE KN\r");
    EXPECT_EQ(lines.mid(48, 11).join('\n'),
              "AutoLevel=on\r\nAFC=off\r\n"
              "HamlibModel=2\r\nHamlibPort=localhost:4532\r\nHamlibSpeed=0\r\n"
              "UdpAdifEnabled=off\r\nUdpAdifHost=127.0.0.1\r\nUdpAdifPort=2333\r\n"
              "WsjtxLogEnabled=off\r\nWsjtxLogHost=127.0.0.1\r\nWsjtxLogPort=2237\r");
    // mid(0, 59) leaves out the empty element after the last line end; every real line must end in
    // CR.
    for (const QByteArray& line : lines.mid(0, 48 + 11)) EXPECT_TRUE(line.endsWith('\r')) << line.constData();
}

TEST(SettingsStore, SaveRewritesInPlaceAndKeepsForeignLines)
{
    StoreFixture f;
    const QByteArray before = "; written by hand\r\n"
                              "bigdisplay=off\r\n"
                              "SomeOtherKey=42\r\n"
                              "CallSign=IZ8ABC\r\n"
                              "CallSign=SECOND\r\n"
                              "[section]\r\n";
    const QByteArray after = f.Cycle(before, [](Settings& s) {
        s.BigDisplay = true;
        s.CallSign = QStringLiteral("IZ8XYZ");
    });
    const QList<QByteArray> lines = after.split('\n');
    // The comment, the unknown key and the section line come back byte for byte, and the
    // lower-case key is rewritten with the registered spelling.
    EXPECT_EQ(lines[0], "; written by hand\r");
    EXPECT_EQ(lines[1], "BigDisplay=on\r");
    EXPECT_EQ(lines[2], "SomeOtherKey=42\r");
    // Only the first CallSign line is rewritten, matching load's first-wins rule; the repeat below
    // it stays untouched.
    EXPECT_EQ(lines[3], "CallSign=IZ8XYZ\r");
    EXPECT_EQ(lines[4], "CallSign=SECOND\r");
    EXPECT_EQ(lines[5], "[section]\r");
    EXPECT_EQ(lines[6], "FFTEnabled=on\r");  // new keys follow at the end, in order
}

TEST(SettingsStore, EmptiedTextLosesItsLineAndComesBackAsDefault)
{
    StoreFixture f;
    // Button1Text is the key of ButtonText[0]. A cleared text drops its line instead of being
    // written as Key= with nothing after it.
    const QByteArray saved = f.Cycle("CallSign=IZ8ABC\r\nButton1Text=HELLO\r\n", [](Settings& s) {
        s.CallSign.clear();
        s.ButtonText[0].clear();
    });
    EXPECT_FALSE(saved.contains("CallSign"));
    EXPECT_FALSE(saved.contains("Button1Text"));
    // A second load reads the file just saved; with no CallSign line the default appears again.
    f.terminal.LoadSettings();
    EXPECT_EQ(f.terminal.settings.CallSign, QStringLiteral("<NOCALL>"));
}

TEST(SettingsStore, FrequencyIsWrittenWithPointAndBadValueFallsBackOnce)
{
    StoreFixture f;
    // A comma is read as the decimal point, but the value is saved with a point, so 1234,5 comes
    // back as 1234.5.
    EXPECT_TRUE(f.Cycle("Frequency=1234,5\r\n").contains("Frequency=1234.5\r\n"));

    // Letters, a value beyond a float (infinite once narrowed) and one the
    // tuning refuses all fall back to the default, with one message.
    for (const char* value : {"12OO", "1e39", "-1e39", "5000", "100"}) {
        // A new fixture for each value, so every round starts with no file and an empty message
        // list.
        StoreFixture g;
        const QByteArray saved = g.Cycle(QByteArray("Frequency=") + value + "\r\n");
        EXPECT_FLOAT_EQ(g.terminal.settings.Frequency, 1300.0f) << value;
        // The bad value yields exactly one message, and saving the default adds none.
        ASSERT_EQ(g.op.messages.size(), 1u) << value;
        // The message quotes the value exactly as it stood in the file.
        EXPECT_TRUE(g.op.messages[0].text.contains(QLatin1String(value))) << value;
        EXPECT_TRUE(saved.contains("Frequency=1300\r\n")) << value;
    }
}

}  // namespace
}  // namespace vestra
