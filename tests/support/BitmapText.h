#pragma once

#include "Framebuffer.h"
#include "WindowPoint.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The pixels of one glyph cell of the text drawn from an anchor: 8 columns wide, 14 rows
// tall, its bottom row 3 rows below the anchor's baseline.
struct GlyphCell {
    int left = 0;
    int bottom = 0;  // the cell's lowest row; it spans rows bottom - 13 to bottom
};

// Cell `index` of a text anchored at `anchor`. GL puts a bitmap's corner on the pixel grid by
// rounding down, in its own bottom-up rows and with a tolerance of 1e-4 pixel, so the cell's
// left edge rounds left and its bottom edge (3 below the anchor) rounds down the screen.
GlyphCell glyphCell(WindowPoint anchor, int index);

// `text` as the font draws it from `anchor` in `color`, painted into `frame` (and cut at its
// edges); glyphs are taken from GLUT's 8 by 13 font, drawn by GLUT itself once per process.
void paintText(Frame& frame, WindowPoint anchor, std::string_view text, std::uint32_t color);

// The text that `frame` shows in `color` in the first `cells` cells from `anchor`, each cell
// matched exactly against the font ('?' where no character matches, or where the cell mixes in
// other colours). Reading stops early at a cell that the window cuts.
std::string readText(const Frame& frame, WindowPoint anchor, std::uint32_t color, std::size_t cells);
