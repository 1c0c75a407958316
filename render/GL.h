#pragma once
// The OpenGL entry points, without a loader: the desktop links GLVND's libOpenGL, which exports the core
// functions directly; the browser gets WebGL2 through emscripten's GLES3 header. Only the subset both share
// (OpenGL 3.3 core and OpenGL ES 3.0) is used.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
