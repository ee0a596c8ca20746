#pragma once

// The OpenGL headers as the gl1 renderer uses them, on every platform side it runs on. It calls
// OpenGL 1.1 only, which Windows' opengl32 exports.

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // gl.h needs APIENTRY and WINGDIAPI
#endif

#include <GL/gl.h>
