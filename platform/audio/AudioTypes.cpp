#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"

namespace stackyard {

void RegisterAudioTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<AudioSource>();
    assets.Add<AudioClip>();
}

}  // namespace stackyard
