/*
 * Tests the Hell picture painter as driven through RxFixture. The tests cover where painted
 * intensities land in normal, big and Duplo layouts, and how lines wrap and continue at the right
 * edge. They also cover how the image ring scrolls and reports changed columns, CMT spectrum
 * columns, snapshot saving and its failures, palette loading, and the palettes of the slow Feld
 * and slant modes. Most tests place the next pixel by setting ColumnX and RowIndex directly,
 * paint, and then read pixels back. Questions and messages meant for the operator are read back
 * from op.
 */
#include "support/FullDisk.h"
#include "support/RxFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace vestra::test {
namespace {

// Colours as QImage::pixel returns them. In these tests 255 paints Black, 0 paints White, and Grey
// marks the row just above each line.
constexpr QRgb Black = 0xFF000000;
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Grey = 0xFF808080;

// The painter itself: intensities as they come, without the automatic level.
struct DisplayFixture : RxFixture {
    // With the automatic level off, each painted value goes straight through the palette.
    DisplayFixture() { t.settings.AutoLevel = false; }
    QRgb At(int x, int y) const { return t.receiver.HellImage().pixel(x, y); }
    // In normal mode a column has 14 rows. Starting at RowIndex 13, one call fills a whole column
    // and advances ColumnX by one.
    void PaintColumn(int v, int rows = 14)
    {
        for (int i = 0; i < rows; ++i) t.receiver.PaintPixel(v);
    }
};

TEST_F(DisplayFixture, NormalLinesWrapAt489PixelsWithAZoneOf14)
{
    t.receiver.StartHellImage(489, 100);
    const int h = 100;
    HellDisplay& d = t.receiver.chain.display;
    // Next column at x = 474, starting from its top row.
    d.ColumnX = 474;
    d.RowIndex = 13;
    PaintColumn(255);
    EXPECT_EQ(d.ColumnX, 475);  // 475 is still on this line
    PaintColumn(255);
    EXPECT_EQ(d.ColumnX, -1);  // passing 475 starts a new line
    EXPECT_EQ(d.RowIndex, 13);
    // The line moved up by 29 rows: its last upper copy at x = 475.
    EXPECT_EQ(At(475, h - 57), Black);
    EXPECT_EQ(At(475, h - 44), Black);
    EXPECT_EQ(At(475, h - 20), White);

    PaintColumn(255);  // x = -1: only its lower copy (x = 0) is on this line
    EXPECT_EQ(At(0, h - 14), Black);
    EXPECT_EQ(At(0, h - 1), Black);
    // ... and it continues the line above from x' = 489 - 14 - 1 + 2 = 476.
    EXPECT_EQ(At(476, h - 58), Grey);
    // The continuation repeats the new line's column at x' = 476 in the moved-up rows, with its
    // lower copy one column right at 477. That lower copy sits in h-14-29..h-1-29, which is
    // h-43..h-30.
    EXPECT_EQ(At(476, h - 57), Black);
    EXPECT_EQ(At(476, h - 44), Black);
    EXPECT_EQ(At(477, h - 43), Black);
    EXPECT_EQ(At(477, h - 30), Black);
    // Only one column has been continued so far, so 478 is still blank.
    EXPECT_EQ(At(478, h - 57), White);

    // Each white column advances ColumnX by one, so after these thirteen the next column is x =
    // 13.
    for (int column = 0; column < 13; ++column)  // x = 0 .. 12
        PaintColumn(0);
    PaintColumn(255);  // x = 13, the last column of the zone: x' = 490 is off the picture
    EXPECT_EQ(d.ColumnX, 14);
    // The upper copy of x = 13 on the new line lies in rows h-28..h-15.
    EXPECT_EQ(At(13, h - 28), Black);
    PaintColumn(255);  // x = 14: no continuation
    // x = 14 lies outside the 14-column zone, so nothing is copied to the right edge.
    EXPECT_EQ(At(488, h - 57), White);
}

TEST_F(DisplayFixture, BigDisplayPaintsTwoWidePixelsInA57RowLine)
{
    t.settings.BigDisplay = true;
    const int h = H();
    HellDisplay& d = t.receiver.chain.display;
    d.ColumnX = 40;
    d.RowIndex = 5;
    // A big pixel is two columns wide. Its upper copy sits at row h-56+RowIndex and its lower copy
    // sits two columns to the right, at row h-28+RowIndex.
    t.receiver.PaintPixel(255);
    for (int x : {40, 41}) EXPECT_EQ(At(x, h - 57), Grey);
    for (int x : {40, 41}) EXPECT_EQ(At(x, h - 56 + 5), Black);
    for (int x : {42, 43}) EXPECT_EQ(At(x, h - 28 + 5), Black);
    EXPECT_EQ(At(44, h - 28 + 5), White);
    // Painting row 0 finishes the column. ColumnX moves on by the pixel width of 2, and RowIndex
    // restarts at 27, so a big column has 28 rows.
    d.RowIndex = 0;
    t.receiver.PaintPixel(0);
    EXPECT_EQ(d.ColumnX, 42);
    EXPECT_EQ(d.RowIndex, 27);
}

TEST_F(DisplayFixture, DuploPairsSitSideBySideAndWrapAtTheFullWidth)
{
    t.receiver.StartHellImage(100, 100);
    const int h = 100;
    HellDisplay& d = t.receiver.chain.display;
    d.ColumnX = 20;
    d.RowIndex = 3;
    // The first argument is the low tone, at x, and the second is the high tone, at x+1. Each
    // tone's lower copy is two columns further right, at row h-14+RowIndex, while the upper copy
    // is at h-28+RowIndex.
    t.receiver.PaintPixelPair(255, 0);
    EXPECT_EQ(At(20, h - 29), Grey);
    EXPECT_EQ(At(21, h - 29), Grey);
    EXPECT_EQ(At(20, h - 25), Black);  // low tone, upper copy
    EXPECT_EQ(At(22, h - 11), Black);  // low tone, lower copy
    EXPECT_EQ(At(21, h - 25), White);  // high tone
    EXPECT_EQ(At(23, h - 11), White);

    d.ColumnX = 98;
    d.RowIndex = 0;
    // At row 0 the pair completes the column, and ColumnX moves by 2, from 98 to 100.
    t.receiver.PaintPixelPair(0, 0);
    EXPECT_EQ(d.ColumnX, 100);  // the full width is still this line
    // Fourteen more pairs fill the column at x = 100. Since Duplo wraps at the full width and not
    // at width minus 14, this is what starts a new line at -1.
    for (int i = 0; i < 14; ++i) t.receiver.PaintPixelPair(0, 0);
    EXPECT_EQ(d.ColumnX, -1);
}

// A Duplo pair, normal and big, on a picture whose ring has turned, inside
// the picture and at its right edge: the separator, both tones in both
// copies, and the columns named as painted.
TEST_F(DisplayFixture, DuploPairsLandOnTheirRowsAfterAScrollAndAtTheEdge)
{
    struct Case {
        bool big;
        int x;
        int lastPainted;
    };
    // lastPainted is the rightmost column the pair touches, clipped to 99. Normal 40 covers 40..43
    // (4 × 1), big 40 covers 40..47 (4 × 2), normal 98 is clipped from 101 and big 96 from 103.
    for (const Case& c : {Case{false, 40, 43}, Case{true, 40, 47}, Case{false, 98, 99}, Case{true, 96, 99}}) {
        t.settings.BigDisplay = c.big;
        t.receiver.StartHellImage(100, 120);
        HellDisplay& d = t.receiver.chain.display;
        // Turning the ring by 37 rows stores rows at an offset. Taking the changes afterwards
        // clears the scroll, so only the pair's columns are reported.
        d.Scroll(37);
        d.TakeChanges();
        d.ColumnX = c.x;
        d.RowIndex = 5;
        t.receiver.PaintPixelPair(255, 0);
        // w is the pixel width. depth and height are the row offsets from the bottom for the upper
        // and lower copies.
        const int w = c.big ? 2 : 1, depth = c.big ? 56 : 28, height = c.big ? 28 : 14;
        // Pixels beyond the right edge are not painted.
        const auto expect = [&](int x, int y, QRgb colour) {
            if (x < 100) {
                EXPECT_EQ(At(x, y), colour) << c.big << ", " << c.x << ": " << x << ", " << y;
            }
        };
        for (int i = 0; i < w; ++i) {
            expect(c.x + i, 120 - depth - 1, Grey);
            expect(c.x + w + i, 120 - depth - 1, Grey);
            expect(c.x + i, 120 - depth + 5, Black);
            expect(c.x + w + i, 120 - depth + 5, White);
            expect(c.x + 2 * w + i, 120 - height + 5, Black);
            expect(c.x + 3 * w + i, 120 - height + 5, White);
        }
        // The row above the painted one stays white, so only row RowIndex was written.
        EXPECT_EQ(At(c.x, 120 - depth + 4), White) << c.big << c.x;
        const PictureChanges changes = d.TakeChanges();
        EXPECT_EQ(changes.firstColumn, c.x) << c.big << c.x;
        EXPECT_EQ(changes.lastColumn, c.lastPainted) << c.big << c.x;
    }
}

TEST_F(DisplayFixture, ValuesBeyondTheScaleUseTheEndEntries)
{
    const int h = H();
    HellDisplay& d = t.receiver.chain.display;
    const struct {
        int value;
        QRgb colour;
    } cases[] = {{1000, Black}, {255, Black}, {0, White}, {-5, White}, {128, qRgb(127, 127, 127)}};
    for (const auto& c : cases) {
        d.ColumnX = 50;
        d.RowIndex = 7;
        t.receiver.PaintPixel(c.value);
        EXPECT_EQ(At(50, h - 28 + 7), c.colour) << c.value;
    }
}

TEST_F(DisplayFixture, CmtColumnIsThirtyRowsOfSpectrum)
{
    const int h = H();
    auto& m = t.receiver.chain.CmtAnalyzer.magnitudes;
    std::fill(m.begin(), m.end(), 0.0f);
    m[240 + 10] = 1000;  // row 10: 0.1 * 1000 * 0.5 = 50; rows 9 and 11: 12
    t.receiver.chain.display.ColumnX = 7;
    t.receiver.PaintCmtColumn();
    // Row r of the 30 lands at h - r. Intensity 50 paints 255 - 50 = 205, and the neighbouring
    // rows' 12 paints 243. The row at h - 30 is the grey separator.
    EXPECT_EQ(At(7, h - 10), qRgb(205, 205, 205));
    EXPECT_EQ(At(7, h - 9), qRgb(243, 243, 243));
    EXPECT_EQ(At(7, h - 11), qRgb(243, 243, 243));
    EXPECT_EQ(At(7, h - 1), White);
    EXPECT_EQ(At(7, h - 30), Grey);
    EXPECT_EQ(t.receiver.chain.display.ColumnX, 8);
}

TEST_F(DisplayFixture, AutomaticSnapshotsOncePerScreenful)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Snapshots"));
    t.SetProgramFolder(folder.path());
    t.receiver.StartHellImage(200, 100);
    const struct {
        bool autoSave;
        int expectedLines;
        int files;
    } steps[] = {{false, 71, 0}, {false, 42, 0}, {false, 100, 0},  // 29 > 13: reset, nothing saved
                 {true, 71, 0},  {true, 42, 0},  {true, 100, 1}};
    // Each call counts 29 lines down from the image height of 100: first 71, then 42. With 13
    // left, fewer than 29, the count restarts at 100. A picture is saved at that restart only when
    // AutoSaveBitmap is on.
    for (const auto& s : steps) {
        t.settings.AutoSaveBitmap = s.autoSave;
        t.receiver.CheckAutoSnapshot(29);
        EXPECT_EQ(t.receiver.chain.display.LinesUntilSnapshot, s.expectedLines);
        EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Snapshots"))).entryList(QDir::Files).size(), s.files);
    }
    const QImage saved(folder.filePath(QStringLiteral("Snapshots/12-Dec-26 17.30.05.bmp")));
    // The automatic snapshot has the picture's full size.
    EXPECT_EQ(saved.size(), QSize(200, 100));
}

TEST_F(DisplayFixture, SnapshotWithoutTheFolderIsReported)
{
    QTemporaryDir folder;
    t.SetProgramFolder(folder.path());
    // Answers yes to the confirmation question. The missing Snapshots folder is then reported as a
    // single error message.
    op.answer = true;
    t.receiver.ButtonSnapClick();
    ASSERT_EQ(op.questions.size(), 1u);
    EXPECT_EQ(op.questions[0].text, QStringLiteral("Take a snapshot of current display?"));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_TRUE(op.messages[0].text.startsWith(QStringLiteral("Cannot save the snapshot ") + folder.path()));
    EXPECT_EQ(op.messages[0].caption, QStringLiteral("Snapshot"));
    EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
}

TEST_F(DisplayFixture, TwoSnapshotsInOneSecondKeepBothPictures)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("Snapshots"));
    t.SetProgramFolder(folder.path());
    t.receiver.StartHellImage(200, 100);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.receiver.TakeSnapshot());
    // The second and third snapshots in the same second get " (2)" and " (3)" suffixes. The plain
    // name is listed last because the space before a suffix sorts before the dot.
    EXPECT_EQ(QDir(folder.filePath(QStringLiteral("Snapshots"))).entryList(QDir::Files),
              QStringList({QStringLiteral("12-Dec-26 17.30.05 (2).bmp"), QStringLiteral("12-Dec-26 17.30.05 (3).bmp"),
                           QStringLiteral("12-Dec-26 17.30.05.bmp")}));
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(DisplayFixture, SnapshotOnAFullDiskGivesTheReasonAndLeavesNoFile)
{
    SmallDisk disk;
    // A filesystem small enough to fill is only available when it can be mounted.
    if (!disk.Mounted()) GTEST_SKIP() << "mounting a small filesystem needs root";
    QDir(disk.Path()).mkdir(QStringLiteral("Snapshots"));
    disk.Fill();
    t.SetProgramFolder(disk.Path());
    t.receiver.StartHellImage(200, 100);
    EXPECT_FALSE(t.receiver.TakeSnapshot());
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("Cannot save the snapshot ") + disk.Path() +
                                       QStringLiteral("/Snapshots/12-Dec-26 17.30.05.bmp: No space left on device"));
    const QDir snapshots(disk.FilePath(QStringLiteral("Snapshots")));
    // Hidden entries are included in the check, so a leftover temporary file would also fail it.
    EXPECT_TRUE(snapshots.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QString WritePalette(const QTemporaryDir& dir, const char* name, int lines, int redLine, const char* badLine = nullptr)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    for (int i = 0; i < lines; ++i) {
        if (badLine && i == 3)
            f.write(badLine);
        else if (i == redLine)
            f.write("255 0 0\r\n");
        else
            f.write(QByteArray::number(i) + " " + QByteArray::number(i) + " " + QByteArray::number(i) + "\r\n");
    }
    return path;
}

TEST_F(DisplayFixture, Palettes)
{
    const Palette& p = t.receiver.chain.palette;
    // Entries are stored with red in the low byte. ToRgb turns them into QRgb.
    EXPECT_EQ(p[0], 0xFFFFFFu);
    EXPECT_EQ(p[255], 0x000000u);
    Palette red;
    BuildGradient(red, 255, 0, 0);
    EXPECT_EQ(red[255], 0x0000FFu);  // colour reference: red in the low byte
    EXPECT_EQ(ToRgb(red[128]), qRgb(255, 127, 127));

    QTemporaryDir dir;
    // A file of 300 lines still loads, and line i sets entry i.
    t.receiver.LoadPalette(WritePalette(dir, "good.pal", 300, 200));
    EXPECT_EQ(ToRgb(p[200]), qRgb(255, 0, 0));
    EXPECT_EQ(ToRgb(p[10]), qRgb(10, 10, 10));
    EXPECT_TRUE(op.messages.empty());

    const Palette before = p;
    QDir(dir.path()).mkdir(QStringLiteral("folder.pal"));  // there, but not a readable file
    const QString damaged[] = {WritePalette(dir, "short.pal", 255, 0), WritePalette(dir, "bad.pal", 256, 0, "12 x 3\n"),
                               dir.filePath(QStringLiteral("folder.pal"))};
    for (const QString& path : damaged) {
        op.messages.clear();
        t.receiver.LoadPalette(path);
        EXPECT_EQ(p, before) << path.toStdString();
        ASSERT_EQ(op.messages.size(), 1u);
        EXPECT_TRUE(op.messages[0].text.startsWith(QStringLiteral("Cannot load the palette ") + path));
        EXPECT_EQ(op.messages[0].caption, QStringLiteral("Load palette"));
    }
    op.messages.clear();
    // A missing file or the name "none" is ignored, with no message shown.
    t.receiver.LoadPalette(dir.filePath(QStringLiteral("absent.pal")));
    t.receiver.LoadPalette(QStringLiteral("none"));
    EXPECT_EQ(p, before);
    EXPECT_TRUE(op.messages.empty());
}

// Numbers outside 0..255 spill into the next colour byte as they always
// did; beyond an int they saturate instead of overflowing.
TEST_F(DisplayFixture, PaletteNumbersBeyondRangeSpillOrSaturate)
{
    const struct {
        const char* line;
        uint32_t entry;
    } cases[] = {
        {"256 0 0\n", 0x00000100u},
        {"-1 0 0\n", 0xFFFFFFFFu},
        {"5555555555555555 0 0\n", 0x7FFFFFFFu},
        {"0 0 5555555555555555\n", 0xFFFF0000u},
        {"-99999999999999999999999 0 0\n", 0x80000000u},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        t.receiver.LoadPalette(WritePalette(dir, "big.pal", 256, 0, c.line));
        EXPECT_EQ(t.receiver.chain.palette[3], c.entry) << c.line;
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(DisplayFixture, ShippedPalettesLoad)
{
    const QDir shipped(QStringLiteral(VESTRA_SOURCE_DIR "/data/Palettes"));
    const QStringList names = shipped.entryList({QStringLiteral("*.pal")}, QDir::Files);
    EXPECT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        t.receiver.chain.palette = DefaultPalette();
        t.receiver.LoadPalette(shipped.filePath(name));
        // Each shipped file must change at least one entry of the default palette.
        EXPECT_NE(t.receiver.chain.palette, DefaultPalette()) << name.toStdString();
    }
    EXPECT_TRUE(op.messages.empty());
}

TEST_F(DisplayFixture, SlowFeldAndSlantModesKeepTheirOwnPaletteBackups)
{
    QTemporaryDir dir;
    t.receiver.LoadPalette(WritePalette(dir, "mine.pal", 256, 255));
    const Palette mine = t.receiver.chain.palette;

    t.modes.MenuSlowFeldClick();
    EXPECT_TRUE(t.modes.SlowFeldReceiver);
    // Slow Feld uses 4096 samples per pixel and a green palette.
    EXPECT_EQ(t.modes.SamplesPerPixel, 4096);
    EXPECT_EQ(ToRgb(t.receiver.chain.palette[255]), qRgb(0, 128, 0));
    t.modes.SwitchMode(ModePsk105);  // normal timing again, green palette and check mark stay
    EXPECT_EQ(t.modes.SamplesPerPixel, 45);
    EXPECT_TRUE(t.modes.SlowFeldReceiver);
    EXPECT_EQ(ToRgb(t.receiver.chain.palette[255]), qRgb(0, 128, 0));
    t.modes.MenuSlowFeldClick();
    EXPECT_FALSE(t.modes.SlowFeldReceiver);
    // Turning slow Feld off restores the palette loaded before it and leaves the mode on Feld.
    EXPECT_EQ(t.receiver.chain.palette, mine);
    EXPECT_EQ(t.modes.OperatingMode, ModeFeld);

    t.modes.MenuSlantCorrectionClick();
    EXPECT_TRUE(t.modes.SlantCorrectionMode);
    EXPECT_EQ(t.modes.RowsPerColumn, 225);
    EXPECT_EQ(t.modes.SamplesPerPixel, 49);  // 225 * 49 = 11025: one column per second
    EXPECT_EQ(ToRgb(t.receiver.chain.palette[255]), qRgb(255, 0, 0));
    t.modes.MenuSlantCorrectionClick();
    EXPECT_FALSE(t.modes.SlantCorrectionMode);
    EXPECT_EQ(t.modes.RowsPerColumn, 14);
    EXPECT_EQ(t.receiver.chain.palette, mine);
}

TEST_F(DisplayFixture, ResizingKeepsThePictureAtTheTopLeft)
{
    HellDisplay& d = t.receiver.chain.display;
    d.ColumnX = 5;
    d.RowIndex = 0;
    t.receiver.StartHellImage(800, 60);
    // Row 0 of this column is at 60 - 28 = 32.
    t.receiver.PaintPixel(255);  // (5, 60 - 28)
    t.receiver.SetHellImageSize(300, 80);
    EXPECT_EQ(t.receiver.HellImage().size(), QSize(300, 80));
    // The painted row stays at 32 after the height grows from 60 to 80. The new rows 60..79 are
    // white.
    EXPECT_EQ(At(5, 32), Black);
    EXPECT_EQ(At(5, 79), White);
    EXPECT_EQ(d.LinesUntilSnapshot, 60);  // only the start-up sizing restarts the count
}

TEST_F(DisplayFixture, ChangesNameThePaintedColumnsAndTheScroll)
{
    t.receiver.StartHellImage(100, 60);
    HellDisplay& d = t.receiver.chain.display;
    d.TakeChanges();
    d.ColumnX = 40;
    d.RowIndex = 13;
    PaintColumn(255);  // upper copy at x = 40, rows 32..45; lower copy at x = 41, rows 46..59
    PictureChanges c = d.TakeChanges();
    EXPECT_EQ(c.firstColumn, 40);
    EXPECT_EQ(c.lastColumn, 41);
    EXPECT_EQ(c.scrolledUp, 0);
    // Taking the changes clears them, so a second call reports nothing.
    EXPECT_FALSE(d.TakeChanges().Any());

    // A scroll moves the ring's top row; the picture reads as if moved.
    d.Scroll(29);
    c = d.TakeChanges();
    EXPECT_EQ(c.scrolledUp, 29);
    // lastColumn below firstColumn means that no columns were painted since the last call.
    EXPECT_LT(c.lastColumn, c.firstColumn);
    // Each painted row is read back 29 rows higher: 32..45 becomes 3..16 and 46..59 becomes
    // 17..30. Rows from 31 down were not painted.
    EXPECT_EQ(At(40, 3), Black);
    EXPECT_EQ(At(40, 16), Black);
    EXPECT_EQ(At(41, 30), Black);
    EXPECT_EQ(At(41, 31), White);
    EXPECT_EQ(At(41, 59), White);
    // Painting after the scroll lands on the visible rows asked for.
    d.ColumnX = 60;
    d.RowIndex = 13;
    PaintColumn(255);
    EXPECT_EQ(At(60, 32), Black);
    EXPECT_EQ(At(60, 45), Black);
    // A resize keeps the visible picture, not the ring, at the top left.
    t.receiver.SetHellImageSize(80, 70);
    EXPECT_TRUE(d.TakeChanges().all);
    EXPECT_EQ(At(40, 3), Black);
    EXPECT_EQ(At(60, 32), Black);
    // Row 46 belongs to the lower copy, which is at x = 61, so column 60 is white there.
    EXPECT_EQ(At(60, 46), White);
}

}  // namespace
}  // namespace vestra::test
