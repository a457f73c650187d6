#pragma once

#include "core/terminal/Clock.h"
#include "core/terminal/OperatorInterface.h"
#include "core/terminal/ViewInterface.h"

#include <QString>

#include <functional>
#include <vector>

namespace vestra::test {

struct ShownMessage {
    QString text;
    QString caption;
    MessageIcon icon;
    bool keyedWhenShown = false;
};

// Records every message instead of showing it; answers questions with
// a preset answer.
class FakeOperator : public OperatorInterface {
public:
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override
    {
        messages.push_back({text, caption, icon, keyed && keyed()});
    }
    bool AskYesNo(const QString& text, const QString& caption) override
    {
        questions.push_back({text, caption, MessageIcon::Question});
        return answer;
    }
    Answer AskYesNoCancel(const QString& text, const QString& caption) override
    {
        questions.push_back({text, caption, MessageIcon::Question});
        return threeWayAnswer;
    }
    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> questions;
    bool answer = true;
    // Tells whether the transmitter is keyed, as the operator would see it
    // when a message comes up.
    std::function<bool()> keyed;
    Answer threeWayAnswer = Answer::Cancel;
};

class FakeClock : public Clock {
public:
    QDateTime NowLocal() const override { return now; }
    QDateTime now = QDateTime(QDate(2026, 12, 12), QTime(17, 30, 5), Qt::UTC);
};

// Counts the notifications the core sends to its view.
class FakeView : public ViewInterface {
public:
    void StatusChanged() override { ++statusChanges; }
    void HellImageChanged() override { ++hellRepaints; }
    void WaterfallImageChanged() override { ++waterfallRepaints; }
    void TransmitBufferChanged() override { ++bufferChanges; }
    void FrequencyTextChanged() override { ++frequencyTextChanges; }
    void Beep() override { ++beeps; }
    int statusChanges = 0;
    int hellRepaints = 0;
    int waterfallRepaints = 0;
    int bufferChanges = 0;
    int frequencyTextChanges = 0;
    int beeps = 0;
};

}  // namespace vestra::test
