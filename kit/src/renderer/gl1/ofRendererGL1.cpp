// Renderer side over OpenGL 1.1: the batch as vertex arrays, one glDrawArrays per command.

#include "ofDrawList.h"
#include "ofRenderer.h"

#include "ofGL.h"

#include <algorithm>
#include <cstddef>

namespace {

// Draws the core's batches with the fixed-function pipeline, sampling one alpha texture for all of
// them. init needs a current context and fills that texture from the list's image; draw then
// uploads only the rectangle that changed before running the commands. draw puts back the state it
// alters, so settings made between batches survive.
GLuint textImage = 0;

}  // namespace

void ofkit::renderer::init(const DrawList& list) {
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
    glLineWidth(1.0f);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);

    glGenTextures(1, &textImage);
    glBindTexture(GL_TEXTURE_2D, textImage);
    // The default minifying filter expects mipmaps; with none supplied, the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, TextImage::width, TextImage::height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 list.image.alpha.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void ofkit::renderer::beginFrame(int width, int height, const float background[3]) {
    glViewport(0, 0, width, std::max(height, 1));
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofkit::renderer::draw(const DrawList& list) {
    // The current colour is saved too, because drawing from a colour array leaves it undefined.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT | GL_CLIENT_PIXEL_STORE_BIT);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    // The vertices are in clip coordinates already.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glBindTexture(GL_TEXTURE_2D, textImage);
    const TextImage& image = list.image;
    if (image.changed()) {
        // The row length and skips pick the rectangle out of the full image: left 10, right 30,
        // bottom 4, top 12 reads 20 by 8 texels, starting at byte 4 * width + 10.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, TextImage::width);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, image.changedBottom);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, image.changedLeft);
        glTexSubImage2D(GL_TEXTURE_2D, 0, image.changedLeft, image.changedBottom,
                        image.changedRight - image.changedLeft, image.changedTop - image.changedBottom, GL_ALPHA,
                        GL_UNSIGNED_BYTE, image.alpha.data());
    }
    // Modulating by an alpha-only texture keeps the vertex colour and scales its alpha, so texels
    // of alpha 0 fail the test below.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_TEXTURE_2D);
    glAlphaFunc(GL_GREATER, 0.0f);
    glEnable(GL_ALPHA_TEST);

    const DrawVertex* vertices = list.vertices.data();
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // These point into the list's own memory, so the vertices must stay put until the loop ends.
    glVertexPointer(2, GL_FLOAT, sizeof(DrawVertex), &vertices->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(DrawVertex), &vertices->u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(DrawVertex), vertices->color);
    for (const DrawCommand& command : list.commands)
        glDrawArrays(command.primitive == Primitive::lines ? GL_LINES : GL_TRIANGLES, static_cast<GLint>(command.first),
                     static_cast<GLsizei>(command.count));

    // The pushed attributes cover neither the matrix stacks nor the matrix mode, so both are
    // restored by hand.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
    glPopClientAttrib();
    glPopAttrib();
}

void ofkit::renderer::finish() { glFinish(); }
