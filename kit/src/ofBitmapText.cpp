// Bitmap text: where a string's anchor lands and whether it is drawn, the glyphs placed in the
// text image, and the quads that show them.
//
// GL's own bitmap path puts each glyph's cell at the raster position of the anchor, rounded down
// to the pixel grid after a tolerance, and drops the whole string when that position lies outside
// the window. The same rules here give the same pixels, drawn with far fewer calls: each string
// becomes one band of the text image (32 glyphs at most; a longer string takes more bands) and
// one quad over that band, cut to the rows and columns that hold ink, sampled texel for texel at
// integer window positions. On a software rasteriser the cost goes with the area covered plus
// about a hundred pixels per quad, so one quad per string costs less than one per glyph
// (docs/performance.md).
//
// A web page is the other way round: each upload of the changed cells is a call through the
// browser that costs more than all its quads, and the GPU draws them. There every glyph is its
// own quad, cut to its ink, over the font's glyphs placed once above the bands (the glyph atlas,
// drawing::useGlyphAtlas()), and the image is never uploaded again. The pixels are the same:
// a glyph's quad covers its cell's ink, which the band's quad covers too.

#include "ofBitmapFont.h"
#include "ofDrawing.h"
#include "ofKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

using ofkit::TextImage;

constexpr int glyphsPerBand = 32;
constexpr int bandCount = 32;
constexpr int glyphCount = ofkit::lastGlyphCode - ofkit::firstGlyphCode + 1;
static_assert(glyphsPerBand * ofkit::glyphWidth <= TextImage::width);
// The glyph atlas: every glyph in a cell of its own, 32 to a row, in the rows above the bands.
constexpr int atlasBottom = bandCount * ofkit::glyphHeight;
constexpr int atlasRows = (glyphCount + glyphsPerBand - 1) / glyphsPerBand;
static_assert(atlasBottom + atlasRows * ofkit::glyphHeight <= TextImage::inkedBlockBottom);

// Pixels from the bottom left of a cell, or of a run of cells; all bounds included.
struct InkBox {
    int left = glyphsPerBand * ofkit::glyphWidth;
    int right = -1;
    int bottom = ofkit::glyphHeight;
    int top = -1;

    bool empty() const { return right < left; }
    void add(const InkBox& other, int offset) {
        if (other.empty()) return;
        left = std::min(left, other.left + offset);
        right = std::max(right, other.right + offset);
        bottom = std::min(bottom, other.bottom);
        top = std::max(top, other.top);
    }
};

// Each glyph row as its 8 image bytes (0 or 255), so that a glyph is placed by 14 copies.
struct Glyphs {
    std::array<std::array<std::uint64_t, ofkit::glyphHeight>, glyphCount> rows{};
    std::array<InkBox, glyphCount> ink{};

    Glyphs() {
        for (int glyph = 0; glyph < glyphCount; ++glyph)
            for (int row = 0; row < ofkit::glyphHeight; ++row) {
                std::uint8_t bytes[ofkit::glyphWidth];
                for (int column = 0; column < ofkit::glyphWidth; ++column) {
                    const bool inked = ofkit::glyphRows[glyph][row] & (0x80 >> column);
                    bytes[column] = inked ? 0xFF : 0x00;
                    if (inked) ink[static_cast<std::size_t>(glyph)].add({column, column, row, row}, 0);
                }
                std::memcpy(&rows[static_cast<std::size_t>(glyph)][static_cast<std::size_t>(row)], bytes, sizeof bytes);
            }
    }
};

const Glyphs glyphs;

// Where GL would put the raster position of (x, y): window coordinates, y up, or false when the
// anchor is outside the window. An anchor on an edge is inside. One that misses an edge by less
// than a thousandth of a pixel is put on that edge: a driver that fuses the transform's
// multiply-adds can land an anchor that lies on an edge (the default window's left column for
// one) a few millionths outside, and lose the whole string.
bool anchorInWindow(float x, float y, float& windowX, float& windowY) {
    const ofkit::ClipPoint clip = ofkit::toClip(ofkit::drawing::clipTransform(), x, y);
    const auto right = static_cast<float>(ofkit::drawing::frameWidth());
    const auto top = static_cast<float>(ofkit::drawing::frameHeight());
    const float halfWidth = right / 2.0f;
    const float halfHeight = top / 2.0f;
    windowX = clip.x * halfWidth + halfWidth;
    windowY = clip.y * halfHeight + halfHeight;
    constexpr float tolerance = 1e-3f;
    if (!(windowX >= -tolerance && windowX <= right + tolerance && windowY >= -tolerance && windowY <= top + tolerance))
        return false;
    windowX = std::clamp(windowX, 0.0f, right);
    windowY = std::clamp(windowY, 0.0f, top);
    return true;
}

// Writes the glyph into its cell. A frame that shows the same text as the one before places
// the same glyphs in the same cells, and then the image need not be uploaded again: the cell
// counts as changed only when its bytes do.
// `cellBottom`: the cell's first row in the image, `slot` its column in cells.
void placeGlyph(TextImage& image, int cellBottom, int slot, int glyph) {
    const auto& rows = glyphs.rows[static_cast<std::size_t>(glyph)];
    std::uint8_t* cell = image.alpha.data() + static_cast<std::size_t>(cellBottom) * TextImage::width +
                         static_cast<std::size_t>(slot) * ofkit::glyphWidth;
    bool changed = false;
    for (int row = 0; row < ofkit::glyphHeight; ++row) {
        std::uint8_t* bytes = cell + static_cast<std::size_t>(row) * TextImage::width;
        const std::uint64_t& glyphRow = rows[static_cast<std::size_t>(row)];
        if (std::memcmp(bytes, &glyphRow, ofkit::glyphWidth) == 0) continue;
        std::memcpy(bytes, &glyphRow, ofkit::glyphWidth);
        changed = true;
    }
    if (!changed) return;
    image.markChanged(slot * ofkit::glyphWidth, cellBottom, (slot + 1) * ofkit::glyphWidth,
                      cellBottom + ofkit::glyphHeight);
}

bool glyphsFromAtlas = false;

// The glyph's cell in the atlas: its first row, and its column in cells.
int atlasCellBottom(int glyph) { return atlasBottom + glyph / glyphsPerBand * ofkit::glyphHeight; }
int atlasSlot(int glyph) { return glyph % glyphsPerBand; }

// Writes at `out` the two triangles of the quad over the inked part of a run of cells of the
// image, whose first cell's bottom left corner is texel (texelLeft, texelBottom) and lies at
// (left, bottom) in window pixels; returns the end of what it wrote.
ofkit::DrawVertex* writeRun(ofkit::DrawVertex* out, int texelLeft, int texelBottom, float left, float bottom,
                            const InkBox& ink) {
    const float toClipX = 2.0f / static_cast<float>(ofkit::drawing::frameWidth());
    const float toClipY = 2.0f / static_cast<float>(ofkit::drawing::frameHeight());
    const float x0 = (left + static_cast<float>(ink.left)) * toClipX - 1.0f;
    const float x1 = (left + static_cast<float>(ink.right + 1)) * toClipX - 1.0f;
    const float y0 = (bottom + static_cast<float>(ink.bottom)) * toClipY - 1.0f;
    const float y1 = (bottom + static_cast<float>(ink.top + 1)) * toClipY - 1.0f;
    const float u0 = static_cast<float>(texelLeft + ink.left) / TextImage::width;
    const float u1 = static_cast<float>(texelLeft + ink.right + 1) / TextImage::width;
    const float v0 = static_cast<float>(texelBottom + ink.bottom) / TextImage::height;
    const float v1 = static_cast<float>(texelBottom + ink.top + 1) / TextImage::height;
    const std::uint8_t* c = ofkit::drawing::currentColor();
    const ofkit::DrawVertex corners[4] = {{x0, y0, u0, v0, {c[0], c[1], c[2], c[3]}},
                                          {x1, y0, u1, v0, {c[0], c[1], c[2], c[3]}},
                                          {x1, y1, u1, v1, {c[0], c[1], c[2], c[3]}},
                                          {x0, y1, u0, v1, {c[0], c[1], c[2], c[3]}}};
    for (int corner : {0, 1, 2, 0, 2, 3}) *out++ = corners[corner];
    return out;
}

const InkBox& inkOf(char character) {
    return glyphs.ink[static_cast<std::size_t>(static_cast<unsigned char>(character) - ofkit::firstGlyphCode)];
}

// Each string is one band of the image, or more past 32 glyphs: the glyphs placed in its cells,
// and one quad over the band's ink.
void queueBands(std::string_view drawn, float left, float bottom) {
    int band = -1;
    int placed = 0;
    InkBox ink;
    const auto queueRun = [&] {
        if (!ink.empty())
            writeRun(ofkit::drawing::appendVertices(ofkit::Primitive::triangles, 6), 0, band * ofkit::glyphHeight, left,
                     bottom, ink);
    };
    for (char character : drawn) {
        if (band < 0 || placed == glyphsPerBand) {
            if (band >= 0) {
                queueRun();
                left += static_cast<float>(glyphsPerBand * ofkit::glyphWidth);
            }
            if (ofkit::drawing::list().textBands == bandCount) ofkit::drawing::flush();
            band = ofkit::drawing::list().textBands++;
            placed = 0;
            ink = {};
        }
        ink.add(inkOf(character), placed * ofkit::glyphWidth);
        placeGlyph(ofkit::drawing::list().image, band * ofkit::glyphHeight, placed,
                   static_cast<unsigned char>(character) - ofkit::firstGlyphCode);
        ++placed;
    }
    queueRun();
}

// Each glyph with ink is a quad over its cell in the atlas, all of a string's in one append.
void queueGlyphsFromAtlas(std::string_view drawn, float left, float bottom) {
    const auto inked = static_cast<std::size_t>(
        std::count_if(drawn.begin(), drawn.end(), [](char character) { return !inkOf(character).empty(); }));
    ofkit::DrawVertex* out = ofkit::drawing::appendVertices(ofkit::Primitive::triangles, 6 * inked);
    for (char character : drawn) {
        const int glyph = static_cast<unsigned char>(character) - ofkit::firstGlyphCode;
        const InkBox& ink = inkOf(character);
        if (!ink.empty())
            out = writeRun(out, atlasSlot(glyph) * ofkit::glyphWidth, atlasCellBottom(glyph), left, bottom, ink);
        left += static_cast<float>(ofkit::glyphWidth);
    }
}

}  // namespace

void ofDrawBitmapString(std::string_view text, float x, float y) {
    float windowX = 0.0f;
    float windowY = 0.0f;
    if (!anchorInWindow(x, y, windowX, windowY)) return;
    // Where glBitmap puts the cell: the raster position less the glyph origin, rounded down
    // after the rasteriser's tolerance of 1e-4 pixel, in the same float operations.
    const float left = std::floor(windowX + 0.0001f);
    const float bottom = std::floor(windowY + 0.0001f - static_cast<float>(ofkit::glyphBaseline));

    ofkit::drawing::FrameText& frameText = ofkit::drawing::frameText();
    const std::size_t first = frameText.characters.size();
    for (char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code >= ofkit::firstGlyphCode && code <= ofkit::lastGlyphCode) frameText.characters += character;
    }
    const std::string_view drawn = std::string_view(frameText.characters).substr(first);
    if (drawn.empty()) return;
    if (glyphsFromAtlas)
        queueGlyphsFromAtlas(drawn, left, bottom);
    else
        queueBands(drawn, left, bottom);
    const std::uint8_t* color = ofkit::drawing::currentColor();
    frameText.strings.push_back({first, drawn.size(), {color[0], color[1], color[2]}});
}

void ofkit::drawing::useGlyphAtlas(bool fromAtlas) {
    glyphsFromAtlas = fromAtlas;
    if (!fromAtlas) return;
    for (int glyph = 0; glyph < glyphCount; ++glyph)
        placeGlyph(list().image, atlasCellBottom(glyph), atlasSlot(glyph), glyph);
}

void ofFlushBitmapStrings() { ofkit::drawing::flush(); }
