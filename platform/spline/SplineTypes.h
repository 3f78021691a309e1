#pragma once

namespace stackyard {

class ComponentRegistry;

// The path and follower components content files may use.
void RegisterSplineTypes(ComponentRegistry& components);

}  // namespace stackyard
