#pragma once

// The seam between the drawing core (ofDrawing.cpp) and one renderer side
// (kit/src/renderer/<name>/), which CMake chooses. A renderer only draws what the core hands it.

namespace ofkit {
struct DrawList;
}

namespace ofkit::renderer {

// Applies the graphic defaults (no blending, no smoothing, 1-pixel lines) and creates the
// drawing resources, the text image among them, uploaded whole from `list`. Needs the window's
// GL context to be current. Called again when the context has lost them (a web page's).
void init(const DrawList& list);

// Starts a frame: the viewport covers the whole window, and the colour and depth buffers are
// cleared to `background` (RGB, 0-1).
void beginFrame(int width, int height, const float background[3]);

// Draws the batch: the changed part of the text image uploaded, then each command in order.
// Where a program may draw with GL itself (gl1), it leaves GL's state as it found it.
void draw(const DrawList& list);

// Returns once everything drawn so far has reached the frame.
void finish();

}  // namespace ofkit::renderer
