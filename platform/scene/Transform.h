#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace stackyard {

class SceneObject;
class TransformWatch;

// Rotation helpers: Euler angles in degrees, applied z, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& rotation);  // each angle in [0, 360)

// Placement of a scene object relative to its parent. World values are derived
// through the parent chain on demand, so they are always current: each is kept
// once worked out, until this placement or one up the parent chain changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& sceneObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& value) {
        localPosition_ = value;
        localStale_ = true;
        MarkChanged();
    }
    const glm::quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& value) {
        localRotation_ = glm::normalize(value);
        localStale_ = true;
        MarkChanged();
    }
    glm::vec3 localEuler() const { return EulerFromQuat(localRotation_); }
    void SetLocalEuler(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& value) {
        localScale_ = value;
        localStale_ = true;
        MarkChanged();
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 worldEuler() const;
    void SetWorldEuler(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    // World scale, ignoring any skew a rotated parent would add.
    glm::vec3 worldScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const { return WorldInverse(); }
    glm::vec3 PointToWorld(const glm::vec3& local) const;
    glm::vec3 PointToLocal(const glm::vec3& world) const;
    glm::vec3 DirectionToWorld(const glm::vec3& local) const { return rotation() * local; }

    // Turns the object so its forward axis points at `target`; `worldUp` keeps it upright.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void Translate(const glm::vec3& world) { SetPosition(position() + world); }

    int childCount() const;
    Transform* GetChild(int index) const;

    // Stamped from one rising counter whenever the local placement changes or
    // the object changes parent. A world placement is unchanged since stamp S
    // when no transform up its parent chain is stamped above S: mirrors of the
    // scene (physics) skip unmoved objects without recomputing matrices.
    uint64_t changeStamp() const { return changeStamp_; }
    void MarkChanged() {
        changeStamp_ = ++lastStamp_;
        if (stale_ != kAllStale) {
            MarkStale();
        }
    }
    static uint64_t lastStamp() { return lastStamp_; }
    // A change of parent: stamped as any change, and counted, so mirrors
    // that hang things on their ancestors can tell when to look again.
    void MarkNewParent() {
        ++newParents_;
        MarkChanged();
    }
    static uint64_t newParentCount() { return newParents_; }

private:
    friend class TransformWatch;

    // Which kept world values must be worked out again. A value is worked out
    // from the parent's, so a kept value means the same kept up the chain;
    // and an object with every value stale has all of its descendants stale
    // too, which lets a change stop at the first such object below it.
    enum : uint8_t {
        kMatrixStale = 1,
        kPositionStale = 2,
        kRotationStale = 4,
        kScaleStale = 8,
        kEulerStale = 16,
        kInverseStale = 32,
        kAllStale = 63,
    };
    void MarkStale();

    const glm::mat4& LocalMatrix() const;
    const glm::mat4& WorldMatrix() const;
    const glm::mat4& WorldInverse() const;

    static inline uint64_t lastStamp_ = 0;  // one frame loop runs on one thread
    static inline uint64_t newParents_ = 0;
    uint64_t changeStamp_ = 0;
    mutable uint8_t stale_ = kAllStale;
    mutable bool localStale_ = true;  // local_ no longer matches the local placement
    // The watch told when the world placement changes, with how many ask it
    // to, and this transform's place in its list of changes (-1: not listed).
    uint32_t watchers_ = 0;
    int32_t listedAt_ = -1;
    TransformWatch* watch_ = nullptr;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 local_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::vec3 worldScale_{1.0f};
    mutable glm::vec3 worldEuler_{0.0f};
    // Kept only for transforms asked to turn world points into local ones
    // (the parents of what code places in world coordinates).
    mutable std::unique_ptr<glm::mat4> worldInverse_;
    SceneObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

}  // namespace stackyard
