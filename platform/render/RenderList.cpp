#include "platform/render/RenderList.h"

#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Scene.h"

namespace stackyard {

RenderList RenderList::Collect(const Scene& scene) {
    RenderList list;
    list.camera = Camera::Main(scene);
    for (const Renderer* renderer : scene.FindComponents<Renderer>()) {
        if (!renderer->isActiveAndEnabled() || !renderer->visible) {
            continue;
        }
        if (const auto* line = dynamic_cast<const LineRenderer*>(renderer)) {
            if (line->points.size() >= 2) {
                list.lines.push_back({line->WorldPoints(), line->width, line->color()});
            }
            continue;
        }
        Mesh mesh;
        mesh.world = renderer->transform().localToWorld();
        mesh.color = renderer->color();
        mesh.renderer = renderer;
        if (const auto* plain = dynamic_cast<const MeshRenderer*>(renderer)) {
            mesh.mesh = plain->meshKind();
        } else if (const auto* skinned = dynamic_cast<const SkinnedMeshRenderer*>(renderer)) {
            mesh.mesh = skinned->meshKind();
            mesh.blendShapeWeights = skinned->blendShapeWeights;
        } else {
            continue;  // a renderer kind this list does not know how to draw
        }
        list.meshes.push_back(std::move(mesh));
    }
    for (const Light* light : scene.FindComponents<Light>()) {
        if (light->isActiveAndEnabled()) {
            const Transform& t = light->transform();
            list.lights.push_back({light->lightKind(), t.position(), t.forward(), light->color,
                                   light->intensity, light->range});
        }
    }
    return list;
}

}  // namespace stackyard
