/*
 * Fills the two registries in one call, so a caller needs nothing but UiTypes.h and its forward
 * declarations while the widget headers stay included here. Components and assets go to separate
 * registries, and no state is kept between calls, so each pair of registries passed in gets its
 * own full set.
 */
#include "platform/ui/UiTypes.h"

#include "platform/scene/AssetType.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBox.h"

namespace stackyard {

void RegisterUiTypes(ComponentRegistry& components, AssetRegistry& assets) {
    components.Add<UiBox>();
    components.Add<Canvas>();
    components.Add<FadeGroup>();
    components.Add<SafeArea>();
    components.Add<Image>();
    components.Add<Text>();
    components.Add<RichText>();
    components.Add<Button>();
    components.Add<Slider>();
    components.Add<Dropdown>();
    components.Add<InputField>();
    assets.Add<Sprite>();
    assets.Add<Font>();
}

}  // namespace stackyard
