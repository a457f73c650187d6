#pragma once

#include "core/settings/PreferencesValues.h"

#include <QDialog>

#include <functional>
#include <span>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QSlider;
class QCheckBox;
class QPushButton;

namespace vestra {

class Terminal;

// Fills the preferences from the settings, runs them modally and applies
// them on "OK"; true when they were applied.
bool RunPreferencesDialog(Terminal& terminal, QWidget* parent);

// The preferences window: five pages of controls and the shared "Browse"
// handler. It knows values, not the terminal.
class TFormSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFormSetup(QWidget* parent = nullptr);

    void SetChoices(const PreferencesChoices& choices);
    void SetValues(const PreferencesValues& values);
    PreferencesValues Values() const;
    void FocusIntegerBox(IntegerBox box);

    // The open-file dialog, given the folder and file name to start from;
    // returns the chosen path or an empty text. Replaceable for tests.
    std::function<QString(const QString& folder, const QString& name)> PickFile;

    void ButtonBrowseLogClick(QPushButton* sender);

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildPttPage();
    QWidget* BuildModesPage();
    QWidget* BuildToolsPage();
    QWidget* BuildLoggingPage();
    QWidget* BuildHamlibGroup();
    QLineEdit* AddIntegerBox(QLineEdit*& box, const char* name);
    QPushButton* BrowseButton(const char* name, QLineEdit* box);
    QLineEdit* IntegerBoxEdit(IntegerBox box) const;

    // The line edits and check boxes that each show one value as it is.
    struct TextBinding {
        QLineEdit* TFormSetup::*edit;
        QString PreferencesValues::*value;
    };
    struct CheckBinding {
        QCheckBox* TFormSetup::*box;
        bool PreferencesValues::*value;
    };
    static std::span<const TextBinding> TextBindings();
    static std::span<const CheckBinding> CheckBindings();

    QLineEdit* EditCallSign = nullptr;
    QButtonGroup* RadioWaterfall = nullptr;
    QButtonGroup* RadioGroupComputerSpeed = nullptr;
    QLineEdit* EditIdleCharacter = nullptr;
    QLineEdit* EditMinBuffer = nullptr;
    QLineEdit* EditLineWrapping = nullptr;
    QLineEdit* EditCenterFreq = nullptr;
    QLineEdit* EditSlantCorrection = nullptr;
    QCheckBox* CheckBoxSlowType = nullptr;
    QCheckBox* CheckBoxForceUppercase = nullptr;
    QCheckBox* CheckBoxUTCTimeLog = nullptr;
    QButtonGroup* RadioGroupPTT = nullptr;
    QCheckBox* CheckBoxBeepPTT = nullptr;
    QLineEdit* EditBRANOK = nullptr;
    QCheckBox* CheckBoxLoadBRANOK = nullptr;
    QCheckBox* CheckBoxCloseBRANOK = nullptr;
    QLineEdit* EditHamlibModel = nullptr;
    QLineEdit* EditHamlibPort = nullptr;
    QLineEdit* EditHamlibSpeed = nullptr;
    QComboBox* ComboBoxInSoundCard = nullptr;
    QComboBox* ComboBoxOutSoundCard = nullptr;
    QSlider* SliderPSKSmooth = nullptr;
    QLineEdit* EditCWSpeedWPM = nullptr;
    QLineEdit* EditLogProgram = nullptr;
    QLineEdit* EditMixerProgram = nullptr;
    QLineEdit* EditPSK31 = nullptr;
    QLineEdit* EditMT63 = nullptr;
    QLineEdit* EditStream = nullptr;
    QLineEdit* EditCQString = nullptr;
    QLineEdit* EditPreambleString = nullptr;
    QLineEdit* EditPostambleString = nullptr;
    QCheckBox* CheckBoxUdpAdif = nullptr;
    QLineEdit* EditUdpAdifHost = nullptr;
    QLineEdit* EditUdpAdifPort = nullptr;
    QCheckBox* CheckBoxWsjtxLog = nullptr;
    QLineEdit* EditWsjtxLogHost = nullptr;
    QLineEdit* EditWsjtxLogPort = nullptr;
    QList<QPair<QPushButton*, QLineEdit*>> browseBoxes;
    PreferencesValues shown;  // as last set, for radio groups left without a choice
};

// Where the file picker starts for a box's text: its folder part and its
// file name part (both empty for an empty box).
QPair<QString, QString> BrowseStart(const QString& text);

}  // namespace vestra
