/*
 * Keeps shader sources and vertex setup on the same Attribute locations. ShaderSource writes each
 * kNames pair as a #define ahead of the shader's body, and EnableFloats points the same location
 * at floats in the bound buffer.
 */
#include "app/render/VertexAttributes.h"

namespace stackyard::app {

namespace {

struct Named {
    const char* name;
    Attribute attribute;
};

// Later matrix columns have no enumerator, so they are counted on from the first: A_MODEL3 is 2 +
// 3 = 5, just below Normal0 at 6. Numbers repeat between layouts (A_NORMAL and A_UV are both 1),
// so one shader can't take both as inputs.
constexpr Named kNames[] = {
    {"A_POSITION", Attribute::Position},
    {"A_NORMAL", Attribute::Normal},
    {"A_MODEL0", Attribute::Model0},
    {"A_MODEL1", static_cast<Attribute>(Location(Attribute::Model0) + 1)},
    {"A_MODEL2", static_cast<Attribute>(Location(Attribute::Model0) + 2)},
    {"A_MODEL3", static_cast<Attribute>(Location(Attribute::Model0) + 3)},
    {"A_NORMAL0", Attribute::Normal0},
    {"A_NORMAL1", static_cast<Attribute>(Location(Attribute::Normal0) + 1)},
    {"A_NORMAL2", static_cast<Attribute>(Location(Attribute::Normal0) + 2)},
    {"A_COLOR", Attribute::Color},
    {"A_FILL", Attribute::Fill},
    {"A_VERTEX_COLOR", Attribute::VertexColor},
    {"A_LINE_COLOR", Attribute::LineColor},
    {"A_CORNER", Attribute::Corner},
    {"A_CENTER_RADIUS", Attribute::CenterRadius},
    {"A_STRENGTH", Attribute::Strength},
    {"A_UV", Attribute::Uv},
    {"A_QUAD_COLOR", Attribute::QuadColor},
};

}  // namespace

void EnableFloats(Attribute attribute, GLint size, size_t strideFloats, size_t offsetFloats,
                  GLuint divisor) {
    glEnableVertexAttribArray(Location(attribute));
    glVertexAttribPointer(Location(attribute), size, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(strideFloats * sizeof(float)),
                          reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
    // With 0 the call is skipped and the attribute keeps the divisor its vertex array already
    // holds, 0 by default.
    if (divisor) {
        glVertexAttribDivisor(Location(attribute), divisor);
    }
}

std::string ShaderSource(const char* body, const char* defines) {
    // GLSL ES needs #version first, so neither `defines` nor `body` may bring its own.
    std::string source = "#version 300 es\n";
    for (const Named& named : kNames) {
        source += "#define ";
        source += named.name;
        source += ' ';
        source += std::to_string(Location(named.attribute));
        source += '\n';
    }
    source += defines;
    source += body;
    return source;
}

}  // namespace stackyard::app
