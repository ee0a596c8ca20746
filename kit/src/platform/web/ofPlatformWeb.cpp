// Platform side for a web page, built with emscripten: the window is the page's <canvas id="canvas">,
// the loop is the browser's animation frame, and keys come from the page's keyboard events.
//
// What differs from a desktop window, and why:
//   - The loop cannot block. repeatPasses() hands the core's pass to the browser, which calls it
//     once per animation frame. The browser shows what the canvas holds once the pass returns.
//   - Key events are queued as they arrive and handed to the frame cycle at the start of the next
//     iteration, as a desktop loop takes them from its event queue.
//   - A page cannot end its process. Escape stops the loop, calls the page's Module.onExit(0), which
//     says on the page that the demo ended, and then ends the app (its exit() runs and it is
//     deleted) through the frame cycle, whose exit() only unwinds the iteration.
//   - While the tab is hidden the loop is paused, so a hidden tab costs nothing; losing the focus or
//     hiding the tab is a focus loss. The app's clock is paused with the loop: a browser
//     runs nothing of a hidden tab, and a step as long as the absence would throw the ships off
//     (a step of more than 0.2 s already makes the RK4 ship unstable).
//   - The window keeps the size the app asked for, so the app always lays out the frame it was
//     written for; the page scales the canvas on screen to fit the browser window.
//   - Buffer swaps are the browser's, always tied to the display's refresh: setSwapInterval does
//     nothing.
//   - A page's first frames come at an uneven pace while the browser sets up its drawing (a gap of
//     a fifth of a second after the first few is common), and the app would take such a gap as one
//     long step. So the core holds the app's clock until the frames come at a steady pace
//     (docs/kit.md); until then each frame shows the app's first state again, with no update. The
//     first steps are then ordinary frame times, as after the desktop's warm-up frame.
//   - The page's own controls (on-screen buttons) hand key events to the same queue as the
//     keyboard, through ofkitWebKey(): the app cannot tell a button from its key.

#include "ofKit.h"
#include "ofPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* canvas = "#canvas";

struct KeyEvent {
    int key;
    bool pressed;
};

struct WebWindow {
    bool firstFrameShown = false;
    bool ended = false;
    bool (*pass)() = nullptr;  // the core's, once per animation frame
    // Key events that arrived since the last iteration.
    static constexpr std::size_t pressSlots = 48;
    std::array<KeyEvent, 64> pendingKeys{};
    std::size_t pendingKeyCount = 0;
};

WebWindow window;

// The kit's code of a key as the page names it (KeyboardEvent.key), or -1 for keys it has none for.
int kitKey(const EmscriptenKeyboardEvent& event) {
    const char* name = event.key;
    if (std::strlen(name) == 1 && static_cast<unsigned char>(name[0]) < 128) return static_cast<unsigned char>(name[0]);
    static constexpr struct {
        const char* name;
        ofKeyCode kit;
    } keys[] = {
        {"Escape", OF_KEY_ESC},
        {"Enter", OF_KEY_RETURN},
        {"Tab", OF_KEY_TAB},
        {"Backspace", OF_KEY_BACKSPACE},
        {"Delete", OF_KEY_DEL},
        {"ArrowLeft", OF_KEY_LEFT},
        {"ArrowUp", OF_KEY_UP},
        {"ArrowRight", OF_KEY_RIGHT},
        {"ArrowDown", OF_KEY_DOWN},
        {"PageUp", OF_KEY_PAGE_UP},
        {"PageDown", OF_KEY_PAGE_DOWN},
        {"Home", OF_KEY_HOME},
        {"End", OF_KEY_END},
        {"Insert", OF_KEY_INSERT},
    };
    for (const auto& key : keys)
        if (std::strcmp(name, key.name) == 0) return key.kit;
    if (name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        const int number = std::atoi(name + 1);
        if (number >= 1 && number <= 12) return OF_KEY_F1 + number - 1;
    }
    return -1;
}

void queueKey(int key, bool pressed) {
    // When frames stall, repeated presses pile up; the last slots are kept for releases, so that
    // dropping presses never leaves a key held.
    const std::size_t room = pressed ? WebWindow::pressSlots : window.pendingKeys.size();
    if (window.pendingKeyCount == room) return;
    window.pendingKeys[window.pendingKeyCount++] = {key, pressed};
}

EM_BOOL keyEvent(int eventType, const EmscriptenKeyboardEvent* event, void* /*userData*/) {
    // The browser's own shortcuts (reload, close tab, ...) stay the browser's.
    if (event->ctrlKey || event->altKey || event->metaKey) return EM_FALSE;
    const int key = kitKey(*event);
    if (key < 0) return EM_FALSE;
    queueKey(key, eventType == EMSCRIPTEN_EVENT_KEYDOWN);
    // Handled keys do not also scroll the page or move the focus.
    return EM_TRUE;
}

// The keys still queued are dropped with the keys held: each ends released.
void loseFocus() {
    window.pendingKeyCount = 0;
    ofkit::frame::focusLost();
}

EM_BOOL focusLeft(int /*eventType*/, const EmscriptenFocusEvent* /*event*/, void* /*userData*/) {
    loseFocus();
    return EM_FALSE;
}

EM_BOOL visibilityChanged(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* /*userData*/) {
    if (window.ended) return EM_FALSE;
    if (event->hidden) {
        loseFocus();
        emscripten_pause_main_loop();
        ofkit::frame::suspended();
    } else {
        ofkit::frame::resumed();
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

[[noreturn]] void endDemo() {
    window.ended = true;
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module['onExit']) Module['onExit'](0);
    });
    ofkit::frame::loopEnded();
}

void iterate() {
    const bool clockWasHeld = ofkit::frame::clockHeldForPace();
    if (!window.pass()) endDemo();
    if (clockWasHeld && !ofkit::frame::clockHeldForPace()) {
        EM_ASM({
            if (Module['onClockStarted']) Module['onClockStarted']();
        });
    }
    if (!window.firstFrameShown) {
        window.firstFrameShown = true;
        EM_ASM({
            if (Module['onFirstFrame']) Module['onFirstFrame']();
        });
    }
}

}  // namespace

namespace ofkit::platform {

void openWindow(int width, int height, int /*mode*/) {
    // A page has no full screen or game mode without a user gesture: every mode is the canvas.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;      // an opaque window, as on the desktop
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;  // pixels as a desktop GL draws them, unsmoothed
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvas, &attributes);
    if (context <= 0) {
        // stderr goes where the page shows errors.
        ofkit::frame::displayUnusable(
            "this browser offers no WebGL; turn on hardware acceleration in its "
            "settings, or open the page in another browser.");
    }
    emscripten_webgl_make_context_current(context);

    // The drawing buffer is the window the app asked for, whatever the size of the page.
    emscripten_set_canvas_element_size(canvas, width, height);

    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyEvent);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, keyEvent);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, focusLeft);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, visibilityChanged);
    ofkit::frame::holdClockUntilSteadyPace(true);
}

void windowSize(int& width, int& height) { emscripten_get_canvas_element_size(canvas, &width, &height); }

// The page's title names the program.
std::string programName() { return emscripten_run_script_string("document.title"); }

void pollEvents() {
    // Taken out of the queue first: a key may end the app (Escape), and that unwinds this loop.
    const std::size_t count = window.pendingKeyCount;
    window.pendingKeyCount = 0;
    for (std::size_t next = 0; next < count; ++next) {
        const KeyEvent event = window.pendingKeys[next];
        if (event.pressed)
            frame::keyPressed(event.key);
        else
            frame::keyReleased(event.key);
    }
}

// The browser paces the loop, and runs none of it while the tab is hidden.
void waitForEvents(int /*milliseconds*/) {}

bool windowVisible() { return true; }

// The browser shows what the canvas holds once the pass returns: there is nothing to swap.
void showFrame() {}

void repeatPasses(bool (*pass)()) {
    window.pass = pass;
    // 0 frames per second: once per animation frame. With simulate_infinite_loop set, the call
    // unwinds main() back to the browser and never returns.
    emscripten_set_main_loop(iterate, 0, EM_TRUE);
    __builtin_unreachable();
}

void setSwapInterval(int /*interval*/) {}

}  // namespace ofkit::platform

// The page's own controls press and release keys through here, with the kit's key codes; the
// events join the keyboard's in one queue.
extern "C" EMSCRIPTEN_KEEPALIVE void ofkitWebKey(int key, int pressed) { queueKey(key, pressed != 0); }
