/*
 * Turns a pair of GLSL sources into one linked GL program, or into an error text made from the
 * driver's log. Build compiles each source through Compile, links the two and keeps just the
 * program id, while InfoLog serves both kinds of failure. The GL calls need a current context, the
 * destructor's included.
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
    // GL counts the terminating zero in the length and reports 0 when there is no log, so one
    // zeroed char at least keeps data() a valid empty string.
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

// Returns 0 on failure with `error` set and the shader already deleted, so the caller has nothing
// to free.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program_) {
        glDeleteProgram(program_);
    }
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vertex) {
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // An attached shader is only flagged here; GL frees it along with the program, the failed link
    // below included.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "shader link: " + InfoLog(program_, true);
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace stackyard::app
