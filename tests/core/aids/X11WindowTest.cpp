/*
 * Checks SystemDesktop::RestoreWindow against a real X server. ForeignWindow opens its own xcb
 * connection and creates a top-level window with WM_CLASS and WM_NAME set, so the window belongs
 * to another client. RestoreWindow must match both the class and the exact title. main sets up
 * gtest, then a QGuiApplication, before running the tests.
 */
#include "core/aids/Desktop.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace vestra::test {
namespace {

// A top-level window of another client, named like a companion program.
class ForeignWindow {
public:
    // The class length is passed explicitly because WM_CLASS holds two NUL-separated strings,
    // where strlen would stop at the first.
    ForeignWindow(const char* wmClass, int classLength, const char* title)
    {
        c = xcb_connect(nullptr, nullptr);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t w = xcb_generate_id(c);
        // A 50 by 50 window on the root, created but not mapped here.
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(classLength), wmClass);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(std::strlen(title)), title);
        xcb_flush(c);
        // A round trip: the window exists for every client from here on.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Disconnecting makes the server destroy the window this connection created.
    ~ForeignWindow() { xcb_disconnect(c); }
    // A copy would disconnect the same connection twice.
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

private:
    xcb_connection_t* c;
};

TEST(X11Windows, CompanionFoundByClassAndExactTitle)
{
    // Instance "mt63" (4 bytes), a NUL (1) and class "TApplication" (12) give the 17 bytes passed.
    ForeignWindow mt63("mt63\0TApplication", 17, "VESTRA MT63 Terminal");
    SystemDesktop desktop;
    EXPECT_TRUE(desktop.RestoreWindow(QStringLiteral("TApplication"), QStringLiteral("VESTRA MT63 Terminal")));
    // A title that is only a prefix of the window's title does not match.
    EXPECT_FALSE(desktop.RestoreWindow(QStringLiteral("TApplication"), QStringLiteral("VESTRA MT63")));
    EXPECT_FALSE(desktop.RestoreWindow(QStringLiteral("TApplication"), QStringLiteral("VESTRA Stream")));
    EXPECT_FALSE(desktop.RestoreWindow(QStringLiteral("Other"), QStringLiteral("VESTRA MT63 Terminal")));
}

}  // namespace
}  // namespace vestra::test

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Built after InitGoogleTest has removed gtest's own flags from argv.
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
