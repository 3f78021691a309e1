/*
 * Computes a curved aiming line and shows it through a line renderer and a pool of sphere markers.
 * The pool is built once, on the first frame, and kept in sphereList; SetLine then recomputes
 * pointList from the three scene points and moves the markers onto it, and HideLine switches the
 * display off without destroying anything. A SetLine that runs before the first frame finds no
 * pooled markers and draws only the line.
 */
#include "game/aux/AimLineManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/scene/AuthoredCheck.h"
#include "platform/scene/Engine.h"

namespace stackyard {

namespace {
// Clamping t keeps the result between the two points: a t of 1.2 gives `to` itself.
glm::vec3 Lerp(const glm::vec3& from, const glm::vec3& to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

// Range and Instantiated qualify the field named just before them, here vertexCount and
// spherePrefab, so a new field must not be slipped in between. The private fields can be bound
// because this is a member of the class.
void AimLineManager::Describe(Describer<AimLineManager>& d) {
    d.Field("startPoint", &AimLineManager::startPoint)
        .Field("peakPoint", &AimLineManager::peakPoint)
        .Field("endPoint", &AimLineManager::endPoint)
        .Field("target", &AimLineManager::target)
        .Field("_lineRenderer", &AimLineManager::_lineRenderer)
        .Field("vertexCount", &AimLineManager::vertexCount)
        .Range(0, kMaxVertexCount)
        .Field("point2YPosition", &AimLineManager::point2YPosition)
        .Field("pointList", &AimLineManager::pointList)
        .Field("spherePrefab", &AimLineManager::spherePrefab)
        .Instantiated()
        .Field("sphereList", &AimLineManager::sphereList)
        .Field("gravity", &AimLineManager::gravity)
        .Field("flightTime", &AimLineManager::flightTime)
        .Field("height", &AimLineManager::height)
        .Field("initialVelocity", &AimLineManager::initialVelocity)
        .Field("_rigidBody", &AimLineManager::_rigidBody)
        .Operation("SetLine", &AimLineManager::SetLine)
        .Operation("HideLine", &AimLineManager::HideLine)
        .Operation("ResetEndPoint", &AimLineManager::ResetEndPoint);
}

// Only one manager may hold the claim; a later one removes its whole scene object, not just this
// component.
void AimLineManager::OnCreate() {
    if (!scene().ClaimTheOne(*this)) {
        scene().Destroy(sceneObject());
    }
}

void AimLineManager::CheckAuthored(AuthoredCheck& check) const {
    const std::pair<const char*, bool> required[] = {
        {"startPoint", static_cast<bool>(startPoint)},
        {"peakPoint", static_cast<bool>(peakPoint)},
        {"endPoint", static_cast<bool>(endPoint)},
        {"_lineRenderer", static_cast<bool>(_lineRenderer)},
    };
    // Goes through the whole table, so one check reports every missing reference.
    for (const auto& [field, set] : required) {
        if (!set) {
            check.Error(std::string(field) + " must be set for the arc");
        }
    }
    // Without vertices no markers are made, so the template may then stay empty.
    if (vertexCount > 0.0f && !spherePrefab) {
        check.Error("spherePrefab must name the marker template");
    }
}

void AimLineManager::OnFirstFrame() {
    SceneObject* original = spherePrefab.Get();
    if (!original) {
        return;
    }
    // Markers start inactive and stay hidden until SetLine places them. A fractional count rounds
    // up: 2.5 makes three.
    for (int i = 0; static_cast<float>(i) < vertexCount; ++i) {
        SceneObject& sphere = scene().Instantiate(*original);
        sphere.SetActiveFlag(false);
        sphereList.emplace_back(sphere);
    }
}

void AimLineManager::SetLine() {
    pointList.clear();
    SceneObject* start = startPoint.Get();
    SceneObject* peak = peakPoint.Get();
    SceneObject* end = endPoint.Get();
    if (!start || !peak || !end) {
        return;
    }
    const glm::vec3 from = start->transform.position();
    const glm::vec3 to = end->transform.position();
    // The peak must move before the loop below reads it. The curve only approaches it: with both
    // ends at height 0 and point2YPosition 4, the arc tops out at 2.
    peak->transform.SetPosition({(from.x + to.x) * 0.5f, point2YPosition, (from.z + to.z) * 0.5f});

    // No positive step (0, negative, NaN) means no arc rather than a loop that
    // never ends; so does a step too small to move t any more.
    const float step = 1.0f / vertexCount;
    if (vertexCount > 0.0f && std::isfinite(step) && step > 0.0f) {
        // Both ends count, so a vertexCount of 4 steps t through 0, 0.25, 0.5, 0.75 and 1 and
        // yields five points.
        for (float t = 0.0f; t <= 1.0f;) {
            // Sliding along both legs by the same t, then between the two results, gives the
            // quadratic curve.
            const glm::vec3 a = Lerp(start->transform.position(), peak->transform.position(), t);
            const glm::vec3 b = Lerp(peak->transform.position(), end->transform.position(), t);
            pointList.push_back(Lerp(a, b, t));
            const float next = t + step;
            if (next == t) {
                break;
            }
            t = next;
        }
    }

    // An empty pointList is passed on too, which clears the line.
    if (PolylineRenderer* line = _lineRenderer.Get()) {
        line->SetPointCount(static_cast<int>(pointList.size()));
        line->SetPositions(pointList);
    }
    // Stops at the shortest of count, markers and points; with a vertexCount of 4 the fifth point
    // gets no marker.
    for (size_t i = 0; static_cast<float>(i) < vertexCount; ++i) {
        if (i >= sphereList.size() || i >= pointList.size()) {
            break;
        }
        if (SceneObject* sphere = sphereList[i].Get()) {
            sphere->SetActiveFlag(true);
            sphere->transform.SetPosition(pointList[i]);
        }
    }
}

// Markers are only deactivated, so the next SetLine can reuse them.
void AimLineManager::HideLine() {
    for (const Ref<SceneObject>& entry : sphereList) {
        if (SceneObject* sphere = entry.Get()) {
            sphere->SetActiveFlag(false);
        }
    }
    if (PolylineRenderer* line = _lineRenderer.Get()) {
        line->SetPointCount(0);
    }
}

// Kept for the scene's bindings; the arc has no end point of its own to reset.
void AimLineManager::ResetEndPoint() {}

}  // namespace stackyard
