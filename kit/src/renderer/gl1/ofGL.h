#pragma once

// The OpenGL headers as the gl1 renderer uses them, on every platform side it runs on. It calls
// OpenGL 1.1 only, which Windows' opengl32 exports.

#ifdef _WIN32
#include <windows.h>  // gl.h needs APIENTRY and WINGDIAPI
#endif

#include <GL/gl.h>
