/*
 * Connects one app to a freeglut window. A single Runner holds the app, the window size and the
 * background, and the GLUT callbacks read it to pass events on. ofSetupOpenGL() must come first,
 * since callbacks are installed on the current window; starting an app then resets the clock and
 * runs setup() and one update(). From there each loop pass updates the app and asks for a redraw,
 * and the process ends through an exit handler that calls the app's exit().
 */
#include "ofKit.h"
#include "ofKitInternal.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

struct Runner {
    ofBaseApp* app = nullptr;
    bool ownsApp = false;
    bool exitHandlerRegistered = false;
    bool exiting = false;
    bool firstFrameDrawn = false;
    // The button of the latest press: GLUT's motion callback does not say which button is held, so
    // drags report this one.
    int heldMouseButton = 0;
    int width = 0;
    int height = 0;
    float background[3] = {200 / 255.0f, 200 / 255.0f, 200 / 255.0f};
};

Runner runner;

void display() {
    // Text queued outside a frame is drawn before the clear, as it would have been at once.
    ofFlushBitmapStrings();
    glViewport(0, 0, runner.width, std::max(runner.height, 1));
    glClearColor(runner.background[0], runner.background[1], runner.background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
    runner.app->draw();
    ofFlushBitmapStrings();
    glutSwapBuffers();
    runner.firstFrameDrawn = true;
}

void idle() {
    runner.app->update();
    glutPostRedisplay();
}

// The size is stored first, so ofGetWidth() and ofGetHeight() already give the new one inside
// windowResized().
void reshape(int w, int h) {
    runner.width = w;
    runner.height = h;
    runner.app->windowResized(w, h);
}

// freeglut's own exit handler destroys the window and so calls the close hook once more. exit()
// must not be entered again from there: the nested call would also replace the status that the
// process is already ending with (a failing test binary would end with 0).
void endProcess() {
    if (runner.exiting) return;
    runner.exiting = true;
    std::exit(0);
}

void characterPressed(unsigned char key, int, int) {
    runner.app->keyPressed(key);
    if (key == OF_KEY_ESC) endProcess();
}

void characterReleased(unsigned char key, int, int) { runner.app->keyReleased(key); }

// GLUT numbers special keys in the same range as characters, so bit 8 sets them apart:
// GLUT_KEY_LEFT is 100, the code of 'd', and reaches the app as 356.
void specialPressed(int key, int, int) { runner.app->keyPressed(key | 256); }

void specialReleased(int key, int, int) { runner.app->keyReleased(key | 256); }

// Pointer events before the first finished frame are dropped. After it, the position is stored
// before the app's handler runs, so mouseX and mouseY agree with the handler's arguments.
bool trackPointer(int x, int y) {
    if (!runner.firstFrameDrawn) return false;
    runner.app->mouseX = x;
    runner.app->mouseY = y;
    return true;
}

void mouseButton(int button, int state, int x, int y) {
    if (!trackPointer(x, y)) return;
    if (state == GLUT_DOWN) {
        runner.heldMouseButton = button;
        runner.app->mousePressed(x, y, button);
    } else {
        runner.app->mouseReleased(x, y, button);
        runner.app->mouseReleased();
    }
}

void mouseDragged(int x, int y) {
    if (trackPointer(x, y)) runner.app->mouseDragged(x, y, runner.heldMouseButton);
}

void mouseMoved(int x, int y) {
    if (trackPointer(x, y)) runner.app->mouseMoved(x, y);
}

void windowClosed() { endProcess(); }

void deleteAppAtExit() {
    // Set here too, because an exit can begin elsewhere, such as a return from main(); the
    // window's close hook then finds it set and does not call std::exit() again.
    runner.exiting = true;
    if (runner.app == nullptr) return;
    runner.app->exit();
    if (runner.ownsApp) delete runner.app;
    runner.app = nullptr;
}

void startApp(ofBaseApp* app, bool ownsApp) {
    runner.app = app;
    runner.ownsApp = ownsApp;
    app->mouseX = 0;
    app->mouseY = 0;
    if (!runner.exitHandlerRegistered) {
        // Exit handlers run in reverse order of registration, so this one, registered after
        // glutInit(), runs before GLUT's, and the app's exit() still has its window. One
        // registration serves later apps too, as the handler reads runner.app when it runs.
        std::atexit(deleteAppAtExit);
        runner.exitHandlerRegistered = true;
    }
    glutDisplayFunc(display);
    glutIdleFunc(idle);
    glutReshapeFunc(reshape);
    glutKeyboardFunc(characterPressed);
    glutKeyboardUpFunc(characterReleased);
    glutSpecialFunc(specialPressed);
    glutSpecialUpFunc(specialReleased);
    glutMouseFunc(mouseButton);
    glutMotionFunc(mouseDragged);
    glutPassiveMotionFunc(mouseMoved);
    glutCloseFunc(windowClosed);

    ofResetElapsedTimeCounter();
    app->setup();
    app->update();
}

// Matches whole names in the space-separated list: GLX_EXT_swap_control must not be found inside
// GLX_EXT_swap_control_tear, where the character after the match is '_'. A null list gives false.
bool hasGlxExtension(Display* display, const char* name) {
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at && (at = std::strstr(at, name)); at += length) {
        const bool startsToken = at == list || at[-1] == ' ';
        const bool endsToken = at[length] == ' ' || at[length] == '\0';
        if (startsToken && endsToken) return true;
    }
    return false;
}

template <typename Function>
Function glxFunction(const char* name) {
    return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace

void ofSetupOpenGL(ofAppGlutWindow* /*window*/, int w, int h, int mode) {
    static char programName[] = "ofKit";
    static char* argv[] = {programName, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
#ifdef OFKIT_LEAK_SANITIZER
    // GLUT's exit handler closes the display, and Mesa then unloads its driver together with the
    // globals that still reach the driver's blocks: look for leaks before that, not after.
    std::atexit([] { __lsan_do_leak_check(); });
#endif
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_ALPHA);
    glutInitWindowSize(w, h);
    if (mode == OF_GAME_MODE) {
        char gameMode[32];
        std::snprintf(gameMode, sizeof gameMode, "%dx%d", w, h);
        glutGameModeString(gameMode);
        glutEnterGameMode();
    } else {
        glutCreateWindow("");
        if (mode == OF_FULLSCREEN) glutFullScreen();
    }
    ofkit::initGraphics();
    // Asks the window, because full screen or the window manager can give a size other than w by
    // h.
    runner.width = glutGet(GLUT_WINDOW_WIDTH);
    runner.height = glutGet(GLUT_WINDOW_HEIGHT);
}

void ofStartApp(ofBaseApp* app) { startApp(app, false); }

void ofRunApp(ofBaseApp* app) {
    startApp(app, true);
    glutMainLoop();
}

void ofRunLoopPasses(int passes) {
    for (int pass = 0; pass < passes; ++pass) {
        glutMainLoopEvent();
        // glutMainLoopEvent() handles events and redraws but does not run the idle callback, so
        // the pass runs it here.
        idle();
    }
}

int ofGetWidth() { return runner.width; }

int ofGetHeight() { return runner.height; }

void ofBackground(int r, int g, int b) {
    // Only stored here; display() clears with it. A call from draw() comes after that frame's
    // clear and so shows from the next frame on.
    runner.background[0] = static_cast<float>(r) / 255.0f;
    runner.background[1] = static_cast<float>(g) / 255.0f;
    runner.background[2] = static_cast<float>(b) / 255.0f;
}

void ofSetVerticalSync(bool sync) {
    Display* display = glXGetCurrentDisplay();
    // Without a current GLX context, as before ofSetupOpenGL(), the call does nothing.
    if (display == nullptr) return;
    const int interval = sync ? 1 : 0;
    if (hasGlxExtension(display, "GLX_EXT_swap_control")) {
        if (auto swapInterval = glxFunction<PFNGLXSWAPINTERVALEXTPROC>("glXSwapIntervalEXT"))
            swapInterval(display, glXGetCurrentDrawable(), interval);
    } else if (hasGlxExtension(display, "GLX_MESA_swap_control")) {
        if (auto swapInterval = glxFunction<PFNGLXSWAPINTERVALMESAPROC>("glXSwapIntervalMESA"))
            swapInterval(static_cast<unsigned>(interval));
    } else if (hasGlxExtension(display, "GLX_SGI_swap_control")) {
        // SGI's extension cannot switch sync off again: an interval of 0 is an error there.
        if (auto swapInterval = glxFunction<PFNGLXSWAPINTERVALSGIPROC>("glXSwapIntervalSGI"))
            if (sync) swapInterval(interval);
    }
}
