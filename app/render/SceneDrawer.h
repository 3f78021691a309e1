#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/render/Gl.h"
#include "app/render/MeshData.h"
#include "app/render/ShaderProgram.h"
#include "app/render/ShadowMap.h"

namespace stackyard {
class Model;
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
class SceneDrawer {
public:
    SceneDrawer() = default;
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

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
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float fill;
    };
    struct Queued {
        float depth;
        bool castsShadow;
        Instance instance;
    };
    struct MeshBuffers {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        float bottom = 0.0f;
    };
    static constexpr int kMeshKinds = 6;  // the primitives take the first slots
    // A model's meshes, uploaded the first time it is drawn; it is kept alive
    // here so a slot never outlives the data it was made from.
    struct UploadedModel {
        std::shared_ptr<const Model> model;
        int firstSlot = 0;
    };
    int ModelSlot(const std::shared_ptr<const Model>& model, int mesh);

    // Draws one mesh's queue with the program in use; `castersOnly` leaves out
    // what casts no shadow (for the shadow map's pass).
    void DrawInstances(int mesh, const std::vector<Queued>& queue, GLint bottomUniform,
                       bool castersOnly);
    void DrawLines(const std::vector<float>& vertices, const glm::mat4& viewProjection);
    void DrawShadows(const RenderList& list, const glm::mat4& viewProjection);
    void Queue(const glm::mat4& model, int slot, const float color[4], float fill, bool castsShadow,
               const glm::vec3& eye, const glm::vec3& viewForward);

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
    ShaderProgram flat_;
    ShadowMap shadowMap_;
    GLint flatViewProjection_ = -1;
    ShaderProgram shadow_;
    GLint shadowViewProjection_ = -1;
    GLuint shadowVao_ = 0;
    GLuint shadowCorners_ = 0;
    GLuint shadowInstances_ = 0;
    std::vector<float> shadowUpload_;
    std::vector<MeshBuffers> meshes_;
    GLuint instanceBuffer_ = 0;
    GLuint lineVao_ = 0;
    GLuint lineBuffer_ = 0;
    std::map<const Model*, UploadedModel> models_;
    std::vector<std::vector<Queued>> opaque_;
    std::vector<std::vector<Queued>> translucent_;
    std::vector<Instance> upload_;
    std::vector<float> lineVertices_;
    Stats stats_;
};

}  // namespace stackyard::app
