#pragma once

// The batch that the drawing calls build and a renderer draws: vertices already in clip
// coordinates, runs of them drawn as triangles or as lines, and the text image the textured
// vertices sample. Everything is drawn with the one texture, modulated by the vertex colour and
// alpha-tested (alpha > 0), with no blending: text samples the glyphs placed in the image,
// everything else a block of the image that is always inked.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace ofkit {

struct DrawVertex {
    float x, y;             // clip coordinates (z 0, w 1)
    float u, v;             // a point of the text image, 0 to 1 across it
    std::uint8_t color[4];  // RGBA, 255 is full
};

enum class Primitive : std::uint8_t { triangles, lines };

// `count` vertices from `first`: triangles take three each, lines two.
struct DrawCommand {
    Primitive primitive;
    std::uint32_t first;
    std::uint32_t count;
};

// An alpha image, rows from the bottom up. A renderer uploads the whole image once, then with
// each draw the changed rectangle: columns [changedLeft, changedRight) of rows [changedBottom,
// changedTop), the part that may differ from what it uploaded before (none when empty). The
// rest never changes. While the readouts change, that is the cells of their digits, a third of
// the bands' width.
struct TextImage {
    static constexpr int width = 256;
    static constexpr int height = 512;
    // Where the always-inked block lies, and the point that untextured drawing samples.
    static constexpr int inkedBlockTop = height;
    static constexpr int inkedBlockBottom = height - 4;
    static constexpr float inkedU = 2.0f / width;
    static constexpr float inkedV = (height - 2.0f) / height;

    std::array<std::uint8_t, width * height> alpha{};
    int changedLeft = width;
    int changedRight = 0;
    int changedBottom = height;
    int changedTop = 0;

    bool changed() const { return changedLeft < changedRight && changedBottom < changedTop; }
    // The rectangle grows to take in columns [left, right) of rows [bottom, top).
    void markChanged(int left, int bottom, int right, int top) {
        changedLeft = std::min(changedLeft, left);
        changedRight = std::max(changedRight, right);
        changedBottom = std::min(changedBottom, bottom);
        changedTop = std::max(changedTop, top);
    }
    // Uploaded: nothing differs any more.
    void markUploaded() {
        changedLeft = width;
        changedRight = 0;
        changedBottom = height;
        changedTop = 0;
    }
};

struct DrawList {
    std::vector<DrawVertex> vertices;
    std::vector<DrawCommand> commands;
    TextImage image;
    int textBands = 0;  // bands of the image that this batch's text has taken, from the bottom
};

}  // namespace ofkit
