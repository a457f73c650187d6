/*
 * Tests the number helpers, the dialog whose frequency boxes compute each other from a side tone,
 * and the answer to the FM shift divisor question. ReadAtof reads the longest leading number as C
 * atof does, except that the expected values make overflow, "inf" and "nan" read as 0;
 * FormatGeneral writes with fifteen significant digits. The dialog tests fill boxes with setText
 * and read the other boxes back, so the dialog recomputes on any text change, not only on typing.
 * The FM cases check the two tone offsets derived from the divisor, and that an unusable answer
 * keeps them and gives one error message.
 */
#include "ui/dialogs/ActualFrequencyDialog.h"
#include "core/aids/FmShift.h"
#include "core/aids/LsbUsbConverter.h"
#include "support/Fakes.h"
#include "support/QApplicationEnvironment.h"
#include "core/tx/Tracer.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vestra {
namespace {

TEST(FrequencyToolsTest, NumbersAreReadLikeAtofAndWrittenInFifteenDigits)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"14070", 14070},    {"  14070.5", 14070.5},
        {"-3.5e2", -350},    {"+7", 7},
        {"14070kHz", 14070}, {"1.5.3", 1.5},
        {"abc", 0},          {"", 0},
        {"--5", 0},          {"1e999", 0},
        {"inf", 0},          {"nan", 0},
        {".5", 0.5},         {"3,5", 3},
    };
    // The cases show where reading stops: "14070kHz" stops at the letters, "1.5.3" at the second
    // point and "3,5" at the comma; "--5" has no number at its start and gives 0.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadAtof(QString::fromLatin1(c.text)), c.value) << c.text;

    EXPECT_EQ(FormatGeneral(14069.02), QStringLiteral("14069.02"));
    EXPECT_EQ(FormatGeneral(14070), QStringLiteral("14070"));
    // 0.1 + 0.2 is not exactly 0.3 as a double, but rounding to fifteen digits writes "0.3".
    EXPECT_EQ(FormatGeneral(0.1 + 0.2), QStringLiteral("0.3"));
    // Large values are written in exponent form, "1e+20".
    EXPECT_EQ(FormatGeneral(1e20), QStringLiteral("1e+20"));
}

class ActualFrequencyDialogTest : public ::testing::Test {
protected:
    QLineEdit* Field(const char* name) { return dialog.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QString Text(const char* name) { return Field(name)->text(); }
    // setText emits textChanged, which is what the dialog's recalculation has to react to here.
    void Type(const char* name, const char* text) { Field(name)->setText(QString::fromLatin1(text)); }

    ActualFrequencyDialog dialog;
};

// Side tone 980 Hz = 0.98 kHz: LSB dial is above the signal, USB dial below.
TEST_F(ActualFrequencyDialogTest, EachFieldComputesTheOthers)
{
    struct Case {
        const char* field;
        const char* typed;
        const char* lsb;
        const char* usb;
        const char* actual;
    } cases[] = {
        {"EditLSB", "14070", "14070", "14068.04", "14069.02"},
        {"EditUSB", "14070", "14071.96", "14070", "14070.98"},
        {"EditActual", "14070", "14070.98", "14069.02", "14070"},
        {"EditActual", "3580.5 kHz", "3581.48", "3579.52", "3580.5 kHz"},
        {"EditLSB", "junk", "junk", "-1.96", "-0.98"},
    };
    for (const Case& c : cases) {
        Type("EditSideTone", "980");
        Type(c.field, c.typed);
        EXPECT_EQ(Text("EditLSB"), QString::fromLatin1(c.lsb)) << c.field << " " << c.typed;
        EXPECT_EQ(Text("EditUSB"), QString::fromLatin1(c.usb)) << c.field << " " << c.typed;
        EXPECT_EQ(Text("EditActual"), QString::fromLatin1(c.actual)) << c.field << " " << c.typed;
    }
}

TEST_F(ActualFrequencyDialogTest, SideToneRecomputesFromActualOnlyWhenThereIsOne)
{
    Type("EditSideTone", "980");
    // With every frequency box empty, a side tone alone fills nothing.
    EXPECT_EQ(Text("EditLSB"), QString());
    Type("EditLSB", "7040");
    Type("EditActual", "");
    Type("EditSideTone", "1500");
    // With actual cleared, the new side tone of 1500 changes nothing: LSB and USB keep the values
    // computed with 980.
    EXPECT_EQ(Text("EditLSB"), QStringLiteral("7040"));
    EXPECT_EQ(Text("EditUSB"), QStringLiteral("7038.04"));

    Type("EditActual", "7000");
    dialog.SetSideToneText(1300.0f);
    EXPECT_EQ(Text("EditSideTone"), QStringLiteral("1300"));
    // SetSideToneText takes hertz, and 1300 Hz is 1.3 kHz: LSB 7000 + 1.3 and USB 7000 − 1.3;
    // Values reports the side tone in kHz.
    EXPECT_EQ(Text("EditLSB"), QStringLiteral("7001.3"));
    EXPECT_EQ(Text("EditUSB"), QStringLiteral("6998.7"));
    EXPECT_DOUBLE_EQ(dialog.Values().SideTone, 1.3);

    Type("EditSideTone", "");
    Type("EditUSB", "");
    // Emptying the side tone and USB boxes leaves the other boxes as they were.
    EXPECT_EQ(Text("EditLSB"), QStringLiteral("7001.3"));
    EXPECT_EQ(Text("EditActual"), QStringLiteral("7000"));
}

TEST(FmShiftTest, DivideFactorSetsTheToneOffsets)
{
    struct Case {
        const char* typed;
        float low;
        float high;
    } cases[] = {
        {"4", 30.625f, 91.875f}, {"0", 0, 122.5f},     {"2", 61.25f, 61.25f},
        {"1", 122.5f, 0},        {" 2.5 ", 49, 73.5f}, {"-1", -122.5f, 245},
    };
    for (const Case& c : cases) {
        Tracer tracer;
        // The presets 7 and 8 make sure each case overwrites both offsets.
        tracer.FmLowOffset = 7;
        tracer.FmHighOffset = 8;
        test::FakeOperator op;
        EXPECT_TRUE(ApplyFmShiftAnswer(QString::fromLatin1(c.typed), tracer, op)) << c.typed;
        EXPECT_FLOAT_EQ(tracer.FmLowOffset, c.low) << c.typed;
        EXPECT_FLOAT_EQ(tracer.FmHighOffset, c.high) << c.typed;
        EXPECT_TRUE(op.messages.empty());
    }
}

TEST(FmShiftTest, TextThatIsNoUsableNumberLeavesTheOffsetsAndSaysWhy)
{
    // Besides words, empty text and trailing letters, "nan", "inf", "1e-40" and "1e60" are also
    // rejected, and the offsets set from divisor 4 stay.
    for (const char* typed : {"four", "", "4x", "nan", "inf", "1e-40", "1e60"}) {
        Tracer tracer;
        tracer.SetFmShiftDivisor(4);
        test::FakeOperator op;
        EXPECT_FALSE(ApplyFmShiftAnswer(QString::fromLatin1(typed), tracer, op)) << typed;
        EXPECT_FLOAT_EQ(tracer.FmLowOffset, 30.625f) << typed;
        EXPECT_FLOAT_EQ(tracer.FmHighOffset, 91.875f) << typed;
        ASSERT_EQ(op.messages.size(), 1u) << typed;
        // The message quotes the answer as typed and is shown with the error icon.
        EXPECT_EQ(op.messages[0].text, QStringLiteral("'%1' is not a valid floating point value").arg(typed));
        EXPECT_EQ(op.messages[0].icon, MessageIcon::Error);
    }
}

}  // namespace
}  // namespace vestra
