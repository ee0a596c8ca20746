#pragma once

// The OpenGL and GLU headers as the gl1 renderer uses them, on every platform side it runs on.
//
// Windows' opengl32 exports OpenGL 1.1 only: on Win32 the few later entry points the renderer
// calls are defined in ofGLEntryPointsWin32.cpp, which looks each one up with wglGetProcAddress.
// Elsewhere libGL exports them, and the prototypes below bind to it directly.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // gl.h needs APIENTRY and WINGDIAPI
#endif

#define GL_GLEXT_PROTOTYPES  // glWindowPos2d, core since OpenGL 1.4
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#ifdef _WIN32
// Windows' GL headers (MinGW's and the SDK's) name neither the calling convention of GL
// callbacks nor the callback type that gluTessCallback takes.
#ifndef GLAPIENTRY
#define GLAPIENTRY APIENTRY
#endif
typedef void(APIENTRY* _GLUfuncptr)();
#endif

namespace ofkit {

// Makes window coordinates the current frame (x right, y up, one unit per pixel over the
// viewport), saving the caller's projection, modelview and matrix mode; the returned value goes
// to popWindowFrame, which restores them.
inline GLint pushWindowFrame() {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint matrixMode = GL_MODELVIEW;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    return matrixMode;
}

inline void popWindowFrame(GLint matrixMode) {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(static_cast<GLenum>(matrixMode));
}

}  // namespace ofkit
