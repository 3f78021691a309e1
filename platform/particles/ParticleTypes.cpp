/*
 * Adds the particle emitter to the component registry passed in, and does nothing else.
 */
#include "platform/particles/ParticleTypes.h"

#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void RegisterParticleTypes(ComponentRegistry& components) {
    components.Add<ParticleEmitter>();
}

}  // namespace stackyard
