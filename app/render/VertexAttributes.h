#pragma once

#include <cstddef>
#include <string>

#include "app/render/Gl.h"

namespace stackyard::app {

// Where each vertex attribute lives, for C++ and GLSL alike: every shader
// built by ShaderSource sees these as A_POSITION, A_NORMAL, ... macros, so a
// location is written once.
enum class Attribute : GLuint {
    // Meshes: per vertex.
    Position = 0,
    Normal = 1,
    // Meshes: per instance (a model matrix's four columns, its normal
    // matrix's three, the material's colour, the fill from the bottom up).
    Model0 = 2,
    Normal0 = 6,
    Color = 9,
    Fill = 10,
    // Models: per vertex (alpha: how much the material tints it).
    VertexColor = 11,
    // Line ribbons: per vertex, beside Position.
    LineColor = 1,
    // Blob shadows: a square's corner per vertex; centre, radius and strength per instance.
    Corner = 0,
    CenterRadius = 1,
    Strength = 2,
    // UI quads: per vertex, beside Position (texture coordinates, tint).
    Uv = 1,
    QuadColor = 2,
};

constexpr GLuint Location(Attribute attribute) {
    return static_cast<GLuint>(attribute);
}

// Feeds `attribute` `size` floats from the bound array buffer, whose records
// are `strideFloats` floats long, from `offsetFloats` in; per instance when
// `divisor` is not 0.
void EnableFloats(Attribute attribute, GLint size, size_t strideFloats, size_t offsetFloats,
                  GLuint divisor = 0);

// "#version 300 es", the attribute macros, then `defines` and `body`: a whole
// GLSL ES 3.00 source.
std::string ShaderSource(const char* body, const char* defines = "");

}  // namespace stackyard::app
