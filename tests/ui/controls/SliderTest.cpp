/*
 * Tests TSlider keyboard steps and defaults, and UpDown stepping of a QLineEdit holding a number.
 * Each slider case builds a fresh slider with range 1 to 25 and page step 1, and the cases at 25
 * and 1 show the thumb stops at the ends. UpDown reads the field's number, steps by its step,
 * holds the result within its range and writes it back as an operator edit.
 */
#include "ui/controls/Slider.h"
#include "ui/controls/UpDown.h"
#include "support/KeyPress.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace vestra {
namespace {

TEST(Slider, KeysMoveTheThumbWithinItsRange)
{
    // The AGC release slider: 1 to 25, one step per page.
    const struct {
        int key;
        int from;
        int expected;
    } cases[] = {
        {Qt::Key_Right, 10, 11}, {Qt::Key_Left, 10, 9},   {Qt::Key_PageUp, 10, 11}, {Qt::Key_Home, 10, 1},
        {Qt::Key_End, 10, 25},   {Qt::Key_Right, 25, 25}, {Qt::Key_Left, 1, 1},
    };
    for (const auto& c : cases) {
        TSlider slider;
        slider.setRange(1, 25);
        // With a page step of 1, PageUp moves by one, as the case from 10 to 11 expects.
        slider.setPageStep(1);
        slider.setValue(c.from);
        test::PressKey(&slider, c.key);
        EXPECT_EQ(slider.value(), c.expected) << c.key << " from " << c.from;
    }
    TSlider slider;
    EXPECT_EQ(slider.orientation(), Qt::Horizontal);
    EXPECT_EQ(slider.tickPosition(), QSlider::NoTicks);
}

TEST(UpDown, StepsFromTheFieldsNumberWithinTheRange)
{
    const struct {
        const char* text;
        int direction;
        int step;
        const char* expected;
    } cases[] = {
        {"1300", +1, 1, "1301"},   {"2600", +1, 1, "2600"},    {"200", -1, 1, "200"}, {"", +1, 1, "200"},
        {"1500.7", -1, 1, "1499"}, {"-4990", -1, 25, "-5000"}, {"abc", +1, 25, "25"}, {"4990", +1, 25, "5000"},
    };
    for (const auto& c : cases) {
        QLineEdit edit;
        // Step 1 cases use the range 200 to 2600, step 25 cases the range -5000 to 5000.
        const bool frequency = c.step == 1;
        UpDown upDown(&edit, frequency ? 200 : -5000, frequency ? 2600 : 5000, c.step);
        // The expected texts show the reading: "1500.7" goes down to 1499, so it steps from 1500;
        // empty text or "abc" count as 0, so up gives 1 held to 200, or 25; 4990 plus 25 is held
        // to 5000.
        edit.setText(QString::fromLatin1(c.text));
        QString edited;
        // textEdited is emitted for operator edits and not for setText, so capturing it checks
        // that the step writes the text as if the operator typed it.
        QObject::connect(&edit, &QLineEdit::textEdited, [&](const QString& t) { edited = t; });
        if (c.direction > 0)
            upDown.StepUp();
        else
            upDown.StepDown();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.expected)) << c.text;
        EXPECT_EQ(edited, edit.text()) << "a step is an edit by the operator";
    }
}

TEST(UpDown, ArrowKeysInTheFieldStep)
{
    QLineEdit edit(QStringLiteral("1300"));
    UpDown upDown(&edit, 200, 2600, 1);
    // The keys go to the field itself; two Ups from 1300 give 1302, and one Down then gives 1301.
    test::PressKey(&edit, Qt::Key_Up);
    test::PressKey(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), QStringLiteral("1302"));
    test::PressKey(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), QStringLiteral("1301"));
}

}  // namespace
}  // namespace vestra
