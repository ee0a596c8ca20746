/*
 * Moves and resizes the kit's window through GLUT, and builds a Frame by two routes: the X server
 * for what a window shows, glReadPixels for what was just drawn into the back buffer. Both routes
 * store rows from the top as 0xRRGGBB, so their frames can be compared pixel by pixel. A move or
 * resize takes effect only as events are handled, so those two functions pump GLUT's loop until
 * the new geometry is reported.
 */
#include "Framebuffer.h"

#include "ofKit.h"
#include "ofKitControl.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xutil.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

Frame readDrawable(Display* display, Window window, int width, int height) {
    // The server must have handled every request sent so far before the image is taken.
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) throw std::runtime_error("XGetImage failed");
    Frame frame{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            frame.pixels[static_cast<std::size_t>(row) * width + column] =
                static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF);
    XDestroyImage(image);
    return frame;
}

// Tests the condition before the clock, so a condition that already holds returns without handling
// an event. After ten seconds it throws with `what` as the message.
template <typename Condition>
void pumpEventsUntil(Condition done, const char* what) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error(what);
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

void placeKitWindowOnScreen(int x, int y) {
    glutPositionWindow(x, y);
    pumpEventsUntil([&] { return glutGet(GLUT_WINDOW_X) == x && glutGet(GLUT_WINDOW_Y) == y; },
                    "the kit's window did not move");
}

void resizeKitWindow(int width, int height) {
    glutReshapeWindow(width, height);
    // Waits on the kit's own size rather than GLUT's, because the frame functions below take their
    // dimensions from it.
    pumpEventsUntil([&] { return ofGetWidth() == width && ofGetHeight() == height; },
                    "the kit did not see the new window size");
}

// A loop pass draws the app as it stands and shows it; its update comes after the frame.
Frame renderKitFrame() {
    ofRunLoopPasses(1);
    // XSync covers X requests only; this makes GL complete its drawing before the server is asked
    // for the picture.
    glFinish();
    return readDrawable(glXGetCurrentDisplay(), glXGetCurrentDrawable(), ofGetWidth(), ofGetHeight());
}

// Needs a current GLX context, which supplies the display.
Frame readWindow(unsigned long window) { return readWindow(glXGetCurrentDisplay(), window); }

Frame readWindow(Display* display, unsigned long window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        throw std::runtime_error("no window " + std::to_string(window));
    // Wine draws a window's OpenGL into a child of the same size that the server keeps apart
    // from its parent (redirected), so the picture is read from that child.
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Stays the window itself when no child fits. XQueryTree lists children from bottom to top, so
    // among several that fit the topmost wins.
    Window shown = window;
    if (XQueryTree(display, window, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes child;
            if (XGetWindowAttributes(display, children[i], &child) && child.map_state == IsViewable &&
                child.x == 0 && child.y == 0 && child.width == attributes.width && child.height == attributes.height)
                shown = children[i];
        }
        if (children) XFree(children);
    }
    return readDrawable(display, shown, attributes.width, attributes.height);
}

Frame drawScratchFrame(const std::function<void()>& drawing) {
    const int width = ofGetWidth();
    const int height = ofGetHeight();
    glDrawBuffer(GL_BACK);
    glViewport(0, 0, width, height);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The kit keeps its transform to itself; GL's own drawing gets the same pixel frame.
    ofSetupScreen();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is `height` and top is 0, so y grows downwards and one unit is one pixel.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    drawing();
    glFinish();

    Frame frame{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    std::vector<unsigned char> rgba(frame.pixels.size() * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // At height 48, row 0 takes GL's row 47 and row 47 takes GL's row 0; the alpha byte is
    // dropped.
    for (int row = 0; row < height; ++row) {
        // GL counts rows from the bottom.
        const unsigned char* source = &rgba[static_cast<std::size_t>(height - 1 - row) * width * 4];
        for (int column = 0; column < width; ++column, source += 4)
            frame.pixels[static_cast<std::size_t>(row) * width + column] =
                (std::uint32_t{source[0]} << 16) | (std::uint32_t{source[1]} << 8) | source[2];
    }
    return frame;
}
