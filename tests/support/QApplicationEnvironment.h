#pragma once

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vestra::test {

// Widgets need a QApplication; the test program holds one while its tests
// run (offscreen under CTest). Include from one file per test program.
class QApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "vestra-tests";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app.reset(); }

private:
    std::unique_ptr<QApplication> app;
};

inline ::testing::Environment* const qApplicationEnvironment =
    ::testing::AddGlobalTestEnvironment(new QApplicationEnvironment);

}  // namespace vestra::test
