/*
 * Builds the five-page preferences dialog and moves settings between its widgets and a
 * PreferencesValues record. SetChoices fills the device lists, SetValues then copies a record into
 * the widgets, and Values reads a new record back. Text boxes and check boxes are moved through
 * two static tables of member pointers, while radio groups, combo boxes and the slider are handled
 * one by one. RunPreferencesDialog drives this sequence and reopens the dialog until the values
 * apply or the operator cancels. Each Browse button finds its text box through a list of button
 * and box pairs and asks PickFile for a file.
 */
#include "ui/dialogs/PreferencesDialog.h"
#include "core/audio/SoundDeviceHint.h"

#include "core/terminal/Terminal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QValidator>

namespace vestra {

namespace {

// Turns whatever is typed into capitals, as the call sign box does.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Runs on each edit. The text is rewritten in capitals and always accepted, so typing abc
    // leaves ABC in the box.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Created without a parent; the layout it is added to gives it one when the page is built.
QLineEdit* NamedEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

QCheckBox* NamedCheckBox(const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromLatin1(caption));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// A titled group of radio buttons; the button ids are the item indices.
QButtonGroup* RadioGroup(QWidget* owner, QVBoxLayout* page, const char* name, const char* title,
                         const QStringList& items)
{
    // The group box and the button group share the same name. The button group is owned by owner,
    // because a QButtonGroup is not a widget and no layout takes it.
    auto* box = new QGroupBox(QString::fromLatin1(title));
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(owner);
    group->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i]);
        // Ids follow item order, so for the waterfall group Logarithmic is 0, Linear 1 and
        // Disabled 2. These indices are what PreferencesValues stores.
        group->addButton(radio, i);
        layout->addWidget(radio);
    }
    page->addWidget(box);
    return group;
}

void Check(QButtonGroup* group, int item)
{
    // button() returns null for an id the group lacks, for example 5 in a group of three.
    if (QAbstractButton* button = group->button(item)) {
        button->setChecked(true);
        return;
    }
    // No item for the index: none checked.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// A setting outside the group's items checks none and comes back unchanged.
int CheckedItem(const QButtonGroup* group, int shown)
{
    // checkedId() is -1 when nothing is checked. With a stored pttPort of 9, no radio is checked
    // and 9 comes back, so pressing OK keeps the setting.
    const int id = group->checkedId();
    return id < 0 ? shown : id;
}

// Returns the path of the chosen existing file, or an empty string if the dialog is cancelled.
QString OpenFileDialog(QWidget* parent, const QString& folder, const QString& name)
{
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    if (!name.isEmpty()) dialog.selectFile(name);
    // selectedFiles() is checked as well, so an accepted dialog with nothing selected also gives
    // an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// A page of two columns side by side.
template <typename RightLayout>
QWidget* TwoColumnPage(QVBoxLayout*& left, RightLayout*& right)
{
    // The caller receives both columns through its reference arguments. The layout type of the
    // right column is set by the template argument.
    auto* page = new QWidget;
    auto* columns = new QHBoxLayout(page);
    left = new QVBoxLayout;
    right = new RightLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    return page;
}

}  // namespace

// Splits a path at its last '/' into a starting folder, slash included, and a file name. For
// example, /opt/log/run.sh gives /opt/log/ and run.sh. Text with no slash is a name only, and
// empty text gives two empty strings.
QPair<QString, QString> BrowseStart(const QString& text)
{
    if (text.isEmpty()) return {};
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {QString(), text};
    return {text.left(slash + 1), text.mid(slash + 1)};
}

TFormSetup::TFormSetup(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormSetup"));
    setWindowTitle(QStringLiteral("Preferences"));
    resize(468, 346);
    // ButtonBrowseLogClick picks files only through PickFile, so replacing this function changes
    // how every Browse button picks.
    PickFile = [this](const QString& folder, const QString& name) { return OpenFileDialog(this, folder, name); };

    auto* pages = new QTabWidget;
    pages->setObjectName(QStringLiteral("PageControlSetup"));
    pages->addTab(BuildGeneralPage(), QStringLiteral("General"));
    pages->addTab(BuildPttPage(), QStringLiteral("PTT"));
    pages->addTab(BuildModesPage(), QStringLiteral("Modes"));
    pages->addTab(BuildToolsPage(), QStringLiteral("Tools"));
    pages->addTab(BuildLoggingPage(), QStringLiteral("Logging"));

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("Button1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
}

// Stores the new box in the member through the reference before returning it, so the member is set
// by the time the binding tables are used. The box has no validator; its number is checked when
// the values are applied.
QLineEdit* TFormSetup::AddIntegerBox(QLineEdit*& box, const char* name)
{
    box = NamedEdit(name);
    return box;
}

QWidget* TFormSetup::BuildGeneralPage()
{
    QVBoxLayout* left = nullptr;
    QFormLayout* right = nullptr;
    QWidget* page = TwoColumnPage(left, right);

    EditCallSign = NamedEdit("EditCallSign");
    // The validator is parented to the box and is deleted with it.
    EditCallSign->setValidator(new UpperCaseValidator(EditCallSign));
    auto* call = new QFormLayout;
    call->addRow(QStringLiteral("Callsign"), EditCallSign);
    left->addLayout(call);
    RadioWaterfall = RadioGroup(this, left, "RadioWaterfall", "Waterfall display",
                                {QStringLiteral("Logarithmic"), QStringLiteral("Linear"), QStringLiteral("Disabled")});
    RadioGroupComputerSpeed = RadioGroup(
        this, left, "RadioGroupComputerSpeed", "Computer Speed",
        {QStringLiteral("486 or slow Pentium "), QStringLiteral("Pentium 100"), QStringLiteral("Pentium 200 or more")});
    left->addStretch();

    right->addRow(QStringLiteral("Idle character (ascii)"), AddIntegerBox(EditIdleCharacter, "EditIdleCharacter"));
    right->addRow(QStringLiteral("Min n. of char in buffer"), AddIntegerBox(EditMinBuffer, "EditMinBuffer"));
    right->addRow(QStringLiteral("Line wrapping (in pixels)"), AddIntegerBox(EditLineWrapping, "EditLineWrapping"));
    right->addRow(QStringLiteral("Center freq. (right click)"), AddIntegerBox(EditCenterFreq, "EditCenterFreq"));
    right->addRow(QStringLiteral("Slant correction factor"), AddIntegerBox(EditSlantCorrection, "EditSlantCorrection"));
    CheckBoxSlowType = NamedCheckBox("CheckBoxSlowType", "Detect slow typing");
    CheckBoxForceUppercase = NamedCheckBox("CheckBoxForceUppercase", "Force uppercase letters");
    CheckBoxUTCTimeLog = NamedCheckBox("CheckBoxUTCTimeLog", "UTC time in log ADIF file");
    CheckBoxUTCTimeLog->setToolTip(
        QStringLiteral("The log file's dates and times are UTC either way, as ADIF requires"));
    right->addRow(CheckBoxSlowType);
    right->addRow(CheckBoxForceUppercase);
    right->addRow(CheckBoxUTCTimeLog);
    return page;
}

// Registers the button with its box in browseBoxes. The lambda passes the button along so the
// shared click handler can find that box. Auto-default is off, so pressing Enter in the dialog
// does not start a browse.
QPushButton* TFormSetup::BrowseButton(const char* name, QLineEdit* box)
{
    auto* button = new QPushButton(QStringLiteral("Browse"));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    browseBoxes.append({button, box});
    connect(button, &QPushButton::clicked, this, [this, button] { ButtonBrowseLogClick(button); });
    return button;
}

QWidget* TFormSetup::BuildPttPage()
{
    QVBoxLayout* left = nullptr;
    QVBoxLayout* right = nullptr;
    QWidget* page = TwoColumnPage(left, right);

    // Ids are None 0, COM1 to COM4 1 to 4, RIDEVE / LOGGER 5 and Hamlib 6. SetChoices puts device
    // tooltips on ids 1 to 4.
    RadioGroupPTT =
        RadioGroup(this, left, "RadioGroupPTT", "PTT control",
                   {QStringLiteral("None"), QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                    QStringLiteral("COM4"), QStringLiteral("RIDEVE / LOGGER"), QStringLiteral("Hamlib")});
    CheckBoxBeepPTT = NamedCheckBox("CheckBoxBeepPTT", "Beep on PTT off");
    left->addWidget(CheckBoxBeepPTT);
    left->addStretch();

    auto* program = new QGroupBox(QStringLiteral("RIDEVE / LOGGER options"));
    auto* programLayout = new QVBoxLayout(program);
    EditBRANOK = NamedEdit("EditBRANOK");
    EditBRANOK->setMinimumWidth(220);  // wide enough to read a path
    programLayout->addWidget(new QLabel(QStringLiteral("Program location")));
    auto* location = new QHBoxLayout;
    location->addWidget(EditBRANOK, 1);
    location->addWidget(BrowseButton("ButtonBrowseBRANOK", EditBRANOK));
    programLayout->addLayout(location);
    CheckBoxLoadBRANOK = NamedCheckBox("CheckBoxLoadBRANOK", "Load at startup");
    CheckBoxCloseBRANOK = NamedCheckBox("CheckBoxCloseBRANOK", "Close on exit");
    programLayout->addWidget(CheckBoxLoadBRANOK);
    programLayout->addWidget(CheckBoxCloseBRANOK);
    right->addWidget(program);
    // The Hamlib group creates and stores its three boxes here, between the program group and the
    // sound cards.
    right->addWidget(BuildHamlibGroup());

    auto* soundcard = new QGroupBox(QStringLiteral("Soundcard"));
    auto* cards = new QFormLayout(soundcard);
    ComboBoxInSoundCard = new QComboBox;
    ComboBoxInSoundCard->setObjectName(QStringLiteral("ComboBoxInSoundCard"));
    ComboBoxOutSoundCard = new QComboBox;
    ComboBoxOutSoundCard->setObjectName(QStringLiteral("ComboBoxOutSoundCard"));
    cards->addRow(QStringLiteral("Receive"), ComboBoxInSoundCard);
    cards->addRow(QStringLiteral("Transmit"), ComboBoxOutSoundCard);
    right->addWidget(soundcard);
    right->addStretch();
    return page;
}

QWidget* TFormSetup::BuildModesPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* psk = new QGroupBox(QStringLiteral("PSK Hell"));
    auto* pskLayout = new QVBoxLayout(psk);
    pskLayout->addWidget(new QLabel(QStringLiteral("Display")));
    SliderPSKSmooth = new QSlider(Qt::Horizontal);
    SliderPSKSmooth->setObjectName(QStringLiteral("SliderPSKSmooth"));
    // The slider runs from 10 to 40, and SetValues gets any value outside that range clamped by
    // the slider itself.
    SliderPSKSmooth->setRange(10, 40);
    SliderPSKSmooth->setTickInterval(2);
    SliderPSKSmooth->setTickPosition(QSlider::TicksBelow);
    auto* ends = new QHBoxLayout;
    ends->addWidget(new QLabel(QStringLiteral("Smooth")));
    ends->addWidget(SliderPSKSmooth);
    ends->addWidget(new QLabel(QStringLiteral("Sharp")));
    pskLayout->addLayout(ends);
    layout->addWidget(psk);

    auto* cw = new QGroupBox(QStringLiteral("CW"));
    auto* cwLayout = new QFormLayout(cw);
    cwLayout->addRow(QStringLiteral("Speed (WPM)"), AddIntegerBox(EditCWSpeedWPM, "EditCWSpeedWPM"));
    layout->addWidget(cw);
    layout->addStretch();
    return page;
}

QWidget* TFormSetup::BuildToolsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* programs = new QGridLayout;
    // Each row holds a reference to the member it fills, so the loop assigns EditLogProgram and
    // the others. Each row gets a caption, its box and a Browse button in one grid row.
    const struct {
        QLineEdit*& edit;
        const char* editName;
        const char* buttonName;
        const char* caption;
    } rows[] = {
        {EditLogProgram, "EditLogProgram", "ButtonBrowseLog", "Log program"},
        {EditMixerProgram, "EditMixerProgram", "ButtonBrowseMixer", "Mixer program"},
        {EditPSK31, "EditPSK31", "ButtonBrowsePSK31", "PSK31 program"},
        {EditMT63, "EditMT63", "ButtonBrowseMT63", "MT63 program"},
        {EditStream, "EditStream", "ButtonBrowseStream", "Stream program"},
    };
    int row = 0;
    for (const auto& r : rows) {
        r.edit = NamedEdit(r.editName);
        programs->addWidget(new QLabel(QString::fromLatin1(r.caption)), row, 0);
        programs->addWidget(r.edit, row, 1);
        programs->addWidget(BrowseButton(r.buttonName, r.edit), row, 2);
        ++row;
    }
    layout->addLayout(programs);

    auto* macros = new QGroupBox(QStringLiteral("Special macros"));
    auto* macroLayout = new QFormLayout(macros);
    EditCQString = NamedEdit("EditCQString");
    EditPreambleString = NamedEdit("EditPreambleString");
    EditPostambleString = NamedEdit("EditPostambleString");
    macroLayout->addRow(QStringLiteral("CQ button"), EditCQString);
    macroLayout->addRow(QStringLiteral("Preamble"), EditPreambleString);
    macroLayout->addRow(QStringLiteral("Postamble"), EditPostambleString);
    layout->addWidget(macros);
    layout->addStretch();
    return page;
}

QWidget* TFormSetup::BuildHamlibGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Hamlib options"));
    auto* form = new QFormLayout(group);
    EditHamlibModel = NamedEdit("EditHamlibModel");
    EditHamlibModel->setToolTip(
        QStringLiteral("Hamlib rig model number (rigctl -l lists them); 2 is a running rigctld"));
    EditHamlibPort = NamedEdit("EditHamlibPort");
    EditHamlibPort->setToolTip(QStringLiteral("host:port of rigctld, or the rig's serial device"));
    EditHamlibSpeed = NamedEdit("EditHamlibSpeed");
    EditHamlibSpeed->setToolTip(QStringLiteral("Baud rate of the rig's serial port; 0 keeps the model's default"));
    form->addRow(QStringLiteral("Rig model"), EditHamlibModel);
    form->addRow(QStringLiteral("Port"), EditHamlibPort);
    form->addRow(QStringLiteral("Serial speed"), EditHamlibSpeed);
    return group;
}

QWidget* TFormSetup::BuildLoggingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const struct {
        QCheckBox*& check;
        QLineEdit*& host;
        QLineEdit*& port;
        const char* title;
        const char* checkName;
        const char* hostName;
        const char* portName;
        const char* caption;
    } targets[] = {
        {CheckBoxUdpAdif, EditUdpAdifHost, EditUdpAdifPort, "ADIF record over UDP", "CheckBoxUdpAdif",
         "EditUdpAdifHost", "EditUdpAdifPort", "Send each logged QSO as an ADIF record"},
        {CheckBoxWsjtxLog, EditWsjtxLogHost, EditWsjtxLogPort, "\"Logged ADIF\" message over UDP", "CheckBoxWsjtxLog",
         "EditWsjtxLogHost", "EditWsjtxLogPort", "Send each logged QSO as a \"Logged ADIF\" message"},
    };
    // Each target builds one group: an enable box, then Host and Port. The created widgets are
    // written into the members through the references.
    for (const auto& t : targets) {
        auto* group = new QGroupBox(QString::fromLatin1(t.title));
        auto* form = new QFormLayout(group);
        t.check = NamedCheckBox(t.checkName, t.caption);
        t.host = NamedEdit(t.hostName);
        t.port = NamedEdit(t.portName);
        form->addRow(t.check);
        form->addRow(QStringLiteral("Host"), t.host);
        form->addRow(QStringLiteral("Port"), t.port);
        layout->addWidget(group);
    }
    layout->addStretch();
    return page;
}

void TFormSetup::SetChoices(const PreferencesChoices& choices)
{
    // Must run before SetValues, because the lists are refilled here and SetValues selects by
    // index into them.
    ComboBoxInSoundCard->clear();
    ComboBoxInSoundCard->addItems(choices.captureDevices);
    ComboBoxOutSoundCard->clear();
    ComboBoxOutSoundCard->addItems(choices.playbackDevices);
    // An empty list says why instead of showing nothing; no item is added,
    // so nothing but "no selection" can be stored from it.
    for (QComboBox* list : {ComboBoxInSoundCard, ComboBoxOutSoundCard})
        list->setPlaceholderText(list->count() == 0 ? NoSoundDevicesHint() : QString());
    // Buttons 1 to 4 are COM1 to COM4 and take their tooltips from comDevices[0] to comDevices[3],
    // so comDevices must hold at least four entries.
    for (int n = 1; n <= 4; ++n) RadioGroupPTT->button(n)->setToolTip(choices.comDevices[n - 1]);
}

std::span<const TFormSetup::TextBinding> TFormSetup::TextBindings()
{
    using V = PreferencesValues;
    // Each row pairs a box member with the PreferencesValues field it shows. SetValues, Values and
    // IntegerBoxEdit all walk this table, so adding a text setting takes one row here. The call
    // sign is not listed and is handled on its own.
    static const TextBinding bindings[] = {
        {&TFormSetup::EditIdleCharacter, &V::idleCharacter},
        {&TFormSetup::EditMinBuffer, &V::minBuffer},
        {&TFormSetup::EditLineWrapping, &V::lineWrapping},
        {&TFormSetup::EditCenterFreq, &V::centerFreq},
        {&TFormSetup::EditSlantCorrection, &V::slantCorrection},
        {&TFormSetup::EditBRANOK, &V::branokProgram},
        {&TFormSetup::EditHamlibModel, &V::hamlibModel},
        {&TFormSetup::EditHamlibPort, &V::hamlibPort},
        {&TFormSetup::EditHamlibSpeed, &V::hamlibSpeed},
        {&TFormSetup::EditCWSpeedWPM, &V::cwSpeedWpm},
        {&TFormSetup::EditLogProgram, &V::logProgram},
        {&TFormSetup::EditMixerProgram, &V::mixerProgram},
        {&TFormSetup::EditPSK31, &V::psk31Program},
        {&TFormSetup::EditMT63, &V::mt63Program},
        {&TFormSetup::EditStream, &V::streamProgram},
        {&TFormSetup::EditCQString, &V::cqString},
        {&TFormSetup::EditPreambleString, &V::preamble},
        {&TFormSetup::EditPostambleString, &V::postamble},
        {&TFormSetup::EditUdpAdifHost, &V::udpAdifHost},
        {&TFormSetup::EditUdpAdifPort, &V::udpAdifPort},
        {&TFormSetup::EditWsjtxLogHost, &V::wsjtxLogHost},
        {&TFormSetup::EditWsjtxLogPort, &V::wsjtxLogPort},
    };
    return bindings;
}

std::span<const TFormSetup::CheckBinding> TFormSetup::CheckBindings()
{
    using V = PreferencesValues;
    // Uses the same scheme as the text table, pairing check-box members with bool fields.
    static const CheckBinding bindings[] = {
        {&TFormSetup::CheckBoxSlowType, &V::slowType},      {&TFormSetup::CheckBoxForceUppercase, &V::forceUppercase},
        {&TFormSetup::CheckBoxUTCTimeLog, &V::utcTimeLog},  {&TFormSetup::CheckBoxBeepPTT, &V::beepPtt},
        {&TFormSetup::CheckBoxLoadBRANOK, &V::loadBranok},  {&TFormSetup::CheckBoxCloseBRANOK, &V::closeBranok},
        {&TFormSetup::CheckBoxUdpAdif, &V::udpAdifEnabled}, {&TFormSetup::CheckBoxWsjtxLog, &V::wsjtxLogEnabled},
    };
    return bindings;
}

void TFormSetup::SetValues(const PreferencesValues& v)
{
    // Kept so that Values can return stored radio settings that no button shows.
    shown = v;
    // The stored call sign is shown in capitals, like typed text.
    EditCallSign->setText(v.callSign.toUpper());
    for (const TextBinding& b : TextBindings()) (this->*b.edit)->setText(v.*b.value);
    for (const CheckBinding& b : CheckBindings()) (this->*b.box)->setChecked(v.*b.value);
    Check(RadioWaterfall, v.waterfall);
    Check(RadioGroupComputerSpeed, v.computerSpeed);
    Check(RadioGroupPTT, v.pttPort);
    // An index not in the list leaves the box without a selection (-1).
    ComboBoxInSoundCard->setCurrentIndex(v.inSoundCard);
    ComboBoxOutSoundCard->setCurrentIndex(v.outSoundCard);
    SliderPSKSmooth->setValue(v.pskSmooth);
}

PreferencesValues TFormSetup::Values() const
{
    PreferencesValues v;
    v.callSign = EditCallSign->text();
    // Each bound box and check box is read back into the field its table row names.
    for (const TextBinding& b : TextBindings()) v.*b.value = (this->*b.edit)->text();
    for (const CheckBinding& b : CheckBindings()) v.*b.value = (this->*b.box)->isChecked();
    v.waterfall = CheckedItem(RadioWaterfall, shown.waterfall);
    v.computerSpeed = CheckedItem(RadioGroupComputerSpeed, shown.computerSpeed);
    v.pttPort = CheckedItem(RadioGroupPTT, shown.pttPort);
    // The index is -1 when no item is selected, including after SetValues was given an index the
    // list lacks.
    v.inSoundCard = ComboBoxInSoundCard->currentIndex();
    v.outSoundCard = ComboBoxOutSoundCard->currentIndex();
    v.pskSmooth = SliderPSKSmooth->value();
    return v;
}

// IntegerBoxOf(box).text is compared with each binding's field pointer, so the box found is the
// one bound to that same field. A field with no match gives EditMinBuffer.
QLineEdit* TFormSetup::IntegerBoxEdit(IntegerBox box) const
{
    const auto text = IntegerBoxOf(box).text;
    for (const TextBinding& b : TextBindings())
        if (b.value == text) return this->*b.edit;
    return EditMinBuffer;
}

void TFormSetup::FocusIntegerBox(IntegerBox box)
{
    QLineEdit* edit = IntegerBoxEdit(box);
    // Switches to the tab that contains the box, then selects the box's text so that typing
    // replaces the bad number.
    auto* pages = findChild<QTabWidget*>(QStringLiteral("PageControlSetup"));
    for (int i = 0; i < pages->count(); ++i)
        if (pages->widget(i)->isAncestorOf(edit)) pages->setCurrentIndex(i);
    edit->setFocus();
    edit->selectAll();
}

// Serves every Browse button. The sender is looked up in browseBoxes, the picker starts at the
// folder and name already in the box, and a cancelled pick leaves the box as it was.
void TFormSetup::ButtonBrowseLogClick(QPushButton* sender)
{
    for (const auto& [button, box] : std::as_const(browseBoxes)) {
        if (button != sender) continue;
        const auto [folder, name] = BrowseStart(box->text());
        const QString chosen = PickFile(folder, name);
        if (!chosen.isEmpty()) box->setText(chosen);
        return;
    }
}

bool RunPreferencesDialog(Terminal& terminal, QWidget* parent)
{
    TFormSetup dialog(parent);
    // Choices come before values so that the device indices land on filled lists.
    dialog.SetChoices(ReadPreferenceChoices(terminal));
    dialog.SetValues(ReadPreferences(terminal));
    // A bad number is reported and the dialog comes back with the operator's
    // edits, the box in question focused; nothing has been applied.
    while (dialog.exec() == QDialog::Accepted) {
        const PreferencesValues values = dialog.Values();
        if (ApplyPreferences(terminal, values)) return true;
        // If no invalid number is found, the dialog reopens with the same edits and no change of
        // focus.
        if (const auto bad = FirstInvalidInteger(values)) dialog.FocusIntegerBox(*bad);
    }
    // Cancelling or closing the dialog returns false without applying anything.
    return false;
}

}  // namespace vestra
