#pragma once

namespace stackyard {

class AssetRegistry;
class ComponentRegistry;

// Adds SoundPlayer and the SoundClip asset, so content files can name them.
void RegisterAudioTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard
