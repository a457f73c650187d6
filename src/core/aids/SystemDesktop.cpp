/*
 * Desktop services on X11 through Qt and xcb: detached program start, opening a path or URL with
 * the system handler, and raising an existing window found by class and title. RestoreWindow takes
 * the application's xcb connection and the first screen's root. FindWindow walks the window
 * manager's client list, or the root's children when that list is absent, comparing WM_CLASS and
 * then the title. Activate maps the match and asks the window manager to activate it.
 */
#include "core/aids/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vestra {

namespace {

// xcb allocates every reply with malloc and leaves it to the caller, so XcbReply frees it with
// free.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T>
using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    // A failed request yields a null reply and therefore XCB_ATOM_NONE.
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr));
    if (!reply) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// WM_CLASS holds the instance and the class name, each ending in a zero.
bool ClassMatches(const QByteArray& wmClass, const QString& windowClass)
{
    // The trailing zero leaves an empty last part, which is skipped. Either the instance or the
    // class name may match.
    for (const QByteArray& part : wmClass.split('\0'))
        if (!part.isEmpty() && QString::fromLocal8Bit(part) == windowClass) return true;
    return false;
}

xcb_window_t FindWindow(xcb_connection_t* c, xcb_window_t root, const QString& windowClass, const QString& title)
{
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    QByteArray list = Property(c, root, clientList, XCB_ATOM_WINDOW);
    if (list.isEmpty()) {
        // No window manager list: the root's children are the top-level windows.
        XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (tree)
            list = QByteArray(reinterpret_cast<const char*>(xcb_query_tree_children(tree.get())),
                              xcb_query_tree_children_length(tree.get()) * qsizetype(sizeof(xcb_window_t)));
    }
    const auto* windows = reinterpret_cast<const xcb_window_t*>(list.constData());
    // The byte list is read as an array of window ids. Any trailing partial id is dropped by the
    // division.
    const qsizetype count = list.size() / qsizetype(sizeof(xcb_window_t));
    for (qsizetype i = 0; i < count; ++i) {
        const xcb_window_t w = windows[i];
        if (!ClassMatches(Property(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING), windowClass)) continue;
        // The UTF-8 _NET_WM_NAME title is preferred, and the legacy WM_NAME is used only when it
        // is empty. The title must match exactly, and the first window that matches wins.
        QString name = QString::fromUtf8(Property(c, w, netName, utf8));
        if (name.isEmpty()) name = QString::fromLocal8Bit(Property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        if (name == title) return w;
    }
    return XCB_WINDOW_NONE;
}

// Asks the window manager to show the window un-minimised and active.
void Activate(xcb_connection_t* c, xcb_window_t root, xcb_window_t w)
{
    // Mapping brings a minimised (unmapped) window back before the activation request.
    xcb_map_window(c, w);
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = w;
    event.type = Atom(c, "_NET_ACTIVE_WINDOW");
    event.data.data32[0] = 2;  // from a pager-like tool: honoured unconditionally
    // The request goes to the root with the substructure masks so that the window manager, which
    // listens there, receives it.
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // xcb buffers requests. Without the flush, nothing reaches the server until some later request
    // goes out.
    xcb_flush(c);
}

}  // namespace

bool SystemDesktop::StartDetached(const QString& program, const QStringList& arguments, ShowState)
{
    // A started program places its own window; the show state is a wish the
    // desktop has no common way to pass on.
    return QProcess::startDetached(program, arguments);
}

bool SystemDesktop::Open(const QString& target)
{
    // A text with "://" or a "mailto:" prefix is taken as a URL. Anything else, such as
    // "help.txt", becomes a file URL of its absolute path against the current directory.
    const QUrl url = target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"))
                         ? QUrl(target)
                         : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::RestoreWindow(const QString& windowClass, const QString& title)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // Without an X11 connection (no GUI application, or another platform), the result is false,
    // which in HandOver leads to launching the program instead.
    if (!x11 || !x11->connection()) return false;
    xcb_connection_t* c = x11->connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    const xcb_window_t w = FindWindow(c, root, windowClass, title);
    if (w == XCB_WINDOW_NONE) return false;
    Activate(c, root, w);
    return true;
}

}  // namespace vestra
