#pragma once

#include <string>

#include <glm/glm.hpp>

#include "app/render/Gl.h"
#include "app/render/GlObjects.h"
#include "app/render/ShaderProgram.h"

namespace stackyard::app {

// The sun's shadow map: one depth pass of the shadow casters as the sun sees
// them, into a depth texture the lit shader compares against (a 2x2 filtered
// lookup at four offsets, so shadow edges come out soft). Depth textures with
// comparison are core in OpenGL ES 3.0 and WebGL 2.
//
// The sun's view is an orthographic box round the ground the camera sees, a
// fixed size for a given camera set-up and moved in whole texels, so shadows
// stay still on the ground while the camera follows the player.
class ShadowMap {
public:
    static constexpr int kSize = 1024;  // texels a side

    bool Init(std::string& error);

    // World to the sun's clip space (x, y and depth in -1..1) covering the
    // ground the camera of `cameraViewProjection` sees, out to `reach` metres
    // from the camera, with casters up to `casterHeight` metres above it.
    static glm::mat4 FitSunView(const glm::mat4& cameraViewProjection, glm::vec3 sunDirection,
                                float reach = 45.0f, float casterHeight = 8.0f);

    // Binds the depth target, clears it and readies the depth program for
    // instanced draws; End puts back the framebuffer that was bound before.
    void Begin(const glm::mat4& sunViewProjection);
    void End();
    GLint bottomUniform() const { return bottom_; }
    GLuint texture() const { return texture_.id(); }

private:
    ShaderProgram depth_;
    GLint viewProjection_ = -1;
    GLint bottom_ = -1;
    GlTexture texture_;
    GlFramebuffer framebuffer_;
    GLint previousFramebuffer_ = 0;
};

}  // namespace stackyard::app
