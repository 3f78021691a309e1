/*
 * Checks a blob shadow's authored radius and strength, reporting each on its own.
 */
#include "platform/render/BlobShadow.h"

#include "platform/scene/AuthoredCheck.h"

namespace stackyard {

void BlobShadow::CheckAuthored(AuthoredCheck& check) const {
    // Negated so that a NaN radius is reported too.
    if (!(radius > 0.0f)) {
        check.Error("radius must be above 0");
    }
    if (strength < 0.0f || strength > 1.0f) {
        check.Error("strength must lie between 0 and 1");
    }
}

}  // namespace stackyard
