// The kit draws bitmap text in batches; every pixel must be the one that GL's own bitmap path
// sets: glRasterPos at the anchor, then glutBitmapCharacter for each character. So must the
// glyph atlas's quads, one per glyph, that a web page draws instead.

#include "ofDrawing.h"
#include "ofKit.h"
#include "ofKitControl.h"
#include "support/Framebuffer.h"

#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct PlacedText {
    std::string text;
    float x;
    float y;
    int color;
};

void drawWithGlutBitmaps(std::string_view text, float x, float y) {
    glRasterPos2f(x, y);
    for (char character : text) {
        const auto code = static_cast<unsigned char>(character);
        if (code < 32 || code > 127) continue;
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, code);
    }
}

// `world` sets up the transform the anchors are given in, for the kit and for GL alike; after the
// text, `overdraw` draws over it with the kit, so that the batch is also checked against what
// follows it. The kit's transform and colour are its own, so the bitmap path gets GL's.
Frame drawTexts(const std::vector<PlacedText>& texts, bool batched, void (*world)(),
                void (*overdraw)() = nullptr) {
    return drawScratchFrame([&] {
        world();
        for (const PlacedText& placed : texts) {
            ofSetColor(placed.color);
            glColor3ub(static_cast<GLubyte>(placed.color >> 16), static_cast<GLubyte>(placed.color >> 8),
                       static_cast<GLubyte>(placed.color));
            if (batched) {
                ofDrawBitmapString(placed.text, placed.x, placed.y);
            } else {
                drawWithGlutBitmaps(placed.text, placed.x, placed.y);
            }
        }
        if (overdraw) overdraw();
        ofFlushBitmapStrings();
    });
}

bool hasInk(const Frame& frame) {
    for (std::uint32_t pixel : frame.pixels)
        if (pixel != white) return true;
    return false;
}

void expectSamePixels(const Frame& batched, const Frame& reference) {
    ASSERT_EQ(batched.pixels.size(), reference.pixels.size());
    std::size_t differing = 0;
    std::string first;
    for (int row = 0; row < reference.height; ++row)
        for (int column = 0; column < reference.width; ++column) {
            if (batched.at(column, row) == reference.at(column, row)) continue;
            if (differing++ == 0) {
                char where[96];
                std::snprintf(where, sizeof where, "first at column %d, row %d: 0x%06X instead of 0x%06X", column, row,
                              batched.at(column, row), reference.at(column, row));
                first = where;
            }
        }
    EXPECT_EQ(differing, 0u) << first;
}

void noTransform() {}

// The demo's world view: origin at the centre, +y up, ten units across.
void demoWorld() {
    const int w = ofGetWidth();
    const int h = ofGetHeight();
    const float centre[2] = {static_cast<float>(w / 2), static_cast<float>(h / 2)};
    const float scale[2] = {static_cast<float>(w) / 10.0f, static_cast<float>(-w) / 10.0f};
    ofTranslate(centre[0], centre[1], 0.0f);
    ofScale(scale[0], scale[1], 1.0f);
    glTranslatef(centre[0], centre[1], 0.0f);
    glScalef(scale[0], scale[1], 1.0f);
}

void demoSegments() {
    ofSetColor(0, 0, 0);
    ofLine(1.3f, 2.1f, 1.2f, 2.3f);
    ofLine(-5.0f, 2.9f, 4.0f, 3.05f);
}

std::string readout(const char* label, double value) {
    char number[400];
    char* end = ofToChars(number, number + sizeof number, value, 7);
    return label + std::string(number, end);
}

// The ten rows of the demo, with every number showing `value`.
std::vector<PlacedText> demoReadouts(double value) {
    return {
        {readout("Euler Velocity X: ", value), -5.0f, 3.0f, 0x0000FF},
        {readout("Euler Velocity Y: ", value), -5.0f, 2.8f, 0x0000FF},
        {"Diff Velocity visualization: ", -1.0f, 3.2f, 0x000000},
        {readout("Diff Velocity X: ", value), -1.0f, 3.0f, 0x000000},
        {readout("Diff Velocity Y: ", value), -1.0f, 2.8f, 0x000000},
        {readout("Diff Position X: ", value), -1.0f, 2.5f, 0x000000},
        {readout("Diff Position Y: ", value), -1.0f, 2.3f, 0x000000},
        {"Diff Position visualization: ", -1.0f, 2.1f, 0x000000},
        {readout("RK4 Velocity X: ", value), 2.8f, 3.0f, 0xFF0000},
        {readout("RK4 Velocity Y: ", value), 2.8f, 2.8f, 0xFF0000},
    };
}

class TextPathTest : public testing::Test {
protected:
    void SetUp() override {
        // The kit's loop needs an app for the window events of moving and resizing.
        ofStartApp(&idleApp);
        placeKitWindowOnScreen();
    }
    void TearDown() override {
        ofkit::drawing::useGlyphAtlas(false);
        resizeKitWindow(1024, 768);
        ofStopApp();
    }

    ofBaseApp idleApp;
};

// Window sizes: the default, odd sizes (the Euler rows' anchor half a pixel off the window),
// narrow (labels overlapping segments and each other) and wide (upper rows above the window).
// The values give the shortest and longest numbers; the longest runs past the right edge and
// past the 32 glyphs that the batch keeps in one band of its text image.
TEST_F(TextPathTest, DemoReadoutsMatchTheBitmapPathAtEverySize) {
    const int sizes[][2] = {{1024, 768}, {1023, 767}, {641, 481}, {300, 500}, {1200, 530}};
    const double values[] = {0.0, -0.00000001, 0.1234567, -98765.4321, 3.4e38};
    for (const auto& size : sizes) {
        resizeKitWindow(size[0], size[1]);
        for (double value : values) {
            SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1] << ", value " << value);
            const std::vector<PlacedText> texts = demoReadouts(value);
            const Frame reference = drawTexts(texts, false, demoWorld, demoSegments);
            ASSERT_TRUE(hasInk(reference));
            for (bool fromAtlas : {false, true}) {
                SCOPED_TRACE(fromAtlas ? "glyph atlas" : "bands");
                ofkit::drawing::useGlyphAtlas(fromAtlas);
                expectSamePixels(drawTexts(texts, true, demoWorld, demoSegments), reference);
            }
        }
    }
}

std::string printableAscii() {
    std::string text;
    for (int code = 32; code <= 127; ++code) text += static_cast<char>(code);
    return text;
}

struct ClipCase {
    const char* name;
    PlacedText placed;
    bool visible;
};

// In the pixel frame of the 1024 x 768 window (y down). Anchors exactly on an edge are inside,
// as GL's raster position clip test has it.
const ClipCase clipCases[] = {
    {"left of the window", {"skipped whole", -0.5f, 100.0f, 0x000000}, false},
    {"above the window", {"skipped whole", 100.0f, -0.25f, 0x000000}, false},
    {"below the window", {"skipped whole", 100.0f, 768.5f, 0x000000}, false},
    {"right of the window", {"skipped whole", 1024.5f, 100.0f, 0x000000}, false},
    {"on the left edge", {"Euler Velocity X: 1.0000000", 0.0f, 100.0f, 0x0000FF}, true},
    {"on the right edge", {"nothing to see", 1024.0f, 100.0f, 0x000000}, false},
    {"on the top edge, cut", {"gjpqy Tops cut", 100.0f, 0.0f, 0x000000}, true},
    {"on the bottom edge, cut", {"gjpqy Tails cut", 100.0f, 768.0f, 0x000000}, true},
    {"near the top, cut", {"Top rows cut", 300.0f, 6.0f, 0xFF0000}, true},
    {"past the right edge, cut", {"RK4 Velocity X: -123.4567890", 1000.5f, 300.0f, 0xFF0000}, true},
    {"past the bottom edge, cut", {"Bottom rows cut gjpqy", 300.0f, 766.0f, 0x000000}, true},
    {"fractional anchor", {"Diff Position X: 0.25", 10.25f, 50.75f, 0x000000}, true},
    {"half-pixel anchor", {"Diff Position Y: 0.5", 10.5f, 70.5f, 0x000000}, true},
    {"just short of a pixel", {"within tolerance", 10.99995f, 90.00005f, 0x000000}, true},
    {"just past a pixel", {"past tolerance", 11.0002f, 109.9997f, 0x000000}, true},
    {"all printable characters", {printableAscii(), 2.0f, 200.0f, 0x0000FF}, true},
    {"unprintable bytes take no room", {"A\tB\x01" "C\x1f" "D\x80" "E\xff" "F", 20.0f, 220.0f, 0x000000}, true},
    {"longer than the window", {std::string(300, 'W') + "end", 3.0f, 240.0f, 0x000000}, true},
    {"blanks around small ink", {"  ,  '  ", 40.0f, 260.0f, 0x000000}, true},
};

TEST_F(TextPathTest, ClippingAndPlacementMatchTheBitmapPath) {
    resizeKitWindow(1024, 768);
    for (const ClipCase& clip : clipCases) {
        SCOPED_TRACE(clip.name);
        const Frame reference = drawTexts({clip.placed}, false, noTransform);
        ASSERT_EQ(hasInk(reference), clip.visible);
        for (bool fromAtlas : {false, true}) {
            SCOPED_TRACE(fromAtlas ? "glyph atlas" : "bands");
            ofkit::drawing::useGlyphAtlas(fromAtlas);
            expectSamePixels(drawTexts({clip.placed}, true, noTransform), reference);
        }
    }
}

// A driver that fuses the transform's multiply-adds can put an anchor that lies on an edge a hair
// outside the window; such a string is drawn as if on the edge, and one really outside is not.
TEST_F(TextPathTest, AnAnchorAHairOutsideAnEdgeIsDrawnOnTheEdge) {
    resizeKitWindow(1024, 768);
    const PlacedText onLeftEdge{"Euler Velocity X: 1.0000000", 0.0f, 100.0f, 0x0000FF};
    const PlacedText onTopEdge{"gjpqy Tops cut", 100.0f, 0.0f, 0x000000};
    const Frame reference = drawTexts({onLeftEdge, onTopEdge}, true, noTransform);
    ASSERT_TRUE(hasInk(reference));

    PlacedText hairLeft = onLeftEdge;
    hairLeft.x = -0.0001f;
    PlacedText hairAbove = onTopEdge;
    hairAbove.y = -0.0001f;
    expectSamePixels(drawTexts({hairLeft, hairAbove}, true, noTransform), reference);

    PlacedText halfPixelLeft = onLeftEdge;
    halfPixelLeft.x = -0.5f;
    EXPECT_FALSE(hasInk(drawTexts({halfPixelLeft}, true, noTransform)));
}

// More strings than one batch holds, overlapping, in changing colours: the batch is drawn part
// way through and again at the end, in the order the strings were given.
TEST_F(TextPathTest, AFullBatchIsDrawnInOrder) {
    resizeKitWindow(1024, 768);
    std::vector<PlacedText> texts;
    const int colors[] = {0x0000FF, 0xFF0000, 0x000000, 0x00FF00};
    for (int index = 0; index < 80; ++index)
        texts.push_back({"overlapping string " + std::to_string(index), 5.0f + 3.0f * index,
                         20.0f + 4.0f * index, colors[index % 4]});
    const Frame reference = drawTexts(texts, false, noTransform);
    ASSERT_TRUE(hasInk(reference));
    expectSamePixels(drawTexts(texts, true, noTransform), reference);
}

// The batch draws with its own texture, alpha test, colours, texture coordinates, matrices,
// vertex arrays and pixel store; whatever the caller had set there, it finds again after the
// strings are drawn.
TEST_F(TextPathTest, DrawingTheBatchLeavesTheCallersStateAsItWas) {
    GLuint callersTexture = 0;
    glGenTextures(1, &callersTexture);
    drawScratchFrame([&] {
        glBindTexture(GL_TEXTURE_2D, callersTexture);
        glAlphaFunc(GL_LESS, 0.75f);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 3);
        glTexCoord4f(0.125f, 0.25f, 0.5f, 2.0f);
        glColor4f(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1.0f);
        ofSetColor(0x123456);
        ofDrawBitmapString("Diff Velocity X: 0.1234567", 10.0f, 30.0f);
        glMatrixMode(GL_TEXTURE);
        ofFlushBitmapStrings();

        GLint integer = 0;
        GLfloat values[4] = {};
        glGetIntegerv(GL_MATRIX_MODE, &integer);
        EXPECT_EQ(integer, GL_TEXTURE);
        glMatrixMode(GL_MODELVIEW);
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_ALPHA_TEST));
        EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &integer);
        EXPECT_EQ(static_cast<GLuint>(integer), callersTexture);
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &integer);
        EXPECT_EQ(integer, GL_LESS);
        glGetFloatv(GL_ALPHA_TEST_REF, values);
        EXPECT_EQ(values[0], 0.75f);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &integer);
        EXPECT_EQ(integer, 2);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &integer);
        EXPECT_EQ(integer, 3);
        glGetFloatv(GL_CURRENT_TEXTURE_COORDS, values);
        EXPECT_EQ(values[0], 0.125f);
        EXPECT_EQ(values[1], 0.25f);
        EXPECT_EQ(values[2], 0.5f);
        EXPECT_EQ(values[3], 2.0f);
        glGetFloatv(GL_CURRENT_COLOR, values);
        EXPECT_EQ(values[0], 0x12 / 255.0f);
        EXPECT_EQ(values[1], 0x34 / 255.0f);
        EXPECT_EQ(values[2], 0x56 / 255.0f);
        EXPECT_EQ(values[3], 1.0f);

        glBindTexture(GL_TEXTURE_2D, 0);
        glAlphaFunc(GL_ALWAYS, 0.0f);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexCoord4f(0.0f, 0.0f, 0.0f, 1.0f);
    });
    glDeleteTextures(1, &callersTexture);
}

}  // namespace
