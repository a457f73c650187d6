/*
 * Shows the operator's messages and questions as modal Qt message boxes over the stored parent
 * widget. It maps the program's MessageIcon values onto Qt's icons, and maps Qt's button replies
 * back onto a bool or an Answer.
 */
#include "ui/window/MessageBoxOperator.h"

#include <QMessageBox>

namespace vestra {

namespace {

// MessageIcon::None and any value not listed in the switch skip every case and reach the final
// return, so the box shows no picture.
QMessageBox::Icon ToBoxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageBoxOperator::ShowMessage(const QString& text, const QString& caption, MessageIcon icon)
{
    // exec() runs a nested event loop and returns only once the box closes, so the caller waits
    // for the operator.
    QMessageBox box(ToBoxIcon(icon), caption, text, QMessageBox::Ok, parent);
    box.exec();
}

bool MessageBoxOperator::AskYesNo(const QString& text, const QString& caption)
{
    // Any reply other than Yes, including closing the box, counts as no.
    return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

Answer MessageBoxOperator::AskYesNoCancel(const QString& text, const QString& caption)
{
    // Cancel is the default button, so pressing Enter cancels, and any reply not listed also falls
    // to Answer::Cancel.
    switch (QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

}  // namespace vestra
