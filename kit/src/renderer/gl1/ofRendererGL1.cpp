// Renderer side over OpenGL 1.x, with GLU's tessellator for filled shapes other than triangles.

#include "ofBitmapFont.h"
#include "ofKit.h"
#include "ofRenderer.h"

#include "ofGL.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

namespace {

using Vertex = std::array<GLdouble, 3>;

struct ShapeBuilder {
    bool fill = true;
    GLUtesselator* tessellator = nullptr;
    std::vector<Vertex> vertices;
    // Points the tessellator creates where edges cross; a deque keeps them in place as it grows.
    std::deque<Vertex> crossings;
};

ShapeBuilder shape;

void GLAPIENTRY combineCrossing(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weight*/[4],
                                void** outData) {
    shape.crossings.push_back({coords[0], coords[1], coords[2]});
    *outData = shape.crossings.back().data();
}

void GLAPIENTRY emitVertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }

void tessellateOddWinding() {
    gluTessBeginPolygon(shape.tessellator, nullptr);
    gluTessBeginContour(shape.tessellator);
    for (Vertex& vertex : shape.vertices) gluTessVertex(shape.tessellator, vertex.data(), vertex.data());
    gluTessEndContour(shape.tessellator);
    gluTessEndPolygon(shape.tessellator);
    shape.crossings.clear();
}

void drawVertices(GLenum primitive) {
    glBegin(primitive);
    for (const Vertex& vertex : shape.vertices) glVertex3dv(vertex.data());
    glEnd();
}

// Bitmap text is queued and drawn in one batch: on a software rasteriser every draw call and
// every switch of drawing state costs about as much as a whole glyph-by-glyph string, so the
// queued strings become quads over one alpha texture, drawn by a single call with the texture
// sampled texel for texel (nearest, at integer window positions) and its zeros discarded by the
// alpha test. The kit's colours are opaque, so alpha = texel alpha decides exactly the pixels
// that glBitmap would set.
//
// One quad per string, cut to the rows and columns that hold ink. Smaller boxes do not pay on
// Mesa's llvmpipe, where a quad costs about as much as a hundred pixels covered: a quad per
// glyph's ink box covers half the pixels and draws slower, and runs of neighbouring ink boxes
// are no faster for any merging rule measured (docs/performance.md). Nor is the queue worth
// caching: without the draw, queueing the demo's ten strings costs no measurable time.
struct TextBatch {
    static constexpr int glyphsPerBand = 64;
    static constexpr int bandCount = 32;
    static constexpr int atlasWidth = glyphsPerBand * ofkit::glyphWidth;
    static constexpr int atlasHeight = bandCount * ofkit::glyphHeight;

    // Pixels from the bottom left of a cell, or of a run of cells; all bounds included.
    struct InkBox {
        int left = ofkit::glyphWidth * glyphsPerBand;
        int right = -1;
        int bottom = ofkit::glyphHeight;
        int top = -1;

        void add(const InkBox& other, int offset) {
            if (other.right < other.left) return;
            left = std::min(left, other.left + offset);
            right = std::max(right, other.right + offset);
            bottom = std::min(bottom, other.bottom);
            top = std::max(top, other.top);
        }
    };

    // One band of the atlas: up to 64 glyphs of one string, placed on the window.
    struct Run {
        GLfloat left;
        GLfloat bottom;
        GLfloat color[4];
        int glyphCount;
        // The part of the run's cells that holds ink; the quad covers only that, since on a
        // software rasteriser the cost goes with the area covered. Empty while right < left.
        InkBox ink;
    };

    GLuint texture = 0;
    std::array<Run, bandCount> runs{};
    int runCount = 0;
    int widestRun = 0;  // glyphs
    std::array<std::uint8_t, atlasWidth * atlasHeight> atlas{};  // rows from the bottom up
    // Each glyph row as its 8 atlas bytes (0 or 255), so that a glyph is placed by 14 copies.
    std::array<std::array<std::uint64_t, ofkit::glyphHeight>, ofkit::lastGlyphCode - ofkit::firstGlyphCode + 1>
        expandedGlyphs{};
    std::array<InkBox, ofkit::lastGlyphCode - ofkit::firstGlyphCode + 1> glyphInk{};
};

TextBatch text;

void expandGlyphs() {
    for (std::size_t glyph = 0; glyph < text.expandedGlyphs.size(); ++glyph) {
        for (int row = 0; row < ofkit::glyphHeight; ++row) {
            std::uint8_t bytes[ofkit::glyphWidth];
            for (int column = 0; column < ofkit::glyphWidth; ++column)
                bytes[column] = (ofkit::glyphRows[glyph][row] & (0x80 >> column)) ? 0xFF : 0x00;
            std::memcpy(&text.expandedGlyphs[glyph][static_cast<std::size_t>(row)], bytes, sizeof bytes);
            for (int column = 0; column < ofkit::glyphWidth; ++column)
                if (bytes[column] != 0) text.glyphInk[glyph].add({column, column, row, row}, 0);
        }
    }
}

void createTextAtlas() {
    expandGlyphs();
    glGenTextures(1, &text.texture);
    glBindTexture(GL_TEXTURE_2D, text.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, TextBatch::atlasWidth, TextBatch::atlasHeight, 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void placeGlyph(int band, int slot, int glyph) {
    const auto& rows = text.expandedGlyphs[static_cast<std::size_t>(glyph)];
    std::uint8_t* cell = text.atlas.data() + static_cast<std::size_t>(band) * ofkit::glyphHeight * TextBatch::atlasWidth +
                         static_cast<std::size_t>(slot) * ofkit::glyphWidth;
    for (int row = 0; row < ofkit::glyphHeight; ++row)
        std::memcpy(cell + static_cast<std::size_t>(row) * TextBatch::atlasWidth, &rows[static_cast<std::size_t>(row)],
                    ofkit::glyphWidth);
}

}  // namespace

void ofFlushBitmapStrings() {
    if (text.runCount == 0) return;
    // The caller gets back its texturing, alpha test, current colour and texture coordinates.
    // Saving them costs no measurable time next to the draw.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);

    glBindTexture(GL_TEXTURE_2D, text.texture);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, TextBatch::atlasWidth);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, text.widestRun * ofkit::glyphWidth, text.runCount * ofkit::glyphHeight,
                    GL_ALPHA, GL_UNSIGNED_BYTE, text.atlas.data());
    glPopClientAttrib();

    // Window coordinates, as the raster positions were given.
    const GLint matrixMode = ofkit::pushWindowFrame();
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);

    glBegin(GL_QUADS);
    for (int band = 0; band < text.runCount; ++band) {
        const TextBatch::Run& run = text.runs[static_cast<std::size_t>(band)];
        const TextBatch::InkBox& ink = run.ink;
        if (ink.right < ink.left) continue;
        const GLfloat left = run.left + static_cast<GLfloat>(ink.left);
        const GLfloat right = run.left + static_cast<GLfloat>(ink.right + 1);
        const GLfloat bottom = run.bottom + static_cast<GLfloat>(ink.bottom);
        const GLfloat top = run.bottom + static_cast<GLfloat>(ink.top + 1);
        const GLfloat s0 = static_cast<GLfloat>(ink.left) / TextBatch::atlasWidth;
        const GLfloat s1 = static_cast<GLfloat>(ink.right + 1) / TextBatch::atlasWidth;
        const int firstAtlasRow = band * ofkit::glyphHeight;
        const GLfloat t0 = static_cast<GLfloat>(firstAtlasRow + ink.bottom) / TextBatch::atlasHeight;
        const GLfloat t1 = static_cast<GLfloat>(firstAtlasRow + ink.top + 1) / TextBatch::atlasHeight;
        glColor4fv(run.color);
        glTexCoord2f(s0, t0);
        glVertex2f(left, bottom);
        glTexCoord2f(s1, t0);
        glVertex2f(right, bottom);
        glTexCoord2f(s1, t1);
        glVertex2f(right, top);
        glTexCoord2f(s0, t1);
        glVertex2f(left, top);
    }
    glEnd();

    glPopAttrib();
    ofkit::popWindowFrame(matrixMode);
    text.runCount = 0;
    text.widestRun = 0;
}

namespace {

float channel(int value) { return std::clamp(static_cast<float>(value) / 255.0f, 0.0f, 1.0f); }

}  // namespace

void ofkit::renderer::init() {
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    shape.tessellator = gluNewTess();
    gluTessProperty(shape.tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(shape.tessellator, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
    gluTessCallback(shape.tessellator, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(emitVertex));
    gluTessCallback(shape.tessellator, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));
    gluTessCallback(shape.tessellator, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combineCrossing));
    shape.vertices.reserve(64);

    createTextAtlas();
}

void ofkit::renderer::beginFrame(int width, int height, const float background[3]) {
    glViewport(0, 0, width, std::max(height, 1));
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ofSetupScreen();
}

void ofkit::renderer::endFrame() { ofFlushBitmapStrings(); }

void ofSetupScreen() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, std::max(ofGetWidth(), 1), std::max(ofGetHeight(), 1), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void ofPushMatrix() { glPushMatrix(); }

void ofPopMatrix() { glPopMatrix(); }

void ofTranslate(float x, float y, float z) { glTranslatef(x, y, z); }

void ofScale(float x, float y, float z) { glScalef(x, y, z); }

void ofRotateZ(float degrees) { glRotatef(degrees, 0.0f, 0.0f, 1.0f); }

void ofRotate(float degrees) { ofRotateZ(degrees); }

void ofSetColor(int hexColor) { ofSetColor((hexColor >> 16) & 0xFF, (hexColor >> 8) & 0xFF, hexColor & 0xFF); }

void ofSetColor(int r, int g, int b) { glColor4f(channel(r), channel(g), channel(b), 1.0f); }

void ofFill() { shape.fill = true; }

void ofNoFill() { shape.fill = false; }

void ofLine(float x1, float y1, float x2, float y2) {
    ofFlushBitmapStrings();
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void ofBeginShape() { shape.vertices.clear(); }

void ofVertex(float x, float y) { shape.vertices.push_back({x, y, 0.0}); }

void ofEndShape(bool close) {
    ofFlushBitmapStrings();
    if (!shape.fill) {
        drawVertices(close ? GL_LINE_LOOP : GL_LINE_STRIP);
    } else if (shape.vertices.size() == 3) {
        // A triangle is its own tessellation; skipping GLU here keeps the heap out of the frame.
        drawVertices(GL_TRIANGLES);
    } else if (shape.vertices.size() > 3) {
        tessellateOddWinding();
    }
    shape.vertices.clear();
}

namespace {

// An anchor exactly on an edge of the window is inside, and GL's clip test agrees. But a driver
// that fuses the transform's multiply-adds can land such an anchor, the default window's left
// column for one, a few millionths of a pixel outside and lose the whole string. An anchor
// that close to an edge is put on it instead; one really outside stays skipped.
bool placeAnchorOnNearbyEdge(float x, float y) {
    constexpr double tolerance = 1e-3;  // pixels
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble windowX = 0.0;
    GLdouble windowY = 0.0;
    GLdouble depth = 0.0;
    if (gluProject(x, y, 0.0, modelview, projection, viewport, &windowX, &windowY, &depth) != GL_TRUE) return false;
    const double left = viewport[0];
    const double right = viewport[0] + viewport[2];
    const double bottom = viewport[1];
    const double top = viewport[1] + viewport[3];
    const bool nearWindow = windowX >= left - tolerance && windowX <= right + tolerance &&
                            windowY >= bottom - tolerance && windowY <= top + tolerance &&
                            depth >= -tolerance && depth <= 1.0 + tolerance;
    if (!nearWindow) return false;
    glWindowPos2d(std::clamp(windowX, left, right), std::clamp(windowY, bottom, top));
    return true;
}

}  // namespace

void ofDrawBitmapString(std::string_view string, float x, float y) {
    // Outside the window the raster position is invalid, and glBitmap would draw nothing.
    glRasterPos2f(x, y);
    GLboolean inside = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &inside);
    if (!inside && !placeAnchorOnNearbyEdge(x, y)) return;
    GLfloat position[4];
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    glGetFloatv(GL_CURRENT_RASTER_COLOR, color);

    // Where glBitmap puts the cell: the raster position less the glyph origin, rounded down
    // after the rasteriser's tolerance of 1e-4 pixel, in the same float operations.
    GLfloat left = std::floor(position[0] + 0.0001f);
    const GLfloat bottom = std::floor(position[1] + 0.0001f - static_cast<GLfloat>(ofkit::glyphBaseline));

    TextBatch::Run* run = nullptr;
    for (char character : string) {
        const auto code = static_cast<unsigned char>(character);
        if (code < ofkit::firstGlyphCode || code > ofkit::lastGlyphCode) continue;
        if (run == nullptr || run->glyphCount == TextBatch::glyphsPerBand) {
            if (run != nullptr) left += TextBatch::atlasWidth;
            if (text.runCount == TextBatch::bandCount) ofFlushBitmapStrings();
            run = &text.runs[static_cast<std::size_t>(text.runCount)];
            *run = {left, bottom, {color[0], color[1], color[2], color[3]}, 0, {}};
            ++text.runCount;
        }
        const int glyph = code - ofkit::firstGlyphCode;
        run->ink.add(text.glyphInk[static_cast<std::size_t>(glyph)], run->glyphCount * ofkit::glyphWidth);
        placeGlyph(text.runCount - 1, run->glyphCount, glyph);
        ++run->glyphCount;
        text.widestRun = std::max(text.widestRun, run->glyphCount);
    }
}

void ofkit::renderer::finish() { glFinish(); }
