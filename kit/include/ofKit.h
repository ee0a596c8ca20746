// ofKit — the small application kit the demo is written against.
//
// One window, one frame loop, keyboard events, a millisecond clock, 2-D drawing with a
// transform stack, colour, bitmap text and number formatting. Everything runs on one thread,
// inside the loop that ofRunApp() enters.
//
// The kit has two sides, each chosen by CMake when the kit is built:
//   - a platform side: the window, its events, buffer swaps and swap control (the loop is the
//     kit's own, the same on every platform).
//     freeglut + GLX/X11 on Linux (kit/src/platform/glut), Win32 + WGL on Windows
//     (kit/src/platform/win32), a web page's canvas, built with emscripten
//     (kit/src/platform/web, see docs/web.md for what differs there);
//   - a renderer side, which draws the batch that the kit's drawing core (kit/src/ofDrawing.h)
//     builds from the drawing and text calls of each frame: OpenGL 1.1 (kit/src/renderer/gl1)
//     on Linux and Windows; WebGL 1 with the web platform (kit/src/renderer/webgl).
// The headless flavour (target ofkit_headless) has neither: no window, and the batch is never
// drawn. Tools and benchmarks that only drive the physics link it and so need no GL.
// docs/kit.md describes the inside: the frame cycle, its seams with the two sides, and how to
// add a side. Tests and tools that drive the kit step by step use ofKitControl.h as well.
//
// A program uses it like this:
//
//     int main() {
//         ofAppGlutWindow window;
//         ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);   // opens the window
//         ofRunApp(new MyApp);                            // never returns
//     }
//
// Frame cycle, as ofRunApp() runs it:
//   1. The clock is reset to zero, then app->setup() runs once, then app->update() once.
//   2. Each pass of the loop handles pending window events (keys, resizes, repaints), then
//      draws the frame (3) if the window can be seen, then calls app->update(). A pass that
//      shows no frame (the window is minimised or covered) then waits a little for an event
//      (docs/kit.md says how long), so that a hidden window costs next to no processor time and
//      its updates still take short steps.
//   3. Each display: viewport set to the whole window, cleared to the background colour,
//      transform reset to the pixel frame (ofSetupScreen), app->draw(), buffers swapped. No
//      frame is shown before setup() has chosen the background: the first one is that
//      background alone, shown between setup() and the first update() on a clock that stands
//      still meanwhile.
//   4. Escape (after being passed to keyPressed) or closing the window ends the run: no further
//      event, update or draw reaches the app, its exit() runs, it is deleted, and the process
//      ends with status 0.
//   5. Keys, the same on every platform: a press is delivered every time it comes, repeats of a
//      held key included; a release only for a key the app was told is down. When the window
//      loses the keyboard focus or is hidden, every key the app was told is down gets one
//      keyReleased: its real release goes to another window.

#pragma once

#include "ofPoint.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// ---------------------------------------------------------------------------------------------
// Application — derive from ofBaseApp and override the hooks you need; the rest do nothing.
// ---------------------------------------------------------------------------------------------

class ofBaseApp {
public:
    ofBaseApp() = default;
    ofBaseApp(const ofBaseApp&) = delete;
    ofBaseApp& operator=(const ofBaseApp&) = delete;
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}

    // Keys arrive with the codes of ofKeyCode below: characters with their code 0-255, special
    // keys (arrows, function keys) as OF_KEY_LEFT and the like. A held key may repeat its press
    // before its release; a release always follows a press (item 5 above).
    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}

    // Mouse hooks start once the first frame has been drawn.
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased() {}

    // The kit has no sound; these hooks exist for apps written against a kit that does.
    virtual void audioReceived(float* /*input*/, int /*bufferSize*/, int /*channelCount*/) {}
    virtual void audioRequested(float* /*output*/, int /*bufferSize*/, int /*channelCount*/) {}

    // Last pointer position in window pixels, written by the kit.
    int mouseX = 0;
    int mouseY = 0;
};

// The kit's key codes, the same on every platform. Character keys arrive as their character
// (0-255); the named ones below are those that a keyboard types without a printable sign.
// Every other key is a special key: GLUT's code for it, with OF_KEY_MODIFIER added.
enum ofKeyCode : int {
    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,

    OF_KEY_MODIFIER = 0x100,
    OF_KEY_F1 = 1 | OF_KEY_MODIFIER,
    OF_KEY_F2 = 2 | OF_KEY_MODIFIER,
    OF_KEY_F3 = 3 | OF_KEY_MODIFIER,
    OF_KEY_F4 = 4 | OF_KEY_MODIFIER,
    OF_KEY_F5 = 5 | OF_KEY_MODIFIER,
    OF_KEY_F6 = 6 | OF_KEY_MODIFIER,
    OF_KEY_F7 = 7 | OF_KEY_MODIFIER,
    OF_KEY_F8 = 8 | OF_KEY_MODIFIER,
    OF_KEY_F9 = 9 | OF_KEY_MODIFIER,
    OF_KEY_F10 = 10 | OF_KEY_MODIFIER,
    OF_KEY_F11 = 11 | OF_KEY_MODIFIER,
    OF_KEY_F12 = 12 | OF_KEY_MODIFIER,
    OF_KEY_LEFT = 100 | OF_KEY_MODIFIER,
    OF_KEY_UP = 101 | OF_KEY_MODIFIER,
    OF_KEY_RIGHT = 102 | OF_KEY_MODIFIER,
    OF_KEY_DOWN = 103 | OF_KEY_MODIFIER,
    OF_KEY_PAGE_UP = 104 | OF_KEY_MODIFIER,
    OF_KEY_PAGE_DOWN = 105 | OF_KEY_MODIFIER,
    OF_KEY_HOME = 106 | OF_KEY_MODIFIER,
    OF_KEY_END = 107 | OF_KEY_MODIFIER,
    OF_KEY_INSERT = 108 | OF_KEY_MODIFIER,
    OF_KEY_NUM_LOCK = 109 | OF_KEY_MODIFIER,
    OF_KEY_BEGIN = 110 | OF_KEY_MODIFIER,          // the keypad's 5 without Num Lock
    OF_KEY_KEYPAD_DELETE = 111 | OF_KEY_MODIFIER,  // the keypad's Delete without Num Lock
    OF_KEY_LEFT_SHIFT = 112 | OF_KEY_MODIFIER,
    OF_KEY_RIGHT_SHIFT = 113 | OF_KEY_MODIFIER,
    OF_KEY_LEFT_CONTROL = 114 | OF_KEY_MODIFIER,
    OF_KEY_RIGHT_CONTROL = 115 | OF_KEY_MODIFIER,
    OF_KEY_LEFT_ALT = 116 | OF_KEY_MODIFIER,
    OF_KEY_RIGHT_ALT = 117 | OF_KEY_MODIFIER,
    OF_KEY_LEFT_SUPER = 118 | OF_KEY_MODIFIER,
    OF_KEY_RIGHT_SUPER = 119 | OF_KEY_MODIFIER,
};

enum ofWindowMode : int {
    OF_WINDOW = 0,
    OF_FULLSCREEN = 1,
    OF_GAME_MODE = 2,
};

// The GLUT window. Keep it alive for as long as the loop runs (a local of main() is).
class ofAppGlutWindow {
public:
    ofAppGlutWindow() = default;
    ofAppGlutWindow(const ofAppGlutWindow&) = delete;
    ofAppGlutWindow& operator=(const ofAppGlutWindow&) = delete;
};

// Opens the window: RGBA, double-buffered, with depth and alpha, empty title, its class (X11's
// WM_CLASS) the program's name. On Windows the window shows the program's icon resource named
// ofAppIcon, if it has one, and the system's default icon otherwise. Applies the graphic
// defaults: background (200, 200, 200), colour opaque white, no blending, no smoothing. Returns
// once the window is shown and the renderer has drawn one frame that is never shown, so that the
// first frame's one-time costs stay out of the app's clock. Without a usable display (none set,
// no server, no OpenGL) it prints one line on stderr that names the program and says what to
// do, and exits with status 1.
void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, int mode);

// Runs the frame cycle with `app` (the kit takes ownership). Never returns.
void ofRunApp(ofBaseApp* app);

// ---------------------------------------------------------------------------------------------
// Time
// ---------------------------------------------------------------------------------------------

// Seconds since the kit reset its clock (right before setup), counted in whole milliseconds.
float ofGetElapsedTimef();
std::uint64_t ofGetElapsedTimeMillis();
void ofResetElapsedTimeCounter();

// ---------------------------------------------------------------------------------------------
// Window and frame
// ---------------------------------------------------------------------------------------------

int ofGetWidth();   // client width in pixels; follows every resize
int ofGetHeight();  // client height in pixels

// The colour every frame is cleared to. Nothing is cleared by the call itself.
void ofBackground(int r, int g, int b);

// Ties buffer swaps to the display's refresh where the driver offers swap control
// (GLX_EXT/MESA/SGI_swap_control, WGL_EXT_swap_control); silently does nothing where it does not.
void ofSetVerticalSync(bool sync);

// Resets the transform to the pixel frame: origin at the top-left corner, x right, y down,
// one unit per pixel. The kit does this before every draw().
void ofSetupScreen();

// ---------------------------------------------------------------------------------------------
// Transform stack (multiplied into the current transform, as glTranslatef etc.). The kit keeps
// it itself, in float, computed as a desktop GL computes its own; GL's matrices are not touched.
// A turn of 2.4e10 degrees or more first loses its whole turns (docs/kit.md).
// ---------------------------------------------------------------------------------------------

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0.0f);
void ofScale(float x, float y, float z = 1.0f);
void ofRotateZ(float degrees);  // positive turns +x towards +y
void ofRotate(float degrees);   // same as ofRotateZ

// ---------------------------------------------------------------------------------------------
// Colour and drawing. Everything drawn takes the current colour.
// ---------------------------------------------------------------------------------------------

void ofSetColor(int hexColor);       // 0xRRGGBB; bits above the lowest 24 are ignored
void ofSetColor(int r, int g, int b);  // each 0-255 (clamped), fully opaque

void ofFill();    // shapes are filled (the default)
void ofNoFill();  // shapes are outlined

// A straight 1-pixel segment.
void ofLine(float x1, float y1, float x2, float y2);

// One polygon, collected vertex by vertex. Filled shapes use the odd winding rule, so a
// self-intersecting outline fills where it is crossed an odd number of times. `close` adds
// the closing edge of an outlined shape.
void ofBeginShape();
void ofVertex(float x, float y);
void ofEndShape(bool close = false);

// ---------------------------------------------------------------------------------------------
// Bitmap text
// ---------------------------------------------------------------------------------------------

// Draws `text` with the left end of its baseline at (x, y) under the current transform.
// Glyphs are window pixels, never scaled or flipped: each character advances 8 pixels in a
// 8 x 14 cell whose baseline is 3 pixels above its bottom. Characters below 32 or above 127
// are skipped. If the anchor lands outside the window the whole string is skipped (an anchor on
// an edge, or within a thousandth of a pixel of one, is inside); a string that starts inside is
// cut where it crosses an edge. The pixels are those of GLUT's 8 by 13
// bitmap font drawn with glRasterPos and glutBitmapCharacter, in the colour current now.
//
// The text is queued with everything else drawn in the frame and drawn in one batch, in order:
// at the end of the frame, or by ofFlushBitmapStrings().
void ofDrawBitmapString(std::string_view text, float x, float y);

// Draws everything queued now: text, lines and shapes. Call it before reading pixels back, or
// before drawing with OpenGL directly over what the kit drew, outside the kit's frame.
void ofFlushBitmapStrings();

// ---------------------------------------------------------------------------------------------
// Numbers as text
// ---------------------------------------------------------------------------------------------

// `value` in fixed notation with `precision` digits after the point, exactly as printf's
// "%.*f" in the C locale, whatever locale the process runs under: "-2.5000000" for (-2.5, 7).
std::string ofToString(double value, int precision);

// The same text written into [first, last) without touching the heap. Returns one past the
// last character written, or `first` (nothing written) when the text does not fit.
char* ofToChars(char* first, char* last, double value, int precision);

// `value` as printf's "%.*g" writes it in the C locale: `precision` significant digits (6 when
// negative, 1 when 0), in fixed or exponent notation as the value's size asks, trailing zeros
// dropped: "0.1" for (0.1, 9), "1e+09" for (1e9, 6).
std::string ofToGeneralString(double value, int precision);

// The double nearest a plain decimal number ("-40", "2.5", "1e2": a sign, digits with a point,
// an exponent; the caller has checked the form), halfway cases to even, as strtod reads it in
// the C locale; infinite past the largest double.
double ofToDouble(std::string_view text);
