#pragma once

#include <QString>

namespace vestra {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class Answer { Yes, No, Cancel };

// The operator as the core sees him: modal message boxes and yes/no questions.
class OperatorInterface {
public:
    virtual ~OperatorInterface() = default;
    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;
    virtual bool AskYesNo(const QString& text, const QString& caption) = 0;
    // A question that may also be called off; without a Cancel of its own
    // it is the yes/no question.
    virtual Answer AskYesNoCancel(const QString& text, const QString& caption)
    {
        return AskYesNo(text, caption) ? Answer::Yes : Answer::No;
    }
};

}  // namespace vestra
