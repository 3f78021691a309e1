#pragma once

#include "platform/render/Material.h"
#include "platform/tween/TweenSystem.h"

namespace stackyard {

// Tweens a material's colour from its current colour to `to`. The tween's target
// is the material, so Pause/Kill by the material's address stop it. To recolour
// one renderer only, pass renderer.material() (its own copy).
TweenHandle TweenColor(TweenSystem& tweens, const AssetRef<Material>& material, const Color& to,
                       float duration);

}  // namespace stackyard
