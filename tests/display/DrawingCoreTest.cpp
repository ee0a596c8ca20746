// The kit's drawing core: its transform stack against a desktop GL's own, the odd winding rule
// of its filled polygons, and the shape of the batch a demo frame becomes.

#include "ofDrawing.h"
#include "ofKit.h"
#include "support/Framebuffer.h"
#include "support/StagedSimulation.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// ------------------------------------------------------------------------------------------
// Transforms
// ------------------------------------------------------------------------------------------

struct TransformStep {
    enum Kind { translate, scale, rotate, push, pop } kind;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct TransformCase {
    const char* name;
    std::vector<TransformStep> steps;
};

using Step = TransformStep;

// The demo's world view and ship poses, and the steps that round differently from a naive
// product: angles whose sine or cosine rounds to zero, negative and huge angles, zero angles,
// non-uniform and negative scales, translations after rotations, and nested saves.
const TransformCase transformCases[] = {
    {"the demo's world view and a ship",
     {{Step::translate, 512.0f, 384.0f, 0.0f},
      {Step::scale, 102.4f, -102.4f, 1.0f},
      {Step::push},
      {Step::translate, -1.2345678f, 2.75f, 0.0f},
      {Step::rotate, static_cast<float>(1.5707963705062866 / 3.141592653589793 * 180.0)}}},
    {"odd window, headings past a turn and below zero",
     {{Step::translate, 511.0f, 383.0f, 0.0f},
      {Step::scale, 102.3f, -102.3f, 1.0f},
      {Step::push},
      {Step::rotate, 458.366f},
      {Step::translate, 0.3f, -0.1f, 0.0f},
      {Step::pop},
      {Step::rotate, -2.29183f},
      {Step::translate, 3.9f, 1.6f, 0.0f}}},
    {"quarter turns, a zero angle, scales with z",
     {{Step::rotate, 90.0f},
      {Step::rotate, 0.0f},
      {Step::translate, 7.0f, -3.0f, 2.0f},
      {Step::rotate, 180.0f},
      {Step::scale, 0.5f, 3.0f, -2.0f},
      {Step::rotate, 270.0f},
      {Step::translate, 1e-3f, 1e6f, -0.25f},
      {Step::rotate, -720.5f}}},
    {"spokes: a rotation per push",
     {{Step::push}, {Step::translate, 200.0f, 200.0f, 0.0f}, {Step::rotate, 15.0f}, {Step::pop},
      {Step::push}, {Step::translate, 200.0f, 200.0f, 0.0f}, {Step::rotate, 345.0f}, {Step::push},
      {Step::rotate, 47.0f}, {Step::scale, -1.0f, 1.0f, 1.0f}}},
};

std::array<float, 16> glModelview() {
    std::array<float, 16> m{};
    glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
    return m;
}

void expectSameMatrix(const ofkit::Matrix& kit, const std::array<float, 16>& gl) {
    for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(kit[i], gl[i]) << "element " << i;
}

// Every step, applied to the kit and to GL's modelview stack, leaves the two exactly equal: the
// kit computes in float with GL's formulas, so its points land where GL's would.
TEST(DrawingCoreTest, TransformsEqualDesktopGLsInEveryBit) {
    glMatrixMode(GL_MODELVIEW);
    for (const TransformCase& transformCase : transformCases) {
        SCOPED_TRACE(transformCase.name);
        ofSetupScreen();
        glLoadIdentity();
        int depth = 0;
        for (const TransformStep& step : transformCase.steps) {
            switch (step.kind) {
                case Step::translate: ofTranslate(step.x, step.y, step.z), glTranslatef(step.x, step.y, step.z); break;
                case Step::scale: ofScale(step.x, step.y, step.z), glScalef(step.x, step.y, step.z); break;
                case Step::rotate: ofRotateZ(step.x), glRotatef(step.x, 0.0f, 0.0f, 1.0f); break;
                case Step::push: ofPushMatrix(), glPushMatrix(), ++depth; break;
                case Step::pop: ofPopMatrix(), glPopMatrix(), --depth; break;
            }
            expectSameMatrix(ofkit::drawing::currentTransform(), glModelview());
        }
        for (; depth > 0; --depth) ofPopMatrix(), glPopMatrix();
    }
}

// The pixel frame's projection is glOrtho's, at every window size.
TEST(DrawingCoreTest, ThePixelFrameIsGLsOrthographicProjection) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    ofSetupScreen();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, ofGetWidth(), ofGetHeight(), 0.0, -1.0, 1.0);
    std::array<float, 16> projection{};
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    expectSameMatrix(ofkit::drawing::clipTransform(), projection);
}

// Pushing past GL's 32 saved matrices, and popping the last, change nothing, as in GL.
TEST(DrawingCoreTest, TheStackOverflowsAndUnderflowsAsGLsDoes) {
    glMatrixMode(GL_MODELVIEW);
    ofSetupScreen();
    glLoadIdentity();
    GLint glDepthLimit = 0;
    glGetIntegerv(GL_MAX_MODELVIEW_STACK_DEPTH, &glDepthLimit);
    ASSERT_EQ(glDepthLimit, 32);
    for (int step = 0; step < 40; ++step) {
        ofPushMatrix(), glPushMatrix();
        ofTranslate(1.0f, 2.0f, 0.0f), glTranslatef(1.0f, 2.0f, 0.0f);
        expectSameMatrix(ofkit::drawing::currentTransform(), glModelview());
    }
    for (int step = 0; step < 45; ++step) {
        ofPopMatrix(), glPopMatrix();
        expectSameMatrix(ofkit::drawing::currentTransform(), glModelview());
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    glLoadIdentity();
}

// ------------------------------------------------------------------------------------------
// Filled polygons
// ------------------------------------------------------------------------------------------

struct Vertex {
    double x, y;
};

struct PolygonCase {
    const char* name;
    std::vector<Vertex> outline;  // in the pixel frame
    std::vector<Vertex> inside, outside;  // points that must be filled, and left empty
};

// Self-intersecting outlines, where the odd rule differs from the non-zero one; a concave one;
// and outlines with horizontal edges, repeated and collinear vertices.
const PolygonCase polygonCases[] = {
    {"five-pointed star in one stroke",
     {{600, 50}, {690, 330}, {450, 160}, {750, 160}, {510, 330}},
     {{600, 100}, {700, 170}, {520, 310}},
     {{600, 210}}},  // the centre, crossed twice
    {"bow tie", {{100, 100}, {300, 300}, {300, 100}, {100, 300}}, {{150, 200}, {250, 200}}, {{200, 120}, {200, 280}}},
    {"concave arrow", {{100, 400}, {400, 400}, {250, 500}, {400, 600}, {100, 600}}, {{150, 500}, {300, 420}},
     {{380, 500}}},
    {"square wound twice", {{500, 400}, {700, 400}, {700, 600}, {500, 600}, {500, 400}, {700, 400}, {700, 600},
                            {500, 600}},
     {}, {{600, 500}}},
    {"repeated and collinear vertices", {{800, 400}, {900, 400}, {900, 400}, {1000, 400}, {1000, 500}, {900, 500},
                                         {800, 500}, {800, 450}},
     {{850, 450}, {950, 480}}, {}},
    {"a square with a square hole, one outline", {{100, 650}, {300, 650}, {300, 760}, {100, 760}, {100, 650},
                                                 {150, 680}, {250, 680}, {250, 730}, {150, 730}, {150, 680}},
     {{120, 700}, {280, 700}}, {{200, 705}}},
};

double distanceToSegment(Vertex p, Vertex a, Vertex b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    const double t = lengthSquared == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool oddlyCrossed(Vertex p, const std::vector<Vertex>& outline) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vertex a = outline[i], b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside;
}

// Every pixel whose centre lies more than a pixel from the outline is filled exactly when a ray
// from it crosses the outline an odd number of times.
TEST(DrawingCoreTest, FilledPolygonsFollowTheOddWindingRule) {
    resizeKitWindow(1024, 768);
    for (const PolygonCase& polygon : polygonCases) {
        SCOPED_TRACE(polygon.name);
        const Frame frame = drawScratchFrame([&] {
            ofFill();
            ofSetColor(0x0000FF);
            ofBeginShape();
            for (Vertex v : polygon.outline) ofVertex(static_cast<float>(v.x), static_cast<float>(v.y));
            ofEndShape(false);
            ofFlushBitmapStrings();
        });
        int wrong = 0;
        for (int row = 0; row < frame.height; ++row)
            for (int column = 0; column < frame.width; ++column) {
                const Vertex centre{column + 0.5, row + 0.5};
                double nearest = 1e9;
                for (std::size_t i = 0; i < polygon.outline.size(); ++i)
                    nearest = std::min(nearest, distanceToSegment(centre, polygon.outline[i],
                                                                  polygon.outline[(i + 1) % polygon.outline.size()]));
                if (nearest <= 1.0) continue;
                const std::uint32_t expected = oddlyCrossed(centre, polygon.outline) ? blue : white;
                if (frame.at(column, row) != expected && ++wrong <= 5)
                    ADD_FAILURE() << "pixel (" << column << ", " << row << ") is " << std::hex << frame.at(column, row);
            }
        EXPECT_EQ(wrong, 0);
        for (Vertex p : polygon.inside) EXPECT_EQ(frame.at(static_cast<int>(p.x), static_cast<int>(p.y)), blue);
        for (Vertex p : polygon.outside) EXPECT_EQ(frame.at(static_cast<int>(p.x), static_cast<int>(p.y)), white);
    }
}

// Outlined shapes: the edges only, and the closing edge only when asked for.
TEST(DrawingCoreTest, OutlinedShapesDrawTheirEdgesAndCloseOnlyWhenAsked) {
    resizeKitWindow(1024, 768);
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "closed" : "open");
        const Frame frame = drawScratchFrame([&] {
            ofNoFill();
            ofSetColor(0, 128, 0);
            ofBeginShape();
            ofVertex(100.5f, 100.5f);
            ofVertex(400.5f, 100.5f);
            ofVertex(400.5f, 300.5f);
            ofEndShape(close);
            ofFill();
            ofFlushBitmapStrings();
        });
        const std::uint32_t green = 0x008000;
        for (int column = 110; column < 390; column += 20) EXPECT_EQ(frame.at(column, 100), green) << column;
        for (int row = 110; row < 290; row += 20) EXPECT_EQ(frame.at(400, row), green) << row;
        // The closing edge runs from (400.5, 300.5) back to (100.5, 100.5).
        for (int column = 130; column < 380; column += 30) {
            const int row = static_cast<int>(100.5 + (column + 0.5 - 100.5) * 200.0 / 300.0);
            const bool drawn = frame.at(column, row) == green || frame.at(column, row - 1) == green ||
                               frame.at(column, row + 1) == green;
            EXPECT_EQ(drawn, close) << column << ", " << row;
        }
        EXPECT_EQ(frame.at(300, 150), white);  // never filled
    }
}

// ------------------------------------------------------------------------------------------
// The batch
// ------------------------------------------------------------------------------------------

// A demo frame is text, then ships, then lines: the text quads and the ship triangles are one
// run of triangles, the lines one run of lines, so a renderer draws the frame with two calls.
TEST(DrawingCoreTest, ADemoFrameIsOneRunOfTrianglesAndOneOfLines) {
    resizeKitWindow(1024, 768);
    StagedSimulation scene;
    scene.app().keyPressed(OF_KEY_UP);
    scene.run(20, 16);
    ofFlushBitmapStrings();
    ofSetupScreen();
    scene.app().draw();
    const ofkit::DrawList& list = ofkit::drawing::list();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].primitive, ofkit::Primitive::triangles);
    EXPECT_EQ(list.commands[0].count, 10 * 6u + 2 * 3u);  // ten quads of two triangles, two ships
    EXPECT_EQ(list.commands[1].primitive, ofkit::Primitive::lines);
    EXPECT_EQ(list.commands[1].count, 4u * 2u);
    ofFlushBitmapStrings();
}

// The text image is uploaded with a batch only where its text differs from what was uploaded
// before: a frame that shows the same readouts as the one before uploads nothing.
TEST(DrawingCoreTest, OnlyTextThatChangedIsUploadedAgain) {
    const auto drawReadouts = [](const char* velocity) {
        ofSetupScreen();
        ofSetColor(0, 0, 0);
        ofDrawBitmapString("Diff Velocity visualization: ", 10.0f, 20.0f);
        ofDrawBitmapString(velocity, 10.0f, 40.0f);
        ofDrawBitmapString("  ", 10.0f, 60.0f);  // blanks: no quad, and nothing in the image
    };
    const ofkit::TextImage& image = ofkit::drawing::list().image;
    drawReadouts("Diff Velocity X: 1.0000000");
    ofFlushBitmapStrings();
    drawReadouts("Diff Velocity X: 1.0000000");
    EXPECT_FALSE(image.changed());
    ofFlushBitmapStrings();
    drawReadouts("Diff Velocity X: 1.0000002");
    EXPECT_TRUE(image.changed());
    EXPECT_EQ(image.changedLeft, 25 * 8);  // the changed digit's cell, the 26th character
    EXPECT_EQ(image.changedRight, 26 * 8);
    EXPECT_EQ(image.changedBottom, 14);  // the second string's band alone
    EXPECT_EQ(image.changedTop, 2 * 14);
    ofFlushBitmapStrings();
    drawReadouts("Diff Velocity Y: 2.0000002");
    EXPECT_EQ(image.changedLeft, 14 * 8);  // from the Y to the 2, both in the second band
    EXPECT_EQ(image.changedRight, 18 * 8);
    EXPECT_EQ(image.changedBottom, 14);
    EXPECT_EQ(image.changedTop, 2 * 14);
    ofFlushBitmapStrings();
}

// With the glyph atlas the image holds every glyph from the first batch on, and text that
// changes changes only the quads: one per glyph with ink, none for a blank.
TEST(DrawingCoreTest, WithTheGlyphAtlasChangingTextUploadsNothing) {
    const ofkit::DrawList& list = ofkit::drawing::list();
    ofkit::drawing::useGlyphAtlas(true);
    ofSetupScreen();
    ofDrawBitmapString("x", 10.0f, 20.0f);
    ofFlushBitmapStrings();
    for (const char* velocity : {"Diff Velocity X: 1.0000000", "Diff Velocity Y: -2.0000002"}) {
        SCOPED_TRACE(velocity);
        ofSetupScreen();
        ofDrawBitmapString(velocity, 10.0f, 40.0f);
        EXPECT_FALSE(list.image.changed());
        EXPECT_EQ(list.textBands, 0);
        const auto inked = std::count_if(velocity, velocity + std::char_traits<char>::length(velocity),
                                         [](char character) { return character != ' '; });
        ASSERT_EQ(list.commands.size(), 1u);
        EXPECT_EQ(list.commands[0].count, static_cast<std::uint32_t>(inked) * 6u);
        ofFlushBitmapStrings();
    }
    ofkit::drawing::useGlyphAtlas(false);
}

}  // namespace
