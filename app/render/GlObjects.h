#pragma once

#include <utility>

#include "app/render/Gl.h"

namespace stackyard::app {

// One GL object owned: deleted with its owner, moved but never copied, so a
// renderer that is destroyed (a lost context, a closed window) frees all it
// made and one made again starts clean. 0 is none.
template <class Deleter>
class GlObject {
public:
    GlObject() = default;
    explicit GlObject(GLuint id) : id_(id) {}
    ~GlObject() { Reset(); }
    GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.id_, 0));
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset(GLuint id = 0) {
        if (id_ != 0) {
            Deleter::Delete(id_);
        }
        id_ = id;
    }

private:
    GLuint id_ = 0;
};

struct GlBufferDeleter {
    static void Delete(GLuint id) { glDeleteBuffers(1, &id); }
};
struct GlVertexArrayDeleter {
    static void Delete(GLuint id) { glDeleteVertexArrays(1, &id); }
};
struct GlTextureDeleter {
    static void Delete(GLuint id) { glDeleteTextures(1, &id); }
};
struct GlFramebufferDeleter {
    static void Delete(GLuint id) { glDeleteFramebuffers(1, &id); }
};
struct GlProgramDeleter {
    static void Delete(GLuint id) { glDeleteProgram(id); }
};
struct GlShaderDeleter {
    static void Delete(GLuint id) { glDeleteShader(id); }
};

using GlBuffer = GlObject<GlBufferDeleter>;
using GlVertexArray = GlObject<GlVertexArrayDeleter>;
using GlTexture = GlObject<GlTextureDeleter>;
using GlFramebuffer = GlObject<GlFramebufferDeleter>;
using GlProgram = GlObject<GlProgramDeleter>;
using GlShader = GlObject<GlShaderDeleter>;

// New, empty objects of each kind.
template <class Handle>
Handle Generate(void (*generate)(GLsizei, GLuint*)) {
    GLuint id = 0;
    generate(1, &id);
    return Handle(id);
}
inline GlBuffer NewBuffer() {
    return Generate<GlBuffer>(glGenBuffers);
}
inline GlVertexArray NewVertexArray() {
    return Generate<GlVertexArray>(glGenVertexArrays);
}
inline GlTexture NewTexture() {
    return Generate<GlTexture>(glGenTextures);
}
inline GlFramebuffer NewFramebuffer() {
    return Generate<GlFramebuffer>(glGenFramebuffers);
}

// An RGBA texture of `width` x `height` texels from `pixels`, filtered linearly
// and clamped at its edges (pictures and glyph atlases); left bound.
inline GlTexture NewRgbaTexture(GLsizei width, GLsizei height, const void* pixels) {
    GlTexture texture = NewTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace stackyard::app
