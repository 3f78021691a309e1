/*
 * Gathers what one frame draws from the scene into flat lists. The camera comes first, then one
 * pass over the renderers sorts them by concrete kind: a polyline becomes a line, a model one mesh
 * per drawn part, a shape or morph renderer one mesh. Motes, ground shadows and lights follow in
 * passes of their own. The camera and each mesh's renderer stay pointers into the scene, so the
 * list must not outlive them.
 */
#include "platform/render/RenderList.h"

#include <algorithm>
#include <cmath>

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/MorphRenderer.h"
#include "platform/render/MoteSource.h"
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
            // A single point makes no segment, so a shorter polyline adds nothing.
            if (line->points.size() >= 2) {
                list.lines.push_back({line->WorldPoints(), line->width, line->color()});
            }
            continue;
        }
        Mesh mesh;
        mesh.world = renderer->transform().localToWorld();
        mesh.color = renderer->color();
        mesh.renderer = renderer;
        mesh.castsShadow = renderer->castsShadows;
        if (const auto* plain = dynamic_cast<const ShapeRenderer*>(renderer)) {
            mesh.mesh = plain->meshKind();
        } else if (const auto* shaped = dynamic_cast<const ModelRenderer*>(renderer)) {
            const std::vector<glm::mat4>& parts = shaped->partMatrices();
            const std::vector<bool>& drawn = shaped->drawnParts();
            if (!shaped->model) {
                continue;
            }
            // Part i is node i of the model, so one index serves the matrices, the flags and the
            // nodes. A node with a negative mesh index has nothing to draw itself.
            for (size_t i = 0; i < parts.size() && i < drawn.size(); ++i) {
                const int meshIndex = shaped->model->nodes[i].mesh;
                if (!drawn[i] || meshIndex < 0) {
                    continue;
                }
                Mesh part = mesh;
                // The part's matrix is in the object's space, so the object's world matrix goes on
                // the left.
                part.world = mesh.world * parts[i];
                part.model = shaped->model;
                part.modelMesh = meshIndex;
                list.meshes.push_back(std::move(part));
            }
            // The parts are already in the list; falling through would also push the base entry,
            // which still holds the default cube.
            continue;
        } else if (const auto* skinned = dynamic_cast<const MorphRenderer*>(renderer)) {
            mesh.mesh = skinned->meshKind();
            mesh.morphWeights = skinned->morphWeights;
        } else {
            continue;  // a renderer kind this list does not know how to draw
        }
        list.meshes.push_back(std::move(mesh));
    }
    scene.ForEachComponent<MoteSource>(
        [&list](const MoteSource* source) { source->AddMotes(list.motes); });
    for (const BlobShadow* shadow : scene.FindComponents<BlobShadow>()) {
        if (!shadow->receivesCalls()) {
            continue;
        }
        const Transform& t = shadow->transform();
        float radius = shadow->radius;
        if (shadow->followScale) {
            const glm::vec3 scale = t.worldScale();
            // The shadow lies flat, so the y scale does not count, and a mirrored axis counts by
            // its size: radius 0.5 at scale (2, 5, -3) gives 1.5.
            radius *= std::max(std::abs(scale.x), std::abs(scale.z));
        }
        if (radius > 1e-3f && shadow->strength > 0.0f) {
            const glm::vec3 at = t.position();
            list.shadows.push_back({{at.x, at.y + shadow->lift, at.z}, radius, shadow->strength});
        }
    }
    for (const Light* light : scene.FindComponents<Light>()) {
        if (light->receivesCalls()) {
            const Transform& t = light->transform();
            list.lights.push_back({light->lightKind(), t.position(), t.forward(), light->color,
                                   light->intensity, light->range, light->shadowMap});
        }
    }
    return list;
}

}  // namespace stackyard
