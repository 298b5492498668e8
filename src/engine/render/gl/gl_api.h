// The OpenGL entry points of the renderer: loaded through libepoxy on the desktop, and
// WebGL2 (OpenGL ES 3.0) from the browser build's own headers.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
