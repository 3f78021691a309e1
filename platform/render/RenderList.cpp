#include "platform/render/RenderList.h"

#include "platform/render/Camera.h"
#include "platform/render/MorphRenderer.h"
#include "platform/render/PolylineRenderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/scene/Scene.h"

namespace stackyard {

RenderList RenderList::Collect(const Scene& scene) {
    RenderList list;
    list.camera = Camera::Primary(scene);
    for (const Renderer* renderer : scene.FindComponents<Renderer>()) {
        if (!renderer->receivesCalls() || !renderer->visible) {
            continue;
        }
        if (const auto* line = dynamic_cast<const PolylineRenderer*>(renderer)) {
            if (line->points.size() >= 2) {
                list.lines.push_back({line->WorldPoints(), line->width, line->color()});
            }
            continue;
        }
        Mesh mesh;
        mesh.world = renderer->transform().localToWorld();
        mesh.color = renderer->color();
        mesh.renderer = renderer;
        if (const auto* plain = dynamic_cast<const ShapeRenderer*>(renderer)) {
            mesh.mesh = plain->meshKind();
        } else if (const auto* skinned = dynamic_cast<const MorphRenderer*>(renderer)) {
            mesh.mesh = skinned->meshKind();
            mesh.morphWeights = skinned->morphWeights;
        } else {
            continue;  // a renderer kind this list does not know how to draw
        }
        list.meshes.push_back(std::move(mesh));
    }
    for (const Light* light : scene.FindComponents<Light>()) {
        if (light->receivesCalls()) {
            const Transform& t = light->transform();
            list.lights.push_back({light->lightKind(), t.position(), t.forward(), light->color,
                                   light->intensity, light->range});
        }
    }
    return list;
}

}  // namespace stackyard
