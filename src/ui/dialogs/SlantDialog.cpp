/*
 * A small tool window for editing the slant factor, which stays above the main window. The
 * factor's line edit is paired with an UpDown, and there are Reset and Close buttons. Every change
 * to the text is parsed and sent on through FactorChanged. Closing the window in any way emits
 * Closed.
 */
#include "ui/dialogs/SlantDialog.h"

#include "core/text/TextReading.h"

#include "ui/controls/UpDown.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vestra {

SlantDialog::SlantDialog(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Slant correction"));
    editSlantFactor = new QLineEdit(this);
    editSlantFactor->setObjectName(QStringLiteral("EditSlantFactor"));
    upDown = new UpDown(editSlantFactor, -5000, 5000, 25, this);
    auto* reset = new QPushButton(QStringLiteral("Reset"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Buttons in a QDialog are auto-default. Without these calls, Enter in the factor box would
    // press Reset or Close.
    reset->setAutoDefault(false);
    close->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Slant Factor"), this), 0, 0);
    layout->addWidget(editSlantFactor, 0, 1);
    layout->addWidget(upDown, 0, 2);
    layout->addWidget(reset, 1, 0);
    layout->addWidget(close, 1, 1, 1, 2);

    // textChanged also fires for programmatic setText. Because of that, Reset and SetFactor report
    // the new factor too, not only typing.
    connect(editSlantFactor, &QLineEdit::textChanged, this, [this] { emit FactorChanged(Factor()); });
    connect(reset, &QPushButton::clicked, this, [this] { editSlantFactor->setText(QStringLiteral("0")); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Closed by "Close", the title bar or Escape alike.
    connect(this, &QDialog::finished, this, &SlantDialog::Closed);
}

void SlantDialog::SetFactor(int factor)
{
    const QString text = QString::number(factor);
    // Setting the same text again is skipped. This avoids a redundant FactorChanged; for example,
    // SetFactor(0) while "0" is shown emits nothing.
    if (editSlantFactor->text() != text) editSlantFactor->setText(text);
}

int SlantDialog::Factor() const
{
    return LeadingInteger(editSlantFactor->text());
}

}  // namespace vestra
