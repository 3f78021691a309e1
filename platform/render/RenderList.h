#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Light.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/scene/Color.h"

namespace stackyard {

class Camera;
class Model;
class Renderer;
class Scene;

// Everything the 3D pass draws this frame, read from the scene's renderers:
// plain data, so the drawer needs no scene access of its own.
struct RenderList {
    struct Mesh {
        glm::mat4 world{1.0f};
        PrimitiveMesh mesh = PrimitiveMesh::Cube;
        Color color;
        std::vector<float> morphWeights;     // skinned meshes only
        std::shared_ptr<const Model> model;  // set for a model's part: its mesh is drawn
        int modelMesh = -1;
        bool castsShadow = true;
        const Renderer* renderer = nullptr;  // valid until objects are destroyed
    };
    struct Line {
        std::vector<glm::vec3> points;  // world space
        float width = 0.1f;
        Color color;
    };
    struct LightSource {
        LightKind kind = LightKind::Directional;
        glm::vec3 position{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
        Color color;
        float intensity = 1.0f;
        float range = 10.0f;
        bool shadowMap = false;
    };

    // A particle: a small primitive mesh, drawn with the meshes.
    struct Mote {
        glm::mat4 world{1.0f};
        PrimitiveMesh mesh = PrimitiveMesh::Cube;
        Color color;
    };
    // A soft round shadow lying flat at `center`.
    struct Shadow {
        glm::vec3 center{0.0f};
        float radius = 0.5f;
        float strength = 0.35f;
    };

    std::vector<Mesh> meshes;
    std::vector<Mote> motes;
    std::vector<Shadow> shadows;
    std::vector<Line> lines;
    std::vector<LightSource> lights;
    const Camera* camera = nullptr;  // the main camera; nullptr draws nothing

    // Active, enabled, visible renderers in scene order; then every live particle of
    // active emitters and every active shadow.
    static RenderList Collect(const Scene& scene);
};

}  // namespace stackyard
