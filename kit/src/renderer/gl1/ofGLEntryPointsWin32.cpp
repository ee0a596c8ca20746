// The entry points above OpenGL 1.1 that the gl1 renderer calls, for Windows, whose opengl32
// exports 1.1 only. Each is looked up once, on first use, with wglGetProcAddress: the lookup
// needs the window's context to be current, which it is whenever the renderer draws.

#include "ofGL.h"

namespace {

template <typename Function>
Function entryPoint(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

}  // namespace

// A driver that offers only OpenGL 1.1 has no glWindowPos: the same raster position comes from
// glRasterPos under a projection that maps window coordinates onto the viewport.
void APIENTRY glWindowPos2d(GLdouble x, GLdouble y) {
    static const auto windowPos2d = entryPoint<PFNGLWINDOWPOS2DPROC>("glWindowPos2d");
    if (windowPos2d != nullptr) {
        windowPos2d(x, y);
        return;
    }
    const GLint matrixMode = ofkit::pushWindowFrame();
    glRasterPos2d(x, y);
    ofkit::popWindowFrame(matrixMode);
}
