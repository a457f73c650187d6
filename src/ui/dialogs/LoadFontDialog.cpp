/*
 * Lets the operator pick the face, size, bold setting and ink colour of the transmit font, and
 * shows the result as the choice changes. The three controls, plus the colour kept in a member,
 * feed Choice(). Every change, including a new colour, rebuilds the preview from that same
 * Choice(), so the sample shows exactly what the caller reads after OK.
 */
#include "ui/dialogs/LoadFontDialog.h"

#include "core/tx/BitmapFont.h"
#include "ui/controls/SentTextImage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace vestra {

// Kept as raw bytes rather than text, and handed to the renderer unchanged.
const QByteArray LoadFontDialog::SampleText = QByteArrayLiteral("CQ DE VESTRA 73 \xC4\xD6\xDC \x80 12.5\xB0");

LoadFontDialog::LoadFontDialog(const FontChoice& current, QWidget* parent) : QDialog(parent), colour(current.colour)
{
    setWindowTitle(QStringLiteral("Font"));
    face = new QComboBox(this);
    face->addItems({FeldNarrFaceName, Feld7x7FaceName});
    // The separator sits at index 2, right after the two built-in faces.
    face->insertSeparator(2);
    face->addItems(QFontDatabase::families(QFontDatabase::Latin));
    // MatchFixedString compares whole names and ignores case.
    const int index = face->findText(current.name, Qt::MatchFixedString);
    if (index >= 0)
        face->setCurrentIndex(index);
    else {
        // A name that is not in the list is added and selected, so Choice() returns that name
        // rather than the first item.
        face->addItem(current.name);
        face->setCurrentIndex(face->count() - 1);
    }
    size = new QSpinBox(this);
    size->setRange(0, 32);
    size->setSpecialValueText(QStringLiteral("0 (own size)"));
    // Out-of-range sizes are pulled into range: 40 shows as 32, and -3 shows as 0.
    size->setValue(std::clamp(current.size, 0, 32));
    bold = new QCheckBox(QStringLiteral("Bold"), this);
    bold->setChecked(current.bold);

    // Effects: the ink colour, which lasts for this session only.
    auto* effects = new QGroupBox(QStringLiteral("Effects"), this);
    auto* effectsRow = new QHBoxLayout(effects);
    colourButton = new QPushButton(QStringLiteral("Colour..."), effects);
    effectsRow->addWidget(new QLabel(QStringLiteral("Colour:"), effects));
    effectsRow->addWidget(colourButton);
    effectsRow->addStretch(1);
    connect(colourButton, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(colour, this, QStringLiteral("Colour"));
        // A cancelled colour dialog returns an invalid colour, and the old colour stays.
        if (!chosen.isValid()) return;
        colour = chosen;
        ShowColour();
        UpdatePreview();
    });

    auto* sample = new QGroupBox(QStringLiteral("Sample (as sent)"), this);
    auto* sampleRow = new QVBoxLayout(sample);
    preview = new QLabel(sample);
    preview->setObjectName(QStringLiteral("FontPreview"));
    preview->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    preview->setMinimumHeight(SentTextRows * 3 + 8);
    preview->setStyleSheet(QStringLiteral("background: white"));
    sampleRow->addWidget(preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("Font:"), face);
    layout->addRow(QStringLiteral("Size:"), size);
    layout->addRow(QString(), bold);
    layout->addRow(effects);
    layout->addRow(sample);
    layout->addRow(buttons);

    // These signals are connected only after the controls are filled, so the setup above triggers
    // no redraws; the explicit calls below draw the first state.
    connect(face, &QComboBox::currentTextChanged, this, &LoadFontDialog::UpdatePreview);
    connect(size, &QSpinBox::valueChanged, this, &LoadFontDialog::UpdatePreview);
    connect(bold, &QCheckBox::toggled, this, &LoadFontDialog::UpdatePreview);
    ShowColour();
    UpdatePreview();
}

void LoadFontDialog::ShowColour()
{
    QPixmap swatch(16, 16);
    swatch.fill(colour);
    colourButton->setIcon(QIcon(swatch));
}

void LoadFontDialog::UpdatePreview()
{
    const FontChoice choice = Choice();
    preview->setPixmap(
        QPixmap::fromImage(SentTextImage(SampleText, {choice.name, choice.size, choice.bold, choice.colour}, 2)));
}

FontChoice LoadFontDialog::Choice() const
{
    return {face->currentText(), size->value(), bold->isChecked(), colour};
}

}  // namespace vestra
