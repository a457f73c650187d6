#include <QGuiApplication>

#include <gtest/gtest.h>

// System fonts are drawn with the GUI's text renderer, which needs a
// QGuiApplication (offscreen in the tests).
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // also while CTest lists the tests
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
