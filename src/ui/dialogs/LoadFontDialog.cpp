#include "ui/dialogs/LoadFontDialog.h"

#include "core/tx/BitmapFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace vestra {

LoadFontDialog::LoadFontDialog(const FontChoice& current, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Font"));
    face = new QComboBox(this);
    face->addItems({FeldNarrFaceName, Feld7x7FaceName});
    face->insertSeparator(2);
    face->addItems(QFontDatabase::families(QFontDatabase::Latin));
    const int index = face->findText(current.name, Qt::MatchFixedString);
    if (index >= 0)
        face->setCurrentIndex(index);
    else {
        face->addItem(current.name);
        face->setCurrentIndex(face->count() - 1);
    }
    size = new QSpinBox(this);
    size->setRange(1, 32);
    size->setValue(std::clamp(current.size, 1, 32));
    bold = new QCheckBox(QStringLiteral("Bold"), this);
    bold->setChecked(current.bold);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Font:"), face);
    layout->addRow(QStringLiteral("Size:"), size);
    layout->addRow(QString(), bold);
    layout->addRow(buttons);
}

FontChoice LoadFontDialog::Choice() const
{
    return {face->currentText(), size->value(), bold->isChecked()};
}

}  // namespace vestra
