#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace stackyard {

void RegisterPhysicsTypes(ComponentRegistry& components) {
    components.Add<BoxCollider>();
    components.Add<SphereCollider>();
    components.Add<CapsuleCollider>();
    components.Add<Rigidbody>();
    components.Add<CharacterBody>();
}

}  // namespace stackyard
