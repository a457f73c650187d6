#pragma once

#include "ui/window/MainWindow.h"
#include "support/AudioFakes.h"
#include "support/Fakes.h"

#include <QLocale>
#include <QTemporaryDir>

#include <memory>

namespace vestra::test {

// What a main window under test runs on: an empty program folder, fake
// operator, clock and sound cards, and no serial ports.
struct WindowPorts {
    QTemporaryDir folder;
    FakeOperator op;
    FakeClock clock;
    FakeWaveDevice capture;
    FakeWaveDevice playback;

    std::unique_ptr<MainWindow> OpenWindow()
    {
        QLocale::setDefault(QLocale::c());
        return std::make_unique<MainWindow>(folder.path(),
                                            TerminalPorts{&op, &clock, nullptr, &capture, &playback, nullptr});
    }
};

}  // namespace vestra::test
