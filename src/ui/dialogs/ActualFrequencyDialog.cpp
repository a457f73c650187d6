/*
 * Keeps four linked entry fields in a grid. A change to LSB, USB or Actual reads the sidetone into
 * the shared converter, converts from the edited field, and writes the other two results. A change
 * of sidetone recomputes from the Actual field. All calculations go through the one converter
 * member, so Values() holds the results of the last calculation.
 */
#include "ui/dialogs/ActualFrequencyDialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace vestra {

ActualFrequencyDialog::ActualFrequencyDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Actual frequency calculator"));
    setFixedSize(320, 216);
    auto* layout = new QGridLayout(this);
    editLsb = AddField("EditLSB", "LSB", 0);
    editUsb = AddField("EditUSB", "USB", 1);
    editActual = AddField("EditActual", "Actual Freq.", 2);
    editSideTone = AddField("EditSideTone", "Sidetone", 3);
    // The default is set before the handlers are connected below, so it starts no calculation.
    editSideTone->setText(QStringLiteral("980"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    layout->addWidget(close, 4, 1);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    connect(editLsb, &QLineEdit::textChanged, this, &ActualFrequencyDialog::EditLsbChange);
    connect(editUsb, &QLineEdit::textChanged, this, &ActualFrequencyDialog::EditUsbChange);
    connect(editActual, &QLineEdit::textChanged, this, &ActualFrequencyDialog::EditActualChange);
    connect(editSideTone, &QLineEdit::textChanged, this, &ActualFrequencyDialog::EditSideToneChange);
}

QLineEdit* ActualFrequencyDialog::AddField(const char* objectName, const char* label, int row)
{
    // Relies on the grid layout that the constructor installs on the dialog, so it must only be
    // called after that layout exists.
    auto* layout = static_cast<QGridLayout*>(this->layout());
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    auto* caption = new QLabel(QString::fromLatin1(label), this);
    caption->setBuddy(edit);
    layout->addWidget(caption, row, 0);
    layout->addWidget(edit, row, 1);
    return edit;
}

// Unlike the writes in Write, this setText goes through the textChanged connection and so runs
// EditSideToneChange.
void ActualFrequencyDialog::SetSideToneText(float hertz)
{
    editSideTone->setText(FormatGeneral(hertz));
}

void ActualFrequencyDialog::SetDialKilohertz(double kilohertz, bool lowerSideband)
{
    (lowerSideband ? editLsb : editUsb)->setText(FormatGeneral(kilohertz));
}

void ActualFrequencyDialog::ReadSideTone()
{
    converter.SetSideToneHz(ReadAtof(editSideTone->text()));
}

// Results are written with the receiving fields' handlers detached, so that
// a result never starts another calculation.
void ActualFrequencyDialog::Write(QLineEdit* first, double firstValue, QLineEdit* second, double secondValue)
{
    // Blocking both receiving fields stops, for example, an LSB edit from writing USB, which would
    // then recompute LSB in turn. The blockers lift when the method returns.
    const QSignalBlocker blockFirst(first);
    const QSignalBlocker blockSecond(second);
    first->setText(FormatGeneral(firstValue));
    second->setText(FormatGeneral(secondValue));
}

void ActualFrequencyDialog::EditLsbChange()
{
    // An emptied field computes nothing and leaves the other fields as they were.
    if (editLsb->text().isEmpty()) return;
    ReadSideTone();
    converter.FromLsb(ReadAtof(editLsb->text()));
    Write(editUsb, converter.Usb, editActual, converter.Actual);
}

void ActualFrequencyDialog::EditUsbChange()
{
    if (editUsb->text().isEmpty()) return;
    ReadSideTone();
    converter.FromUsb(ReadAtof(editUsb->text()));
    Write(editLsb, converter.Lsb, editActual, converter.Actual);
}

void ActualFrequencyDialog::EditActualChange()
{
    if (editActual->text().isEmpty()) return;
    ReadSideTone();
    converter.FromActual(ReadAtof(editActual->text()));
    Write(editLsb, converter.Lsb, editUsb, converter.Usb);
}

void ActualFrequencyDialog::EditSideToneChange()
{
    if (editSideTone->text().isEmpty()) return;
    ReadSideTone();
    // Recomputes LSB and USB from the Actual field using the new sidetone. If Actual is empty,
    // nothing changes.
    EditActualChange();
}

}  // namespace vestra
