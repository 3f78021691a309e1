#pragma once

namespace stackyard {

class ComponentRegistry;

// The navigation components content files may use.
void RegisterNavigationTypes(ComponentRegistry& components);

}  // namespace stackyard
