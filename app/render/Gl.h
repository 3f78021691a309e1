#pragma once

// OpenGL ES 3.0 only: the same calls and GLSL ES 3.00 shaders serve desktop
// EGL and, later, WebGL 2.
#include <GLES3/gl3.h>
