#include "ui/common/keyboard_focus.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace songrove {

namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
        connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The shown window of ours that the X server gives the keyboard to; null when the keyboard
// is with another program (or with none).
QWindow *windowWithTheKeyboard(xcb_connection_t *connection)
{
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    if (!focus)
        return nullptr;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->handle() && window->winId() == focus->focus)
            return window;
    }
    return nullptr;
}

// Qt's focus is on a hidden window: tells Qt, the way a window manager does, that the
// window holding the keyboard is the active one. The message goes to our own window only.
void giveFocusBack()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    QWindow *focus = QGuiApplication::focusWindow();
    if (!x11 || !focus || focus->isVisible())
        return;
    xcb_connection_t *connection = x11->connection();
    QWindow *holder = windowWithTheKeyboard(connection);
    if (!holder)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(holder->winId());
    message.type = atomNamed(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace

void keepKeyboardWithShownWindows()
{
    static bool installed = false;
    if (installed || !qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    installed = true;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp, [](QWindow *window) {
        if (window && !window->isVisible())
            QTimer::singleShot(0, qGuiApp, giveFocusBack);
    });
}

} // namespace songrove
