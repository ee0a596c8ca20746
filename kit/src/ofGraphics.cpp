/*
 * Draws at once through OpenGL's fixed pipeline: the colour and the transform live in GL's own
 * state, while the fill mode, the tessellator and the points of the pending shape are kept here.
 * Points gather between ofBeginShape and ofEndShape, which then picks an outline, a plain triangle
 * or the GLU tessellator. initGraphics has to run before a filled shape of four or more points,
 * since it creates that tessellator.
 */
#include "ofKit.h"
#include "ofKitInternal.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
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

// The pointer handed back comes to emitVertex later, so it must lead to three doubles, just as the
// shape's own vertices do.
void GLAPIENTRY combineCrossing(GLdouble coords[3], void* /*vertexData*/[4], GLfloat /*weight*/[4],
                                void** outData) {
    shape.crossings.push_back({coords[0], coords[1], coords[2]});
    *outData = shape.crossings.back().data();
}

void GLAPIENTRY emitVertex(void* vertex) { glVertex3dv(static_cast<const GLdouble*>(vertex)); }

void tessellateOddWinding() {
    gluTessBeginPolygon(shape.tessellator, nullptr);
    gluTessBeginContour(shape.tessellator);
    // The vertex goes in twice, as the position GLU computes with and as the data it returns to
    // emitVertex. GLU holds the pointer until the polygon ends, so the list must not grow
    // meanwhile.
    for (Vertex& vertex : shape.vertices) gluTessVertex(shape.tessellator, vertex.data(), vertex.data());
    gluTessEndContour(shape.tessellator);
    gluTessEndPolygon(shape.tessellator);
    // Safe only after gluTessEndPolygon, which may still emit these points.
    shape.crossings.clear();
}

void drawVertices(GLenum primitive) {
    glBegin(primitive);
    for (const Vertex& vertex : shape.vertices) glVertex3dv(vertex.data());
    glEnd();
}

float channel(int value) { return std::clamp(static_cast<float>(value) / 255.0f, 0.0f, 1.0f); }

}  // namespace

void ofkit::initGraphics() {
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    shape.tessellator = gluNewTess();
    // Areas wound an even number of times stay empty, such as the centre of a five-pointed star
    // drawn in one stroke.
    gluTessProperty(shape.tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(shape.tessellator, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(glBegin));
    gluTessCallback(shape.tessellator, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(emitVertex));
    gluTessCallback(shape.tessellator, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(glEnd));
    gluTessCallback(shape.tessellator, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combineCrossing));
    // Clearing keeps the capacity, so shapes of up to 64 points never reallocate.
    shape.vertices.reserve(64);
}

void ofSetupScreen() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Height as bottom and 0 as top make y grow downwards. glOrtho rejects an empty range, so a
    // zero size counts as 1.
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
    glBegin(GL_LINES);
    glVertex2f(x1, y1);
    glVertex2f(x2, y2);
    glEnd();
}

void ofBeginShape() { shape.vertices.clear(); }

void ofVertex(float x, float y) { shape.vertices.push_back({x, y, 0.0}); }

// When filling, `close` changes nothing and fewer than three points draw nothing.
void ofEndShape(bool close) {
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

void ofDrawBitmapString(std::string_view text, float x, float y) {
    // Outside the window the raster position is invalid, and GL then draws none of the glyphs.
    glRasterPos2f(x, y);
    for (char character : text) {
        const auto code = static_cast<unsigned char>(character);
        // A skipped code does not advance the raster position, so a newline leaves the text on one
        // line.
        if (code < 32 || code > 127) continue;
        glutBitmapCharacter(GLUT_BITMAP_8_BY_13, code);
    }
}
