// Renderer side over WebGL 1 (OpenGL ES 2.0): one shader pair, and per batch one buffer upload,
// the changed rectangle of the text image, if any, and one draw call per command.
//
// The vertices arrive in clip coordinates, placed by the core with a desktop GL's formulas, so
// text is exact and lines and triangles differ from a desktop driver's only where the browser's
// rasteriser sets their edge pixels differently.

#include "ofDrawList.h"
#include "ofPlatform.h"
#include "ofRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using ofkit::TextImage;

constexpr const char* vertexSource = R"(
attribute vec2 clip;
attribute vec2 imagePoint;
attribute vec4 color;
varying vec2 texel;
varying vec4 inkColor;
void main() {
    gl_Position = vec4(clip, 0.0, 1.0);
    texel = imagePoint;
    inkColor = color;
}
)";
// The core's colours are opaque, so the image's alpha (0 or 1) decides the pixels kept, as GL 1's
// alpha test does.
constexpr const char* fragmentSource = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D image;
varying vec2 texel;
varying vec4 inkColor;
void main() {
    if (texture2D(image, texel).a < 0.5) discard;
    gl_FragColor = inkColor;
}
)";

struct Resources {
    GLuint program = 0;
    GLuint buffer = 0;
    GLsizeiptr bufferBytes = 0;
    GLuint image = 0;
    // The viewport and clear colour GL holds, set again only when a frame's differ: each call is
    // a trip through the page's WebGL, every frame.
    GLsizei viewportWidth = 0;
    GLsizei viewportHeight = 0;
    std::array<float, 3> clearColour{-1.0f, -1.0f, -1.0f};
};

Resources resources;

GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint link() {
    const GLuint program = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, 0, "clip");
    glBindAttribLocation(program, 1, "imagePoint");
    glBindAttribLocation(program, 2, "color");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A context lost already (the page may make it before the program starts) links nothing, and
    // is linked again once it is given back: no fault of the shaders.
    constexpr GLenum contextLostWebGL = 0x9242;
    if (!linked && glGetError() != contextLostWebGL)
        ofkit::platform::writeErrorLine("ofKit: a WebGL shader did not link; nothing will be drawn.");
    return program;
}

// WebGL 1 has no row length for uploads, so the changed rectangle's rows are packed here first,
// unless they are whole rows already. Each byte handed to the browser is copied again on its way
// to the GPU, and the readouts' digits take only a third of the width.
std::array<std::uint8_t, TextImage::width * TextImage::height> packedRows;

void uploadChangedText(const TextImage& image) {
    if (!image.changed()) return;
    const int width = image.changedRight - image.changedLeft;
    const int height = image.changedTop - image.changedBottom;
    const std::uint8_t* first = image.alpha.data() + static_cast<std::size_t>(image.changedBottom) * TextImage::width;
    const std::uint8_t* rows = first;
    if (width < TextImage::width) {
        for (int row = 0; row < height; ++row)
            std::memcpy(packedRows.data() + static_cast<std::size_t>(row) * width,
                        first + static_cast<std::size_t>(row) * TextImage::width + image.changedLeft,
                        static_cast<std::size_t>(width));
        rows = packedRows.data();
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, image.changedLeft, image.changedBottom, width, height, GL_ALPHA, GL_UNSIGNED_BYTE,
                    rows);
}

}  // namespace

// The page's GL is the kit's alone: the program, the texture, the buffer and the vertex layout
// are set once here and stay bound, so that a draw makes no calls but the uploads and the draws.
void ofkit::renderer::init(const DrawList& list) {
    resources = {};
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);

    resources.program = link();
    glUseProgram(resources.program);
    glUniform1i(glGetUniformLocation(resources.program, "image"), 0);

    glGenTextures(1, &resources.image);
    glBindTexture(GL_TEXTURE_2D, resources.image);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, TextImage::width, TextImage::height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                 list.image.alpha.data());

    glGenBuffers(1, &resources.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, resources.buffer);
    resources.bufferBytes = static_cast<GLsizeiptr>(list.vertices.capacity() * sizeof(DrawVertex));
    glBufferData(GL_ARRAY_BUFFER, resources.bufferBytes, nullptr, GL_DYNAMIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(DrawVertex));
    for (GLuint attribute = 0; attribute < 3; ++attribute) glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(DrawVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(DrawVertex, color)));
}

void ofkit::renderer::beginFrame(int width, int height, const float background[3]) {
    const GLsizei viewportWidth = std::max(width, 1);
    const GLsizei viewportHeight = std::max(height, 1);
    if (viewportWidth != resources.viewportWidth || viewportHeight != resources.viewportHeight) {
        glViewport(0, 0, viewportWidth, viewportHeight);
        resources.viewportWidth = viewportWidth;
        resources.viewportHeight = viewportHeight;
    }
    const std::array<float, 3> clearColour{background[0], background[1], background[2]};
    if (clearColour != resources.clearColour) {
        glClearColor(clearColour[0], clearColour[1], clearColour[2], 1.0f);
        resources.clearColour = clearColour;
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofkit::renderer::draw(const DrawList& list) {
    uploadChangedText(list.image);

    const auto bytes = static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex));
    if (bytes > resources.bufferBytes) {
        resources.bufferBytes = std::max<GLsizeiptr>(bytes, resources.bufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, resources.bufferBytes, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, list.vertices.data());
    for (const DrawCommand& command : list.commands)
        glDrawArrays(command.primitive == Primitive::lines ? GL_LINES : GL_TRIANGLES, static_cast<GLint>(command.first),
                     static_cast<GLsizei>(command.count));
}

// A page's frame reaches the screen once the browser composites it, after the script returns:
// waiting for the GPU here would only stall the page (a round trip to the browser's GPU process).
void ofkit::renderer::finish() {}
