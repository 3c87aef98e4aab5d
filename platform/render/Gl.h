#pragma once

#ifdef __EMSCRIPTEN__
// The browser: WebGL2, which is OpenGL ES 3.0.
#include <GLES3/gl3.h>
#else
// OpenGL 3.3 core entry points. The desktop build links the system libGL, which exports every core
// function, so the prototypes are used directly instead of a loader.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif
