#pragma once

#include <X11/Xlib.h>

// Asks an X window to close the way a window manager's close button does, with a
// WM_DELETE_WINDOW client message. (xdotool's windowclose destroys the window instead, which is
// not what a user's close does.)
inline Status sendCloseRequest(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return sent;
}
