#include "platform/navigation/NavigationTypes.h"

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshObstacle.h"
#include "platform/navigation/NavMeshSurface.h"

namespace stackyard {

void RegisterNavigationTypes(ComponentRegistry& components) {
    components.Add<NavMeshAgent>();
    components.Add<NavMeshObstacle>();
    components.Add<NavMeshSurface>();
}

}  // namespace stackyard
