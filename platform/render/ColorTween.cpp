/*
 * Fades a material's colour with a custom tween whose callback holds the material only weakly, so
 * the callback does not keep it alive.
 */
#include "platform/render/ColorTween.h"

namespace stackyard {

TweenHandle TweenColor(TweenSystem& tweens, const AssetRef<Material>& material, const Color& to,
                       float duration) {
    if (!material) {
        return {};
    }
    const Color from = material->color;
    std::weak_ptr<Material> target = material;
    return tweens.Custom(TweenTarget::Of(material), duration, [target, from, to](float t) {
        if (auto locked = target.lock()) {
            // Ends on `to` exactly, with no rounding from Lerp.
            locked->color = t >= 1.0f ? to : Lerp(from, to, t);
        }
    });
}

}  // namespace stackyard
