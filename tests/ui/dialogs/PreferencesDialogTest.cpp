/*
 * Tests TFormSetup, the preferences dialog, both through RunPreferencesDialog on the shared
 * preferences fixture and as a bare form. WhenModalShown drives the modal dialog: the lambda fills
 * every control with SetValues and then clicks "OK" or "Button1" by object name, Button1 being the
 * button these tests use to leave without applying. A bad number on OK is reported once and the
 * dialog opens again with the edits kept, so the lambda registers a second WhenModalShown from
 * inside the first. The bare-form tests cover the choice lists, values read back, the call sign's
 * capitals, the browse buttons through the replaceable PickFile, and the hint shown for empty
 * sound card lists.
 */
#include "support/ModalDialog.h"
#include "support/PreferencesFixture.h"
#include "support/QApplicationEnvironment.h"
#include "ui/dialogs/PreferencesDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace vestra {
namespace {

using test::EveryControlChanged;
using test::PreferencesFixture;
using test::WhenModalShown;

QPushButton* Button(QWidget* dialog, const char* name)
{
    // Looks the button up by object name, not caption; returns null when none matches.
    return dialog->findChild<QPushButton*>(name);
}

TEST_F(PreferencesFixture, CancelAfterChangingEverythingChangesNothing)
{
    // The snapshot is compared whole with PreferencesValues' equality after the dialog closes.
    const PreferencesValues before = ReadPreferences(t);
    WhenModalShown<TFormSetup>([](TFormSetup* d) {
        d->SetValues(EveryControlChanged());
        Button(d, "Button1")->click();
    });
    EXPECT_FALSE(RunPreferencesDialog(t, nullptr));
    EXPECT_EQ(ReadPreferences(t), before);
    // No PTT line was reopened, no buttons laid out and the receiver still runs, so leaving
    // applied nothing.
    EXPECT_TRUE(lines.log.isEmpty());
    EXPECT_EQ(view.layouts, 0);
    EXPECT_TRUE(t.sound.ReceiveRunning);
}

TEST_F(PreferencesFixture, OkAppliesTheDialogsValues)
{
    PreferencesValues edited = ReadPreferences(t);
    edited.callSign = QStringLiteral("DL1ABC");
    edited.waterfall = 2;
    edited.cwSpeedWpm = QStringLiteral("18");
    // edited is captured by reference; the lambda runs inside RunPreferencesDialog, while edited
    // is still in scope.
    WhenModalShown<TFormSetup>([&edited](TFormSetup* d) {
        d->SetValues(edited);
        Button(d, "OK")->click();
    });
    EXPECT_TRUE(RunPreferencesDialog(t, nullptr));
    EXPECT_EQ(ReadPreferences(t), edited);
    EXPECT_EQ(view.layouts, 1);
}

TEST_F(PreferencesFixture, BadNumberBringsTheDialogBackWithTheEdits)
{
    const PreferencesValues before = ReadPreferences(t);
    // before is captured by value, so the lambda edits its own copy.
    WhenModalShown<TFormSetup>([before](TFormSetup* d) {
        PreferencesValues v = before;
        v.callSign = QStringLiteral("DL1ABC");
        v.cwSpeedWpm = QStringLiteral("12a");
        d->SetValues(v);
        Button(d, "OK")->click();
        // Registered while the first dialog is still open, so it is waiting when the dialog is
        // shown again after the error message.
        WhenModalShown<TFormSetup>([](TFormSetup* again) {
            EXPECT_EQ(again->Values().callSign, QStringLiteral("DL1ABC"));
            EXPECT_EQ(again->Values().cwSpeedWpm, QStringLiteral("12a"));
            auto* pages = again->findChild<QTabWidget*>(QStringLiteral("PageControlSetup"));
            // The dialog comes back on the page holding the bad box; the CW speed box is on
            // "Modes".
            EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Modes"));
            Button(again, "Button1")->click();
        });
    });
    EXPECT_FALSE(RunPreferencesDialog(t, nullptr));
    ASSERT_EQ(op.messages.size(), 1u);
    EXPECT_EQ(op.messages[0].text, QStringLiteral("'12a' is not a valid integer value"));
    // Even the valid call sign edit is not stored, since leaving the second time applies nothing.
    EXPECT_EQ(ReadPreferences(t), before);
    EXPECT_TRUE(lines.log.isEmpty());
}

struct FormFixture : ::testing::Test {
    TFormSetup form;
    PreferencesChoices choices;
    FormFixture()
    {
        choices.captureDevices = {QStringLiteral("Line in"), QStringLiteral("USB in")};
        choices.playbackDevices = {QStringLiteral("Speakers"), QStringLiteral("USB out")};
        // The second device lies outside /dev; the captions test shows that its radio item reads
        // "COM2" and carries the full path as tooltip.
        choices.comDevices = {QStringLiteral("/dev/ttyS0"), QStringLiteral("/opt/vestra/COM2"),
                              QStringLiteral("/dev/ttyS2"), QStringLiteral("/dev/ttyS3")};
        form.SetChoices(choices);
    }
};

TEST_F(FormFixture, PagesCaptionsAndTooltips)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Preferences"));
    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControlSetup"));
    ASSERT_EQ(pages->count(), 5);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("PTT"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Modes"));
    EXPECT_EQ(pages->tabText(3), QStringLiteral("Tools"));
    EXPECT_EQ(pages->tabText(4), QStringLiteral("Logging"));
    auto* ptt = form.findChild<QGroupBox*>(QStringLiteral("RadioGroupPTT"));
    const auto items = ptt->findChildren<QAbstractButton*>();
    // The PTT group holds seven radio items; items 2 and 4 carry comDevices[1] and comDevices[3]
    // as tooltips.
    ASSERT_EQ(items.size(), 7);
    EXPECT_EQ(items[5]->text(), QStringLiteral("RIDEVE / LOGGER"));
    EXPECT_EQ(items[6]->text(), QStringLiteral("Hamlib"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("COM2"));
    EXPECT_EQ(items[2]->toolTip(), QStringLiteral("/opt/vestra/COM2"));
    EXPECT_EQ(items[4]->toolTip(), QStringLiteral("/dev/ttyS3"));
}

TEST_F(FormFixture, ValuesComeBackAsSetAndUnlistedCardsAsNoSelection)
{
    const PreferencesValues v = EveryControlChanged();
    form.SetValues(v);
    EXPECT_EQ(form.Values(), v);

    PreferencesValues unlisted = v;
    // Both lists have two devices, so indexes 2 and 7 match no item and read back as -1, no
    // selection.
    unlisted.inSoundCard = 2;
    unlisted.outSoundCard = 7;
    form.SetValues(unlisted);
    EXPECT_EQ(form.Values().inSoundCard, -1);
    EXPECT_EQ(form.Values().outSoundCard, -1);

    // Settings outside the radio items check nothing and are kept as they are.
    PreferencesValues outside = v;
    // Values beyond the radio items check none of them, yet Values returns them unchanged.
    outside.pttPort = 9;
    outside.computerSpeed = 5;
    outside.waterfall = 3;
    form.SetValues(outside);
    EXPECT_EQ(form.Values(), outside);
}

TEST_F(FormFixture, CallSignIsTypedInCapitals)
{
    form.SetValues(PreferencesValues{});
    auto* call = form.findChild<QLineEdit*>(QStringLiteral("EditCallSign"));
    for (const QChar c : QStringLiteral("dl1abc/p")) {
        // Each key press carries only the character as text, with no key code; the '/' must pass
        // through unchanged.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(call, &press);
    }
    EXPECT_EQ(form.Values().callSign, QStringLiteral("DL1ABC/P"));
}

TEST_F(FormFixture, BrowseStartsFromTheBoxAndFillsIt)
{
    const struct {
        const char* button;
        const char* box;
    } pairs[] = {{"ButtonBrowseLog", "EditLogProgram"}, {"ButtonBrowseMixer", "EditMixerProgram"},
                 {"ButtonBrowseBRANOK", "EditBRANOK"},  {"ButtonBrowsePSK31", "EditPSK31"},
                 {"ButtonBrowseMT63", "EditMT63"},      {"ButtonBrowseStream", "EditStream"}};
    QString folder, name, answer;
    // PickFile stands in for the file dialog: it receives a start folder and file name and returns
    // the chosen path, or empty text when the operator cancels.
    form.PickFile = [&](const QString& f, const QString& n) {
        folder = f;
        name = n;
        return answer;
    };
    for (const auto& p : pairs) {
        auto* box = form.findChild<QLineEdit*>(QString::fromLatin1(p.box));
        box->setText(QString());
        answer = QStringLiteral("/opt/tools/") + QString::fromLatin1(p.box);
        Button(&form, p.button)->click();
        // An empty box gives the picker an empty folder and name.
        EXPECT_TRUE(folder.isEmpty() && name.isEmpty()) << p.button;
        EXPECT_EQ(box->text(), answer) << p.button;

        answer.clear();  // the operator cancels: the box keeps its text
        Button(&form, p.button)->click();
        // On the second click the box text is split into its folder, with the trailing slash, and
        // its file name.
        EXPECT_EQ(folder, QStringLiteral("/opt/tools/"));
        EXPECT_EQ(name, QString::fromLatin1(p.box));
        EXPECT_EQ(box->text(), QStringLiteral("/opt/tools/") + QString::fromLatin1(p.box));
    }
    // A bare name with no folder gives an empty folder and the name itself.
    EXPECT_EQ(BrowseStart(QStringLiteral("SNDVOL32")), qMakePair(QString(), QStringLiteral("SNDVOL32")));
}

TEST_F(FormFixture, EmptySoundCardListsSayWhatToCheck)
{
    choices.captureDevices.clear();
    choices.playbackDevices.clear();
    form.SetChoices(choices);
    // The values' card indexes find no item in the empty lists, so both read back as -1.
    form.SetValues(EveryControlChanged());
    for (const char* name : {"ComboBoxInSoundCard", "ComboBoxOutSoundCard"}) {
        auto* list = form.findChild<QComboBox*>(QString::fromLatin1(name));
        EXPECT_EQ(list->count(), 0) << name;
        EXPECT_EQ(list->placeholderText(), "No sound devices found \u2014 is PulseAudio or PipeWire running?") << name;
    }
    EXPECT_EQ(form.Values().inSoundCard, -1);
    EXPECT_EQ(form.Values().outSoundCard, -1);

    form.SetChoices(PreferencesChoices{{QStringLiteral("Line in")}, {QStringLiteral("Speakers")}, {}});
    // Once a device is listed again, the hint is cleared.
    EXPECT_TRUE(form.findChild<QComboBox*>(QStringLiteral("ComboBoxInSoundCard"))->placeholderText().isEmpty());
}

TEST(PreferencesLayout, TheProgramLocationBoxShowsAPath)
{
    TFormSetup dialog;
    dialog.show();
    // Shows tab 1, PTT, so the layout gives the box a real width before it is measured.
    dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
    QApplication::processEvents();
    const QString path = QStringLiteral("/usr/local/bin/logger-ptt");
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("EditBRANOK"));
    // The box must be wide enough for the whole path in the current font.
    EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(path));
}

}  // namespace
}  // namespace vestra
