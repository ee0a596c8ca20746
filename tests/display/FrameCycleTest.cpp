#include "ofDrawing.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "support/FloatBits.h"
#include "support/WindowPoint.h"

// Before Xlib, whose macros None and Bool would break googletest's declarations.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include "support/CloseRequest.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// What the window showed at each of the process's first buffer swaps: the back buffer's
// bottom-left pixel, read just before freeglut's glXSwapBuffers reaches GLX. Defining the
// function here puts it in front of libGLX's for every library that calls it.
namespace {
std::vector<std::array<GLubyte, 3>> swappedCorners;
}

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    if (swappedCorners.size() < 16) {
        GLint readBuffer = GL_BACK;
        glGetIntegerv(GL_READ_BUFFER, &readBuffer);
        glReadBuffer(GL_BACK);
        std::array<GLubyte, 3> corner{};
        glReadPixels(0, 0, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, corner.data());
        glReadBuffer(static_cast<GLenum>(readBuffer));
        swappedCorners.push_back(corner);
    }
    using Swap = void (*)(Display*, GLXDrawable);
    static const auto swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    swap(display, drawable);
}

// Run once right after freeglut's next reading of its connection: what a test sends from it
// arrives after that reading, as an event does that the server sends at that very moment.
namespace {
std::function<void()> afterFreeglutReads;
}

extern "C" void glutMainLoopEvent() {
    using Read = void (*)();
    static const auto read = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "glutMainLoopEvent"));
    read();
    if (!afterFreeglutReads) return;
    const std::function<void()> hook = std::move(afterFreeglutReads);
    afterFreeglutReads = nullptr;
    hook();
}

namespace {

// Writes down every hook the kit calls, in order, with what the hook could see at that moment.
class RecordingApp : public ofBaseApp {
public:
    void setup() override {
        events.push_back("setup");
        clockAtSetup = ofGetElapsedTimef();
        mouseAtSetup[0] = mouseX;
        mouseAtSetup[1] = mouseY;
        ofBackground(10, 20, 30);
    }
    void update() override { events.push_back("update"); }
    void draw() override {
        events.push_back("draw");
        glGetIntegerv(GL_VIEWPORT, viewport);
        glReadPixels(5, 5, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, cleared);
        const ofkit::Matrix toClip = ofkit::drawing::clipTransform();
        transforms.emplace_back(toClip.begin(), toClip.end());
        // Left in place on purpose: the next frame must start from the pixel frame again.
        ofTranslate(100.0f, 50.0f, 0.0f);
        ofScale(2.0f, -3.0f, 1.0f);
    }
    void keyPressed(int key) override { events.push_back("press " + std::to_string(key)); }
    void keyReleased(int key) override { events.push_back("release " + std::to_string(key)); }

    std::vector<std::string> events;
    float clockAtSetup = -1.0f;
    int mouseAtSetup[2] = {-1, -1};
    GLint viewport[4] = {};
    GLubyte cleared[3] = {};
    // The kit's transform from the app's coordinates to clip coordinates, as each draw began.
    std::vector<std::vector<float>> transforms;
};

class FrameCycleTest : public testing::Test {
protected:
    void SetUp() override {
        app.mouseX = 17;
        app.mouseY = -4;
        ofManualClock::milliseconds += 250;  // the kit must reset the clock itself, right before setup
        ofStartApp(&app);
    }
    void TearDown() override { ofStopApp(); }

    // The recorded hooks with keys left out, and repaints folded into the draw before them:
    // a repaint shows the latest update again and adds no step, so only the pairing matters.
    static std::vector<std::string> frames(const std::vector<std::string>& events) {
        std::vector<std::string> folded;
        for (const std::string& event : events) {
            if (event.rfind("press", 0) == 0 || event.rfind("release", 0) == 0) continue;
            if (event == "draw" && !folded.empty() && folded.back() == "draw") continue;
            folded.push_back(event);
        }
        return folded;
    }

    // Runs loop passes until the kit has delivered `count` key events, or gives up.
    void waitForKeyEvents(std::size_t count) {
        for (int pass = 0; pass < 200 && keyEvents().size() < count; ++pass) ofRunLoopPasses(1);
    }

    std::vector<std::string> keyEvents() const {
        std::vector<std::string> keys;
        for (const std::string& event : app.events)
            if (event.rfind("press", 0) == 0 || event.rfind("release", 0) == 0) keys.push_back(event);
        return keys;
    }

    ofManualClockScope clock{123456};
    RecordingApp app;
};

TEST_F(FrameCycleTest, SetupThenOneUpdateThenUpdateAndDrawAlternate) {
    ASSERT_EQ(app.events, (std::vector<std::string>{"setup", "update"}));

    constexpr int passes = 40;
    ofRunLoopPasses(passes);
    std::vector<std::string> expected = {"setup", "update"};
    for (int pass = 0; pass < passes; ++pass) {
        expected.push_back("draw");
        expected.push_back("update");
    }
    EXPECT_EQ(frames(app.events), expected);
}

TEST_F(FrameCycleTest, SetupSeesAFreshClockAndNoPointer) {
    EXPECT_EQ(bitsOf(app.clockAtSetup), 0u) << app.clockAtSetup;
    EXPECT_EQ(app.mouseAtSetup[0], 0);
    EXPECT_EQ(app.mouseAtSetup[1], 0);
}

// Where the current transforms put a point, in window pixels with y counted from the top.
WindowPoint toWindow(const std::vector<float>& toClip, float x, float y, const GLint (&viewport)[4]) {
    const double point[4] = {x, y, 0.0, 1.0};
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = toClip[row] * point[0] + toClip[4 + row] * point[1] + toClip[8 + row] * point[2] +
                    toClip[12 + row] * point[3];
    const double windowX = viewport[0] + (clip[0] / clip[3] + 1.0) / 2.0 * viewport[2];
    const double windowY = viewport[1] + (clip[1] / clip[3] + 1.0) / 2.0 * viewport[3];
    return {windowX, viewport[3] - windowY};
}

TEST_F(FrameCycleTest, EveryDisplayStartsClearedInThePixelFrame) {
    ofRunLoopPasses(5);
    ASSERT_EQ(app.transforms.size(), 5u);

    EXPECT_EQ(app.viewport[0], 0);
    EXPECT_EQ(app.viewport[1], 0);
    EXPECT_EQ(app.viewport[2], 1024);
    EXPECT_EQ(app.viewport[3], 768);
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);

    // The background chosen in setup, not the kit's grey.
    EXPECT_EQ(app.cleared[0], 10);
    EXPECT_EQ(app.cleared[1], 20);
    EXPECT_EQ(app.cleared[2], 30);

    // Each draw leaves a translation and a scale behind; none of it reaches the next frame.
    for (const std::vector<float>& transform : app.transforms) EXPECT_EQ(transform, app.transforms.front());

    const WindowPoint origin = toWindow(app.transforms.front(), 0.0f, 0.0f, app.viewport);
    const WindowPoint corner = toWindow(app.transforms.front(), 1024.0f, 768.0f, app.viewport);
    EXPECT_NEAR(origin.x, 0.0, 1e-3);
    EXPECT_NEAR(origin.y, 0.0, 1e-3);
    EXPECT_NEAR(corner.x, 1024.0, 1e-3);
    EXPECT_NEAR(corner.y, 768.0, 1e-3);
}

// --- Keys, sent to the window as X events --------------------------------------------------

class KitWindow {
public:
    KitWindow() : display(glXGetCurrentDisplay()), window(glXGetCurrentDrawable()) {}

    void sendKey(KeySym keysym, bool press, Time time) {
        XKeyEvent event{};
        event.type = press ? KeyPress : KeyRelease;
        event.display = display;
        event.window = window;
        event.root = DefaultRootWindow(display);
        event.time = time;
        event.keycode = XKeysymToKeycode(display, keysym);
        event.same_screen = True;
        ASSERT_NE(event.keycode, 0u) << "no key for keysym " << keysym;
        XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
        XFlush(display);
    }

    // What the window system tells a window whose keyboard focus went to another window.
    void sendFocusOut() {
        XFocusChangeEvent event{};
        event.type = FocusOut;
        event.display = display;
        event.window = window;
        event.mode = NotifyNormal;
        event.detail = NotifyNonlinear;
        XSendEvent(display, window, False, FocusChangeMask, reinterpret_cast<XEvent*>(&event));
        XSync(display, False);
    }

private:
    Display* display;
    Window window;
};

TEST_F(FrameCycleTest, CharacterKeysArriveAsTheirCodeAndSpecialKeysWith256) {
    struct KeyCase {
        KeySym keysym;
        int code;
    };
    const KeyCase keys[] = {
        {XK_Left, 356},  {XK_Up, 357},       {XK_Right, 358},   {XK_Down, 359},   {XK_F1, 257},
        {XK_F12, 268},   {XK_Prior, 360},    {XK_Home, 362},    {XK_Insert, 364}, {XK_Shift_L, 368},
        {XK_a, 'a'},     {XK_space, ' '},    {XK_Return, 13},   {XK_Tab, 9},      {XK_BackSpace, 8},
    };
    KitWindow window;
    std::vector<std::string> expected;
    Time time = 1000;
    for (const KeyCase& key : keys) {
        window.sendKey(key.keysym, true, ++time);
        window.sendKey(key.keysym, false, ++time);
        expected.push_back("press " + std::to_string(key.code));
        expected.push_back("release " + std::to_string(key.code));
    }
    waitForKeyEvents(expected.size());
    EXPECT_EQ(keyEvents(), expected);
}

// A held key repeats as release and press pairs. GLUT would drop such pairs while the key is
// still down if repeats were switched off; the kit leaves them on, and passes every event on.
TEST_F(FrameCycleTest, RepeatedKeysAreAllDelivered) {
    EXPECT_EQ(glutDeviceGet(GLUT_DEVICE_IGNORE_KEY_REPEAT), 0);
    EXPECT_NE(glutDeviceGet(GLUT_DEVICE_KEY_REPEAT), GLUT_KEY_REPEAT_OFF);

    KitWindow window;
    window.sendKey(XK_Up, true, 5000);
    for (Time time = 5030; time <= 5090; time += 30) {
        window.sendKey(XK_Up, false, time);
        window.sendKey(XK_Up, true, time);
    }
    window.sendKey(XK_Up, false, 5200);

    std::vector<std::string> expected = {"press 357"};
    for (int repeat = 0; repeat < 3; ++repeat) {
        expected.push_back("release 357");
        expected.push_back("press 357");
    }
    expected.push_back("release 357");
    waitForKeyEvents(expected.size());
    EXPECT_EQ(keyEvents(), expected);
}

// The glut side's focus loss reaches the core: keys sent to the window as X events, then the
// focus taken away. Each key the app holds gets one release, however often it was pressed
// (Windows and browsers repeat a held key as presses alone), and a second loss finds none.
TEST_F(FrameCycleTest, LosingTheFocusReleasesEachHeldKeyOnce) {
    const struct {
        const char* name;
        std::vector<std::pair<KeySym, bool>> keys;  // pressed (true) or released
        std::vector<std::string> events;
    } cases[] = {
        {"keys held, one let go",
         {{XK_a, true}, {XK_Up, true}, {XK_Left, true}, {XK_a, false}},
         {"press 97", "press 357", "press 356", "release 97", "release 356", "release 357"}},
        {"presses repeated",
         {{XK_Up, true}, {XK_a, true}, {XK_Up, true}, {XK_a, true}},
         {"press 357", "press 97", "press 357", "press 97", "release 97", "release 357"}},
    };
    KitWindow window;
    Time time = 6000;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        app.events.clear();
        for (const auto& [keysym, pressed] : row.keys) window.sendKey(keysym, pressed, ++time);
        waitForKeyEvents(row.keys.size());
        window.sendFocusOut();
        waitForKeyEvents(row.events.size());
        window.sendFocusOut();  // nothing is held any more
        ofRunLoopPasses(20);
        EXPECT_EQ(keyEvents(), row.events);
    }
}

// freeglut's connection and the kit's watch on the focus are not ordered with each other: a key
// press (an auto-repeat) sent just before the focus left may still be unread on freeglut's
// connection when the watch reports the loss. The press must still come before the releases.
TEST_F(FrameCycleTest, APressStillUnreadWhenTheFocusLeavesEndsReleased) {
    KitWindow window;
    window.sendFocusOut();
    afterFreeglutReads = [&window] { window.sendKey(XK_Up, true, 8000); };
    ofRunLoopPasses(20);
    EXPECT_EQ(keyEvents(), (std::vector<std::string>{"press 357", "release 357"}));
}

// --- Ending the process ----------------------------------------------------------------------

// Reports on stderr what the kit does to it on the way out.
class ExitReportingApp : public ofBaseApp {
public:
    ~ExitReportingApp() override { std::fprintf(stderr, "deleted;"); }
    void draw() override { std::fprintf(stderr, "draw;"); }
    void keyPressed(int key) override { std::fprintf(stderr, "press %d;", key); }
    void keyReleased(int key) override { std::fprintf(stderr, "release %d;", key); }
    void exit() override { std::fprintf(stderr, "exit;"); }
    // A kit that missed the ending would loop for ever; end with a status that says so.
    void update() override {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(10)) {
            std::fprintf(stderr, "still running;");
            std::_Exit(3);
        }
    }

private:
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// Each ending runs in a fresh process with its own window: the kit ends the whole process.
class FrameCycleEndTest : public testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Escape (once the app has seen it) and a close are requests to quit. The kit answers them the
// same way whether it runs the loop itself or a test runs it pass by pass: the app sees nothing
// after the request (the key that follows it included), its exit() runs, it is deleted if the
// kit owns it, and the process ends with status 0.
TEST_F(FrameCycleEndTest, AQuitEndsTheRunWithStatusZeroAndNothingReachesTheAppAfterIt) {
    const struct {
        const char* request;
        bool passByPass;
        const char* output;
    } table[] = {
        {"Escape", false, "^(draw;)*press 27;exit;deleted;$"},
        {"Escape", true, "^(draw;)*press 27;exit;$"},
        {"close", false, "^(draw;)*exit;deleted;$"},
        {"close", true, "^(draw;)*exit;$"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(std::string(row.request) + (row.passByPass ? ", pass by pass" : ", ofRunApp"));
        EXPECT_EXIT(
            {
                KitWindow window;
                if (row.request == std::string("Escape")) {
                    window.sendKey(XK_Escape, true, 100);
                    window.sendKey(XK_Escape, false, 110);
                } else {
                    sendCloseRequest(glXGetCurrentDisplay(), glXGetCurrentDrawable());
                }
                window.sendKey(XK_a, true, 120);
                window.sendKey(XK_a, false, 130);
                if (!row.passByPass) ofRunApp(new ExitReportingApp);
                ofStartApp(new ExitReportingApp);
                for (;;) ofRunLoopPasses(1);
            },
            testing::ExitedWithCode(0), row.output);
    }
}

// freeglut closes the window from its own exit handler, which reaches the kit's close hook while
// the process is already ending; that must not turn the status into 0.
TEST_F(FrameCycleEndTest, AnExitElsewhereKeepsItsStatus) {
    EXPECT_EXIT(
        {
            ofStartApp(new ExitReportingApp);
            ofRunLoopPasses(2);
            std::exit(5);
        },
        testing::ExitedWithCode(5), "^(draw;)*exit;$");
}

// The kit's own default background is grey. Nothing may show it, nor anything else the app did
// not choose: the first frame swapped is cleared to the background that setup chose, and the
// app's frames follow. (The renderer's warm-up draws a frame of its own, which stays unseen.)
class FirstFramesApp : public ofBaseApp {
public:
    void setup() override { ofBackground(10, 20, 30); }
    void draw() override {
        ofSetColor(40, 50, 60);
        ofBeginShape();
        ofVertex(0.0f, 0.0f);
        ofVertex(static_cast<float>(ofGetWidth()), 0.0f);
        ofVertex(static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
        ofVertex(0.0f, static_cast<float>(ofGetHeight()));
        ofEndShape(false);
        ++frames;
    }
    int frames = 0;
};

TEST_F(FrameCycleEndTest, TheFirstFrameShownIsTheAppsBackgroundThenItsOwnFrames) {
    EXPECT_EXIT(
        {
            FirstFramesApp app;
            ofStartApp(&app);
            for (int pass = 0; pass < 200 && app.frames < 3; ++pass) ofRunLoopPasses(1);
            for (const auto& corner : swappedCorners) std::fprintf(stderr, "%d,%d,%d;", corner[0], corner[1], corner[2]);
            std::fflush(stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "^10,20,30;(40,50,60;){3}$");
}

}  // namespace
