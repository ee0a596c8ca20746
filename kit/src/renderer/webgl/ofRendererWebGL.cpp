// Renderer side over WebGL 1 (OpenGL ES 2.0), written directly: two small shader pairs, the kit's
// own float transform stack, and one glyph atlas for the bitmap text.
//
// The pixels are meant to be those of the desktop's OpenGL 1.x renderer:
//   - The transforms are composed on the CPU in float, in the order and with the formulas of a
//     desktop GL's matrix stack, and vertices reach the GPU already in clip coordinates.
//   - Text is placed by the same rules, and each glyph is a quad at integer window coordinates over
//     the atlas, sampled texel for texel; texels without ink are discarded. So text is exact.
//   - Lines and triangles are rasterised by the browser's GL; its edge pixels may differ slightly
//     from a desktop driver's.
//   - Filled polygons of more than three vertices are drawn through the stencil buffer: a fan from
//     the first vertex inverts the stencil of every pixel it covers, which leaves set exactly the
//     pixels covered an odd number of times (the odd winding rule), and a covering rectangle then
//     paints those. No tessellator is needed, and so none is shipped to the page.

#include "ofBitmapFont.h"
#include "ofKit.h"
#include "ofRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace {

// Column-major 4 x 4, as GL stores it.
using Matrix = std::array<float, 16>;

constexpr Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            product[column * 4 + row] = a[0 * 4 + row] * b[column * 4 + 0] + a[1 * 4 + row] * b[column * 4 + 1] +
                                        a[2 * 4 + row] * b[column * 4 + 2] + a[3 * 4 + row] * b[column * 4 + 3];
    return product;
}

Matrix ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    Matrix m = identity;
    m[0] = 2.0f / (right - left);
    m[12] = -(right + left) / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[13] = -(top + bottom) / (top - bottom);
    m[10] = -2.0f / (farPlane - nearPlane);
    m[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return m;
}

struct Transform {
    Matrix projection = identity;
    std::vector<Matrix> modelview{identity};  // the stack; its back is the current transform
    int viewportWidth = 1;
    int viewportHeight = 1;

    Matrix& current() { return modelview.back(); }
};

Transform transform;

struct ClipPoint {
    float x, y;
};

// Clip coordinates of (x, y, 0, 1), as a GL vertex stage computes them from the combined matrix.
ClipPoint toClip(const Matrix& m, float x, float y) {
    return {x * m[0] + y * m[4] + 0.0f * m[8] + m[12], x * m[1] + y * m[5] + 0.0f * m[9] + m[13]};
}

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint link(const char* vertexSource, const char* fragmentSource, std::initializer_list<const char*> attributes) {
    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    GLuint location = 0;
    for (const char* attribute : attributes) glBindAttribLocation(program, location++, attribute);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) std::fprintf(stderr, "ofKit: a WebGL shader did not link; nothing will be drawn.\n");
    return program;
}

// Shapes: vertices arrive in clip coordinates; one colour per draw.
constexpr const char* shapeVertexSource = R"(
attribute vec2 clip;
void main() { gl_Position = vec4(clip, 0.0, 1.0); }
)";
constexpr const char* shapeFragmentSource = R"(
precision mediump float;
uniform vec4 color;
void main() { gl_FragColor = color; }
)";

// Text: vertices in window pixels (y up) with atlas texel coordinates and the string's colour.
constexpr const char* textVertexSource = R"(
attribute vec2 window;
attribute vec2 texel;
attribute vec3 color;
uniform vec2 windowToClip;
uniform vec2 texelToUnit;
varying vec2 atlasPoint;
varying vec3 inkColor;
void main() {
    gl_Position = vec4(window * windowToClip - 1.0, 0.0, 1.0);
    atlasPoint = texel * texelToUnit;
    inkColor = color;
}
)";
constexpr const char* textFragmentSource = R"(
precision mediump float;
uniform sampler2D atlas;
varying vec2 atlasPoint;
varying vec3 inkColor;
void main() {
    if (texture2D(atlas, atlasPoint).a < 0.5) discard;
    gl_FragColor = vec4(inkColor, 1.0);
}
)";

struct ShapeDrawing {
    GLuint program = 0;
    GLint colorLocation = -1;
    GLuint buffer = 0;
    GLsizeiptr bufferBytes = 0;
    std::array<float, 4> color{1.0f, 1.0f, 1.0f, 1.0f};
    bool fill = true;
    std::vector<float> vertices;  // the shape being built, in clip coordinates, x y pairs
};

ShapeDrawing shapes;

// All glyphs side by side in one row of cells, their rows from the bottom up.
constexpr int glyphCount = ofkit::lastGlyphCode - ofkit::firstGlyphCode + 1;
constexpr int atlasWidth = glyphCount * ofkit::glyphWidth;
constexpr int atlasHeight = ofkit::glyphHeight;

struct TextDrawing {
    GLuint program = 0;
    GLint windowToClipLocation = -1;
    GLuint atlas = 0;
    GLuint buffer = 0;
    GLsizeiptr bufferBytes = 0;
    std::array<bool, glyphCount> hasInk{};
    // Queued glyph quads: two triangles of (window x, y, texel u, v, r, g, b) each.
    std::vector<float> vertices;
};

TextDrawing text;

constexpr int textFloatsPerVertex = 7;

void createAtlas() {
    std::vector<unsigned char> texels(static_cast<std::size_t>(atlasWidth) * atlasHeight);
    for (int glyph = 0; glyph < glyphCount; ++glyph)
        for (int row = 0; row < atlasHeight; ++row)
            for (int column = 0; column < ofkit::glyphWidth; ++column) {
                const bool ink = ofkit::glyphRows[glyph][row] & (0x80 >> column);
                texels[static_cast<std::size_t>(row) * atlasWidth + glyph * ofkit::glyphWidth + column] = ink ? 255 : 0;
                if (ink) text.hasInk[static_cast<std::size_t>(glyph)] = true;
            }
    glGenTextures(1, &text.atlas);
    glBindTexture(GL_TEXTURE_2D, text.atlas);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, atlasWidth, atlasHeight, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
}

// Uploads `floats` into `buffer`, growing it when they do not fit.
void upload(GLuint buffer, GLsizeiptr& capacity, const std::vector<float>& floats) {
    const auto bytes = static_cast<GLsizeiptr>(floats.size() * sizeof(float));
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max<GLsizeiptr>(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, floats.data());
}

void useShapeProgram() {
    glUseProgram(shapes.program);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, shapes.buffer);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glUniform4fv(shapes.colorLocation, 1, shapes.color.data());
}

void drawShapeVertices(GLenum primitive) {
    upload(shapes.buffer, shapes.bufferBytes, shapes.vertices);
    useShapeProgram();
    glDrawArrays(primitive, 0, static_cast<GLsizei>(shapes.vertices.size() / 2));
}

void fillOddWinding() {
    float left = shapes.vertices[0];
    float right = left;
    float bottom = shapes.vertices[1];
    float top = bottom;
    for (std::size_t at = 0; at < shapes.vertices.size(); at += 2) {
        left = std::min(left, shapes.vertices[at]);
        right = std::max(right, shapes.vertices[at]);
        bottom = std::min(bottom, shapes.vertices[at + 1]);
        top = std::max(top, shapes.vertices[at + 1]);
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(1);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_ALWAYS, 0, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INVERT);
    drawShapeVertices(GL_TRIANGLE_FAN);

    // Painting the covered pixels also clears their stencil for the next polygon.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
    shapes.vertices.assign({left, bottom, right, bottom, left, top, right, top});
    drawShapeVertices(GL_TRIANGLE_STRIP);
    glDisable(GL_STENCIL_TEST);
}

float channel(int value) { return std::clamp(static_cast<float>(value) / 255.0f, 0.0f, 1.0f); }

// Where GL would put the raster position of (x, y): window coordinates, y up, or false when the
// anchor is outside the window. An anchor on an edge is inside; one that misses an edge by less
// than a thousandth of a pixel, as a fused multiply-add may make it, is put on that edge.
bool anchorInWindow(float x, float y, float& windowX, float& windowY) {
    const ClipPoint clip = toClip(multiply(transform.projection, transform.current()), x, y);
    const auto halfWidth = static_cast<float>(transform.viewportWidth) / 2.0f;
    const auto halfHeight = static_cast<float>(transform.viewportHeight) / 2.0f;
    windowX = clip.x * halfWidth + halfWidth;
    windowY = clip.y * halfHeight + halfHeight;
    constexpr float tolerance = 1e-3f;
    const auto right = static_cast<float>(transform.viewportWidth);
    const auto top = static_cast<float>(transform.viewportHeight);
    if (!(windowX >= -tolerance && windowX <= right + tolerance && windowY >= -tolerance &&
          windowY <= top + tolerance))
        return false;
    windowX = std::clamp(windowX, 0.0f, right);
    windowY = std::clamp(windowY, 0.0f, top);
    return true;
}

void queueGlyph(int glyph, float left, float bottom) {
    const float right = left + static_cast<float>(ofkit::glyphWidth);
    const float top = bottom + static_cast<float>(ofkit::glyphHeight);
    const auto u0 = static_cast<float>(glyph * ofkit::glyphWidth);
    const float u1 = u0 + static_cast<float>(ofkit::glyphWidth);
    const auto v1 = static_cast<float>(ofkit::glyphHeight);
    const float corners[6][4] = {{left, bottom, u0, 0.0f}, {right, bottom, u1, 0.0f}, {right, top, u1, v1},
                                 {left, bottom, u0, 0.0f}, {right, top, u1, v1},      {left, top, u0, v1}};
    for (const auto& corner : corners) {
        text.vertices.insert(text.vertices.end(), corner, corner + 4);
        text.vertices.insert(text.vertices.end(), shapes.color.begin(), shapes.color.begin() + 3);
    }
}

}  // namespace

void ofFlushBitmapStrings() {
    if (text.vertices.empty()) return;
    upload(text.buffer, text.bufferBytes, text.vertices);
    glUseProgram(text.program);
    glUniform2f(text.windowToClipLocation, 2.0f / static_cast<float>(transform.viewportWidth),
                2.0f / static_cast<float>(transform.viewportHeight));
    glBindTexture(GL_TEXTURE_2D, text.atlas);
    constexpr GLsizei stride = textFloatsPerVertex * sizeof(float);
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(text.vertices.size() / textFloatsPerVertex));
    text.vertices.clear();
}

void ofkit::renderer::init() {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    shapes.color = {1.0f, 1.0f, 1.0f, 1.0f};

    shapes.program = link(shapeVertexSource, shapeFragmentSource, {"clip"});
    shapes.colorLocation = glGetUniformLocation(shapes.program, "color");
    glGenBuffers(1, &shapes.buffer);
    shapes.vertices.reserve(128);

    text.program = link(textVertexSource, textFragmentSource, {"window", "texel", "color"});
    text.windowToClipLocation = glGetUniformLocation(text.program, "windowToClip");
    glUseProgram(text.program);
    glUniform2f(glGetUniformLocation(text.program, "texelToUnit"), 1.0f / atlasWidth, 1.0f / atlasHeight);
    glUniform1i(glGetUniformLocation(text.program, "atlas"), 0);
    glGenBuffers(1, &text.buffer);
    text.vertices.reserve(6 * textFloatsPerVertex * 1024);
    createAtlas();

    transform.modelview.reserve(32);
}

void ofkit::renderer::beginFrame(int width, int height, const float background[3]) {
    transform.viewportWidth = std::max(width, 1);
    transform.viewportHeight = std::max(height, 1);
    glViewport(0, 0, transform.viewportWidth, transform.viewportHeight);
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    ofSetupScreen();
}

void ofkit::renderer::endFrame() { ofFlushBitmapStrings(); }

void ofkit::renderer::finish() { glFinish(); }

void ofSetupScreen() {
    transform.projection = ortho(0.0f, static_cast<float>(std::max(ofGetWidth(), 1)),
                                 static_cast<float>(std::max(ofGetHeight(), 1)), 0.0f, -1.0f, 1.0f);
    transform.current() = identity;
}

void ofPushMatrix() { transform.modelview.push_back(transform.current()); }

// As on a desktop GL, popping the last matrix is an error that changes nothing.
void ofPopMatrix() {
    if (transform.modelview.size() > 1) transform.modelview.pop_back();
}

void ofTranslate(float x, float y, float z) {
    Matrix& m = transform.current();
    for (int row = 0; row < 4; ++row) m[12 + row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
}

void ofScale(float x, float y, float z) {
    Matrix& m = transform.current();
    for (int row = 0; row < 4; ++row) {
        m[row] *= x;
        m[4 + row] *= y;
        m[8 + row] *= z;
    }
}

void ofRotateZ(float degrees) {
    // The sine and cosine in double, then rounded to float, as a desktop GL's glRotatef does.
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto s = static_cast<float>(std::sin(radians));
    const auto c = static_cast<float>(std::cos(radians));
    Matrix rotation = identity;
    rotation[0] = c;
    rotation[1] = s;
    rotation[4] = -s;
    rotation[5] = c;
    transform.current() = multiply(transform.current(), rotation);
}

void ofRotate(float degrees) { ofRotateZ(degrees); }

void ofSetColor(int hexColor) { ofSetColor((hexColor >> 16) & 0xFF, (hexColor >> 8) & 0xFF, hexColor & 0xFF); }

void ofSetColor(int r, int g, int b) { shapes.color = {channel(r), channel(g), channel(b), 1.0f}; }

void ofFill() { shapes.fill = true; }

void ofNoFill() { shapes.fill = false; }

void ofLine(float x1, float y1, float x2, float y2) {
    ofFlushBitmapStrings();
    const Matrix combined = multiply(transform.projection, transform.current());
    const ClipPoint from = toClip(combined, x1, y1);
    const ClipPoint to = toClip(combined, x2, y2);
    shapes.vertices.assign({from.x, from.y, to.x, to.y});
    drawShapeVertices(GL_LINES);
    shapes.vertices.clear();
}

void ofBeginShape() { shapes.vertices.clear(); }

void ofVertex(float x, float y) {
    const ClipPoint clip = toClip(multiply(transform.projection, transform.current()), x, y);
    shapes.vertices.push_back(clip.x);
    shapes.vertices.push_back(clip.y);
}

void ofEndShape(bool close) {
    ofFlushBitmapStrings();
    const std::size_t count = shapes.vertices.size() / 2;
    if (!shapes.fill) {
        if (count >= 2) drawShapeVertices(close ? GL_LINE_LOOP : GL_LINE_STRIP);
    } else if (count == 3) {
        drawShapeVertices(GL_TRIANGLES);
    } else if (count > 3) {
        fillOddWinding();
    }
    shapes.vertices.clear();
}

void ofDrawBitmapString(std::string_view string, float x, float y) {
    float windowX = 0.0f;
    float windowY = 0.0f;
    if (!anchorInWindow(x, y, windowX, windowY)) return;
    // Where glBitmap puts the cell: the raster position less the glyph origin, rounded down after
    // the rasteriser's tolerance of 1e-4 pixel, in the same float operations.
    float left = std::floor(windowX + 0.0001f);
    const float bottom = std::floor(windowY + 0.0001f - static_cast<float>(ofkit::glyphBaseline));
    for (char character : string) {
        const auto code = static_cast<unsigned char>(character);
        if (code < ofkit::firstGlyphCode || code > ofkit::lastGlyphCode) continue;
        const int glyph = code - ofkit::firstGlyphCode;
        if (text.hasInk[static_cast<std::size_t>(glyph)]) queueGlyph(glyph, left, bottom);
        left += static_cast<float>(ofkit::glyphWidth);
    }
}
