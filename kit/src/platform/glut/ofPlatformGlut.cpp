// Platform side over freeglut and GLX (Linux and other X11 systems).
//
// freeglut reports neither the keyboard focus nor whether the window can be seen, so the kit keeps
// a second X connection of its own that watches the window: its focus, whether it is mapped, and
// whether it is covered. The core runs the loop rather than glutMainLoop(); each of its passes
// handles freeglut's pending events with glutMainLoopEvent().

#include "ofExtensionList.h"
#include "ofKeyTable.h"
#include "ofKit.h"
#include "ofPlatform.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OFKIT_LEAK_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define OFKIT_LEAK_SANITIZER 1
#endif
#ifdef OFKIT_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// What the kit knows of its window beyond what freeglut tells it.
struct WindowWatch {
    Display* display = nullptr;  // the kit's own connection, not freeglut's
    Window window = 0;
    bool mapped = false;
    bool covered = false;
};

// What the watch connection brought in one reading.
struct WatchNews {
    bool focusLost = false;
    bool hidden = false;
};

WindowWatch watch;

// A command that starts this same program under a virtual display from any directory.
std::string virtualDisplayCommand(int width, int height) {
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string program =
        length > 0 ? std::string(path, static_cast<std::size_t>(length)) : program_invocation_short_name;
    return "xvfb-run -a -s '-screen 0 " + std::to_string(width) + "x" + std::to_string(height) + "x24' " + program;
}

int requestedWidth = 0;
int requestedHeight = 0;

// What is wrong and what to do; the core ends the process with it, plainly: no abort, no core.
[[noreturn]] void failToOpenWindow(const std::string& problem) {
    ofkit::frame::displayUnusable("cannot open its window: " + problem +
                                  ". On a desktop, start it from the desktop session, or set DISPLAY to that "
                                  "session's display (often DISPLAY=:0); to run it with no screen, for tests or "
                                  "screenshots: " +
                                  virtualDisplayCommand(requestedWidth, requestedHeight));
}

// freeglut does not go on after reporting an error: neither may this.
void freeglutFailed(const char* format, va_list arguments) {
    char message[512];
    std::vsnprintf(message, sizeof message, format, arguments);
    if (watch.window == 0) failToOpenWindow(std::string("freeglut: ") + message);
    ofkit::frame::displayUnusable(std::string("freeglut: ") + message);
}

// Opens the kit's own connection to the display freeglut will use, or explains why it cannot.
Display* openWatchConnection() {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') failToOpenWindow("DISPLAY is not set");
    Display* display = XOpenDisplay(name);
    if (display == nullptr) failToOpenWindow(std::string("no X server answers at DISPLAY=") + name);
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase)) {
        XCloseDisplay(display);
        failToOpenWindow(std::string("the X server at DISPLAY=") + name + " offers no OpenGL (no GLX extension)");
    }
    return display;
}

void watchWindow(Window window) {
    watch.window = window;
    XSelectInput(watch.display, window, FocusChangeMask | StructureNotifyMask | VisibilityChangeMask);
    XWindowAttributes attributes;
    watch.mapped = XGetWindowAttributes(watch.display, window, &attributes) && attributes.map_state != IsUnmapped;
}

// Reads what the watch connection has received. The release of a key held while the focus leaves
// goes to another window, or to whoever grabbed the keyboard (a window manager's Alt+Tab), so any
// focus change that takes the keys away from the window counts.
WatchNews readWatchEvents() {
    WatchNews news;
    while (XPending(watch.display) > 0) {
        XEvent event;
        XNextEvent(watch.display, &event);
        if (event.xany.window != watch.window) continue;
        switch (event.type) {
            case FocusOut:
                if (event.xfocus.detail != NotifyInferior) news.focusLost = true;
                break;
            case UnmapNotify:
                watch.mapped = false;
                news.hidden = true;
                break;
            case MapNotify: watch.mapped = true; break;
            case VisibilityNotify:
                watch.covered = event.xvisibility.state == VisibilityFullyObscured;
                news.hidden = news.hidden || watch.covered;
                break;
            default: break;
        }
    }
    return news;
}

}  // namespace

namespace ofkit::platform {

// Handles freeglut's events and the watch connection's, in the order the server sent them. The
// two connections are not ordered with each other: a key press (an auto-repeat of a held key)
// sent to freeglut just before the focus left or the window was hidden may still be unread when
// the watch connection reports it. So the loss is reported, and the window counts as hidden,
// only after a round trip on freeglut's connection has brought in everything sent before, and
// freeglut has handled it; reporting it earlier would let that press hold the key down with its
// release gone to another window.
void pollEvents() {
    glutMainLoopEvent();
    const WatchNews news = readWatchEvents();
    if (news.focusLost || news.hidden) {
        XSync(glXGetCurrentDisplay(), False);
        glutMainLoopEvent();
    }
    if (news.focusLost) frame::focusLost();
    // The window was destroyed rather than closed: there is nothing left to run.
    if (glutGetWindow() == 0) frame::closeRequested();
}

// Sleeps until either connection has an event or `milliseconds` have passed.
void waitForEvents(int milliseconds) {
    Display* freeglutDisplay = glXGetCurrentDisplay();
    if (XEventsQueued(watch.display, QueuedAlready) > 0) return;
    if (freeglutDisplay && XEventsQueued(freeglutDisplay, QueuedAlready) > 0) return;
    pollfd connections[2] = {{ConnectionNumber(watch.display), POLLIN, 0}, {-1, POLLIN, 0}};
    if (freeglutDisplay) connections[1].fd = ConnectionNumber(freeglutDisplay);
    poll(connections, 2, milliseconds);
}

}  // namespace ofkit::platform

namespace {

// The window appears once the server, and a window manager if there is one, have handled the map
// request that freeglut made when it created the window. Waiting for that here keeps the time it
// takes out of the app's first frame.
void waitUntilMapped() {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(5);
    XFlush(glXGetCurrentDisplay());
    while (!watch.mapped && steady_clock::now() < deadline) {
        ofkit::platform::pollEvents();
        if (!watch.mapped) ofkit::platform::waitForEvents(10);
    }
}

// freeglut calls it only when the window system asks for a repaint: the core draws the frames.
void repaintRequested() { ofkit::frame::repaintRequested(); }

void reshape(int w, int h) { ofkit::frame::reshape(w, h); }

// freeglut's special keys in the kit's codes; freeglut has no others.
int kitKey(int glutKey) {
#define OFKIT_GLUT_KEY(kit, glut, win32, web) {glut, kit},
    static constexpr ofkit::NumberedKey keys[] = {OFKIT_SPECIAL_KEYS(OFKIT_GLUT_KEY)};
#undef OFKIT_GLUT_KEY
    return ofkit::keyFromTable(keys, glutKey);
}

void characterPressed(unsigned char key, int, int) { ofkit::frame::keyPressed(key); }

void characterReleased(unsigned char key, int, int) { ofkit::frame::keyReleased(key); }

void specialPressed(int key, int, int) { ofkit::frame::keyPressed(kitKey(key)); }

void specialReleased(int key, int, int) { ofkit::frame::keyReleased(kitKey(key)); }

void mouseButton(int button, int state, int x, int y) {
    ofkit::frame::mouseButton(button, state == GLUT_DOWN, x, y);
}

void mouseDragged(int x, int y) { ofkit::frame::mouseMoved(x, y, true); }

void mouseMoved(int x, int y) { ofkit::frame::mouseMoved(x, y, false); }

void windowClosed() { ofkit::frame::closeRequested(); }

void installCallbacks() {
    glutDisplayFunc(repaintRequested);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(characterPressed);
    glutKeyboardUpFunc(characterReleased);
    glutSpecialFunc(specialPressed);
    glutSpecialUpFunc(specialReleased);
    glutMouseFunc(mouseButton);
    glutMotionFunc(mouseDragged);
    glutPassiveMotionFunc(mouseMoved);
    glutCloseFunc(windowClosed);
}

bool hasGlxExtension(Display* display, const char* name) {
    return ofkit::listsExtension(glXQueryExtensionsString(display, DefaultScreen(display)), name);
}

template <typename Function>
Function glxFunction(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

namespace ofkit::platform {

void openWindow(int width, int height, int mode) {
    requestedWidth = width;
    requestedHeight = height;
    watch.display = openWatchConnection();
    static char* argv[] = {program_invocation_short_name, nullptr};
    int argc = 1;
    glutInitErrorFunc(freeglutFailed);
    glutInit(&argc, argv);
    // A close is the frame cycle's to answer, not freeglut's: by default freeglut would end the
    // process itself right after reporting it.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
#ifdef OFKIT_LEAK_SANITIZER
    // GLUT's exit handler closes the display, and Mesa then unloads its driver together with the
    // globals that still reach the driver's blocks: look for leaks before that, not after.
    std::atexit([] { __lsan_do_leak_check(); });
#endif
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
    if (!glutGet(GLUT_DISPLAY_MODE_POSSIBLE))
        failToOpenWindow("the display offers no OpenGL visual with RGBA colour, double buffering, depth and alpha");
    glutInitWindowSize(width, height);
    if (mode == OF_GAME_MODE) {
        char gameMode[32];
        std::snprintf(gameMode, sizeof gameMode, "%dx%d", width, height);
        glutGameModeString(gameMode);
        glutEnterGameMode();
    } else {
        glutCreateWindow("");
        if (mode == OF_FULLSCREEN) glutFullScreen();
    }
    // Task bars, window rules and `xdotool search --class` know a window by its class.
    const Window window = glXGetCurrentDrawable();
    XClassHint classHint{program_invocation_short_name, program_invocation_short_name};
    XSetClassHint(glXGetCurrentDisplay(), window, &classHint);
    watchWindow(window);
    installCallbacks();
    waitUntilMapped();
}

void windowSize(int& width, int& height) {
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
}

// The name the program was started by, for messages and the window's class.
std::string programName() { return program_invocation_short_name; }

bool windowVisible() { return watch.mapped && !watch.covered; }

void showFrame() { glutSwapBuffers(); }

void setSwapInterval(int interval) {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return;
    if (hasGlxExtension(display, "GLX_EXT_swap_control")) {
        if (auto swapInterval = glxFunction<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT"))
            swapInterval(display, glXGetCurrentDrawable(), interval);
    } else if (hasGlxExtension(display, "GLX_MESA_swap_control")) {
        if (auto swapInterval = glxFunction<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA"))
            swapInterval(static_cast<unsigned>(interval));
    } else if (hasGlxExtension(display, "GLX_SGI_swap_control")) {
        // SGI's extension cannot switch sync off again: an interval of 0 is an error there.
        if (auto swapInterval = glxFunction<PFNGLXSWAPINTERVALSGIPROC>("glXSwapIntervalSGI"))
            if (interval != 0) swapInterval(interval);
    }
}

}  // namespace ofkit::platform
