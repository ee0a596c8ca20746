#pragma once

// The drawing core. Every public drawing call is implemented here once, for every renderer: the
// current colour and fill mode, the transform stack, shapes, lines and bitmap text. Together they
// build the frame as one batch (ofDrawList.h), which the renderer side draws at the end of the
// frame, when ofFlushBitmapStrings() asks, or part way through when the text image is full.

#include "ofDrawList.h"
#include "ofTransform.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ofkit::drawing {

// For the frame cycle. init() needs the window's GL context to be current; it applies the
// drawing defaults (opaque white, fill on) and prepares the renderer.
void init();
// Draws what was queued outside a frame, then starts one: the window cleared to `background`
// (RGB, 0-1) and the transform reset to the pixel frame of a `width` x `height` window.
void beginFrame(int width, int height, const float background[3]);
// Draws the frame's batch.
void endFrame();
// Returns once everything drawn so far has reached the frame.
void finish();

// Prepares the renderer again after the window's GL context has lost everything it held: a web
// page's context, which the browser may take away and give back. The drawing state stays.
void restoreRenderer();

// Whether each glyph is drawn as its own quad over the font's glyphs, placed in the text image
// once, rather than each string as a quad over its glyphs placed in the image as it is drawn.
// The pixels are the same; the image then needs no upload after the first. A web page's choice,
// where an upload costs more than the quads (ofBitmapText.cpp).
void useGlyphAtlas(bool fromAtlas);

// For the drawing calls.
DrawList& list();
const Matrix& currentTransform();
// The current transform followed by the pixel frame's projection: object to clip coordinates.
Matrix clipTransform();
int frameWidth();
int frameHeight();
const std::uint8_t* currentColor();

// Room for `count` more vertices drawn as `primitive`, after everything queued so far.
DrawVertex* appendVertices(Primitive primitive, std::size_t count);

// Draws the batch now and starts an empty one.
void flush();

// The text of the frame being drawn, or of the last one once it is drawn: every string that
// ofDrawBitmapString put in the window since the frame began, in order, as the characters it drew,
// each with the colour it was drawn in. A web page shows it as text beside its canvas.
struct FrameString {
    std::size_t first;
    std::size_t length;
    std::uint8_t color[3];
};
struct FrameText {
    std::string characters;
    std::vector<FrameString> strings;
};
FrameText& frameText();

}  // namespace ofkit::drawing
