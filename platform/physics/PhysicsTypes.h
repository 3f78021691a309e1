#pragma once

namespace stackyard {

class ComponentRegistry;

// The colliders and bodies content files may use.
void RegisterPhysicsTypes(ComponentRegistry& components);

}  // namespace stackyard
