#pragma once

#include <string>

#include "app/render/Gl.h"

namespace stackyard::app {

// A linked vertex + fragment program. Compile and link errors come back as one
// line naming the stage, so a driver that rejects a shader says why.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    GLuint program_ = 0;
};

}  // namespace stackyard::app
