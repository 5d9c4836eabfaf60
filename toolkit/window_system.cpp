// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_system.h"

#include <QByteArrayView>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if ADDENDI_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#endif

namespace toolkit {

namespace {

// Without X11 the title goes through Qt, which puts the program's name in
// place of an empty one only: one space shows nothing.
void blankTitle(QWidget* window)
{
    // A widget has no handle until its native window exists; until then no title is set.
    if (QWindow* handle = window->windowHandle())
        handle->setTitle(QStringLiteral(" "));
}

} // namespace

#if ADDENDI_HAVE_XCB
namespace {

// Waits for the server's answer. The 0 lets the server create an atom it does not know yet, so
// XCB_ATOM_NONE here means that the request failed, not that the name is new.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const auto cookie
        = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
    // The reply is the caller's to free, and freeing a null one does nothing.
    std::free(reply);
    return atom;
}

// Null when Qt runs on another platform than X11. The connection is Qt's own: callers send
// requests on it but must not disconnect it.
xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace
#endif

void keepOffTaskbar(QWidget* window)
{
#if ADDENDI_HAVE_XCB
    xcb_connection_t* connection = x11Connection();
    if (!connection)
        return;
    // winId() creates the native window if there is none yet, so the property can be set before
    // the first mapping.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = internAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = internAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    // Qt keeps the states it finds when it maps the window.
    const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool present = false;
    // A window without the property answers with format 0, which counts as the state not being
    // there.
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length comes in bytes and an atom takes four: 8 bytes are 2 atoms.
        const int count = xcb_get_property_value_length(reply) / 4;
        present = std::find(atoms, atoms + count, skipTaskbar) != atoms + count;
    }
    std::free(reply);
    // Appending leaves the other states in place, and the check before it keeps repeated calls
    // from piling up duplicates.
    if (!present)
        xcb_change_property(
            connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    // Sends the buffered request now instead of whenever the connection is next flushed.
    xcb_flush(connection);
#else
    (void)window;
#endif
}

void keepTitleEmpty(QWidget* window)
{
#if ADDENDI_HAVE_XCB
    xcb_connection_t* connection = x11Connection();
    if (!connection) {
        blankTitle(window);
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t utf8 = internAtom(connection, "UTF8_STRING");
    for (const char* name : { "_NET_WM_NAME", "_NET_WM_ICON_NAME" }) {
        const xcb_atom_t property = internAtom(connection, name);
        if (property != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, utf8, 8, 1, " ");
    }
    // WM_NAME is the older title property; its atom is predefined, so it needs no interning and is
    // set even if the names above failed.
    xcb_change_property(
        connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, " ");
    xcb_flush(connection);
#else
    blankTitle(window);
#endif
}

void preferX11(int argc, char** argv)
{
#if ADDENDI_HAVE_XCB
    // A variable that is set but empty counts as no choice.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
    for (int i = 1; i < argc; ++i)
        if (QByteArrayView(argv[i]) == "-platform" || QByteArrayView(argv[i]) == "--platform")
            return;
    // xcb_connect returns an object even when it fails, so the error is asked for separately and
    // the object is disconnected in both cases.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    // Qt reads the variable while the application object is constructed; set later, it would have
    // no effect.
    if (answers)
        qputenv("QT_QPA_PLATFORM", "xcb");
#else
    (void)argc;
    (void)argv;
#endif
}

} // namespace toolkit
