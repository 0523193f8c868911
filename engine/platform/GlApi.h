#pragma once
/// The OpenGL API of this build: epoxy's loader over OpenGL 3.3 core on the desktop, emscripten's
/// OpenGL ES 3.0 headers (WebGL2) in the browser build.
#ifdef SIEGEWORKS_GLES
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
