#pragma once

// The seam between the frame cycle and one renderer side (kit/src/renderer/<name>/), which
// CMake chooses. The renderer also implements the public drawing and text calls of ofKit.h.

namespace ofkit::renderer {

// Applies the graphic defaults (opaque white, no blending, no smoothing, 1-pixel lines) and
// creates the drawing resources. Needs the window's GL context to be current.
void init();

// Starts a frame: the viewport covers the whole window, the colour and depth buffers are
// cleared to `background` (RGB, 0-1), and the transform is reset to the pixel frame.
void beginFrame(int width, int height, const float background[3]);

// Draws whatever the frame has queued (the text batch). The platform swaps after it.
void endFrame();

// Returns once everything drawn so far has reached the frame.
void finish();

}  // namespace ofkit::renderer
