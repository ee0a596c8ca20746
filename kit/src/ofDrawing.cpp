// The drawing calls of ofKit.h, except text (ofBitmapText.cpp): colour, fill, the transform stack,
// shapes and lines, each appended to the frame's batch in clip coordinates.

#include "ofDrawing.h"

#include "ofKit.h"
#include "ofOddWindingFill.h"
#include "ofRenderer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// As deep as the modelview stack a desktop GL must offer; pushing past it, or popping its last
// matrix, is an error there that changes nothing, and so it is here.
constexpr std::size_t transformStackDepth = 32;

struct Canvas {
    ofkit::DrawList list;
    ofkit::Matrix projection = ofkit::identityMatrix;
    std::array<ofkit::Matrix, transformStackDepth> transforms{ofkit::identityMatrix};
    std::size_t transformDepth = 1;
    int width = 1;
    int height = 1;
    std::uint8_t color[4] = {255, 255, 255, 255};
    bool fill = true;
    std::vector<ofkit::ClipPoint> shape;  // the shape being collected, in the coordinates it was given
    ofkit::OddWindingFill oddWindingFill;
    ofkit::drawing::FrameText text;
};

Canvas canvas;

ofkit::Matrix& current() { return canvas.transforms[canvas.transformDepth - 1]; }

// Clamps before the cast, which alone would wrap: 300 gives 255 here, not 44.
std::uint8_t channel(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Samples the always-inked block, so shapes pass the alpha test and can share a batch and a
// texture with text.
ofkit::DrawVertex untextured(ofkit::ClipPoint point) {
    const std::uint8_t* c = canvas.color;
    return {point.x, point.y, ofkit::TextImage::inkedU, ofkit::TextImage::inkedV, {c[0], c[1], c[2], c[3]}};
}

void appendUntextured(ofkit::Primitive primitive, const ofkit::ClipPoint* points, std::size_t count) {
    ofkit::DrawVertex* out = ofkit::drawing::appendVertices(primitive, count);
    for (std::size_t i = 0; i < count; ++i) out[i] = untextured(points[i]);
}

}  // namespace

namespace ofkit::drawing {

void init() {
    // Room for a frame far busier than the demo's, so that frames do not allocate.
    canvas.list.vertices.reserve(16384);
    canvas.list.commands.reserve(256);
    canvas.shape.reserve(64);
    canvas.oddWindingFill.reserve(64);
    canvas.text.characters.reserve(1024);
    canvas.text.strings.reserve(64);
    for (int row = TextImage::inkedBlockBottom; row < TextImage::inkedBlockTop; ++row)
        std::fill_n(canvas.list.image.alpha.begin() + row * TextImage::width, 4, std::uint8_t{255});
    renderer::init(canvas.list);
    ofSetColor(255, 255, 255);
    ofFill();
}

// Unlike init(), this leaves the colour, fill mode and transforms as they are.
void restoreRenderer() { renderer::init(canvas.list); }

void beginFrame(int width, int height, const float background[3]) {
    // Anything queued since the last frame is drawn before the new frame begins, not carried into
    // it.
    flush();
    renderer::beginFrame(width, height, background);
    ofSetupScreen();
    canvas.text.characters.clear();
    canvas.text.strings.clear();
}

void endFrame() { flush(); }

void finish() { renderer::finish(); }

DrawList& list() { return canvas.list; }

const Matrix& currentTransform() { return current(); }

Matrix clipTransform() { return multiplyAffine(canvas.projection, current()); }

int frameWidth() { return canvas.width; }

int frameHeight() { return canvas.height; }

const std::uint8_t* currentColor() { return canvas.color; }

FrameText& frameText() { return canvas.text; }

// Adds room for `count` vertices, which the caller must fill. Neighbouring runs of one primitive
// share a command: 3 triangle vertices and then 6 make one command of 9, while a line between them
// makes three commands, which keeps the drawing order. The pointer holds only until the next
// append, which may move the storage.
DrawVertex* appendVertices(Primitive primitive, std::size_t count) {
    std::vector<DrawVertex>& vertices = canvas.list.vertices;
    std::vector<DrawCommand>& commands = canvas.list.commands;
    const auto first = static_cast<std::uint32_t>(vertices.size());
    if (count == 0) return vertices.data() + first;
    if (!commands.empty() && commands.back().primitive == primitive)
        commands.back().count += static_cast<std::uint32_t>(count);
    else
        commands.push_back({primitive, first, static_cast<std::uint32_t>(count)});
    vertices.resize(vertices.size() + count);
    return vertices.data() + first;
}

void flush() {
    DrawList& list = canvas.list;
    list.textBands = 0;
    // With nothing to draw, the changes to the image wait for the next batch that is drawn.
    if (list.commands.empty()) return;
    renderer::draw(list);
    list.vertices.clear();
    list.commands.clear();
    list.image.markUploaded();
}

}  // namespace ofkit::drawing

void ofSetupScreen() {
    // At least 1, because the projection and the text's pixel scale divide by the size.
    canvas.width = std::max(ofGetWidth(), 1);
    canvas.height = std::max(ofGetHeight(), 1);
    // Bottom is the height and top is 0, so y grows downwards: in a 640 by 480 window (0, 0) lands
    // at clip (-1, 1) and (640, 480) at (1, -1).
    canvas.projection =
        ofkit::orthoMatrix(0.0f, static_cast<float>(canvas.width), static_cast<float>(canvas.height), 0.0f, -1.0f, 1.0f);
    // Resets the current matrix only; those saved below it stay on the stack.
    current() = ofkit::identityMatrix;
}

void ofPushMatrix() {
    if (canvas.transformDepth == transformStackDepth) return;
    canvas.transforms[canvas.transformDepth] = current();
    ++canvas.transformDepth;
}

void ofPopMatrix() {
    if (canvas.transformDepth > 1) --canvas.transformDepth;
}

void ofTranslate(float x, float y, float z) { ofkit::translate(current(), x, y, z); }

void ofScale(float x, float y, float z) { ofkit::scale(current(), x, y, z); }

void ofRotateZ(float degrees) { ofkit::rotateZ(current(), degrees); }

void ofRotate(float degrees) { ofRotateZ(degrees); }

// Takes 0xRRGGBB and ignores higher bits: 0xFF8000 gives 255, 128, 0.
void ofSetColor(int hexColor) { ofSetColor((hexColor >> 16) & 0xFF, (hexColor >> 8) & 0xFF, hexColor & 0xFF); }

void ofSetColor(int r, int g, int b) {
    canvas.color[0] = channel(r);
    canvas.color[1] = channel(g);
    canvas.color[2] = channel(b);
    canvas.color[3] = 255;
}

void ofFill() { canvas.fill = true; }

void ofNoFill() { canvas.fill = false; }

void ofLine(float x1, float y1, float x2, float y2) {
    const ofkit::Matrix toClip = ofkit::drawing::clipTransform();
    const ofkit::ClipPoint ends[2] = {ofkit::toClip(toClip, x1, y1), ofkit::toClip(toClip, x2, y2)};
    appendUntextured(ofkit::Primitive::lines, ends, 2);
}

void ofBeginShape() { canvas.shape.clear(); }

// Kept as given: the transform in force at ofEndShape() applies to the whole shape.
void ofVertex(float x, float y) { canvas.shape.push_back({x, y}); }

void ofEndShape(bool close) {
    const ofkit::Matrix toClip = ofkit::drawing::clipTransform();
    // The shape's points are taken to clip coordinates where they are, and cleared once drawn.
    std::vector<ofkit::ClipPoint>& points = canvas.shape;
    for (ofkit::ClipPoint& point : points) point = ofkit::toClip(toClip, point.x, point.y);
    const std::size_t count = points.size();

    if (!canvas.fill) {
        // The outline as separate segments, which a GL rasterises exactly as it would the strip.
        const std::size_t segments = count < 2 ? 0 : (close ? count : count - 1);
        ofkit::DrawVertex* out = ofkit::drawing::appendVertices(ofkit::Primitive::lines, 2 * segments);
        for (std::size_t i = 0; i < segments; ++i) {
            out[2 * i] = untextured(points[i]);
            out[2 * i + 1] = untextured(points[(i + 1) % count]);
        }
    } else if (count == 3) {
        appendUntextured(ofkit::Primitive::triangles, points.data(), 3);  // a triangle is its own fill
    } else if (count > 3) {
        const std::vector<ofkit::ClipPoint>& triangles = canvas.oddWindingFill.triangulate(points.data(), count);
        appendUntextured(ofkit::Primitive::triangles, triangles.data(), triangles.size());
    }
    points.clear();
}
