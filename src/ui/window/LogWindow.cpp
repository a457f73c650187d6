#include "ui/window/LogWindow.h"

#include "core/aids/LogBook.h"
#include "core/aids/RigFrequency.h"
#include "core/terminal/Terminal.h"
#include "ui/controls/CampoMemo.h"

#include <QCloseEvent>
#include <QHBoxLayout>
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
    editQTH = AddField(QStringLiteral("QTH"), first, 1);
    editFrequency = AddField(QStringLiteral("MHz"), second, 0);
    editRSTSent = AddField(QStringLiteral("Sent"), second, 0);
    editRSTReceived = AddField(QStringLiteral("Rcvd"), second, 0);
    editComments = AddField(QStringLiteral("Notes"), second, 1);
    buttonLog = new QPushButton(QStringLiteral("Log to file"), this);
    button2 = new QPushButton(QStringLiteral("New entry"), this);
    first->addWidget(buttonLog);
    second->addWidget(button2);
    buttonLog->setFixedWidth(button2->sizeHint().width());
    button2->setFixedWidth(button2->sizeHint().width());

    ConnectCurrentQso(editQRZ, &Terminal::OtherCall);
    ConnectCurrentQso(editName, &Terminal::OtherName);
    ConnectCurrentQso(editQTH, &Terminal::OtherQth);
    ConnectCurrentQso(editRSTSent, &Terminal::RstSent);
    ConnectCurrentQso(editRSTReceived, &Terminal::RstReceived);
    // The clipboard always holds the call sign being typed.
    connect(editQRZ, &QLineEdit::textChanged, this, [this] { SetClipboardText(editQRZ->text()); });
    connect(editQRZ, &QLineEdit::textChanged, this, &TFormLog::EditQRZChange);
    connect(buttonLog, &QPushButton::clicked, this, &TFormLog::ButtonLogClick);
    connect(button2, &QPushButton::clicked, this, &TFormLog::Button2Click);
}

TCampoMemo* TFormLog::AddField(const QString& label, QBoxLayout* row, int stretch)
{
    auto* field = new TCampoMemo(this);
    field->setObjectName(QStringLiteral("Edit") + label);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(field);
    row->addWidget(caption);
    row->addWidget(field, stretch);
    return field;
}

void TFormLog::ConnectCurrentQso(TCampoMemo* field, QString Terminal::*text)
{
    // The field's own text, not the signal's: the field turns a typed small
    // letter into a capital from inside the same signal.
    connect(field, &QLineEdit::textChanged, this, [this, field, text] {
        terminal.*text = field->text();
        terminal.RefreshStatus();
    });
}

void TFormLog::EditQRZChange(const QString& text)
{
    const bool starting = !inQso && !text.isEmpty();
    inQso = !text.isEmpty();
    if (!starting || !terminal.rig.Active()) return;
    const QString frequency = LogFrequencyText(terminal.rig.Reading(), terminal.settings.Frequency);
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
    if (record.isEmpty()) return;
    terminal.networkLoggers.Send(record);
    HandRecordToLoggers(record);
    buttonLog->setEnabled(false);
}

void TFormLog::Button2Click()
{
    if (!editQRZ->text().isEmpty() && buttonLog->isEnabled() &&
        !terminal.Operator().AskYesNo(QStringLiteral("Current QSO is not logged. Do you want to clear it?"),
                                      QStringLiteral("Log")))
        return;
    for (TCampoMemo* field : {editQRZ, editName, editQTH, editComments}) field->clear();
    editQRZ->setFocus();
    buttonLog->setEnabled(true);
}

void TFormLog::closeEvent(QCloseEvent* event)
{
    event->ignore();
    emit CloseRequested();
}

}  // namespace vestra
