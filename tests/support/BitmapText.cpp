/*
 * Draws and reads back text in frames by comparing pixels with a table of 8 by 14 glyph masks. The
 * table is made on first use: GLUT draws the characters 32 to 127 into a scratch frame, and each
 * one's ink becomes a bit mask. Painting and reading both look masks up there and both place cells
 * through the same anchor rounding, which also located the glyphs on the sheet, so a change to
 * that rounding affects all three.
 */
#include "BitmapText.h"

#include <GL/freeglut.h>

#include <array>
#include <bitset>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int cellWidth = 8;
constexpr int cellHeight = 14;
constexpr int firstCode = 32;
constexpr int lastCode = 127;

using GlyphMask = std::bitset<cellWidth * cellHeight>;  // bit row * 8 + column, rows from the top

bool inked(const GlyphMask& mask, int column, int row) { return mask[static_cast<std::size_t>(row * cellWidth + column)]; }

// Each glyph is drawn alone in a slot of 16 by 30 pixels, 32 slots to a line, so that ink
// outside its cell would be seen.
std::array<GlyphMask, lastCode - firstCode + 1> drawFont() {
    constexpr int slot = 16;
    auto anchorOf = [](int code) {
        const int index = code - firstCode;
        return WindowPoint{8.5 + slot * (index % 32), 40.5 + 30 * (index / 32)};
    };
    const Frame sheet = drawScratchFrame([&] {
        // The colour has to be set before glRasterPos2d, which latches the current colour for the
        // bitmaps that follow.
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        for (int code = firstCode; code <= lastCode; ++code) {
            const WindowPoint anchor = anchorOf(code);
            glRasterPos2d(anchor.x, anchor.y);
            glutBitmapCharacter(GLUT_BITMAP_8_BY_13, code);
        }
    });

    std::array<GlyphMask, lastCode - firstCode + 1> font;
    for (int code = firstCode; code <= lastCode; ++code) {
        const GlyphCell cell = glyphCell(anchorOf(code), 0);
        GlyphMask& mask = font[static_cast<std::size_t>(code - firstCode)];
        for (int row = cell.bottom - cellHeight - 4; row <= cell.bottom + 4; ++row) {
            // These 16 columns tile the sheet: with lefts at 8 and 24, the scans cover 4 to 19 and
            // 20 to 35, so no glyph is charged with its neighbour's ink.
            for (int column = cell.left - 4; column < cell.left + slot - 4; ++column) {
                if (sheet.at(column, row) == white) continue;
                const int cellColumn = column - cell.left;
                const int cellRow = row - (cell.bottom - cellHeight + 1);
                if (cellColumn < 0 || cellColumn >= cellWidth || cellRow < 0 || cellRow >= cellHeight)
                    throw std::logic_error("a glyph of the font inks outside its 8 x 14 cell: " +
                                           std::to_string(code));
                mask.set(static_cast<std::size_t>(cellRow * cellWidth + cellColumn));
            }
        }
    }
    return font;
}

const GlyphMask& glyphOf(char character) {
    static const auto font = drawFont();
    // Through unsigned char, a byte above 127 stays above lastCode instead of turning into a
    // negative index where char is signed.
    const auto code = static_cast<unsigned char>(character);
    if (code < firstCode || code > lastCode) throw std::invalid_argument("not a printable character");
    return font[code - firstCode];
}

}  // namespace

GlyphCell glyphCell(WindowPoint anchor, int index) {
    constexpr double glTolerance = 1e-4;
    // The tolerance keeps an anchor just short of a whole pixel on it: x = 7.99999 gives left 8,
    // not 7. For y = 40.5 the bottom is 41 + 2 = 43.
    return {static_cast<int>(std::floor(anchor.x + glTolerance)) + cellWidth * index,
            static_cast<int>(std::ceil(anchor.y - glTolerance)) + 2};
}

void paintText(Frame& frame, WindowPoint anchor, std::string_view text, std::uint32_t color) {
    for (std::size_t index = 0; index < text.size(); ++index) {
        const GlyphCell cell = glyphCell(anchor, static_cast<int>(index));
        const GlyphMask& glyph = glyphOf(text[index]);
        for (int row = 0; row < cellHeight; ++row)
            for (int column = 0; column < cellWidth; ++column) {
                const int x = cell.left + column;
                const int y = cell.bottom - cellHeight + 1 + row;
                if (inked(glyph, column, row) && frame.contains(x, y))
                    frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = color;
            }
    }
}

std::string readText(const Frame& frame, WindowPoint anchor, std::uint32_t color, std::size_t cells) {
    std::string text;
    for (std::size_t index = 0; index < cells; ++index) {
        const GlyphCell cell = glyphCell(anchor, static_cast<int>(index));
        const int top = cell.bottom - cellHeight + 1;
        // Two opposite corners inside the frame are enough to place the whole cell inside.
        if (!frame.contains(cell.left, top) || !frame.contains(cell.left + cellWidth - 1, cell.bottom)) break;

        GlyphMask shown;
        bool foreign = false;
        for (int row = 0; row < cellHeight; ++row)
            for (int column = 0; column < cellWidth; ++column) {
                const std::uint32_t pixel = frame.at(cell.left + column, top + row);
                if (pixel == color) shown.set(static_cast<std::size_t>(row * cellWidth + column));
                else if (pixel != white) foreign = true;
            }
        char read = '?';
        // A foreign pixel skips the search, which leaves '?'. The lowest matching code wins, so an
        // empty cell reads as a space and the result can end in spaces.
        for (int code = firstCode; code <= lastCode && !foreign; ++code)
            if (glyphOf(static_cast<char>(code)) == shown) {
                read = static_cast<char>(code);
                break;
            }
        text += read;
    }
    return text;
}
