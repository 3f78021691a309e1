#pragma once

#include <string>

#include "app/render/Gl.h"
#include "app/render/GlObjects.h"

namespace stackyard::app {

// A linked vertex + fragment program. Compile and link errors come back as one
// line naming the stage, so a driver that rejects a shader says why.
class ShaderProgram {
public:
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_.id(); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }
    void Use() const { glUseProgram(program_.id()); }

private:
    GlProgram program_;
};

}  // namespace stackyard::app
