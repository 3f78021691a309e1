#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/Gl.h"
#include "app/render/GlObjects.h"
#include "app/render/GpuMesh.h"
#include "app/render/MeshLibrary.h"
#include "app/render/ShaderProgram.h"
#include "app/render/ShadowMap.h"

namespace stackyard {
struct RenderList;
}  // namespace stackyard

namespace stackyard::app {

// Draws the scene's renderers through one camera: primitive meshes instanced
// (one draw per mesh kind, opaque front to back so depth testing rejects hidden
// pixels early, translucent back to front), skinned meshes with their first
// blend shape as a fill from the bottom up, and line renderers as camera-facing
// ribbons in one draw. Model parts are instanced the same way, a slot for each
// of a model's meshes, with vertex colours the material tints. Particles join the mesh instances of
// their kind; blob shadows are soft discs laid on the ground in one instanced draw after the opaque
// meshes, blended, never writing depth. Lighting is per vertex (one directional light and a
// sky/ground ambient): fill rate is what a software rasteriser runs out of. Only the sun's
// shadow is looked up per pixel, in a shadow map drawn first from the opaque casters.
//
// A frame is three steps: the render list is queued by mesh, the shadow pass
// draws the casters into the shadow map, the scene pass draws everything into
// the framebuffer (the UI is drawn after it, by UiDrawer).
class SceneDrawer {
public:
    bool Init(std::string& error);
    // Clears to the camera's background and draws. `viewProjection` receives the
    // matrix used, so world-space canvases can be drawn in the same space.
    void Draw(const RenderList& list, glm::ivec2 viewport, glm::mat4& viewProjection);

    struct Stats {
        int drawCalls = 0;
        int instances = 0;
        int lineSegments = 0;
        int particles = 0;
        int shadows = 0;        // blob shadows
        int shadowCasters = 0;  // instances drawn into the shadow map
    };
    const Stats& stats() const { return stats_; }

private:
    struct Queued {
        float depth;
        bool castsShadow;
        MeshInstance instance;
    };
    // What the sun is this frame.
    struct Sun {
        glm::vec3 toLight;
        glm::vec3 color;
        bool castsShadows;
    };
    static Sun FindSun(const RenderList& list);

    // Queueing: the list's meshes, particles and lines by mesh slot.
    void QueueAll(const RenderList& list, const glm::vec3& eye, const glm::vec3& viewForward);
    void QueueLines(const RenderList& list, const glm::vec3& eye);
    void Queue(const glm::mat4& model, int slot, const float color[4], float fill, bool castsShadow,
               const glm::vec3& eye, const glm::vec3& viewForward);

    // The shadow pass: the opaque casters into the shadow map, as the sun sees
    // them. Returns world to the map's texture coordinates and depth.
    glm::mat4 DrawShadowPass(const glm::mat4& viewProjection, const glm::vec3& toLight,
                             float& texelMetres);
    // The scene pass, in order: opaque meshes, blob shadows, lines, translucent meshes.
    void DrawOpaque(const Sun& sun, bool shadows, const glm::mat4& viewProjection,
                    const glm::mat4& shadowMatrix, float texelMetres);
    void DrawBlobShadows(const RenderList& list, const glm::mat4& viewProjection);
    void DrawLines(const glm::mat4& viewProjection);
    void DrawTranslucent(GLint bottomUniform);

    // Draws one slot's queue with the program in use; `castersOnly` leaves out
    // what casts no shadow (for the shadow pass).
    void DrawInstances(int slot, const std::vector<Queued>& queue, GLint bottomUniform,
                       bool castersOnly);

    // The lit program and where its uniforms are; one is built with the
    // shadow-map lookup, one without.
    struct LitProgram {
        ShaderProgram program;
        GLint viewProjection = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1,
              bottom = -1, shadowMatrix = -1, shadowNormalOffset = -1;
        bool Build(bool withShadows, std::string& error);
    };
    LitProgram plainLit_;
    LitProgram shadowLit_;
    ShadowMap shadowMap_;
    MeshLibrary meshes_;

    ShaderProgram line_;
    GLint lineViewProjection_ = -1;
    GlVertexArray lineVertexArray_;
    GlBuffer lineBuffer_;

    ShaderProgram blob_;
    GLint blobViewProjection_ = -1;
    GlVertexArray blobVertexArray_;
    GlBuffer blobCorners_;
    GlBuffer blobInstances_;

    std::vector<std::vector<Queued>> opaque_;
    std::vector<std::vector<Queued>> translucent_;
    std::vector<MeshInstance> upload_;
    std::vector<float> lineVertices_;
    std::vector<float> blobUpload_;
    Stats stats_;
};

}  // namespace stackyard::app
