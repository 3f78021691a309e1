#pragma once

namespace stackyard {

class AssetRegistry;
class ComponentRegistry;

// Adds the widget components (UiBox, Canvas, FadeGroup, Image, Text,
// RichText, Button, Slider, Dropdown, InputField) and the Sprite and Font
// assets, so content files can name them.
void RegisterUiTypes(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace stackyard
