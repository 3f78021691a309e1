/*
 * Compiles a vertex and a fragment shader and links them into a program, or reports why that
 * failed. Build sends both stages through Compile, stops at the first error, and takes the
 * driver's message from InfoLog.
 */
#include "app/render/ShaderProgram.h"

#include <vector>

namespace stackyard::app {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zero byte, so the text below is terminated even when the driver has no log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    std::string text(log.data());
    for (char& c : text) {
        if (c == '\n') {
            c = ' ';
        }
    }
    return text;
}

GlShader Compile(GLenum stage, const char* source, std::string& error) {
    GlShader shader(glCreateShader(stage));
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader.id(), false);
        // An empty handle is how Build learns of the failure; the message is already in `error`.
        return {};
    }
    return shader;
}

}  // namespace

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    const GlShader vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) {
        return false;
    }
    const GlShader fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        return false;
    }
    GlProgram program(glCreateProgram());
    glAttachShader(program.id(), vertex.id());
    glAttachShader(program.id(), fragment.id());
    glLinkProgram(program.id());
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id(), GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader link: " + InfoLog(program.id(), true);
        return false;
    }
    // Stored only after a successful link, so a failed Build leaves the program held before it in
    // place.
    program_ = std::move(program);
    return true;
}

}  // namespace stackyard::app
