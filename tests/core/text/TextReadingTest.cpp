/*
 * Tests the text helpers used for reading files: leading-integer and leading-number parsing,
 * reading three integers from one line, and splitting bytes or a QIODevice into lines. Each
 * parsing table runs through both the std::string_view and the QString overload, so the two must
 * agree on every case, and each line table runs through both SplitLines and ReadTextLines.
 */
#include "core/text/TextReading.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <climits>

namespace vestra {
namespace {

TEST(TextReading, LeadingIntegerTakesTheLongestPrefixAndSaturates)
{
    // Leading blanks and tabs and one sign are skipped, and anything else ends the number: x12 and
    // +-3 give 0, 12.9 gives 12, and values past the int range stop at INT_MAX or INT_MIN rather
    // than wrapping.
    const struct {
        const char* text;
        int expected;
    } cases[] = {{" 42x", 42},          {"\t-125", -125},        {"+7", 7},
                 {"x12", 0},            {"", 0},                 {"-", 0},
                 {"+-3", 0},            {"2147483647", INT_MAX}, {"-2147483648", INT_MIN},
                 {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"12.9", 12}};
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingInteger(std::string_view(c.text)), c.expected) << c.text;
        EXPECT_EQ(LeadingInteger(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(TextReading, LeadingNumberTakesTheLongestFinitePrefix)
{
    // An exponent with no digits is dropped, so 1e gives 1. Only a point marks decimals, so 1,5
    // gives 1, and inf and nan read as 0. 1e400 is past the double range, so the longest finite
    // prefix, 1e40, is taken.
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"1300", 1300},  {" 1300.5 Hz", 1300.5}, {"+12.5", 12.5}, {"-0.25", -0.25},
                 {".5", 0.5},     {"12.", 12},            {"1e3", 1000},  {"1e", 1},
                 {"2E-2x", 0.02}, {"1,5", 1},             {"abc", 0},     {"", 0},
                 {"+-3", 0},      {"inf", 0},             {"nan", 0},     {"1e400", 1e40}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(std::string_view(c.text)), c.expected) << c.text;
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.expected) << c.text;
    }
}

TEST(TextReading, ThreeIntegersSaturateAndNeedAllThree)
{
    int rgb[3] = {};
    ASSERT_TRUE(ReadThreeIntegers(QByteArray(" 1 -2\t3 rest"), rgb));
    EXPECT_EQ(rgb[0], 1);
    EXPECT_EQ(rgb[1], -2);
    EXPECT_EQ(rgb[2], 3);
    // A first number too large for int saturates, and the read still succeeds.
    ASSERT_TRUE(ReadThreeIntegers(QByteArray("5555555555555555 0 0"), rgb));
    EXPECT_EQ(rgb[0], INT_MAX);
    // Two numbers, or a non-number between numbers, make the whole read fail.
    EXPECT_FALSE(ReadThreeIntegers(QByteArray("1 2"), rgb));
    EXPECT_FALSE(ReadThreeIntegers(QByteArray("1 x 3"), rgb));
}

TEST(TextReading, EveryLineEndSplitsLines)
{
    const struct {
        QByteArray text;
        QList<QByteArray> lines;
    } cases[] = {{"a\nb\n", {"a", "b"}},
                 {"a\r\nb\r\n", {"a", "b"}},
                 {"a\rb\r", {"a", "b"}},
                 {"a\r\n\r\nb", {"a", "", "b"}},
                 {"a\n\rb", {"a", "", "b"}},
                 {"", {}},
                 {"\n", {""}}};
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.text), c.lines) << c.text.toStdString();
        QByteArray bytes = c.text;
        // QBuffer wraps a copy of the same bytes, so the device reader is checked against the same
        // expected lines.
        QBuffer file(&bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(ReadTextLines(file), c.lines);
    }
}

}  // namespace
}  // namespace vestra
