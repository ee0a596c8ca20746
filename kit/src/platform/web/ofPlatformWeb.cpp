// Platform side for a web page, built with emscripten: the window is the page's <canvas id="canvas">,
// the loop is the browser's animation frame, and keys come from the page's keyboard events.
//
// What differs from a desktop window, and why, is docs/web.md's "What differs from the desktop":
// the loop is handed to the browser (ofWebFrames.js) and rests while nothing can change; key
// events, the keyboard's and the page's controls' alike, wait in one queue for the next pass;
// Escape ends the app but not the process; a hidden tab or a lost GL context pauses the demo.
// What the kit calls on the page, and the page on the kit, is listed in ofKitWeb.h.

#include "ofDrawing.h"
#include "ofKeyTable.h"
#include "ofKit.h"
#include "ofKitWeb.h"
#include "ofPlatform.h"

#include <emscripten/emscripten.h>
#include <emscripten/eventloop.h>

#include <array>
#include <cstring>
#include <string>

// ofWebFrames.js: the core's pass once per animation frame, from ofkitRunFrames() until
// ofkitStopFrames(), resting for as long as each pass says unless ofkitWakeFrames() wakes it.
extern "C" void ofkitRunFrames(double (*pass)());
extern "C" void ofkitStopFrames();
extern "C" void ofkitWakeFrames();

// ofWebGL.js: the canvas `selector` names, `width` x `height`, with a WebGL 1 context of the given
// attributes (0 or 1) as the current one; 0 where the browser offers none, else 1.
extern "C" int ofkitWebCreateContext(const char* selector, int width, int height, int alpha, int depth, int antialias);
extern "C" void ofkitWebCanvasSize(int* width, int* height);

// ofWebEvents.js: the page's key, focus, visibility and context events, from here on, to these
// handlers. A key's KeyboardEvent.key and .code are written to keyNames first, .code 32 bytes on.
extern "C" void ofkitWebListen(char* keyNames, int (*keyEvent)(int pressed, int withShortcutModifier),
                               void (*focusLost)(), void (*visibilityChanged)(int hidden), void (*contextLost)(),
                               void (*contextRestored)());

void offerWebBench();  // ofWebBench.cpp

namespace {

constexpr const char* canvas = "#canvas";

struct KeyEvent {
    int key;
    void (*report)(int key);  // frame::keyPressed, keyReleased or keyTapped
};

struct WebWindow {
    bool firstFrameShown = false;
    bool ended = false;
    bool (*pass)() = nullptr;  // the core's, once per animation frame
    bool hidden = false;
    bool contextLost = false;
    std::string frameTextLines;
    // Key events that arrived since the last iteration.
    static constexpr std::size_t pressSlots = 48;
    std::array<KeyEvent, 64> pendingKeys{};
    std::size_t pendingKeyCount = 0;
};

WebWindow window;

// The latest key event's KeyboardEvent.key, and from codeNameOffset on its KeyboardEvent.code,
// each ending in a 0 (ofWebEvents.js).
constexpr std::size_t codeNameOffset = 32;
std::array<char, 2 * codeNameOffset> keyNames{};

// The kit's keys that type no printable sign, and the page's name (KeyboardEvent.key) for each.
constexpr struct {
    const char* name;
    int kit;
} characterKeys[] = {
    {"Escape", OF_KEY_ESC},          {"Enter", OF_KEY_RETURN}, {"Tab", OF_KEY_TAB},
    {"Backspace", OF_KEY_BACKSPACE}, {"Delete", OF_KEY_DEL},
};

#define OFKIT_WEB_KEY(kit, glut, win32, web) {web, kit},
constexpr struct {
    const char* code;
    int kit;
} specialKeys[] = {OFKIT_SPECIAL_KEYS(OFKIT_WEB_KEY)};
#undef OFKIT_WEB_KEY

int specialKey(const char* name) {
    for (const auto& key : specialKeys)
        if (std::strcmp(name, key.code) == 0) return key.kit;
    return -1;
}

// The kit's code of a key as the page reports it, or -1 for keys it has none for: a character
// as typed, else the key where it lies on the keyboard (KeyboardEvent.code: Shift left or right,
// the keypad's Delete), else what it does (the keypad's 4 without Num Lock is ArrowLeft).
int kitKey(const char* name, const char* code) {
    if (std::strlen(name) == 1 && static_cast<unsigned char>(name[0]) < 128) return static_cast<unsigned char>(name[0]);
    const int byPlace = specialKey(code);
    if (byPlace >= 0) return byPlace;
    for (const auto& key : characterKeys)
        if (std::strcmp(name, key.name) == 0) return key.kit;
    return specialKey(name);
}

bool modifierKey(int key) { return key >= OF_KEY_LEFT_SHIFT && key <= OF_KEY_RIGHT_SUPER; }

// The page's scripts find the kit's key codes by name, as ofKit.h gives them: Module.kitKeys.
EM_JS(void, publishKey, (const char* name, int code),
      { (Module['kitKeys'] = Module['kitKeys'] || {})[UTF8ToString(name)] = code; });

// Before the page's scripts hear that the runtime is ready.
const bool keysPublished = [] {
    for (const auto& key : characterKeys) publishKey(key.name, key.kit);
#define OFKIT_PUBLISH_KEY(kit, glut, win32, web) publishKey(#kit, kit);
    OFKIT_SPECIAL_KEYS(OFKIT_PUBLISH_KEY)
#undef OFKIT_PUBLISH_KEY
    return true;
}();

// Something came that may change what the next pass does: a resting loop runs it.
void wake() {
    ofkit::frame::woken();
    ofkitWakeFrames();
}

void queueKey(int key, void (*report)(int key)) {
    // When frames stall, repeated presses pile up; the last slots are kept for releases, so that
    // dropping presses never leaves a key held.
    const std::size_t room = report != ofkit::frame::keyReleased ? WebWindow::pressSlots : window.pendingKeys.size();
    if (window.pendingKeyCount == room) return;
    window.pendingKeys[window.pendingKeyCount++] = {key, report};
    wake();
}

// Whether one of the page's own controls (a button, a link) has the keyboard focus.
EM_JS(bool, controlHasFocus, (), {
    const focused = document.activeElement;
    return focused != null && focused != document.body;
});

// Whether a field of the page (an input, such as a number's) has the keyboard focus: the keys
// pressed in it, arrows too, are the field's, not the app's.
EM_JS(bool, fieldHasFocus, (), {
    const focused = document.activeElement;
    return focused != null && focused.tagName == 'INPUT';
});

// Returns whether the browser's own handling of the key is to be prevented.
int keyEvent(int pressed, int withShortcutModifier) {
    const int key = kitKey(keyNames.data(), keyNames.data() + codeNameOffset);
    // A release still reaches the app in a field: a key held as the focus moved into one is let go.
    if (key < 0 || (pressed && fieldHasFocus())) return 0;
    // The browser's own shortcuts (reload, close tab, ...) stay the browser's: the app hears of
    // the modifiers themselves, but of no key pressed with one.
    const bool modifier = modifierKey(key);
    if (!modifier && withShortcutModifier) return 0;
    queueKey(key, pressed ? ofkit::frame::keyPressed : ofkit::frame::keyReleased);
    if (modifier) return 0;
    // Handled keys do not also scroll the page, but the focus moves on and a control is pressed.
    const bool forControl = (key == '\r' || key == ' ') && controlHasFocus();
    return key == '\t' || forControl ? 0 : 1;
}

// The keys still queued are dropped with the keys held: each ends released.
void loseFocus() {
    window.pendingKeyCount = 0;
    ofkit::frame::focusLost();
}

double iterate();

// The frames run once the loop has its pass, unless the tab is hidden or the GL context lost.
void runFramesUnlessHeld() {
    if (window.pass != nullptr && !window.hidden && !window.contextLost) ofkitRunFrames(iterate);
}

// The last frame drawn again, at rest too: the page's look changed, or the GL context was lost
// with what it held.
void repaint() {
    ofkit::frame::repaintRequested();
    wake();
}

// A hidden tab and a lost GL context pause the demo alike: a focus loss, no frames, the app's
// clock stopped. It goes on once neither holds.
void pauseDemo() {
    loseFocus();
    ofkitStopFrames();
    ofkit::frame::suspended();
}

void resumeDemoUnlessHeld() {
    if (window.hidden || window.contextLost) return;
    ofkit::frame::resumed();
    ofkit::frame::repaintRequested();
    runFramesUnlessHeld();
}

void visibilityChanged(int hidden) {
    if (window.ended) return;
    window.hidden = hidden != 0;
    if (window.hidden)
        pauseDemo();
    else
        resumeDemoUnlessHeld();
}

void contextLost() {
    window.contextLost = true;
    if (!window.ended) pauseDemo();
}

void contextRestored() {
    window.contextLost = false;
    ofkit::drawing::restoreRenderer();
    if (!window.ended) resumeDemoUnlessHeld();
}

EM_JS(void, handFrameTextToPage, (const char* lines, int length), {
    if (Module['onFrameText']) Module['onFrameText'](UTF8ToString(lines, length));
});

// The page's listeners (ofKitWeb.h), each called if the page has it.
EM_JS(void, tellPageEnded, (), {
    if (Module['onExit']) Module['onExit'](0);
});
EM_JS(void, tellPageFirstFrame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});
EM_JS(void, tellPageClockStarted, (), {
    if (Module['onClockStarted']) Module['onClockStarted']();
});

[[noreturn]] void endDemo() {
    window.ended = true;
    ofkitStopFrames();
    tellPageEnded();
    ofkit::frame::loopEnded();
}

double iterate() {
    if (!window.pass()) endDemo();
    if (!window.firstFrameShown) {
        window.firstFrameShown = true;
        tellPageFirstFrame();
    }
    return ofkit::frame::restAfterPass();
}

// A resize, or a new pixel ratio without one (a zoom, a move to another screen), redraws the last
// frame.
EM_JS(void, repaintOnNewLook, (), {
    function watchPixelRatio() {
        var query = matchMedia('(resolution: ' + (devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function changed() {
            query.removeEventListener('change', changed);
            _ofkitWebRepaint();
            watchPixelRatio();
        });
    }
    addEventListener('resize', function() { _ofkitWebRepaint(); });
    watchPixelRatio();
});

EM_JS(void, copyPageTitle, (char* buffer, int size), { stringToUTF8(document.title, buffer, size); });

}  // namespace

namespace ofkit::platform {

void openWindow(int width, int height, int /*mode*/) {
    // A page has no full screen or game mode without a user gesture: every mode is the canvas.
    // The drawing buffer is the window the app asked for, whatever the size of the page: opaque,
    // as on the desktop, with depth, and unsmoothed, as a desktop GL draws pixels.
    if (ofkitWebCreateContext(canvas, width, height, /*alpha=*/0, /*depth=*/1, /*antialias=*/0) == 0) {
        // stderr goes where the page shows errors.
        ofkit::frame::displayUnusable(
            "this browser offers no WebGL; turn on hardware acceleration in its settings, or open the page in "
            "another browser.");
    }
    // Each upload of the text image is a trip through the browser that costs more than the glyphs' quads.
    ofkit::drawing::useGlyphAtlas(true);
    ofkitWebListen(keyNames.data(), keyEvent, loseFocus, visibilityChanged, contextLost, contextRestored);
    repaintOnNewLook();
    ofkit::frame::holdClockUntilSteadyPace(true);
    offerWebBench();
}

void windowSize(int& width, int& height) { ofkitWebCanvasSize(&width, &height); }

// The page's title names the program.
std::string programName() {
    char title[256];
    copyPageTitle(title, sizeof title);
    return title;
}

void pollEvents() {
    // Taken out of the queue first: a key may end the app (Escape), and that unwinds this loop.
    const std::size_t count = window.pendingKeyCount;
    window.pendingKeyCount = 0;
    for (std::size_t next = 0; next < count; ++next) {
        const KeyEvent event = window.pendingKeys[next];
        event.report(event.key);
    }
}

// The browser paces the loop, and runs none of it while the tab is hidden.
void waitForEvents(int /*milliseconds*/) {}

bool windowVisible() { return true; }

// The browser shows what the canvas holds once the pass returns: there is nothing to swap.
void showFrame() {}

void clockStarted() { tellPageClockStarted(); }

constexpr char hexDigits[] = "0123456789abcdef";

// One line per string, "#rrggbb text", in the order drawn.
void showFrameText(const drawing::FrameText& text) {
    std::string& lines = window.frameTextLines;
    lines.clear();
    for (const drawing::FrameString& string : text.strings) {
        lines += '#';
        for (const auto channel : string.color)
            lines.append(1, hexDigits[channel >> 4]).append(1, hexDigits[channel & 15]);
        lines.append(1, ' ').append(text.characters, string.first, string.length).append(1, '\n');
    }
    handFrameTextToPage(lines.data(), static_cast<int>(lines.size()));
}

void repeatPasses(bool (*pass)()) {
    window.pass = pass;
    runFramesUnlessHeld();
    // The app and the kit live on: main() is left without returning, back to the browser.
    emscripten_unwind_to_js_event_loop();
}

void setSwapInterval(int /*interval*/) {}

// The page's error line (Module.printErr), without the C library's stdio and its file table.
EM_JS(void, printErrorLine, (const char* line), { err(UTF8ToString(line)); });

void writeErrorLine(const std::string& line) { printErrorLine(line.c_str()); }

// performance.now(), read directly: the C++ clock reaches it through clock_gettime and its
// conversions, which cost several times as much, and the kit reads the clock a few times a pass.
std::uint64_t monotonicMilliseconds() { return static_cast<std::uint64_t>(emscripten_get_now()); }

}  // namespace ofkit::platform

// The page's own controls press and release keys through here, with the kit's key codes; the
// events join the keyboard's in one queue.
extern "C" EMSCRIPTEN_KEEPALIVE void ofkitWebKey(int key, int pressed) {
    queueKey(key, pressed != 0 ? ofkit::frame::keyPressed : ofkit::frame::keyReleased);
}

extern "C" EMSCRIPTEN_KEEPALIVE void ofkitWebTap(int key) { queueKey(key, ofkit::frame::keyTapped); }

extern "C" EMSCRIPTEN_KEEPALIVE void ofkitWebRepaint() { repaint(); }

// Module.pauseFrames() has held the frames (ofWebFrames.js).
extern "C" EMSCRIPTEN_KEEPALIVE void ofkitWebFramesHeld() { ofkit::frame::passesHeld(); }
