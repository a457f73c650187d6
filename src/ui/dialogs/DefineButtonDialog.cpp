/*
 * Shows the definition of one macro button in a modal dialog and, when it is accepted, hands the
 * edited text and label to ApplyButtonDefinition. The dialog filters key presses on both fields so
 * that Enter only moves the focus; the dialog ends through OK, Cancel or Clear. Clear empties both
 * fields and then accepts, so an empty definition gets applied.
 */
#include "ui/dialogs/DefineButtonDialog.h"

#include "core/terminal/Terminal.h"
#include "core/tx/ButtonDefinition.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestra {

TFormDefineButton::TFormDefineButton(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormDefineButton"));
    EditButtonText = new QLineEdit;
    EditButtonText->setObjectName(QStringLiteral("EditButtonText"));
    EditButtonLabel = new QLineEdit;
    EditButtonLabel->setObjectName(QStringLiteral("EditButtonLabel"));
    // The dialog sees the fields' key presses in eventFilter before the fields themselves do.
    EditButtonText->installEventFilter(this);
    EditButtonLabel->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    // With auto-default off, giving focus to Cancel or Clear does not make that button take the
    // Enter key over from OK.
    cancel->setAutoDefault(false);
    auto* clear = new QPushButton(QStringLiteral("Clear button"));
    clear->setAutoDefault(false);
    OkButton = ok;
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] {
        EditButtonText->clear();
        EditButtonLabel->clear();
        accept();
    });

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Text to send"), EditButtonText);
    fields->addRow(QStringLiteral("Button's label"), EditButtonLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(clear);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // The width is 420, and the height is what the layout asks for.
    resize(420, layout->sizeHint().height());
}

void TFormDefineButton::SetButton(int button, const QString& text, const QString& label)
{
    setWindowTitle(QStringLiteral("Define button n.") + QString::number(button));
    EditButtonText->setText(text);
    EditButtonLabel->setText(label);
    EditButtonText->setFocus();
}

QString TFormDefineButton::Text() const
{
    return EditButtonText->text();
}

QString TFormDefineButton::Label() const
{
    return EditButtonLabel->text();
}

bool TFormDefineButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main keyboard key and Enter the keypad key; both are handled the same way.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The Enter key only moves on; it never closes the dialog here.
            if (watched == EditButtonText)
                EditButtonLabel->setFocus();
            else if (watched == EditButtonLabel)
                OkButton->setFocus();
            // Returning true consumes the key, so neither the line edit nor the default OK button
            // acts on it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RunDefineButtonDialog(Terminal& terminal, int button, QWidget* parent)
{
    // Buttons are numbered 1 to 12 and stored at indices 0 to 11; any other number opens nothing.
    if (button < 1 || button > 12) return;
    TFormDefineButton dialog(parent);
    dialog.SetButton(button, terminal.settings.ButtonText[button - 1], terminal.settings.ButtonLabel[button - 1]);
    // If the dialog is cancelled or closed, nothing is stored.
    if (dialog.exec() == QDialog::Accepted) ApplyButtonDefinition(terminal, button, dialog.Text(), dialog.Label());
}

}  // namespace vestra
