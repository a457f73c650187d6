/*
 * Implements OperatorInterface with modal message boxes. The parent widget can be given at
 * construction or later through SetParent, and it may stay null, which makes the boxes top-level.
 */
#pragma once

#include "core/terminal/OperatorInterface.h"

class QWidget;

namespace vestra {

// The operator interface over modal message boxes.
class MessageBoxOperator : public OperatorInterface {
public:
    explicit MessageBoxOperator(QWidget* parent = nullptr) : parent(parent) {}
    void SetParent(QWidget* widget) { parent = widget; }
    void ShowMessage(const QString& text, const QString& caption, MessageIcon icon) override;
    bool AskYesNo(const QString& text, const QString& caption) override;
    Answer AskYesNoCancel(const QString& text, const QString& caption) override;

private:
    QWidget* parent;
};

}  // namespace vestra
