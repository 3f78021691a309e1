#include "app/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "app/render/Shaders.h"
#include "app/render/VertexAttributes.h"

namespace stackyard::app {

bool ShadowMap::Init(std::string& error) {
    if (!depth_.Build(ShaderSource(shaders::kDepthVertex).c_str(),
                      ShaderSource(shaders::kDepthFragment).c_str(), error)) {
        return false;
    }
    viewProjection_ = depth_.Uniform("uViewProjection");
    bottom_ = depth_.Uniform("uBottom");

    texture_ = NewTexture();
    glBindTexture(GL_TEXTURE_2D, texture_.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, kSize, kSize);
    // Linear filtering of a compared depth texture blends the four nearest
    // comparisons: a soft edge for the price of one lookup.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    framebuffer_ = NewFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_.id(), 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error =
            "the shadow map's depth target is incomplete (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

glm::mat4 ShadowMap::FitSunView(const glm::mat4& cameraViewProjection, glm::vec3 sunDirection,
                                float reach, float casterHeight) {
    // Where the corners of the view meet the ground, or `reach` along a corner
    // that looks above the horizon.
    const glm::mat4 unproject = glm::inverse(cameraViewProjection);
    glm::vec3 ground[4];
    glm::vec3 centre(0.0f);
    int n = 0;
    for (float y : {-1.0f, 1.0f}) {
        for (float x : {-1.0f, 1.0f}) {
            glm::vec4 near = unproject * glm::vec4(x, y, -1.0f, 1.0f);
            glm::vec4 far = unproject * glm::vec4(x, y, 1.0f, 1.0f);
            const glm::vec3 from = glm::vec3(near) / near.w;
            const glm::vec3 along = glm::normalize(glm::vec3(far) / far.w - from);
            float t = reach;
            if (along.y < -1e-4f) {
                t = std::min(t, -from.y / along.y);
            }
            ground[n] = from + along * std::max(t, 0.0f);
            centre += ground[n];
            ++n;
        }
    }
    centre /= 4.0f;
    float radius = 1.0f;
    for (const glm::vec3& p : ground) {
        radius = std::max(radius, glm::length(p - centre));
    }
    // Rounded up, so a camera that only moves keeps one size of texel.
    radius = std::ceil(radius * 2.0f + 1.0f) * 0.5f;

    const glm::vec3 forward = glm::normalize(sunDirection);
    const glm::vec3 up0 = std::abs(forward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::vec3 right = glm::normalize(glm::cross(up0, forward));
    const glm::vec3 up = glm::cross(forward, right);

    const float texel = 2.0f * radius / static_cast<float>(kSize);
    const float cx = std::floor(glm::dot(centre, right) / texel) * texel;
    const float cy = std::floor(glm::dot(centre, up) / texel) * texel;
    const float cz = glm::dot(centre, forward);
    // Casters stand between the ground and the sun: the box reaches further
    // toward it by their height along the sun's slant.
    const float slant = casterHeight / std::max(std::abs(forward.y), 0.2f);
    const float nearDepth = cz - radius - slant;
    const float farDepth = cz + radius;
    const float depthScale = 2.0f / (farDepth - nearDepth);

    glm::mat4 m(0.0f);
    for (int k = 0; k < 3; ++k) {
        m[k][0] = right[k] / radius;
        m[k][1] = up[k] / radius;
        m[k][2] = forward[k] * depthScale;
    }
    m[3][0] = -cx / radius;
    m[3][1] = -cy / radius;
    m[3][2] = -nearDepth * depthScale - 1.0f;
    m[3][3] = 1.0f;
    return m;
}

void ShadowMap::Begin(const glm::mat4& sunViewProjection) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, kSize, kSize);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Only the faces toward the sun, wound as in the camera's view (the sun's
    // view has the same handedness): half the rasterising.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed away from the sun by a little more on slopes, so a lit face
    // never shadows itself.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(sunViewProjection));
}

void ShadowMap::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
}

}  // namespace stackyard::app
