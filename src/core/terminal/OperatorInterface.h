#pragma once

#include <QString>

namespace vestra {

enum class MessageIcon { None, Information, Warning, Error, Question };

// The operator as the core sees him: modal message boxes and yes/no questions.
class OperatorInterface {
public:
    virtual ~OperatorInterface() = default;
    virtual void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) = 0;
    virtual bool AskYesNo(const QString& text, const QString& caption) = 0;
};

}  // namespace vestra
