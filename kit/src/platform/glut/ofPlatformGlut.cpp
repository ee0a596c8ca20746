// Platform side over freeglut and GLX (Linux and other X11 systems).

#include "ofKit.h"
#include "ofPlatform.h"

#include <GL/freeglut.h>
#include <GL/glx.h>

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

void display() { ofkit::frame::display(); }

void idle() { ofkit::frame::idle(); }

void reshape(int w, int h) { ofkit::frame::reshape(w, h); }

void characterPressed(unsigned char key, int, int) { ofkit::frame::keyPressed(key); }

void characterReleased(unsigned char key, int, int) { ofkit::frame::keyReleased(key); }

void specialPressed(int key, int, int) { ofkit::frame::keyPressed(key | 256); }

void specialReleased(int key, int, int) { ofkit::frame::keyReleased(key | 256); }

void mouseButton(int button, int state, int x, int y) {
    ofkit::frame::mouseButton(button, state == GLUT_DOWN, x, y);
}

void mouseDragged(int x, int y) { ofkit::frame::mouseMoved(x, y, true); }

void mouseMoved(int x, int y) { ofkit::frame::mouseMoved(x, y, false); }

void windowClosed() { ofkit::frame::closeRequested(); }

void installCallbacks() {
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
}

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

namespace ofkit::platform {

void openWindow(int width, int height, int mode) {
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
    installCallbacks();
}

void windowSize(int& width, int& height) {
    width = glutGet(GLUT_WINDOW_WIDTH);
    height = glutGet(GLUT_WINDOW_HEIGHT);
}

void runLoop() {
    glutMainLoop();
    std::exit(0);
}

void processEvents() { glutMainLoopEvent(); }

void requestRedisplay() { glutPostRedisplay(); }

void swapBuffers() { glutSwapBuffers(); }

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
