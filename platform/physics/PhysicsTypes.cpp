/*
 * Adds three collider volumes and two body classes to the registry it is handed; each Add call
 * names a concrete class, hence the five headers.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxVolume.h"
#include "platform/physics/CapsuleVolume.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/DynamicBody.h"
#include "platform/physics/SphereVolume.h"

namespace stackyard {

void RegisterPhysicsTypes(ComponentRegistry& components) {
    components.Add<BoxVolume>();
    components.Add<SphereVolume>();
    components.Add<CapsuleVolume>();
    components.Add<DynamicBody>();
    components.Add<CharacterBody>();
}

}  // namespace stackyard
