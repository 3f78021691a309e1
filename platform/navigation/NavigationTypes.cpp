/*
 * Adds the navigation agent, blocker and surface component types to the registry passed in, which
 * the caller keeps.
 */
#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavBlocker.h"
#include "platform/navigation/NavSurface.h"

namespace stackyard {

void RegisterNavigationTypes(ComponentRegistry& components) {
    components.Add<NavAgent>();
    components.Add<NavBlocker>();
    components.Add<NavSurface>();
}

}  // namespace stackyard
