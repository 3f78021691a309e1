#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/ComponentType.h"

namespace stackyard {

class PhysicsBody;
class PhysicsSimulation;
class PhysicsWorld;

// A collider's shape in its object's local units, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  // box: full extents
    float radius = 0.5f;   // sphere and capsule
    float height = 2.0f;   // capsule: along local y, caps included
    bool operator==(const ColliderShape&) const = default;

    // Half the extents of the smallest local box around the shape, about `center`.
    glm::vec3 HalfExtents() const;
};

// A volume of its object in the physics world (the PhysicsWorld system; without
// one, colliders do nothing). Solid colliders stop bodies; triggers only report.
// A collider belongs to the nearest body (DynamicBody, CharacterBody) on its own
// object or up its parents; one without a body is static. Placement and scale
// follow the object's transform; changes to the fields apply at the next step.
// The fields are set through setters, so that a step looks again only at the
// colliders that were changed.
class Collider : public Component {
public:
    static constexpr std::string_view kTypeName = "Collider";

    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger) {
        isTrigger_ = trigger;
        FieldsChanged();
    }
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center) {
        center_ = center;
        FieldsChanged();
    }

    virtual ColliderShape shape() const = 0;
    // Whether shape() would give `applied`, without building it: the same
    // values to the bit (a NaN field gives the shape it gave before).
    virtual bool HasShape(const ColliderShape& applied) const = 0;

    void OnActivate() override;
    void OnDeactivate() override;
    ~Collider() override;

protected:
    // Each setter of a field shape() reads calls this once it has set it. A
    // class of collider of its own (not a box, sphere or capsule) is looked at
    // every step whether or not it calls it.
    void FieldsChanged();
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};

    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    template <class D>
    static void DescribeCollider(Describer<D>& d) {
        d.template Field<bool>("isTrigger", &D::isTrigger_)
            .template Field<glm::vec3>("center", &D::center_);
    }
    static constexpr float kMostExtent = 1000.0f;
    // Reports a negative, non-finite or longer than kMostExtent value of `field`.
    static void CheckExtent(AuthoredCheck& check, std::string_view field, float value);

private:
    friend class PhysicsWorld;
    friend class PhysicsSimulation;
    PhysicsWorld* world_ = nullptr;
    void* record_ = nullptr;  // the world's entry while this collider simulates
    uint64_t serial_ = 0;     // order of first activation: the order contacts are told in
};

}  // namespace stackyard
