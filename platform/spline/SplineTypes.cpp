/*
 * Adds the spline component types to the registry that the caller passes in.
 */
#include "platform/spline/SplineTypes.h"

#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"

namespace stackyard {

void RegisterSplineTypes(ComponentRegistry& components) {
    components.Add<SplinePath>();
    components.Add<SplineFollower>();
}

}  // namespace stackyard
