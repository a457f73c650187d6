// The rig's dial, read through Hamlib from a real rigctld, in the status
// bar, the log's frequency field and the actual-frequency calculator.
#include "support/ModalDialog.h"
#include "support/QApplicationEnvironment.h"
#include "support/Rigctld.h"
#include "support/WindowPorts.h"
#include "ui/controls/CampoMemo.h"
#include "ui/dialogs/ActualFrequencyDialog.h"
#include "ui/window/LogWindow.h"
#include "ui/window/MainWindow.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace vestra::test {
namespace {

struct RigWindowFixture : testing::Test, WindowPorts {
    Rigctld rigctld;
    std::unique_ptr<MainWindow> window;

    void SetUp() override
    {
        ASSERT_TRUE(rigctld.Started());
        rigctld.Command({QStringLiteral("F"), QStringLiteral("14070000")});
        QFile ini(folder.filePath(QStringLiteral("vestra.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("PTTPort=6\r\nHamlibPort=" + rigctld.Address().toLatin1() + "\r\nFrequency=1300\r\n");
        ini.close();
        window = OpenWindow();
    }
    TFormLog& Log() { return *window->FormLog(); }
    // Sets the rig's mode and waits until the terminal has read it.
    void TuneRig(const char* mode)
    {
        rigctld.Command({QStringLiteral("M"), QString::fromLatin1(mode), QStringLiteral("2400")});
        ASSERT_TRUE(WaitFor([this, mode] { return window->RigPanel()->text().endsWith(QLatin1String(mode)); }));
    }
    // The calculator's fields as it opens from the Tools menu.
    QStringList CalculatorFields()
    {
        QStringList fields;
        WhenModalShown<ActualFrequencyDialog>([&fields](ActualFrequencyDialog* dialog) {
            for (const char* name : {"EditLSB", "EditUSB", "EditActual"})
                fields << dialog->findChild<QLineEdit*>(QLatin1String(name))->text();
            dialog->accept();
        });
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == "&Actual frequency calculator") a->trigger();
        return fields;
    }
};

TEST_F(RigWindowFixture, TheDialShowsInTheStatusBarTheLogAndTheCalculator)
{
    struct SidebandCase {
        const char* mode;
        const char* status;
        const char* logFrequency;  // the signal heard at 1300 Hz
        QStringList calculator;    // LSB, USB, Actual Freq. in kHz
    };
    const SidebandCase cases[] = {
        {"USB", "14.070000 MHz USB", "14.071300", {"14072.6", "14070", "14071.3"}},
        {"LSB", "14.070000 MHz LSB", "14.068700", {"14070", "14067.4", "14068.7"}},
    };
    for (const SidebandCase& c : cases) {
        TuneRig(c.mode);
        EXPECT_FALSE(window->RigPanel()->isHidden());
        EXPECT_EQ(window->RigPanel()->text(), c.status);

        // A call typed into an empty call field starts the QSO.
        Log().EditQRZ()->setText(QStringLiteral("DL1ABC"));
        EXPECT_EQ(Log().EditFrequency()->text(), c.logFrequency) << c.mode;
        // Editing the call, or the frequency by hand, is not a new QSO.
        Log().EditFrequency()->setText(QStringLiteral("14.0713"));
        Log().EditQRZ()->setText(QStringLiteral("DL1ABCD"));
        EXPECT_EQ(Log().EditFrequency()->text(), "14.0713");
        Log().EditQRZ()->clear();

        EXPECT_EQ(CalculatorFields(), c.calculator) << c.mode;
    }
    // The empty program folder has its own reports; none is about the rig.
    for (const ShownMessage& m : op.messages) EXPECT_FALSE(m.text.contains("Hamlib")) << m.text.toStdString();
}

TEST_F(RigWindowFixture, OtherRoutesShowNoRigPanel)
{
    ASSERT_TRUE(WaitFor([this] { return window->RigPanel()->text().contains("MHz"); }));
    window->Core().ptt.ClosePort();
    window->Core().settings.PTTPort = 0;
    window->Core().ptt.SetPort(0);
    window->Core().ptt.OpenPort();
    window->Core().RefreshStatus();
    EXPECT_TRUE(window->RigPanel()->isHidden());
    // The log's frequency is the operator's again.
    Log().EditFrequency()->setText(QStringLiteral("7.077"));
    Log().EditQRZ()->setText(QStringLiteral("G4XYZ"));
    EXPECT_EQ(Log().EditFrequency()->text(), "7.077");
}

}  // namespace
}  // namespace vestra::test
