/*
 * Builds the two-row log form. The call sign, name, QTH and report fields are copied into
 * terminal.qso as they change, and the status is refreshed each time. A first call typed into an
 * empty call field pulls the rig's frequency in. Writing an entry sends the record to the log file
 * and the network loggers. The Log button's enabled state marks the entry as unlogged: a
 * successful write disables it and New entry enables it again. Escape in any field passes through
 * LetEscapeClose, which can offer to log first.
 */
#include "ui/window/LogWindow.h"

#include "core/aids/LogBook.h"
#include "core/aids/RigFrequency.h"
#include "core/terminal/Terminal.h"
#include "ui/controls/CampoMemo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vestra {

namespace {

constexpr int DesignedWidth = 473;
constexpr int DesignedHeight = 56;

}  // namespace

TFormLog::TFormLog(Terminal& terminal, QWidget* parent) : QWidget(parent), terminal(terminal)
{
    setWindowTitle(QStringLiteral("Log"));
    // This is only the starting size; the layouts may make the window larger.
    resize(DesignedWidth, DesignedHeight);
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(2);
    auto* first = new QHBoxLayout;
    auto* second = new QHBoxLayout;
    rows->addLayout(first);
    rows->addLayout(second);

    // Created in tab order: QRZ, Name, QTH, MHz, Sent, Rcvd, Notes, the buttons.
    editQRZ = AddField(QStringLiteral("QRZ"), first, 0);
    editName = AddField(QStringLiteral("Name"), first, 0);
    // QTH and Notes get stretch 1, so they take each row's spare width while the other fields keep
    // their natural width.
    editQTH = AddField(QStringLiteral("QTH"), first, 1);
    editFrequency = AddField(QStringLiteral("MHz"), second, 0);
    editRSTSent = AddField(QStringLiteral("Sent"), second, 0);
    editRSTReceived = AddField(QStringLiteral("Rcvd"), second, 0);
    editComments = AddField(QStringLiteral("Notes"), second, 1);
    buttonLog = new QPushButton(QStringLiteral("Log to file"), this);
    button2 = new QPushButton(QStringLiteral("New entry"), this);
    first->addWidget(buttonLog);
    second->addWidget(button2);
    // Both buttons get the width of "New entry", so they line up one above the other across the
    // two rows.
    buttonLog->setFixedWidth(button2->sizeHint().width());
    button2->setFixedWidth(button2->sizeHint().width());

    // Frequency and Notes are not mirrored; they reach the log only through Entry.
    ConnectCurrentQso(editQRZ, &CurrentQso::OtherCall);
    ConnectCurrentQso(editName, &CurrentQso::OtherName);
    ConnectCurrentQso(editQTH, &CurrentQso::OtherQth);
    ConnectCurrentQso(editRSTSent, &CurrentQso::RstSent);
    ConnectCurrentQso(editRSTReceived, &CurrentQso::RstReceived);
    // The clipboard always holds the call sign being typed.
    connect(editQRZ, &QLineEdit::textChanged, this, [this] { SetClipboardText(editQRZ->text()); });
    connect(editQRZ, &QLineEdit::textChanged, this, &TFormLog::EditQRZChange);
    connect(buttonLog, &QPushButton::clicked, this, &TFormLog::ButtonLogClick);
    connect(button2, &QPushButton::clicked, this, &TFormLog::Button2Click);
}

TCampoMemo* TFormLog::AddField(const QString& label, QBoxLayout* row, int stretch)
{
    auto* field = new TCampoMemo(this);
    // Every field is filtered by this window, so Escape in any of them goes through
    // LetEscapeClose.
    field->installEventFilter(this);
    // The object name is "Edit" plus the caption, for example "EditQRZ" or "EditMHz".
    field->setObjectName(QStringLiteral("Edit") + label);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    row->addWidget(caption);
    row->addWidget(field, stretch);
    return field;
}

void TFormLog::ConnectCurrentQso(TCampoMemo* field, QString CurrentQso::*text)
{
    // The field's own text, not the signal's: the field turns a typed small
    // letter into a capital from inside the same signal.
    connect(field, &QLineEdit::textChanged, this, [this, field, text] {
        // text is a pointer to member. For the call field it writes terminal.qso.OtherCall.
        terminal.qso.*text = field->text();
        terminal.RefreshStatus();
    });
}

void TFormLog::EditQRZChange(const QString& text)
{
    // A QSO starts only when the call field goes from empty to non-empty. Typing "D" and then "DL"
    // fills the frequency once. Clearing the field resets inQso, so the next call starts a QSO
    // again.
    const bool starting = !inQso && !text.isEmpty();
    inQso = !text.isEmpty();
    if (!starting || !terminal.rig.Active()) return;
    const QString frequency = LogFrequencyText(terminal.rig.Reading(), terminal.settings.Frequency);
    // An empty frequency text leaves whatever the operator has in the field.
    if (!frequency.isEmpty()) editFrequency->setText(frequency);
}

LogEntry TFormLog::Entry() const
{
    return {editQRZ->text(),     editName->text(),        editQTH->text(),     editFrequency->text(),
            editRSTSent->text(), editRSTReceived->text(), editComments->text()};
}

void TFormLog::ButtonLogClick()
{
    const QByteArray record = WriteLogEntry(terminal, Entry());
    // An empty record leaves the button enabled, so the entry still counts as unlogged.
    if (record.isEmpty()) return;
    terminal.networkLoggers.Send(record);
    HandRecordToLoggers(record);
    // Disabling the button is the "logged" mark that Button2Click, HasUnloggedQso and
    // LetEscapeClose read.
    buttonLog->setEnabled(false);
}

void TFormLog::Button2Click()
{
    // The operator is asked only when a call is typed and not yet logged. A No answer keeps the
    // entry.
    if (!editQRZ->text().isEmpty() && buttonLog->isEnabled() &&
        !terminal.Operator().AskYesNo(QStringLiteral("Current QSO is not logged. Do you want to clear it?"),
                                      QStringLiteral("Log")))
        return;
    // Frequency and both reports are kept for the next QSO. Clearing the call field resets inQso
    // and empties the mirrored call.
    for (TCampoMemo* field : {editQRZ, editName, editQTH, editComments}) field->clear();
    editQRZ->setFocus();
    buttonLog->setEnabled(true);
}

// Typed particulars that "New entry" would clear and that are not yet in
// the log file.
bool TFormLog::HasUnloggedQso() const
{
    // An entry that has already been logged is never offered again, even if its fields are still
    // filled.
    if (!buttonLog->isEnabled()) return false;
    for (const TCampoMemo* field : {editQRZ, editName, editQTH, editComments})
        if (!field->text().isEmpty()) return true;
    return false;
}

// Escape in a field closes the main window; a typed QSO is offered to the
// log first, and Cancel keeps the window open.
bool TFormLog::LetEscapeClose()
{
    if (!HasUnloggedQso()) return true;
    switch (terminal.Operator().AskYesNoCancel(QStringLiteral("Log this QSO before closing?"), QStringLiteral("Log"))) {
        case Answer::Yes:
            ButtonLogClick();
            // After a Yes, the window may close only if the write went through and disabled the
            // button.
            return !buttonLog->isEnabled();  // a write that failed was reported; the window stays
        case Answer::No:
            return true;
        case Answer::Cancel:
            break;
    }
    return false;
}

bool TFormLog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true swallows this Escape, which keeps the window open. All other keys take their
    // normal path.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return !LetEscapeClose();
    return QWidget::eventFilter(watched, event);
}

void TFormLog::closeEvent(QCloseEvent* event)
{
    // The close is refused here. The window stays alive and the main window decides what to do
    // through CloseRequested.
    event->ignore();
    emit CloseRequested();
}

}  // namespace vestra
