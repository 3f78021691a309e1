#pragma once

namespace stackyard {

class AssetRegistry;
class ComponentRegistry;

// Adds AudioSource and the AudioClip asset, so content files can name them.
void RegisterAudioTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard
